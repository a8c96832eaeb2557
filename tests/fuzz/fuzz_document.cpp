// Feeds arbitrary bytes to the document reader as a file, as a teacher's program
// meets a damaged or hostile document: the file is opened, its page measured and drawn,
// then every other page of it is shown in turn as switching pages does, so a hostile page
// behind the first is read too. Any crash, sanitizer report, hang or escaping exception is
// a finding; a clean failure (a message, or a page that cannot be read) is the expected
// answer.
//
// Files and the pages inside documents are packed (zlib in Base64), which a change to
// the bytes of a file only breaks. So half of the changes the fuzzer makes are made inside
// one packed text of the input instead, which is packed again: the document's XML, or
// one of its pages.

#include "codec/Compressor.h"
#include "codec/ReadError.h"
#include "objects/ClassTable.h"
#include "support/HeadlessUi.h"

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t maxSize);

namespace {

struct TFuzzWorld {
    QTemporaryDir Dir;
    THeadlessWindow Window;
    QString Path = Dir.filePath(QStringLiteral("input.kvx"));
};

// Both live until the process ends: libFuzzer leaves through exit(), after which Qt's
// own statics are gone and an application object must not be destroyed any more.
QGuiApplication* App = nullptr;
TFuzzWorld* World = nullptr;

// Unpacked texts are kept within what an input may hold, as the fuzzer keeps inputs.
constexpr qsizetype MaxUnpacked = 256 * 1024;

struct TSpan {
    qsizetype From;
    qsizetype Length;
};

// Where the packed page texts of a document's XML are (the element form, which pages
// of more than a few objects take).
std::vector<TSpan> PageTexts(const QByteArray& xml)
{
    static const QByteArray open = "<PageXMLString>";
    static const QByteArray close = "</PageXMLString>";
    std::vector<TSpan> spans;
    for (qsizetype at = xml.indexOf(open); at >= 0; at = xml.indexOf(open, at)) {
        const qsizetype from = at + open.size();
        const qsizetype to = xml.indexOf(close, from);
        if (to < 0)
            break;
        spans.push_back({from, to - from});
        at = to;
    }
    return spans;
}

// The bytes of a packed text changed by the fuzzer's own mutations and packed again;
// empty when the text does not unpack.
QByteArray MutatePacked(const QByteArray& packed)
{
    QByteArray plain;
    try {
        plain = DecompressString(packed, MaxUnpacked);
    } catch (const EPackedTextError&) {
        return {};
    }
    const qsizetype size = plain.size();
    plain.resize(std::min(MaxUnpacked, std::max<qsizetype>(2 * size, 4096)));
    const std::size_t changed = LLVMFuzzerMutate(reinterpret_cast<std::uint8_t*>(plain.data()),
                                                 std::size_t(size), std::size_t(plain.size()));
    plain.resize(qsizetype(changed));
    return CompressString(plain);
}

// A change inside the input's packed texts: a page of a document (most of the time), or
// the whole file when it is packed. Empty when the input holds no packed text.
QByteArray MutateInside(const QByteArray& input, std::minstd_rand& random)
{
    QByteArray xml;
    bool packed = true;
    try {
        xml = DecompressString(input, MaxUnpacked);
    } catch (const EPackedTextError&) {
        packed = false;
        xml = input;
    }
    const std::vector<TSpan> pages = PageTexts(xml);
    if (!pages.empty() && (!packed || random() % 4 != 0)) {
        const TSpan page = pages[random() % pages.size()];
        const QByteArray changed = MutatePacked(xml.mid(page.From, page.Length));
        if (changed.isEmpty())
            return {};
        xml.replace(page.From, page.Length, changed);
        return packed ? CompressString(xml) + "\r\n" : xml;
    }
    return packed ? MutatePacked(input) + "\r\n" : QByteArray();
}

} // namespace

extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size,
                                               std::size_t maxSize, unsigned int seed)
{
    std::minstd_rand random(seed);
    if (random() % 2 == 0)
        return LLVMFuzzerMutate(data, size, maxSize);
    const QByteArray changed =
        MutateInside(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)), random);
    if (changed.isEmpty() || std::size_t(changed.size()) > maxSize)
        return LLVMFuzzerMutate(data, size, maxSize);
    std::memcpy(data, changed.constData(), std::size_t(changed.size()));
    return std::size_t(changed.size());
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    App = new QGuiApplication(*argc, *argv);
    InstallObjectClasses();
    World = new TFuzzWorld;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QFile file(World->Path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 0;
    file.write(reinterpret_cast<const char*>(data), qint64(size));
    file.close();
    TDocument& doc = World->Window.Doc;
    TPage& page = World->Window.Page;
    if (doc.LoadFromPage(World->Path, true)) {
        page.UpdateProperty();
        page.Draw();
        const int opened = doc.PageOrder().ActiveIndex();
        for (int i = 0; i < doc.PageOrder().Count(); ++i) {
            if (i == opened)
                continue;
            try {
                doc.SwitchPage(i);
            } catch (const EReadError&) {
                continue; // reported by the window; the page left stays
            }
            page.UpdateProperty();
            page.Draw();
        }
    }
    World->Window.Ui.Messages.clear();
    return 0;
}
