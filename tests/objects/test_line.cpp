/*
 * Checks how two-point lines draw, save and read back on a test page. Covered are line types that
 * extend the drawn ends, arrow cones, masks, tails, labels and selection pipes, as well as naming,
 * reversal, ownership and existence. TSegmentPage builds points A and B and the line AB on a
 * TTestPage. Most tests then set a line type, call the line's or the page's Draw or
 * UpdateProperty, and inspect the scene nodes that result. Reread saves one page to native XML and
 * loads it into a fresh page, so the LineRead tests check lines whose scene parts are only created
 * after reading.
 */
#include "objects/points/Line2P.h"
#include "objects/points/TextOnObj.h"
#include "support/TestObjects.h"

#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Compares each component within 1e-4, because arrow tips and mask marks come from normalizing and
// halving and need not land on exact floats.
void ExpectNear(const TVector3f& v, const TVector3f& expected)
{
    EXPECT_NEAR(v.x(), expected.x(), 1e-4f);
    EXPECT_NEAR(v.y(), expected.y(), 1e-4f);
    EXPECT_NEAR(v.z(), expected.z(), 1e-4f);
}

// A page with points A and B and the two-point line AB.
struct TSegmentPage {
    // Member order matters: t is declared first, so the page exists before A, B and AB are added
    // to it. The defaults put A at the origin and B at (1,0,0), giving a segment of length 1.
    explicit TSegmentPage(TVector4f a = {0, 0, 0, 0}, TVector4f b = {1, 0, 0, 0})
        : A(t.Add<TDPoint>(a)), B(t.Add<TDPoint>(b)), AB(t.Add<TDLine2P>(A, B))
    {
    }
    TTestPage t;
    TDPoint* A;
    TDPoint* B;
    TDLine2P* AB;
};

// The page as written and read back into into.
void Reread(TTestPage& from, TTestPage& into)
{
    pugi::xml_document doc;
    from.Page.SaveToNativeXml(doc);
    into.Page.LoadFromNativeXml(doc, false);
}

void Load(TTestPage& t, const char* xml)
{
    pugi::xml_document doc;
    // On a parse failure the assertion fails the test and returns from this helper, so nothing is
    // loaded.
    ASSERT_TRUE(doc.load_string(xml));
    t.Page.LoadFromNativeXml(doc, false);
}

} // namespace

TEST(Line, LineTypesExtendOnlyTheDrawing)
{
    struct TCase {
        const char* Type;
        TVector3f Node0, Node1;
    };
    // Each entry pairs a line type with the two drawn node positions expected for A=(0,0,0) and
    // B=(1,0,0). The ray types push one end out to 31 or to -30, the full-line type pushes both
    // ends out, and an unknown type draws as the plain segment.
    const TCase cases[] = {
        {"线段", {0, 0, 0}, {1, 0, 0}},     {"射线→", {0, 0, 0}, {31, 0, 0}},
        {"射线←", {-30, 0, 0}, {1, 0, 0}},  {"直线", {-30, 0, 0}, {31, 0, 0}},
        {"无此类型", {0, 0, 0}, {1, 0, 0}},
    };
    for (const TCase& c : cases) {
        TSegmentPage s;
        s.AB->SetLineType(c.Type);
        s.AB->Draw();
        // Only the drawn parts move: the length stays 1 and pv still holds the true endpoints,
        // whatever the type.
        EXPECT_EQ(s.AB->L->Nodes()[0].Position, c.Node0) << c.Type;
        EXPECT_EQ(s.AB->L->Nodes()[1].Position, c.Node1) << c.Type;
        EXPECT_EQ(s.AB->DotL->Nodes()[1].Position, c.Node1) << c.Type;
        EXPECT_EQ(s.AB->Pipe()->Nodes()[1], c.Node1) << c.Type;
        EXPECT_DOUBLE_EQ(s.AB->GetLength(), 1.0) << c.Type;
        EXPECT_EQ(s.AB->pv, (std::vector<TVector4f>{{0, 0, 0, 0}, {1, 0, 0, 0}})) << c.Type;
        EXPECT_FALSE(s.AB->Arrow()->Visible) << c.Type;
    }
}

TEST(Line, ArrowTipStandsAtTheArrowEnd)
{
    struct TCase {
        const char* Type;
        TVector3f Tip, Tail;
    };
    // With A=(0,0,0) and B=(4,0,0), the right arrow tips at B and the left one tips at A; the tail
    // is the opposite end.
    const TCase cases[] = {{"箭头→", {4, 0, 0}, {0, 0, 0}}, {"箭头←", {0, 0, 0}, {4, 0, 0}}};
    for (const TCase& c : cases) {
        TSegmentPage s({0, 0, 0, 0}, {4, 0, 0, 0});
        s.AB->SetLineType(c.Type);
        s.AB->Draw();
        ASSERT_TRUE(s.AB->Arrow()->Visible) << c.Type;
        const float half = s.AB->Arrow()->Height() / 2;
        const TVector3f towardsTip = (c.Tip - c.Tail).normalized();
        EXPECT_EQ(s.AB->L->Nodes()[0].Position, c.Tail) << c.Type;
        // The line stops half an arrow height short of the tip so that it ends inside the cone;
        // for the right arrow its end is (4-h/2,0,0).
        ExpectNear(s.AB->L->Nodes()[1].Position, c.Tip - half * towardsTip);
        // The apex is taken as the point half the cone's height up its local y axis, mapped
        // through its local matrix; it is expected exactly at the tip.
        const TVector4f apex = s.AB->Arrow()->LocalMatrix() * TVector4f(0, half, 0, 1);
        ExpectNear(apex.toVector3D(), c.Tip);
    }
}

TEST(Line, ArrowHidesOnATinyLineOrAFarView)
{
    TSegmentPage tiny({0, 0, 0, 0}, {0.005f, 0, 0, 0});
    tiny.AB->SetLineType("箭头→");
    tiny.AB->Draw();
    EXPECT_FALSE(tiny.AB->Arrow()->Visible);

    TSegmentPage far;
    // Shrinking the scene scale and recomputing pixels per unit leaves fewer than 8 pixels per
    // unit, and in such a view the arrow is hidden.
    far.t.View.Parts().GLCamera1->SceneScale = 0.1f;
    far.t.View.PixPerUnitCaculate();
    ASSERT_LT(far.t.View.PixPerUnit(), 8.0f);
    far.AB->SetLineType("箭头→");
    far.AB->Draw();
    EXPECT_FALSE(far.AB->Arrow()->Visible);
}

TEST(Line, CoincidentEndsGiveNoUndefinedNodes)
{
    // Both ends sit at (1,1,0), so the direction is the zero vector. Every drawn node, even for
    // the extending types, must stay at the shared point.
    TSegmentPage s({1, 1, 0, 0}, {1, 1, 0, 0});
    EXPECT_EQ(s.AB->Direction(), TVector4f(0, 0, 0, 0));
    for (const char* type : {"直线", "箭头→"}) {
        s.AB->SetLineType(type);
        s.AB->Draw();
        for (const TGLLinesNode& node : s.AB->L->Nodes())
            EXPECT_EQ(node.Position, TVector3f(1, 1, 0)) << type;
    }
}

TEST(Line, SlopeAndInclination)
{
    struct TCase {
        TVector4f B;
        double K, Angle;
    };
    const double pi = std::numbers::pi;
    // B values are taken with A at the origin. A vertical line reports its slope as 1e12, and
    // B=(1,-1) gives an inclination of 3π/4 rather than -π/4.
    const TCase cases[] = {
        {{0, 1, 0, 0}, 1e12, pi / 2},
        {{1, 1, 0, 0}, 1, pi / 4},
        {{1, -1, 0, 0}, -1, 3 * pi / 4},
        {{2, 0, 0, 0}, 0, 0},
    };
    for (const TCase& c : cases) {
        TSegmentPage s({0, 0, 0, 0}, c.B);
        EXPECT_DOUBLE_EQ(s.AB->k(), c.K);
        EXPECT_NEAR(s.AB->getAng(), c.Angle, 1e-12);
    }
}

TEST(Line, EndsWithinAThousandthDoNotChange)
{
    TTestPage t;
    auto* line = t.Add<TDLine>();
    // The w component is discarded: (1,2,3,9) is stored as (1,2,3,0).
    line->SetVb(TVector4f(1, 2, 3, 9));
    EXPECT_EQ(line->Vb(), TVector4f(1, 2, 3, 0));
    // A change of 0.0009 is within the thousandth tolerance, so x stays at 1.0.
    line->SetVb(TVector4f(1.0009f, 2, 3, 0));
    EXPECT_EQ(line->Vb().x(), 1.0f);
    // These are index-based edits. Add_vb(0,0.5) adds to x, taking it from 1 to 1.5, and
    // Reset_va(2,-1) sets z. Add_va with index 7, outside 0..3, leaves va unchanged, as the checks
    // below show.
    line->Add_vb(0, 0.5);
    line->Reset_va(2, -1);
    line->Add_va(7, 1);
    EXPECT_EQ(line->Vb(), TVector4f(1.5f, 2, 3, 0));
    EXPECT_EQ(line->Va(), TVector4f(0, 0, -1, 0));
    // After Reverse, the unnormalized direction runs from Vb to Va.
    line->Reverse();
    EXPECT_EQ(line->DirectionUnNormal(), line->Va() - line->Vb());
}

TEST(Line, NewLineTakesTheTypeOfTheLastLineOfItsClass)
{
    TSegmentPage s;
    s.AB->SetLineType("射线→");
    // A new line copies the line type of the last line of the same class. The new TDLine2P gets
    // the ray type from AB, while the plain TDLine, a different class, keeps the segment default.
    auto* other = s.t.Add<TDLine>();
    EXPECT_EQ(other->LineType(), "线段");
    EXPECT_EQ(s.t.Add<TDLine2P>(s.B, s.A)->LineType(), "射线→");
    EXPECT_TRUE(other->DefaultBrushIsWhite());
}

TEST(Line, MaskMarksCrossTheLineNearItsEnd)
{
    TSegmentPage s({0, 0, 0, 0}, {10, 0, 0, 0});
    // The mask is created lazily and stays null until it is first shown.
    EXPECT_EQ(s.AB->LineMask, nullptr);
    s.AB->SetShowMask(true);
    ASSERT_NE(s.AB->LineMask, nullptr);
    const auto& n = s.AB->LineMask->Nodes();
    ASSERT_EQ(n.size(), 4u);
    EXPECT_EQ(s.AB->LineMask->SplineMode(), TGLLineSplineMode::Segments);
    // For a line from 0 to 10, the two marks cross it at x=8 and x=7.8; each is 0.5 long and they
    // are 0.2 apart. Segments mode draws the four nodes as two separate strokes.
    ExpectNear((n[0].Position + n[1].Position) / 2, {8, 0, 0});
    EXPECT_NEAR((n[0].Position - n[1].Position).length(), 0.5f, 1e-5f);
    EXPECT_NEAR((n[0].Position - n[2].Position).length(), 0.2f, 1e-5f);
    ExpectNear((n[2].Position + n[3].Position) / 2, {7.8f, 0, 0});
    s.AB->SetShowMask(false);
    // Hiding keeps the mask object and only makes it invisible.
    EXPECT_FALSE(s.AB->LineMask->Visible);
}

TEST(Line, UnchangedLineNeitherGrowsItsTailNorPlacesItsLabel)
{
    // Each type is drawn once with a tail and a label, which gives a tail of two nodes.
    for (const char* type : {"线段", "直线", "射线→", "箭头→"}) {
        TSegmentPage s;
        s.AB->SetLineType(type);
        s.AB->SetShowText(true);
        s.AB->DrawTail = true;
        s.AB->Draw();
        ASSERT_NE(s.AB->Tail, nullptr);
        EXPECT_EQ(s.AB->Tail->Nodes().size(), 2u) << type;

        // Something else moved the sprite; an unchanged line leaves it there.
        TDLabel& label = *s.AB->LabObj()->DLabel;
        const TVector4f placed = label.Position();
        label.SetPosition(TVector4f(1, 1, 0, 0));
        s.t.Page.Draw();
        // A page draw with no change to the line adds no tail nodes and does not move the label
        // back.
        EXPECT_EQ(s.AB->Tail->Nodes().size(), 2u) << type;
        EXPECT_EQ(label.Position(), TVector4f(1, 1, 0, 0)) << type;

        // A view change places it again.
        s.t.Page.LabPositionChange = true;
        s.t.Page.Draw();
        EXPECT_EQ(label.Position(), placed) << type;

        // Moving B grows the tail from 2 to 4 nodes; the newest node takes the pen colour at alpha
        // 0.2.
        s.B->SetPosition(TVector4f(2, 0, 0, 0));
        EXPECT_EQ(s.AB->Tail->Nodes().size(), 4u) << type;
        EXPECT_EQ(s.AB->Tail->Nodes()[3].Color, ToVector(s.AB->PenColor(), 0.2f)) << type;
    }
}

TEST(Line, TailWaitsWhileTheViewZooms)
{
    TSegmentPage s;
    s.AB->DrawTail = true;
    // While the view reports a zoom in progress, Draw does not create the tail at all.
    s.t.View.SetZoomMoving(true);
    s.AB->Draw();
    EXPECT_EQ(s.AB->Tail, nullptr);
}

TEST(Line, PropertyPassResetsTheFractionAndShowsThePipeOnlySelected)
{
    TSegmentPage s;
    // Aminating(0.5,0) draws only half the segment, with its end node at (0.5,0,0).
    s.AB->Aminating(0.5, 0);
    EXPECT_EQ(s.AB->L->Nodes()[1].Position, TVector3f(0.5f, 0, 0));
    s.AB->SetSelected(true);
    // The property pass resets the animation fraction Aminatek to 1, and it shows the pipe because
    // the line is selected.
    s.AB->UpdateProperty();
    EXPECT_EQ(s.AB->Aminatek, 1.0);
    EXPECT_TRUE(s.AB->Pipe()->Visible);
    s.AB->SetSelected(false);
    s.AB->SetPenWidth(3);
    s.AB->UpdateProperty();
    EXPECT_FALSE(s.AB->Pipe()->Visible);
    // The arrow height scales with pen width over pixels per unit, here 9.6 × 3 / PixPerUnit.
    EXPECT_FLOAT_EQ(s.AB->Arrow()->Height(), 9.6f * 3 / s.t.View.PixPerUnit());
    s.t.Page.Draw();
    // The next page draw applies the reset fraction and restores the full end at (1,0,0).
    EXPECT_EQ(s.AB->L->Nodes()[1].Position, TVector3f(1, 0, 0));
}

TEST(Line2P, IsNamedAfterItsPointsAndFollowsRenames)
{
    TSegmentPage s;
    EXPECT_EQ(s.AB->Text(), "AB");
    EXPECT_EQ(s.AB->DefaultPointCount, 50);
    s.B->SetText("C");
    // Renaming B does not rename the line at once; the page's property pass rebuilds the text as
    // AC.
    EXPECT_EQ(s.AB->Text(), "AB");
    s.t.Page.UpdateProperty();
    EXPECT_EQ(s.AB->Text(), "AC");
}

TEST(Line2P, ReverseSwapsThePoints)
{
    TSegmentPage s;
    s.AB->Reversed = true;
    // Reverse swaps the start and end points and clears the Reversed flag; the first drawn node
    // then stands at B's old position.
    s.AB->Reverse();
    EXPECT_EQ(s.AB->StarPoint(), s.B);
    EXPECT_EQ(s.AB->EndPoint(), s.A);
    EXPECT_FALSE(s.AB->Reversed);
    EXPECT_EQ(s.AB->Direction(), TVector4f(-1, 0, 0, 0));
    EXPECT_EQ(s.AB->L->Nodes()[0].Position, TVector3f(1, 0, 0));
}

TEST(Line2P, EndsAndOwnership)
{
    TSegmentPage s;
    auto* other = s.t.Add<TDPoint>();
    EXPECT_TRUE(s.AB->PointOnLine(s.A));
    EXPECT_TRUE(s.AB->PointOnLine(s.B));
    EXPECT_FALSE(s.AB->PointOnLine(other));
    // PointOnLine is one-sided: a point asked about the line answers false.
    EXPECT_FALSE(s.A->PointOnLine(s.AB));
    // Ownered returns the object when it is an end point or the line itself, and nullptr for an
    // unrelated point.
    EXPECT_EQ(s.AB->Ownered(s.A), s.A);
    EXPECT_EQ(s.AB->Ownered(s.AB), s.AB);
    EXPECT_EQ(s.AB->Ownered(other), nullptr);
}

TEST(Line2P, FollowsItsPointsNotTheFrameClock)
{
    TSegmentPage s;
    s.A->Reset_xyz(0, -2); // writes the coordinate without redrawing anything
    // Frame-clock progress callbacks on the line's group and node do not refresh the nodes. Only
    // the page draw picks up A's new x of -2.
    s.AB->LineDummy->OnProgress()(0.1, 1.0);
    s.AB->L->OnProgress()(0.1, 1.0);
    EXPECT_EQ(s.AB->L->Nodes()[0].Position, TVector3f(0, 0, 0));
    s.t.Page.Draw();
    EXPECT_EQ(s.AB->L->Nodes()[0].Position, TVector3f(-2, 0, 0));
}

TEST(Line2P, ExistsOnlyWhileBothPointsExist)
{
    TSegmentPage s;
    // Existence follows both points. With B gone, the line stops existing and its group is hidden
    // after a page draw; both come back when B does.
    s.B->SetExists(false);
    s.t.Page.Draw();
    EXPECT_FALSE(s.AB->Exists());
    EXPECT_FALSE(s.AB->LineDummy->Visible);
    s.B->SetExists(true);
    s.t.Page.Draw();
    EXPECT_TRUE(s.AB->Exists());
    EXPECT_TRUE(s.AB->LineDummy->Visible);
}

TEST(Line2P, DeletingAPointRemovesItsLines)
{
    TSegmentPage s;
    auto* c = s.t.Add<TDPoint>();
    s.t.Add<TDLine2P>(s.B, c);
    s.A->SetSelected(true);
    // Deleting A also removes AB, leaving B, the new point and the line between them, so 5 objects
    // drop to 3.
    s.t.Page.DeleteSelected();
    EXPECT_EQ(s.t.Page.ObjCount<TDLine2P>(), 1);
    EXPECT_EQ(s.t.Page.Count(), 3);
}

TEST(Line2P, StoredLinesWithoutTwoPointsAreRemovedOnReading)
{
    TTestPage t;
    // References are indices among the read objects. EndPoint 9 is out of range, 4 is the TDTrace
    // rather than a point, and one line has no EndPoint. Only the last line, joining 0 and 1,
    // survives.
    Load(t, "<Korvex>"
            "<TDPoint Text='A'/>"
            "<TDPoint Text='B' x='1'/>"
            "<TDLine2P StarPoint='0' EndPoint='9'/>"
            "<TDLine2P StarPoint='0' EndPoint='4'/>"
            "<TDTrace/>"
            "<TDLine2P StarPoint='0'/>"
            "<TDLine2P StarPoint='0' EndPoint='1'/>"
            "</Korvex>");
    ASSERT_EQ(t.Page.ObjCount<TDLine2P>(), 1);
    auto* line = t.Page.HasObj<TDLine2P>(1, false);
    EXPECT_TRUE(line->Valid());
    EXPECT_EQ(line->Text(), "AB");
    EXPECT_EQ(line->L->Nodes()[1].Position, TVector3f(1, 0, 0));
}

TEST(LineXml, KeysRoundTripIntoAPageThatHoldsObjects)
{
    TSegmentPage s({0, 0, 0, 0}, {2, 1, 0, 0});
    s.AB->SetLineType("射线→");
    s.AB->Reversed = true;
    s.AB->SetShowMask(true);
    auto* plain = s.t.Add<TDLine>();
    plain->SetLineType("直线");
    pugi::xml_document doc;
    s.t.Page.SaveToNativeXml(doc);
    // A line type other than the segment is written as a LineType attribute.
    EXPECT_FALSE(doc.document_element().child("TDLine2P").attribute("LineType").empty());

    TTestPage to;
    // The target page already holds a point, so read references must be offset: index 0 in the
    // file maps to Items(1), not to this point.
    auto* before = to.Add<TDPoint>(5.0, 5.0, 0.0);
    to.Page.LoadFromNativeXml(doc, false);
    // The count is the existing point plus A, B, AB and the plain line.
    ASSERT_EQ(to.Page.Count(), 5);
    auto* line = to.Page.ObjectAt<TDLine2P>(3);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->StarPoint(), to.Page.Items(1));
    EXPECT_EQ(line->EndPoint(), to.Page.Items(2));
    EXPECT_NE(line->StarPoint(), before);
    EXPECT_EQ(line->LineType(), "射线→");
    EXPECT_TRUE(line->Reversed);
    EXPECT_TRUE(line->ShowMask());
    EXPECT_EQ(line->Vb(), TVector4f(2, 1, 0, 0));
    EXPECT_EQ(to.Page.ObjectAt<TDLine>(4)->LineType(), "直线");

    // A segment keeps the table's line type out of the file.
    TSegmentPage plainSegment;
    pugi::xml_document segmentDoc;
    plainSegment.t.Page.SaveToNativeXml(segmentDoc);
    const pugi::xml_node node = segmentDoc.document_element().child("TDLine2P");
    EXPECT_TRUE(node.attribute("LineType").empty());
    // End points are stored as their indices in the saved page.
    EXPECT_STREQ(node.attribute("StarPoint").value(), "0");
    EXPECT_STREQ(node.attribute("EndPoint").value(), "1");
}

TEST(LineRead, SelectingOrPointingAtALineReadFromAPageShowsItsPipeAlongIt)
{
    TSegmentPage s({1, 2, 0, 0}, {4, 6, 0, 0});
    TTestPage r;
    Reread(s.t, r);
    auto* read = r.Page.ObjectAt<TDLine2P>(2);
    ASSERT_NE(read, nullptr);
    const TGLBaseSceneObject& group = *r.Page.CurrentDummy();
    // A freshly read line shows no pipe until it is selected or focused.
    EXPECT_TRUE(ShownParts<TGLPipe>(group, read).empty());

    // A selected pipe is red and a focused one green, both at alpha 0.6.
    const QVector4D selected(1, 0, 0, 0.6f);
    const QVector4D focused(0, 0.5f, 0, 0.6f);
    struct TCase {
        bool Select;
        QVector4D Colour;
    };
    for (const TCase& c : {TCase{true, selected}, TCase{false, focused}}) {
        // The property pass shows the pipe of a selected line only.
        if (c.Select) {
            read->SetSelected(true);
            r.Page.UpdateProperty();
        } else {
            read->SetFocused(true);
        }
        r.Page.Draw();
        const auto pipes = ShownParts<TGLPipe>(group, read);
        ASSERT_EQ(pipes.size(), 1u) << c.Select;
        ASSERT_EQ(pipes[0]->Nodes().size(), 2u);
        EXPECT_EQ(pipes[0]->Nodes()[0], TVector3f(1, 2, 0));
        EXPECT_EQ(pipes[0]->Nodes()[1], TVector3f(4, 6, 0));
        EXPECT_EQ(pipes[0]->Material().FrontProperties.Diffuse, c.Colour) << c.Select;
        // The pipe radius is 1.2 × pen width / pixels per unit.
        EXPECT_FLOAT_EQ(pipes[0]->Radius(), 1.2f * float(read->PenWidth()) / r.View.PixPerUnit());
        // Clearing the selection hides the pipe in both cases, including the focused one.
        read->SetSelected(false);
        EXPECT_TRUE(ShownParts<TGLPipe>(group, read).empty()) << c.Select;
    }

    // The moved end carries the pipe once it is made.
    read->SetSelected(true);
    // Moving point 1 (B) to (5,6,0) must carry the pipe's far node with it after the page draw.
    r.Page.ObjectAt<TDPoint>(1)->SetPosition(TVector4f(5, 6, 0, 0));
    r.Page.Draw();
    EXPECT_EQ(ShownParts<TGLPipe>(group, read).at(0)->Nodes()[1], TVector3f(5, 6, 0));
}

TEST(LineRead, ArrowLineTypesReadFromAPageDrawTheirArrow)
{
    struct TCase {
        const char* Type;
        bool Arrow;
        TVector3f Tip;
    };
    // The ends are (1,0,0) and (4,0,0) with pen width 3. The right arrow's apex is at B, the left
    // arrow's at A, and a segment shows no cone.
    const TCase cases[] = {
        {"箭头→", true, {4, 0, 0}},
        {"箭头←", true, {1, 0, 0}},
        {"线段", false, {}},
    };
    for (const TCase& c : cases) {
        TSegmentPage s({1, 0, 0, 0}, {4, 0, 0, 0});
        s.AB->SetPenWidth(3);
        s.AB->SetLineType(c.Type);
        TTestPage r;
        Reread(s.t, r);
        auto* read = r.Page.ObjectAt<TDLine2P>(2);
        ASSERT_NE(read, nullptr);
        const auto cones = ShownParts<TGLCone>(*r.Page.CurrentDummy(), read);
        ASSERT_EQ(cones.size(), c.Arrow ? 1u : 0u) << c.Type;
        if (!c.Arrow)
            continue;
        const TGLCone& cone = *cones[0];
        EXPECT_FLOAT_EQ(cone.Height(), 9.6f * 3 / r.View.PixPerUnit()) << c.Type;
        const TVector4f apex = cone.LocalMatrix() * TVector4f(0, cone.Height() / 2, 0, 1);
        ExpectNear(apex.toVector3D(), c.Tip);
    }
}

TEST(LineRead, PartsMadeLateStandInTheTreeWhereTheyWereAlwaysMade)
{
    // Drawing goes in tree order, so a translucent pipe or area made on first need must
    // come right after the object's own hidden-part group, not after every later object.
    TSegmentPage s({0, 0, 0, 0}, {3, 0, 0, 0});
    s.AB->SetLineType("箭头→");
    s.t.Add<TDLine2P>(s.B, s.A);
    TTestPage r;
    Reread(s.t, r);
    auto* first = r.Page.ObjectAt<TDLine2P>(2);
    auto* second = r.Page.ObjectAt<TDLine2P>(3);
    ASSERT_TRUE(first && second);
    first->SetSelected(true);
    second->SetSelected(true);
    // The list as it is once the parts asked for are made (they are placed when it is listed).
    const auto at = [&](const TGLBaseSceneObject* node) {
        const auto& children = r.Page.CurrentDummy()->Children();
        return std::ranges::find(children, node) - children.begin();
    };
    // The parts made late sit right after the first line's dotted group, in the order pipe,
    // DummyJin, arrow, and all of them come before the second line's group.
    const auto dots = at(first->DotLDummy);
    EXPECT_EQ(at(first->PipeDummy()), dots + 1);
    EXPECT_EQ(at(first->DummyJin()), dots + 2);
    EXPECT_EQ(at(first->Arrow()), dots + 3);
    EXPECT_LT(at(first->Arrow()), at(second->DotLDummy));
    EXPECT_EQ(at(second->PipeDummy()), at(second->DotLDummy) + 1);
}

TEST(LineRead, NameHiddenOnThePageShowsLaterWithItsStoredTextFontAndPlace)
{
    // A line read with its name hidden has no label until the name is shown; the label
    // made then must be the one it would have been all along.
    TSegmentPage s({0, 0, 0, 0}, {4, 0, 0, 0});
    s.t.Add<TDLine2P>(s.B, s.A);
    TFont font = s.AB->Font();
    font.Name = QStringLiteral("Arial");
    font.Size = 30;
    font.Bold = true;
    font.Color = clRed;
    s.AB->SetFont(font);
    s.AB->LabK = 0.25;
    s.AB->LabPos = TVector4f(0, 0.5f, 0, 0);
    TTestPage r;
    Reread(s.t, r);
    auto* read = r.Page.ObjectAt<TDLine2P>(2);
    auto* next = r.Page.ObjectAt<TDLine2P>(3);
    ASSERT_TRUE(read && next);
    // The read line starts with its name hidden, so no label object exists yet.
    ASSERT_FALSE(read->ShowText());
    EXPECT_EQ(read->MadeLabel(), nullptr);

    read->SetShowText(true);
    // Showing the name creates the label at this point, carrying the stored font and the line's
    // display text.
    ASSERT_NE(read->MadeLabel(), nullptr);
    const TDTextOnObj& label = *read->MadeLabel();
    EXPECT_TRUE(label.Visible());
    EXPECT_TRUE(label.DLabel->Visible());
    EXPECT_FALSE(read->DisplayText().isEmpty());
    EXPECT_EQ(label.DLabel->PointLabel(), read->DisplayText());
    EXPECT_EQ(label.Font(), font);
    EXPECT_EQ(label.DLabel->Font(), font);

    // At LabK between the ends plus LabPos, and picked there.
    const TVector4f at = r.Page.CurrentDummy()->LocalToAbsolute(TVector4f(1, 0.5f, 0, 1));
    int x = 0, y = 0;
    ASSERT_TRUE(r.View.WordToScreen(at, x, y));
    EXPECT_EQ(label.DLabel->Position(), TVector4f(float(x), float(y), 0, 0));
    EXPECT_EQ(label.DLabel->Hit(x, y), &label);
    EXPECT_TRUE(label.DLabel->GLSprite()->Pickable);

    // Its sprite stands where a label made with the line stands: right after the line's
    // group, before the next line's.
    const auto& children = r.Page.CurrentDummyLine()->Children();
    const auto index = [&](const TGLBaseSceneObject* node) {
        return std::ranges::find(children, node) - children.begin();
    };
    EXPECT_EQ(index(label.DLabel->GLSprite()), index(read->LineDummy) + 1);
    EXPECT_LT(index(label.DLabel->GLSprite()), index(next->LineDummy));
}
