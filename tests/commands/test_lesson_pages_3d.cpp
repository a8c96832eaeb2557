// The animated solid-geometry lessons do what they teach when their controllers run: the
// cube's net lies flat at the end (face by face in the timed form) and folds back into
// the cube; the section of the pyramid stays parallel to the base and the lifted pyramid
// follows it; the right angle of the three perpendiculars stays right; the piece of the
// oblique prism ends where it completes the right prism; the two sections of the
// hemisphere lesson have the same area wherever K is; the generating figure of the
// cylinder and the cone turns at the front of the growing surface.

#include "commands/ExamplePages.h"
#include "commands/ExampleWindow.h"
#include "objects/animation/AminateCtrl.h"
#include "objects/constructions/ConstructedPoints.h"
#include "objects/curves/Circle.h"
#include "objects/measures/Measurements.h"
#include "objects/points/Point.h"
#include "objects/solids/Revolution.h"
#include "scene/GLSolids.h"
#include "support/HeadlessCommands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>

namespace {

constexpr double kTol = 1e-3;

class LessonPages3DTest : public ::testing::Test {
protected:
    LessonPages3DTest() { C.W.Doc.Newproject(); }

    void Load(const char* name)
    {
        TExampleWindow window(C.Context);
        ASSERT_TRUE(window.Select(QStringLiteral("高中几何"), QString::fromUtf8(name)));
    }
    TPage& Page() { return C.W.Page; }
    std::vector<TDAminateCtrl*> Controllers()
    {
        std::vector<TDAminateCtrl*> list;
        for (TShapeObj* obj : Page().Objects())
            if (auto* ctrl = dynamic_cast<TDAminateCtrl*>(obj))
                list.push_back(ctrl);
        return list;
    }
    // The controller at value, in steps as a playing controller moves, then the draw pass.
    void PlayTo(TDAminateCtrl* ctrl, double value)
    {
        const double from = ctrl->value;
        for (int i = 1; i <= kSteps; ++i) {
            ctrl->value = from + (value - from) * i / kSteps;
            Page().Draw();
        }
    }
    // The point of that name, of any class.
    TDPoint* Named(const char* name)
    {
        for (TShapeObj* obj : Page().Objects())
            if (auto* p = dynamic_cast<TDPoint*>(obj); p && p->Text() == QString::fromUtf8(name))
                return p;
        ADD_FAILURE() << "no point " << name;
        return nullptr;
    }
    TVector4f At(const char* name)
    {
        TDPoint* p = Named(name);
        return p ? p->Position() : TVector4f();
    }
    // The positions of the page's points in page order.
    std::vector<TVector4f> Corners()
    {
        std::vector<TVector4f> all;
        for (TShapeObj* obj : Page().Objects())
            if (auto* p = dynamic_cast<TDPoint*>(obj))
                all.push_back(p->Position());
        return all;
    }

    static constexpr int kSteps = 25;
    THeadlessCommands C;
};

void ExpectNear(const TVector4f& a, const TVector4f& b, const char* what)
{
    EXPECT_NEAR(a.x(), b.x(), kTol) << what;
    EXPECT_NEAR(a.y(), b.y(), kTol) << what;
    EXPECT_NEAR(a.z(), b.z(), kTol) << what;
}

TEST_F(LessonPages3DTest, TheCubeUnfoldsIntoItsNetAndFoldsBack)
{
    // The corners of the net: the base square -1..1, a face on each of its sides, the top
    // face beyond the back face.
    std::vector<std::pair<int, int>> net{{-1, -1}, {1, -1},  {1, 1},  {-1, 1}, {-1, -3},
                                         {1, -3},  {3, -1},  {3, 1},  {1, 3},  {-1, 3},
                                         {-3, 1},  {-3, -1}, {-1, 5}, {1, 5}};
    std::sort(net.begin(), net.end());
    for (const char* name : {"正方体侧面展开", "正方体侧面展开(分时动画)"}) {
        SCOPED_TRACE(name);
        Load(name);
        ASSERT_EQ(Controllers().size(), 1u);
        TDAminateCtrl* ctrl = Controllers()[0];
        const std::vector<TVector4f> cube = Corners();
        ASSERT_EQ(cube.size(), 14u);
        PlayTo(ctrl, 1);
        std::vector<std::pair<int, int>> flat;
        for (const TVector4f& p : Corners()) {
            EXPECT_NEAR(p.z(), 0, kTol);
            EXPECT_NEAR(p.x(), std::round(p.x()), kTol);
            EXPECT_NEAR(p.y(), std::round(p.y()), kTol);
            flat.emplace_back(int(std::round(p.x())), int(std::round(p.y())));
        }
        std::sort(flat.begin(), flat.end());
        EXPECT_EQ(flat, net);
        PlayTo(ctrl, 0);
        const std::vector<TVector4f> back = Corners();
        for (std::size_t i = 0; i < cube.size(); ++i)
            ExpectNear(back[i], cube[i], "folded back");
    }
    // Face by face: halfway the front and right faces lie flat, the left one has turned
    // half way and the back face with the top still stands.
    Load("正方体侧面展开(分时动画)");
    PlayTo(Controllers()[0], 0.5);
    std::map<int, int> heights; // hundredths of a unit -> corners at that height
    for (const TVector4f& p : Corners())
        ++heights[int(std::round(p.z() * 100))];
    EXPECT_EQ(heights, (std::map<int, int>{{0, 8}, {141, 2}, {200, 4}}));
}

TEST_F(LessonPages3DTest, TheSectionStaysParallelAndTheSmallPyramidFollowsIt)
{
    Load("棱锥与棱台的关系");
    ASSERT_EQ(Controllers().size(), 2u);
    TDAminateCtrl* cut = Controllers()[0];
    TDAminateCtrl* apart = Controllers()[1];
    for (double value : {0.25, 0.6, 0.75}) {
        SCOPED_TRACE(value);
        PlayTo(cut, value);
        // The section of the pyramid of height 3 and base half-width 1.5 at the height z,
        // measured from the base.
        const double z = At("A").z() + 3 * (1 - value);
        for (const char* name : {"A1", "B1", "C1", "D1", "O1", "M1"})
            EXPECT_NEAR(At(name).z(), z, kTol) << name;
        EXPECT_NEAR(At("B1").x(), 1.5 * value, kTol);
        ExpectNear(At("A1'"), At("A1"), "A1'");
    }
    PlayTo(apart, 1);
    // Lifted by half the height and moved aside.
    ExpectNear(At("P'"), At("P") + TVector4f(3.5, 0, 1.5, 0), "P'");
    ExpectNear(At("C1'"), At("C1") + TVector4f(3.5, 0, 1.5, 0), "C1'");
    PlayTo(apart, 0);
    ExpectNear(At("P'"), At("P"), "P' back");
}

TEST_F(LessonPages3DTest, TheAngleBetweenTheLineAndTheObliqueStaysRight)
{
    Load("三垂线线定理");
    auto* angle = Page().HasObj<TDAng>(QStringLiteral("∠PAQ"));
    ASSERT_NE(angle, nullptr);
    TDAminateCtrl* run = Controllers()[0];
    for (double value : {0.3, 0.5, 0.9}) {
        SCOPED_TRACE(value);
        PlayTo(run, value);
        // A on its way from O along the x axis, Q on the line a through A.
        EXPECT_NEAR(At("A").x(), 3.5 * value, kTol);
        EXPECT_NEAR(angle->DataValue(), std::numbers::pi / 2, kTol);
    }
}

TEST_F(LessonPages3DTest, ThePieceOfTheObliquePrismCompletesTheRightPrism)
{
    Load("斜棱柱的体积(平移动画)");
    TDAminateCtrl* ctrl = Controllers()[0];
    const TVector4f a = At("A"), d = At("D");
    PlayTo(ctrl, 0.5);
    // Halfway it is out in front, clear of the prism (half width 1.5).
    EXPECT_LT(At("A").y(), -1.5);
    EXPECT_LT(At("D").y(), -1.5);
    PlayTo(ctrl, 1);
    // A lands on B and D on C: the piece fills the other end.
    ExpectNear(At("A"), At("B"), "A");
    ExpectNear(At("D"), At("C"), "D");
    PlayTo(ctrl, 0);
    ExpectNear(At("A"), a, "A back");
    ExpectNear(At("D"), d, "D back");
}

TEST_F(LessonPages3DTest, BothSectionsOfTheHemisphereLessonHaveTheSameArea)
{
    Load("半球的体积");
    auto* k = Page().HasObj<TDPointOnLine>(QStringLiteral("K"));
    ASSERT_NE(k, nullptr);
    std::vector<TDCircle1P*> sections;
    for (TShapeObj* obj : Page().Objects())
        if (auto* circle = dynamic_cast<TDCircle1P*>(obj))
            sections.push_back(circle);
    ASSERT_EQ(sections.size(), 2u);
    for (double at : {0.0, 0.3, 0.5, 0.9}) {
        SCOPED_TRACE(at);
        k->k = at;
        Page().Draw();
        const double h = 2 * at;
        EXPECT_NEAR(At("H'").z(), h, kTol);
        EXPECT_NEAR(At("H").z(), h, kTol);
        // E is on the cone's side: as far from the axis as it is high.
        EXPECT_NEAR(At("E").x() - At("O'").x(), h, kTol);
        EXPECT_NEAR(At("E").z(), h, kTol);
        const TDCircle1P& disk = *sections[0];
        const TDCircle1P& ring = *sections[1];
        EXPECT_NEAR(disk.R * disk.R, ring.R * ring.R - ring.InnerRadius * ring.InnerRadius, kTol);
        EXPECT_NEAR(disk.R * disk.R, 4 - h * h, kTol);
    }
}

TEST_F(LessonPages3DTest, TheSurfaceCoversWhereTheGeneratingFigureHasTurned)
{
    for (const char* name : {"圆柱的形成", "圆锥的形成"}) {
        SCOPED_TRACE(name);
        Load(name);
        TDAminateCtrl* ctrl = Controllers()[0];
        auto* solid = Page().HasObj<TDRotateCubeByPoints>(1, false);
        ASSERT_NE(solid, nullptr);
        TDPoint* a = Named("A");
        ASSERT_NE(a, nullptr);
        const TGLRevolutionSolid& node = *solid->RevolutionSolid;
        const TGLBaseSceneObject& frame = *a->CurrentDummy();
        // The angle of the rim point about the axis in the sweep's frame, in degrees from
        // the start of the sweep.
        const auto sweepAngle = [&](const TVector4f& p) {
            const QVector3D local =
                node.AbsoluteToLocal(frame.LocalToAbsolute(TVector4f(p.x(), p.y(), 0, 0)))
                    .toVector3D();
            double ang =
                std::atan2(-local.z(), local.x()) * 180 / std::numbers::pi - node.StartAngle();
            while (ang < -kTol)
                ang += 360;
            return ang >= 360 - kTol ? ang - 360 : ang;
        };
        std::vector<TVector4f> passed;
        for (double value : {0.1, 0.3, 0.45, 0.6, 0.85}) {
            SCOPED_TRACE(value);
            PlayTo(ctrl, value);
            const double swept = node.StopAngle() - node.StartAngle();
            EXPECT_NEAR(swept, 360 * value, kTol);
            // The figure stands at an edge of the surface, and the surface reaches back over
            // every place it has passed.
            const double now = sweepAngle(a->Position());
            EXPECT_TRUE(std::abs(now) < 0.01 || std::abs(now - swept) < 0.01) << now;
            for (const TVector4f& before : passed)
                EXPECT_LE(sweepAngle(before), swept + 0.01);
            passed.push_back(a->Position());
        }
    }
}

} // namespace
