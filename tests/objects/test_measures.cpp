/*
 * Checks the measurement objects: angles at a vertex, line and circle quantities, distances, point
 * coordinates, angles between lines and planes, the angle mark ring, and their XML round trip.
 * Each test builds points and lines on a TTestPage, adds a measure, and checks its value, its Text
 * and VarName, and the text that Shown returns after a draw. TTestFace supplies a plane from its
 * first three vertices, so plane-based measures can be tested without a real face. DiskPoint maps
 * a disk angle and radius into the parent frame to locate where an angle ring starts and ends.
 */
#include "objects/constructions/Intersections.h"
#include "objects/curves/Circle.h"
#include "objects/measures/AngleMeasures.h"
#include "objects/measures/Measurements.h"
#include "objects/panels/Caculate.h"
#include "objects/points/Line2P.h"
#include "scene/GLHUD.h"
#include "scene/GLLines.h"
#include "scene/GLMesh.h"
#include "scene/GLPrimitives.h"
#include "support/TestObjects.h"

#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <cmath>
#include <numbers>

namespace {

TVector4f P(float x, float y, float z = 0)
{
    return TVector4f(x, y, z, 0);
}

// The shown text after a drawing.
QString Shown(TDMeasure& m)
{
    // The draw comes first because the draw pass refreshes the shown text.
    m.Draw();
    return m.DisplayText();
}

// A plane fixed by its first vertices (fewer than three: no plane).
class TTestFace : public TShapeObj {
public:
    TTestFace(TPage* page, std::vector<TVector4f> q)
        : TShapeObj(page, typeid(TTestFace)), Q(std::move(q))
    {
    }
    const char* ClassName() const override { return "TTestFace"; }
    bool PlaneVertices(TVector4f& q1, TVector4f& q2, TVector4f& q3) const override
    {
        // Fewer than three vertices means no plane. Three collinear vertices are still returned,
        // and it is left to the measure to reject them.
        if (Q.size() < 3)
            return false;
        q1 = Q[0];
        q2 = Q[1];
        q3 = Q[2];
        return true;
    }
    std::vector<TVector4f> Q;
};

TDLine2P* Segment(TTestPage& t, TVector4f a, TVector4f b)
{
    // Both end points are added before the line, so they take the page indices just ahead of it.
    return t.Add<TDLine2P>(t.Add<TDPoint>(a), t.Add<TDPoint>(b));
}

// The point of a disk at a disk angle (degrees) and radius, in its parent's frame.
TVector3f DiskPoint(const TGLDisk& disk, double degrees, double radius)
{
    // Degrees become radians, and the point gets w=1 so that the local matrix's translation
    // applies.
    const double a = degrees * std::numbers::pi / 180;
    const TVector4f local(float(radius * std::cos(a)), float(radius * std::sin(a)), 0, 1);
    return (disk.LocalMatrix() * local).toVector3D();
}

void ExpectNear(const TVector3f& v, const TVector3f& expected, float tolerance = 1e-4f)
{
    EXPECT_NEAR(v.x(), expected.x(), tolerance);
    EXPECT_NEAR(v.y(), expected.y(), tolerance);
    EXPECT_NEAR(v.z(), expected.z(), tolerance);
}

} // namespace

TEST(Ang, RightAngleShownInDegreesAndUsedInFormulasInRadians)
{
    TTestPage t;
    auto* a = t.Add<TDPoint>(P(1, 0));
    auto* c = t.Add<TDPoint>(P(0, 0));
    auto* b = t.Add<TDPoint>(P(0, 1));
    a->SetText("A");
    c->SetText("C");
    b->SetText("B");
    auto* ang = t.Add<TDAng>(a, c, b);
    EXPECT_EQ(ang->Text(), "∠ACB");
    EXPECT_EQ(ang->VarName, "∠ACB");
    EXPECT_EQ(ang->PenColor(), clRed);
    EXPECT_EQ(ang->BrushColor(), 65280);
    // The angle is shown in whole degrees while DataValue holds π/2 radians, so the formula ∠ACB*2
    // evaluates to π.
    EXPECT_EQ(Shown(*ang), "∠ACB=90°");
    EXPECT_DOUBLE_EQ(ang->DataValue(), std::numbers::pi / 2);
    auto* twice = t.Add<TDCaculate>("t", "∠ACB*2", 3);
    EXPECT_NEAR(twice->DataValue(), std::numbers::pi, 1e-6);

    b->SetPosition(P(-1, 1e-7f)); // nearly straight: arccos stays defined
    EXPECT_EQ(Shown(*ang), "∠ACB=180°");
    b->SetPosition(P(0, 0)); // no second arm: no angle
    EXPECT_EQ(Shown(*ang), "∠ACB=" + TDMeasure::NoValueText);
}

TEST(MeasureLine, LengthSlopeAndInclinationWithTheirTexts)
{
    struct TCase {
        TVector4f A, B;
        const char* Kind;
        double Value;
        const char* Value2; // the shown value
    };
    // For (0,0)-(3,4), the length is 5, the slope 4/3 shows as 1.33 at two digits, and the
    // inclination atan(4/3) shows as 53.13°. A vertical line gives slope 1e12, printed in full,
    // and inclination 90°; an area asked of a line is 0.
    const TCase cases[] = {
        {P(0, 0), P(3, 4), "长度", 5, "5"},
        {P(0, 0), P(3, 4), "斜率", 4.0 / 3, "1.33"},
        {P(0, 0), P(3, 4), "倾斜角", std::atan(4.0 / 3), "53.13°"},
        {P(1, 0), P(1, 2), "斜率", 1e12, "1000000000000"},
        {P(1, 0), P(1, 2), "倾斜角", std::numbers::pi / 2, "90°"},
        {P(0, 0), P(-1, 1), "倾斜角", 3 * std::numbers::pi / 4, "135°"},
        {P(0, 0), P(-1, 1), "面积", 0, "0"},
    };
    for (const TCase& c : cases) {
        TTestPage t;
        auto* line = Segment(t, c.A, c.B);
        auto* m = t.Add<TDMeasureLine>(line, QString(c.Kind));
        EXPECT_EQ(m->Text(), line->Text() + c.Kind);
        // The tolerance scales with the value, so the 1e12 slope is compared relatively.
        EXPECT_NEAR(m->DataValue(), c.Value, 1e-6 * std::max(1.0, c.Value)) << c.Kind;
        EXPECT_EQ(Shown(*m), m->VarName + "=" + c.Value2) << c.Kind;
    }
    TTestPage t;
    auto* line = Segment(t, P(0, 0), P(3, 4));
    EXPECT_EQ(t.Add<TDMeasureLine>(line, MeasureKind::Length)->VarName, line->Text());
    EXPECT_TRUE(t.Add<TDMeasureLine>(line, MeasureKind::Slope)->VarName.startsWith("k"));
    EXPECT_FALSE(t.Add<TDMeasureLine>(line, MeasureKind::Inclination)->VarName.isEmpty());

    // The older line measurement shows the inclination in radians.
    auto* old = t.Add<TDK>();
    old->FLine.Reset(line);
    old->ValueType = MeasureKind::Inclination;
    old->VarName = "a";
    // atan(4/3) ≈ 0.927 rad rounds to 0.93, and the unrounded value is kept in StoredValue.
    EXPECT_EQ(Shown(*old), "a=0.93");
    EXPECT_NEAR(old->StoredValue, std::atan(4.0 / 3), 1e-9);
}

TEST(MeasureCircle, QuantitiesOfArcsInBothDirections)
{
    struct TCase {
        const char* Kind;
        const char* Shown;
    };
    // A radius-2 circle is swept 90° in either direction. The central angle is 90°, the 弧度 entry
    // is 1.57 (π/2), and each of the last three entries shows 3.14 (π).
    const TCase cases[] = {
        {"半径", "2"},    {"圆心角", "90°"}, {"弧度", "1.57"},
        {"周长", "3.14"}, {"弧长", "3.14"},  {"面积", "3.14"},
    };
    for (const char* sweep : {"90", "-90"}) {
        TTestPage t;
        auto* circle = t.Add<TDCircle1P>(t.Add<TDPoint>(P(0, 0)), 2.0);
        circle->CenterAngStr = sweep;
        circle->Draw();
        for (const TCase& c : cases) {
            auto* m = t.Add<TDMeasureCircle>(circle, QString(c.Kind));
            EXPECT_TRUE(m->Text().startsWith(circle->Text() + c.Kind));
            EXPECT_FALSE(m->VarName.isEmpty());
            EXPECT_TRUE(m->Text().endsWith(m->VarName));
            EXPECT_EQ(Shown(*m), m->VarName + "=" + c.Shown) << c.Kind << " " << sweep;
        }
    }
    // With a full 360° sweep, CircleValue gives area 4π for radius 2, and an unknown kind falls
    // back to the radius.
    EXPECT_DOUBLE_EQ(TDMeasureCircle::CircleValue(2, 360, "面积"), 4 * std::numbers::pi);
    EXPECT_DOUBLE_EQ(TDMeasureCircle::CircleValue(2, 360, "其他"), 2);
}

TEST(Distance, ToAPointALineAndAPlane)
{
    TTestPage t;
    auto* p = t.Add<TDPoint>(P(3, 4, 5));
    auto* q = t.Add<TDPoint>(P(3, 0, 5));
    auto* vertical = Segment(t, P(1, -1), P(1, 1));
    auto* none = Segment(t, P(1, 1), P(1, 1));
    auto* floor = t.Add<TTestFace>(std::vector{P(0, 0, 0), P(1, 0, 0), P(0, 1, 0)});
    auto* flat = t.Add<TTestFace>(std::vector{P(0, 0, 0), P(1, 0, 0)});
    struct TCase {
        TShapeObj* To;
        double Value;
    };
    // All distances start from p=(3,4,5). To q it is 4. To the line through (1,±1,0) it is
    // measured beyond the segment's y range, giving √(2²+5²). To a line with coincident ends it is
    // the distance to that point, √(2²+3²+5²). To the z=0 plane it is 5.
    const TCase cases[] = {
        {q, 4},    {vertical, std::sqrt(4.0 + 25)}, {none, std::sqrt(4.0 + 9 + 25)}, {floor, 5},
        {flat, 0}, // a plane of too few vertices measures 0
    };
    for (const TCase& c : cases) {
        auto* d = t.Add<TDd>(p, c.To);
        EXPECT_NEAR(d->DataValue(), c.Value, 1e-5) << c.To->ClassName();
    }
    auto* pq = t.Add<TDd>(p, q);
    EXPECT_EQ(pq->VarName, p->Text() + q->Text());
    EXPECT_EQ(pq->Text(), pq->VarName + "距离");
    auto* toLine = t.Add<TDd>(p, vertical);
    EXPECT_EQ(toLine->Text(),
              toLine->VarName + "=点" + p->Text() + "到直线" + vertical->Text() + "距离");
    auto* toPlane = t.Add<TDd>(p, floor);
    EXPECT_TRUE(toPlane->Text().contains("到" + floor->Text()));
    EXPECT_EQ(Shown(*toPlane), toPlane->VarName + "=5");
}

TEST(Xyz, CoordinatesOfAPoint)
{
    TTestPage t;
    auto* p = t.Add<TDPoint>(P(1.5f, -2, 0.25f));
    p->SetText("P");
    const char* axes[] = {"x", "y", "z"};
    const char* shown[] = {"Px=1.5", "Py=-2", "Pz=0.25"};
    for (int i = 0; i < 3; ++i) {
        auto* m = t.Add<TDxyz>(p, QString(axes[i]));
        EXPECT_EQ(m->Text(), QString("点P坐标") + axes[i]);
        EXPECT_EQ(Shown(*m), shown[i]);
    }
    // An axis string that is not a single x, y or z gives 0.
    EXPECT_DOUBLE_EQ(t.Add<TDxyz>(p, QString("xyz"))->DataValue(), 0);
}

TEST(Measures, AMissingSourceShowsNoValueAndAValueWhenItIsBack)
{
    TTestPage t;
    auto* c = t.Add<TDPoint>(P(0, 0));
    auto* circle = t.Add<TDCircle1P>(c, 1.0);
    auto* p = t.Add<TDPoint>(P(2, 0));
    // With p at (2,0) outside the unit circle, the tangent length is √(4−1) ≈ 1.73. At (0.5,0) p
    // is inside, the tangent point is gone and the distance shows the no-value text; it recovers
    // when p moves back.
    auto* tangent = t.Add<TDPointCircleQie>(p, 1, circle);
    auto* d = t.Add<TDd>(p, tangent);
    d->VarName = "d";
    t.Page.Draw();
    EXPECT_EQ(Shown(*d), "d=1.73");
    p->SetPosition(P(0.5f, 0));
    t.Page.Draw();
    EXPECT_EQ(Shown(*d), "d=" + TDMeasure::NoValueText);
    p->SetPosition(P(2, 0));
    t.Page.Draw();
    EXPECT_EQ(Shown(*d), "d=1.73");
}

TEST(AngleMeasures, LinesPlanesAndALineWithAPlane)
{
    TTestPage t;
    auto* x = Segment(t, P(0, 0), P(1, 0));
    auto* at120 = Segment(t, P(0, 0), P(-1, std::sqrt(3.0f)));
    auto* parallel = Segment(t, P(0, 1), P(5, 1));
    auto* antiparallel = Segment(t, P(5, 1), P(0, 1));
    auto* upright = Segment(t, P(2, 2, 0), P(2, 2, 3));
    auto* floor = t.Add<TTestFace>(std::vector{P(0, 0, 0), P(1, 0, 0), P(0, 1, 0)});
    auto* wall = t.Add<TTestFace>(std::vector{P(0, 0, 0), P(1, 0, 0), P(0, 0, 1)});
    auto* slope = t.Add<TTestFace>(std::vector{P(0, 0, 0), P(1, 0, 0), P(0, 1, 1)});
    auto* collinear = t.Add<TTestFace>(std::vector{P(0, 0, 0), P(1, 0, 0), P(2, 0, 0)});
    struct TCase {
        TDMeasure* M;
        QString Shown; // after the variable name
    };
    // Lines give the acute angle: the 120° direction gives 60°, and opposite directions give 0°.
    // Floor to wall is 90°, floor to the plane through (1,0,0) and (0,1,1) is 45°, and a collinear
    // face gives no value. For a line with a plane, a normal line gives 90°, a line in the plane
    // 0°, and (-1,√3,0) against the y=0 wall 60°.
    const TCase cases[] = {
        {t.Add<TDAng2L>(x, at120), "60°"},
        {t.Add<TDAng2L>(x, parallel), "0°"},
        {t.Add<TDAng2L>(x, antiparallel), "0°"},
        {t.Add<TDAng2F>(floor, wall), "90°"},
        {t.Add<TDAng2F>(floor, slope), "45°"},
        {t.Add<TDAng2F>(floor, collinear), TDMeasure::NoValueText},
        {t.Add<TDAngFL>(floor, upright), "90°"}, // perpendicular to the plane
        {t.Add<TDAngFL>(floor, x), "0°"},        // in the plane
        {t.Add<TDAngFL>(wall, at120), "60°"},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(Shown(*c.M), c.M->VarName + "=" + c.Shown) << c.M->ClassName();
    auto* two = t.Add<TDAng2L>(x, at120);
    EXPECT_EQ(two->Text(), "<" + x->Text() + "," + at120->Text() + ">");
    EXPECT_EQ(two->VarName, two->Text());
    EXPECT_EQ(two->PenColor(), clRed);
    auto* fl = t.Add<TDAngFL>(floor, x);
    EXPECT_EQ(fl->Text(), "<" + x->Text() + "," + floor->Text() + ">");
    EXPECT_NEAR(two->DataValue(), std::numbers::pi / 3, 1e-6);
}

class AngLabTest : public ::testing::Test {
protected:
    AngLabTest()
    {
        // Sets up the 2D view and its pixels per unit before the points and the mark are added.
        t.View.ViewerSet(2, true);
        t.View.PixPerUnitCaculate();
        A = t.Add<TDPoint>(P(3, 0));
        C = t.Add<TDPoint>(P(1, 1));
        B = t.Add<TDPoint>(P(1, 4));
        Mark = t.Add<TDAngLab>(A, C, B);
    }
    void DragTo(const TVector3f& world)
    {
        // Projects a world point through the 3D group onto the screen, then lets the mark react as
        // if the mouse were there.
        int mx = 0, my = 0;
        ASSERT_TRUE(t.View.WordToScreen(
            t.View.Parts().GLDummy3D->LocalToAbsolute(TVector4f(world, 1)), mx, my));
        Mark->CloseTo(mx, my);
    }
    TTestPage t;
    TDPoint *A, *C, *B;
    TDAngLab* Mark;
};

TEST_F(AngLabTest, RingSweepsFromOneRayToTheOther)
{
    EXPECT_EQ(Mark->VarName, "θ");
    EXPECT_EQ(Mark->Text(), "∠" + A->Text() + C->Text() + B->Text() + "标记");
    // The rays from C=(1,1) to A=(3,0) and to B=(1,4) point along (2,-1)/√5 and +y, so the angle
    // is 90° + atan(1/2) ≈ 116.57°.
    EXPECT_NEAR(Mark->Ang(), 90 + std::atan(0.5) * 180 / std::numbers::pi, 1e-4);
    EXPECT_TRUE(Mark->Disk->Visible);
    EXPECT_TRUE(Mark->DiskFill->Visible);
    EXPECT_FALSE(Mark->ZhiJiaoPolyGon->Visible);
    const double r = Mark->Radious;
    const TGLDisk& disk = *Mark->Disk;
    // The ring is 0.05 wide and centred on Radious.
    EXPECT_NEAR(disk.OuterRadius(), r + 0.025, 1e-6);
    EXPECT_NEAR(disk.InnerRadius(), r - 0.025, 1e-6);
    // s is the radius scaled by 1/√5, so (1+2s,1-s) lies on ray CA at distance r from C.
    const float s = float(r) / std::sqrt(5.0f);
    // The sweep runs from one ray to the other, facing the eye (+z in the 2D view).
    const TVector3f onPoint3(1, float(1 + r), 0);
    const TVector3f onPoint1(1 + 2 * s, 1 - s, 0);
    const TVector3f from = DiskPoint(disk, disk.StartAngle(), r);
    const TVector3f to = DiskPoint(disk, disk.StartAngle() + disk.SweepAngle(), r);
    const bool forward = (from - onPoint3).length() < 1e-4f && (to - onPoint1).length() < 1e-4f;
    const bool backward = (from - onPoint1).length() < 1e-4f && (to - onPoint3).length() < 1e-4f;
    EXPECT_TRUE(forward || backward);
    EXPECT_GT(Mark->Disk->Direction().z(), 0.99f);
    // Half way lies the bisector, where the label is, further out.
    const TVector3f mid = DiskPoint(disk, disk.StartAngle() + disk.SweepAngle() / 2, 1);
    const TVector3f label = Mark->Lab->Position().toVector3D();
    // The label sits r+0.325 from C along the bisector, so dividing by that distance should give
    // the unit-radius midpoint of the sweep.
    const TVector3f toLabel = (label - TVector3f(1, 1, 0)) / float(r + 0.325);
    ExpectNear(toLabel, mid - TVector3f(1, 1, 0));
    EXPECT_EQ(Mark->Lab->Text, "θ");
    // A selected ring is wider outwards.
    Mark->SetSelected(true);
    EXPECT_NEAR(disk.OuterRadius(), r + 0.06, 1e-6);
    EXPECT_NEAR(disk.InnerRadius(), r - 0.025, 1e-6);
}

TEST_F(AngLabTest, DragSetsTheRadiusButNeverBelowTheSmallest)
{
    // (1.1,1.1) is about 0.14 from C, below the minimum, so the radius clamps to MinRadious.
    DragTo({1.1f, 1.1f, 0});
    EXPECT_DOUBLE_EQ(Mark->Radious, TDAngLab::MinRadious);
    // A drag to 2 units from C sets the radius near that distance, checked as 2.02 ± 0.02.
    DragTo({1, 3, 0});
    EXPECT_NEAR(Mark->Radious, 2.02, 0.02);
    EXPECT_NEAR(Mark->Disk->InnerRadius(), Mark->Radious - 0.025, 1e-5);
}

TEST_F(AngLabTest, RightAngleSquareAndClearBrush)
{
    B->SetPosition(P(1, 3)); // A-C-B still not square: the square is what the mark is told
    // The right-angle flag replaces the ring and its fill with a square polygon and an edge line.
    Mark->ZhiJiao = true;
    Mark->UpdateProperty();
    Mark->Draw();
    EXPECT_FALSE(Mark->Disk->Visible);
    EXPECT_FALSE(Mark->DiskFill->Visible);
    EXPECT_TRUE(Mark->ZhiJiaoPolyGon->Visible);
    EXPECT_TRUE(Mark->EdgeLine->Visible);
    const auto& nodes = Mark->EdgeLine->Nodes();
    ASSERT_EQ(nodes.size(), 3u);
    // The edge line's middle node lies Radious from C, and its last node Radious/1.414 from C.
    EXPECT_NEAR((nodes[1].Position - TVector3f(1, 1, 0)).length(), Mark->Radious, 1e-5);
    EXPECT_NEAR((nodes[2].Position - TVector3f(1, 1, 0)).length(), Mark->Radious / 1.414, 1e-5);
    ASSERT_EQ(Mark->ZhiJiaoPolyGon->Vertices().size(), 4u);

    // A clear brush hides the square's fill but keeps the edge; turning the flag off brings the
    // ring back without its fill.
    Mark->BrushStyle = TBrushStyle::bsClear;
    Mark->UpdateProperty();
    EXPECT_FALSE(Mark->ZhiJiaoPolyGon->Visible);
    EXPECT_TRUE(Mark->EdgeLine->Visible);
    Mark->ZhiJiao = false;
    Mark->UpdateProperty();
    EXPECT_TRUE(Mark->Disk->Visible);
    EXPECT_FALSE(Mark->DiskFill->Visible);
}

TEST(MeasuresXml, EveryClassRoundTripsWithItsKeysAndReferences)
{
    TTestPage t;
    // The trailing comments give each object's page index, which the saved references use.
    auto* a = t.Add<TDPoint>(P(0, 0));              // 0
    auto* b = t.Add<TDPoint>(P(3, 4));              // 1
    auto* c = t.Add<TDPoint>(P(0, 2));              // 2
    auto* ab = t.Add<TDLine2P>(a, b);               // 3
    auto* ac = t.Add<TDLine2P>(a, c);               // 4
    auto* circle = t.Add<TDCircle1P>(a, 2.0, 90.0); // 5
    t.Add<TDAng>(b, a, c);                          // 6
    t.Add<TDMeasureLine>(ab, MeasureKind::Slope);   // 7
    auto* old = t.Add<TDK>();                       // 8
    old->FLine.Reset(ac);
    old->ValueType = MeasureKind::Length;
    old->VarName = "q";
    t.Add<TDd>(c, ab);                                 // 9
    t.Add<TDMeasureCircle>(circle, MeasureKind::Area); // 10
    t.Add<TDxyz>(b, QString("y"));                     // 11
    auto* lines = t.Add<TDAng2L>(ab, ac);              // 12
    lines->ShowArc = false;
    auto* mark = t.Add<TDAngLab>(b, a, c); // 13
    mark->Radious = 1.5;
    mark->ZhiJiao = true;
    mark->ShowLab = false;
    // Updating properties and drawing before the save fills StoreDisplaytext, which the read-back
    // comparison relies on.
    t.Page.UpdateProperty();
    t.Page.Draw();
    pugi::xml_document doc;
    t.Page.SaveToNativeXml(doc);

    const pugi::xml_node root = doc.document_element();
    // References are written as page indices, and flags as 是 or 否.
    EXPECT_STREQ(root.child("TDAng").attribute("CenterPoint").value(), "0");
    EXPECT_STREQ(root.child("TDMeasureLine").attribute("ValueType").value(), "斜率");
    EXPECT_STREQ(root.child("TDK").attribute("Line").value(), "4");
    EXPECT_STREQ(root.child("TDd").attribute("FObj").value(), "3");
    EXPECT_STREQ(root.child("TDMeasureCircle").attribute("Circle").value(), "5");
    EXPECT_STREQ(root.child("TDxyz").attribute("XYZ").value(), "y");
    EXPECT_STREQ(root.child("TDAng2L").attribute("Line2").value(), "4");
    EXPECT_STREQ(root.child("TDAng2L").attribute("ShowArc").value(), "否");
    EXPECT_STREQ(root.child("TDAngLab").attribute("Radious").value(), "1.5");
    EXPECT_STREQ(root.child("TDAngLab").attribute("ZhiJiao").value(), "是");
    EXPECT_STREQ(root.child("TDAngLab").attribute("ShowLab").value(), "否");
    EXPECT_STREQ(root.child("TDAngLab").attribute("VarName").value(), "θ");

    TTestPage r;
    r.Page.LoadFromNativeXml(doc, false);
    ASSERT_EQ(r.Page.Count(), t.Page.Count());
    // Objects from index 6 onward are measures and marks. Each must be valid after reading and
    // keep the same variable name, stored text and value.
    for (int i = 6; i < t.Page.Count(); ++i) {
        TShapeObj* read = r.Page.Items(i);
        EXPECT_STREQ(read->ClassName(), t.Page.Items(i)->ClassName());
        EXPECT_TRUE(read->Valid()) << read->ClassName();
        if (auto* m = dynamic_cast<TDMeasure*>(read)) {
            auto* before = dynamic_cast<TDMeasure*>(t.Page.Items(i));
            EXPECT_EQ(m->VarName, before->VarName);
            EXPECT_EQ(m->StoreDisplaytext, before->StoreDisplaytext) << read->ClassName();
            EXPECT_DOUBLE_EQ(m->DataValue(), before->DataValue());
        }
    }
    EXPECT_EQ(r.Page.Param.size(), t.Page.Param.size());
    // The angle at A between (3,4) and (0,2) has cosine 8/10, so it shows 36.87°.
    EXPECT_EQ(dynamic_cast<TDAng*>(r.Page.Items(6))->StoreDisplaytext,
              QString("∠") + b->Text() + a->Text() + c->Text() + "=36.87°");
    EXPECT_FALSE(dynamic_cast<TDAng2L*>(r.Page.Items(12))->ShowArc);
    auto* mark2 = dynamic_cast<TDAngLab*>(r.Page.Items(13));
    EXPECT_DOUBLE_EQ(mark2->Radious, 1.5);
    EXPECT_TRUE(mark2->ZhiJiao);
    EXPECT_FALSE(mark2->ShowLab);
    EXPECT_EQ(mark2->CenterPoint.Get(), r.Page.Items(0));
    EXPECT_TRUE(mark2->EdgeLine->Visible);

    // Saving the read page again must give identical XML text.
    pugi::xml_document again;
    r.Page.SaveToNativeXml(again);
    EXPECT_EQ(TPage::XmlText(again), TPage::XmlText(doc));
}
