// Commands that read a page: undo and redo whose read fails say why and change nothing;
// deleting the page shown before a page that cannot be read deletes nothing, so that page's
// text is kept for a program that can read it; and a command that reads the live page back
// from its own text ("转为自由点") is not held to the limit of objects of a file.

#include "codec/CodePage.h"
#include "codec/Compressor.h"
#include "commands/EditCommands.h"
#include "commands/PageCommands.h"
#include "document/History.h"
#include "objects/constructions/ConstructedPoints.h"
#include "objects/points/Point.h"
#include "support/BrittleObject.h"
#include "support/HeadlessCommands.h"

#include <gtest/gtest.h>

namespace {

// Two snapshots, of 甲 and of 乙 in its place: the one that cannot be read is never the
// one on the page.
TEST(ReadsThatFail, UndoAndRedoThatCannotReadSayWhyAndChangeNothing)
{
    TBrittleClasses classes;
    THeadlessCommands c;
    c.W.History.Clear();
    c.W.Page.Add(new TBrittleObject(&c.W.Page, QStringLiteral("甲")));
    {
        THistory::TSuspend off(c.W.History);
        c.W.Page.Items(0)->SetSelected(true);
        c.W.Page.DeleteSelected();
    }
    c.W.Page.Add(new TBrittleObject(&c.W.Page, QStringLiteral("乙")));
    const auto shown = [&] { return c.W.Page.Count() == 1 ? c.W.Page.Items(0)->Text() : "?"; };

    TBrittleObject::Failing = QStringLiteral("甲");
    ID_EDIT_UndoClick(c.Context);
    EXPECT_EQ(shown(), QStringLiteral("乙"));
    EXPECT_TRUE(c.W.Ui.CanUndo);
    EXPECT_FALSE(c.W.Ui.CanRedo);
    ASSERT_EQ(c.W.Ui.Errors.size(), 1);
    EXPECT_TRUE(c.W.Ui.Errors[0].startsWith(QStringLiteral("无法撤消：")) &&
                c.W.Ui.Errors[0].contains(QStringLiteral("坏的对象")))
        << c.W.Ui.Errors[0].toStdString();

    TBrittleObject::Failing.clear();
    ID_EDIT_UndoClick(c.Context);
    EXPECT_EQ(shown(), QStringLiteral("甲"));

    TBrittleObject::Failing = QStringLiteral("乙");
    ID_EDIT_REDOClick(c.Context);
    EXPECT_EQ(shown(), QStringLiteral("甲"));
    EXPECT_TRUE(c.W.Ui.CanRedo);
    ASSERT_EQ(c.W.Ui.Errors.size(), 2);
    EXPECT_TRUE(c.W.Ui.Errors[1].startsWith(QStringLiteral("无法重做：")))
        << c.W.Ui.Errors[1].toStdString();
}

TEST(ReadsThatFail, DeletingThePageBeforeOneThatCannotBeReadDeletesNothing)
{
    THeadlessCommands c;
    c.W.Doc.Newproject();
    c.W.Page.Add(new TDPoint(&c.W.Page, 1, 0, 0));
    const QByteArray broken = CompressString(
        ToCodePage936(R"(<Korvex D2D3="2"><TDPoint x="1" ImageIndex="zwei"/></Korvex>)"));
    c.W.Doc.updatePage(QStringLiteral("坏页"), broken);
    c.W.Doc.PageOrder().Add(QStringLiteral("坏页"));
    const int snapshots = c.W.History.Count();
    c.Dialogs.Ok = true;

    TPageManager manager(c.Context);
    EXPECT_FALSE(manager.Delete());
    EXPECT_EQ(c.W.Doc.PageOrder().Names(),
              (QStringList{QStringLiteral("第1页"), QStringLiteral("坏页")}));
    EXPECT_EQ(manager.Selected(), 0);
    EXPECT_EQ(c.W.Page.Count(), 1);
    EXPECT_EQ(c.W.History.Count(), snapshots);
    ASSERT_EQ(c.W.Ui.Errors.size(), 1);
    EXPECT_TRUE(c.W.Ui.Errors[0].startsWith(QStringLiteral("无法删除页面“第1页”：")))
        << c.W.Ui.Errors[0].toStdString();
    const TDocumentState state = c.W.Doc.State();
    ASSERT_EQ(state.Pages.size(), 2u);
    EXPECT_EQ(state.Pages[1].PageXMLString.Packed(), broken) << "the page is kept as it was";
}

// More objects than a page read from a file had to keep to before: the page read back
// keeps them all.
TEST(ReadsThatFail, ConvertingToAFreePointOnAPageOfTwentyThousandPoints)
{
    THeadlessCommands c;
    TPage& page = c.W.Page;
    TDPointMiddle* middle = nullptr;
    {
        THistory::TSuspend off(c.W.History);
        for (int i = 0; i < 20000; ++i)
            page.Add(new TDPoint(&page, i % 200, i / 200, 0));
        middle = new TDPointMiddle(&page, static_cast<TDPoint*>(page.Items(0)), 0.5,
                                   static_cast<TDPoint*>(page.Items(1)));
        page.Add(middle);
    }
    const int index = middle->Index();
    middle->SetSelected(true);
    ConvertToFreePointNClick(c.Context);
    ASSERT_EQ(page.Count(), 20001);
    EXPECT_STREQ(page.Items(index)->ClassName(), "TDPoint");
    EXPECT_TRUE(c.W.Ui.Errors.isEmpty());
}

} // namespace
