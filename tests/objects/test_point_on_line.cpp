// The point that slides on a line: its place at k (on the extension past either end), a
// drag onto a vertical line, the line it answers for, its life with the line, and its
// stored keys.

#include "objects/constructions/ConstructedPoints.h"
#include "objects/points/Line2P.h"
#include "support/TestObjects.h"

#include <gtest/gtest.h>

#include <pugixml.hpp>

namespace {

// Compares x, y and z of the point's position, each within the tolerance; the ASSERT_NE only
// returns from this helper, so the calling test goes on after a null point.
void ExpectAt(const TDPoint* p, const TVector3f& expected, float tolerance = 1e-4f)
{
    ASSERT_NE(p, nullptr);
    EXPECT_NEAR(p->Position().x(), expected.x(), tolerance);
    EXPECT_NEAR(p->Position().y(), expected.y(), tolerance);
    EXPECT_NEAR(p->Position().z(), expected.z(), tolerance);
}

TEST(PointOnLine, SitsAtKOfItsLineAndFollowsIt)
{
    TTestPage t;
    auto* a = t.Add<TDPoint>(TVector4f(0, 0, 0, 0));
    auto* b = t.Add<TDPoint>(TVector4f(4, 2, 0, 0));
    auto* ab = t.Add<TDLine2P>(a, b);
    auto* other = t.Add<TDLine2P>(b, a);
    auto* on = t.Add<TDPointOnLine>(ab);
    // A point added to a line starts at k = 0.5, the middle of A (0,0) and B (4,2), which is
    // (2,1).
    EXPECT_DOUBLE_EQ(on->k, 0.5);
    ExpectAt(on, {2, 1, 0});
    const struct {
        double K;
        TVector3f At;
    } cases[] = {{0, {0, 0, 0}}, {1.5, {6, 3, 0}}, {-0.25, {-1, -0.5f, 0}}};
    for (const auto& c : cases) {
        on->k = c.K;
        on->Draw();
        ExpectAt(on, c.At);
    }
    // Moving B to (0,8) and drawing the page recomputes the point from its kept k = −0.25: −0.25 ×
    // (0,8) = (0,−2).
    b->SetPosition(TVector4f(0, 8, 0, 0));
    t.Page.Draw();
    ExpectAt(on, {0, -2, 0});
    EXPECT_TRUE(on->PointOnLine(ab));
    // other joins the same two points in reverse order but is a separate object, so the check is
    // by object and not by the points it runs through.
    EXPECT_FALSE(on->PointOnLine(other));
    EXPECT_FALSE(on->PointOnLine(nullptr));

    t.Page.UnSelectALL();
    ab->SetSelected(true);
    t.Page.DeleteSelected();
    EXPECT_EQ(t.Page.ObjCount<TDPointOnLine>(), 0) << "it goes with its line";
}

TEST(PointOnLine, DraggedOntoAVerticalLineTakesKFromY)
{
    TTestPage t;
    t.View.ViewerSet(2, true);
    t.View.PixPerUnitCaculate();
    auto* a = t.Add<TDPoint>(TVector4f(1, -1, 0, 0));
    auto* b = t.Add<TDPoint>(TVector4f(1, 3, 0, 0));
    auto* ab = t.Add<TDLine2P>(a, b);
    ab->Draw();
    int mx = 0, my = 0;
    ASSERT_TRUE(
        t.View.WordToScreen(t.View.Parts().GLDummy3D->LocalToAbsolute({1.3f, 5, 0, 1}), mx, my));
    // Built from a screen position: (1.3,5) projects onto the vertical line x = 1 at y = 5, and
    // with A at y = −1 and B at y = 3, k = (5 − (−1)) / 4 = 1.5.
    auto* on = t.Add<TDPointOnLine>(ab, mx, my);
    EXPECT_NEAR(on->k, 1.5, 0.02) << "past the end, on the extension";
    ExpectAt(on, {1, 5, 0}, 0.05f);
}

TEST(PointOnLine, StoresItsLineAndK)
{
    TTestPage t;
    auto* a = t.Add<TDPoint>(TVector4f(0, 0, 0, 0));
    auto* b = t.Add<TDPoint>(TVector4f(2, 0, 0, 0));
    auto* ab = t.Add<TDLine2P>(a, b);
    auto* on = t.Add<TDPointOnLine>(ab);
    on->k = 0.75;
    on->Draw();
    auto* start = t.Add<TDPointOnLine>(ab);
    start->k = 0;
    start->Draw();
    pugi::xml_document doc;
    t.Page.SaveToNativeXml(doc);
    const pugi::xml_node first = doc.document_element().child("TDPointOnLine");
    // The points take indexes 0 and 1, so the line is written as index 2 and read back as
    // Items(2).
    EXPECT_STREQ(first.attribute("Line").value(), "2");
    EXPECT_STREQ(first.attribute("k").value(), "0.75");
    // A zero k writes no attribute, and the point read back still has k = 0.
    EXPECT_FALSE(first.next_sibling("TDPointOnLine").attribute("k")) << "0 is left out";

    TTestPage r;
    r.Page.LoadFromNativeXml(doc, false);
    auto* read = dynamic_cast<TDPointOnLine*>(r.Page.Items(3));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->FLine.Get(), r.Page.Items(2));
    EXPECT_DOUBLE_EQ(read->k, 0.75);
    // k = 0.75 on the segment from (0,0) to (2,0) puts the read point at (1.5,0) once the load has
    // placed it.
    ExpectAt(read, {1.5f, 0, 0});
    EXPECT_DOUBLE_EQ(dynamic_cast<TDPointOnLine*>(r.Page.Items(4))->k, 0);
}

} // namespace
