// The undo history: its limit, undo and redo of pages and tabs, the redo tail, switching
// snapshots off and on, the baseline after open and first save, and shared page texts and
// picture texts.

#include "codec/CodePage.h"
#include "codec/Compressor.h"
#include "objects/panels/Panel.h"
#include "objects/pictures/Picture.h"
#include "objects/points/Point.h"
#include "support/HeadlessUi.h"
#include "support/PhotoDocuments.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <set>

namespace {

void AddPoint(THeadlessWindow& w, double x)
{
    w.Page.Add(new TDPoint(&w.Page, x, 0, 0));
}

QString PageXml(TPage& page)
{
    return FromCodePage936(DecompressString(page.SavePageToString()));
}

class HistoryTest : public ::testing::Test {
protected:
    HistoryTest() { W.History.Clear(); }

    int Undos()
    {
        int n = 0;
        for (; W.History.CanUndo(); ++n)
            W.History.Restore(-1);
        return n;
    }

    THeadlessWindow W;
};

} // namespace

TEST_F(HistoryTest, KeepsTheLastTwentySnapshots)
{
    for (int i = 0; i < 25; ++i)
        AddPoint(W, i);
    EXPECT_EQ(W.History.Count(), THistory::MaxSnapshots);
    EXPECT_EQ(Undos(), 19);
    // The oldest kept snapshot is the one taken after the sixth point.
    EXPECT_EQ(W.Page.Count(), 6);
    W.History.Restore(-1);
    EXPECT_EQ(W.Page.Count(), 6);
    EXPECT_TRUE(W.Ui.CanRedo);
    EXPECT_FALSE(W.Ui.CanUndo);
}

TEST_F(HistoryTest, UndoAndRedoRestorePagesTabsAndViewAttributes)
{
    AddPoint(W, 1);
    const QString firstPage = PageXml(W.Page);
    W.Doc.PageOrder().Add(QStringLiteral("第2页"));
    W.Doc.SwitchPage(1);
    AddPoint(W, 2);
    AddPoint(W, 3);
    const QString secondPage = PageXml(W.Page);
    W.Page.SetBackGroundColor(255);
    W.History.Backup(QStringLiteral("背景颜色"), false);

    W.History.Restore(-1);
    EXPECT_EQ(W.Doc.PageOrder().ActiveIndex(), 1);
    EXPECT_EQ(PageXml(W.Page), secondPage);
    EXPECT_NE(W.Page.BackGroundColor(), 255);

    W.History.Restore(-1);
    W.History.Restore(-1);
    EXPECT_EQ(W.Doc.PageOrder().Names(), QStringList{QStringLiteral("第1页")});
    EXPECT_EQ(PageXml(W.Page), firstPage);
    EXPECT_TRUE(W.History.BackupEnable());

    W.History.Restore(+1);
    W.History.Restore(+1);
    W.History.Restore(+1);
    EXPECT_EQ(W.Doc.PageOrder().Names().size(), 2);
    EXPECT_EQ(W.Doc.PageOrder().ActiveIndex(), 1);
    EXPECT_EQ(W.Page.BackGroundColor(), 255);
    EXPECT_FALSE(W.Ui.CanRedo);
    // Redo at the end restores nothing, so a change not yet recorded stays.
    AddPoint(W, 4);
    W.History.DisableBackup();
    AddPoint(W, 5);
    W.History.Restore(+1);
    EXPECT_EQ(W.Page.Count(), 4);
}

TEST_F(HistoryTest, BackupAfterUndoDropsTheRedoTail)
{
    for (int i = 0; i < 3; ++i)
        AddPoint(W, i);
    W.History.Restore(-1);
    W.History.Restore(-1);
    EXPECT_TRUE(W.Ui.CanRedo);
    AddPoint(W, 9);
    EXPECT_EQ(W.History.Count(), 3);
    EXPECT_FALSE(W.Ui.CanRedo);
    EXPECT_TRUE(W.Ui.CanUndo);
    W.History.Restore(-1);
    EXPECT_EQ(W.Page.Count(), 1);
}

// Each new point is named by the page (A, B, C, ...): undoing a point frees its name,
// redoing takes it again.
TEST_F(HistoryTest, UndoFreesTheNamesOfThePointsItTakesAway)
{
    for (int i = 0; i < 3; ++i)
        AddPoint(W, i);
    const auto next = [this] {
        return W.Page.GiveName(QStringLiteral("A"), QStringLiteral("ABC"));
    };
    EXPECT_EQ(next(), QStringLiteral("D"));
    W.History.Restore(-1);
    EXPECT_EQ(next(), QStringLiteral("C"));
    W.History.Restore(+1);
    EXPECT_EQ(next(), QStringLiteral("D"));
    W.History.Restore(-1);
    AddPoint(W, 9);
    EXPECT_EQ(W.Page.Items(W.Page.Count() - 1)->Text(), QStringLiteral("C"));
}

TEST_F(HistoryTest, SwitchingSnapshotsOffAndOn)
{
    // Undo with only the baseline changes nothing and leaves snapshots on.
    W.History.Restore(-1);
    EXPECT_TRUE(W.History.BackupEnable());
    AddPoint(W, 1);
    EXPECT_EQ(W.History.Count(), 2);

    W.History.DisableBackup();
    AddPoint(W, 2);
    W.History.Backup(QStringLiteral("无"), false);
    EXPECT_EQ(W.History.Count(), 2);
    W.History.Backup(QStringLiteral("批量"), true);
    EXPECT_TRUE(W.History.BackupEnable());
    EXPECT_EQ(W.History.Count(), 3);
    EXPECT_EQ(W.Ui.Notes.back(), QStringLiteral("批量"));
}

// The baseline that clearing records lets the first change be undone.
TEST_F(HistoryTest, FirstChangeAfterOpenOrFirstSaveCanBeUndone)
{
    QTemporaryDir dir;
    AddPoint(W, 1);
    W.Ui.SaveNames = {dir.filePath("a.kvx")};
    ASSERT_TRUE(W.Doc.SavePageFile());
    EXPECT_FALSE(W.Ui.CanUndo);
    AddPoint(W, 2);
    EXPECT_EQ(Undos(), 1);
    EXPECT_EQ(W.Page.Count(), 1);

    THeadlessWindow opened;
    ASSERT_TRUE(opened.Doc.LoadFromPage(dir.filePath("a.kvx"), true));
    EXPECT_FALSE(opened.Ui.CanUndo);
    const QString asOpened = PageXml(opened.Page);
    opened.Page.Add(new TDPoint(&opened.Page, 5, 5, 0));
    ASSERT_TRUE(opened.History.CanUndo());
    opened.History.Restore(-1);
    EXPECT_EQ(PageXml(opened.Page), asOpened);
}

// A snapshot ends every change the user can undo: the document is then modified, also
// while snapshots are off; a baseline is no change.
TEST_F(HistoryTest, EverySnapshotMarksTheDocumentModifiedAndTheBaselineNot)
{
    W.Doc.Modified = false;
    W.History.Clear(QStringLiteral("打开文档初始状态"));
    EXPECT_FALSE(W.Doc.Modified);
    W.History.Backup(QStringLiteral("修改线条"), true);
    EXPECT_FALSE(W.Doc.Modified) << "a snapshot of no change is none";
    {
        THistory::TSuspend off(W.History);
        W.Page.Add(new TDPoint(&W.Page, 1, 2, 0));
    }
    W.History.Backup(QStringLiteral("添加点"), true);
    EXPECT_TRUE(W.Doc.Modified);

    W.Doc.Modified = false;
    {
        THistory::TSuspend off(W.History);
        W.History.Backup(QStringLiteral("批量"), false);
    }
    EXPECT_TRUE(W.Doc.Modified);
}

// A window that records a snapshot when the undo menu items change: the call arrives
// while a snapshot or a restore runs and is ignored.
TEST_F(HistoryTest, NestedCallsAreIgnored)
{
    struct TEagerUi : THeadlessUi {
        THistory* History = nullptr;
        void HistoryChanged(bool canUndo, bool canRedo) override
        {
            THeadlessUi::HistoryChanged(canUndo, canRedo);
            History->Backup(QStringLiteral("嵌套"), true);
            History->Restore(-1);
        }
    } ui;
    TSceneViewContext view;
    TPage page(&view);
    view.SetPage(&page);
    THistory history(ui);
    ui.History = &history;
    TDocument doc(page, history, ui);
    history.Clear();
    page.Add(new TDPoint(&page, 1, 0, 0));
    EXPECT_EQ(history.Count(), 2);
    EXPECT_EQ(history.CurrentID(), 1);
    history.Restore(-1);
    EXPECT_EQ(history.CurrentID(), 0);
    EXPECT_EQ(page.Count(), 0);
}

// Only the active page is written afresh; the texts of the other pages, and of the active
// one when it did not change, are the same bytes in every snapshot.
TEST_F(HistoryTest, SnapshotsShareTheTextsOfUnchangedPages)
{
    for (int tab = 1; tab < 5; ++tab) {
        W.Doc.PageOrder().Add(QString("页%1").arg(tab));
        W.Doc.SwitchPage(tab);
        AddPoint(W, tab);
    }
    for (int i = 0; i < 5; ++i)
        AddPoint(W, 10 + i);
    W.History.Backup(QStringLiteral("不变"), false);
    const int last = W.History.Count() - 1;
    std::set<const void*> texts;
    for (int s = last - 6; s <= last; ++s)
        for (const TPageTab& page : W.History.Snapshots(s).Pages)
            texts.insert(page.PageXMLString.Storage());
    // Four unchanged pages, and six states of the active page (the last backup changed
    // nothing and shares its text).
    EXPECT_EQ(texts.size(), 4u + 6u);
}

// A page of large pictures: every snapshot holds the picture texts as the very bytes the
// picture objects hold, so twenty snapshots hold little more than the pictures once, and
// undo and redo read back exactly the page of each step, its pictures still sharing those
// bytes (an undo makes no copy of them).
TEST_F(HistoryTest, SnapshotsOfAPageOfPicturesShareThePictureTexts)
{
    std::set<const char*> texts;
    qint64 pictureBytes = 0;
    {
        const THistory::TSuspend off(W.History);
        for (quint32 seed = 1; seed <= 3; ++seed) {
            auto* picture = new TDImg(&W.Page, 10, 10, RandomPicture(300, 300, seed));
            W.Page.Add(picture);
            texts.insert(picture->PictureText().constData());
            pictureBytes += picture->PictureText().size();
        }
    }
    ASSERT_EQ(texts.size(), 3u);
    W.History.Clear();
    std::vector<QByteArray> steps{W.Page.SavePageToXmlBytes()};
    for (int i = 1; i < THistory::MaxSnapshots; ++i) {
        AddPoint(W, i);
        steps.push_back(W.Page.SavePageToXmlBytes());
    }
    ASSERT_EQ(W.History.Count(), THistory::MaxSnapshots);
    const auto shareThePictures = [&](const char* when) {
        SCOPED_TRACE(when);
        for (int s = 0; s < W.History.Count(); ++s) {
            const TPageText& text = W.History.Snapshots(s).Pages.at(0).PageXMLString;
            ASSERT_EQ(text.PageXml().Pieces.size(), 3u) << s;
            for (const TXmlPiece& piece : text.PageXml().Pieces)
                EXPECT_TRUE(texts.contains(piece.Value.constData())) << s;
            // The text a save packs is that of the page at that step.
            EXPECT_EQ(text.Xml(), steps[std::size_t(s)]) << s;
        }
        for (const TShapeObj* obj : W.Page.Objects()) {
            if (const auto* picture = dynamic_cast<const TDImg*>(obj)) {
                EXPECT_TRUE(texts.contains(picture->PictureText().constData()));
            }
        }
        EXPECT_LT(W.History.HeldBytes(), pictureBytes + 256 * 1024);
    };
    shareThePictures("recorded");
    for (int s = W.History.Count() - 2; s >= 0; --s) {
        W.History.Restore(-1);
        ASSERT_EQ(W.Page.SavePageToXmlBytes(), steps[std::size_t(s)]) << s;
    }
    shareThePictures("undone");
    for (int s = 1; s < W.History.Count(); ++s) {
        W.History.Restore(+1);
        ASSERT_EQ(W.Page.SavePageToXmlBytes(), steps[std::size_t(s)]) << s;
    }
    shareThePictures("redone");
}

// A long text that is no picture is written afresh for each snapshot and, when it did not
// change, kept as the bytes the last snapshot holds: all snapshots hold it once.
TEST_F(HistoryTest, SnapshotsHoldALongTextThatDidNotChangeOnce)
{
    QStringList lines;
    for (int i = 0; i < 250; ++i)
        lines << QStringLiteral("第%1行：a & b < c，\t“引号”").arg(i);
    ASSERT_GE(lines.join(QString()).size(), TPageWriter::LongValueSize);
    {
        const THistory::TSuspend off(W.History);
        W.Page.Add(new TDText(&W.Page, 10, 10, lines));
    }
    W.History.Clear();
    for (int i = 1; i < THistory::MaxSnapshots; ++i)
        AddPoint(W, i);
    std::set<const char*> texts;
    for (int s = 0; s < W.History.Count(); ++s) {
        const TPageXml& xml = W.History.Snapshots(s).Pages.at(0).PageXMLString.PageXml();
        // The lines, and the text they show.
        ASSERT_EQ(xml.Pieces.size(), 2u) << s;
        for (const TXmlPiece& piece : xml.Pieces)
            texts.insert(piece.Value.constData());
    }
    EXPECT_EQ(texts.size(), 2u);
    // Undone, the text reads back as it was.
    const QByteArray last = W.Page.SavePageToXmlBytes();
    while (W.History.CanUndo())
        W.History.Restore(-1);
    ASSERT_EQ(W.Page.Count(), 1);
    EXPECT_EQ(dynamic_cast<TDText*>(W.Page.Items(0))->Lines(), lines);
    while (W.History.CanRedo())
        W.History.Restore(+1);
    EXPECT_EQ(W.Page.SavePageToXmlBytes(), last);
}

// Long texts that move in the page text (a text before them deleted, two texts exchanged) are
// kept as the bytes the last snapshot holds, though all are of one size and begin alike; a
// text changed is held anew. Undo and redo read each step back.
TEST_F(HistoryTest, SnapshotsHoldLongTextsThatMovedOnce)
{
    // Exercises copied from one passage, numbered in their last line.
    const auto exercise = [](int number) {
        QStringList lines(60,
                          QStringLiteral("已知圆O的半径为r，点P在圆上运动，求线段PQ中点M的轨迹。")
                              .leftJustified(70, u'…'));
        lines.back() = QStringLiteral("第%1题").arg(number, 4, 10, QChar(u'0')).leftJustified(70);
        return lines;
    };
    {
        const THistory::TSuspend off(W.History);
        for (int i = 0; i < 6; ++i)
            W.Page.Add(new TDText(&W.Page, 10, 10 + 40 * i, exercise(i)));
    }
    W.History.Clear();
    const auto blocks = [this](int s) {
        std::set<const char*> held;
        for (const TXmlPiece& piece :
             W.History.Snapshots(s).Pages.at(0).PageXMLString.PageXml().Pieces)
            held.insert(piece.Value.constData());
        return held;
    };
    const auto newBlocks = [&](int s) {
        std::set<const char*> added;
        for (const char* block : blocks(s))
            if (!blocks(s - 1).contains(block))
                added.insert(block);
        return added.size();
    };
    const auto numbers = [this] {
        std::vector<int> shown;
        for (const TShapeObj* obj : W.Page.Objects())
            shown.push_back(dynamic_cast<const TDText&>(*obj).Lines().back().mid(1, 4).toInt());
        return shown;
    };
    // The lines of each text and the text they show.
    ASSERT_EQ(W.History.Snapshots(0).Pages.at(0).PageXMLString.PageXml().Pieces.size(), 12u);
    std::vector<std::vector<int>> steps{numbers()};

    W.Page.Items(0)->SetSelected(true);
    W.Page.DeleteSelected();
    W.History.Backup(QStringLiteral("删除选中对象"), true);
    steps.push_back(numbers());
    EXPECT_EQ(newBlocks(1), 0u) << "deleted";

    W.Page.Exchange(0, 3);
    W.History.Backup(QStringLiteral("交换"), true);
    steps.push_back(numbers());
    EXPECT_EQ(newBlocks(2), 0u) << "exchanged";

    dynamic_cast<TDText&>(*W.Page.Items(1)).SetLines(exercise(9));
    W.History.Backup(QStringLiteral("修改文本"), true);
    steps.push_back(numbers());
    EXPECT_EQ(newBlocks(3), 2u) << "changed";
    EXPECT_EQ(steps.back(), (std::vector<int>{4, 9, 3, 1, 5}));

    for (int s = 2; s >= 0; --s) {
        W.History.Restore(-1);
        EXPECT_EQ(numbers(), steps[std::size_t(s)]) << s;
    }
    for (int s = 1; s <= 3; ++s) {
        W.History.Restore(+1);
        EXPECT_EQ(numbers(), steps[std::size_t(s)]) << s;
    }
}

TEST_F(HistoryTest, ARecordedStepMarksTheDocumentModifiedAndTheBaselineDoesNot)
{
    AddPoint(W, 1);
    W.Doc.Modified = false;
    W.History.Clear(QStringLiteral("打开文档初始状态"));
    EXPECT_FALSE(W.Doc.Modified);
    // An edit of an existing object records a step without adding anything.
    W.Page.Items(0)->SetAlpha(0.3);
    W.History.Backup(QStringLiteral("修改对象透明度"), true);
    EXPECT_TRUE(W.Doc.Modified);
}

TEST_F(HistoryTest, UndoAndRedoMarkTheDocumentModified)
{
    // Undo goes back to an empty page: nothing is read, and the document changed all the
    // same.
    AddPoint(W, 1);
    for (int direction : {-1, 1}) {
        W.Doc.Modified = false;
        W.History.Restore(direction);
        EXPECT_TRUE(W.Doc.Modified) << direction;
    }
    // Nothing to redo: nothing changes.
    W.Doc.Modified = false;
    W.History.Restore(1);
    EXPECT_FALSE(W.Doc.Modified);
}

// A snapshot equal to the state the history stands at is not stored: after an undo, a
// command that changed nothing keeps the redo step, and a run of them pushes out no step.
TEST_F(HistoryTest, AStepThatChangedNothingIsNotStored)
{
    for (int i = 0; i < 3; ++i)
        AddPoint(W, i);
    W.History.Restore(-1);
    const int count = W.History.Count();
    const int current = W.History.CurrentID();
    W.Doc.Modified = false;
    for (int i = 0; i < 30; ++i)
        W.History.Backup(QStringLiteral("添加点A"), true);
    EXPECT_EQ(W.History.Count(), count);
    EXPECT_EQ(W.History.CurrentID(), current);
    EXPECT_TRUE(W.History.CanRedo());
    EXPECT_FALSE(W.Doc.Modified);
    EXPECT_EQ(Undos(), 2) << "the steps before are all still there";
}

// Another page shown, then a command that changed nothing (a deletion with nothing
// selected): no step, so an undo takes back the last change made, not the tab.
TEST_F(HistoryTest, AnotherPageShownIsNoStep)
{
    W.Doc.PageOrder().Add(QStringLiteral("第2页"));
    W.Doc.SwitchPage(1);
    AddPoint(W, 1);
    const int count = W.History.Count();
    W.Doc.SwitchPage(0);
    W.Doc.Modified = false;
    W.History.Backup(QStringLiteral("删除选中对象"), true);
    EXPECT_EQ(W.History.Count(), count);
    EXPECT_FALSE(W.Doc.Modified);
    W.History.Restore(-1);
    EXPECT_EQ(W.History.CurrentID(), count - 2);
    W.Doc.SwitchPage(1);
    EXPECT_EQ(W.Page.Count(), 0) << "the undo took back the tab instead of the point";
}
