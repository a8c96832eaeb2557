// Picking nodes under a window pixel through the default 2D view (54 px per unit,
// origin at the centre of an 800 x 600 viewport).

#include "TopViewScene.h"
#include "scene/GLHUD.h"
#include "scene/GLLines.h"
#include "scene/GLPicker.h"
#include "scene/GLPrimitives.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace {

class PickingTest : public ::testing::Test, protected TTopViewScene {
protected:
    // 100 short lines on a grid of unit steps from (-5, -5), each a line node with its
    // points in its own frame at their distance from the origin.
    std::vector<TGLLines*> AddLineGrid()
    {
        std::vector<TGLLines*> lines;
        for (int i = 0; i < 100; ++i) {
            const QVector3D at(-5.0f + float(i % 10), -5.0f + float(i / 10), 0.0f);
            auto* line = new TGLLines(Root);
            line->SetNodesAspect(TGLLineNodesAspect::Invisible);
            line->AddNode(at - QVector3D(0.2f, 0, 0));
            line->AddNode(at + QVector3D(0.2f, 0, 0));
            lines.push_back(line);
        }
        return lines;
    }

    TGLSphere* AddSphere(QVector3D centre, TGLBaseSceneObject* parent = nullptr)
    {
        auto* sphere = new TGLSphere(parent ? parent : Root);
        sphere->SetRadius(0.5f);
        sphere->SetPosition(TVector4f(centre, 1.0f));
        return sphere;
    }
    // A red line from (-5, 1, 0) to (5, 1, 0) without node markers.
    TGLLines* AddLine(TGLBaseSceneObject* parent = nullptr)
    {
        auto* line = new TGLLines(parent ? parent : Root);
        line->LineColor = QVector4D(1, 0, 0, 1);
        line->SetNodesAspect(TGLLineNodesAspect::Invisible);
        line->AddNode({-5, 1, 0});
        line->AddNode({5, 1, 0});
        return line;
    }
    TGLBaseSceneObject* PickAt(QPointF pixel) const
    {
        return TGLPicker(Buffer).Pick(*Root, pixel.x(), pixel.y());
    }
    std::vector<TGLPickHit> PickAllAt(QPointF pixel) const
    {
        return TGLPicker(Buffer).PickAll(*Root, pixel.x(), pixel.y());
    }
};

TEST_F(PickingTest, SphereIsPickedOverItsCentreOnly)
{
    int owner = 0;
    TGLSphere* sphere = AddSphere({0, 0, 0});
    sphere->ShapeItem = reinterpret_cast<TShapeObj*>(&owner);

    const std::vector<TGLPickHit> hits = PickAllAt(Pixel({0, 0, 0}));
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].Node, sphere);
    EXPECT_EQ(hits[0].Node->ShapeItem, reinterpret_cast<TShapeObj*>(&owner));
    EXPECT_NEAR(hits[0].Distance, 69.5f, 0.05f); // the front of the sphere

    // Its outline lies 27 px from the centre.
    EXPECT_EQ(PickAt(Pixel({0, 0, 0}) + QPointF(20, 0)), sphere);
    EXPECT_EQ(PickAt(Pixel({0, 0, 0}) + QPointF(30, 0)), nullptr);
    EXPECT_EQ(PickAt(Pixel({0, 0, 0}) + QPointF(0, -30)), nullptr);
}

TEST_F(PickingTest, NearerNodeComesFirst)
{
    TGLSphere* far = AddSphere({0, 0, 0});
    TGLSphere* near = AddSphere({0, 0, 5});
    const std::vector<TGLPickHit> hits = PickAllAt(Pixel({0, 0, 0}));
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].Node, near);
    EXPECT_EQ(hits[1].Node, far);
    EXPECT_LT(hits[0].Distance, hits[1].Distance);
    EXPECT_EQ(PickAt(Pixel({0, 0, 0})), near);
}

TEST_F(PickingTest, LineIsPickedWithinTolerance)
{
    TGLLines* line = AddLine();
    const struct {
        QVector3D On;
        QPointF Offset;
        bool Hit;
    } cases[] = {
        {{0, 1, 0}, {0, 0}, true},    {{0, 1, 0}, {0, 3}, true},    {{0, 1, 0}, {0, -6}, false},
        {{2, 1, 0}, {1, -3.5}, true}, {{5, 1, 0}, {3, 0}, true},    {{5, 1, 0}, {6, 0}, false},
        {{-5, 1, 0}, {-2, 2}, true},  {{-5, 1, 0}, {-4, 4}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.On.x() << " +" << c.Offset.x() << "," << c.Offset.y());
        EXPECT_EQ(PickAt(Pixel(c.On) + c.Offset), c.Hit ? line : nullptr);
    }
    TGLPicker wide(Buffer);
    wide.TolerancePixels = 10.0f;
    const QPointF sixBelow = Pixel({0, 1, 0}) + QPointF(0, 6);
    EXPECT_EQ(wide.Pick(*Root, sixBelow.x(), sixBelow.y()), line);

    const std::vector<TGLPickHit> hits = PickAllAt(Pixel({0, 1, 0}));
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_NEAR(hits[0].Distance, QVector3D(0, 1, -70).length(), 0.01f);
}

TEST_F(PickingTest, LineMarkersCountWithTheirSize)
{
    TGLLines* line = AddLine();
    line->SetNodesAspect(TGLLineNodesAspect::Cube);
    line->SetNodeSize(0.5f);
    const QPointF node = Pixel({5, 1, 0});
    EXPECT_EQ(PickAt(node + QPointF(0, 15)), line);
    EXPECT_EQ(PickAt(node + QPointF(0, 40)), nullptr);
}

TEST_F(PickingTest, HiddenAndUnpickableNodesAreSkipped)
{
    const struct {
        const char* Name;
        std::function<void(TGLBaseSceneObject& parent, TGLBaseSceneObject& node)> Setup;
    } cases[] = {
        {"hidden", [](auto&, auto& node) { node.Visible = false; }},
        {"hidden parent", [](auto& parent, auto&) { parent.Visible = false; }},
        {"not pickable", [](auto&, auto& node) { node.Pickable = false; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Root->DeleteChildren();
        auto* parent = new TGLDummyCube(Root);
        TGLBaseSceneObject* sphere = AddSphere({0, 0, 0}, parent);
        TGLBaseSceneObject* line = AddLine(parent);
        c.Setup(*parent, *sphere);
        c.Setup(*parent, *line);
        EXPECT_EQ(PickAt(Pixel({0, 0, 0})), nullptr);
        EXPECT_EQ(PickAt(Pixel({0, 1, 0})), nullptr);
    }
    // A node that is not pickable still lets its children be picked.
    Root->DeleteChildren();
    auto* parent = new TGLSphere(Root);
    parent->Pickable = false;
    TGLSphere* child = AddSphere({0, 0, 0}, parent);
    EXPECT_EQ(PickAt(Pixel({0, 0, 0})), child);
}

TEST_F(PickingTest, NodesArePickedInTheirAbsoluteFrame)
{
    auto* group = new TGLDummyCube(Root);
    group->SetPosition(3, 0, 0);
    group->SetScale({2, 2, 2});
    AddSphere({0, 0, 0}, group); // radius 1 after scaling: 54 px on screen
    const QPointF centre = Pixel({3, 0, 0});
    EXPECT_NE(PickAt(centre + QPointF(52, 0)), nullptr);
    EXPECT_EQ(PickAt(centre + QPointF(60, 0)), nullptr);

    // A turned, mirrored frame seen by the 3D camera with z up.
    Camera->SetPosition(0, -70, 0);
    Camera->SetDirection({0, 1, 0, 0});
    Camera->SetUp({0, 0, 1, 0});
    Camera->CameraStyle = TGLCameraStyle::Perspective;
    auto* turned = new TGLDummyCube(Root);
    turned->Turn(30);
    turned->Pitch(-20);
    turned->SetScale({1, 1, -1});
    TGLLines* line = AddLine(turned);
    const QVector3D middle = line->LocalToAbsolute({0, 1, 0, 1}).toVector3D();
    const std::vector<TGLPickHit> hits = PickAllAt(Pixel(middle));
    ASSERT_FALSE(hits.empty());
    EXPECT_EQ(hits[0].Node, line);
    EXPECT_NEAR(hits[0].Distance, (middle - QVector3D(0, -70, 0)).length(), 0.01f);
}

// Line nodes keep their points in their own frame, at their distance from the origin:
// only the leaves whose own bounds come near the ray are tested, also where a leaf's
// frame is moved, turned and scaled.
TEST_F(PickingTest, OnlyLeavesWhoseBoundsComeNearTheRayAreTested)
{
    const std::vector<TGLLines*> lines = AddLineGrid();
    // Drawn along its own y axis from (0, 1) to (0, 3), in a frame moved to (1, -1.5, 0),
    // turned a quarter about z and scaled by 0.5: from (0.5, -1.5) to (-0.5, -1.5) in the
    // scene, halfway between two rows of the grid.
    auto* turned = new TGLLines(Root);
    turned->SetNodesAspect(TGLLineNodesAspect::Invisible);
    turned->AddNode({0, 1, 0});
    turned->AddNode({0, 3, 0});
    turned->SetPosition(1, -1.5f, 0);
    turned->Rotate({0, 0, 1}, 90);
    turned->SetScale({0.5f, 0.5f, 0.5f});

    const TGLPicker picker(Buffer);
    const QPointF onGrid = Pixel({3, 2, 0});
    EXPECT_EQ(picker.Pick(*Root, float(onGrid.x()), float(onGrid.y())), lines[78]);
    EXPECT_LE(picker.NodesTested(), 3);
    const QPointF onTurned = Pixel(turned->LocalToAbsolute({0, 2, 0, 1}).toVector3D());
    EXPECT_NEAR(onTurned.x(), Pixel({0, -1.5f, 0}).x(), 0.5);
    EXPECT_EQ(picker.Pick(*Root, float(onTurned.x()), float(onTurned.y())), turned);
    EXPECT_LE(picker.NodesTested(), 3);
}

// A group of many children keeps an index of its leaves while they stay as they are; each
// change to them is seen by the picks after it, the first and the later ones alike.
TEST_F(PickingTest, AGroupOfManyChildrenIsPickedAsTheyChange)
{
    const std::vector<TGLLines*> lines = AddLineGrid();
    auto* sprite = new TGLHUDSprite(Root);
    sprite->SetPosition(700, 100, 0);
    sprite->SetSize(20, 20);
    const auto pickedTwice = [&](const QVector3D& at) {
        const TGLBaseSceneObject* first = PickAt(Pixel(at));
        EXPECT_EQ(PickAt(Pixel(at)), first) << at.x() << " " << at.y();
        return first;
    };

    EXPECT_EQ(pickedTwice({3, 2, 0}), lines[78]);
    EXPECT_EQ(PickAt({700, 100}), sprite);
    lines[78]->SetPosition(0, 0.5f, 0);
    EXPECT_EQ(pickedTwice({3, 2, 0}), nullptr);
    EXPECT_EQ(pickedTwice({3, 2.5f, 0}), lines[78]);
    lines[78]->Visible = false;
    EXPECT_EQ(pickedTwice({3, 2.5f, 0}), nullptr);
    lines[78]->Visible = true;
    lines[78]->Pickable = false;
    EXPECT_EQ(pickedTwice({3, 2.5f, 0}), nullptr);
    lines[78]->Pickable = true;
    lines[78]->AddNode({3.2f, 3, 0}); // its own frame is moved by 0.5 up
    EXPECT_EQ(pickedTwice({3.2f, 3.5f, 0}), lines[78]);

    // A leaf that gets a child becomes a group; a leaf freed is gone.
    AddSphere({0, 0.5f, 0}, lines[50]);
    EXPECT_EQ(pickedTwice({0, 0.5f, 0})->Parent(), lines[50]);
    delete lines[11];
    EXPECT_EQ(pickedTwice({-4, -4, 0}), nullptr);
    EXPECT_EQ(pickedTwice({-3, -4, 0}), lines[12]);
    EXPECT_EQ(PickAt({700, 100}), sprite);
}

TEST_F(PickingTest, LineReachingBehindTheEyeIsClipped)
{
    auto* line = new TGLLines(Root);
    line->SetNodesAspect(TGLLineNodesAspect::Invisible);
    line->AddNode({1, 0, 0});
    line->AddNode({1, 0, 200});
    // On screen the visible part runs from (1, 0, 0) to the right edge and beyond.
    EXPECT_EQ(PickAt(Pixel({1, 0, 0})), line);
    const std::vector<TGLPickHit> hits = PickAllAt(Pixel({1, 0, 60}));
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_NEAR(hits[0].Distance, QVector3D(1, 0, -10).length(), 0.01f);
    EXPECT_EQ(PickAt(Pixel({-0.3f, 0, 0})), nullptr);
}

TEST_F(PickingTest, SpriteIsPickedByItsRectInFrontOfEverything)
{
    AddSphere({0, 0, 0});
    auto* sprite = new TGLHUDSprite(Root);
    sprite->SetPosition(400, 300, 0);
    sprite->SetSize(40, 20);

    const std::vector<TGLPickHit> hits = PickAllAt({415, 305});
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].Node, sprite);
    EXPECT_EQ(hits[0].Distance, 0.0f);
    EXPECT_EQ(PickAt({400, 315}), hits[1].Node);

    sprite->Rotation = 90; // now 20 wide and 40 high
    EXPECT_EQ(PickAt({400, 315}), sprite);
    EXPECT_NE(PickAt({415, 300}), sprite);
}

TEST_F(PickingTest, HudTextIsNotPicked)
{
    auto* text = new TGLHUDText(Root);
    text->Text = "x";
    text->SetPosition(400, 300, 0);
    auto* anchored = new TGLAbsoluteHUDText(Root);
    anchored->Text = "y";
    EXPECT_EQ(PickAt({400, 300}), nullptr);
    EXPECT_EQ(PickAt({402, 302}), nullptr);
}

TEST_F(PickingTest, DegenerateOrNonFiniteFramesGiveNoHits)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        const char* Name;
        QVector3D Scale, Position, Direction;
    } cases[] = {
        {"zero scale", {0, 0, 0}, {0, 0, 0}, {0, 0, 1}},
        {"flat scale", {1, 0, 1}, {0, 0, 0}, {0, 0, 1}},
        {"infinite scale", {inf, 1, 1}, {0, 0, 0}, {0, 0, 1}},
        {"nan position", {1, 1, 1}, {nan, 0, 0}, {0, 0, 1}},
        {"nan direction", {1, 1, 1}, {0, 0, 0}, {nan, 0, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Root->DeleteChildren();
        auto* group = new TGLDummyCube(Root);
        AddSphere({0, 0, 0}, group);
        AddLine(group);
        group->SetScale(c.Scale);
        group->SetPosition(TVector4f(c.Position, 1.0f));
        group->SetDirection(TVector4f(c.Direction, 0.0f));
        EXPECT_TRUE(PickAllAt(Pixel({0, 0, 0})).empty());
        EXPECT_TRUE(PickAllAt(Pixel({0, 1, 0})).empty());
    }
    Root->DeleteChildren();
    AddSphere({0, 0, 0});
    EXPECT_TRUE(PickAllAt({nan, 300}).empty());
    Camera->SetPosition(nan, 0, 70);
    EXPECT_TRUE(PickAllAt({400, 300}).empty());
}

} // namespace
