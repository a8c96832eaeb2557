/*
 * Checks two ways of copying page objects. AddCloneObj shifts a point or segment copy by an
 * offset, records it in the source's CloneObj so later copies built on the source reuse it unless
 * it was deleted, and returns null for other kinds. ColoneObj rebuilds an object from the element
 * SaveToNativeXml wrote, keeping its sources.
 */
#include "objects/panels/Panel.h"
#include "objects/points/Line2P.h"
#include "objects/points/Point.h"
#include "support/TestObjects.h"

#include <gtest/gtest.h>

#include <pugixml.hpp>

namespace {

// Members initialise in declaration order, so A and B exist before AB is built on them.
struct TCopyPage {
    TTestPage t;
    TDPoint* A = t.Add<TDPoint>(TVector4f(0, 0, 0, 0));
    TDPoint* B = t.Add<TDPoint>(TVector4f(2, 1, 0, 0));
    TDLine2P* AB = t.Add<TDLine2P>(A, B);
};

} // namespace

TEST(AddCloneObj, PointCopyIsNamedMovedRememberedAndOptionallyJoined)
{
    TCopyPage p;
    // The offset (1, 2, 0) from A at the origin places the copy at (1, 2, 0); true appends a
    // segment from A to the copy as the last item.
    auto* copy = dynamic_cast<TDPoint*>(p.t.Page.AddCloneObj(p.A, 1, 2, 0, true));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Text(), p.A->Text() + "'");
    EXPECT_EQ(copy->Position().toVector3D(), TVector3f(1, 2, 0));
    EXPECT_EQ(p.A->CloneObj.Get(), copy);
    auto* joint = dynamic_cast<TDLine2P*>(p.t.Page.Items(p.t.Page.Count() - 1));
    ASSERT_NE(joint, nullptr);
    EXPECT_EQ(joint->StarPoint(), p.A);
    EXPECT_EQ(joint->EndPoint(), copy);
}

TEST(AddCloneObj, SegmentReusesTheCopyOfAnEndPointMadeEarlier)
{
    TCopyPage p;
    // Clearing the remembered copies leaves only the copy of A made next to be reused.
    p.t.Page.ClearCloneObjRefer();
    auto* copyOfA = p.t.Page.AddCloneObj(p.A, 1, 0, 0, false);
    const int before = p.t.Page.Count();
    auto* copy = dynamic_cast<TDLine2P*>(p.t.Page.AddCloneObj(p.AB, 1, 0, 0, false));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(p.t.Page.Count(), before + 2); // only B was copied, then the segment
    EXPECT_EQ(copy->StarPoint(), copyOfA);
    // B at (2, 1, 0) shifted by (1, 0, 0) gives (3, 1, 0).
    EXPECT_EQ(copy->EndPoint()->Position().toVector3D(), TVector3f(3, 1, 0));
    EXPECT_EQ(p.AB->CloneObj.Get(), copy);
}

TEST(AddCloneObj, ACopyThatWasDeletedIsNotReused)
{
    TCopyPage p;
    TShapeObj* copyOfA = p.t.Page.AddCloneObj(p.A, 1, 0, 0, false);
    copyOfA->SetSelected(true);
    p.t.Page.DeleteSelected();
    auto* copy = dynamic_cast<TDLine2P*>(p.t.Page.AddCloneObj(p.AB, 1, 0, 0, false));
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy->StarPoint(), nullptr);
    EXPECT_TRUE(p.t.Page.ObjIsValid(copy->StarPoint()));
}

TEST(AddCloneObj, OtherObjectsAreNotCopied)
{
    TTestPage t;
    auto* obj = t.Add<TTestPanel>(QRect(0, 0, 10, 10));
    EXPECT_EQ(t.Page.AddCloneObj(obj, 1, 1, 1, true), nullptr);
    EXPECT_EQ(t.Page.Count(), 1);
}

TEST(ColoneObj, DuplicatesThroughTheStoredFormWithTheSameSources)
{
    TCopyPage p;
    pugi::xml_document doc;
    p.t.Page.SaveToNativeXml(doc); // every object gets its element
    p.t.Page.ColoneObj(p.AB);
    auto* copy = dynamic_cast<TDLine2P*>(p.t.Page.Items(p.t.Page.Count() - 1));
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, p.AB);
    EXPECT_EQ(copy->StarPoint(), p.A);
    EXPECT_EQ(copy->EndPoint(), p.B);
}

TEST(ColoneObj, APanelDuplicateStandsBesideItsOriginal)
{
    TCopyPage p;
    auto* panel = p.t.Add<TDPanel>();
    panel->SetLeft(100);
    panel->SetTop(40);
    pugi::xml_document doc;
    p.t.Page.SaveToNativeXml(doc);
    p.t.Page.ColoneObj(panel);
    p.t.Page.ColoneObj(p.A);
    // The point copy was appended after the panel copy, so the panel copy is second from the end.
    auto* copy = dynamic_cast<TDPanel*>(p.t.Page.Items(p.t.Page.Count() - 2));
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, panel);
    EXPECT_EQ(QPoint(copy->Left(), copy->Top()), QPoint(105, 45));
    EXPECT_EQ(QPoint(panel->Left(), panel->Top()), QPoint(100, 40));
    // Objects in the scene stand where their stored form puts them.
    auto* point = dynamic_cast<TDPoint*>(p.t.Page.Items(p.t.Page.Count() - 1));
    ASSERT_NE(point, nullptr);
    EXPECT_EQ(point->Position().toVector3D(), p.A->Position().toVector3D());
}

TEST(ColoneObj, NothingForAnObjectNeverWritten)
{
    TCopyPage p;
    const int before = p.t.Page.Count();
    p.t.Page.ColoneObj(p.AB);
    p.t.Page.ColoneObj(nullptr);
    EXPECT_EQ(p.t.Page.Count(), before);
}
