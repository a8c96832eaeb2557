/*
 * Tests three calculus objects on a 2D test page. TDPlaneJiFen shades the region between two
 * traces with vertical or horizontal strips, TDPlaneCurve spans a ruled surface from a point or
 * curve to another curve, and TDInEqu draws and labels an interval on the x axis. TCalculusPage
 * builds graphs of y in x or x in y over -3..3, points and regions, and round-trips its page
 * through native XML. Strip geometry is read from mesh vertices, four per strip, and compared with
 * midpoint sums. The last test checks that a reopened page saves to identical text and keeps the
 * region, surface and interval settings.
 */
#include "model/Page.h"
#include "objects/animation/Aminate.h"
#include "objects/animation/AminateCtrl.h"
#include "objects/calculus/Integrals.h"
#include "objects/calculus/Intervals.h"
#include "objects/curves/Circle.h"
#include "objects/curves/Curve.h"
#include "objects/panels/Panel.h"
#include "objects/points/Point.h"
#include "scene/GLFaceMesh.h"
#include "scene/GLLines.h"
#include "scene/GLPrimitives.h"
#include "support/TestObjects.h"

#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <cmath>

namespace {

// funtype values choosing a graph of y in x or of x in y; Graph sets SelfvarName to match.
const QString kYofX = QStringLiteral("直角坐标方程1");
const QString kXofY = QStringLiteral("直角坐标方程2");

struct TCalculusPage {
    TCalculusPage()
    {
        // A GUI application is ensured before any drawing objects exist. The view is in 2D mode,
        // where the strips below are lifted to z=0.1.
        EnsureGuiApplication();
        t.View.D2D3Switch(TD2D3ViewMode::vD2);
    }
    TD2Curve* Graph(const QString& expression, const QString& funtype = kYofX)
    {
        auto* curve = t.Add<TD2Curve>(expression);
        curve->funtype = funtype;
        curve->SelfvarName = funtype == kYofX ? QStringLiteral("x") : QStringLiteral("y");
        // Every graph spans -3..3, which covers each interval the tests shade.
        curve->xMinS = QStringLiteral("-3");
        curve->xMaxS = QStringLiteral("3");
        // Rebuild samples the expression into pv before any region or surface reads it.
        curve->Rebuild();
        return curve;
    }
    TDPoint* Point(double x, double y) { return t.Add<TDPoint>(x, y, 0.0); }
    TDPlaneJiFen* Region(TDTrace* top, TDTrace* bottom, TDPoint* l, TDPoint* r, int n,
                         bool upDown = true)
    {
        // Built by hand rather than through Add, so the four links, n and UpDown are set before
        // the first UpdateProperty computes strips.
        auto* region = new TDPlaneJiFen(&t.Page);
        region->CurveTop.Reset(top);
        region->CurveBottom.Reset(bottom);
        region->PointL.Reset(l);
        region->PointR.Reset(r);
        region->n = n;
        // true gives vertical strips across x between the points; false gives horizontal strips
        // across y, as in the graphs-of-y test.
        region->UpDown = upDown;
        t.Page.Add(region);
        region->UpdateProperty();
        return region;
    }
    std::pair<QString, QString> SaveAndReopen(TTestPage& copy)
    {
        // Saves, loads into copy and saves again, so callers can compare both texts for a lossless
        // round trip.
        pugi::xml_document first, second;
        t.Page.SaveToNativeXml(first);
        copy.Page.LoadFromNativeXml(first, true);
        copy.Page.SaveToNativeXml(second);
        return {TPage::XmlText(first), TPage::XmlText(second)};
    }

    TTestPage t;
};

int Strips(const TDPlaneJiFen& region)
{
    // Each strip is one quad of four vertices, so n strips give 4n; any leftover vertices are
    // dropped by the integer division.
    return int(region.Mesh->Vertices().size() / 4);
}

// The summed area of the strips: width times the length between the two crossings.
double Area(const TDPlaneJiFen& region)
{
    const auto& v = region.Mesh->Vertices();
    double area = 0;
    // q1 is the corner shared by the sides q0-q1 and q1-q2, so the product is the strip's width
    // times its height.
    for (std::size_t i = 0; i + 3 < v.size(); i += 4) {
        const TVector3f q0 = v[i].Position, q1 = v[i + 1].Position, q2 = v[i + 2].Position;
        area += (q0 - q1).length() * (q1 - q2).length();
    }
    return area;
}

// The midpoint sum of f over 0..1 with n strips.
template <class F>
double MidpointSum(F f, int n)
{
    double sum = 0;
    for (int i = 0; i < n; ++i)
        sum += f((i + 0.5) / n) / n;
    return sum;
}

} // namespace

// --- integral shading

TEST(IntegralShading, StripsUnderASquareAreTheMidpointSum)
{
    for (const int n : {1, 10, 40}) {
        // A fresh page for each n, so regions from earlier counts do not remain.
        TCalculusPage s;
        TD2Curve* square = s.Graph(QStringLiteral("x^2"));
        TD2Curve* zero = s.Graph(QStringLiteral("0"));
        TDPlaneJiFen* region = s.Region(square, zero, s.Point(0, 0), s.Point(1, 0), n);
        ASSERT_EQ(Strips(*region), n) << n;
        EXPECT_NEAR(Area(*region), MidpointSum([](double x) { return x * x; }, n), 1e-3) << n;
        // Strip i stands at (i + 0.5)/n with the height of the square there.
        const auto& v = region->Mesh->Vertices();
        for (int i = 0; i < n; ++i) {
            const double mid = (i + 0.5) / n;
            // Vertex 0 of a strip sits on its right edge at the midpoint height. For n=10 and i=0,
            // mid=0.05, so x=0.1 and y=0.0025.
            EXPECT_NEAR(v[std::size_t(4 * i)].Position.x(), mid + 0.5 / n, 1e-4);
            EXPECT_NEAR(v[std::size_t(4 * i)].Position.y(), mid * mid, 1e-3);
            EXPECT_NEAR(v[std::size_t(4 * i + 2)].Position.y(), 0, 1e-4);
            // Lifted off the drawing plane in 2D.
            EXPECT_FLOAT_EQ(v[std::size_t(4 * i)].Position.z(), 0.1f);
        }
    }
}

TEST(IntegralShading, BetweenTwoGraphsAndAgainstTheSampleOrder)
{
    TCalculusPage s;
    TD2Curve* line = s.Graph(QStringLiteral("x"));
    TD2Curve* square = s.Graph(QStringLiteral("x^2"));
    // On 0..1 the line lies above the square, so the heights are x-x², which are never negative
    // there.
    const double expected = MidpointSum([](double x) { return x - x * x; }, 20);
    TDPlaneJiFen* region = s.Region(line, square, s.Point(0, 0), s.Point(1, 1), 20);
    EXPECT_EQ(Strips(*region), 20);
    EXPECT_NEAR(Area(*region), expected, 1e-3);
    // The left point to the right of the right one: the strips run against the samples
    // and are still all found.
    TDPlaneJiFen* reversed = s.Region(line, square, s.Point(1, 1), s.Point(0, 0), 20);
    EXPECT_EQ(Strips(*reversed), 20);
    EXPECT_NEAR(Area(*reversed), expected, 1e-3);
}

TEST(IntegralShading, HorizontalStripsBetweenGraphsOfY)
{
    TCalculusPage s;
    // Graphs of x in y: x=2 is the right bound and x=y² the left, and the points fix y from 0 to
    // 1.
    TD2Curve* right = s.Graph(QStringLiteral("2"), kXofY);
    TD2Curve* left = s.Graph(QStringLiteral("y^2"), kXofY);
    TDPlaneJiFen* region = s.Region(right, left, s.Point(0, 0), s.Point(0, 1), 10, false);
    ASSERT_EQ(Strips(*region), 10);
    EXPECT_NEAR(Area(*region), MidpointSum([](double y) { return 2 - y * y; }, 10), 1e-3);
    const auto& v = region->Mesh->Vertices();
    // The first strip lies from x = 0.05^2 to x = 2 about y = 0.05.
    EXPECT_NEAR(v[0].Position.x(), 2, 1e-4);
    EXPECT_NEAR(v[0].Position.y(), 0.1, 1e-4);
    EXPECT_NEAR(v[2].Position.x(), 0.0025, 1e-3);
    EXPECT_NEAR(v[2].Position.y(), 0.0, 1e-4);
}

TEST(IntegralShading, StripCountsEmptyIntervalsAndGrowth)
{
    TCalculusPage s;
    TD2Curve* slope = s.Graph(QStringLiteral("x/10"));
    TD2Curve* zero = s.Graph(QStringLiteral("0"));
    TDPoint* l = s.Point(-2, 0);
    TDPoint* r = s.Point(3, 0);
    TDPlaneJiFen* region = s.Region(slope, zero, l, r, 10);

    struct TCase {
        int n;
        bool autoN;
        double k;
        int strips;
        int nAfter;
    };
    // Each row gives n and AutoN before ReDraw(k), then the expected strips and n afterwards. k
    // takes a share of n: 0.25 of 10 gives 3, and 0 still gives 1. An n of 0 or -1 is raised to 1
    // and stored back, and a huge n is held at kMaxSteps. AutoN ignores n and uses tenths of the 5
    // units from -2 to 3, giving 50.
    const TCase cases[] = {
        {10, false, 1.0, 10, 10},
        {10, false, 0.25, 3, 10},
        {10, false, 0.0, 1, 10},
        {0, false, 1.0, 1, 1},  // raised to one strip
        {-1, false, 1.0, 1, 1}, // as an absent key reads
        {1000000000, false, 1.0, TDSpannedSurface::kMaxSteps, TDSpannedSurface::kMaxSteps},
        {7, true, 1.0, 50, 50}, // 5 units in tenths
    };
    for (const TCase& c : cases) {
        region->n = c.n;
        region->AutoN = c.autoN;
        region->ReDraw(c.k);
        EXPECT_EQ(Strips(*region), c.strips) << c.n << " " << c.k;
        EXPECT_EQ(region->n, c.nAfter) << c.n;
    }
    // At 0.25 the three strips cover the whole interval.
    region->AutoN = false;
    region->n = 10;
    region->ReDraw(0.25);
    const auto& v = region->Mesh->Vertices();
    // Each of the three strips is 5/3 wide. Vertex 1 of strip 0 is at the left end, and vertex 8,
    // the right edge of strip 2, is at 3.
    EXPECT_NEAR(v[1].Position.x(), -2, 1e-4);
    EXPECT_NEAR(v[8].Position.x(), 3, 1e-4);

    // An interval of length 0 draws nothing.
    r->SetPosition(TVector4f(-2, 0, 0, 1));
    region->UpdateProperty();
    EXPECT_EQ(region->Mesh->Vertices().size(), 0u);
}

TEST(IntegralShading, AClosedCurveGivesItsUpperAndLowerCrossings)
{
    TCalculusPage s;
    TDPoint* centre = s.Point(0, 0);
    auto* circle = s.t.Add<TDCircle1P>(centre, 1.0);
    // The page-level update and draw give the circle its samples before the region searches them.
    s.t.Page.UpdateProperty();
    s.t.Page.Draw();
    // The circle is both top and bottom trace. For strip 0, x=-0.375, so the top is
    // sqrt(1-0.140625)≈0.927 and the bottom is its negative.
    TDPlaneJiFen* region = s.Region(circle, circle, s.Point(-0.5, 0), s.Point(0.5, 0), 4);
    ASSERT_EQ(Strips(*region), 4);
    const auto& v = region->Mesh->Vertices();
    for (int i = 0; i < 4; ++i) {
        const double x = -0.5 + (i + 0.5) / 4;
        EXPECT_NEAR(v[std::size_t(4 * i)].Position.y(), std::sqrt(1 - x * x), 5e-3) << i;
        EXPECT_NEAR(v[std::size_t(4 * i + 2)].Position.y(), -std::sqrt(1 - x * x), 5e-3) << i;
    }
}

TEST(IntegralShading, GrowthAnimationRunsTheStripCount)
{
    TCalculusPage s;
    auto* ctrl = s.t.Add<TDAminateCtrl>();
    TD2Curve* square = s.Graph(QStringLiteral("x^2"));
    TD2Curve* zero = s.Graph(QStringLiteral("0"));
    TDPlaneJiFen* region = s.Region(square, zero, s.Point(0, 0), s.Point(1, 0), 10);
    // The growth animation links region to ctrl, whose value acts as the share k. At 0.25 of 10
    // strips it shows 3, at 1 it shows all 10, and its text reports the count.
    auto* growth = new TDAminateRotateCube(&s.t.Page, region, ctrl);
    s.t.Page.Add(growth);
    ctrl->value = 0.25;
    s.t.Page.Draw();
    EXPECT_EQ(Strips(*region), 3);
    EXPECT_EQ(growth->Text(), QStringLiteral("积分区域3等分"));
    ctrl->value = 1;
    s.t.Page.Draw();
    EXPECT_EQ(Strips(*region), 10);
    EXPECT_EQ(growth->Text(), QStringLiteral("积分区域10等分"));
}

// --- ruled surfaces

TEST(RuledSurface, FanAndStripVertexCountsAndAStoredZero)
{
    TCalculusPage s;
    TD2Curve* c1 = s.Graph(QStringLiteral("x^2"));
    TD2Curve* c2 = s.Graph(QStringLiteral("x"));
    TDPoint* apex = s.Point(0, 5);
    struct TCase {
        TShapeObj* first;
        int n;
        std::size_t vertices;
        TGLFaceMode mode;
    };
    // With an apex the mesh is a fan of the apex plus n+1 curve places, 12 for n=10. Between two
    // curves it is a strip of two vertices per place: 22 for n=10 and 4 for n=1. An n of 0 or -1
    // gives no vertices.
    const TCase cases[] = {
        {apex, 10, 12, TGLFaceMode::TriangleFan}, {c2, 10, 22, TGLFaceMode::TriangleStrip},
        {c2, 1, 4, TGLFaceMode::TriangleStrip},   {apex, 0, 0, TGLFaceMode::TriangleFan},
        {c2, -1, 0, TGLFaceMode::TriangleStrip},
    };
    for (const TCase& c : cases) {
        auto* surface = s.t.Add<TDPlaneCurve>();
        surface->Obj.Reset(c.first);
        surface->Curve.Reset(c1);
        surface->n = c.n;
        // Selected before drawing; the outline counted below is read from EdgeSelect.
        surface->SetSelected(true);
        surface->Draw();
        EXPECT_EQ(surface->Mesh->Vertices().size(), c.vertices) << c.n;
        if (c.vertices) {
            EXPECT_EQ(surface->Mesh->Mode(), c.mode);
            // One outline segment (two nodes) per place on the curve.
            EXPECT_EQ(surface->EdgeSelect->Nodes().size(), std::size_t(2 * (c.n + 1)));
        }
    }
    // The places run along the curve's samples from its first to its last.
    auto* fan = s.t.Add<TDPlaneCurve>();
    fan->Obj.Reset(apex);
    fan->Curve.Reset(c1);
    // With n=2 the fan is the apex, then places at the curve's first sample, its middle and its
    // last, so vertex 3 is the final sample.
    fan->n = 2;
    fan->Draw();
    const auto& v = fan->Mesh->Vertices();
    EXPECT_EQ(v[0].Position, TVector3f(0, 5, 0));
    EXPECT_EQ(v[1].Position, c1->pv.front().toVector3D());
    EXPECT_EQ(v[3].Position, c1->pv.back().toVector3D());
}

TEST(RuledSurface, AFaintSurfaceIsHiddenAndPointlessCurvesGiveTheOrigin)
{
    TCalculusPage s;
    TD2Curve* c1 = s.Graph(QStringLiteral("x^2"));
    auto* surface = s.t.Add<TDPlaneCurve>();
    surface->Obj.Reset(s.Point(0, 5));
    surface->Curve.Reset(c1);
    // The test places the visibility threshold between these alphas: at 0.05 the mesh is hidden
    // and at 0.06 it shows.
    surface->SetAlpha(0.05);
    surface->UpdateProperty();
    EXPECT_FALSE(surface->Mesh->Visible);
    surface->SetAlpha(0.06);
    surface->UpdateProperty();
    EXPECT_TRUE(surface->Mesh->Visible);
    // With no object given, PositionK returns all zeros, w included.
    EXPECT_EQ(surface->PositionK(0.5, nullptr), TVector4f(0, 0, 0, 0));
}

// --- the interval mark

TEST(IntervalMark, TextsForEveryEndCombination)
{
    TCalculusPage s;
    auto* mark = s.t.Add<TDInEqu>();
    const QString le = QStringLiteral("≤"), lt = QStringLiteral("<");
    struct TCase {
        bool leftInf, rightInf;
        QString l, r;
        const char* inequality;
        const char* interval;
    };
    // Each row gives the infinite flags, the two signs, and the expected inequality and interval
    // texts for the default ends -2 and 3. An infinite end drops its side from the inequality and
    // always takes an open bracket; both ends infinite read x∈R.
    const TCase cases[] = {
        {false, false, le, lt, "-2≤x<3", "[-2,3)"}, {false, false, lt, le, "-2<x≤3", "(-2,3]"},
        {false, false, le, le, "-2≤x≤3", "[-2,3]"}, {false, false, lt, lt, "-2<x<3", "(-2,3)"},
        {true, false, lt, le, "x≤3", "(-∞,3]"},     {true, false, lt, lt, "x<3", "(-∞,3)"},
        {false, true, le, lt, "-2≤x", "[-2,∞)"},    {false, true, lt, lt, "-2<x", "(-2,∞)"},
        {true, true, le, le, "x∈R", "(-∞,∞)"},
    };
    for (const TCase& c : cases) {
        mark->LeftInfinite = c.leftInf;
        mark->RightInfinite = c.rightInf;
        mark->InEquL = c.l;
        mark->InEquR = c.r;
        mark->QiJian = false;
        EXPECT_EQ(mark->GetDisplayText(), QString::fromUtf8(c.inequality));
        mark->QiJian = true;
        EXPECT_EQ(mark->GetDisplayText(), QString::fromUtf8(c.interval));
    }
    // Values to 2 decimals instead of the formulas.
    mark->LeftInfinite = mark->RightInfinite = false;
    mark->InEquR = lt;
    // Evaluated and rounded to 0.33 and 6.28; the left sign is still ≤ from the last row.
    mark->x1Str = QStringLiteral("1/3");
    mark->x2Str = QStringLiteral("2*π");
    mark->ShowAsValue = true;
    mark->UpdateProperty();
    EXPECT_EQ(mark->GetDisplayText(), QStringLiteral("[0.33,6.28)"));
}

TEST(IntervalMark, BracketRingsAndDrag)
{
    TCalculusPage s;
    auto* mark = s.t.Add<TDInEqu>();
    mark->InEquL = QStringLiteral("≤");
    mark->InEquR = QStringLiteral("<");
    mark->HeightValue = 1;
    mark->UpdateProperty();
    const auto nodes = [&] {
        std::vector<TVector3f> p;
        for (const auto& node : mark->Line->Nodes())
            p.push_back(node.Position);
        return p;
    };
    // The polyline sits just above the drawing plane at z=0.001, and its arms run from y=0.05 up
    // to HeightValue 1.
    const float z = 0.001f;
    EXPECT_EQ(nodes(),
              (std::vector<TVector3f>{{-2, 0.05f, z}, {-2, 1, z}, {3, 1, z}, {3, 0.05f, z}}));
    EXPECT_TRUE(mark->RingL1->Visible && mark->RingR1->Visible);
    EXPECT_FALSE(mark->RingL2->Visible); // closed: filled
    EXPECT_TRUE(mark->RingR2->Visible);  // open: hollow

    mark->LeftInfinite = true;
    mark->InEquR = QStringLiteral("≤");
    mark->UpdateProperty();
    // With the left end infinite its arm is gone, and the top starts at -1.5, half a unit right of
    // the left end -2.
    EXPECT_EQ(nodes(), (std::vector<TVector3f>{{-1.5f, 1, z}, {3, 1, z}, {3, 0.05f, z}}));
    EXPECT_FALSE(mark->RingL1->Visible);
    EXPECT_TRUE(mark->RingR1->Visible);

    mark->RightInfinite = true;
    mark->UpdateProperty();
    EXPECT_TRUE(nodes().empty());
    EXPECT_FALSE(mark->RingL1->Visible || mark->RingR1->Visible);

    // The arm of a right-infinite end never gets shorter than 1, and comes back only once
    // the mouse is back past the place where the drag began.
    mark->LeftInfinite = false;
    // Pixels per unit turn unit offsets into mouse coordinates for the drag.
    const double ppu = s.t.View.PixPerUnit();
    mark->TakePress(0, 0, true);
    // Pulling 5 units left holds the width at its minimum of 1 and brings the height to 0. Pulling
    // back only to -4.5 still leaves 1, and only at +0.5 does the width reach about 1.5.
    mark->CloseTo(int(-5 * ppu), int(ppu));
    EXPECT_DOUBLE_EQ(mark->WidthValue, 1.0);
    EXPECT_NEAR(mark->HeightValue, 0, 1e-6);
    mark->CloseTo(int(-4.5 * ppu), int(ppu));
    EXPECT_DOUBLE_EQ(mark->WidthValue, 1.0);
    mark->CloseTo(int(0.5 * ppu), int(ppu));
    EXPECT_NEAR(mark->WidthValue, 1.5, 0.05);
}

TEST(IntervalMark, EndsFollowAVariable)
{
    TCalculusPage s;
    auto* ctrl = s.t.Add<TDAminateCtrl>();
    // a maps ctrl's 0..1 range onto 0..10, so the two draws give x2 = a+1 two different values.
    auto* a = new TDVar(&s.t.Page, ctrl, QStringLiteral("a"));
    a->MinValue = 0;
    a->MaxValue = 10;
    a->tMinValue = 0;
    a->tMaxValue = 1;
    s.t.Page.Add(a);
    auto* mark = s.t.Add<TDInEqu>();
    mark->x2Str = QStringLiteral("a+1");
    std::vector<double> ends;
    for (const double value : {0.0, 1.0}) {
        ctrl->value = value;
        s.t.Page.Draw();
        EXPECT_DOUBLE_EQ(mark->x2, a->ParamValue() + 1);
        ends.push_back(mark->x2);
    }
    EXPECT_NE(ends[0], ends[1]);
}

// --- stored pages

TEST(CalculusPage, SavesAndReopensWithTheTextFormUnderItsOwnKey)
{
    TCalculusPage s;
    TD2Curve* line = s.Graph(QStringLiteral("x"));
    TD2Curve* square = s.Graph(QStringLiteral("x^2"));
    TDPlaneJiFen* region = s.Region(line, square, s.Point(0, 0), s.Point(1, 1), 20);
    // AutoN is switched on after the strips are built. The reopened region shows the tenths of
    // 0..1, 10 strips, with AutoN still set.
    region->AutoN = true;
    auto* surface = s.t.Add<TDPlaneCurve>();
    surface->Obj.Reset(line);
    surface->Curve.Reset(square);
    auto* mark = s.t.Add<TDInEqu>();
    auto* panel = s.t.Add<TDPanel>();
    // The mark shows its text through panel; after reopening, the link is found again through
    // ListedPanel.
    mark->DispPanel.Reset(panel);
    mark->InEquL = QStringLiteral("<");
    mark->InEquR = QStringLiteral("≤");
    mark->x1Str = QStringLiteral("-1");
    mark->x2Str = QStringLiteral("2");
    mark->QiJian = true;
    s.t.Page.UpdateProperty();
    s.t.Page.Draw();
    EXPECT_EQ(panel->DisplayText(), QStringLiteral("(-1,2]"));

    TTestPage copy;
    const auto [saved, resaved] = s.SaveAndReopen(copy);
    // The reopened copy must save to the same text, so loading neither loses nor adds anything.
    EXPECT_EQ(saved, resaved);
    EXPECT_TRUE(saved.contains(QStringLiteral("QiJian=\"")));
    TDInEqu* mark2 = nullptr;
    TDPlaneJiFen* region2 = nullptr;
    TDPlaneCurve* surface2 = nullptr;
    // Takes the first object of each kind in the copy's object order.
    for (TShapeObj* obj : copy.Page.Objects()) {
        if (!mark2)
            mark2 = dynamic_cast<TDInEqu*>(obj);
        if (!region2)
            region2 = dynamic_cast<TDPlaneJiFen*>(obj);
        if (!surface2)
            surface2 = dynamic_cast<TDPlaneCurve*>(obj);
    }
    ASSERT_TRUE(mark2 && region2 && surface2);
    EXPECT_TRUE(mark2->QiJian);
    ASSERT_TRUE(mark2->ListedPanel());
    EXPECT_EQ(mark2->ListedPanel()->DisplayText(), QStringLiteral("(-1,2]"));
    EXPECT_EQ(Strips(*region2), 10);
    EXPECT_TRUE(region2->AutoN);
    // A surface between two curves has two vertices per place, so the reopened count is 2·(n+1)
    // with the original's n.
    EXPECT_EQ(surface2->Mesh->Vertices().size(), std::size_t(2 * (surface->n + 1)));

    // The inequality form leaves the key out.
    mark->QiJian = false;
    pugi::xml_document doc;
    s.t.Page.SaveToNativeXml(doc);
    EXPECT_FALSE(TPage::XmlText(doc).contains(QStringLiteral("QiJian")));
}
