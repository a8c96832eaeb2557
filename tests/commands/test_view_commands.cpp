// The view commands on a headless window: the grid modes by item and by cycling, the
// view modes likewise (and the 2D/3D switch keeping the page's up axis), the original
// zoom and the bounded navigation speed.

#include "commands/ViewCommands.h"
#include "model/Page.h"
#include "support/HeadlessCommands.h"

#include <gtest/gtest.h>

namespace {

// Looks a row up by its Name among GridShowModeRows. The view mode items are found there as well,
// so that list holds both kinds. A name that is not there throws runtime_error carrying the name,
// which fails the test.
const TCommandRow& Row(const char* name)
{
    for (const TCommandRow& row : GridShowModeRows())
        if (qstrcmp(row.Name, name) == 0)
            return row;
    throw std::runtime_error(name);
}

class ViewCommandsTest : public ::testing::Test {
protected:
    // Every test starts with an 800 by 600 viewport.
    ViewCommandsTest() { C.W.View.SetViewportSize(800, 600); }

    // Reads the visibility of the scene's first grid object, which each grid mode is expected to
    // switch.
    bool GridVisible() { return C.W.View.Parts().GLXYZGrid1->Visible; }

    THeadlessCommands C;
};

TEST_F(ViewCommandsTest, GridItemsSetTheModeAndTheButtonCyclesThroughThem)
{
    struct TCase {
        const char* Item;
        const char* Mode;
    };
    for (const TCase t : {TCase{"GridNoShowN", "Hide"}, TCase{"GridShowN", "Show"},
                          TCase{"GridAlignN", "ShowAndAlign"}}) {
        Row(t.Item).Handler(C.Context);
        EXPECT_EQ(C.W.Page.GridMode, t.Mode) << t.Item;
        // Only "Hide" leaves the grid invisible; "Show" and "ShowAndAlign" both show it.
        EXPECT_EQ(GridVisible(), QLatin1String(t.Mode) != QLatin1String("Hide")) << t.Item;
        EXPECT_STREQ(GridModeRow(C.W.Page.GridMode).Name, t.Item) << "the item checked";
    }

    // From "ShowAndAlign" on: hidden, shown, snapping, hidden.
    for (const char* mode : {"Hide", "Show", "ShowAndAlign", "Hide"}) {
        CycleGridMode(C.Context);
        EXPECT_EQ(C.W.Page.GridMode, mode);
    }
    // A mode the program does not know cycles as hidden and shows as the hidden item.
    EXPECT_EQ(NextGridMode(QStringLiteral("Other")), "Show");
    EXPECT_STREQ(GridModeRow(QStringLiteral("Other")).Name, "GridNoShowN");
}

TEST_F(ViewCommandsTest, ViewItemsSwitchModesAndTheButtonCyclesThroughThem)
{
    struct TCase {
        const char* Item;
        TD2D3ViewMode Mode;
    };
    for (const TCase t :
         {TCase{"D3yUpN", TD2D3ViewMode::vD3yUp}, TCase{"D2D3SwitchN", TD2D3ViewMode::vD2},
          TCase{"D3zUpN", TD2D3ViewMode::vD3zUp}}) {
        // The mode read back from the page and the row found for that mode must both agree with
        // the item that was pressed.
        Row(t.Item).Handler(C.Context);
        EXPECT_EQ(CurrentViewMode(C.W.Page), t.Mode) << t.Item;
        EXPECT_STREQ(ViewModeRow(t.Mode).Name, t.Item);
    }

    // From 3D with z up: y up, 2D, z up.
    for (const TD2D3ViewMode mode :
         {TD2D3ViewMode::vD3yUp, TD2D3ViewMode::vD2, TD2D3ViewMode::vD3zUp}) {
        CycleViewMode(C.Context);
        EXPECT_EQ(CurrentViewMode(C.W.Page), mode);
    }
}

TEST_F(ViewCommandsTest, TheTwoDThreeDSwitchKeepsThePagesUpAxis)
{
    // The page is put in 3D with y up first, so the return from 2D has a non-default up axis to
    // restore. False switches to 2D and true switches back to 3D.
    SetViewMode(C.Context, TD2D3ViewMode::vD3yUp);
    Switch2D3D(C.Context, false);
    EXPECT_TRUE(C.W.Page.is2D());
    Switch2D3D(C.Context, true);
    EXPECT_EQ(CurrentViewMode(C.W.Page), TD2D3ViewMode::vD3yUp);
}

TEST_F(ViewCommandsTest, EmptyPageGetsTheSnappingGridWhenTheViewModeChanges)
{
    // The grid is hidden first, so finding "ShowAndAlign" afterwards shows that the view mode
    // change on the empty page set it.
    SetGridMode(C.Context, QStringLiteral("Hide"));
    SetViewMode(C.Context, TD2D3ViewMode::vD3zUp);
    EXPECT_EQ(C.W.Page.GridMode, "ShowAndAlign");
    EXPECT_TRUE(GridVisible());
}

TEST_F(ViewCommandsTest, OriginalStateResetsZoomAndPosition)
{
    SetViewMode(C.Context, TD2D3ViewMode::vD2);
    // The camera position and pixels per unit are taken as the home values right after the 2D
    // reset, before the scale, focal length and rotation are changed.
    C.W.View.PixPerUnitCaculate();
    const TGLCamera& camera = *C.W.View.Parts().GLCamera1;
    const TVector4f home = camera.Position();
    const float pixPerUnit = C.W.View.PixPerUnit();

    C.W.View.Parts().GLCamera1->SceneScale = 2.5f;
    C.W.View.Parts().GLCamera1->FocalLength = 120.0f;
    C.W.View.RotateGlobal(QStringLiteral("左"), 30.0);
    C.W.View.PixPerUnitCaculate();
    // Proves the rotation moved the camera; without it, the position check after UnZoom would pass
    // without testing anything.
    ASSERT_NE(camera.Position().x(), home.x());

    // UnZoom sets the scene scale to 1 and the focal length to 500, returns the camera and the
    // pixel size to their home values, and leaves the page in 2D.
    UnZoom(C.Context);
    EXPECT_FLOAT_EQ(camera.SceneScale, 1.0f);
    EXPECT_FLOAT_EQ(camera.FocalLength, 500.0f);
    EXPECT_FLOAT_EQ(camera.Position().x(), home.x());
    EXPECT_FLOAT_EQ(C.W.View.PixPerUnit(), pixPerUnit);
    EXPECT_TRUE(C.W.Page.is2D());
}

TEST_F(ViewCommandsTest, SpeedChangesByATenthWithinBounds)
{
    float& speed = C.W.View.NavigationSpeed;
    SpeedUp(C.Context);
    EXPECT_FLOAT_EQ(speed, 5.5f);
    SpeedDown(C.Context);
    // Each SpeedDown takes a tenth off: 5.5 × 0.9 = 4.95.
    EXPECT_FLOAT_EQ(speed, 5.5f * 0.9f);
    // A hundred raises of a tenth each would go far past 500, so the result pins the upper bound
    // at 500.
    for (int i = 0; i < 100; ++i)
        SpeedUp(C.Context);
    EXPECT_FLOAT_EQ(speed, 500.0f);
    // Two hundred cuts of a tenth from 500 would reach about 500 × 0.9^200, far below 0.05, so the
    // speed must stop at the lower bound 0.05.
    for (int i = 0; i < 200; ++i)
        SpeedDown(C.Context);
    EXPECT_FLOAT_EQ(speed, 0.05f);
}

} // namespace
