// The file commands on a headless window: the save question before a document is
// replaced, closing and starting anew, opening (and what a missing or damaged file leaves
// behind: nothing changed), saving, and every command without a document.

#include "commands/FileCommands.h"
#include "commands/ViewCommands.h"
#include "model/Types.h"
#include "objects/points/Point.h"
#include "support/HeadlessCommands.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Adds a point at (x, y, 0) to the page, so the tests can use the page's object count to tell
// whether a document was kept or replaced.
void AddPoint(THeadlessCommands& c, double x, double y)
{
    c.W.Page.Add(new TDPoint(&c.W.Page, x, y, 0));
}

// The caption expected for a new document that has no file name yet: the default document name, "
// - ", then the product name.
QString UnnamedCaption(const TDocument& doc)
{
    return QStringLiteral("画板文件1.kvx - ") + doc.ProductName;
}

// Each test gets its own headless window C and a temporary directory Dir, which QTemporaryDir
// deletes with its files when the test ends.
class FileCommandsTest : public ::testing::Test {
protected:
    // A document of two points saved as a file.
    QString SavedDocument()
    {
        // A separate window writes the file, so building it leaves C's document, history and
        // counters untouched.
        THeadlessCommands writer;
        AddPoint(writer, 1, 2);
        AddPoint(writer, 3, 4);
        const QString file = Dir.filePath(QStringLiteral("lesson.kvx"));
        // EXPECT rather than ASSERT, because gtest's fatal assertions only compile in void
        // functions; a failed save still returns the path.
        EXPECT_TRUE(writer.W.Doc.Save(file));
        return file;
    }

    QTemporaryDir Dir;
    THeadlessCommands C;
};

TEST_F(FileCommandsTest, NewOffersToSaveAChangedDocumentFirst)
{
    struct TCase {
        const char* Name;
        TAnswer Answer;
        const char* SaveName; // the save dialog's answer; null cancels it
        bool Replaced;
    };
    // Only "no" and a completed "yes" replace the document; cancelling the question or the save
    // dialog keeps it.
    const TCase cases[] = {
        {"cancel", TAnswer::Cancel, nullptr, false},
        {"no", TAnswer::No, nullptr, true},
        {"yes, saved", TAnswer::Yes, "kept.kvx", true},
        {"yes, save dialog cancelled", TAnswer::Yes, nullptr, false},
    };
    for (const TCase& t : cases) {
        THeadlessCommands c;
        AddPoint(c, 1, 2);
        // Marked as changed so that FileNew asks its save question first.
        c.W.Doc.Modified = true;
        c.W.Ui.Answers = {t.Answer};
        // A null case name becomes an empty string, so every case queues exactly one answer for
        // the save dialog.
        const QString saveName = t.SaveName ? Dir.filePath(QLatin1String(t.SaveName)) : QString();
        c.W.Ui.SaveNames = {saveName};

        FileNew(c.Context);
        // Exactly one question in every case, whatever the answer was.
        EXPECT_EQ(c.W.Ui.Questions.size(), 1) << t.Name;
        EXPECT_EQ(c.W.Page.Count(), t.Replaced ? 0 : 1) << t.Name;
        EXPECT_EQ(c.W.Doc.Modified, !t.Replaced) << t.Name;
        EXPECT_EQ(c.Dialogs.Refreshes, t.Replaced ? 1 : 0) << t.Name;
        // The saved file exists only in the "yes, saved" case; with an empty name the check is
        // false without touching the disk.
        EXPECT_EQ(!saveName.isEmpty() && QFile::exists(saveName), t.SaveName != nullptr) << t.Name;
        if (t.Replaced) {
            EXPECT_TRUE(c.W.Doc.Active) << t.Name;
            EXPECT_TRUE(c.W.Doc.FileName.isEmpty()) << t.Name;
            EXPECT_EQ(c.W.Ui.Caption, UnnamedCaption(c.W.Doc)) << t.Name;
            EXPECT_EQ(c.W.History.Count(), 1) << "the new document is the baseline";
            EXPECT_FALSE(c.W.History.CanUndo()) << t.Name;
        }
        // Deletes the saved file so the directory is empty again for the next case.
        if (QFile::exists(saveName))
            QFile::remove(saveName);
    }
}

TEST_F(FileCommandsTest, CloseLeavesNothingToSaveUntilNew)
{
    AddPoint(C, 1, 2);
    C.W.Doc.FileName = Dir.filePath(QStringLiteral("old.kvx"));
    // Unchanged, so FileClose has no reason to ask before closing.
    C.W.Doc.Modified = false; // as saved

    FileClose(C.Context);
    EXPECT_FALSE(C.W.Doc.Active);
    EXPECT_TRUE(C.W.Doc.FileName.isEmpty()) << "no later save can overwrite the old file";
    EXPECT_EQ(C.W.Page.Count(), 0);
    // A closed view shows a plain grey background instead of the page's colour.
    EXPECT_EQ(C.W.View.Parts().Buffer.BackgroundColor, QColor(192, 192, 192));
    EXPECT_EQ(C.W.Ui.Caption, C.W.Doc.ProductName);
    EXPECT_EQ(C.Dialogs.Refreshes, 1);

    // A closed document is neither saved nor offered a file name.
    FileSave(C.Context);
    FileSaveAs(C.Context);
    EXPECT_TRUE(C.W.Ui.Proposals.isEmpty());
    // old.kvx was never written, so its absence shows that neither save command wrote under the
    // cleared name.
    EXPECT_FALSE(QFile::exists(Dir.filePath(QStringLiteral("old.kvx"))));

    FileNew(C.Context);
    EXPECT_TRUE(C.W.Doc.Active);
    EXPECT_EQ(C.W.View.Parts().Buffer.BackgroundColor, ToQColor(C.W.Page.BackGroundColor()));
    EXPECT_EQ(C.W.Ui.Caption, UnnamedCaption(C.W.Doc));
    EXPECT_TRUE(C.W.Ui.Questions.isEmpty()) << "nothing changed, nothing asked";
}

TEST_F(FileCommandsTest, OpenReplacesTheDocumentWithTheChosenFile)
{
    // The file holds two points and C holds one, so the page count tells which document is
    // showing.
    const QString file = SavedDocument();
    AddPoint(C, 5, 5);
    C.W.Doc.Modified = false; // as saved
    C.Dialogs.OpenNames = {file};

    FileOpen(C.Context);
    EXPECT_EQ(C.Dialogs.OpenDialogs, 1);
    EXPECT_EQ(C.W.Doc.FileName, file);
    EXPECT_EQ(C.W.Page.Count(), 2);
    EXPECT_FALSE(C.W.Doc.Modified);
    EXPECT_EQ(C.W.Ui.Caption, "lesson.kvx - " + C.W.Doc.ProductName);
    EXPECT_EQ(C.W.History.Count(), 1) << "the opened document is the baseline";
    EXPECT_EQ(C.Dialogs.Refreshes, 1);
    EXPECT_TRUE(C.W.Ui.Messages.isEmpty());
}

TEST_F(FileCommandsTest, OpenAsksToSaveBeforeTheOpenDialog)
{
    const QString file = SavedDocument();
    AddPoint(C, 5, 5);
    C.W.Doc.Modified = true;
    C.Dialogs.OpenNames = {file};

    // Cancel on the save question ends FileOpen before the open dialog is shown.
    C.W.Ui.Answers = {TAnswer::Cancel};
    FileOpen(C.Context);
    EXPECT_EQ(C.Dialogs.OpenDialogs, 0) << "cancelled: no open dialog";
    EXPECT_EQ(C.W.Page.Count(), 1);

    // Not saved, and the open dialog cancelled: the changed document stays.
    C.W.Ui.Answers = {TAnswer::No};
    // With no file name queued, the open dialog comes back cancelled.
    C.Dialogs.OpenNames.clear();
    FileOpen(C.Context);
    EXPECT_EQ(C.Dialogs.OpenDialogs, 1);
    EXPECT_EQ(C.W.Page.Count(), 1);
    EXPECT_TRUE(C.W.Doc.Modified);
    EXPECT_EQ(C.Dialogs.Refreshes, 0);
}

TEST_F(FileCommandsTest, MissingOrDamagedFileLeavesTheDocumentAsItWas)
{
    const QString damaged = Dir.filePath(QStringLiteral("broken.kvx"));
    QFile broken(damaged);
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("this is no document\r\n");
    broken.close();
    // Half of a valid saved file, so reading it fails partway through rather than at the start.
    const QString truncated = Dir.filePath(QStringLiteral("truncated.kvx"));
    {
        QFile whole(SavedDocument());
        ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
        const QByteArray bytes = whole.readAll();
        QFile part(truncated);
        ASSERT_TRUE(part.open(QIODevice::WriteOnly));
        // The inner scope ends here, and both QFile objects close as they go out of scope.
        part.write(bytes.left(bytes.size() / 2));
    }

    // Three failures: a file that does not exist, text that is no document, and a document cut
    // short.
    for (const QString& file : {Dir.filePath(QStringLiteral("missing.kvx")), damaged, truncated}) {
        THeadlessCommands c;
        AddPoint(c, 1, 2);
        c.W.Doc.FileName = QStringLiteral("/lessons/kept.kvx");
        c.W.Doc.Modified = true;
        // The grid is shown before the open, so the checks below can tell whether a failed open
        // restores it.
        SetGridMode(c.Context, QStringLiteral("Show"));

        // Calls OpenDocument directly, which skips both the save question and the open dialog.
        EXPECT_FALSE(OpenDocument(c.Context, file)) << file.toStdString();
        EXPECT_EQ(c.W.Ui.Messages.size(), 1) << file.toStdString();
        EXPECT_EQ(c.W.Doc.FileName, "/lessons/kept.kvx");
        EXPECT_TRUE(c.W.Doc.Modified);
        EXPECT_EQ(c.W.Page.Count(), 1) << file.toStdString();
        EXPECT_EQ(c.W.Page.GridMode, "Show") << "the grid comes back after a failed open";
        EXPECT_TRUE(c.W.View.Parts().GLXYZGrid1->Visible);
        EXPECT_EQ(c.Dialogs.Refreshes, 0);
    }
}

TEST_F(FileCommandsTest, SaveAsksForANameOnceAndSaveAsProposesTheCurrentOne)
{
    const QString first = Dir.filePath(QStringLiteral("first.kvx"));
    const QString second = Dir.filePath(QStringLiteral("second.kvx"));
    AddPoint(C, 1, 2);
    C.W.Doc.Modified = true;

    C.W.Ui.SaveNames = {first};
    FileSave(C.Context);
    EXPECT_TRUE(QFile::exists(first));
    EXPECT_EQ(C.W.Doc.FileName, first);
    EXPECT_FALSE(C.W.Doc.Modified);
    FileSave(C.Context);
    // Only the first FileSave showed a dialog; a document that already has a name is saved without
    // one.
    EXPECT_EQ(C.W.Ui.Proposals.size(), 1) << "a named document is saved without asking";

    C.W.Ui.SaveNames = {second};
    FileSaveAs(C.Context);
    // Save As offers the current name as its proposal.
    EXPECT_EQ(C.W.Ui.Proposals.back(), first);
    EXPECT_EQ(C.W.Doc.FileName, second);
    EXPECT_TRUE(QFile::exists(second));

    // A cancelled dialog keeps the name.
    FileSaveAs(C.Context);
    // The queued name was used up by the previous Save As, so this dialog comes back cancelled.
    EXPECT_EQ(C.W.Doc.FileName, second);
}

// A document whose name is as long as a name may be opens and is saved by 保存 (Ctrl+S)
// under its own name like any other: the new file replaces it and nothing is left beside it.
TEST_F(FileCommandsTest, SaveKeepsADocumentWithALongNameInPlace)
{
    // In UTF-8 each 课 takes three bytes: 78×3+4 = 238, 83×3+6 = 255, and 251+4 = 255, the largest
    // name many file systems allow.
    const QString names[] = {
        QString(78, u'课') + QStringLiteral(".kvx"),   // 238 bytes
        QString(83, u'课') + QStringLiteral("ab.kvx"), // 255 bytes
        QString(251, u'a') + QStringLiteral(".kvx"),   // 255 bytes
    };
    for (const QString& name : names) {
        SCOPED_TRACE(name.toUtf8().size());
        const QString file = Dir.filePath(name);
        // Renames the saved two-point document to the long name.
        ASSERT_TRUE(QFile::rename(SavedDocument(), file));
        THeadlessCommands c;
        c.Dialogs.OpenNames = {file};
        FileOpen(c.Context);
        ASSERT_EQ(c.W.Doc.FileName, file);
        ASSERT_EQ(c.W.Page.Count(), 2);

        AddPoint(c, 5, 6);
        FileSave(c.Context);
        // Joins every error box into one string and compares it with "", so any message appears in
        // the failure output.
        EXPECT_EQ(c.W.Ui.ErrorBoxes.join('\n').toStdString(), "");
        EXPECT_FALSE(c.W.Doc.Modified);
        EXPECT_TRUE(c.W.Ui.Proposals.isEmpty()) << "saved under its own name";
        // The directory holds only the document itself, with no other file left beside it.
        EXPECT_EQ(
            QDir(Dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList{name});
        // A fresh window reopens the file and should see the third point added before the save.
        THeadlessCommands opened;
        ASSERT_TRUE(OpenDocument(opened.Context, file));
        EXPECT_EQ(opened.W.Page.Count(), 3);
        // Removes the file so the next name's directory check sees only its own file.
        QFile::remove(file);
    }
}

// Once the window freed its page and document (closing, with the save question
// answered), a command that still arrives does nothing.
TEST_F(FileCommandsTest, CommandsWithoutADocumentDoNothing)
{
    AddPoint(C, 1, 2);
    C.W.Doc.Modified = true;
    // Yes answers and a file name are queued, so a command that did ask or open would go ahead;
    // the empty logs below show that none did.
    C.W.Ui.Answers = {TAnswer::Yes, TAnswer::Yes, TAnswer::Yes};
    C.Dialogs.OpenNames = {SavedDocument()};
    C.FreeDocument();

    // Runs every handler of the file menu and the grid show-mode rows.
    for (const TCommandRows* rows : {&FileMenuRows(), &GridShowModeRows()})
        for (const TCommandRow& row : *rows)
            if (row.Handler)
                row.Handler(C.Context);
    UnZoom(C.Context);
    CycleGridMode(C.Context);
    CycleViewMode(C.Context);
    Switch2D3D(C.Context, true);
    EXPECT_FALSE(OpenDocument(C.Context, C.Dialogs.OpenNames.front()));

    EXPECT_TRUE(C.W.Ui.Questions.isEmpty());
    EXPECT_TRUE(C.W.Ui.Proposals.isEmpty());
    EXPECT_EQ(C.Dialogs.OpenDialogs, 0);
    EXPECT_EQ(C.Dialogs.Refreshes, 0);
    // The page still reports the one point it held when the document was freed.
    EXPECT_EQ(C.W.Page.Count(), 1);
    EXPECT_TRUE(C.W.Doc.FileName.isEmpty());
}

} // namespace
