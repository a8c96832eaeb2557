// The projection model of the view: pixels per unit, the eye ray, the matrices the
// renderer uses, and the frames and the order of nested nodes.

#include "scene/GLCamera.h"
#include "scene/GLScene.h"
#include "scene/GLSceneBuffer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <utility>
#include <vector>

namespace {

// Compares each component on its own and labels any failure with the axis it is on.
void ExpectNear(const QVector3D& actual, const QVector3D& expected, float tolerance = 1e-4f)
{
    EXPECT_NEAR(actual.x(), expected.x(), tolerance) << "x";
    EXPECT_NEAR(actual.y(), expected.y(), tolerance) << "y";
    EXPECT_NEAR(actual.z(), expected.z(), tolerance) << "z";
}

// Positions get w = 1 and directions get w = 0.
void Place(TGLBaseSceneObject& node, QVector3D position, QVector3D direction, QVector3D up)
{
    node.SetPosition(TVector4f(position, 1.0f));
    node.SetDirection(TVector4f(direction, 0.0f));
    node.SetUp(TVector4f(up, 0.0f));
}

// The window pixel of a point through the renderer's matrices (y down).
QPointF PixelByMatrices(const TGLSceneBuffer& buffer, const QVector3D& p)
{
    // Clip coordinates are projection × view × point. The later affine conversion divides by w to
    // give normalised device coordinates in -1..1.
    const QVector4D clip = buffer.ProjectionMatrix() * buffer.ViewMatrix() * QVector4D(p, 1.0f);
    const QVector3D ndc = clip.toVector3DAffine();
    // NDC x from -1 to 1 spans 0..Width. The y axis is flipped because window y runs down. For
    // example, NDC (0,0) on 800 × 600 gives (400, 300).
    return QPointF((ndc.x() + 1.0) * 0.5 * buffer.Width, (1.0 - ndc.y()) * 0.5 * buffer.Height);
}

class ProjectionTest : public ::testing::Test {
protected:
    // Scene is declared before Camera, so it is built first and Scene.Objects() can serve as the
    // camera's parent here. Swapping those declarations would make this initializer use a scene
    // that is not yet built.
    ProjectionTest() : Camera(new TGLCamera(Scene.Objects()))
    {
        Use2DCamera();
        Buffer.Camera = Camera;
        Buffer.Width = 800;
        Buffer.Height = 600;
    }
    // The main window's default 2D view.
    void Use2DCamera()
    {
        // The eye sits 70 units above the z = 0 drawing plane and looks down -z with y up.
        Place(*Camera, {0, 0, 70}, {0, 0, -1}, {0, 1, 0});
        Camera->CameraStyle = TGLCameraStyle::InfinitePerspective;
    }
    // The 3D view with the z axis up.
    void Use3DCamera()
    {
        // The eye sits 70 units back along -y, looks along +y and has z up, so x runs to the right
        // of the screen.
        Place(*Camera, {0, -70, 0}, {0, 1, 0}, {0, 0, 1});
        Camera->CameraStyle = TGLCameraStyle::Perspective;
    }
    QPointF Screen(const QVector3D& p) const
    {
        // A missing pixel records a failure but returns (0, 0), so the test keeps running.
        const auto s = Buffer.WorldToScreen(p);
        EXPECT_TRUE(s.has_value());
        return s ? QPointF(s->x(), s->y()) : QPointF();
    }

    TGLScene Scene;
    TGLCamera* Camera;
    TGLSceneBuffer Buffer;
};

TEST_F(ProjectionTest, DefaultViewShows54PixelsPerUnitAtAnyViewportSize)
{
    // The same 54 px per unit at both sizes shows that the scale does not stretch with the
    // viewport.
    for (const QSize size : {QSize(800, 600), QSize(1024, 768)}) {
        SCOPED_TRACE(size.width());
        Buffer.Width = size.width();
        Buffer.Height = size.height();
        const QPointF origin = Screen({0, 0, 0});
        EXPECT_DOUBLE_EQ(origin.x(), size.width() / 2.0);
        EXPECT_DOUBLE_EQ(origin.y(), size.height() / 2.0);
        const QPointF d = Screen({1, 0, 0}) - origin;
        EXPECT_NEAR(std::hypot(d.x(), d.y()), 54.0, 0.05);
        // The camera is 70 units from the plane, so this must match the measured 54 px.
        EXPECT_NEAR(Buffer.PixelsPerUnitAt(70.0f), 54.0, 0.05);
    }
}

TEST_F(ProjectionTest, ZUpCameraShowsXRightAndZUp)
{
    Use3DCamera();
    const QPointF centre = Screen({0, 0, 0});
    EXPECT_DOUBLE_EQ(centre.x(), 400.0);
    EXPECT_DOUBLE_EQ(centre.y(), 300.0);
    const QPointF x = Screen({1, 0, 0}) - centre;
    const QPointF z = Screen({0, 0, 1}) - centre;
    EXPECT_GT(x.x(), 50.0);
    EXPECT_NEAR(x.y(), 0.0, 1e-3);
    EXPECT_NEAR(z.x(), 0.0, 1e-3);
    // Up in the scene is a negative window y, because window y runs down.
    EXPECT_LT(z.y(), -50.0);
}

TEST_F(ProjectionTest, EyeRayThroughPixelProjectsBackToIt)
{
    // A camera inside a turned group, so its absolute frame is not the local one.
    auto* group = new TGLDummyCube(Scene.Objects());
    group->SetPosition(3, -2, 1);
    group->Turn(25);
    group->Pitch(-10);
    // Moving the camera into the group gives it an absolute frame that differs from its local one.
    Camera->MoveTo(group);
    for (const QPointF pixel :
         {QPointF(400, 300), QPointF(0, 0), QPointF(799, 17), QPointF(123.5, 590)}) {
        SCOPED_TRACE(pixel.x());
        const TGLRay ray = Buffer.EyeRay(pixel.x(), pixel.y());
        ExpectNear(ray.Origin, Camera->AbsolutePosition().toVector3D());
        ExpectNear(ray.Direction, Buffer.ScreenToVector(pixel.x(), pixel.y()));
        EXPECT_NEAR(ray.Direction.length(), 1.0f, 1e-5f);
        // Points on the ray at near, middle and far distances must all land on the same pixel.
        for (const float distance : {1.0f, 40.0f, 250.0f}) {
            const QPointF back = Screen(ray.Origin + ray.Direction * distance);
            EXPECT_NEAR(back.x(), pixel.x(), 0.01);
            EXPECT_NEAR(back.y(), pixel.y(), 0.01);
        }
    }
}

TEST_F(ProjectionTest, PointsNotInFrontOfTheEyeHaveNoPixel)
{
    // With the eye at z = 70 looking down -z, z = 80 is behind it, z = 70 is at depth zero, and z
    // = 69 is one unit in front.
    EXPECT_FALSE(Buffer.WorldToScreen({0, 0, 80}).has_value());
    EXPECT_FALSE(Buffer.WorldToScreen({5, 5, 70}).has_value()); // in the eye's plane
    EXPECT_TRUE(Buffer.WorldToScreen({5, 5, 69}).has_value());
}

TEST_F(ProjectionTest, RayMeetsPlaneOnlyInFrontOfItsOrigin)
{
    const TGLRay centre = Buffer.EyeRay(400, 300);
    // The plane is given as a point and a normal. The centre ray from (0,0,70) going down -z meets
    // z = 0 at the origin.
    const auto hit = RayIntersectPlane(centre, {0, 0, 0}, {0, 0, 1});
    ASSERT_TRUE(hit.has_value());
    ExpectNear(*hit, {0, 0, 0});
    // The pixel 54 px right of the centre lies over (1, 0, 0) of the drawing plane.
    const auto right = RayIntersectPlane(Buffer.EyeRay(454, 300), {0, 0, 0}, {0, 0, -1});
    ASSERT_TRUE(right.has_value());
    ExpectNear(*right, {1, 0, 0}, 2e-3f);

    // The centre ray lies inside the plane x = 0, so it meets it nowhere.
    EXPECT_FALSE(RayIntersectPlane(centre, {0, 0, 0}, {1, 0, 0}).has_value());  // parallel
    // The plane z = 90 is behind the ray's origin at z = 70.
    EXPECT_FALSE(RayIntersectPlane(centre, {0, 0, 90}, {0, 0, 1}).has_value()); // behind
}

TEST_F(ProjectionTest, RendererMatricesAgreeWithWorldToScreen)
{
    const QVector3D points[] = {{0, 0, 0}, {2.5f, -1, 0}, {-6, 4, 3}, {1, 1, -40}};
    // The second pass switches to the 3D camera, which then stays in use for every point of that
    // pass.
    for (const bool is3D : {false, true}) {
        SCOPED_TRACE(is3D ? "3D z up" : "2D");
        if (is3D)
            Use3DCamera();
        for (const QVector3D& p : points) {
            const QPointF expected = Screen(p);
            const QPointF actual = PixelByMatrices(Buffer, p);
            EXPECT_NEAR(actual.x(), expected.x(), 0.01);
            EXPECT_NEAR(actual.y(), expected.y(), 0.01);
        }
    }
}

TEST_F(ProjectionTest, PerspectiveDepthRangeCoversTheDepthOfView)
{
    Use3DCamera();
    auto ndcDepth = [&](float distance) {
        const QVector4D clip =
            Buffer.ProjectionMatrix() * Buffer.ViewMatrix() * QVector4D(0, distance - 70.0f, 0, 1);
        return clip.z() / clip.w();
    };
    // OpenGL depth runs from -1 at the near plane to 1 at the near plane plus DepthOfView.
    EXPECT_NEAR(ndcDepth(Camera->NearPlane()), -1.0f, 1e-3f);
    EXPECT_NEAR(ndcDepth(Camera->NearPlane() + Camera->DepthOfView), 1.0f, 1e-3f);
}

// The rotation nodes and the handedness node of the 3D view, with a leaf below.
class FrameTest : public ::testing::Test {
protected:
    FrameTest()
    {
        Wei = new TGLDummyCube(Scene.Objects());
        // Wei's and Jin's direction and up pairs each have a zero dot product. Base's -1 z scale
        // mirrors the tree below it.
        Place(*Wei, {0, 0, 0}, {0, -0.37f, 0.93f}, {0, 0.93f, 0.37f});
        Jin = new TGLDummyCube(Wei);
        Place(*Jin, {0, 0, 0}, {-0.5f, 0, 0.87f}, {0, 1, 0});
        Base = new TGLDummyCube(Jin);
        Base->SetScale({1, 1, -1});
        Leaf = new TGLDummyCube(Base);
        // Leaf's direction (1,2,3) is neither of unit length nor perpendicular to its up, and its
        // scale differs on every axis.
        Place(*Leaf, {1, 2, 3}, {1, 2, 3}, {0, 0, 1});
        Leaf->SetScale({2, 0.5f, 3});
    }
    TGLScene Scene;
    TGLDummyCube* Wei;
    TGLDummyCube* Jin;
    TGLDummyCube* Base;
    TGLDummyCube* Leaf;
};

TEST_F(FrameTest, LocalAndAbsoluteRoundTripThroughMirroredTree)
{
    for (const QVector4D v :
         {QVector4D(0, 0, 0, 1), QVector4D(1.5f, -2, 7, 1), QVector4D(0, 1, -1, 0)}) {
        for (const TGLDummyCube* node : {Base, Leaf}) {
            const QVector4D absolute = node->LocalToAbsolute(v);
            EXPECT_FLOAT_EQ(absolute.w(), v.w());
            const QVector4D back = node->AbsoluteToLocal(absolute);
            ExpectNear(back.toVector3D(), v.toVector3D(), 1e-4f);
            EXPECT_FLOAT_EQ(back.w(), v.w());
        }
    }
    // Directions ignore the translation; points do not.
    const QVector4D p = Leaf->LocalToAbsolute({0, 0, 0, 1});
    ExpectNear(p.toVector3D(), Leaf->AbsolutePosition().toVector3D());
    // A zero direction stays zero because no translation is applied to it.
    ExpectNear(Leaf->LocalToAbsolute({0, 0, 0, 0}).toVector3D(), {0, 0, 0});
}

// The matrix computed from scratch: the product of the local frames from the root down.
QMatrix4x4 Recomputed(const TGLBaseSceneObject& node)
{
    // Column vectors put the parent's matrix on the left. The recursion ends at a node with no
    // parent, whose absolute matrix is just its local one.
    return node.Parent() ? Recomputed(*node.Parent()) * node.LocalMatrix() : node.LocalMatrix();
}

// A matrix read once follows every later change of the node's frame, of an ancestor's
// frame, and of its place in the tree.
TEST_F(FrameTest, AbsoluteMatricesFollowEveryChangeAbove)
{
    // This second top-level node, at x = 5, becomes Base's new parent in the last two changes.
    TGLDummyCube* other = new TGLDummyCube(Scene.Objects());
    other->SetPosition(5, 0, 0);
    // The changes build on one another: each one acts on the tree the earlier ones left.
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"position of the root", [&] { Wei->SetPosition(1, 2, 3); }},
        {"direction", [&] { Jin->SetDirection(QVector4D(1, 0, 0, 0)); }},
        {"up", [&] { Jin->SetUp(QVector4D(0, 0, 1, 0)); }},
        {"scale", [&] { Base->SetScale(QVector3D(2, 2, 2)); }},
        {"turn", [&] { Wei->Turn(30); }},
        {"own position", [&] { Leaf->SetPosition(0, 1, 0); }},
        {"moved to another parent", [&] { Base->MoveTo(other); }},
        {"the new parent moves", [&] { other->Roll(45); }},
    };
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        // Reading before the change makes sure a matrix computed earlier is not what comes back
        // after it.
        EXPECT_EQ(Leaf->AbsoluteMatrix(), Recomputed(*Leaf)); // read before the change
        change();
        EXPECT_EQ(Leaf->AbsoluteMatrix(), Recomputed(*Leaf));
        // Base is checked too, because every change from its own scale upward reaches it as well
        // as Leaf.
        EXPECT_EQ(Base->AbsoluteMatrix(), Recomputed(*Base));
    }
}

TEST_F(FrameTest, MirrorNodeFlipsZOnly)
{
    // Giving Wei and Jin the identity frame leaves only Base's mirror between Base and the scene.
    for (TGLDummyCube* turned : {Wei, Jin})
        Place(*turned, {0, 0, 0}, {0, 0, 1}, {0, 1, 0});
    // Only z changes sign: (1,2,3) becomes (1,2,-3), and the inverse maps it back.
    ExpectNear(Base->LocalToAbsolute({1, 2, 3, 1}).toVector3D(), {1, 2, -3});
    ExpectNear(Base->AbsoluteToLocal({1, 2, -3, 1}).toVector3D(), {1, 2, 3});
}

// Turn, Pitch and Roll by 90 degrees, described in the node's own axes before the
// step: x = Up × Direction, y = Up, z = Direction.
TEST(NodeRotation, TurnPitchRollAboutLocalAxes)
{
    struct Case {
        const char* Name;
        // Turn, Pitch and Roll share this signature, so one pointer to a member function covers
        // all three.
        void (TGLBaseSceneObject::*Step)(float);
        int NewDirection[3]; // coefficients of the old x, y, z
        int NewUp[3];
    };
    // Turn swings the direction onto the old x and keeps up. Pitch sends the direction to -y and
    // up to z. Roll keeps the direction and sends up to -x.
    const Case cases[] = {
        {"Turn", &TGLBaseSceneObject::Turn, {1, 0, 0}, {0, 1, 0}},
        {"Pitch", &TGLBaseSceneObject::Pitch, {0, -1, 0}, {0, 0, 1}},
        {"Roll", &TGLBaseSceneObject::Roll, {0, 0, 1}, {-1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TGLDummyCube node;
        const QVector3D z = QVector3D(1, 2, 3).normalized();
        // Crossing with +z gives an up that is perpendicular to the direction. With both of unit
        // length, x comes out of unit length too.
        const QVector3D y = QVector3D::crossProduct(z, QVector3D(0, 0, 1)).normalized();
        Place(node, {4, 5, 6}, z, y);
        const QVector3D x = QVector3D::crossProduct(y, z);
        (node.*c.Step)(90.0f);
        auto combine = [&](const int k[3]) { return x * k[0] + y * k[1] + z * k[2]; };
        ExpectNear(node.Direction().toVector3D(), combine(c.NewDirection));
        ExpectNear(node.Up().toVector3D(), combine(c.NewUp));
        // A rotation in place must leave the position as it was.
        ExpectNear(node.Position().toVector3D(), {4, 5, 6});
    }
}

} // namespace

TEST(NodeOrder, PlaceAfterMovesANodeAmongItsSiblingsAndKeepsItsSlotRight)
{
    struct TCase {
        int Moved, After;
        std::vector<int> Order;
    };
    // Five siblings 0 to 4, with 1 freed first: its hole must not shift the places.
    const TCase cases[] = {
        {4, 0, {0, 4, 2, 3}}, {0, 3, {2, 3, 0, 4}}, {2, 4, {0, 3, 4, 2}},
        {3, 2, {0, 2, 3, 4}}, {3, 3, {0, 2, 3, 4}},
    };
    // Each case starts from a fresh root. The null left in nodes[1] stands for the freed child.
    for (const TCase& c : cases) {
        TGLDummyCube root;
        std::vector<TGLBaseSceneObject*> nodes;
        for (int i = 0; i < 5; ++i)
            nodes.push_back(new TGLDummyCube(&root));
        delete nodes[1];
        nodes[1] = nullptr;
        nodes[std::size_t(c.Moved)]->PlaceAfter(*nodes[std::size_t(c.After)]);
        const auto order = [&] {
            std::vector<int> indices;
            for (const TGLBaseSceneObject* child : root.Children())
                indices.push_back(int(std::ranges::find(nodes, child) - nodes.begin()));
            return indices;
        };
        // For example, {4, 0} moves child 4 from the end to just after 0, giving 0, 4, 2, 3. {3,
        // 3} places a node after itself and changes nothing.
        EXPECT_EQ(order(), c.Order) << c.Moved << " after " << c.After;
        // Freeing the moved node empties its own place and no other.
        delete nodes[std::size_t(c.Moved)];
        nodes[std::size_t(c.Moved)] = nullptr;
        std::vector<int> rest = c.Order;
        std::erase(rest, c.Moved);
        EXPECT_EQ(order(), rest) << c.Moved << " after " << c.After;
    }
}

// Moves are noted and made when the children are listed: any mix of new nodes, moves and
// freed nodes lists the children in the order moving each at once gives.
TEST(NodeOrder, NotedMovesGiveTheOrderOfMovingEachAtOnce)
{
    // The fixed seed makes every round repeatable, so any failure can be reproduced.
    std::mt19937 random(7);
    for (int round = 0; round < 300; ++round) {
        TGLDummyCube root;
        std::vector<TGLBaseSceneObject*> nodes; // by number; null once freed
        std::vector<int> expected;              // the order moving at once gives
        const auto number = [&](const TGLBaseSceneObject* node) {
            return int(std::ranges::find(nodes, node) - nodes.begin());
        };
        // Each round runs 2 to 41 steps.
        const int steps = 2 + int(random() % 40);
        for (int step = 0; step < steps; ++step) {
            const int live = int(expected.size());
            // Values 0–2 add a node (always, while fewer than two are live), 3–7 move one, 8 frees
            // one and 9 compares the listing.
            const unsigned what = random() % 10;
            if (what < 3 || live < 2) {
                nodes.push_back(new TGLDummyCube(&root));
                expected.push_back(int(nodes.size()) - 1);
            } else if (what < 8) {
                const int moved = expected[random() % unsigned(live)];
                const int after = expected[random() % unsigned(live)];
                nodes[std::size_t(moved)]->PlaceAfter(*nodes[std::size_t(after)]);
                // Placing a node after itself leaves the expected order unchanged.
                if (moved != after) {
                    std::erase(expected, moved);
                    // The target is found after the erase, so the index it gives already takes the
                    // removed node into account.
                    expected.insert(std::ranges::find(expected, after) + 1, moved);
                }
            } else if (what < 9) {
                const int freed = expected[random() % unsigned(live)];
                delete nodes[std::size_t(freed)];
                nodes[std::size_t(freed)] = nullptr;
                std::erase(expected, freed);
            } else {
                std::vector<int> listed;
                for (const TGLBaseSceneObject* child : root.Children())
                    listed.push_back(number(child));
                ASSERT_EQ(listed, expected) << "round " << round << " step " << step;
            }
        }
        std::vector<int> listed;
        for (const TGLBaseSceneObject* child : root.Children())
            listed.push_back(number(child));
        ASSERT_EQ(listed, expected) << "round " << round;
        // Listing the children must also leave every child's parent pointing at the root.
        for (std::size_t i = 0; i < root.Children().size(); ++i)
            EXPECT_EQ(root.Children()[i]->Parent(), &root);
    }
}
