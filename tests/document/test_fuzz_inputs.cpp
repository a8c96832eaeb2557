// Every input the fuzzer was seeded with or once crashed on is opened again: the
// reader answers with a clean success or a message, and the document stays usable.

#include "support/HeadlessUi.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

QStringList FuzzInputs()
{
    QStringList files;
    for (const char* folder : {"corpus", "regressions"}) {
        const QDir dir(QStringLiteral(KORVEX_TEST_DATA "/fuzz/") + QLatin1String(folder));
        for (const QString& name : dir.entryList(QDir::Files | QDir::NoDotAndDotDot))
            if (!name.startsWith(QLatin1Char('.')))
                files << dir.filePath(name);
    }
    return files;
}

} // namespace

TEST(FuzzInputs, EveryKeptInputOpensOrFailsCleanly)
{
    const QStringList files = FuzzInputs();
    ASSERT_FALSE(files.isEmpty());
    THeadlessWindow w;
    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        const bool opened = w.Doc.LoadFromPage(file, true);
        EXPECT_TRUE(opened || !w.Ui.Messages.isEmpty());
        w.Ui.Messages.clear();
        // The document is still usable: a new document can be started and saved text made.
        EXPECT_FALSE(w.Page.SavePageToString().isEmpty());
    }
}
