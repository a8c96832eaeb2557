// "三视图" on a headless window: it shows the three views with the page's shadows, and
// hides them again.

#include "commands/ViewCommands.h"
#include "model/Page.h"
#include "objects/points/Line2P.h"
#include "objects/points/Point.h"
#include "support/HeadlessCommands.h"

#include <gtest/gtest.h>

namespace {

TEST(ThreeViewCommandsTest, TheItemTogglesBothGroupsAndDrawsTheShadows)
{
    THeadlessCommands C;
    TPage& page = C.W.Page;
    // The view is put in 3D with z up before the segment is built and drawn; with one segment
    // between a and b on the page, the x projection lines are expected to hold two nodes once the
    // views are shown.
    C.W.View.D2D3Switch(TD2D3ViewMode::vD3zUp);
    auto* a = new TDPoint(&page, TVector4f(1, 2, 3, 0));
    page.Add(a);
    auto* b = new TDPoint(&page, TVector4f(4, 5, 6, 0));
    page.Add(b);
    page.Add(new TDLine2P(&page, a, b));
    page.Draw();

    const TCommandRows& rows = ThreeViewRows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_STREQ(rows[0].Text, "三视图");
    EXPECT_STREQ(rows[1].Text, "三视图设置");
    TViewScene& parts = C.W.View.Parts();
    rows[0].Handler(C.Context);
    EXPECT_TRUE(parts.GLDummyPrj->Visible);
    EXPECT_TRUE(parts.GLDummyPrjTrace->Visible);
    EXPECT_EQ(parts.ProjectLinesX->Nodes().size(), 2u);
    // Pressing the same item a second time hides both groups again, so the item toggles them
    // rather than setting them.
    rows[0].Handler(C.Context);
    EXPECT_FALSE(parts.GLDummyPrj->Visible);
    EXPECT_FALSE(parts.GLDummyPrjTrace->Visible);

    rows[1].Handler(C.Context);
    EXPECT_EQ(C.Dialogs.ThreeViewSettings, 1);
    C.FreeDocument();
    // Once the document is freed, neither row acts: the settings dialog count stays at one and no
    // views are toggled.
    rows[1].Handler(C.Context);
    rows[0].Handler(C.Context);
    EXPECT_EQ(C.Dialogs.ThreeViewSettings, 1);
}

} // namespace
