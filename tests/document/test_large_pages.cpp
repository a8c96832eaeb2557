// A page as large as editing makes it: undo, redo and saving keep every object, and a file
// the program writes opens again. Only files are held to the limit of objects a page read
// from outside may have; the program's own snapshots and page texts are not.

#include "document/PageFile.h"
#include "objects/points/Point.h"
#include "support/HeadlessUi.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The points of the page the teacher opened.
constexpr int kPoints = 20000;

void AddPoints(THeadlessWindow& w, int count)
{
    THistory::TSuspend off(w.History);
    for (int i = 0; i < count; ++i)
        w.Page.Add(new TDPoint(&w.Page, i % 200, i / 200, 0));
}

// A click of the point tool: a point, added with its snapshot.
void Click(THeadlessWindow& w, double x)
{
    w.Page.Add(new TDPoint(&w.Page, x, -1, 0));
}

} // namespace

// Open a page of 20,000 points, click a point (20,001), undo, redo, click again and save:
// redo brings the point back, and the file holds all 20,002 points and opens again.
TEST(LargePages, UndoRedoAndSaveBeyondTwentyThousandObjectsKeepEveryObject)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("点阵.kvx"));
    {
        THeadlessWindow writer;
        AddPoints(writer, kPoints);
        ASSERT_TRUE(writer.Doc.Save(file));
    }
    THeadlessWindow w;
    ASSERT_TRUE(w.Doc.LoadFromPage(file, true));
    ASSERT_EQ(w.Page.Count(), kPoints);

    Click(w, 0.5);
    ASSERT_EQ(w.Page.Count(), kPoints + 1);
    w.History.Restore(-1);
    EXPECT_EQ(w.Page.Count(), kPoints);
    EXPECT_NO_THROW(w.History.Restore(+1));
    EXPECT_EQ(w.Page.Count(), kPoints + 1);
    EXPECT_FALSE(w.History.CanRedo());

    Click(w, 1.5);
    EXPECT_EQ(w.Page.Count(), kPoints + 2);
    ASSERT_TRUE(w.Doc.Save(file));

    THeadlessWindow reopened;
    ASSERT_TRUE(reopened.Doc.LoadFromPage(file, true));
    EXPECT_EQ(reopened.Page.Count(), kPoints + 2);
    EXPECT_TRUE(reopened.Ui.Messages.isEmpty());
    EXPECT_TRUE(w.Ui.Messages.isEmpty() && w.Ui.ErrorBoxes.isEmpty());
}

// Pages beyond the old limit switch, undo and save as any other; a page file the program
// writes for one page opens as well.
TEST(LargePages, SwitchingToAndFromALargePageAndItsPageFile)
{
    THeadlessWindow w;
    AddPoints(w, kPoints + 5);
    w.History.Clear();
    w.Doc.PageOrder().Add(QStringLiteral("第2页"));
    w.Doc.SwitchPage(1);
    Click(w, 0);
    EXPECT_NO_THROW(w.Doc.SwitchPage(0));
    EXPECT_EQ(w.Page.Count(), kPoints + 5);
    EXPECT_EQ(w.Doc.PageOrder().ActiveIndex(), 0);
    // Back to the state before the page switch and the click, and forward again.
    EXPECT_NO_THROW(w.History.Restore(-1));
    EXPECT_EQ(w.Doc.PageOrder().ActiveIndex(), 0);
    EXPECT_EQ(w.Page.Count(), kPoints + 5);
    EXPECT_NO_THROW(w.History.Restore(+1));
    EXPECT_EQ(w.Doc.PageOrder().ActiveIndex(), 1);
    EXPECT_EQ(w.Page.Count(), 1);

    QTemporaryDir dir;
    w.Doc.SwitchPage(0);
    TPageFile pageFile(w.Page, w.History, w.Ui);
    const QString file = dir.filePath(QStringLiteral("page.kvx"));
    ASSERT_TRUE(pageFile.Save(file));
    THeadlessWindow other;
    TPageFile opened(other.Page, other.History, other.Ui);
    ASSERT_TRUE(opened.LoadFromPage(file, true));
    EXPECT_EQ(other.Page.Count(), kPoints + 5);
    ASSERT_TRUE(other.Doc.LoadFromPage(file, true)) << "a page file opens as a document too";
    EXPECT_EQ(other.Page.Count(), kPoints + 5);
}
