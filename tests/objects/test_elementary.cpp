/*
 * Tests for the elementary function graphs (exponential, logarithm, power, sine, cosine, tangent,
 * cotangent). Each graph is added to a test page and rebuilt. Its samples are then checked in two
 * places: in the page's draw buffer, and in its own node list pv, where a w of 1 opens a new drawn
 * piece. Further tests save a page holding every such class to native XML, read it back and save
 * it again to compare the texts. Others check that deleting a coordinate system removes the graphs
 * bound to it, and which equation texts a formula panel shows for each kind.
 */
#include "model/Page.h"
#include "objects/curves/Axes.h"
#include "objects/curves/ElementaryGraphs.h"
#include "objects/curves/FormulaPanel.h"
#include "support/TestObjects.h"

#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <cmath>
#include <numbers>

namespace {

// The samples of the page's buffer in front of its end mark.
std::vector<D3point> Samples(const TPage& page)
{
    // Copies samples in order and stops at the first one flagged Eof, so whatever the buffer holds
    // after that mark is left out; for 2^x the buffer has 162 entries but only 126 samples.
    std::vector<D3point> samples;
    for (const D3point& s : page.DrawTrace) {
        // If the first entry is the mark, the result is empty; if a buffer has no mark at all, it
        // is copied whole.
        if (s.Eof)
            break;
        samples.push_back(s);
    }
    return samples;
}

// Indexes of the nodes that open a piece.
std::vector<std::size_t> PieceStarts(const TDTrace& trace)
{
    std::vector<std::size_t> starts;
    // This is an exact float comparison on w, so a node that continues a piece must carry any
    // value other than 1.
    for (std::size_t i = 0; i < trace.pv.size(); ++i)
        if (trace.pv[i].w() == 1.0f)
            starts.push_back(i);
    return starts;
}

} // namespace

TEST(ElementarySampling, ExponentialAndLogarithmGrids)
{
    TTestPage t;
    // Base 2 samples from x = -5.625 to x = 10 in steps of 0.125: 15.625 / 0.125 = 125 steps,
    // which gives the 126 samples and 126 nodes checked below.
    auto* exp = t.Add<TDExpLine>(2.0);
    exp->Rebuild();
    ASSERT_EQ(t.Page.DrawTrace.size(), 162u);
    std::vector<D3point> s = Samples(t.Page);
    ASSERT_EQ(s.size(), 126u);
    EXPECT_DOUBLE_EQ(s.front().x, -5.625);
    EXPECT_NEAR(s.front().y, std::pow(2, -5.625), 1e-12);
    EXPECT_DOUBLE_EQ(s.back().x, 10);
    EXPECT_NEAR(s.back().y, 1024, 1e-9);
    EXPECT_EQ(exp->pv.size(), 126u);
    // Only node 0 opens a piece, so the whole curve is drawn as one piece.
    EXPECT_EQ(PieceStarts(*exp), std::vector<std::size_t>{0});

    // After this Rebuild the buffer's front samples are the logarithm's, and they lie on the
    // exponential's grid with x and y swapped.
    auto* log = t.Add<TDLogLine>(2.0);
    log->Rebuild();
    s = Samples(t.Page);
    ASSERT_EQ(s.size(), 125u) << "the logarithm marks its last sample as the end";
    EXPECT_NEAR(s.front().x, std::pow(2, -5.625), 1e-12);
    EXPECT_DOUBLE_EQ(s.front().y, -5.625);
}

TEST(ElementarySampling, UndefinedSamplesAreSkipped)
{
    TTestPage t;
    // a^x of a negative base is undefined everywhere: no nodes, nothing drawn.
    for (TDTrace* graph : {static_cast<TDTrace*>(t.Add<TDExpLine>(-2.0)),
                           static_cast<TDTrace*>(t.Add<TDLogLine>(-2.0))}) {
        // Both graphs are rebuilt in turn on the same page, so each buffer check concerns the
        // graph that was just rebuilt.
        graph->Rebuild();
        EXPECT_TRUE(graph->pv.empty()) << graph->ClassName();
        // The buffer still holds one sample ahead of the end mark, and that sample is flagged not
        // valid.
        EXPECT_FALSE(Samples(t.Page).front().valid);
    }
}

TEST(ElementarySampling, TangentBreaksAtEveryPole)
{
    TTestPage t;
    auto* tan = t.Add<TDTan>(0.01); // small amplitude: the jumps alone would not split it
    tan->Rebuild();
    // The buffer holds 302 entries: 301 samples followed by one more entry.
    ASSERT_EQ(t.Page.DrawTrace.size(), 302u);
    ASSERT_EQ(Samples(t.Page).size(), 301u);
    // Poles at pi/2 + k pi inside -10 .. 10: k = -3 .. 2, six of them, seven pieces.
    const std::vector<std::size_t> starts = PieceStarts(*tan);
    ASSERT_EQ(starts.size(), 7u);
    // Each break must straddle a pole. ceil((x - pi/2) / pi) gives the first k for which pi/2 + k
    // pi lies at or above x. For example, before = 1.5 gives (1.5 - 1.5708) / 3.1416 ≈ -0.02, ceil
    // gives 0, so the pole is 1.5708 and after must lie above it.
    for (std::size_t k = 1; k < starts.size(); ++k) {
        const float before = tan->pv[starts[k] - 1].x();
        const float after = tan->pv[starts[k]].x();
        const double pole =
            std::ceil((before - std::numbers::pi / 2) / std::numbers::pi) * std::numbers::pi +
            std::numbers::pi / 2;
        EXPECT_LT(before, pole);
        EXPECT_GT(after, pole);
    }
    // LineDummy's count matches the seven pieces.
    EXPECT_EQ(tan->LineDummy->Count(), 7);

    // The cotangent's poles lie at k pi, 0 among them, shifted by a phase of 90 degrees.
    auto* ctg = t.Add<TDCtg>(1.0, 1.0, 90.0);
    // The phase is added as in cos(2x + 90°), so cot(x + 90°) = -tan x. The poles move to pi/2 + k
    // pi, which gives the same seven pieces as the tangent.
    ctg->Rebuild();
    EXPECT_EQ(PieceStarts(*ctg).size(), 7u);
}

TEST(ElementarySampling, SineAndCosineAreDrawnInOnePiece)
{
    TTestPage t;
    // Amplitude 2, factor 1, phase 0, checked to 1e-4 against the float nodes; with no poles the
    // 301 nodes form one piece.
    auto* sin = t.Add<TDSin>(2.0, 1.0, 0.0);
    sin->Rebuild();
    ASSERT_EQ(sin->pv.size(), 301u);
    EXPECT_EQ(PieceStarts(*sin), std::vector<std::size_t>{0});
    for (const TVector4f& node : sin->pv)
        EXPECT_NEAR(node.y(), 2 * std::sin(node.x()), 1e-4);

    auto* cos = t.Add<TDCos>(1.0, 2.0, 90.0); // cos(2x + 90°) = -sin 2x
    cos->Rebuild();
    ASSERT_EQ(cos->pv.size(), 301u);
    for (const TVector4f& node : cos->pv)
        EXPECT_NEAR(node.y(), -std::sin(2 * node.x()), 1e-4);
}

TEST(ElementarySampling, PowerGridsFollowTheExponent)
{
    // S is the exponent text set on the graph and Stored is the exponent given at construction;
    // the other fields are the expected results.
    struct TCase {
        const char* S;
        double Stored;
        std::size_t Count;
        double FirstX, LastX;
        double YAtMinus8; // NAN: -8 is not on the grid
    };
    // Traced at x = -8: "1/3" gives -2, the real cube root, and "2/3" gives ((-8)^2)^(1/3) = 4.
    // "a/b" falls back to the stored 3, giving -512, and "2" falls back to the stored -1, giving
    // -0.125. 161 samples over -10..10 means steps of 0.125, and 81 samples over 0..20 means steps
    // of 0.25.
    const TCase cases[] = {
        {"2/3", 0, 161, -10, 10, 4},     // |x|^(2/3) on both sides
        {"1/3", 0, 161, -10, 10, -2},    // odd root keeps the sign
        {"1/2", 0, 81, 0, 20, NAN},      // even root: from 0 to 20
        {"2", -1, 160, -10, 10, -0.125}, // no fraction: the stored -1, without x = 0
        {"a/b", 3, 161, -10, 10, -512},  // no numbers: the stored exponent
        {"/", 0, 161, -10, 10, -8},      // empty parts read as 1
    };
    // Each case gets a fresh page, so no buffer carries over from the case before.
    for (const TCase& c : cases) {
        TTestPage t;
        auto* power = t.Add<TDMiExpLine>(c.Stored);
        power->S = c.S;
        power->Rebuild();
        const std::vector<D3point> s = Samples(t.Page);
        ASSERT_EQ(s.size(), c.Count) << c.S;
        // In every case the buffer holds five entries beyond the samples.
        EXPECT_EQ(t.Page.DrawTrace.size(), c.Count + 5) << c.S;
        EXPECT_DOUBLE_EQ(s.front().x, c.FirstX) << c.S;
        EXPECT_DOUBLE_EQ(s.back().x, c.LastX) << c.S;
        if (!std::isnan(c.YAtMinus8)) {
            // Looks for a sample whose x is exactly -8, so -8 must lie on the grid.
            const auto at = std::ranges::find(s, -8.0, &D3point::x);
            ASSERT_NE(at, s.end()) << c.S;
            EXPECT_NEAR(at->y, c.YAtMinus8, 1e-9) << c.S;
        }
    }
}

TEST(ElementarySampling, NegativeExponentBreaksAtZero)
{
    TTestPage t;
    // With exponent -1 there is no node at x = 0; the neighbours at -0.125 and 0.125 end up in
    // separate pieces.
    auto* power = t.Add<TDMiExpLine>(-1.0);
    power->S = "-1/1";
    power->Rebuild();
    const std::vector<std::size_t> starts = PieceStarts(*power);
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_FLOAT_EQ(power->pv[starts[1] - 1].x(), -0.125f);
    EXPECT_FLOAT_EQ(power->pv[starts[1]].x(), 0.125f);
}

TEST(ElementaryStore, KeysOfEveryClassRoundTrip)
{
    TTestPage t;
    // Graphs added while the coordinate system is in the selection are bound to it, as exp->Axe()
    // checks below.
    auto* axe = t.Add<TDAxe>();
    t.Page.SelectList.push_back(axe);
    auto* exp = t.Add<TDExpLine>(2.5);
    exp->xMinS = "-3";
    exp->xMaxS = "4";
    exp->ShowArea = true;
    exp->AreaN = 12;
    t.Add<TDLogLine>(3.0);
    auto* power = t.Add<TDMiExpLine>(0.5);
    power->S = "1/2";
    t.Add<TDSin>(2.0, 3.0, 30.0);
    t.Add<TDCos>(-1.0, 0.5, 0.0);
    t.Add<TDTan>(1.5, 2.0, -45.0);
    t.Add<TDCtg>(0.5, 1.0, 10.0);
    t.Add<TDExp>(4.0);
    auto* z = t.Add<T3DObj>();
    z->z = 2.25;
    t.Page.SelectList.clear();
    EXPECT_EQ(exp->Axe(), axe);
    for (TShapeObj* obj : t.Page.Objects())
        obj->Draw();
    pugi::xml_document doc;
    t.Page.SaveToNativeXml(doc);
    const QString text = TPage::XmlText(doc);

    TTestPage r;
    pugi::xml_document in;
    TPage::ParseXml(text.toUtf8(), in);
    r.Page.LoadFromNativeXml(in, true);
    // The same count and the same class at every index shows that the order of objects survives
    // the round trip.
    ASSERT_EQ(r.Page.Count(), t.Page.Count());
    for (int i = 0; i < t.Page.Count(); ++i)
        EXPECT_STREQ(r.Page.Items(i)->ClassName(), t.Page.Items(i)->ClassName());
    // Indexes follow the order of Add: the coordinate system is 0, the exponential 1, the tangent
    // 6.
    auto* exp2 = dynamic_cast<TDExpLine*>(r.Page.Items(1));
    ASSERT_NE(exp2, nullptr);
    // The restored link points to the read page's coordinate system, not to the original one.
    EXPECT_EQ(exp2->Axe(), r.Page.Items(0));
    EXPECT_DOUBLE_EQ(exp2->a, 2.5);
    EXPECT_EQ(exp2->xMinS, "-3");
    EXPECT_EQ(exp2->xMaxS, "4");
    EXPECT_TRUE(exp2->ShowArea);
    EXPECT_EQ(exp2->AreaN, 12);
    EXPECT_EQ(exp2->Text(), exp->Text());
    EXPECT_EQ(dynamic_cast<TDMiExpLine*>(r.Page.Items(3))->S, "1/2");
    auto* tan2 = dynamic_cast<TDTan*>(r.Page.Items(6));
    ASSERT_NE(tan2, nullptr);
    EXPECT_DOUBLE_EQ(tan2->A, 1.5);
    EXPECT_DOUBLE_EQ(tan2->w, 2);
    EXPECT_DOUBLE_EQ(tan2->x0, -45);
    EXPECT_DOUBLE_EQ(dynamic_cast<TDExp*>(r.Page.Items(8))->a, 4);
    EXPECT_DOUBLE_EQ(dynamic_cast<T3DObj*>(r.Page.Items(9))->z, 2.25);
    // A second save of the read page must give identical text, so every key that is written is
    // also read back.
    pugi::xml_document again;
    r.Page.SaveToNativeXml(again);
    EXPECT_EQ(TPage::XmlText(again).toStdString(), text.toStdString());
}

TEST(ElementaryStore, GraphFollowsItsCoordinateSystemOffThePage)
{
    TTestPage t;
    auto* axe = t.Add<TDAxe>();
    auto* free = t.Add<TDSin>();
    auto* bound = t.Add<TDSin>();
    // Only bound is tied to the coordinate system; free has none.
    bound->SetAxe(axe);
    EXPECT_TRUE(free->Valid());
    EXPECT_TRUE(bound->Valid());
    // After the delete, boundRef tests false, and the raw pointer bound is not used again.
    TShapeRef<TDSin> boundRef(bound);
    axe->SetSelected(true);
    t.Page.DeleteSelected();
    EXPECT_TRUE(t.Page.HasObj(free)) << "a graph without a coordinate system stays";
    EXPECT_FALSE(boundRef) << "the cascade removes the bound graph";
}

TEST(ElementaryEquations, TextsOfEveryKind)
{
    TTestPage t;
    struct TCase {
        TDTrace* Graph;
        const char* Text;
    };
    // The stored exponent is 0, but with S = "1/2" the panel prints x^0.5 once the graph has been
    // rebuilt.
    auto* fraction = t.Add<TDMiExpLine>(0.0);
    fraction->S = "1/2";
    fraction->Rebuild();
    // A factor of 1 is left out, and -1 keeps only its sign: tan with factor -1 prints tan(-x),
    // and amplitude -1 prints -Cos.
    const TCase cases[] = {
        {t.Add<TDSin>(), "y=Sin(x)"},
        {t.Add<TDSin>(2.0, 3.0, 30.0), "y=2Sin(3x+30)"},
        {t.Add<TDCos>(-1.0, 0.5, -45.0), "y=-Cos(0.5x-45)"},
        {t.Add<TDTan>(1.0, -1.0, 0.0), "y=tan(-x)"},
        {t.Add<TDCtg>(-2.5, 2.0, 60.0), "y=-2.5cot(2x+60)"},
        {t.Add<TDExpLine>(2.0), "y=2^x"},
        {t.Add<TDExpLine>(0.5), "y=0.5^x"},
        {t.Add<TDLogLine>(10.0), "y=log(10,x)"},
        {t.Add<TDMiExpLine>(-2.0), "y=x^-2"},
        {fraction, "y=x^0.5"},
    };
    for (const TCase& c : cases) {
        // Each panel's text is its graph's text with a fixed suffix added.
        auto* panel = t.Add<TDFunFx>(c.Graph);
        panel->UpdateDisplayText();
        EXPECT_EQ(panel->DisplayText(), QString::fromUtf8(c.Text));
        EXPECT_EQ(panel->Text(), c.Graph->Text() + QStringLiteral("方程"));
    }
    // A bare base class has no equation: the text stays as it was.
    auto* other = t.Add<TDFunFx>(t.Add<TDTriAngFun>());
    other->SetDisplayText("kept");
    other->UpdateDisplayText();
    EXPECT_EQ(other->DisplayText(), "kept");
}
