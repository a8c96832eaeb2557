/*
 * Tests for the general curve TD2Curve in each equation kind, for the formula panel that shows its
 * equation, and for the equation panel of lines and circles. TGraphPage switches the view to 2D,
 * builds a curve from its kind, variable, expression and range, and rebuilds it. The tests then
 * inspect pv, where w = 1 opens a piece. They cover clipping to the view, step counts, breaks at
 * poles and failed samples, and page variables. They also cover equation texts, saving and reading
 * back, the meshes and pipes that are shown, and deletion cascades between a graph, its coordinate
 * system and its panels.
 */
#include "model/Page.h"
#include "objects/curves/Axes.h"
#include "objects/curves/Circle.h"
#include "objects/curves/Curve.h"
#include "objects/curves/FormulaPanel.h"
#include "objects/points/Line.h"
#include "scene/GLMesh.h"
#include "support/TestObjects.h"
#include "support/ValueMeasure.h"

#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <cmath>

namespace {

// These are the funtype values used for each kind: y of x, x of y, 2D and 3D parametric, and
// polar.
const QString kYofX = QStringLiteral("直角坐标方程1");
const QString kXofY = QStringLiteral("直角坐标方程2");
const QString kParam2D = QStringLiteral("参数方程2D");
const QString kParam3D = QStringLiteral("参数方程3D");
const QString kPolar = QStringLiteral("极坐标方程");

struct TGraphPage {
    // Every page starts in the 2D view, whose edges the clipping tests compare against.
    TGraphPage() { t.View.D2D3Switch(TD2D3ViewMode::vD2); }

    // Sets every field a sample needs and then rebuilds once; tests that change more fields
    // afterwards rebuild again themselves.
    TD2Curve* Curve(const QString& funtype, const QString& var, const QString& expression,
                    const QString& lo, const QString& hi)
    {
        // For parametric kinds this expression gives y; x and z are set separately through
        // xExpression and zExpression.
        auto* curve = t.Add<TD2Curve>(expression);
        curve->funtype = funtype;
        curve->SelfvarName = var;
        curve->xMinS = lo;
        curve->xMaxS = hi;
        curve->Rebuild();
        return curve;
    }

    TTestPage t;
};

// The number of pieces: nodes with w = 1.
int PieceCount(const TD2Curve& curve)
{
    // Counts nodes whose w is exactly 1, so an empty curve has 0 pieces.
    int pieces = 0;
    for (const TVector4f& node : curve.pv)
        pieces += node.w() == 1.0f ? 1 : 0;
    return pieces;
}

} // namespace

TEST(CurveSampling, CartesianRangeIsClippedToTheViewButNeverWidened)
{
    TGraphPage g;
    TViewContext& view = g.t.View;
    // At x = 2, x^2/4 - 1 is 0, which is the last node's y checked below.
    TD2Curve* narrow = g.Curve(kYofX, "x", "x^2/4-1", "-2", "2");
    ASSERT_EQ(narrow->pv.size(), 301u); // a 4-unit range takes the minimum of 300 steps
    EXPECT_EQ(narrow->PointCount, 300);
    EXPECT_NEAR(narrow->pv.front().x(), -2, 1e-6);
    EXPECT_NEAR(narrow->pv.back().x(), 2, 1e-6);
    EXPECT_NEAR(narrow->pv.back().y(), 0, 1e-5);
    EXPECT_EQ(PieceCount(*narrow), 1);
    EXPECT_TRUE(narrow->Exists());

    // The range is far wider than the view, so the samples start and end at the view's left and
    // right edges.
    TD2Curve* wide = g.Curve(kYofX, "x", "x/2", "-100", "100");
    EXPECT_NEAR(wide->pv.front().x(), view.EdgeLeftX(), 1e-4);
    EXPECT_NEAR(wide->pv.back().x(), view.EdgeRightX(), 1e-4);
    // Both bounds are still the typed ones, for the panel.
    EXPECT_EQ(wide->xMin, -100);
    EXPECT_EQ(wide->xMax, 100);

    // For x of y the clip uses the bottom and top edges, and x at the top is half of the top
    // edge's y.
    TD2Curve* sideways = g.Curve(kXofY, "y", "y/2", "-100", "100");
    EXPECT_NEAR(sideways->pv.front().y(), view.EdgeBottomY(), 1e-4);
    EXPECT_NEAR(sideways->pv.back().y(), view.EdgeTopY(), 1e-4);
    EXPECT_NEAR(sideways->pv.back().x(), view.EdgeTopY() / 2, 1e-4);
}

TEST(CurveSampling, ClipFollowsThePanAndResamplesOnlyWhenTheViewChanged)
{
    TGraphPage g;
    TD2Curve* curve = g.Curve(kYofX, "x", "x/10", "-100", "100");
    // Right after Rebuild, the curve's view matches the current one.
    EXPECT_FALSE(curve->ViewChanged());
    const float leftBefore = curve->pv.front().x();
    g.t.View.RotateGlobal(QStringLiteral("左"), 1);
    ASSERT_TRUE(curve->ViewChanged());
    // A tick with zero time resamples because the view changed, which moves the first node to the
    // new left edge.
    curve->OnProgress(0, 0);
    EXPECT_FALSE(curve->ViewChanged());
    EXPECT_NE(curve->pv.front().x(), leftBefore);
    EXPECT_NEAR(curve->pv.front().x(), g.t.View.EdgeLeftX(), 1e-4);
}

TEST(CurveSampling, EmptyReversedOrFailingRangesGiveNoCurve)
{
    const struct {
        const char* lo;
        const char* hi;
    } cases[] = {{"1", "1"}, {"2", "-2"}, {"1/0", "2"}, {"0", "SQRT(-1)"}, {"", "2"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.lo) + " .. " + c.hi);
        TGraphPage g;
        for (const QString& kind : {kYofX, kParam2D, kPolar}) {
            TD2Curve* curve = g.Curve(kind, "x", "x", c.lo, c.hi);
            EXPECT_TRUE(curve->pv.empty());
            EXPECT_FALSE(curve->Exists());
        }
    }
}

TEST(CurveSampling, PoleAndFailedSamplesBreakTheCurve)
{
    TGraphPage g;
    // Sampled exactly at 0: two lone nodes, never joined.
    TD2Curve* coarse = g.Curve(kYofX, "x", "1/x", "-1", "1");
    // PointCount 2 splits -1..1 into steps of 1, giving x = -1, 0 and 1; the value at 0 fails and
    // is dropped.
    coarse->PointCountAuto = false;
    coarse->PointCount = 2;
    coarse->Rebuild();
    ASSERT_EQ(coarse->pv.size(), 2u);
    EXPECT_EQ(PieceCount(*coarse), 2);

    // Near the pole the kept nodes stay within 50 pixels (50 / PixPerUnit units) above the top
    // edge, and the curve splits into two pieces.
    TD2Curve* fine = g.Curve(kYofX, "x", "1/x", "-3", "3");
    EXPECT_EQ(PieceCount(*fine), 2);
    for (const TVector4f& node : fine->pv)
        EXPECT_LE(std::fabs(node.y()), g.t.View.EdgeTopY() + 50 / g.t.View.PixPerUnit());

    // The first Rebuild ran with no xExpression. Parametric steps are 0.1, so -1..1 gives 21
    // values of t, and SQRT keeps the 11 from 0 to 1.
    TD2Curve* root = g.Curve(kParam2D, "t", "SQRT(t)", "-1", "1");
    root->xExpression = "t";
    root->Rebuild();
    EXPECT_EQ(PieceCount(*root), 1);
    EXPECT_EQ(root->pv.size(), 11u); // only t >= 0
    EXPECT_GE(root->pv.front().x(), 0);

    // Polar steps are 0.05, so -1..1 gives 41 angles, of which the 21 from 0 to 1 have a root.
    TD2Curve* polar = g.Curve(kPolar, "θ", "SQRT(θ)", "-1", "1");
    EXPECT_EQ(PieceCount(*polar), 1);
    EXPECT_EQ(polar->pv.size(), 21u);
}

TEST(CurveSampling, AutomaticAndStoredCountsAreBounded)
{
    TGraphPage g;
    TD2Curve* rose = g.Curve(kPolar, "θ", "2*SIN(3*θ)", "0", "2*PI");
    EXPECT_EQ(rose->pv.size(), 127u); // round(2π / 0.05) = 126 steps
    EXPECT_EQ(PieceCount(*rose), 1);

    // The 3D parametric helix steps by 0.1, as 2D parametric curves do.
    TD2Curve* helix = g.Curve(kParam3D, "t", "SIN(t)", "0", "2*PI");
    helix->xExpression = "COS(t)";
    helix->zExpression = "t/4";
    helix->Rebuild();
    ASSERT_EQ(helix->pv.size(), 64u); // round(2π / 0.1) = 63 steps
    EXPECT_NEAR(helix->pv.back().z(), 2 * M_PI / 4, 1e-5);

    // A huge polar range is capped at MaxSteps steps.
    TD2Curve* huge = g.Curve(kPolar, "θ", "1", "0", "1E9");
    EXPECT_EQ(huge->pv.size(), std::size_t(TD2Curve::MaxSteps) + 1);

    // A stored count is clamped into 1..MaxSteps: 0 and -5 give one step (two nodes), and 1 << 30
    // gives MaxSteps.
    for (int stored : {0, -5, 1 << 30}) {
        huge->PointCountAuto = false;
        huge->PointCount = stored;
        huge->Rebuild();
        EXPECT_EQ(huge->pv.size(), std::size_t(std::clamp(stored, 1, TD2Curve::MaxSteps)) + 1);
    }
}

TEST(CurveSampling, GrowthAnimationCountIsTransient)
{
    TGraphPage g;
    TD2Curve* curve = g.Curve(kYofX, "x", "x", "-1", "1");
    // The animation step leaves 51 nodes but changes neither PointCountAuto nor PointCount, so the
    // next Rebuild returns to 301 nodes.
    curve->Aminating(0.5, 100);
    EXPECT_EQ(curve->pv.size(), 51u);
    EXPECT_TRUE(curve->PointCountAuto);
    EXPECT_EQ(curve->PointCount, 300);
    curve->Rebuild();
    EXPECT_EQ(curve->pv.size(), 301u);
}

TEST(CurveSampling, FollowsPageVariablesOnEveryTick)
{
    TGraphPage g;
    // The page variable a = 1 is used both in the expression and as the upper bound.
    auto* a = g.t.Add<TValueMeasure>(QStringLiteral("a"), 1.0);
    TD2Curve* plain = g.Curve(kYofX, "x", "x", "0", "1");
    TD2Curve* curve = g.Curve(kYofX, "x", "a*x", "0", "a");
    // UpdateProperty records whether the expression reads a page variable; only curve does.
    curve->UpdateProperty();
    plain->UpdateProperty();
    EXPECT_TRUE(curve->hasVarInExpression);
    EXPECT_FALSE(plain->hasVarInExpression);
    EXPECT_NEAR(curve->pv.back().y(), 1, 1e-5);

    // With a = 2 a tick resamples: the upper bound becomes 2, y = 2 * 2 = 4, and CaculatedExpressY
    // holds the expression with the value put in.
    a->Value = 2;
    curve->OnProgress(0.02, 1);
    EXPECT_NEAR(curve->pv.back().x(), 2, 1e-5);
    EXPECT_NEAR(curve->pv.back().y(), 4, 1e-5);
    EXPECT_EQ(curve->CaculatedExpressY, "2*x");
    EXPECT_TRUE(curve->LineChanged);
    // A second tick with a unchanged leaves LineChanged false.
    curve->OnProgress(0.02, 1);
    EXPECT_FALSE(curve->LineChanged);
}

// The free variable is sampled wherever the evaluator would read it: "sinx" (as Chinese
// textbooks write it) is sin x and "X^2" is x^2, not the evaluator's constant X (0).
TEST(CurveSampling, TheFreeVariableIsSampledWhereverTheFormulaReadsIt)
{
    // f gives the expected value. For polar nodes, the radius hypot(x, y) is compared with f of
    // atan2(y, x); this recovers θ because -2..2 lies inside -π..π and 2 + sin θ stays positive.
    const struct {
        QString kind;
        const char* var;
        const char* expression;
        double (*f)(double);
    } cases[] = {
        {kYofX, "x", "sinx", [](double x) { return std::sin(x); }},
        {kYofX, "x", "X^2/4", [](double x) { return x * x / 4; }},
        {kYofX, "x", "2X+cos x", [](double x) { return 2 * x + std::cos(x); }},
        {kXofY, "y", "Y^2/4", [](double y) { return y * y / 4; }},
        {kPolar, "θ", "2+sinθ", [](double t) { return 2 + std::sin(t); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expression);
        TGraphPage g;
        TD2Curve* curve = g.Curve(c.kind, c.var, c.expression, "-2", "2");
        ASSERT_GT(curve->pv.size(), 80u);
        for (const TVector4f& node : curve->pv) {
            if (c.kind == kYofX)
                ASSERT_NEAR(node.y(), c.f(node.x()), 1e-5) << "at x = " << node.x();
            else if (c.kind == kXofY)
                ASSERT_NEAR(node.x(), c.f(node.y()), 1e-5) << "at y = " << node.y();
            else
                ASSERT_NEAR(std::hypot(node.x(), node.y()), c.f(std::atan2(node.y(), node.x())),
                            1e-4);
        }
    }
    // A parametric curve over t: cost and sint make the unit circle.
    TGraphPage g;
    // Over 0..6, every node (cos t, sin t) must lie on the unit circle.
    TD2Curve* circle = g.Curve(kParam2D, "t", "sint", "0", "6");
    circle->xExpression = QStringLiteral("cost");
    circle->Rebuild();
    ASSERT_FALSE(circle->pv.empty());
    for (const TVector4f& node : circle->pv)
        ASSERT_NEAR(std::hypot(node.x(), node.y()), 1, 1e-5);
    // Where the variable runs into a number the formula has no value: nothing is drawn,
    // not the line y = 0 that the evaluator's X would give.
    EXPECT_TRUE(g.Curve(kYofX, "x", "x2", "-2", "2")->pv.empty());
}

TEST(CurveTexts, EquationTexts)
{
    TGraphPage g;
    const struct {
        const QString& kind;
        const char* var;
        char axis;
        bool withRange;
        const char* expected;
    } cases[] = {
        {kYofX, "x", 'x', true, "y=x^2,  -1<x<2"},
        {kXofY, "y", 'x', false, "x=x^2"},
        {kPolar, "θ", 'x', true, "ρ=x^2,  -1<θ<2"},
        {kParam2D, "t", 'x', true, "x=COS(t)"},
        {kParam2D, "t", 'y', true, "y=x^2"},
        {kParam3D, "t", 'z', false, "z=t"},
        {QStringLiteral("隐函数"), "x", 'x', true, "x^2,  -1<x<2"},
        {QString(), "x", 'x', true, ""},
    };
    for (const auto& c : cases) {
        // Every curve here uses x^2 over -1..2 with the same x and z expressions. Parametric kinds
        // print the expression for the axis asked for and no range, even with the flag set. The
        // other named kind prints the bare expression with its range, and an empty kind prints
        // nothing.
        TD2Curve* curve = g.Curve(c.kind, c.var, "x^2", "-1", "2");
        curve->xExpression = "COS(t)";
        curve->zExpression = "t";
        EXPECT_EQ(curve->CurveEquationText(QLatin1Char(c.axis), c.withRange),
                  QString::fromUtf8(c.expected));
    }
}

TEST(CurveStore, KeysRoundTripThroughThePage)
{
    TGraphPage g;
    // The range bounds are kept as the typed text; -a must come back unchanged even though the
    // page has no variable a.
    TD2Curve* curve = g.Curve(kParam3D, "t", "SIN(t)", "-a", "2*PI");
    curve->xExpression = "COS(t)";
    curve->zExpression = "t/4";
    pugi::xml_document doc;
    g.t.Page.SaveToNativeXml(doc);
    const QString text = TPage::XmlText(doc);

    TTestPage r;
    pugi::xml_document in;
    TPage::ParseXml(text.toUtf8(), in);
    r.Page.LoadFromNativeXml(in, true);
    ASSERT_EQ(r.Page.Count(), 1);
    auto* read = dynamic_cast<TD2Curve*>(r.Page.Items(0));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->funtype, kParam3D);
    EXPECT_EQ(read->SelfvarName, "t");
    EXPECT_EQ(read->Expression, "SIN(t)");
    EXPECT_EQ(read->xExpression, "COS(t)");
    EXPECT_EQ(read->zExpression, "t/4");
    EXPECT_EQ(read->xMinS, "-a");
    EXPECT_EQ(read->xMaxS, "2*PI");
    pugi::xml_document again;
    r.Page.SaveToNativeXml(again);
    // The second save must give the same text as the first.
    EXPECT_EQ(TPage::XmlText(again), text);
}

TEST(CurveStore, AFilledCurveReadFromAPageShowsItsAreaAndItsPipeWhenSelected)
{
    TGraphPage g;
    TD2Curve* filled = g.Curve(kYofX, "x", "x^2", "-1", "1");
    // Only the first curve is filled.
    filled->BrushStyle = TBrushStyle::bsSolid;
    g.Curve(kYofX, "x", "x+1", "-1", "1");
    pugi::xml_document doc;
    g.t.Page.SaveToNativeXml(doc);

    TGraphPage r;
    // The saved document is read straight into another page, also in 2D view.
    r.t.Page.LoadFromNativeXml(doc, false);
    auto* area = dynamic_cast<TD2Curve*>(r.t.Page.Items(0));
    auto* plain = dynamic_cast<TD2Curve*>(r.t.Page.Items(1));
    ASSERT_TRUE(area && plain);
    const TGLBaseSceneObject& group = *r.t.Page.CurrentDummy();
    // The filled curve shows one mesh, whose vertices are its nodes in order.
    const auto meshes = ShownParts<TGLMesh>(group, area);
    ASSERT_EQ(meshes.size(), 1u);
    ASSERT_EQ(meshes[0]->Vertices().size(), area->pv.size());
    EXPECT_EQ(meshes[0]->Vertices()[1].Position, area->pv[1].toVector3D());
    // The unfilled curve's meshes, if it has any, have no vertices.
    for (const TGLMesh* mesh : ShownParts<TGLMesh>(group, plain))
        EXPECT_TRUE(mesh->Vertices().empty());
    // There is no pipe while the curve is unselected. Selecting it shows one pipe through every
    // node, and the pipe is still there after a Draw of the page.
    EXPECT_TRUE(ShownParts<TGLPipe>(group, area).empty());

    area->SetSelected(true);
    const auto pipes = ShownParts<TGLPipe>(group, area);
    ASSERT_EQ(pipes.size(), 1u);
    ASSERT_EQ(pipes[0]->Nodes().size(), area->pv.size());
    EXPECT_EQ(pipes[0]->Nodes().back(), area->pv.back().toVector3D());
    r.t.Page.Draw();
    EXPECT_EQ(ShownParts<TGLPipe>(group, area).size(), 1u);

    // Cleared again, the area shows nothing.
    area->BrushStyle = TBrushStyle::bsClear;
    area->Rebuild();
    for (const TGLMesh* mesh : ShownParts<TGLMesh>(group, area))
        EXPECT_TRUE(mesh->Vertices().empty());
}

TEST(CurveStore, KeysOfTheGraphBaseAndTheCoordinateSystemSurviveASave)
{
    TGraphPage g;
    auto* axe = g.t.Add<TDAxe>();
    // While the coordinate system is selected, the curve added next is bound to it.
    g.t.Page.SelectList.push_back(axe);
    TD2Curve* curve = g.Curve(kYofX, "x", "x^2", "-3", "3");
    g.t.Page.SelectList.clear();
    EXPECT_EQ(curve->Axe(), axe);
    // AreaN starts at 50.
    EXPECT_EQ(curve->AreaN, 50);
    curve->ShowArea = true;
    curve->AreaN = 7;
    curve->TextXiaBiao = "1";
    curve->LabPos = TVector4f(0.5f, 0.25f, 0, 1);
    pugi::xml_document doc;
    g.t.Page.SaveToNativeXml(doc);
    const QString text = TPage::XmlText(doc);

    TTestPage r;
    pugi::xml_document in;
    TPage::ParseXml(text.toUtf8(), in);
    r.Page.LoadFromNativeXml(in, true);
    ASSERT_EQ(r.Page.Count(), 2);
    auto* read = dynamic_cast<TD2Curve*>(r.Page.Items(1));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->Axe(), r.Page.Items(0));
    EXPECT_TRUE(read->ShowArea);
    EXPECT_EQ(read->AreaN, 7);
    EXPECT_EQ(read->TextXiaBiao, "1");
    EXPECT_EQ(read->LabPos, curve->LabPos);
    // Saved again, the curve's element is the same.
    const auto curveElement = [](const QString& xml) {
        const qsizetype from = xml.indexOf(QStringLiteral("<TD2Curve"));
        return xml.mid(from, xml.indexOf(QStringLiteral("/>"), from) - from);
    };
    pugi::xml_document again;
    r.Page.SaveToNativeXml(again);
    // Only the curve's element is compared across the two saves.
    EXPECT_EQ(curveElement(TPage::XmlText(again)), curveElement(text));

    // The graph goes with its coordinate system.
    axe->SetSelected(true);
    // This deletes on the original page: the curve goes along with its coordinate system, leaving
    // the page empty.
    g.t.Page.DeleteSelected();
    EXPECT_EQ(g.t.Page.Count(), 0);
}

TEST(CurveSampling, The3DViewsDrawTheWholeTypedRange)
{
    for (TD2D3ViewMode mode : {TD2D3ViewMode::vD3yUp, TD2D3ViewMode::vD3zUp}) {
        TGraphPage g;
        // Even in a 3D view rotated by 30, the curve is not clipped to the view and runs over its
        // whole typed range of -10..10.
        g.t.View.D2D3Switch(mode);
        g.t.View.RotateGlobal(QStringLiteral("左"), 30);
        TD2Curve* curve = g.Curve(kYofX, "x", "x/2", "-10", "10");
        ASSERT_FALSE(curve->pv.empty());
        EXPECT_NEAR(curve->pv.front().x(), -10, 1e-3);
        EXPECT_NEAR(curve->pv.back().x(), 10, 1e-3);
        EXPECT_EQ(PieceCount(*curve), 1);
        // A pole still breaks the graph.
        TD2Curve* hyperbola = g.Curve(kYofX, "x", "1/x", "-10", "10");
        EXPECT_EQ(PieceCount(*hyperbola), 2);
    }
}

// A graph whose values lie beyond its own range, well inside the view: a circle's halves
// lifted off the axis (a torus's profile), either way round.
TEST(CurveSampling, The3DViewsDrawAGraphWhoseValuesLieBeyondItsRange)
{
    const struct {
        const QString& kind;
        const char* var;
        const char* expression;
        // For example, 3 + sqrt(1 - x^2) goes from 3 at x = ±1 up to 4 at x = 0; the value
        // coordinate is y for y of x and x for x of y.
        float lowest, highest; // of the value coordinate
    } cases[] = {
        {kYofX, "x", "3+sqrt(1-x^2)", 3, 4},
        {kYofX, "x", "3-sqrt(1-x^2)", 2, 3},
        {kXofY, "y", "-3-sqrt(1-y^2)", -4, -3},
    };
    for (TD2D3ViewMode mode : {TD2D3ViewMode::vD3yUp, TD2D3ViewMode::vD3zUp}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.expression) +
                         (mode == TD2D3ViewMode::vD3yUp ? ", y up" : ", z up"));
            TGraphPage g;
            g.t.View.D2D3Switch(mode);
            TD2Curve* curve = g.Curve(c.kind, c.var, c.expression, "-1", "1");
            // Every sample of the 300 steps, in one piece.
            ASSERT_EQ(curve->pv.size(), 301u);
            EXPECT_EQ(PieceCount(*curve), 1);
            const bool yOfX = c.kind == kYofX;
            for (const TVector4f& node : curve->pv) {
                const float value = yOfX ? node.y() : node.x();
                EXPECT_GE(value, c.lowest - 1e-4f);
                EXPECT_LE(value, c.highest + 1e-4f);
            }
        }
    }
}

namespace {

struct TPanelPage : TGraphPage {
    // Makes sure a GUI application exists before any panel is built.
    TPanelPage() { EnsureGuiApplication(); }

    // Links panel and curve in both directions: FunPanel holds the panel, and FunPanelReSet fills
    // it and sets its DCurve back to the curve.
    TDPanelFormu* Panel(TD2Curve* curve)
    {
        auto* panel = t.Add<TDPanelFormu>();
        curve->FunPanel.Reset(panel);
        curve->FunPanelReSet();
        return panel;
    }
};

} // namespace

TEST(FormulaPanel, ParametricLinesStandInABraceScaledToTheirCount)
{
    const struct {
        const QString& kind;
        int lines;
        float braceHeight;
    } cases[] = {{kYofX, 1, 0}, {kParam2D, 2, 1.4f}, {kParam3D, 3, 2.1f}};
    for (const auto& c : cases) {
        TPanelPage g;
        TD2Curve* curve = g.Curve(c.kind, "t", "SIN(t)", "0", "2*PI");
        curve->xExpression = "COS(t)";
        curve->zExpression = "t";
        TDPanelFormu* panel = g.Panel(curve);
        EXPECT_EQ(panel->LabNum, c.lines);
        EXPECT_EQ(panel->DCurve.Get(), curve);
        EXPECT_EQ(panel->L->Count(), c.lines == 1 ? 0 : c.lines + 1); // brace and range
        if (c.lines == 1)
            continue;
        // k = 24 / 32 = 0.75 scales the brace; for two lines that is 1.4 * 0.75 = 1.05.
        const float k = 24.0f / 32;
        EXPECT_FLOAT_EQ(panel->LabKeHao->Scale().y(), c.braceHeight * k);
        EXPECT_EQ(panel->L->Text, "x=COS(t)");
        EXPECT_EQ(panel->LabY->Text, "y=SIN(t)");
        EXPECT_EQ(panel->LabFanWei->Text, "(0<t<2*PI)");
        // The range label is filled in but stays hidden while ShowFanWei is unset.
        EXPECT_FALSE(panel->LabFanWei->Visible);
        // The y line sits above the x line.
        EXPECT_GT(panel->LabY->Position().y(), panel->L->Position().y());
    }
}

TEST(FormulaPanel, ShowsRangeAndVariableBoundsAsValues)
{
    TPanelPage g;
    // a = 1.234, used in the lower bound -a.
    auto* a = g.t.Add<TValueMeasure>(QStringLiteral("a"), 1.234);
    TD2Curve* curve = g.Curve(kYofX, "x", "x^2", "-a", "3");
    TDPanelFormu* panel = g.Panel(curve);
    EXPECT_EQ(panel->L->Text, "y=x^2");
    // With ShowFanWei set, the reset appends the range as typed.
    panel->ShowFanWei = true;
    curve->FunPanelReSet();
    EXPECT_EQ(panel->L->Text, "y=x^2,  -a<x<3");
    // With ShowAsValue set, the bounds are evaluated, and a = 2.005 prints as -2.01 after
    // UpdateProperty.
    panel->ShowAsValue = true;
    a->Value = 2.005;
    curve->UpdateProperty();
    EXPECT_EQ(panel->L->Text, "y=x^2,  -2.01<x<3");
}

TEST(FormulaPanel, KeysAndTheCurveLinkSurviveSavingAndReading)
{
    TPanelPage g;
    TD2Curve* curve = g.Curve(kParam2D, "t", "SIN(t)", "0", "1");
    TDPanelFormu* panel = g.Panel(curve);
    panel->ShowFanWei = true;
    pugi::xml_document doc;
    g.t.Page.SaveToNativeXml(doc);

    TTestPage r;
    r.Page.LoadFromNativeXml(doc, true);
    TD2Curve* readCurve = nullptr;
    TDPanelFormu* readPanel = nullptr;
    // Takes the first curve and the first panel by type, without relying on their order after
    // reading.
    for (TShapeObj* obj : r.Page.Objects()) {
        readCurve = readCurve ? readCurve : dynamic_cast<TD2Curve*>(obj);
        readPanel = readPanel ? readPanel : dynamic_cast<TDPanelFormu*>(obj);
    }
    ASSERT_TRUE(readCurve && readPanel);
    EXPECT_EQ(readCurve->FunPanel.Get(), readPanel);
    EXPECT_EQ(readPanel->DCurve.Get(), readCurve); // bound again by the loading pass
    EXPECT_TRUE(readPanel->ShowFanWei);
    EXPECT_FALSE(readPanel->ShowAsValue);
    EXPECT_EQ(readPanel->LabNum, 2);
}

TEST(FormulaPanel, DeletingEitherSideLeavesNoDanglingLink)
{
    TPanelPage g;
    TD2Curve* curve = g.Curve(kYofX, "x", "x", "0", "1");
    g.Panel(curve);
    // Deleting the panel clears the curve's FunPanel link.
    curve->FunPanel->SetSelected(true);
    g.t.Page.DeleteSelected();
    EXPECT_EQ(curve->FunPanel.Get(), nullptr);

    // With a new panel attached, deleting the curve removes the panel too, which leaves the page
    // empty.
    g.Panel(curve);
    curve->SetSelected(true);
    g.t.Page.DeleteSelected();
    EXPECT_EQ(g.t.Page.Count(), 0);
}

TEST(EquationPanel, LineAndCircleEquations)
{
    TGraphPage g;
    const struct {
        TVector4f a, b;
        const char* expected;
    } lines[] = {
        {{0, 1, 0, 0}, {1, 3, 0, 0}, "y=2x+1"},
        {{0, -1, 0, 0}, {1, 1, 0, 0}, "y=2x-1"},
        {{0, 0, 0, 0}, {1, 2, 0, 0}, "y=2x"},
        {{2.5f, -1, 0, 0}, {2.5f, 4, 0, 0}, "x=2.5"},
        // Slope and intercept come from the exact ends and are rounded each on its own.
        {{-4, -2, 0, 0}, {2, 0, 0, 0}, "y=0.33x-0.67"},
        {{3, 1, 0, 0}, {6, 2, 0, 0}, "y=0.33x"},
    };
    for (const auto& c : lines) {
        auto* line = g.t.Add<TDLine>();
        line->SetVa(c.a);
        line->SetVb(c.b);
        // A panel on the stack, never added to the page, is enough to produce the text.
        TDFunFx panel(&g.t.Page, line);
        panel.UpdateDisplayText();
        EXPECT_EQ(panel.DisplayText(), c.expected);
    }

    auto* circle = g.t.Add<TDCircle>();
    circle->Position = TVector4f(2, -3, 0, 1);
    circle->R = 4;
    // Centre (2, -3) with radius 4 gives the text below; once the circle no longer exists, the
    // panel shows the fixed not-exists text instead.
    circle->SetExists(true);
    TDFunFx panel(&g.t.Page, circle);
    panel.UpdateDisplayText();
    EXPECT_EQ(panel.DisplayText(), "(x-2)^2+(y+3)^2=4^2");
    circle->SetExists(false);
    panel.UpdateDisplayText();
    EXPECT_EQ(panel.DisplayText(), "方程不存在");
}

TEST(EquationPanel, FollowsItsLineOnTicksAndGoesWithIt)
{
    TPanelPage g;
    auto* line = g.t.Add<TDLine>();
    line->SetText(QStringLiteral("l"));
    // With only the second end set, the panel reads y=1x and keeps the coefficient 1.
    line->SetVb(TVector4f(1, 1, 0, 0));
    auto* panel = g.t.Add<TDFunFx>(line);
    EXPECT_EQ(panel->Text(), "l方程");
    panel->UpdateProperty();
    EXPECT_EQ(panel->L->Text, "y=1x");
    line->SetVb(TVector4f(1, 3, 0, 0));
    // A tick refreshes L from the moved line.
    panel->OnProgress(0.02, 1);
    EXPECT_EQ(panel->L->Text, "y=3x");

    pugi::xml_document doc;
    g.t.Page.SaveToNativeXml(doc);
    TTestPage r;
    r.Page.LoadFromNativeXml(doc, true);
    ASSERT_EQ(r.Page.Count(), 2);
    auto* read = dynamic_cast<TDFunFx*>(r.Page.Items(1));
    ASSERT_NE(read, nullptr);
    // The reading pass binds FunLine to the line that was read.
    EXPECT_EQ(read->FunLine.Get(), r.Page.Items(0));

    // Deleting the line removes its panel with it.
    line->SetSelected(true);
    g.t.Page.DeleteSelected();
    EXPECT_EQ(g.t.Page.Count(), 0);
}
