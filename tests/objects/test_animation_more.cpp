/*
 * Exercises the colour, move and whole-view animations driven by one TDAminateCtrl. Each test
 * builds objects on a TTestPage and attaches animations to the fixture's controller. It then sets
 * the controller value and runs a page draw, and checks the objects' styles, their positions or
 * the camera. At bundles the value change with the draw, so every check sees the state after a
 * draw at that value. The file tests save the page to native XML, read it into a second page and
 * compare both the texts and the fields read back. Looped tests clear the page and add a new
 * controller before the next pass, so Ctrl again names an object on the page.
 */
#include "model/Page.h"
#include "model/ShapeRef.h"
#include "objects/animation/AminateCtrl.h"
#include "objects/animation/AminateMore.h"
#include "objects/constructions/ConstructedPoints.h"
#include "objects/curves/Circle.h"
#include "objects/points/Line2P.h"
#include "objects/points/Point.h"
#include "objects/points/Trace.h"
#include "objects/solids/Solids.h"
#include "scene/GLCamera.h"
#include "support/TestObjects.h"

#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <cmath>
#include <limits>

namespace {

// Quiet NaN, used to feed opacities and controller values that are no numbers.
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

::testing::AssertionResult Near(const TVector4f& actual, const QVector3D& expected)
{
    // Compares only x, y and z, by the length of the difference. A failure prints the actual
    // coordinates, so the gtest message shows where the object ended up.
    if ((actual.toVector3D() - expected).length() < 1e-4f)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << actual.x() << ", " << actual.y() << ", " << actual.z() << ")";
}

class MoreAnimationTest : public ::testing::Test {
protected:
    // Every test starts with one controller on the page, and Animation links each new animation to
    // it.
    MoreAnimationTest()
    {
        EnsureGuiApplication();
        Ctrl = T.Add<TDAminateCtrl>();
    }

    // Puts the controller at v and runs the page's draw pass.
    void At(double v)
    {
        Ctrl->value = v;
        // Animations act during the page's draw pass, so a check made right after At sees that
        // value's effect.
        T.Page.Draw();
    }
    TDPoint* Point(double x, double y, const char* name)
    {
        // A free point at (x, y, 0). Its name is what the colour animation's display text lists.
        auto* p = T.Add<TDPoint>(x, y, 0.0);
        p->SetText(QString::fromUtf8(name));
        return p;
    }
    template <class A, class... Args>
    A* Animation(Args&&... args)
    {
        // The page goes in as the first constructor argument, followed by any extras, such as dx,
        // dy and dz for a move. The link to Ctrl is set before the page gets the object.
        auto* a = new A(&T.Page, std::forward<Args>(args)...);
        a->AminateCtrl.Reset(Ctrl);
        T.Page.Add(a);
        return a;
    }
    // SceneScale is the camera zoom that the whole-view zoom animation multiplies.
    float Scale() { return T.View.Parts().GLCamera1->SceneScale; }
    // Saves the page and reads it into copy; answers both XML texts.
    std::pair<QString, QString> SaveAndReopen(TTestPage& copy)
    {
        pugi::xml_document first, second;
        T.Page.SaveToNativeXml(first);
        copy.Page.LoadFromNativeXml(first, true);
        // Saving the copy again yields a second text, so equal texts mean that reading keeps
        // everything that saving wrote.
        copy.Page.SaveToNativeXml(second);
        return {TPage::XmlText(first), TPage::XmlText(second)};
    }

    TTestPage T;
    // Points at the current controller, and is reassigned whenever a test clears the page.
    TDAminateCtrl* Ctrl;
};

// --- colour

TEST_F(MoreAnimationTest, ColourBlendsTheChosenColoursAndTheOpacity)
{
    struct TCase {
        // Which of the three colours the animation blends, the master colour switch, and whether
        // opacity is animated too.
        bool AminColor, Line, Brush, Font, AminAlpha;
    };
    const TCase cases[] = {
        {true, true, true, true, true},
        {false, true, true, true, true}, // only the opacity
        {true, false, true, false, false},
        {true, true, false, true, false},
    };
    // A colour that is neither endpoint, so a colour left alone is easy to tell from a blended
    // one.
    const TColor before = ColorFromRGB(1, 2, 3);
    const TColor mixed = ColorFromRGB(128, 0, 128); // 127.5 taken to the even 128
    for (const TCase& c : cases) {
        TDPoint* a = Point(0, 0, "A");
        auto* trace = T.Add<TDTrace>();
        for (TShapeObj* obj : {static_cast<TShapeObj*>(a), static_cast<TShapeObj*>(trace)}) {
            obj->SetPenColor(before);
            obj->SetBrushColor(before);
            TFont font = obj->Font();
            font.Color = before;
            obj->SetFont(font);
            // The opacity set here stays 0.5 when AminAlpha is off. When it is on, 0.5 is halfway
            // from 1 to 0.2, which gives 0.6.
            obj->SetAlpha(0.5);
        }
        auto* colour = Animation<TDAminateColor>();
        // One animation drives a point and a trace at the same time, and every check below covers
        // both.
        colour->AminateObj = {a, trace};
        colour->Color1 = clRed;
        colour->Alpha1 = 1;
        colour->Color2 = clBlue;
        colour->Alpha2 = 0.2;
        colour->AminColor = c.AminColor;
        colour->AminateLineColor = c.Line;
        colour->AminateBrushColor = c.Brush;
        colour->AminateFontColor = c.Font;
        colour->AminAlpha = c.AminAlpha;
        At(0.5);
        for (TShapeObj* obj : {static_cast<TShapeObj*>(a), static_cast<TShapeObj*>(trace)}) {
            EXPECT_EQ(obj->PenColor(), c.AminColor && c.Line ? mixed : before);
            EXPECT_EQ(obj->BrushColor(), c.AminColor && c.Brush ? mixed : before);
            EXPECT_EQ(obj->Font().Color, c.AminColor && c.Font ? mixed : before);
            EXPECT_NEAR(obj->Alpha(), c.AminAlpha ? 0.6 : 0.5, 1e-6);
        }
        // The trace's end pen colour follows the line-colour switch. It reads -1 when the line
        // colour is not blended.
        EXPECT_EQ(trace->EndPenColor, c.AminColor && c.Line ? mixed : -1);
        T.Page.DeleteALL();
        // DeleteALL leaves Ctrl dangling, so a new controller is added for the next case.
        Ctrl = T.Add<TDAminateCtrl>();
    }
}

TEST_F(MoreAnimationTest, ColourAndVisibilityDoNotApplyAgainWhileNothingChanges)
{
    TDPoint* a = Point(0, 0, "A");
    TDPoint* b = Point(1, 0, "B");
    auto* colour = Animation<TDAminateColor>();
    colour->AminateObj = {a};
    colour->Color1 = clRed;
    colour->Color2 = clBlue;
    colour->Alpha1 = colour->Alpha2 = 1;
    colour->AminColor = colour->AminateBrushColor = true;
    auto* vis = Animation<TDAminateVisible>();
    vis->AminateObj = {b};
    // Visibility shows the objects only while the value lies inside the window, whose upper end is
    // 0.5 here.
    vis->MaxValue = 0.5;
    At(0.25);
    // At 0.25, red goes 255 to 0 and gives 191.25, taken to 191. Blue goes 0 to 255 and gives
    // 63.75, taken to 64.
    EXPECT_EQ(a->BrushColor(), ColorFromRGB(191, 0, 64));
    EXPECT_TRUE(b->Visible());
    // Someone else restyles the objects while the controller rests: they keep that.
    a->SetBrushColor(clGreen);
    b->SetVisible(false);
    // The same value again is no change, so neither animation reapplies and the outside edits
    // survive.
    At(0.25);
    EXPECT_EQ(a->BrushColor(), clGreen);
    EXPECT_FALSE(b->Visible());
    // Each new value, setting or list applies again.
    At(0.75);
    // 0.75 lies past MaxValue, so b stays hidden.
    EXPECT_FALSE(b->Visible());
    // 0.5 is a new value and equals MaxValue, so b shows again. The window includes its upper end.
    At(0.5);
    EXPECT_EQ(a->BrushColor(), ColorFromRGB(128, 0, 128));
    EXPECT_TRUE(b->Visible());
    a->SetBrushColor(clGreen);
    // Changing an endpoint counts as a new setting. Red to red at 0.25 gives red, which overwrites
    // the green.
    colour->Color2 = clRed;
    T.Page.Draw();
    EXPECT_EQ(a->BrushColor(), clRed);
    TDPoint* c = Point(2, 0, "C");
    c->SetVisible(false);
    // Growing the object list also counts as a change, so the hidden point c is made visible by
    // the next draw.
    vis->AminateObj.emplace_back(c);
    T.Page.Draw();
    EXPECT_TRUE(c->Visible());
}

TEST_F(MoreAnimationTest, AFilledCircleShowsTheBlendedFill)
{
    auto* circle = T.Add<TDCircle1P>(Point(0, 0, "O"), 1.0);
    circle->BrushStyle = TBrushStyle::bsSolid;
    auto* colour = Animation<TDAminateColor>();
    colour->AminateObj = {circle};
    colour->Color1 = clRed;
    colour->Color2 = clBlue;
    colour->Alpha1 = 1;
    colour->Alpha2 = 0.2;
    colour->AminColor = colour->AminateBrushColor = colour->AminAlpha = true;
    At(0.5);
    // The filled ring's diffuse colour holds the blend as fractions of 255, 128/255 for red and
    // for blue. Its w holds the blended opacity, 0.6.
    const QVector4D fill = circle->ring->Material().FrontProperties.Diffuse;
    EXPECT_NEAR(fill.x(), 128 / 255.0, 1e-6);
    EXPECT_NEAR(fill.z(), 128 / 255.0, 1e-6);
    EXPECT_NEAR(fill.w(), 0.6, 1e-6);
}

TEST_F(MoreAnimationTest, ColourIgnoresValuesThatAreNoNumbers)
{
    TDPoint* a = Point(0, 0, "A");
    a->SetAlpha(0.5);
    a->SetBrushColor(clGreen);
    auto* colour = Animation<TDAminateColor>();
    colour->AminateObj = {a};
    colour->Color1 = clRed;
    colour->Color2 = clBlue;
    // A NaN endpoint disables only the opacity part; the colour still blends.
    colour->Alpha1 = nan;
    colour->Alpha2 = 1;
    colour->AminColor = colour->AminateBrushColor = colour->AminAlpha = true;
    At(0.5);
    EXPECT_EQ(a->Alpha(), 0.5);
    EXPECT_EQ(a->BrushColor(), ColorFromRGB(128, 0, 128));
    // Nothing changed: not applied again.
    a->SetBrushColor(clGreen);
    At(0.5);
    EXPECT_EQ(a->BrushColor(), clGreen);
    // A controller value that is no number counts as before the window.
    colour->Alpha1 = 1;
    // NaN is treated as lying before the window. This gives the start values, red and Alpha1 = 1,
    // and the new Alpha1 makes the setting count as changed.
    At(nan);
    EXPECT_EQ(a->BrushColor(), clRed);
    EXPECT_EQ(a->Alpha(), 1);
}

TEST_F(MoreAnimationTest, ColourListDropsDeletedObjectsAndShowsTheNames)
{
    TDPoint* a = Point(0, 0, "A");
    TDPoint* b = Point(1, 0, "B");
    // Here the controller also goes to the constructor, besides the link set inside Animation.
    auto* colour = Animation<TDAminateColor>(Ctrl);
    colour->AminateObj = {a, b};
    colour->MinValue = 0.25;
    colour->MaxValue = 0.5;
    T.Page.UpdateProperty();
    // Display text is the animation's text, then the object names joined by commas, then the
    // window as (MinValue,MaxValue).
    EXPECT_EQ(colour->DisplayText(), colour->Text() + "A,B(0.25,0.5)");
    EXPECT_TRUE(colour->Text().startsWith(QStringLiteral("颜色动画")));
    a->SetSelected(true);
    b->SetSelected(true);
    // Deleting the listed objects empties the list but keeps the animation. The draw at 0.3 must
    // then run with nothing to act on.
    T.Page.DeleteSelected();
    // Without objects it stays, without effect.
    ASSERT_TRUE(T.Page.HasObj(colour));
    EXPECT_TRUE(colour->AminateObj.empty());
    At(0.3);
}

TEST_F(MoreAnimationTest, TransparencyTextsAndOpacities)
{
    const std::pair<const char*, double> cases[] = {
        {"20%", 0.8}, {"0%", 1}, {"100%", 0}, {"95", 0.05}, {" 5% ", 0.95}};
    for (auto [text, alpha] : cases) {
        const auto a = TDAminateColor::GetAlpha(QString::fromUtf8(text));
        ASSERT_TRUE(a) << text;
        // GetAlpha answers at float precision, so the expected value goes through float first.
        EXPECT_EQ(*a, double(float(alpha))) << text;
        // The round trip writes the trimmed number with exactly one % appended.
        EXPECT_EQ(TDAminateColor::TransparencyText(*a),
                  QString::fromUtf8(text).trimmed().remove(u'%') + u'%');
    }
    for (const char* bad : {"", "%", "abc", "nan", "inf"})
        EXPECT_FALSE(TDAminateColor::GetAlpha(QString::fromUtf8(bad))) << bad;
    EXPECT_EQ(TDAminateColor::TransparencyText(nan), "0%");
}

// --- move

TEST_F(MoreAnimationTest, MoveRunsFreePointsAndSolidsThereAndBack)
{
    TDPoint* a = Point(0, 0, "A");
    TDPoint* b = Point(4, 0, "B");
    auto* middle = T.Add<TDPointMiddle>(a, 0.5, b);
    auto* cube = T.Add<TDCube>();
    const TVector4f cubeAt = cube->Position();
    // Offset (2, 0, 0) is spread over the controller's full window.
    auto* move = Animation<TDAminateMove>(2.0, 0.0, 0.0);
    EXPECT_TRUE(move->AddAminateObj(a));
    EXPECT_TRUE(move->AddAminateObj(cube));
    // Adding returns false for a duplicate, a constructed point and the animation itself, and the
    // list keeps its two entries.
    EXPECT_FALSE(move->AddAminateObj(a));
    EXPECT_FALSE(move->AddAminateObj(middle));
    EXPECT_FALSE(move->AddAminateObj(move));
    EXPECT_EQ(move->AminateObj.size(), 2u);
    move->AminateObj.emplace_back(middle); // listed anyway: it does not move
    At(0.5);
    // Halfway through (2, 0, 0) puts A at x = 1.
    EXPECT_TRUE(Near(a->Position(), {1, 0, 0}));
    EXPECT_TRUE(Near(cube->Position(), cubeAt.toVector3D() + QVector3D(1, 0, 0)));
    // The midpoint of A at (1, 0) and B at (4, 0) is 2.5. It moves only because A moved.
    EXPECT_TRUE(Near(middle->Position(), {2.5, 0, 0})); // follows A only
    At(1.0);
    At(0.7); // a second drawing at the same value changes nothing
    T.Page.Draw();
    // Each draw moves objects by the difference from the previous value. Going from 1.0 back to
    // 0.7 subtracts 0.3 × 2, leaving A at 1.4, and the repeated draw adds nothing.
    EXPECT_TRUE(Near(a->Position(), {1.4f, 0, 0}));
    At(0);
    EXPECT_TRUE(Near(a->Position(), {0, 0, 0}));
    EXPECT_TRUE(Near(cube->Position(), cubeAt.toVector3D()));
}

TEST_F(MoreAnimationTest, MoveAlongALineOrTwoPointsOrInPolarForm)
{
    TDPoint* from = Point(1, 1, "P");
    TDPoint* to = Point(2, 3, "Q");
    auto* line = T.Add<TDLine2P>(from, to);
    TDPoint* a = Point(0, 0, "A");
    auto* move = Animation<TDAminateMove>();
    move->AddAminateObj(a);
    // A line as Vector1 makes this a vector move along the line from P to Q, which is (1, 2).
    move->SetVector1(line);
    EXPECT_TRUE(move->isVectorMove);
    At(1);
    EXPECT_TRUE(Near(a->Position(), {1, 2, 0}));
    move->SetVector1(to);
    move->Vector2.Reset(from);
    At(0);
    // With Vector1 = Q and Vector2 = P the offset is P − Q = (−1, −2). Going back from 1 to 0
    // subtracts it, so A goes from (1, 2) to (2, 4).
    EXPECT_TRUE(Near(a->Position(), {2, 4, 0}));
    // A missing end point: nothing moves, and the animation is no longer valid.
    move->Vector2.Reset(nullptr);
    At(1);
    EXPECT_TRUE(Near(a->Position(), {2, 4, 0}));
    EXPECT_FALSE(move->Valid());

    // The polar form: 90 degrees over 4 is up by 4 (x only nearly 0: the stored pi).
    const auto [px, py] = TDAminateMove::PolarToOffset(90, 4);
    EXPECT_NE(px, 0);
    EXPECT_NEAR(px, 0, 1e-6);
    EXPECT_NEAR(py, 4, 1e-12);
    // OffsetToPolar answers angles in degrees from 0 to 360. (−1, −1) gives 225, not −135, and (3,
    // 4) gives distance 5.
    const std::tuple<double, double, double, double> back[] = {
        {0, 4, 90, 4}, {3, 4, 53.130102, 5}, {-1, 0, 180, 1}, {-1, -1, 225, std::sqrt(2.0)}};
    for (auto [x, y, angle, distance] : back) {
        const auto [a2, d2] = TDAminateMove::OffsetToPolar(x, y);
        EXPECT_NEAR(a2, angle, 1e-3) << x << "," << y;
        EXPECT_NEAR(d2, distance, 1e-12);
    }
    auto* polar = Animation<TDAminateMove>(px, py, 0.0);
    TDPoint* b = Point(0, 0, "B");
    polar->AddAminateObj(b);
    At(1);
    At(0.5);
    // Going from 1 back to 0.5 undoes half of (≈0, 4), which leaves B at (0, 2).
    EXPECT_TRUE(Near(b->Position(), {0, 2, 0}));
}

TEST_F(MoreAnimationTest, MoveGoesBehindItsControllersAnimationsAndGoesWithItsObjects)
{
    TDPoint* a = Point(0, 0, "A");
    auto* colour = Animation<TDAminateColor>();
    auto* move = Animation<TDAminateMove>(1.0, 0.0, 0.0);
    auto* global = Animation<TDAminateGlobal>();
    // Behind the controller's one animation so far, in front of the later ones.
    EXPECT_EQ(move->Index(), Ctrl->Index() + 2);
    EXPECT_EQ(colour->Index() + 1, global->Index());
    EXPECT_EQ(global->Index(), T.Page.Count() - 1);
    move->AddAminateObj(a);
    EXPECT_TRUE(move->Valid());
    // The reference observes move and reads null once the page has freed it.
    const TShapeRef<TShapeObj> moveRef(move);
    a->SetSelected(true);
    T.Page.DeleteSelected();
    EXPECT_EQ(moveRef.Get(), nullptr); // freed with its only object
    EXPECT_TRUE(T.Page.HasObj(colour));
    EXPECT_TRUE(T.Page.HasObj(global));
}

// --- whole view

TEST_F(MoreAnimationTest, ZoomPlayedForwardAndBackReturnsTheViewExactly)
{
    T.View.D2D3Switch(TD2D3ViewMode::vD3zUp);
    // The page is switched to a 3D view and its zoom set to 0.7 first.
    T.View.Parts().GLCamera1->SceneScale = 0.7f;
    const float start = Scale();
    auto* zoom = Animation<TDAminateGlobal>();
    zoom->RotateType = TDAminateGlobal::ZoomIn;
    // MaxAng is a percentage here: ZoomIn by 50 multiplies the scale by 1.5 at the window's end.
    zoom->MaxAng = 50;
    zoom->MinValue = 0.1;
    zoom->MaxValue = 0.9;
    // Uneven steps, forwards past the end and back past the start.
    for (double v = 0; v <= 1.0; v += 0.037)
        At(v);
    // Steps of 0.037 overshoot 0.9, and the factor holds at exactly 1.5 past the window.
    EXPECT_FLOAT_EQ(Scale(), start * 1.5f);
    for (double v = 1.0; v >= 0; v -= 0.061)
        At(v);
    At(0);
    // Back at 0 the scale is bit-for-bit the start, so no rounding builds up over the uneven
    // steps.
    EXPECT_EQ(Scale(), start);
    // The frame rate does not matter: one step to the middle gives what many steps gave.
    for (double v = 0; v <= 0.5; v += 0.01)
        At(v);
    At(0.5);
    const float manySteps = Scale();
    At(0);
    At(0.5);
    EXPECT_FLOAT_EQ(Scale(), manySteps);
    // 0.5 lies midway in the 0.1 to 0.9 window, which gives half of 50%, a factor of 1.25.
    EXPECT_FLOAT_EQ(Scale(), start * 1.25f);
    // A zoom by the user meanwhile is kept: the animation goes on from there.
    T.View.Parts().GLCamera1->SceneScale *= 2;
    At(0.9);
    // The user's doubling stays. The old factor 1.25 is taken out and the new 1.5 applied, giving
    // start × 2 × 1.5.
    EXPECT_FLOAT_EQ(Scale(), start * 2 * 1.5f);
}

TEST_F(MoreAnimationTest, ZoomNeverReachesAFactorOfZeroOrBelow)
{
    const float start = Scale();
    for (const QString& type : {TDAminateGlobal::ZoomIn, TDAminateGlobal::ZoomOut}) {
        auto* zoom = Animation<TDAminateGlobal>();
        zoom->RotateType = type;
        zoom->MaxAng = -150; // 1 - 1.5 would be -0.5
        for (double v = 0; v <= 1.0; v += 0.05) {
            At(v);
            EXPECT_GT(Scale(), 0);
            EXPECT_TRUE(std::isfinite(Scale()));
        }
        At(1);
        // A factor at or below zero is raised to MinZoomFactor. ZoomIn multiplies by it and
        // ZoomOut divides by it.
        EXPECT_FLOAT_EQ(Scale(), type == TDAminateGlobal::ZoomIn
                                     ? start * float(TDAminateGlobal::MinZoomFactor)
                                     : start / float(TDAminateGlobal::MinZoomFactor));
        At(0);
        EXPECT_EQ(Scale(), start);
        T.Page.DeleteALL();
        Ctrl = T.Add<TDAminateCtrl>();
    }
}

TEST_F(MoreAnimationTest, TurnsAndPansPlayedForwardAndBackReturnTheView)
{
    for (const QString& type : {TDAminateGlobal::Left, TDAminateGlobal::Up}) {
        T.View.D2D3Switch(TD2D3ViewMode::vD3zUp);
        const TMatrix4f jin = T.View.Parts().GLDummyJin->AbsoluteMatrix();
        const TMatrix4f wei = T.View.Parts().GLDummyWei->AbsoluteMatrix();
        auto* turn = Animation<TDAminateGlobal>();
        turn->RotateType = type;
        turn->MaxAng = 90;
        // The default window is 0 to 1, so 0.5 of 90 degrees is 45.
        At(0.5);
        EXPECT_DOUBLE_EQ(turn->CurrentAng, 45);
        EXPECT_FALSE(qFuzzyCompare(T.View.Parts().GLDummyJin->AbsoluteMatrix() *
                                       T.View.Parts().GLDummyWei->AbsoluteMatrix(),
                                   jin * wei));
        for (double v = 0.5; v >= 0; v -= 0.07)
            At(v);
        At(0);
        EXPECT_EQ(turn->CurrentAng, 0);
        // Each matrix is multiplied by the other one's starting value, so the difference is zero
        // only when both have returned.
        const TMatrix4f diff = T.View.Parts().GLDummyJin->AbsoluteMatrix() * wei -
                               jin * T.View.Parts().GLDummyWei->AbsoluteMatrix();
        for (int i = 0; i < 16; ++i)
            EXPECT_NEAR(diff.constData()[i], 0, 1e-5) << type.toStdString();
        T.Page.DeleteALL();
        Ctrl = T.Add<TDAminateCtrl>();
    }
    // A pan on a plane view: MaxAng 30 is 3 units.
    T.View.D2D3Switch(TD2D3ViewMode::vD2);
    const TVector4f at = T.View.Parts().GLCamera1->Position();
    auto* pan = Animation<TDAminateGlobal>();
    pan->RotateType = TDAminateGlobal::Left;
    for (double v = 0; v <= 1; v += 0.1)
        At(v);
    At(1);
    // Left on a plane view moves the camera +3 along x at the end of the window.
    EXPECT_TRUE(Near(T.View.Parts().GLCamera1->Position(), at.toVector3D() + QVector3D(3, 0, 0)));
    At(0);
    EXPECT_TRUE(Near(T.View.Parts().GLCamera1->Position(), at.toVector3D()));
}

TEST_F(MoreAnimationTest, WholeViewLinesSayWhatTheyDo)
{
    auto* global = Animation<TDAminateGlobal>();
    global->RotateType = TDAminateGlobal::ZoomIn;
    global->MaxAng = 50;
    global->UpdateProperty();
    // The window (0,1) follows the amount only while showTime is on.
    EXPECT_EQ(global->DisplayText(), "全局放大50%(0,1)");
    global->RotateType = TDAminateGlobal::Left;
    global->MaxAng = 30;
    global->showTime = false;
    // D2D3 = 2 words Left as a pan in units, where 30 becomes 3; D2D3 = 3 words it as a turn in
    // degrees.
    T.Page.D2D3 = 2;
    global->UpdateProperty();
    EXPECT_EQ(global->DisplayText(), "向左平移3个单位");
    global->MaxAng = 12.5;
    T.Page.D2D3 = 3;
    global->UpdateProperty();
    EXPECT_EQ(global->DisplayText(), "向左旋转12.5°");
    EXPECT_EQ(global->Text(), global->DisplayText());
    // Its first setting does nothing until a direction is chosen.
    global->AminateCtrl.Reset(nullptr);
    auto* fresh = Animation<TDAminateGlobal>();
    const TMatrix4f jin = T.View.Parts().GLDummyJin->AbsoluteMatrix();
    const TVector4f camera = T.View.Parts().GLCamera1->Position();
    At(1);
    // With MaxAng at its initial 30 the angle still advances, but without a direction neither the
    // orientation matrix nor the camera changes.
    EXPECT_EQ(fresh->CurrentAng, 30);
    EXPECT_TRUE(qFuzzyCompare(T.View.Parts().GLDummyJin->AbsoluteMatrix(), jin));
    EXPECT_EQ(T.View.Parts().GLCamera1->Position(), camera);
}

// --- files

TEST_F(MoreAnimationTest, EachKindSavesAndReopensWithItsKeys)
{
    T.View.D2D3Switch(TD2D3ViewMode::vD3zUp);
    TDPoint* a = Point(0, 0, "A");
    TDPoint* b = Point(1, 1, "B");
    auto* colour = Animation<TDAminateColor>();
    colour->AminateObj = {a, b};
    colour->Color1 = clRed;
    colour->Color2 = clBlack;
    colour->Alpha1 = 0.8;
    colour->AminColor = true;
    colour->AminateFontColor = true;
    colour->MinValue = 0.25;
    auto* move = Animation<TDAminateMove>(0.5, -1.0, 2.0);
    move->AddAminateObj(b);
    auto* byPoints = Animation<TDAminateMove>();
    byPoints->AddAminateObj(a);
    byPoints->SetVector1(a);
    byPoints->Vector2.Reset(b);
    auto* global = Animation<TDAminateGlobal>();
    global->RotateType = TDAminateGlobal::Down;
    global->MaxAng = 40;
    // At 0.5 the global turn stands at 20 of 40 degrees, and the saved CurrentAng records that.
    At(0.5);
    T.Page.UpdateProperty();
    const TVector4f bAt = b->Position();

    TTestPage copy;
    const auto [saved, resaved] = SaveAndReopen(copy);
    EXPECT_EQ(saved.toStdString(), resaved.toStdString());
    for (const char* key : {"<TDAminateColor", "Color1=\"255\"", "Color2=\"0\"", "Alpha1=\"0.8\"",
                            "AminateLineColor=\"否\"", "AminateBrushColor=\"否\"",
                            "AminAlpha=\"否\"", "<TDAminateMove", "dx=\"0.5\"", "dy=\"-1\"",
                            "dz=\"2\"", "Vector1=", "Vector2=", "<TDAminateGlobal",
                            "RotateType=\"下\"", "MaxAng=\"40\"", "CurrentAng=\"20\""})
        EXPECT_TRUE(saved.contains(QString::fromUtf8(key))) << key;
    // Keys still at their defaults are left out: AminColor and AminateFontColor are set, and
    // Alpha2 is 0. The next test reads an absent key as that default.
    for (const char* absent : {"AminColor=", "AminateFontColor=", "Alpha2="})
        EXPECT_FALSE(saved.contains(QString::fromUtf8(absent))) << absent;

    // The copy keeps the object order, so one index finds the same object in both pages.
    auto* readColour = dynamic_cast<TDAminateColor*>(copy.Page.Items(colour->Index()));
    auto* readMove = dynamic_cast<TDAminateMove*>(copy.Page.Items(move->Index()));
    auto* readByPoints = dynamic_cast<TDAminateMove*>(copy.Page.Items(byPoints->Index()));
    auto* readGlobal = dynamic_cast<TDAminateGlobal*>(copy.Page.Items(global->Index()));
    ASSERT_TRUE(readColour && readMove && readByPoints && readGlobal);
    EXPECT_EQ(readColour->AminateObj.size(), 2u);
    EXPECT_TRUE(readColour->AminColor && readColour->AminateFontColor);
    EXPECT_FALSE(readColour->AminateLineColor || readColour->AminAlpha);
    EXPECT_EQ(readColour->MinValue, 0.25);
    EXPECT_EQ(readMove->dz, 2);
    // prePos is read as 0.5, so the copy treats its move as already standing at the middle.
    EXPECT_EQ(readMove->prePos, 0.5); // the first drawing after reading
    EXPECT_TRUE(readByPoints->isVectorMove);
    EXPECT_EQ(readByPoints->Vector1(), copy.Page.Items(a->Index()));
    EXPECT_EQ(readByPoints->Vector2.Get(), copy.Page.Items(b->Index()));
    EXPECT_EQ(readGlobal->CurrentAng, 20);
    // The page read in the middle of the move does not shift its objects at once.
    auto* readB = dynamic_cast<TDPoint*>(copy.Page.Items(b->Index()));
    ASSERT_TRUE(readB);
    copy.Page.Draw();
    // The first draw of the copy sees no change of value, so B stays where it was saved.
    EXPECT_TRUE(Near(readB->Position(), bAt.toVector3D()));
}

TEST_F(MoreAnimationTest, AbsentKeysReadAsTheirDefaults)
{
    pugi::xml_document doc;
    // AminateCtrl="0" refers to the page's first object, the controller.
    TPage::ParseXml(QByteArrayLiteral("<Korvex><TDAminateCtrl/>"
                                      "<TDAminateColor AminateCtrl=\"0\"/>"
                                      "<TDAminateGlobal AminateCtrl=\"0\"/></Korvex>"),
                    doc);
    TTestPage page;
    page.Page.LoadFromNativeXml(doc, false);
    ASSERT_EQ(page.Page.Count(), 3);
    auto* colour = dynamic_cast<TDAminateColor*>(page.Page.Items(1));
    ASSERT_TRUE(colour);
    // Defaults read for absent keys: colour −1, Alpha2 0, every colour flag set.
    EXPECT_EQ(colour->Color1, -1);
    EXPECT_EQ(colour->Alpha2, 0);
    EXPECT_TRUE(colour->AminColor && colour->AminateLineColor && colour->AminateBrushColor &&
                colour->AminateFontColor && colour->AminAlpha);
    auto* global = dynamic_cast<TDAminateGlobal*>(page.Page.Items(2));
    ASSERT_TRUE(global);
    EXPECT_EQ(global->RotateType, "");
    // An absent MaxAng reads as 0, whereas a newly constructed global animation starts at 30.
    EXPECT_EQ(global->MaxAng, 0);
}

} // namespace
