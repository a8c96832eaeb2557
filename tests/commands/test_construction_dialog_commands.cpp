// The commands that open the construction and transform dialogs.

#include "commands/ConstructionCommands.h"
#include "commands/ConstructionDialogCommands.h"
#include "objects/points/Line2P.h"
#include "support/HeadlessCommands.h"

#include <gtest/gtest.h>

TEST(ConstructionDialogCommands, VariableAndButtonOpenTheirDialogsToCreate)
{
    THeadlessCommands c;
    // CalculateMenuRows is searched by the row's text, so the test fails here if no row reads
    // "添加变量", before any handler runs.
    const TCommandRows& rows = CalculateMenuRows();
    const auto row = std::find_if(rows.begin(), rows.end(), [](const TCommandRow& r) {
        return r.Text && QString::fromUtf8(r.Text) == "添加变量";
    });
    ASSERT_NE(row, rows.end());
    // A row flagged kLater would not run now, so the row must lack that flag for its handler call
    // below to open the dialog.
    EXPECT_FALSE(row->Flags & kLater);
    // The row and N54Click each open one dialog, and both vectors hold nullptr: the dialogs are
    // opened to create a new variable and a new button, not to edit an existing one.
    row->Handler(c.Context);
    N54Click(c.Context);
    EXPECT_EQ(c.Dialogs.VarDialogs, std::vector<TDVar*>{nullptr});
    EXPECT_EQ(c.Dialogs.ButtonDialogs, std::vector<TDButtonValue*>{nullptr});

    // Once the document is freed, none of the four commands opens anything new or posts a message,
    // so the dialog counts stay at one and no move dialog appears.
    c.FreeDocument();
    N11Click(c.Context);
    N54Click(c.Context);
    ID_TRANSLATE_MOVEClick(c.Context);
    N85Click(c.Context);
    EXPECT_EQ(c.Dialogs.VarDialogs.size(), 1u);
    EXPECT_EQ(c.Dialogs.ButtonDialogs.size(), 1u);
    EXPECT_TRUE(c.Dialogs.MoveDialogs.empty());
    EXPECT_TRUE(c.W.Ui.Messages.isEmpty());
}

TEST(ConstructionDialogCommands, MoveAndRotationNeedASelectionAndTheMark)
{
    THeadlessCommands c;
    TPage& page = c.W.Page;
    auto* a = new TDPoint(&page, 0, 0, 0);
    auto* b = new TDPoint(&page, 1, 0, 0);
    page.Add(a);
    page.Add(b);
    auto* ab = new TDLine2P(&page, a, b);
    page.Add(ab);

    ID_TRANSLATE_MOVEClick(c.Context);
    ID_TRANSLATE_ROTATEClick(c.Context);
    N85Click(c.Context);
    page.Center.Reset(a);
    page.Mirror.Reset(ab);
    ID_TRANSLATE_ROTATEClick(c.Context);
    N85Click(c.Context);
    EXPECT_EQ(c.W.Ui.Messages, QStringList({"未选择对象", "先标识一点为中心", "先标识一条直线为轴",
                                            "未选定对象", "未选定对象"}));
    EXPECT_TRUE(c.Dialogs.MoveDialogs.empty());
    EXPECT_TRUE(c.Dialogs.RotateDialogs.empty());

    b->SetSelected(true);
    ID_TRANSLATE_MOVEClick(c.Context);
    ID_TRANSLATE_ROTATEClick(c.Context);
    N85Click(c.Context);
    EXPECT_EQ(c.Dialogs.MoveDialogs, std::vector<TDPointTranslate*>{nullptr});
    using TRotate = std::pair<TDPointRotate*, TShapeObj*>;
    EXPECT_EQ(c.Dialogs.RotateDialogs, (std::vector<TRotate>{{nullptr, a}, {nullptr, ab}}));
    EXPECT_EQ(c.W.Ui.Messages.size(), 5);
}
