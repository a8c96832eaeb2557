/*
 * Exercises the conic classes TDTuoYuan, TDShuangQiLine, TDParabola and TDPaoWuLine, with their
 * dependents TDPointFocus and TD2LineZhun, on a TTestPage. Each test sets a curve's numbers and
 * orientation, draws, and checks focus positions, the pv entries against the curve's equation,
 * Page.DrawTrace, and the equation text from a TDFunFx panel. The store tests save to XML, parse
 * the text back into a fresh page, save again and compare. They also check that deleting a conic
 * takes its foci and directrices with it.
 */
#include "model/Page.h"
#include "objects/curves/Conics.h"
#include "objects/curves/FormulaPanel.h"
#include "scene/GLLines.h"
#include "support/TestObjects.h"

#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>

namespace {

// Stored in JiaoDianPosition, this value moves the foci onto the y axis, as the focus positions
// and FocusOnY checks below show.
const QString kOnY = QString::fromUtf16(ConicText::OnY);

// z is held to 1e-9, tighter than x and y, because every conic here is expected in the z 0 plane.
void ExpectAt(const TVector4f& v, double x, double y)
{
    EXPECT_NEAR(v.x(), x, 1e-5);
    EXPECT_NEAR(v.y(), y, 1e-5);
    EXPECT_NEAR(v.z(), 0, 1e-9);
}

// Each call adds another TDFunFx panel bound to the object; UpdateDisplayText builds the text
// before it is read.
QString EquationOf(TTestPage& t, TDTrace* object)
{
    auto* panel = t.Add<TDFunFx>(object);
    panel->UpdateDisplayText();
    return panel->DisplayText();
}

// Bounds start inverted, so the first node sets all four; with no nodes they stay inverted.
struct TExtent {
    float MinX = 1e9f, MaxX = -1e9f, MinY = 1e9f, MaxY = -1e9f;
};

TExtent ExtentOf(const TDTrace& trace)
{
    TExtent e;
    for (const TVector4f& v : trace.pv) {
        e.MinX = std::min(e.MinX, v.x());
        e.MaxX = std::max(e.MaxX, v.x());
        e.MinY = std::min(e.MinY, v.y());
        e.MaxY = std::max(e.MaxY, v.y());
    }
    return e;
}

// Counts entries whose w is exactly 1. The tests treat this as the number of separate pieces: 1
// for a TDTuoYuan and 2 for a TDShuangQiLine.
int PieceCount(const TDTrace& trace)
{
    return int(std::ranges::count_if(trace.pv, [](const TVector4f& v) { return v.w() == 1.0f; }));
}

} // namespace

// c squared is the larger semi-axis squared minus the smaller: 5 and 3 give 25 - 9 = 16, so c = 4,
// and 2.5 and 1.5 give 6.25 - 2.25 = 4, so c = 2. When B is the larger, the foci move to the other
// axis, so (3, 5) on x matches (5, 3) on y.
TEST(ConicGeometry, EllipseFociVerticesAndEquationInBothOrientations)
{
    struct TCase {
        double A, B;
        bool OnY;
        double FocusX, FocusY; // of focus 2; focus 1 is its mirror
        double SemiX, SemiY;
        const char* Equation;
    };
    const TCase cases[] = {
        {5, 3, false, 4, 0, 5, 3, "x^2/25+y^2/9=1"},
        {5, 3, true, 0, 4, 3, 5, "x^2/9+y^2/25=1"},
        // b the larger semi-axis: the foci stay on the major axis.
        {3, 5, false, 0, 4, 3, 5, "x^2/9+y^2/25=1"},
        {3, 5, true, 4, 0, 5, 3, "x^2/25+y^2/9=1"},
        {2.5, 1.5, false, 2, 0, 2.5, 1.5, "x^2/6.25+y^2/2.25=1"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Equation);
        TTestPage t;
        auto* ellipse = t.Add<TDTuoYuan>(c.A, c.B);
        if (c.OnY)
            ellipse->JiaoDianPosition = kOnY;
        auto* f1 = t.Add<TDPointFocus>(ellipse, 1);
        auto* f2 = t.Add<TDPointFocus>(ellipse, 2);
        t.Page.Draw();
        ExpectAt(f1->Position(), -c.FocusX, -c.FocusY);
        ExpectAt(f2->Position(), c.FocusX, c.FocusY);
        const TExtent e = ExtentOf(*ellipse);
        EXPECT_NEAR(e.MaxX, c.SemiX, 1e-4);
        EXPECT_NEAR(e.MinX, -c.SemiX, 1e-3);
        EXPECT_NEAR(e.MaxY, c.SemiY, 1e-3);
        EXPECT_NEAR(e.MinY, -c.SemiY, 1e-3);
        EXPECT_EQ(PieceCount(*ellipse), 1);
        // Every node must satisfy x^2/SemiX^2 + y^2/SemiY^2 = 1.
        for (const TVector4f& v : ellipse->pv)
            EXPECT_NEAR(v.x() * v.x() / (c.SemiX * c.SemiX) + v.y() * v.y() / (c.SemiY * c.SemiY),
                        1.0, 1e-5);
        EXPECT_EQ(EquationOf(t, ellipse), QString::fromUtf8(c.Equation));
    }
}

// With no arguments the first and last nodes both lie at (5, 0), so the start is repeated to close
// the curve. DrawTrace holds one entry more than pv, the Eof marker.
TEST(ConicGeometry, EllipseSamplesCloseTheCurveAndEndOnTheirLastEntry)
{
    TTestPage t;
    auto* ellipse = t.Add<TDTuoYuan>();
    ellipse->Draw();
    EXPECT_EQ(ellipse->Text(), QStringLiteral("椭圆1"));
    const std::vector<D3point>& buffer = t.Page.DrawTrace;
    ASSERT_EQ(buffer.size(), 161u);
    EXPECT_TRUE(buffer.back().Eof);
    ASSERT_EQ(ellipse->pv.size(), 160u);
    ExpectAt(ellipse->pv.front(), 5, 0);
    ExpectAt(ellipse->pv.back(), 5, 0);
}

// The default semi-axes 3 and 4 give c = 5 from 9 + 16, so the foci sit at ±5. The box has half
// sizes 3 and 4, and the asymptotes have slope 4/3. With the foci on y the two half sizes swap.
TEST(ConicGeometry, HyperbolaFociBoxAsymptotesAndBranches)
{
    for (const bool onY : {false, true}) {
        SCOPED_TRACE(onY ? "on y" : "on x");
        TTestPage t;
        auto* h = t.Add<TDShuangQiLine>();
        if (onY)
            h->JiaoDianPosition = kOnY;
        h->ShowBox = true;
        h->ShowJianJinLine = true;
        auto* f1 = t.Add<TDPointFocus>(h, 1);
        auto* f2 = t.Add<TDPointFocus>(h, 2);
        t.Page.Draw();
        ExpectAt(f1->Position(), onY ? 0 : -5, onY ? -5 : 0);
        ExpectAt(f2->Position(), onY ? 0 : 5, onY ? 5 : 0);

        // (u, v): the box's half width and half height.
        const float u = onY ? 4 : 3, v = onY ? 3 : 4;
        const std::vector<TGLLinesNode>& box = h->Lbox->Nodes();
        ASSERT_EQ(box.size(), 4u);
        const TVector3f corners[] = {{u, -v, 0}, {u, v, 0}, {-u, v, 0}, {-u, -v, 0}};
        for (std::size_t i = 0; i < 4; ++i)
            EXPECT_EQ(box[i].Position, corners[i]);
        EXPECT_EQ(h->Lbox->SplineMode(), TGLLineSplineMode::Loop);
        const std::vector<TGLLinesNode>& asym = h->LJianjin->Nodes();
        ASSERT_EQ(asym.size(), 4u);
        for (std::size_t i = 0; i < 4; i += 2) {
            const TVector3f d = asym[i + 1].Position - asym[i].Position;
            EXPECT_NEAR(std::fabs(d.y() / d.x()), v / u, 1e-6) << "slope of asymptote " << i;
            EXPECT_NEAR(asym[i].Position.x() + asym[i + 1].Position.x(), 0, 1e-6);
        }

        // Two branches, every node on the curve, the vertices at distance a = 3.
        EXPECT_EQ(PieceCount(*h), 2);
        for (const TVector4f& n : h->pv) {
            const double along = onY ? n.y() : n.x(), across = onY ? n.x() : n.y();
            // The tolerance grows with along squared, as both terms do, so nodes far out on a
            // branch get room for the larger absolute error.
            EXPECT_NEAR(along * along / 9 - across * across / 16, 1.0, 1e-3 * (1 + along * along));
            EXPECT_GE(std::fabs(along), 3 - 1e-5);
        }
        EXPECT_EQ(EquationOf(t, h), onY ? "y^2/9-x^2/16=1" : "x^2/9-y^2/16=1");

        // The next Draw must empty both node lists rather than keep the old ones.
        h->ShowBox = h->ShowJianJinLine = false;
        h->Draw();
        EXPECT_TRUE(h->Lbox->Nodes().empty());
        EXPECT_TRUE(h->LJianjin->Nodes().empty());
    }
}

// A zero first semi-axis with a second of 4 must give every sample x exactly 0, with 122 entries
// ending in Eof.
TEST(ConicGeometry, HyperbolaWithoutSemiAxisPutsEverySampleOnTheYAxis)
{
    TTestPage t;
    auto* h = t.Add<TDShuangQiLine>(0.0, 4.0);
    h->Draw();
    ASSERT_EQ(t.Page.DrawTrace.size(), 122u);
    EXPECT_TRUE(t.Page.DrawTrace.back().Eof);
    for (const D3point& s : t.Page.DrawTrace) {
        if (!s.Eof) {
            EXPECT_EQ(s.x, 0);
        }
    }
}

// A parabola's directrix lies p/2 beyond the vertex, on the side opposite the opening: down with p
// 2 at y = 1, left with 3 at x = 1.5, up with 1 at y = -0.5, right with 4 at x = -2. The default
// TDTuoYuan has a 5 and c 4, so its directrices are at ±25/4 = ±6.25, index 1 on the negative
// side. The default TDShuangQiLine has a 3 and c 5, so its index 1 directrix is at -9/5 = -1.8.
TEST(ConicGeometry, DirectricesOfEveryConic)
{
    struct TCase {
        const char* Name;
        TDYuanZhuiCurve* Curve;
        int Index;
        // The directrix x = D (Vertical) or y = D.
        bool Vertical;
        double D;
    };
    TTestPage t;
    auto* down = t.Add<TDParabola>(QString::fromUtf16(ConicText::Down), 2.0);
    auto* left = t.Add<TDParabola>(QString::fromUtf16(ConicText::Left), 3.0);
    auto* up = t.Add<TDParabola>(QString::fromUtf16(ConicText::Up), 1.0);
    auto* right = t.Add<TDParabola>(QString::fromUtf16(ConicText::Right), 4.0);
    auto* ellipse = t.Add<TDTuoYuan>();
    auto* tall = t.Add<TDTuoYuan>();
    tall->JiaoDianPosition = kOnY;
    auto* h = t.Add<TDShuangQiLine>();
    const TCase cases[] = {
        {"down", down, 1, false, 1},
        {"left", left, 1, true, 1.5},
        {"up", up, 1, false, -0.5},
        {"right", right, 1, true, -2},
        {"ellipse 1", ellipse, 1, true, -6.25},
        {"ellipse 2", ellipse, 2, true, 6.25},
        {"tall", tall, 2, false, 6.25},
        {"hyperbola", h, 1, true, -1.8},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        c.Curve->ShowZhunXian = true;
        auto* line = t.Add<TD2LineZhun>(c.Curve, c.Index);
        line->Draw();
        // A vertical directrix x = D is read from coordinate 0 of both ends, a horizontal one from
        // coordinate 1.
        const int along = c.Vertical ? 0 : 1;
        EXPECT_NEAR(line->Va()[along], c.D, 1e-5);
        EXPECT_NEAR(line->Vb()[along], c.D, 1e-5);
        EXPECT_GT(line->GetLength(), 1);
    }
    // The parabola's directrix spans the line's own x range; right opening runs downwards.
    auto* spanned = t.Add<TD2LineZhun>(down, 1);
    spanned->Draw();
    ExpectAt(spanned->Va(), 0, 1);
    ExpectAt(spanned->Vb(), 5, 1);
    auto* downwards = t.Add<TD2LineZhun>(right, 1);
    downwards->Draw();
    EXPECT_GT(downwards->Va().y(), downwards->Vb().y());

    // Without ShowZhunXian the line keeps its last state.
    down->p = 6;
    down->ShowZhunXian = false;
    // p 6 would move this directrix to y = 3, so finding it still at y = 1 shows the draw left it
    // alone.
    spanned->Draw();
    ExpectAt(spanned->Va(), 0, 1);
}

// The focus lies p/2 from the vertex towards the opening, and the equation's coefficient is 2p:
// down with p 2 gives (0, -1) and x^2=-4y, and left with p 1.5 gives (-0.75, 0) and y^2=-3x.
TEST(ConicGeometry, ParabolaByParameterFocusSamplesAndEquation)
{
    struct TCase {
        const char16_t* Direction;
        double P;
        double FocusX, FocusY;
        const char* Equation;
    };
    const TCase cases[] = {
        {ConicText::Down, 2, 0, -1, "x^2=-4y"},
        {ConicText::Up, 2, 0, 1, "x^2=4y"},
        {ConicText::Left, 1.5, -0.75, 0, "y^2=-3x"},
        {ConicText::Right, 1.5, 0.75, 0, "y^2=3x"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Equation);
        TTestPage t;
        auto* parabola = t.Add<TDParabola>(QString::fromUtf16(c.Direction), c.P);
        auto* focus = t.Add<TDPointFocus>(parabola, 1);
        t.Page.Draw();
        EXPECT_EQ(focus->Text(), QStringLiteral("F1"));
        ExpectAt(focus->Position(), c.FocusX, c.FocusY);
        EXPECT_EQ(EquationOf(t, parabola), QString::fromUtf8(c.Equation));
        // Every node at equal distance from the focus and the directrix.
        ASSERT_GT(parabola->pv.size(), 100u);
        for (const TVector4f& v : parabola->pv) {
            const double dx = v.x() - c.FocusX, dy = v.y() - c.FocusY;
            const double toFocus = std::sqrt(dx * dx + dy * dy);
            // The directrix mirrors the focus through the vertex at the origin, so a node's
            // distance to it is |y + FocusY| for a vertical opening.
            const double toDirectrix =
                parabola->Vertical() ? std::fabs(v.y() + c.FocusY) : std::fabs(v.x() + c.FocusX);
            EXPECT_NEAR(toFocus, toDirectrix, 1e-4);
        }
    }
    TTestPage t;
    auto* gone = t.Add<TDParabola>(QString::fromUtf16(ConicText::Up), 1.0);
    gone->SetExists(false);
    EXPECT_EQ(EquationOf(t, gone), QStringLiteral("方程不存在"));
}

// Samples step by 5/160, each carrying y = 2x^2 + 3x + 1. With xMin equal to xMax the first sample
// falls back to x = -5.
TEST(ConicGeometry, QuadraticSamplesAndEquationTexts)
{
    TTestPage t;
    auto* q = t.Add<TDPaoWuLine>(2.0, 3.0, 1.0);
    q->Draw();
    const std::vector<D3point>& buffer = t.Page.DrawTrace;
    ASSERT_EQ(buffer.size(), 160u);
    EXPECT_TRUE(buffer.back().Eof);
    EXPECT_DOUBLE_EQ(buffer[1].x, 5.0 / 160);
    EXPECT_DOUBLE_EQ(buffer[1].y, 2 * std::pow(5.0 / 160, 2) + 3 * 5.0 / 160 + 1);
    q->xMin = q->xMax = 0;
    q->Draw();
    EXPECT_DOUBLE_EQ(buffer[0].x, -5);
    // A damaged stored sample count stays within bounds.
    q->PointCount = 2000000000;
    q->Draw();
    // The stored count is capped at 100000 entries, and a count of 1 still yields 2.
    EXPECT_EQ(buffer.size(), 100000u);
    q->PointCount = 1;
    q->Draw();
    EXPECT_EQ(buffer.size(), 2u);

    struct TCase {
        double A, B, C;
        const char* Text;
    };
    // A coefficient of 1 or -1 shows as its sign alone, zero terms are dropped, a negative term
    // joins with its minus sign, and all three zero give 0.
    const TCase cases[] = {
        {2, 3, 1, "2x^2+3x+1"},   {1, 1, 0, "x^2+x"},   {1, 0, 1, "x^2+1"},
        {2, -3, -1, "2x^2-3x-1"}, {-1, 0, 4, "-x^2+4"}, {0, -1, 0.5, "-x+0.5"},
        {0, 0, 0, "0"},
    };
    for (const TCase& c : cases) {
        auto* curve = t.Add<TDPaoWuLine>(c.A, c.B, c.C);
        EXPECT_EQ(EquationOf(t, curve), QString::fromUtf8(c.Text));
    }
}

// Semi-axes 6 and 2 with the foci on y put focus 2 at (0, √(36 - 4)) = (0, √32), which is checked
// after loading. Saving the loaded page must give identical text.
TEST(ConicStore, EveryClassRoundTripsWithItsReferences)
{
    TTestPage t;
    auto* ellipse = t.Add<TDTuoYuan>(6.0, 2.0);
    ellipse->JiaoDianPosition = kOnY;
    ellipse->ShowZhunXian = true;
    auto* h = t.Add<TDShuangQiLine>(2.0, 1.5);
    h->ShowBox = true;
    h->ShowJianJinLine = true;
    auto* q = t.Add<TDPaoWuLine>(-1.0, 2.0, 3.5);
    auto* parabola = t.Add<TDParabola>(QString::fromUtf16(ConicText::Left), 2.5);
    t.Add<TDPointFocus>(ellipse, 2);
    t.Add<TD2LineZhun>(h, 1);
    t.Add<TDPointFocus>(parabola, 1);
    t.Page.Draw();
    pugi::xml_document doc;
    t.Page.SaveToNativeXml(doc);
    const QString text = TPage::XmlText(doc);
    EXPECT_FALSE(text.contains(QStringLiteral("在x轴"))) << "the table's default is not written";

    TTestPage r;
    pugi::xml_document in;
    TPage::ParseXml(text.toUtf8(), in);
    r.Page.LoadFromNativeXml(in, true);
    ASSERT_EQ(r.Page.Count(), t.Page.Count());
    // Items come back in the order they were added.
    auto* ellipse2 = dynamic_cast<TDTuoYuan*>(r.Page.Items(0));
    auto* h2 = dynamic_cast<TDShuangQiLine*>(r.Page.Items(1));
    auto* q2 = dynamic_cast<TDPaoWuLine*>(r.Page.Items(2));
    auto* parabola2 = dynamic_cast<TDParabola*>(r.Page.Items(3));
    auto* focus2 = dynamic_cast<TDPointFocus*>(r.Page.Items(4));
    auto* line2 = dynamic_cast<TD2LineZhun*>(r.Page.Items(5));
    ASSERT_TRUE(ellipse2 && h2 && q2 && parabola2 && focus2 && line2);
    EXPECT_DOUBLE_EQ(ellipse2->a, 6);
    EXPECT_DOUBLE_EQ(ellipse2->b, 2);
    EXPECT_TRUE(ellipse2->FocusOnY());
    EXPECT_TRUE(ellipse2->ShowZhunXian);
    EXPECT_FALSE(h2->FocusOnY());
    EXPECT_TRUE(h2->ShowBox);
    EXPECT_TRUE(h2->ShowJianJinLine);
    EXPECT_DOUBLE_EQ(q2->c, 3.5);
    EXPECT_DOUBLE_EQ(q2->a, -1);
    EXPECT_EQ(q2->PenColor(), q->PenColor());
    EXPECT_DOUBLE_EQ(parabola2->p, 2.5);
    EXPECT_EQ(parabola2->Direction, QString::fromUtf16(ConicText::Left));
    EXPECT_EQ(focus2->Curve.Get(), ellipse2);
    EXPECT_EQ(focus2->Pointindex, 2);
    EXPECT_EQ(line2->Curve.Get(), h2);
    EXPECT_EQ(line2->Pointindex, 1);
    ExpectAt(focus2->Position(), 0, std::sqrt(32.0));
    pugi::xml_document again;
    r.Page.SaveToNativeXml(again);
    EXPECT_EQ(TPage::XmlText(again).toStdString(), text.toStdString());
}

// TShapeRef turns false once its object leaves the page. Deleting the TDShuangQiLine removes its
// focus and directrix, while the TDTuoYuan's focus stays.
TEST(ConicStore, FociAndDirectricesLeaveWithTheirConic)
{
    TTestPage t;
    auto* h = t.Add<TDShuangQiLine>();
    TShapeRef<TDPointFocus> focus(t.Add<TDPointFocus>(h, 1));
    TShapeRef<TD2LineZhun> line(t.Add<TD2LineZhun>(h, 2));
    auto* other = t.Add<TDTuoYuan>();
    TShapeRef<TDPointFocus> kept(t.Add<TDPointFocus>(other, 1));
    h->SetSelected(true);
    t.Page.DeleteSelected();
    EXPECT_FALSE(focus);
    EXPECT_FALSE(line);
    EXPECT_TRUE(kept);
}
