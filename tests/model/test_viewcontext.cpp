// The headless view services over the view scene.

#include "support/TestObjects.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// The pixel where the world origin of the default 2D view appears.
constexpr int kCentreX = TSceneViewContext::DefaultWidth / 2;
constexpr int kCentreY = TSceneViewContext::DefaultHeight / 2;

// The direction texts RotateGlobal takes: pans or turns, then zooms.
const QString kLeft = QStringLiteral("左");
const QString kRight = QStringLiteral("右");
const QString kUp = QStringLiteral("上");
const QString kDown = QStringLiteral("下");
const QString kZoomIn = QStringLiteral("放大");
const QString kZoomOut = QStringLiteral("缩小");

void ExpectNear(const TVector4f& v, const TVector4f& expected, float tolerance = 1e-3f)
{
    EXPECT_NEAR(v.x(), expected.x(), tolerance);
    EXPECT_NEAR(v.y(), expected.y(), tolerance);
    EXPECT_NEAR(v.z(), expected.z(), tolerance);
    EXPECT_NEAR(v.w(), expected.w(), tolerance);
}

// The sense (+1 or -1) in which "左" turns the yaw node about its own up axis (the
// world's z axis, up to the handedness mirror below it).
float LeftTurnSense(bool leftHanded)
{
    // Each call builds its own page, so both handedness cases start from the same view.
    TTestPage t;
    t.Page.isLeftAxe = leftHanded;
    t.View.D2D3Switch(TD2D3ViewMode::vD3zUp);
    const TGLBaseSceneObject& jin = *t.View.Parts().GLDummyJin;
    const TVector3f axis = jin.LocalMatrix().column(2).toVector3D();
    const TVector3f before = jin.LocalMatrix().column(0).toVector3D();
    t.View.RotateGlobal(kLeft, 10);
    const TVector3f after = jin.LocalMatrix().column(0).toVector3D();
    // For unit columns a 10 degree turn makes the cross product about sin 10° ≈ 0.17 long, so more
    // than 0.1 along the axis shows a real turn in that sense.
    const float turn = TVector3f::dotProduct(TVector3f::crossProduct(before, after), axis);
    EXPECT_GT(std::fabs(turn), 0.1f);
    return turn > 0 ? 1.0f : -1.0f;
}

// A view whose page may animate.
class TAnimatingView : public TSceneViewContext {
public:
    // Stands in for the page's animation state, so the clock test can set it directly.
    bool Animates = false;

protected:
    bool PageAnimates() const override { return Animates; }
};

} // namespace

TEST(ViewPixPerUnit, DefaultTwoDViewShows54PixelsPerUnitAndKeepsTheFirst)
{
    TTestPage t;
    EXPECT_EQ(t.View.PixPerUnit(), 54.0f);
    // Old stays 0 until the first PixPerUnitCaculate, which sets it; later calculations keep that
    // first value.
    EXPECT_EQ(t.View.PixPerUnitOld(), 0.0f);
    t.View.PixPerUnitCaculate();
    const float first = t.View.PixPerUnit();
    EXPECT_NEAR(first, 54.0f, 0.05f);
    EXPECT_EQ(t.View.PixPerUnitOld(), first);

    t.View.RotateGlobal(kZoomIn, 10);
    t.View.PixPerUnitCaculate();
    // Zooming in by 10 scales by 1.1, so 54 pixels a unit become about 59.4.
    EXPECT_NEAR(t.View.PixPerUnit(), first * 1.1f, 0.01f);
    EXPECT_EQ(t.View.PixPerUnitOld(), first);
}

TEST(ViewPixPerUnit, NeverZero)
{
    TTestPage t;
    // A zero scale must still give a positive pixel count, so the edges, which divide by it, stay
    // finite.
    t.View.Parts().GLCamera1->SceneScale = 0.0f;
    t.View.PixPerUnitCaculate();
    EXPECT_GT(t.View.PixPerUnit(), 0.0f);
    EXPECT_TRUE(std::isfinite(t.View.EdgeLeftX()));
}

TEST(ViewScreenToWorld, CentreIsTheOriginAndRoundingSnapsToTheGrid)
{
    TTestPage t;
    const auto centre = t.View.ScreenVectorIntersectWithPlane(kCentreX, kCentreY, false);
    ASSERT_TRUE(centre);
    ExpectNear(*centre, TVector4f(0, 0, 0, 1));

    struct Case {
        int dx, dy;
        TVector4f rounded;
    };
    // Screen y grows downwards, so dy -30 is +0.56 in world y. Rounding goes to the nearest grid
    // point, not towards zero: 0.56 becomes 1, while 20 pixels, 0.37 units, become 0.
    const Case cases[] = {
        {80, -30, {1, 1, 0, 1}},     // (1.48, 0.56)
        {-100, 100, {-2, -2, 0, 1}}, // (-1.85, -1.85)
        {20, 20, {0, 0, 0, 1}},
    };
    for (const Case& c : cases) {
        const auto p =
            t.View.ScreenVectorIntersectWithPlane(kCentreX + c.dx, kCentreY + c.dy, true);
        ASSERT_TRUE(p);
        EXPECT_EQ(*p, c.rounded) << c.dx << "," << c.dy;
    }
}

TEST(ViewScreenToWorld, NoIntersectionWithAParallelPlaneOrOneBehindTheEye)
{
    TTestPage t;
    const TVector4f origin(0, 0, 0, 1);
    // The ray through the centre lies in the plane x=0, so it meets it nowhere in particular; the
    // plane z=100 lies behind the camera at z=70.
    EXPECT_FALSE(t.View.ScreenVectorIntersectWithPlane(kCentreX, kCentreY, origin,
                                                       TVector4f(1, 0, 0, 0), false));
    EXPECT_FALSE(t.View.ScreenVectorIntersectWithPlane(kCentreX, kCentreY, TVector4f(0, 0, 100, 1),
                                                       TVector4f(0, 0, 1, 0), false));
}

TEST(ViewScreenToWorld, ThreeDPointsLieOnTheDrawingPlaneUnderThePixel)
{
    struct Case {
        TD2D3ViewMode mode;
        int axis; // the drawing plane's normal axis in world coordinates
        bool leftHanded;
    };
    // y-up draws on the XZ grid and z-up on the XY grid; the left-handed case adds the mirror.
    const Case cases[] = {{TD2D3ViewMode::vD3yUp, 1, false},
                          {TD2D3ViewMode::vD3zUp, 2, false},
                          {TD2D3ViewMode::vD3zUp, 2, true}};
    for (const Case& c : cases) {
        TTestPage t;
        t.Page.isLeftAxe = c.leftHanded;
        t.View.D2D3Switch(c.mode);
        const auto p = t.View.ScreenVectorIntersectWithPlane(kCentreX + 40, kCentreY + 70, false);
        ASSERT_TRUE(p);
        EXPECT_NEAR((*p)[c.axis], 0.0f, 1e-3f);
        // The point comes back in the grid's own frame, so it is made absolute before being
        // projected back onto the same pixel.
        const TVector4f absolute = t.View.Parts().GLXYZGrid1->LocalToAbsolute(*p);
        int mx = 0, my = 0;
        ASSERT_TRUE(t.View.WordToScreen(absolute, mx, my));
        EXPECT_EQ(mx, kCentreX + 40);
        EXPECT_EQ(my, kCentreY + 70);
    }
}

TEST(ViewWorldToScreen, ProjectsInFrontOfTheEyeOnly)
{
    TTestPage t;
    int mx = 0, my = 0;
    ASSERT_TRUE(t.View.WordToScreen(TVector4f(1, 1, 0, 1), mx, my));
    // One unit is 54 pixels, right and up from the centre.
    EXPECT_EQ(mx, kCentreX + 54);
    EXPECT_EQ(my, kCentreY - 54);
    TVector4f flipped;
    ASSERT_TRUE(t.View.WordToScreen(TVector4f(1, 1, 0, 1), flipped));
    // This form counts y from the bottom edge, so the same point sits 54 above the middle row as
    // kCentreY + 54.
    ExpectNear(flipped, TVector4f(kCentreX + 54, kCentreY + 54, 0, 0), 0.05f);
    EXPECT_FALSE(t.View.WordToScreen(TVector4f(0, 0, 100, 1), mx, my));
}

TEST(ViewEdges, SpanTheViewportAroundTheCamera)
{
    TTestPage t;
    // 400 and 300 pixels either side of the centre at 54 pixels a unit: 400/54 ≈ 7.41 units across
    // half the width.
    const float halfWidth = 400.0f / 54.0f;
    const float halfHeight = 300.0f / 54.0f;
    EXPECT_NEAR(t.View.EdgeLeftX(), -halfWidth, 1e-4f);
    EXPECT_NEAR(t.View.EdgeRightX(), halfWidth, 1e-4f);
    EXPECT_NEAR(t.View.EdgeBottomY(), -halfHeight, 1e-4f);
    EXPECT_NEAR(t.View.EdgeTopY(), halfHeight, 1e-4f);
    t.View.RotateGlobal(kLeft, 10);
    // A left step of 10 moves the camera one unit in +x, so every edge moves by 1.
    EXPECT_NEAR(t.View.EdgeLeftX(), 1.0f - halfWidth, 1e-4f);
}

TEST(ViewModes, ThreeDShowsTheZAxisAndTwoDCollapsesIt)
{
    TTestPage t;
    TViewScene& parts = t.View.Parts();
    t.Page.GridMode = QStringLiteral("Hide");
    t.View.D2D3Switch(TD2D3ViewMode::vD3yUp);
    EXPECT_TRUE(t.Page.is3D());
    EXPECT_TRUE(t.Page.YUp);
    EXPECT_TRUE(t.Page.LabPositionChange);
    EXPECT_TRUE(parts.GLConezz->Visible);
    EXPECT_EQ(parts.GLLinesXYZ->Nodes()[4].Position, TVector3f(0, 0, 10));
    EXPECT_EQ(parts.GLLinesXYZ->Nodes()[5].Position, TVector3f(0, 0, -10));
    EXPECT_EQ(parts.GLXYZGrid1->Parts(), unsigned(gpXZ));
    EXPECT_EQ(parts.GLCamera1->CameraStyle, TGLCameraStyle::Perspective);
    EXPECT_TRUE(parts.GLPipeZ->Visible);
    // Switching an empty page from Hide turns the grid on; the next test keeps Hide on a page with
    // an object.
    EXPECT_EQ(t.Page.GridMode, QStringLiteral("ShowAndAlign")); // the page is empty

    t.View.D2D3Switch(TD2D3ViewMode::vD2);
    EXPECT_TRUE(t.Page.is2D());
    EXPECT_FALSE(parts.GLConezz->Visible);
    // 2D collapses the z axis line, whose ends lie at ±10 in 3D, onto the origin.
    EXPECT_EQ(parts.GLLinesXYZ->Nodes()[4].Position, TVector3f(0, 0, 0));
    EXPECT_EQ(parts.GLLinesXYZ->Nodes()[5].Position, TVector3f(0, 0, 0));
    EXPECT_EQ(parts.GLXYZGrid1->Parts(), unsigned(gpXY));
    EXPECT_EQ(parts.GLCamera1->CameraStyle, TGLCameraStyle::InfinitePerspective);
    EXPECT_EQ(parts.GLCamera1->Position(), TVector4f(0, 0, 70, 1));
    EXPECT_EQ(parts.GLDummyJin->Direction(), TVector4f(0, 0, 1, 0));
    EXPECT_FALSE(parts.GLPipeZ->Visible);
}

TEST(ViewModes, SwitchingRunsThePassesAndKeepsTheGridModeOfAFullPage)
{
    TTestPage t;
    auto* counter = t.Add<TTestCounter>();
    t.Page.GridMode = QStringLiteral("Hide");
    t.View.D2D3Switch(TD2D3ViewMode::vD3zUp);
    // One switch runs exactly one update pass and one draw pass over the page's objects.
    EXPECT_EQ(counter->Updates, 1);
    EXPECT_EQ(counter->Draws, 1);
    EXPECT_EQ(t.Page.GridMode, QStringLiteral("Hide"));
}

TEST(ViewModes, ZUpCameraAndHandedness)
{
    TTestPage t;
    TViewScene& parts = t.View.Parts();
    t.Page.isLeftAxe = true;
    t.View.D2D3Switch(TD2D3ViewMode::vD3zUp);
    // Left-handed z-up puts the camera on -y and mirrors z through the base node's scale; going
    // back to 2D restores scale 1.
    EXPECT_EQ(parts.GLCamera1->Position(), TVector4f(0, -70, 0, 1));
    EXPECT_EQ(parts.GLDummyBase->Scale(), TVector3f(1, 1, -1));
    EXPECT_EQ(parts.GLXYZGrid1->Parts(), unsigned(gpXY));
    t.View.D2D3Switch(TD2D3ViewMode::vD2);
    EXPECT_EQ(parts.GLDummyBase->Scale(), TVector3f(1, 1, 1));
}

TEST(ViewNavigation, TwoDPansTheCameraWhateverTheHandedness)
{
    struct Case {
        QString direction;
        float dx, dy;
    };
    // In 2D a step of 10 pans the camera one unit the same way for either handedness.
    const Case cases[] = {{kLeft, 1, 0}, {kRight, -1, 0}, {kUp, 0, -1}, {kDown, 0, 1}};
    for (bool leftHanded : {false, true}) {
        for (const Case& c : cases) {
            TTestPage t;
            t.Page.isLeftAxe = leftHanded;
            t.View.RotateGlobal(c.direction, 10);
            EXPECT_EQ(t.View.Parts().GLCamera1->Position(), TVector4f(c.dx, c.dy, 70, 1))
                << c.direction.toStdString();
            EXPECT_TRUE(t.Page.LabPositionChange);
        }
    }
}

TEST(ViewNavigation, ZoomStepsStayPositiveAndFinite)
{
    struct Case {
        QString direction;
        double amount;
        float startScale, scale;
        bool stepped;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The stepped cases fit a factor of 1 + amount/100 for zooming in and its inverse for zooming
    // out. Steps that would give zero, a negative or non-finite scale, go past the 10000 limit, or
    // start from 0 are refused and leave LabPositionChange unset.
    const Case cases[] = {
        {kZoomIn, 10, 1, 1.1f, true},  {kZoomOut, 10, 1, 1 / 1.1f, true},
        {kZoomIn, -50, 1, 0.5f, true}, {kZoomIn, -100, 1, 1, false},
        {kZoomOut, -150, 1, 1, false}, {kZoomIn, nan, 1, 1, false},
        {kZoomIn, 1e300, 1, 1, false}, {kZoomIn, 10, 10000, 10000, false},
        {kZoomOut, 10, 0, 0, false},
    };
    for (const Case& c : cases) {
        TTestPage t;
        TGLCamera& camera = *t.View.Parts().GLCamera1;
        camera.SceneScale = c.startScale;
        t.View.RotateGlobal(c.direction, c.amount);
        EXPECT_FLOAT_EQ(camera.SceneScale, c.scale) << c.amount;
        EXPECT_EQ(t.Page.LabPositionChange, c.stepped) << c.amount;
    }
}

TEST(ViewNavigation, LeftHandedZUpTurnsTheOtherWayButZoomsTheSame)
{
    // The mirror reverses turning but not zooming.
    EXPECT_EQ(LeftTurnSense(true), -LeftTurnSense(false));

    TTestPage t;
    t.Page.isLeftAxe = true;
    t.View.D2D3Switch(TD2D3ViewMode::vD3zUp);
    t.View.RotateGlobal(kZoomIn, 10);
    EXPECT_FLOAT_EQ(t.View.Parts().GLCamera1->SceneScale, 1.1f);
}

TEST(ViewNavigation, PitchTurnsAboutAHorizontalAxis)
{
    TTestPage t;
    t.View.D2D3Switch(TD2D3ViewMode::vD3yUp);
    TGLBaseSceneObject& wei = *t.View.Parts().GLDummyWei;
    const TVector4f before = wei.Direction();
    t.View.RotateGlobal(kUp, 10);
    const TVector4f after = wei.Direction();
    // The angle between the directions must be 10 degrees, 0.1745 radians.
    EXPECT_NEAR(std::acos(TVector3f::dotProduct(before.toVector3D(), after.toVector3D())),
                10.0f * float(M_PI) / 180.0f, 1e-3f);
    // The camera looks along -z in y-up: the pitch axis is x, so x components stay.
    EXPECT_NEAR(after.x(), before.x(), 1e-5f);
}

TEST(ViewNavigation, SettingTheZoomScaleKeepsItPositiveAndWithinTheLimit)
{
    TTestPage t;
    // Cases run in order on one page: 0, negative and NaN keep the 2.5 set before, infinity and
    // 1e9 are clamped to 10000, and 0.01 is accepted.
    const std::pair<double, float> cases[] = {
        {2.5, 2.5f},
        {0.0, 2.5f},
        {-1.0, 2.5f},
        {std::numeric_limits<double>::quiet_NaN(), 2.5f},
        {std::numeric_limits<double>::infinity(), 10000.0f},
        {1e9, 10000.0f},
        {0.01, 0.01f},
    };
    for (auto [scale, expected] : cases) {
        t.Page.LabPositionChange = false;
        const float before = t.View.Parts().GLCamera1->SceneScale;
        t.View.SetZoomScale(scale);
        EXPECT_EQ(t.View.ZoomScale(), double(expected)) << scale;
        // The flag is set only when the scale really changes.
        EXPECT_EQ(t.Page.LabPositionChange, before != expected) << scale;
    }
}

TEST(ViewNavigation, EmptyTextIsNoStep)
{
    TTestPage t;
    t.Page.LabPositionChange = true;
    t.View.RotateGlobal(QString(), 10);
    // An empty direction clears the flag and leaves the camera at its start.
    EXPECT_FALSE(t.Page.LabPositionChange);
    EXPECT_EQ(t.View.Parts().GLCamera1->Position(), TVector4f(0, 0, 70, 1));
}

TEST(ViewClock, RunsWhileSomethingMovesAndDrawsOnceWhenItStops)
{
    TAnimatingView view;
    TPage page(&view);
    view.SetPage(&page);
    auto* counter = new TTestCounter(&page);
    page.Add(counter);
    TGLCadencer& clock = view.Parts().GLCadencer11;

    // Zooming alone keeps the clock running.
    view.SetZoomMoving(true);
    view.SetGLCadencerEnable();
    EXPECT_TRUE(clock.Enabled());
    view.SetZoomMoving(false);
    view.Animates = true;
    view.SetGLCadencerEnable();
    EXPECT_TRUE(clock.Enabled());
    // While the page animates no extra draw is made.
    EXPECT_EQ(counter->Draws, 0);
    view.Animates = false;
    view.SetGLCadencerEnable();
    // When nothing moves any more the clock stops and exactly one draw follows.
    EXPECT_FALSE(clock.Enabled());
    EXPECT_EQ(counter->Draws, 1);
    view.SetGLCadencerEnable();
    // Calling again with the clock stopped draws nothing more.
    EXPECT_EQ(counter->Draws, 1);
}
