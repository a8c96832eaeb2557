// The page operations on a headless window: new page names, a blank page from the tabs,
// the page manager's copy, rename, delete and reorder, each storing the live page first
// (an edit in no snapshot yet survives every operation), and their undo notes.

#include "commands/PageCommands.h"
#include "document/History.h"
#include "objects/points/Point.h"
#include "support/HeadlessCommands.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

class PageCommandsTest : public ::testing::Test {
protected:
    PageCommandsTest() { C.W.Doc.Newproject(); }

    TPageOrder& Order() { return C.W.Doc.PageOrder(); }
    // A point added without a snapshot: an edit only the live page knows of.
    void AddUnsnapshottedPoint(double x)
    {
        C.W.History.DisableBackup();
        C.W.Page.Add(new TDPoint(&C.W.Page, x, 0, 0));
        C.W.History.EnableBackup();
    }
    QString LastNote() const { return C.W.Ui.Notes.value(C.W.Ui.Notes.size() - 1); }

    THeadlessCommands C;
    TPageManager Manager{C.Context};
};

TEST(PageNames, NewPageNameTakesTheSmallestFreeNumber)
{
    EXPECT_EQ(NewPageName({}), QStringLiteral("第1页"));
    EXPECT_EQ(NewPageName({QStringLiteral("第1页"), QStringLiteral("第3页")}),
              QStringLiteral("第2页"));
    EXPECT_EQ(NewPageName({QStringLiteral("第2页"), QStringLiteral("x")}), QStringLiteral("第1页"));
}

TEST_F(PageCommandsTest, BlankPageFromTheTabsKeepsTheUnsnapshottedEditOfThePageLeft)
{
    Order().Rename(0, QStringLiteral("第1页"));
    Order().Add(QStringLiteral("第3页"));
    AddUnsnapshottedPoint(1);
    const int snapshots = C.W.History.Count();

    PageAddBlank(C.Context);
    EXPECT_EQ(Order().Names(), (QStringList{QStringLiteral("第1页"), QStringLiteral("第3页"),
                                            QStringLiteral("第2页")}));
    EXPECT_EQ(Order().ActiveIndex(), 2);
    EXPECT_EQ(C.W.Page.Count(), 0);
    EXPECT_TRUE(C.W.Doc.Modified);
    EXPECT_EQ(C.W.History.Count(), snapshots + 1) << "a new page is one undo step";
    EXPECT_EQ(LastNote(), QStringLiteral("增加页面“第2页”"));

    Manager.Select(0);
    EXPECT_EQ(C.W.Page.Count(), 1) << "the edit was stored before the switch";
    EXPECT_EQ(Manager.Selected(), 0);
}

TEST_F(PageCommandsTest, CopyTakesWhatIsShownAndFindsThePageByIndex)
{
    // A name with "&" must not be read as a shortcut mark or miss its page.
    ASSERT_TRUE(Manager.Rename(QStringLiteral("A&B")));
    C.W.Page.Add(new TDPoint(&C.W.Page, 1, 0, 0));
    AddUnsnapshottedPoint(2);
    Manager.AddBlank(); // 第1页, empty
    C.W.Page.Add(new TDPoint(&C.W.Page, 5, 0, 0));

    Manager.CopyFrom(0);
    EXPECT_EQ(Order().Names(), (QStringList{QStringLiteral("A&B"), QStringLiteral("第1页"),
                                            QStringLiteral("第2页")}));
    EXPECT_EQ(Manager.Selected(), 2);
    EXPECT_EQ(C.W.Page.Count(), 2) << "both points of A&B, the unsnapshotted one too";
    Manager.Select(1);
    EXPECT_EQ(C.W.Page.Count(), 1) << "the blank page kept its own point";
    Manager.CopyFrom(7); // outside the pages: nothing
    EXPECT_EQ(Order().Count(), 3);
}

// A page added from the tabs, as a blank page or as a copy in the page manager is one undo
// step: undoing a change on the new page takes back that change only, and the next undo
// takes the page away and shows the page left as it was; redo brings both back.
TEST(PageUndo, AddingAPageIsOneUndoStepOfItsOwn)
{
    struct TCase {
        const char* Name;
        std::function<void(TCommandContext&)> Add;
        int Copied; // objects the new page starts with
    };
    const TCase cases[] = {
        {"增加空白页", PageAddBlank, 0},
        {"空白页", [](TCommandContext& c) { TPageManager(c).AddBlank(); }, 0},
        {"复制自...", [](TCommandContext& c) { TPageManager(c).CopyFrom(0); }, 1},
    };
    for (const TCase& t : cases) {
        SCOPED_TRACE(t.Name);
        THeadlessCommands c;
        c.W.Doc.Newproject();
        const TPageOrder& order = c.W.Doc.PageOrder();
        c.W.Page.Add(new TDPoint(&c.W.Page, 1, 0, 0));

        t.Add(c.Context);
        ASSERT_EQ(order.Count(), 2);
        EXPECT_EQ(c.W.Ui.Notes.last(), QStringLiteral("增加页面“第2页”"));
        c.W.Page.Add(new TDPoint(&c.W.Page, 2, 0, 0));
        EXPECT_EQ(c.W.Page.Count(), t.Copied + 1);

        c.W.History.Restore(-1);
        EXPECT_EQ(order.Names(), (QStringList{QStringLiteral("第1页"), QStringLiteral("第2页")}))
            << "the page stays";
        EXPECT_EQ(order.ActiveIndex(), 1);
        EXPECT_EQ(c.W.Page.Count(), t.Copied) << "only the point on it went";

        c.W.History.Restore(-1);
        EXPECT_EQ(order.Names(), QStringList{QStringLiteral("第1页")}) << "the page went";
        EXPECT_EQ(order.ActiveIndex(), 0);
        EXPECT_EQ(c.W.Page.Count(), 1) << "the page left is shown as it was";
        EXPECT_EQ(c.W.Doc.IndexOfPage(QStringLiteral("第2页")), -1);

        c.W.History.Restore(+1);
        c.W.History.Restore(+1);
        EXPECT_EQ(order.Count(), 2);
        EXPECT_EQ(order.ActiveIndex(), 1);
        EXPECT_EQ(c.W.Page.Count(), t.Copied + 1);
    }
}

TEST_F(PageCommandsTest, RenameRefusesAnEmptyOrTakenNameAndRecordsTheAcceptedOne)
{
    Manager.AddBlank(); // 第2页, active
    struct TCase {
        const char* Name;
        bool Accepted;
        const char* Message;
    };
    const TCase cases[] = {
        {"", false, "页面名称不能为空"},
        {"  ", false, "页面名称不能为空"},
        {"第1页", false, "已有名为“第1页”的页面"},
        {"第2页", true, nullptr}, // its own name: nothing to do
    };
    for (const TCase& t : cases) {
        C.W.Ui.Messages.clear();
        const int snapshots = C.W.History.Count();
        EXPECT_EQ(Manager.Rename(QString::fromUtf8(t.Name)), t.Accepted) << t.Name;
        EXPECT_EQ(Order().Name(1), QStringLiteral("第2页")) << t.Name;
        EXPECT_EQ(C.W.Ui.Messages,
                  t.Message ? QStringList{QString::fromUtf8(t.Message)} : QStringList())
            << t.Name;
        EXPECT_EQ(C.W.History.Count(), snapshots) << t.Name;
    }

    C.W.Page.Add(new TDPoint(&C.W.Page, 2, 0, 0)); // a snapshot of both pages
    AddUnsnapshottedPoint(3);
    ASSERT_TRUE(Manager.Rename(QStringLiteral("三角形")));
    EXPECT_EQ(Order().Names(), (QStringList{QStringLiteral("第1页"), QStringLiteral("三角形")}));
    EXPECT_EQ(LastNote(), QStringLiteral("修改页面“第2页”名称为“三角形”"));
    EXPECT_EQ(C.W.Page.Count(), 2) << "the live edit stays";
    EXPECT_GE(C.W.Doc.IndexOfPage(QStringLiteral("三角形")), 0);
    EXPECT_EQ(C.W.Doc.IndexOfPage(QStringLiteral("第2页")), -1);

    C.W.History.Restore(-1);
    EXPECT_EQ(Order().Name(1), QStringLiteral("第2页")) << "undo gives the old name back";
}

TEST_F(PageCommandsTest, DeleteAsksKeepsOnePageAndSelectsTheNewLast)
{
    EXPECT_FALSE(Manager.Delete()) << "the one page is never deleted";
    EXPECT_TRUE(C.Dialogs.Questions.isEmpty());

    C.W.Page.Add(new TDPoint(&C.W.Page, 1, 0, 0));
    Manager.AddBlank();
    C.W.Page.Add(new TDPoint(&C.W.Page, 2, 0, 0)); // a snapshot of both pages
    AddUnsnapshottedPoint(3);

    C.Dialogs.Ok = false;
    EXPECT_FALSE(Manager.Delete());
    EXPECT_EQ(C.Dialogs.Questions, QStringList{QStringLiteral("删除确认: 删除页面\"第2页\"?")});
    EXPECT_EQ(Order().Count(), 2);

    C.Dialogs.Ok = true;
    ASSERT_TRUE(Manager.Delete());
    EXPECT_EQ(Order().Names(), QStringList{QStringLiteral("第1页")});
    EXPECT_EQ(Manager.Selected(), 0);
    EXPECT_EQ(C.W.Page.Count(), 1) << "the page now selected is shown";
    EXPECT_EQ(LastNote(), QStringLiteral("删除页面“第2页”"));
    EXPECT_TRUE(C.W.History.BackupEnable());

    C.W.History.Restore(-1);
    ASSERT_EQ(Order().Count(), 2) << "undo brings the page back";
    EXPECT_EQ(Manager.Selected(), 1);
    EXPECT_EQ(C.W.Page.Count(), 1) << "as its last snapshot holds it";
}

TEST_F(PageCommandsTest, MovingReordersTheSavedPagesWithoutASnapshot)
{
    Manager.AddBlank();
    Manager.AddBlank(); // 第1页 第2页 第3页, the last active
    C.W.Doc.Modified = false;
    const int snapshots = C.W.History.Count();

    Manager.MoveDown(); // already last: nothing
    EXPECT_FALSE(C.W.Doc.Modified);
    Manager.MoveUp();
    Manager.MoveUp();
    Manager.MoveUp(); // already first: nothing
    EXPECT_EQ(Order().Names(), (QStringList{QStringLiteral("第3页"), QStringLiteral("第1页"),
                                            QStringLiteral("第2页")}));
    EXPECT_EQ(Manager.Selected(), 0) << "the moved page stays selected";
    EXPECT_TRUE(C.W.Doc.Modified);
    EXPECT_EQ(C.W.History.Count(), snapshots);

    const TDocumentState state = C.W.Doc.State();
    ASSERT_EQ(state.Pages.size(), 3u);
    EXPECT_EQ(state.Pages[0].PageName, QStringLiteral("第3页")) << "saved in the new order";
    EXPECT_EQ(state.ActivePage, 0);
}

TEST_F(PageCommandsTest, APageThatCannotBeReadIsReportedAndThePageLeftStays)
{
    C.W.Page.Add(new TDPoint(&C.W.Page, 1, 0, 0));
    C.W.Doc.updatePage(QStringLiteral("坏页"), QByteArray("no page text"));
    Order().Add(QStringLiteral("坏页"));

    Manager.Select(1);
    EXPECT_EQ(C.W.Ui.Errors.size(), 1);
    EXPECT_EQ(Manager.Selected(), 0);
    EXPECT_EQ(C.W.Page.Count(), 1);

    C.W.Ui.Errors.clear();
    Manager.CopyFrom(1); // the copy cannot be read either: reported, the page left stays
    EXPECT_EQ(C.W.Ui.Errors.size(), 1);
    EXPECT_EQ(Order().Count(), 3);
    EXPECT_EQ(Manager.Selected(), 0);
    EXPECT_EQ(C.W.Page.Count(), 1);
}

TEST_F(PageCommandsTest, WithoutADocumentNothingHappens)
{
    C.FreeDocument();
    PageAddBlank(C.Context);
    Manager.AddBlank();
    EXPECT_FALSE(Manager.Rename(QStringLiteral("x")));
    EXPECT_FALSE(Manager.Delete());
    EXPECT_TRUE(Manager.Names().isEmpty());
    EXPECT_EQ(Manager.Selected(), -1);
}

} // namespace
