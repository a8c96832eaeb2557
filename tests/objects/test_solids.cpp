/*
 * Tests the solid objects: the pyramid mesh, where new solids stand, how the property pass hands
 * sizes to the scene nodes, sphere tessellation, the wire twin shown on selection and picking,
 * solids bound to a point, XML round trips and defaults, and duplication. TReopened saves a page
 * to XML and loads it into a fresh TTestPage, so a test can look both at each written element by
 * its place in the document and at each read object by its page index. SignedVolume checks that a
 * mesh is closed and faces outward by comparing its summed tetrahedron volume with the expected
 * volume.
 */
#include "model/Page.h"
#include "objects/points/Point.h"
#include "objects/solids/Solids.h"
#include "scene/GLPicker.h"
#include "scene/GLPrimitives.h"
#include "support/TestObjects.h"

#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <cmath>
#include <numbers>

namespace {

constexpr double Pi = std::numbers::pi;

void ExpectNear(const TVector4f& a, const TVector4f& b, float tolerance = 1e-4f)
{
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(a[i], b[i], tolerance) << "component " << i;
}

// Each triangle in TrianglePositions, taken as consecutive triples, adds p0 · (p1 × p2) / 6, the
// signed volume of the tetrahedron it forms with the origin; for a closed mesh wound outward the
// sum is the enclosed volume wherever the origin lies.
double SignedVolume(const TGLGeometry& g)
{
    double v = 0;
    const auto& p = g.TrianglePositions;
    for (std::size_t i = 0; i < p.size(); i += 3)
        v += QVector3D::dotProduct(p[i], QVector3D::crossProduct(p[i + 1], p[i + 2])) / 6;
    return v;
}

// Writes the page and reads it into a new page.
struct TReopened {
    explicit TReopened(TPage& page)
    {
        page.SaveToNativeXml(Doc);
        Copy.Page.LoadFromNativeXml(Doc, false);
    }
    pugi::xml_node Element(int i) const
    {
        // The i-th child of the root, counting from 0 in write order, which matches the page index
        // of the object written there.
        auto it = Doc.document_element().begin();
        std::advance(it, i);
        return *it;
    }
    // True when the element at that place carries the key at all, whatever its value.
    bool Has(int i, const char* key) const { return !Element(i).attribute(key).empty(); }
    template <class T>
    T* At(int i) const
    {
        return dynamic_cast<T*>(Copy.Page.Items(i));
    }
    pugi::xml_document Doc;
    TTestPage Copy;
};

} // namespace

TEST(Pyramid, CornersEdgesFacesAndVolume)
{
    TTestPage t;
    auto* p = t.Add<TDLengZhui>();
    p->UpdateProperty();
    TGLLengZhui& mesh = *p->Pyramid;
    EXPECT_EQ(mesh.BaseN(), 5);
    // The default pyramid has a 5-sided base with edges of 2, so its circumradius is (2/2) /
    // sin(π/5).
    EXPECT_NEAR(mesh.Radius(), 1 / std::sin(Pi / 5), 1e-5); // 1.7013
    EXPECT_NEAR((mesh.Vertex(1) - mesh.Vertex(2)).length(), 2, 1e-5);
    ExpectNear(TVector4f(mesh.Vertex(5), 0), TVector4f(0, 0, float(mesh.Radius()), 0));
    // Vertex 0 is the apex at height 3, and vertex 5 lies on the base circle at (0,0,r).
    ExpectNear(TVector4f(mesh.Vertex(0), 0), TVector4f(0, 3, 0, 0));
    const TGLGeometry& g = mesh.Geometry();
    // Five side triangles plus three triangles filling the pentagon base; the square base below
    // gives 4 + 2.
    EXPECT_EQ(g.TrianglePositions.size() / 3, std::size_t(5 + 3));
    // Closed and facing out: the signed volume is base area x height / 3.
    const double r = mesh.Radius();
    // A regular n-gon with circumradius r has area n/2 · r² · sin(2π/n); times height 3 over 3
    // gives the volume.
    EXPECT_NEAR(SignedVolume(g), 5.0 / 2 * r * r * std::sin(2 * Pi / 5) * 3 / 3, 1e-4);

    p->n = 4;
    p->UpdateProperty();
    EXPECT_NEAR(mesh.Radius(), 1 / std::sin(Pi / 4), 1e-5); // 1.4142
    EXPECT_EQ(mesh.Geometry().TrianglePositions.size() / 3, std::size_t(4 + 2));

    // Fewer than three sides give an empty mesh but still a finite radius, and a very large count
    // is clamped to MaxBaseN.
    for (const int few : {2, 0, -3}) {
        p->n = few;
        p->UpdateProperty();
        EXPECT_TRUE(mesh.Geometry().Empty()) << few;
        EXPECT_TRUE(std::isfinite(mesh.Radius())) << few;
    }
    p->n = 1000000;
    p->UpdateProperty();
    EXPECT_EQ(mesh.BaseN(), TGLLengZhui::MaxBaseN);
}

// Only the first solid stands at the origin; each later one stands at y = 0 with whole-number x
// and z between −9 and 8, and its DummyJin node stands at the same place.
TEST(Solid, FirstStandsAtTheOriginLaterOnesAtRandomWholePlaces)
{
    TTestPage t;
    auto* first = t.Add<TDCube>();
    ExpectNear(first->Position(), {0, 0, 0, 0});
    for (int i = 0; i < 20; ++i) {
        auto* next = t.Add<TDSphere>();
        const TVector4f p = next->Position();
        EXPECT_EQ(p.y(), 0);
        for (const float c : {p.x(), p.z()}) {
            EXPECT_EQ(c, std::round(c));
            EXPECT_GE(c, -9);
            EXPECT_LE(c, 8);
        }
        ExpectNear(next->DummyJin->Position(), p);
    }
}

TEST(Solid, NodesTakeTheSizesInThePropertyPass)
{
    TTestPage t;
    auto* box = t.Add<TDCube>();
    box->w = 1;
    box->h = 2;
    box->L = 4;
    // A cylinder made with top radius 0, bottom 1.5 and height 3.5 is a cone.
    auto* cone = t.Add<TDCylinder>(0.0f, 1.5f, 3.5f);
    auto* ball = t.Add<TDSphere>();
    auto* tube = t.Add<TDAnnulus>();
    t.Page.UpdateProperty();
    EXPECT_EQ(box->Box->CubeWidth(), 1);
    EXPECT_EQ(box->Box->CubeHeight(), 2);
    EXPECT_EQ(box->Box->CubeDepth(), 4);
    EXPECT_EQ(cone->Cylinder->TopRadius(), 0);
    EXPECT_EQ(cone->Cylinder->BottomRadius(), 1.5f);
    // The selection twin's radius is 1.501, a little larger than the solid's 1.5.
    EXPECT_NEAR(cone->CylinderSelect->BottomRadius(), 1.501f, 1e-6);
    EXPECT_EQ(cone->Cylinder->Slices(), 60);
    EXPECT_EQ(tube->Annulus->TopInnerRadius(), 0.5f);
    EXPECT_EQ(tube->AnnulusSelect->Stacks(), 1);
    EXPECT_EQ(ball->Sphere->Slices(), 30);
    EXPECT_EQ(box->Text(), "长方体");
    EXPECT_EQ(cone->Text(), "圆柱（锥）");
    EXPECT_EQ(tube->Text(), "空心圆柱(台)");
    EXPECT_DOUBLE_EQ(tube->Alpha(), 0.9);
    EXPECT_DOUBLE_EQ(box->Alpha(), 0.95);

    struct TCase {
        double R;
        int Slices;
    } cases[] = {{2, 30}, {5, 50}, {0, 30}, {-1, 30}, {1000, 128}, {std::nan(""), 30}};
    for (const TCase& c : cases)
        EXPECT_EQ(TDSphere::Tessellation(c.R), c.Slices) << c.R;

    // The polyhedra are numbered and sized by their zoom factors.
    auto* d1 = t.Add<TDFace12>();
    auto* d2 = t.Add<TDFace12>();
    auto* i1 = t.Add<TDFace20>();
    EXPECT_EQ(d1->Text(), "正十二面体1");
    EXPECT_EQ(d2->Text(), "正十二面体2");
    EXPECT_EQ(i1->Text(), "正二十面体1");
    d1->SetScale({2, 1, 1});
    // The node is stretched 4.5 times the object's scale on every axis: (2,1,1) becomes
    // (9,4.5,4.5).
    EXPECT_EQ(d1->Obj->Scale(), TVector3f(9, 4.5f, 4.5f));
}

TEST(Solid, SelectionShowsTheWireTwinAndClicksFindTheSolid)
{
    TTestPage t;
    t.View.D2D3Switch(TD2D3ViewMode::vD3yUp);
    auto* box = t.Add<TDCube>();
    t.Page.UpdateProperty();
    t.Page.Draw();
    // The wire twin stays hidden until the box is selected.
    EXPECT_FALSE(box->ObjSelect->Visible);
    box->SetSelected(true);
    EXPECT_TRUE(box->ObjSelect->Visible);
    EXPECT_EQ(box->ObjSelect->Material().PolygonMode, TGLPolygonMode::Lines);

    TViewScene& scene = t.View.Parts();
    int x = 0, y = 0;
    // The origin's pixel is projected to screen and every scene node under it is picked; the
    // nearest hit belongs to the box.
    ASSERT_TRUE(t.View.WordToScreen(TVector4f(0, 0, 0, 1), x, y));
    const auto hits =
        TGLPicker(scene.Buffer).PickAll(*scene.GLScene1.Objects(), float(x), float(y));
    ASSERT_FALSE(hits.empty());
    EXPECT_EQ(hits.front().Node->ShapeItem, box);
    // Off the box the pixel finds no part of it.
    ASSERT_TRUE(t.View.WordToScreen(TVector4f(6, 0, 6, 1), x, y));
    for (const TGLPickHit& hit :
         TGLPicker(scene.Buffer).PickAll(*scene.GLScene1.Objects(), float(x), float(y)))
        EXPECT_NE(hit.Node->ShapeItem, box);
}

TEST(Solid, BoundSolidFollowsItsPointAndKeepsItsPlaceWhenThePointIsGone)
{
    TTestPage t;
    auto* point = t.Add<TDPoint>(1.0, 2.0, 3.0);
    auto* box = t.Add<TDCube>();
    box->AbsoluteXYZ = false;
    // With AbsoluteXYZ off and a reference point, the position is the point plus dPosition:
    // (1,2,3) + (1,0,−1) = (2,2,2).
    box->SetRefer(point);
    box->dPosition = TVector4f(1, 0, -1, 0);
    box->Draw();
    ExpectNear(box->Position(), {2, 2, 2, 0});

    point->SetPosition({5, 5, 5, 0});
    // After the point moves to (5,5,5), one tick of the node moves the box to (5,5,5) + (1,0,−1) =
    // (6,5,4).
    box->DummyJin->OnProgress()(0.1, 1);
    ExpectNear(box->Position(), {6, 5, 4, 0});
    ExpectNear(box->DummyJin->Position(), {6, 5, 4, 0});

    point->SetSelected(true);
    // Deleting the point keeps the box; it stays at (6,5,4) and turns AbsoluteXYZ back on.
    t.Page.DeleteSelected();
    EXPECT_EQ(t.Page.IndexOf(box), 0); // a solid stays on the page
    box->Draw();
    box->DummyJin->OnProgress()(0.1, 2);
    ExpectNear(box->Position(), {6, 5, 4, 0});
    EXPECT_TRUE(box->AbsoluteXYZ);
}

TEST(SolidXml, EveryClassRoundTripsWithItsKeysAndReferences)
{
    TTestPage t;
    auto* point = t.Add<TDPoint>(1.0, 0.0, 0.0);
    auto* box = t.Add<TDCube>();
    box->w = 2;
    box->SetScale({2, 1, 1});
    box->SetTurnAng(30);
    box->SetRollAng(15);
    box->AbsoluteXYZ = false;
    box->SetRefer(point);
    box->dPosition = TVector4f(0, 1, 0, 0);
    auto* cone = t.Add<TDCylinder>(0.0f, 1.5f, 3.5f);
    auto* tube = t.Add<TDAnnulus>();
    tube->TopInR = 0;
    tube->BottomInR = 0;
    tube->h = 0; // a zero written as such, not read back as the default 3
    auto* ball = t.Add<TDSphere>();
    ball->r = 0;
    auto* d = t.Add<TDFace12>();
    d->SetScale({1, 2, 3});
    auto* ico = t.Add<TDFace20>();
    auto* pyr = t.Add<TDLengZhui>();
    pyr->n = 6;
    auto* surface = t.Add<TDBall>(2.5, TVector4f(1, 2, 3, 0));
    EXPECT_EQ(surface->BrushColor(), 0x0080FF);
    EXPECT_DOUBLE_EQ(surface->Alpha(), 0.8);
    EXPECT_EQ(surface->Text(), "球表面1");
    auto* plain = t.Add<TDCube>(); // every size at its default
    t.Page.UpdateProperty();
    t.Page.Draw();

    // Page indexes: point 0, box 1, cylinder 2, annulus 3, sphere 4, dodecahedron 5, icosahedron
    // 6, pyramid 7, sphere surface 8, plain cube 9.
    TReopened s(t.Page);
    auto* box2 = s.At<TDCube>(1);
    ASSERT_NE(box2, nullptr);
    EXPECT_EQ(box2->w, 2);
    EXPECT_EQ(box2->Scale(), TVector3f(2, 1, 1));
    EXPECT_EQ(box2->Box->Scale(), TVector3f(2, 1, 1)); // stretched again after reading
    EXPECT_EQ(box2->TurnAng(), 30);
    EXPECT_EQ(box2->RollAng(), 15);
    EXPECT_FALSE(box2->AbsoluteXYZ);
    EXPECT_EQ(box2->Refer(), s.Copy.Page.Items(0));
    // Read back relative to the point: (1,0,0) + dPosition (0,1,0) = (1,1,0).
    ExpectNear(box2->Position(), {1, 1, 0, 0});

    auto* cone2 = s.At<TDCylinder>(2);
    ASSERT_NE(cone2, nullptr);
    // A top radius of 0 writes no key and still reads back as 0.
    EXPECT_FALSE(s.Has(2, "topR"));
    EXPECT_EQ(cone2->topR, 0);
    EXPECT_EQ(cone2->bottomR, 1.5f);
    EXPECT_EQ(cone2->h, 3.5f);
    EXPECT_EQ(cone2->Cylinder->Height(), 3.5f);

    auto* tube2 = s.At<TDAnnulus>(3);
    ASSERT_NE(tube2, nullptr);
    EXPECT_EQ(tube2->h, 0);
    EXPECT_EQ(tube2->TopInR, 0);
    EXPECT_EQ(tube2->BottomInR, 0);
    EXPECT_EQ(tube2->TopOutR, 1);

    EXPECT_EQ(s.At<TDSphere>(4)->r, 0);
    EXPECT_EQ(s.At<TDFace12>(5)->Scale(), TVector3f(1, 2, 3));
    EXPECT_EQ(s.At<TDFace20>(6)->Scale(), TVector3f(1, 1, 1));
    EXPECT_EQ(s.At<TDFace20>(6)->Text(), ico->Text());
    EXPECT_EQ(s.At<TDLengZhui>(7)->n, 6);
    // The pyramid's a of 1 survives the trip, whereas a pyramid element with no keys reads a = 3.
    EXPECT_EQ(s.At<TDLengZhui>(7)->a, 1);
    EXPECT_EQ(s.At<TDLengZhui>(7)->Pyramid->BaseN(), 6);
    auto* surface2 = s.At<TDBall>(8);
    ASSERT_NE(surface2, nullptr);
    EXPECT_EQ(surface2->R, 2.5);
    ExpectNear(surface2->Position, {1, 2, 3, 0});
    // The surface keeps R = 2.5 while its sphere node is drawn at radius 2.49.
    EXPECT_NEAR(surface2->Sphere->Radius(), 2.49, 1e-6);
    EXPECT_EQ(surface2->Text(), surface->Text());
    for (const char* key : {"h", "L", "w", "FScalex", "TurnAng", "RollAng", "Refer"})
        EXPECT_FALSE(s.Has(9, key)) << key;
    EXPECT_EQ(s.At<TDCube>(9)->h, 3);
    ExpectNear(s.At<TDCube>(9)->Position(), plain->Position());
    EXPECT_EQ(s.At<TDCube>(9)->Scale(), TVector3f(1, 1, 1));
    (void)cone;
    (void)d;
    (void)pyr;
}

TEST(SolidXml, MissingKeysReadTheirDefaults)
{
    TTestPage t;
    pugi::xml_document doc;
    // Four objects with few or no keys; the cube's Refer names index 7, which is no object on a
    // page of four.
    TPage::ParseXml(QByteArray("<Korvex><TDFace12/><TDCylinder/><TDLengZhui/>"
                               "<TDCube AbsoluteXYZ=\"否\" Refer=\"7\"/></Korvex>"),
                    doc);
    t.Page.LoadFromNativeXml(doc, false);
    auto* d = dynamic_cast<TDFace12*>(t.Page.Items(0));
    ASSERT_NE(d, nullptr);
    // A dodecahedron with no scale keys reads a zero scale on both the object and its node.
    EXPECT_EQ(d->Scale(), TVector3f(0, 0, 0)); // shows nothing
    EXPECT_EQ(d->Obj->Scale(), TVector3f(0, 0, 0));
    auto* c = dynamic_cast<TDCylinder*>(t.Page.Items(1));
    EXPECT_EQ(c->topR, 0);
    EXPECT_EQ(c->bottomR, 2);
    EXPECT_EQ(c->h, 3);
    auto* p = dynamic_cast<TDLengZhui*>(t.Page.Items(2));
    // A pyramid with no keys reads n, a and h as 3.
    EXPECT_EQ(p->n, 3);
    EXPECT_EQ(p->a, 3);
    EXPECT_EQ(p->h, 3);
    // A reference that does not resolve leaves the solid where its position puts it.
    auto* b = dynamic_cast<TDCube*>(t.Page.Items(3));
    EXPECT_EQ(b->Refer(), nullptr);
    ExpectNear(b->Position(), {0, 0, 0, 0});
}

TEST(Solid, DuplicateStandsApartFromItsOriginal)
{
    TTestPage t;
    auto* box = t.Add<TDCube>();
    box->w = 5;
    box->SetPosition({1, 2, 3, 0});
    pugi::xml_document doc;
    t.Page.SaveToNativeXml(doc); // the box gets its element
    // ColoneObj appends the copy after the original, so it is Items(1).
    t.Page.ColoneObj(box);
    ASSERT_EQ(t.Page.Count(), 2);
    auto* copy = dynamic_cast<TDCube*>(t.Page.Items(1));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->w, 5);
    // The copy keeps w = 5 but stands 0.4 further on each axis, (1,2,3) + 0.4 = (1.4,2.4,3.4),
    // with its node there too, while the original stays put.
    ExpectNear(copy->Position(), {1.4f, 2.4f, 3.4f, 0});
    ExpectNear(copy->DummyJin->Position(), {1.4f, 2.4f, 3.4f, 0});
    ExpectNear(box->Position(), {1, 2, 3, 0});
}
