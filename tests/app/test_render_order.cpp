// The order the renderer draws translucent bodies and lines in, seen in the picture of a
// turned 3D view: a translucent ball looks the same wherever it stands, whether drawn in
// one pass or two, and a line waiting to be drawn with the others of its style still
// comes before a translucent body drawn after it in the tree that covers it.

#include "AppFixture.h"
#include "app/GLSceneViewer.h"
#include "model/SceneViewContext.h"
#include "scene/GLLines.h"
#include "scene/GLPrimitives.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

const QVector4D kBlack(0, 0, 0, 1);
const QColor kLineColour(0, 0, 0);

int Difference(const QColor& a, const QColor& b)
{
    return std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()),
                     std::abs(a.blue() - b.blue())});
}

class RenderOrderTest : public ::testing::Test, private TWithApp {
protected:
    RenderOrderTest()
    {
        Context.D2D3Switch(TD2D3ViewMode::vD3zUp);
        Parts().GLXYZGrid1->Visible = false;
        Parts().GLLinesXYZ->Visible = false;
        Viewer.resize(480, 360);
        Viewer.show(); // a hidden widget gets its size only when shown
    }

    TViewScene& Parts() { return Context.Parts(); }
    TGLBaseSceneObject* Root() { return Parts().GLDummy3D; }

    QPoint Pixel(const QVector3D& local)
    {
        const TVector4f absolute = Root()->LocalToAbsolute(TVector4f(local, 1.0f));
        const auto screen = Parts().Buffer.WorldToScreen(absolute.toVector3D());
        EXPECT_TRUE(screen.has_value());
        return screen ? screen->toPoint() : QPoint();
    }

    // A translucent ball seen from all sides, shaded one-sided, so its far faces (turned
    // from the light) and its near ones differ.
    TGLSphere* Ball(const QVector3D& at, float radius)
    {
        auto* ball = new TGLSphere(Root());
        ball->SetPosition(at.x(), at.y(), at.z());
        ball->SetRadius(radius);
        ball->SetSlices(32);
        ball->SetStacks(32);
        ball->EditMaterial().BlendingMode = TGLBlendingMode::Transparency;
        ball->EditMaterial().FaceCulling = TGLFaceCulling::NoCull;
        ball->EditMaterial().FrontProperties.Diffuse = QVector4D(0.2f, 0.4f, 1.0f, 0.5f);
        return ball;
    }

    TGLLines* Line(const QVector3D& from, const QVector3D& to, std::uint16_t pattern)
    {
        auto* line = new TGLLines(Root());
        line->SetNodesAspect(TGLLineNodesAspect::Invisible);
        line->LineColor = kBlack;
        line->LineWidth = 3.0f;
        line->LinePattern = pattern;
        line->AddNode(TVector3f(from));
        line->AddNode(TVector3f(to));
        return line;
    }

    // With KORVEX_SHOTS set to a folder, each frame is saved there to be looked at.
    QImage Render()
    {
        const QImage image = Viewer.grabFramebuffer();
        if (const char* folder = std::getenv("KORVEX_SHOTS"))
            image.save(QStringLiteral("%1/render_order_%2.png")
                           .arg(QString::fromLocal8Bit(folder))
                           .arg(FShots++));
        return image;
    }
    int FShots = 0;

    TSceneViewContext Context;
    TGLSceneViewer Viewer{Context.Parts()};
};

// A frame that stretches the ball by a hair keeps drawing it in two culled passes; the
// round ball, drawn turned in one pass, must show the same shades inside its outline,
// also off the axis of the view, where the eye sees it from the side.
TEST_F(RenderOrderTest, TranslucentBallLooksTheSameInOnePassAsInTwo)
{
    const struct {
        const char* Name;
        QVector3D At;
    } kPlaces[] = {
        {"middle", {0, 0, 0}},
        {"left", {-3.5f, 0, 0}},
        {"near right", {3, -2.5f, 1}},
        {"far up", {1, 3, 2}},
    };
    for (const auto& place : kPlaces) {
        SCOPED_TRACE(place.Name);
        TGLSphere* ball = Ball(place.At, 1.5f);
        const QImage once = Render();
        ball->SetScale(TVector3f(1.0f, 1.02f, 1.0f));
        const QImage twice = Render();
        delete ball;

        const QPoint centre = Pixel(place.At);
        const QPoint edge = Pixel(place.At + QVector3D(1.5f, 0, 0));
        const int reach =
            std::max(4, int(0.6 * std::hypot(edge.x() - centre.x(), edge.y() - centre.y())));
        int worst = 0;
        for (int dy = -reach; dy <= reach; dy += 3)
            for (int dx = -reach; dx <= reach; dx += 3)
                if (dx * dx + dy * dy <= reach * reach) {
                    const QPoint p = centre + QPoint(dx, dy);
                    worst = std::max(worst, Difference(once.pixelColor(p), twice.pixelColor(p)));
                }
        EXPECT_LE(worst, 8);
        // The ball is there at all, and tinted.
        EXPECT_GT(Difference(once.pixelColor(centre), Parts().Buffer.BackgroundColor), 40);
    }
}

// A line before a translucent ball in the tree is drawn before it where the ball covers
// it: the ball's near half tints the line within it, and outside it the line keeps its
// black. Lines of every kind: solid or dashed, through the middle or aslant.
TEST_F(RenderOrderTest, LineBeforeTranslucentBallIsTintedWhereTheBallCoversIt)
{
    const struct {
        const char* Name;
        QVector3D From, To;
        std::uint16_t Pattern;
    } kLines[] = {
        {"solid across", {-4, 0, 0}, {4, 0, 0}, 0xFFFF},
        {"solid aslant", {-4, -4, -3}, {4, 4, 3}, 0xFFFF},
        {"dashed across", {-4, 0, 0}, {4, 0, 0}, 0xFF00},
        {"solid ending inside", {0, -4, 0}, {0, 0, 0}, 0xFFFF},
    };
    for (const auto& line : kLines) {
        SCOPED_TRACE(line.Name);
        // The line, the ball, and a line elsewhere of the same style that waits too.
        TGLLines* crossing = Line(line.From, line.To, line.Pattern);
        TGLSphere* ball = Ball({0, 0, 0}, 1.5f);
        TGLLines* away = Line({-8, 8, 0}, {-7, 8, 0}, line.Pattern);
        const QImage image = Render();
        delete away;
        delete ball;
        delete crossing;

        // The darkest pixel near each point along the line, within the ball's middle
        // and outside the ball.
        int inside = 255, outside = 255;
        for (int i = 0; i <= 200; ++i) {
            const QVector3D p = line.From + (line.To - line.From) * (float(i) / 200.0f);
            const QPoint at = Pixel(p);
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int away = Difference(image.pixelColor(at + QPoint(dx, dy)), kLineColour);
                    if (p.length() < 0.7f)
                        inside = std::min(inside, away);
                    else if (p.length() > 2.0f)
                        outside = std::min(outside, away);
                }
        }
        EXPECT_GE(inside, 40);
        EXPECT_LT(outside, 20);
    }
}

} // namespace
