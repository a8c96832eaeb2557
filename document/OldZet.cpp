#include "document/OldZet.h"

#include "codec/CodePage.h"
#include "codec/Compressor.h"
#include "codec/ReadError.h"
#include "model/Page.h"

#include <QFile>
#include <QScopeGuard>
#include <QStringDecoder>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct TByteOrderMark {
    QByteArrayView Mark;
    QStringConverter::Encoding Encoding;
};
const TByteOrderMark ByteOrderMarks[] = {
    {"\xEF\xBB\xBF", QStringConverter::Utf8},
    {"\xFF\xFE", QStringConverter::Utf16LE},
    {"\xFE\xFF", QStringConverter::Utf16BE},
};

// Valid UTF-8 as a whole, else none.
std::optional<QString> StrictUtf8(const QByteArray& bytes)
{
    QStringDecoder decoder(QStringConverter::Utf8);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

QStringView FirstLine(const QString& text)
{
    const qsizetype end = text.indexOf(u'\n');
    return QStringView(text).left(end < 0 ? text.size() : end).trimmed();
}

bool IsNameStart(QChar c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_';
}

// Element and key names of the line form: class names and key names, plain ASCII.
bool IsName(QStringView name)
{
    if (name.isEmpty() || !IsNameStart(name.front()))
        return false;
    return std::all_of(name.begin(), name.end(), [](QChar c) {
        return IsNameStart(c) || (c >= u'0' && c <= u'9') || c == u'-' || c == u'.';
    });
}

// One "key=value" field; a field without "=" or with a bad key adds nothing, and of two
// fields with the same key the first counts (as readers find the first).
void AddPair(QStringView field, pugi::xml_node node)
{
    const qsizetype equals = field.indexOf(u'=');
    if (equals < 0)
        return;
    const QStringView key = field.left(equals).trimmed();
    const QByteArray name = key.toUtf8();
    if (!IsName(key) || node.attribute(name.constData()))
        return;
    node.append_attribute(name.constData())
        .set_value(field.mid(equals + 1).trimmed().toUtf8().constData());
}

QString ErrnoText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Reads a regular file of at most TOldZet::MaxFileSize bytes. Anything else (a folder, a named
// pipe, a device) is refused before a byte is read: it is opened without waiting for a writer and
// checked on the open handle, and the read stops past the cap whatever the size says.
QByteArray ReadFileBytes(const QString& fileName)
{
    const QByteArray path = QFile::encodeName(fileName);
    const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        throw EReadError(QStringLiteral("无法读取文件（%1）").arg(ErrnoText(errno)));
    const auto done = qScopeGuard([fd] { ::close(fd); });
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        throw EReadError(QStringLiteral("无法读取文件（%1）").arg(ErrnoText(errno)));
    if (!S_ISREG(info.st_mode))
        throw EReadError(QStringLiteral("不是普通文件（文件夹、管道或设备），不能打开"));
    if (info.st_size > TOldZet::MaxFileSize)
        throw EReadError(QStringLiteral("文件太大，不是Korvex文件"));
    QByteArray bytes(qsizetype(info.st_size) + 1, Qt::Uninitialized);
    qsizetype got = 0;
    for (;;) {
        if (got == bytes.size()) {
            if (got > TOldZet::MaxFileSize)
                throw EReadError(QStringLiteral("文件太大，不是Korvex文件"));
            bytes.resize(std::min(got * 2 + 4096, TOldZet::MaxFileSize + 1));
        }
        const ssize_t n = ::read(fd, bytes.data() + got, std::size_t(bytes.size() - got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throw EReadError(QStringLiteral("无法读取文件（%1）").arg(ErrnoText(errno)));
        if (n == 0)
            break;
        got += n;
    }
    bytes.truncate(got);
    return bytes;
}

bool IsAscii(const QByteArray& bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return uchar(c) < 0x80; });
}

// Only blanks, as QChar::isSpace tells them among ASCII characters.
bool IsBlank(const QByteArray& bytes)
{
    return std::all_of(bytes.begin(), bytes.end(),
                       [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); });
}

// Parses packed text (UTF-8 bytes): unpacked within its budget, taken in code page 936.
void ReadPacked(const QByteArray& text, pugi::xml_document& doc)
{
    const QByteArray bytes = Reading([&] { return DecompressString(text); });
    TPage::ParseXml(CodePage936ToUtf8(bytes), doc);
}

} // namespace

QString TOldZet::FileText(const QByteArray& bytes)
{
    for (const TByteOrderMark& bom : ByteOrderMarks)
        if (bytes.startsWith(bom.Mark)) {
            QStringDecoder decoder(bom.Encoding);
            return decoder.decode(QByteArrayView(bytes).sliced(bom.Mark.size()));
        }
    if (auto text = StrictUtf8(bytes))
        return *text;
    return FromCodePage936(bytes);
}

bool TOldZet::isOldVersion(const QString& fileText)
{
    const QStringView line = FirstLine(fileText);
    return line.contains(u"D2D3=2") || line.contains(u"D2D3=3");
}

bool TOldZet::isUnzipXmlVer(const QString& fileText)
{
    return FirstLine(fileText).contains(u"?xml");
}

qsizetype TOldZet::LoadFromFile(const QString& pFileName, pugi::xml_document& doc)
{
    QByteArray bytes = ReadFileBytes(pFileName);
    const qsizetype size = bytes.size();
    // A packed file is ASCII, whose bytes are its characters: it is unpacked from its bytes,
    // without a copy of its text in other characters (a document of photos is large).
    if (IsAscii(bytes) && !IsBlank(bytes)) {
        const qsizetype end = bytes.indexOf('\n');
        const QString head = QString::fromLatin1(QByteArrayView(bytes).first(end < 0 ? size : end));
        if (!isOldVersion(head) && !isUnzipXmlVer(head)) {
            ReadPacked(bytes, doc);
            return size;
        }
    }
    const QString text = FileText(std::exchange(bytes, {}));
    if (QStringView(text).trimmed().isEmpty())
        throw EReadError(QStringLiteral("文件是空的"));
    if (isOldVersion(text))
        LoadFromOldZetFile(text, doc);
    else if (isUnzipXmlVer(text))
        TPage::ParseXml(text.toUtf8(), doc);
    else
        LoadFromZipZetFile(text, doc);
    return size;
}

void TOldZet::LoadFromOldZetFile(const QString& fileText, pugi::xml_document& doc)
{
    doc.reset();
    pugi::xml_node root = doc.append_child("Korvex");
    const QStringList lines = fileText.split(u'\n');
    const QStringView first = FirstLine(fileText);
    // The mode digit follows "D2D3=" (the sixth character of a well-formed first line).
    qsizetype mode = first.indexOf(u"D2D3=2");
    if (mode < 0)
        mode = first.indexOf(u"D2D3=3");
    if (mode < 0)
        return;
    root.append_attribute("D2D3").set_value(first.mid(mode + 5, 1).toUtf8().constData());
    for (qsizetype i = 1; i < lines.size(); ++i) {
        if (lines[i].trimmed().isEmpty())
            continue;
        pugi::xml_node node = root.append_child(pugi::node_element);
        if (!fillNode(lines[i], node))
            root.remove_child(node);
    }
}

void TOldZet::LoadFromZipZetFile(const QString& fileText, pugi::xml_document& doc)
{
    ReadPacked(fileText.toUtf8(), doc);
}

bool TOldZet::fillNode(QStringView valueStr, pugi::xml_node Node)
{
    // Every field but the last is closed by ","; the last one is not and is ignored.
    const QList<QStringView> fields = valueStr.split(u',');
    const QStringView name = fields.front().trimmed();
    if (!IsName(name))
        return false;
    Node.set_name(name.toUtf8().constData());
    for (qsizetype i = 1; i + 1 < fields.size(); ++i)
        AddPair(fields[i], Node);
    return true;
}
