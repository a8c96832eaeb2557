/*
 * Checks behaviour that all shape objects share: default and inherited drawing style, the page's
 * selection list, validity and indices as objects are added and deleted, helpers for comparing
 * vectors, copying style groups and colouring scene nodes, the element an object writes, and eye
 * rays cast from a pixel of the default view. Objects are either added to a TTestPage or left
 * loose with only the page passed in, and several results depend on that difference.
 */
#include "support/TestObjects.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The centre pixel of the default view, whose eye ray runs along the camera's axis.
constexpr int kCentreX = TSceneViewContext::DefaultWidth / 2;
constexpr int kCentreY = TSceneViewContext::DefaultHeight / 2;

void ExpectNear(const TVector4f& v, float x, float y, float z)
{
    EXPECT_NEAR(v.x(), x, 1e-3f);
    EXPECT_NEAR(v.y(), y, 1e-3f);
    EXPECT_NEAR(v.z(), z, 1e-3f);
}

} // namespace

// With no earlier object of its class to inherit from, a point takes black pen and font on the
// default light background, plus the fixed defaults checked below.
TEST(ShapeObjStyle, FirstOfItsClassIsBlackOnLightAndYellowOnBlack)
{
    TTestPage t;
    auto* onLight = t.Add<TTestPoint>();
    EXPECT_EQ(onLight->PenColor(), clBlack);
    EXPECT_EQ(onLight->Font().Color, clBlack);
    EXPECT_EQ(onLight->PenWidth(), 2.0);
    EXPECT_EQ(onLight->BrushStyle, TBrushStyle::bsSolid);
    EXPECT_EQ(onLight->BrushColor(), clWhite);
    EXPECT_EQ(onLight->Font().Size, 24);
    EXPECT_FALSE(onLight->ShowText());
    EXPECT_EQ(onLight->Alpha(), 0.5);

    t.Page.SetBackGroundColor(clBlack);
    // A segment is a different class from the point, so it does not inherit; once the background
    // is black it takes yellow pen and font instead.
    TTestSegment onBlack(&t.Page, onLight, onLight);
    EXPECT_EQ(onBlack.PenColor(), clYellow);
    EXPECT_EQ(onBlack.Font().Color, clYellow);
}

// The new point inherits from last, not from first and not from the segment added after it,
// because only objects of exactly its own class count.
TEST(ShapeObjStyle, InheritsFromTheLastObjectOfExactlyItsClass)
{
    TTestPage t;
    auto* first = t.Add<TTestPoint>();
    auto* last = t.Add<TTestPoint>();
    first->SetPenColor(clGreen);
    last->SetPenColor(clRed);
    last->SetPenWidth(3);
    last->SetPenStyle(TPenStyle::psDash);
    last->SetBrushColor(clBlue);
    last->BrushStyle = TBrushStyle::bsCross;
    last->SetShowText(true);
    last->SetFont(TFont{.Name = QStringLiteral("Arial"), .Size = 40, .Color = clRed});
    t.Add<TTestSegment>(first, last)->SetPenColor(clBlue);

    // next is never added to the page, yet still takes its style from the page's objects.
    TTestPoint next(&t.Page);
    EXPECT_EQ(next.PenColor(), clRed);
    EXPECT_EQ(next.PenWidth(), 3.0);
    EXPECT_EQ(next.BrushColor(), clBlue);
    EXPECT_EQ(next.BrushStyle, TBrushStyle::bsCross);
    EXPECT_TRUE(next.ShowText());
    // Pen style and font are never inherited.
    EXPECT_EQ(next.PenStyle(), TPenStyle::psSolid);
    EXPECT_EQ(next.Font(), TFont());
}

// SelectList keeps the order of selection; unselecting removes from the middle, and selecting an
// object that is already selected neither duplicates it nor moves it.
TEST(ShapeObjSelection, SelectListKeepsSelectingOrder)
{
    TTestPage t;
    auto* a = t.Add<TTestPoint>();
    auto* b = t.Add<TTestPoint>();
    auto* c = t.Add<TTestPoint>();
    a->SetSelected(true);
    b->SetSelected(true);
    c->SetSelected(true);
    EXPECT_EQ(t.Page.SelectList, (std::vector<TShapeObj*>{a, b, c}));
    b->UnSelect();
    EXPECT_EQ(t.Page.SelectList, (std::vector<TShapeObj*>{a, c}));
    a->SetSelected(true);
    EXPECT_EQ(t.Page.SelectList, (std::vector<TShapeObj*>{a, c}));
    EXPECT_FALSE(b->Selected());
}

// A loose object still enters SelectList when selected, and deleting it takes it out, so no
// pointer to freed memory is left.
TEST(ShapeObjSelection, FreeingAnUnaddedSelectedObjectLeavesTheSelection)
{
    TTestPage t;
    auto* loose = new TTestPoint(&t.Page);
    loose->SetSelected(true);
    delete loose;
    EXPECT_TRUE(t.Page.SelectList.empty());
}

// Valid is false for null and for an object that is not on the page, while a loose object can
// still check an object on the page. After deletion, a TShapeRef to the deleted object reads null
// and is no longer valid.
TEST(ShapeObjValid, NullUnaddedAndDeletedObjectsAreNotValid)
{
    TTestPage t;
    auto* a = t.Add<TTestPoint>();
    TTestPoint loose(&t.Page);
    EXPECT_FALSE(a->Valid(nullptr));
    EXPECT_FALSE(a->Valid(&loose));
    EXPECT_TRUE(loose.Valid(a));

    TShapeRef<TTestPoint> ref(a);
    a->SetSelected(true);
    t.Page.DeleteSelected();
    EXPECT_EQ(ref.Get(), nullptr);
    EXPECT_FALSE(loose.Valid(ref));
}

// Index is -1 until the object is added. InsertAt 0 puts front first and shifts every later object
// up by one; deleting a shifts them back down.
TEST(ShapeObjIndex, FollowsInsertionsAndDeletions)
{
    TTestPage t;
    TTestPoint* loose = new TTestPoint(&t.Page);
    EXPECT_EQ(loose->Index(), -1);
    auto* a = t.Add<TTestPoint>();
    auto* b = t.Add<TTestPoint>();
    t.Page.Add(loose);
    EXPECT_EQ(loose->Index(), 2);

    auto* front = new TTestPoint(&t.Page);
    front->InsertAt = 0;
    t.Page.Add(front);
    EXPECT_EQ(front->Index(), 0);
    EXPECT_EQ(b->Index(), 2);
    EXPECT_EQ(loose->Index(), 3);

    a->SetSelected(true);
    t.Page.DeleteSelected();
    EXPECT_EQ(b->Index(), 1);
    EXPECT_EQ(loose->Index(), 2);
}

// A difference of 0.0009 counts as the same and 0.001 does not; w is ignored, so 0 against 5 and 1
// against -1 both compare equal.
TEST(ShapeObjHelpers, SameVectorXYZComparesXYZWithinAThousandth)
{
    struct Case {
        TVector4f a, b;
        bool same;
    };
    const Case cases[] = {
        {{1, 2, 3, 0}, {1.0009f, 2, 3, 5}, true}, {{1, 2, 3, 0}, {1.001f, 2, 3, 0}, false},
        {{1, 2, 3, 0}, {1, 1.9991f, 3, 0}, true}, {{1, 2, 3, 0}, {1, 2, 3.002f, 0}, false},
        {{-5, 0, 0, 1}, {-5, 0, 0, -1}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TShapeObj::SameVectorXYZ(c.a, c.b), c.same) << c.b.x() << "," << c.b.z();
}

// Only the middle flag set copies pen colour, style and width while brush and font keep the
// segment's defaults, white and size 24. The first and third flags set copy brush and font.
TEST(ShapeObjHelpers, CopyPropertyFromObjCopiesOnlyTheChosenGroups)
{
    TTestPage t;
    auto* source = t.Add<TTestPoint>();
    source->SetPenColor(clRed);
    source->SetPenStyle(TPenStyle::psDot);
    source->SetPenWidth(5);
    source->SetBrushColor(clBlue);
    source->BrushStyle = TBrushStyle::bsClear;
    source->SetFont(TFont{.Size = 30});
    TTestSegment target(&t.Page, source, source);

    target.CopyPropertyFromObj(*source, false, true, false);
    EXPECT_EQ(target.PenColor(), clRed);
    EXPECT_EQ(target.PenStyle(), TPenStyle::psDot);
    EXPECT_EQ(target.PenWidth(), 5.0);
    EXPECT_EQ(target.BrushColor(), clWhite);
    EXPECT_EQ(target.Font().Size, 24);

    target.CopyPropertyFromObj(*source, true, false, true);
    EXPECT_EQ(target.BrushColor(), clBlue);
    EXPECT_EQ(target.BrushStyle, TBrushStyle::bsClear);
    EXPECT_EQ(target.Font().Size, 30);
}

TEST(ShapeObjHelpers, SceneObjectColourIsTheSameOnBothSides)
{
    TGLDummyCube node;
    // clRed becomes the diffuse colour (1, 0, 0) with the alpha 0.25 as w.
    TShapeObj::SetSceneObjectColor(node, clRed, 0.25);
    EXPECT_EQ(node.Material().FrontProperties.Diffuse, QVector4D(1, 0, 0, 0.25f));
    EXPECT_EQ(node.Material().BackProperties.Diffuse, QVector4D(1, 0, 0, 0.25f));
}

// The new element goes after the existing child, is named after the class, and becomes the
// object's Node.
TEST(ShapeObjXml, WriteAppendsAnElementNamedByTheClass)
{
    TTestPage t;
    auto* p = t.Add<TTestPoint>();
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("Korvex");
    root.append_child("First");
    p->XMLWrite(root);
    EXPECT_STREQ(root.last_child().name(), "TTestPoint");
    EXPECT_EQ(p->Node, root.last_child());
}

// The eye rays in the default 2D view: the camera looks down -z from (0, 0, 70).
TEST(ShapeObjEyeRay, MeetsAPlaneUnderThePixel)
{
    TTestPage t;
    TTestPoint p(&t.Page);
    const TVector4f o(0, 0, 0, 1), x(1, 0, 0, 1), y(0, 1, 0, 1), z(0, 0, 1, 1);
    // The plane is given by three points with w 1; the ray through the centre pixel meets the z =
    // 0 plane at the origin.
    const auto centre = p.EyeLineIntersetWithPlane(o, x, y, kCentreX, kCentreY);
    ASSERT_TRUE(centre);
    ExpectNear(*centre, 0, 0, 0);
    // Fifty-four pixels to the right land about one unit along x on the z = 0 plane at the
    // camera's distance of 70.
    const auto right = p.EyeLineIntersetWithPlane(o, x, y, kCentreX + 54, kCentreY);
    ASSERT_TRUE(right);
    EXPECT_NEAR(right->x(), 1.0f, 1e-2f);
    // A plane containing the ray, and a plane that is no plane.
    EXPECT_FALSE(p.EyeLineIntersetWithPlane(o, y, z, kCentreX, kCentreY));
    EXPECT_FALSE(p.EyeLineIntersetWithPlane(o, x, TVector4f(2, 0, 0, 1), kCentreX, kCentreY));
}

TEST(ShapeObjEyeRay, FindsTheNearestPointOfALine)
{
    TTestPage t;
    TTestPoint p(&t.Page);
    // The line through (3, 1, 0) and (5, 1, 0) counts beyond its two points: its nearest point to
    // the ray down the z axis is (0, 1, 0).
    const auto onLine = p.EyeLineIntersetWithVector(TVector4f(3, 1, 0, 1), TVector4f(5, 1, 0, 1),
                                                    kCentreX, kCentreY);
    ASSERT_TRUE(onLine);
    ExpectNear(*onLine, 0, 1, 0);
    // A line along the ray, and a line of no length.
    EXPECT_FALSE(p.EyeLineIntersetWithVector(TVector4f(0, 0, 0, 1), TVector4f(0, 0, 5, 1), kCentreX,
                                             kCentreY));
    EXPECT_FALSE(p.EyeLineIntersetWithVector(TVector4f(1, 1, 1, 1), TVector4f(1, 1, 1, 1), kCentreX,
                                             kCentreY));
}
