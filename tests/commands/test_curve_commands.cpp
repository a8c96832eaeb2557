// The commands that open the curve and computed-expression dialog.

#include "commands/CurveCommands.h"
#include "support/HeadlessCommands.h"

#include <gtest/gtest.h>

TEST(CurveCommands, OpenTheirDialogToCreateAndNothingWithoutADocument)
{
    THeadlessCommands c;
    // Each row's handler opens one dialog with nullptr, so both open to create a new object.
    CustomCurveRow().Handler(c.Context);
    CaculateRow().Handler(c.Context);
    EXPECT_EQ(c.Dialogs.CurveDialogs, std::vector<TD2Curve*>{nullptr});
    EXPECT_EQ(c.Dialogs.CaculateDialogs, std::vector<TDCaculate*>{nullptr});
    EXPECT_STREQ(CustomCurveRow().Name, "ID_CURVE_D2");
    EXPECT_STREQ(CaculateRow().Name, "N71");

    // After the document is freed, the direct calls open nothing, and each count stays at one.
    c.FreeDocument();
    ShowCurve(c.Context);
    ShowCaculate(c.Context);
    EXPECT_EQ(c.Dialogs.CurveDialogs.size(), 1u);
    EXPECT_EQ(c.Dialogs.CaculateDialogs.size(), 1u);
}
