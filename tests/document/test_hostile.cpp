// Documents that cost far more than their size, and files that are no documents: each is
// opened or refused with a message naming it, and a refused one leaves the open document as
// it was. Saving that fails half-way says why and leaves nothing beside the document.

#include "codec/CodePage.h"
#include "codec/Compressor.h"
#include "document/PageFile.h"
#include "objects/points/Point.h"
#include "support/HeadlessUi.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include <sys/resource.h>
#include <sys/stat.h>

namespace {

// What a refused open must keep: records, tabs, the live page and the file name.
struct TKept {
    QStringList Records;
    QStringList Tabs;
    QByteArray LivePage;
    QString FileName;
    bool operator==(const TKept&) const = default;
};

TKept Kept(THeadlessWindow& w)
{
    TKept kept;
    for (int i = 0; i < w.Doc.PageCount(); ++i)
        kept.Records << w.Doc.Pages(i).PageName + '=' +
                            QString::fromLatin1(w.Doc.Pages(i).PageXMLString.Packed());
    kept.Tabs = w.Doc.PageOrder().Names();
    kept.LivePage = w.Page.SavePageToString();
    kept.FileName = w.Doc.FileName;
    return kept;
}

void WriteFile(const QString& name, const QByteArray& bytes)
{
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A document whose pages hold the given page texts (plain XML, packed here).
QByteArray DocumentOf(const QList<QByteArray>& pageTexts)
{
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("KorvexDocument");
    for (qsizetype i = 0; i < pageTexts.size(); ++i)
        TPageTab{QString::number(i + 1), TPageText::FromPacked(CompressString(pageTexts[i]))}
            .XMLWrite(root);
    return ToCodePage936(TPage::XmlText(doc));
}

class HostileTest : public ::testing::Test {
protected:
    HostileTest()
    {
        W.Page.Add(new TDPoint(&W.Page, 1, 2, 0));
        W.Doc.FileName = QStringLiteral("kept.kvx");
    }
    QString Path(const QString& name) const { return Dir.filePath(name); }
    // Opens the file; a refusal must name it and keep the document.
    bool OpensOrIsRefusedCleanly(const QString& file)
    {
        W.Ui.Messages.clear();
        const TKept before = Kept(W);
        if (W.Doc.LoadFromPage(file, true))
            return true;
        EXPECT_EQ(W.Ui.Messages.size(), 1);
        if (!W.Ui.Messages.isEmpty()) {
            EXPECT_TRUE(W.Ui.Messages[0].contains(file)) << W.Ui.Messages[0].toStdString();
        }
        EXPECT_EQ(Kept(W), before);
        return false;
    }

    QTemporaryDir Dir;
    THeadlessWindow W;
};

} // namespace

TEST_F(HostileTest, FoundDocumentsOpenOrAreRefusedKeepingTheDocument)
{
    const QDir dir(QStringLiteral(KORVEX_TEST_DATA "/fuzz/regressions"));
    const QStringList found = dir.entryList({QStringLiteral("*.kvx")}, QDir::Files);
    ASSERT_GE(found.size(), 6);
    for (const QString& name : found) {
        SCOPED_TRACE(name.toStdString());
        OpensOrIsRefusedCleanly(dir.filePath(name));
    }
}

TEST_F(HostileTest, FilesThatAreNoRegularFilesAreRefusedWithoutWaiting)
{
    const QString pipe = Path("pipe.kvx");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    // No writer ever opens the pipe: reading it would wait for ever.
    for (const QString& file : {pipe, Dir.path(), QStringLiteral("/dev/zero")}) {
        SCOPED_TRACE(file.toStdString());
        EXPECT_FALSE(OpensOrIsRefusedCleanly(file));
    }
}

TEST_F(HostileTest, UnpackedTextOfTheWholeDocumentHasOneBudget)
{
    const QByteArray small = "<?xml version=\"1.0\"?><Korvex><TDPoint/></Korvex>";
    QByteArray padded = "<?xml version=\"1.0\"?><Korvex>";
    padded += QByteArray(InflateFloor / 3, ' ');
    padded += "</Korvex>";
    QByteArray crowded = "<?xml version=\"1.0\"?><Korvex>";
    for (int i = 0; i <= TPage::MaxObjects; ++i)
        crowded += "<TDPoint/>";
    crowded += "</Korvex>";
    // A page holding 10 MiB that do not pack, as a picture's text: its file is large enough
    // for more unpacked text than the floor.
    QByteArray noise(10 << 20, Qt::Uninitialized);
    QRandomGenerator(5).fillRange(reinterpret_cast<quint32*>(noise.data()), noise.size() / 4);
    noise = "<?xml version=\"1.0\"?><Korvex><TDPoint Text=\"" + noise.toBase64() + "\"/></Korvex>";
    const QByteArray thirtyMiB = small + QByteArray(30 << 20, ' ');
    QByteArray lineForm = "D2D3=2\r\n";
    for (int i = 0; i <= TPage::MaxObjects; ++i)
        lineForm += "TDPoint, x=" + QByteArray::number(i % 400) +
                    ", y=" + QByteArray::number(i / 400) + ", Text=P" + QByteArray::number(i) +
                    ",\r\n";

    const struct {
        const char* what;
        QByteArray bytes;
        bool opens;
    } cases[] = {
        {"pages within the budget", DocumentOf({small, padded, padded}), true},
        {"pages over the budget together", DocumentOf({small, padded, padded, padded, padded}),
         false},
        {"a page over the budget alone", DocumentOf({small + QByteArray(InflateFloor, ' ')}),
         false},
        {"pages over the floor together, within eight times the file",
         DocumentOf({small, noise, thirtyMiB, thirtyMiB}), true},
        {"beside them a page over the floor alone, packed a thousand times",
         DocumentOf({small, noise, small + QByteArray(InflateFloor, ' ')}), false},
        {"a page with too many objects", DocumentOf({crowded}), false},
        {"a page file with too many objects", crowded, false},
        {"a page file of the older line form with too many objects", lineForm, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile(Path("big.kvx"), c.bytes);
        EXPECT_EQ(OpensOrIsRefusedCleanly(Path("big.kvx")), c.opens);
        if (!c.opens && !W.Ui.Messages.isEmpty()) {
            EXPECT_TRUE(W.Ui.Messages[0].contains(QStringLiteral("太")))
                << W.Ui.Messages[0].toStdString();
        }
    }
}

// A write that stops half-way (here at the file size limit, as on a full disk) names the
// reason, keeps the old file and leaves no temporary file in the folder.
// Runs in a child process, which keeps the file size limit and leaves at once (its copy of
// the application is not taken down).
bool SaveStopsCleanlyAtTheSizeLimit(THeadlessWindow& w, const QTemporaryDir& dir)
{
    const QString name = dir.filePath(QStringLiteral("doc.kvx"));
    WriteFile(name, "old");
    for (int i = 0; i < 300; ++i)
        w.Page.Add(new TDPoint(&w.Page, i, i, 0));
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{1024, 1024};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    const bool saved = w.Doc.Save(name);
    QFile old(name);
    old.open(QIODevice::ReadOnly);
    return !saved &&
           QDir(dir.path()).entryList(QDir::Files | QDir::Hidden) == QStringList{"doc.kvx"} &&
           old.readAll() == "old" && w.Ui.ErrorBoxes.size() == 1 &&
           w.Ui.ErrorBoxes[0].contains(QString::fromLocal8Bit(std::strerror(EFBIG))) &&
           !w.Ui.ErrorBoxes[0].contains(QStringLiteral("Unknown"));
}

TEST_F(HostileTest, SaveThatCannotWriteEverythingLeavesNoTemporaryFile)
{
    EXPECT_EXIT(std::_Exit(SaveStopsCleanlyAtTheSizeLimit(W, Dir) ? 0 : 1),
                ::testing::ExitedWithCode(0), "");
}
