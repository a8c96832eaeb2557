// Feeds arbitrary bytes to the document reader as a file, as a teacher's program
// meets a damaged or hostile document. Any crash, sanitizer report, hang or escaping
// exception is a finding; a clean failure (a message) is the expected answer.

#include "objects/ClassTable.h"
#include "support/HeadlessUi.h"

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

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

} // namespace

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
    World->Window.Doc.LoadFromPage(World->Path, true);
    World->Window.Ui.Messages.clear();
    return 0;
}
