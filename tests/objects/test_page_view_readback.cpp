// A page reads back as it was written, whatever view the reading page was in before: the
// objects that take their orientation from the page's view mode when they are made (the
// solids stand along the up axis of the view) are made in the stored view, so a y-up page
// does not reopen lying along z, and a z-up page read into a y-up page does not stand up.

#include "model/Page.h"
#include "objects/curves/Circle.h"
#include "objects/points/Line2P.h"
#include "objects/points/Point.h"
#include "objects/solids/Revolution.h"
#include "objects/solids/Solids.h"
#include "support/HeadlessUi.h"
#include "support/TestObjects.h"

#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <algorithm>
#include <limits>
#include <vector>

namespace {

const char* ModeName(TD2D3ViewMode mode)
{
    switch (mode) {
    case TD2D3ViewMode::vD2:
        return "2D";
    case TD2D3ViewMode::vD3zUp:
        return "3D z up";
    case TD2D3ViewMode::vD3yUp:
        return "3D y up";
    }
    return "?";
}

// Every shown triangle corner and line point of obj's nodes, in the page's world frame
// (the frame of the page's group node, whatever the view's turn).
std::vector<TVector3f> WorldShape(TPage& page, const TShapeObj* obj)
{
    const TGLBaseSceneObject& group = *page.CurrentDummy();
    const TMatrix4f toWorld = group.AbsoluteMatrix().inverted();
    std::vector<TVector3f> points;
    for (const TGLBaseSceneObject* part : ShownParts<TGLBaseSceneObject>(group, obj)) {
        const TMatrix4f m = toWorld * part->AbsoluteMatrix();
        const TGLGeometry& g = part->Geometry();
        for (const QVector3D& p : g.TrianglePositions)
            points.push_back(m.map(p));
        for (const TGLPolyline& line : g.Lines)
            for (const QVector3D& p : line.Points)
                points.push_back(m.map(p));
    }
    return points;
}

// The largest distance between corresponding points; a count that differs is infinitely far.
float Farthest(const std::vector<TVector3f>& a, const std::vector<TVector3f>& b)
{
    if (a.size() != b.size())
        return std::numeric_limits<float>::infinity();
    float far = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        far = std::max(far, (a[i] - b[i]).length());
    return far;
}

// A page in the given view with one object of every kind whose orientation follows the
// view mode: each solid (sized and turned so that a wrong orientation shows), the sphere
// surface, circles on a centre (by radius, through a point, by another circle's radius)
// and a solid of revolution with the circle of its profile point.
struct TOrientedPage {
    explicit TOrientedPage(TD2D3ViewMode mode)
    {
        t.View.D2D3Switch(mode);
        auto* box = t.Add<TDCube>();
        box->w = 1;
        box->h = 2;
        box->L = 4;
        box->SetTurnAng(30);
        box->SetRollAng(15);
        t.Add<TDCylinder>(0.0f, 1.5f, 3.5f);
        auto* tube = t.Add<TDAnnulus>();
        tube->h = 5;
        t.Add<TDSphere>()->SetScale({1, 2, 1});
        t.Add<TDFace12>()->SetScale({1, 2, 3});
        t.Add<TDFace20>()->SetTurnAng(45);
        auto* pyramid = t.Add<TDLengZhui>();
        pyramid->n = 4;
        t.Add<TDBall>(2.5, TVector4f(1, 2, 3, 0));
        auto* centre = t.Add<TDPoint>(1.0, 2.0, 0.5);
        auto* rim = t.Add<TDPoint>(3.0, 2.0, 0.5);
        auto* byRadius = t.Add<TDCircle1P>(centre, 2.0, 360.0, 0.0);
        t.Add<TDCircle2P>(centre, rim);
        t.Add<TDCircleM>(rim, byRadius);
        auto* foot = t.Add<TDPoint>(0.0, 0.0, 0.0);
        auto* top = t.Add<TDPoint>(0.0, 0.0, 3.0);
        auto* axis = t.Add<TDLine2P>(foot, top);
        auto* edge = t.Add<TDPoint>(2.0, 0.0, 1.0);
        auto* solid = t.Add<TDRotateCubeByPoints>(
            t.Page.PointArrayToString(std::vector<TDPoint*>{foot, edge, top}, QStringLiteral("-")));
        solid->Axis.Reset(axis);
        t.Add<TDCircleRotate>(edge, solid);
        t.Page.UpdateProperty();
        t.Page.Draw();
    }
    TTestPage t;
};

QString Text(TPage& page)
{
    pugi::xml_document doc;
    page.SaveToNativeXml(doc);
    return TPage::XmlText(doc);
}

void Read(TPage& page, const QString& text)
{
    pugi::xml_document doc;
    TPage::ParseXml(text.toUtf8(), doc);
    page.LoadFromNativeXml(doc, true);
}

} // namespace

// Stored in each view mode and read into a page that was in each view mode before: every
// object stands where it stood, and the page writes the same text again.
TEST(PageViewReadBack, EveryOrientedObjectReopensAsItWasWritten)
{
    const TD2D3ViewMode modes[] = {TD2D3ViewMode::vD2, TD2D3ViewMode::vD3zUp,
                                   TD2D3ViewMode::vD3yUp};
    for (const TD2D3ViewMode stored : modes) {
        TOrientedPage source(stored);
        const QString text = Text(source.t.Page);
        for (const TD2D3ViewMode before : modes) {
            SCOPED_TRACE(std::string("stored in ") + ModeName(stored) + ", read into a page in " +
                         ModeName(before));
            TTestPage copy;
            copy.View.D2D3Switch(before);
            Read(copy.Page, text);
            ASSERT_EQ(copy.Page.Count(), source.t.Page.Count());
            EXPECT_EQ(copy.Page.YUp, source.t.Page.YUp);
            for (int i = 0; i < copy.Page.Count(); ++i) {
                TShapeObj* was = source.t.Page.Items(i);
                const std::vector<TVector3f> shape = WorldShape(source.t.Page, was);
                EXPECT_LT(Farthest(WorldShape(copy.Page, copy.Page.Items(i)), shape), 1e-3f)
                    << was->ClassName() << " " << was->Text().toStdString();
            }
            EXPECT_EQ(Text(copy.Page), text);
        }
    }
}

// The fixture shows the fault it guards: the same solids stand otherwise on a y-up page
// than on a z-up one.
TEST(PageViewReadBack, SolidsOfTheTwoUpAxesDiffer)
{
    TOrientedPage yUp(TD2D3ViewMode::vD3yUp);
    TOrientedPage zUp(TD2D3ViewMode::vD3zUp);
    for (int i = 0; i < 7; ++i) {
        TShapeObj* solid = yUp.t.Page.Items(i);
        ASSERT_NE(dynamic_cast<TDSolid*>(solid), nullptr);
        // Both stand at the origin's place of the first solid or a random one: compare
        // shapes about their own first point.
        std::vector<TVector3f> a = WorldShape(yUp.t.Page, solid);
        std::vector<TVector3f> b = WorldShape(zUp.t.Page, zUp.t.Page.Items(i));
        ASSERT_FALSE(a.empty());
        ASSERT_EQ(a.size(), b.size());
        const TVector3f a0 = a[0], b0 = b[0];
        for (TVector3f& p : a)
            p -= a0;
        for (TVector3f& p : b)
            p -= b0;
        EXPECT_GT(Farthest(a, b), 0.5f) << solid->ClassName();
    }
}

// The document reads its pages back at every switch, undo and redo: a cylinder on a y-up
// page and one on a z-up page each stand as they stood, whichever page was live before.
TEST(PageViewReadBack, SwitchingPagesUndoAndRedoKeepEachPagesSolidsStanding)
{
    THeadlessWindow w;
    const auto addCylinder = [&w] {
        auto* c = new TDCylinder(&w.Page, 0.5f, 1.0f, 4.0f);
        w.Page.Add(c);
        return WorldShape(w.Page, c);
    };
    const auto shapeNow = [&w] {
        auto* c = w.Page.HasObj<TDCylinder>(1, false);
        return c ? WorldShape(w.Page, c) : std::vector<TVector3f>{};
    };
    w.View.D2D3Switch(TD2D3ViewMode::vD3yUp);
    const std::vector<TVector3f> standing = addCylinder();
    w.Doc.PageOrder().Add(QStringLiteral("第2页"));
    w.Doc.SwitchPage(1);
    w.View.D2D3Switch(TD2D3ViewMode::vD3zUp);
    const std::vector<TVector3f> lying = addCylinder();
    ASSERT_GT(Farthest(standing, lying), 0.5f);

    w.Doc.SwitchPage(0);
    EXPECT_TRUE(w.Page.YUp);
    EXPECT_LT(Farthest(shapeNow(), standing), 1e-3f) << "switched to the y-up page";
    w.Doc.SwitchPage(1);
    EXPECT_FALSE(w.Page.YUp);
    EXPECT_LT(Farthest(shapeNow(), lying), 1e-3f) << "switched to the z-up page";

    // Undone to the snapshot of the first cylinder (the one page, y up), then redone.
    w.History.Restore(-1);
    EXPECT_TRUE(w.Page.YUp);
    EXPECT_LT(Farthest(shapeNow(), standing), 1e-3f) << "undone to the y-up page";
    w.History.Restore(+1);
    EXPECT_FALSE(w.Page.YUp);
    EXPECT_LT(Farthest(shapeNow(), lying), 1e-3f) << "redone to the z-up page";
}
