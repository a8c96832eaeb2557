/*
 * Checks TD2Edge when used for an implicit equation on a 2D test page. The tests cover rewriting
 * the equation to a zero form, the polyline it stores in L as pairs of segment end points, and how
 * x, y and page variables are read. They also check how the curve follows an animated variable,
 * how it handles a pole or a range that fails, and how its keys survive a native XML save and
 * load. Each test builds its curves through TImplicitPage::Curve, which always ends with Rebuild,
 * so L is filled before any check reads it.
 */
#include "model/Page.h"
#include "objects/animation/AminateCtrl.h"
#include "objects/curves/Implicit.h"
#include "objects/panels/Caculate.h"
#include "support/TestObjects.h"

#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <cmath>

namespace {

struct TImplicitPage {
    // Switching the view to 2D in the constructor, before any curve is added, means every curve
    // here is built in the 2D mode.
    TImplicitPage() { t.View.D2D3Switch(TD2D3ViewMode::vD2); }

    // Marks the edge with the implicit funtype string, takes x as its variable and lo..hi as the
    // range strings, then rebuilds; the defaults give the -10<x<10 that CurveEquationText echoes
    // in the circle test.
    TD2Edge* Curve(const QString& equation, const QString& lo = "-10", const QString& hi = "10")
    {
        auto* curve = t.Add<TD2Edge>(equation);
        curve->funtype = QStringLiteral("隐函数");
        curve->SelfvarName = "x";
        curve->xMinS = lo;
        curve->xMaxS = hi;
        curve->Rebuild();
        return curve;
    }

    TTestPage t;
};

// Compares by distance with a 1e-6 tolerance, tight enough to catch segment ends that should
// coincide but do not.
bool Same(const QVector3D& a, const QVector3D& b)
{
    return (a - b).length() < 1e-6f;
}

} // namespace

TEST(ImplicitCurve, EquationsAreRewrittenToZeroForm)
{
    // An equation with = becomes left-(right); a right side that is a sum or a signed number comes
    // back bracketed, a plain number does not, and text with no = is negated whole.
    const struct {
        const char* equation;
        const char* zero;
    } cases[] = {
        {"y=x+1", "y-(x+1)"},       {"y=2", "y-2"},
        {"x^2+y^2=4", "x^2+y^2-4"}, {"x^2/16-y^2/9=1", "x^2/16-y^2/9-1"},
        {"x*y=-1", "x*y-(-1)"},     {"x+y", "-(x+y)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TD2Edge::ToZeroForm(c.equation), QString::fromUtf8(c.zero)) << c.equation;
}

TEST(ImplicitCurve, ACircleIsOneClosedChainOnItsRadius)
{
    TImplicitPage g;
    TD2Edge* circle = g.Curve("x^2+y^2=4");
    const std::vector<QVector3D>& L = circle->L;
    // L holds segments as consecutive start and end pairs, so its size must be even.
    ASSERT_GE(L.size(), 40u);
    ASSERT_EQ(L.size() % 2, 0u);
    EXPECT_TRUE(circle->DotL.empty());
    for (const QVector3D& p : L)
        EXPECT_NEAR(p.length(), 2.0, 0.06);
    // Each segment start L[s] must equal the previous end L[s-1]; with the last end equal to the
    // first start this proves one closed chain, e.g. 40 points give 20 segments, 19 inner joins
    // and one closing join.
    for (std::size_t s = 2; s < L.size(); s += 2)
        EXPECT_TRUE(Same(L[s - 1], L[s])) << "segment " << s / 2 << " is not joined";
    EXPECT_TRUE(Same(L.back(), L.front()));
    EXPECT_EQ(circle->CurveEquationText(QLatin1Char('x'), true), "x^2+y^2=4,  -10<x<10");
    EXPECT_EQ(circle->Text(), "隐函数曲线");
}

// x and y are read wherever the evaluator would read them, in either letter case.
TEST(ImplicitCurve, TheCoordinatesAreReadInEitherCaseAndInsideNames)
{
    TImplicitPage g;
    const std::vector<QVector3D> plain = g.Curve("x^2+y^2=4")->L;
    // Upper-case X and Y must give exactly the same points, compared exactly and not within a
    // tolerance.
    EXPECT_EQ(g.Curve("X^2+Y^2=4")->L, plain);
    // In sinx the x sits inside a name, yet each point must still lie on y = sin x within 0.02.
    for (const QVector3D& p : g.Curve("y=sinx")->L)
        EXPECT_NEAR(p.y(), std::sin(p.x()), 0.02) << p.x();
}

TEST(ImplicitCurve, PageVariablesAreSubstitutedButNeverTheCoordinates)
{
    TImplicitPage g;
    const std::vector<QVector3D> plain = g.Curve("x^2+y^2=4")->L;
    // Page variables y = 5 and r = 2: y must not replace the coordinate, while r turns x^2+y^2=r^2
    // into the same circle as x^2+y^2=4.
    g.t.Add<TDCaculate>("y", "5", 2);
    g.t.Add<TDCaculate>("r", "2", 2);
    g.t.Page.UpdateProperty();
    EXPECT_EQ(g.Curve("x^2+y^2=4")->L, plain);
    EXPECT_EQ(g.Curve("x^2+y^2=r^2")->L, plain);
}

// A variable next to "=" (or alone on one side) is still a variable of the equation: the
// curve follows it while its controller plays.
TEST(ImplicitCurve, FollowsAPlayingVariableOnEitherSideOfTheEquals)
{
    const struct {
        const char* equation;
        const char* variable;
    } cases[] = {
        {"x^2+y^2=a", "a"}, {"x^2+y^2=r^2", "r"}, {"y=k*x", "k"},
        {"a=x^2+y^2", "a"}, {"x^2+y^2=a+1", "a"}, {"x+y=a", "a"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.equation);
        EnsureGuiApplication();
        TImplicitPage g;
        // The clock reads its time from now, so each Progress advances by exactly the step added
        // to now.
        double now = 10;
        TGLCadencer& clock = g.t.View.Parts().GLCadencer11;
        clock.SetTimeSource([&now] { return now; });
        auto* ctrl = g.t.Add<TDAminateCtrl>();
        auto* var = g.t.Add<TDVar>(ctrl, QString::fromUtf8(c.variable));
        // The variable runs from 1 to 3 over times 0 to 1, so half a time unit after activation it
        // must be above its minimum of 1.
        var->MinValue = 1;
        var->MaxValue = 3;
        var->tMinValue = 0;
        var->tMaxValue = 1;
        TD2Edge* curve = g.Curve(QString::fromUtf8(c.equation));
        // A curve with no variable is the control; its hasVarInExpression must stay false.
        TD2Edge* plain = g.Curve(QStringLiteral("x^2+y^2=4"));
        g.t.Page.UpdateProperty();
        g.t.Page.Draw();
        EXPECT_TRUE(curve->hasVarInExpression);
        EXPECT_FALSE(plain->hasVarInExpression);
        const std::vector<QVector3D> before = curve->L;
        ASSERT_FALSE(before.empty());

        // The tick alone, with no Draw, must already move the variable and rebuild the curve.
        ctrl->SetActive(true);
        now += 0.5;
        clock.Progress();
        EXPECT_GT(var->DataValue(), 1.0);
        EXPECT_FALSE(curve->L == before) << "after a tick";
        const std::vector<QVector3D> ticked = curve->L;
        // A second step of 0.5 followed by Draw must change L again.
        now += 0.5;
        clock.Progress();
        g.t.Page.Draw();
        EXPECT_FALSE(curve->L == ticked) << "after a tick and the draw pass";
        ctrl->SetActive(false);
    }
}

TEST(ImplicitCurve, AHyperbolaCompletesWithTwoSeparateBranches)
{
    TImplicitPage g;
    TD2Edge* hyperbola = g.Curve("y=1/x");
    ASSERT_FALSE(hyperbola->L.empty());
    bool left = false, right = false;
    // Walks L two entries at a time: a is each segment start and b its end.
    for (std::size_t s = 0; s < hyperbola->L.size(); s += 2) {
        const QVector3D& a = hyperbola->L[s];
        const QVector3D& b = hyperbola->L[s + 1];
        // No segment crosses the pole, whatever the failed values at x = 0 did.
        EXPECT_GE(a.x() * b.x(), 0.0f);
        // On y = 1/x every start point lies in the first or third quadrant, so x*y may not fall
        // below a small negative tolerance.
        EXPECT_GE(a.x() * a.y(), -1e-3f);
        left |= a.x() < 0;
        right |= a.x() > 0;
    }
    // At least one segment on each side of x = 0 proves both branches were traced.
    EXPECT_TRUE(left && right);
}

TEST(ImplicitCurve, ARangeThatFailsKeepsThePreviousCurve)
{
    TImplicitPage g;
    TD2Edge* circle = g.Curve("x^2+y^2=4");
    const std::vector<QVector3D> before = circle->L;
    // "1/" cannot be evaluated, so the rebuild fails and L must stay exactly as it was.
    circle->xMaxS = "1/";
    circle->Rebuild();
    EXPECT_EQ(circle->L, before);
}

TEST(ImplicitCurve, KeysRoundTripAndTheGridSizeIsStoredAsRead)
{
    TImplicitPage g;
    TD2Edge* circle = g.Curve("x^2+y^2=9", "-5", "5");
    // GridSize and isTrace are set after the build, so only the save and load can carry them
    // across.
    circle->GridSize = 30;
    circle->isTrace = true;
    pugi::xml_document doc;
    g.t.Page.SaveToNativeXml(doc);
    const QString text = TPage::XmlText(doc);

    // A separate page in 2D mode reads the text back, so nothing is shared with the saved page.
    TTestPage r;
    r.View.D2D3Switch(TD2D3ViewMode::vD2);
    pugi::xml_document in;
    TPage::ParseXml(text.toUtf8(), in);
    r.Page.LoadFromNativeXml(in, true);
    ASSERT_EQ(r.Page.Count(), 1);
    auto* read = dynamic_cast<TD2Edge*>(r.Page.Items(0));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GridSize, 30);
    EXPECT_TRUE(read->isTrace);
    EXPECT_EQ(read->Expression, "x^2+y^2=9");
    EXPECT_EQ(read->xMinS, "-5");
    // Rebuild must keep the loaded GridSize of 30 and draw a curve from the loaded expression and
    // range.
    read->Rebuild();
    EXPECT_EQ(read->GridSize, 30);
    EXPECT_FALSE(read->L.empty());
}
