// The three-view settings: the planes shown rounded, applied only with all three values,
// the views drawn again at once, and a value that is no whole number refused.

#include "dialogs/ThreeViewDialog.h"
#include "model/ViewScene.h"
#include "objects/points/Line2P.h"
#include "objects/points/Point.h"
#include "support/HeadlessDialogs.h"

#include <gtest/gtest.h>

namespace {

struct ThreeViewDialogTest : ::testing::Test {
    ThreeViewDialogTest()
    {
        // The fixture puts the view in 3D z-up mode and draws a segment from (1,2,3) to (4,5,6);
        // the projection lines checked later are read from this view's parts.
        W.View.D2D3Switch(TD2D3ViewMode::vD3zUp);
        auto* a = new TDPoint(&W.Page, TVector4f(1, 2, 3, 0));
        W.Page.Add(a);
        auto* b = new TDPoint(&W.Page, TVector4f(4, 5, 6, 0));
        W.Page.Add(b);
        W.Page.Add(new TDLine2P(&W.Page, a, b));
        // The projection part is made visible before the two draws, so the projection lines exist
        // when a test reads them.
        W.View.Parts().GLDummyPrj->Visible = true;
        W.Page.Draw();
        W.Page.Draw();
    }

    THeadlessWindow W;
    THeadlessDialogServices Services{W};
    TThreeViewDialog Dialog{Services};
};

TEST_F(ThreeViewDialogTest, ShowsThePlanesRoundedToWholeNumbers)
{
    // -10.5 and 2.5 lie exactly halfway, so each shows its even neighbour (-10 and 2); -6.4 simply
    // rounds to -6.
    W.Page.xyzView = TVector4f(-10.5f, -6.4f, 2.5f, 0);
    Dialog.Load();
    EXPECT_EQ(Dialog.State.Left, "-10"); // halves to even
    EXPECT_EQ(Dialog.State.Top, "-6");
    EXPECT_EQ(Dialog.State.Front, "2");
}

TEST_F(ThreeViewDialogTest, AChangeMovesThePlanesAndDrawsTheViews)
{
    Dialog.Load();
    // Left goes to x, Top to y and Front to z: Front -4, Top -3 and Left -2 give (-2,-3,-4).
    Dialog.State = {.Front = "-4", .Top = "-3", .Left = "-2"};
    Dialog.Changed();
    EXPECT_EQ(W.Page.xyzView, TVector4f(-2, -3, -4, 0));
    // Each projection replaces one coordinate by its plane: (1,2,3) on the x plane at -2 gives
    // (-2,2,3), and (4,5,6) on the z plane at -4 gives (4,5,-4).
    const TGLLines& onX = *W.View.Parts().ProjectLinesX;
    ASSERT_EQ(onX.Nodes().size(), 2u);
    EXPECT_EQ(onX.Nodes()[0].Position, TVector3f(-2, 2, 3));
    EXPECT_EQ(W.View.Parts().ProjectLinesZ->Nodes()[1].Position, TVector3f(4, 5, -4));
}

TEST_F(ThreeViewDialogTest, AnEmptyOrBrokenValueChangesNothing)
{
    const TVector4f before = W.Page.xyzView;
    // An empty field is refused silently; text that is present but no whole number, like "1x",
    // gives exactly one message that quotes it.
    Dialog.State = {.Front = "", .Top = "1", .Left = "2"};
    Dialog.Changed();
    EXPECT_EQ(W.Page.xyzView, before);
    EXPECT_TRUE(W.Ui.Messages.isEmpty());

    Dialog.State = {.Front = "3", .Top = "1x", .Left = "2"};
    Dialog.Changed();
    EXPECT_EQ(W.Page.xyzView, before);
    EXPECT_EQ(W.Ui.Messages, QStringList{"“1x”不是有效的整数"});
}

} // namespace
