// The window layer under a real display: the renderer's pixels land where the
// scene buffer projects them, screen-space nodes and the overlay are painted over
// the picture, and errors out of frames and event handlers are reported, not fatal.

#include "AppFixture.h"
#include "app/GLSceneViewer.h"
#include "app/MainForm.h"
#include "app/MainViewContext.h"
#include "model/Page.h"

#include <gtest/gtest.h>

#include <QMessageBox>
#include <QPainter>
#include <QTimer>

#include <functional>
#include <stdexcept>
#include <vector>

namespace {

const QVector4D kRed(1, 0, 0, 1);
const QColor kBlue(0, 0, 255);
const QColor kGreen(0, 255, 0);

bool Near(const QColor& a, const QColor& b, int tolerance = 12)
{
    return std::abs(a.red() - b.red()) <= tolerance &&
           std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

bool Reddish(const QColor& c)
{
    return c.red() > 120 && c.green() < 60 && c.blue() < 60;
}

// Pixels of the image inside the rectangle that are clearly darker than the background.
int InkIn(const QImage& image, const QRect& rect)
{
    int ink = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            ink += image.rect().contains(x, y) && qGray(image.pixel(x, y)) < 128 ? 1 : 0;
    return ink;
}

// A viewer of 320 x 240 pixels over the default 2D view, with the grid hidden.
class RenderTest : public ::testing::Test, private TWithApp {
protected:
    RenderTest()
    {
        Context.ViewerSet(2, true);
        Parts().GLXYZGrid1->Visible = false;
        Viewer.resize(320, 240);
        Viewer.show(); // a hidden widget gets its size only when shown
    }

    TViewScene& Parts() { return Context.Parts(); }
    TGLBaseSceneObject* Root() { return Parts().GLDummy3D; }
    QColor Background() { return Parts().Buffer.BackgroundColor; }

    QImage Render() { return Viewer.grabFramebuffer(); }

    // The window pixel of a point given in the drawing root's frame.
    QPoint Pixel(const QVector3D& local)
    {
        const TVector4f absolute = Root()->LocalToAbsolute(TVector4f(local, 1.0f));
        const auto screen = Parts().Buffer.WorldToScreen(absolute.toVector3D());
        EXPECT_TRUE(screen.has_value());
        return screen ? screen->toPoint() : QPoint();
    }

    QColor At(const QImage& image, const QPoint& p) { return image.pixelColor(p); }
    void SpriteImagesAreStoredOnce();

    TSceneViewContext Context;
    TGLSceneViewer Viewer{Context.Parts()};
};

TEST_F(RenderTest, ViewerBufferFollowsTheWidgetSize)
{
    EXPECT_EQ(Parts().Buffer.Width, 320);
    EXPECT_EQ(Parts().Buffer.Height, 240);
    const QImage image = Render();
    EXPECT_EQ(image.size(), QSize(320, 240));
    EXPECT_TRUE(Near(At(image, {5, 5}), Background()));
}

TEST_F(RenderTest, LitSphereLandsAtItsProjectedPixel)
{
    auto* sphere = new TGLSphere(Root());
    sphere->EditMaterial().FrontProperties.Diffuse = kRed;
    const QPoint centre = Pixel({0, 0, 0});
    ASSERT_EQ(centre, QPoint(160, 120));

    const QImage image = Render();
    EXPECT_TRUE(Reddish(At(image, centre))) << At(image, centre).name().toStdString();
    EXPECT_TRUE(Near(At(image, centre + QPoint(60, 0)), Background()));
}

TEST_F(RenderTest, MaterialComesFromTheLibraryByName)
{
    Parts().GLMaterialLibrary1.Add("blue").FrontProperties.Diffuse = QVector4D(0, 0, 1, 1);
    auto* sphere = new TGLSphere(Root());
    sphere->EditMaterial().FrontProperties.Diffuse = kRed;
    sphere->EditMaterial().LibMaterialName = "blue";

    const QColor c = At(Render(), Pixel({0, 0, 0}));
    EXPECT_TRUE(c.blue() > 120 && c.red() < 60) << c.name().toStdString();
}

TEST_F(RenderTest, HiddenNodeHidesItsSubtree)
{
    auto* group = new TGLDummyCube(Root());
    auto* sphere = new TGLSphere(group);
    sphere->EditMaterial().FrontProperties.Diffuse = kRed;
    group->Visible = false;
    EXPECT_TRUE(Near(At(Render(), Pixel({0, 0, 0})), Background()));
}

TEST_F(RenderTest, TextureReplacesTheLitColour)
{
    QImage blue(8, 8, QImage::Format_RGB32);
    blue.fill(kBlue);
    auto* sphere = new TGLSphere(Root());
    sphere->EditMaterial().FrontProperties.Diffuse = kRed;
    sphere->EditMaterial().Texture.SetImage(blue);
    sphere->EditMaterial().Texture.Enabled = true;
    sphere->EditMaterial().Texture.TextureMode = TGLTextureMode::Replace;
    EXPECT_TRUE(Near(At(Render(), Pixel({0, 0, 0})), kBlue));

    // A new image reaches the screen: the upload is redone.
    QImage green = blue;
    green.fill(kGreen);
    sphere->EditMaterial().Texture.SetImage(green);
    EXPECT_TRUE(Near(At(Render(), Pixel({0, 0, 0})), kGreen));
}

TEST_F(RenderTest, WideLineCrossesWhereProjected)
{
    auto* line = new TGLLines(Root());
    line->SetNodesAspect(TGLLineNodesAspect::Invisible);
    line->LineColor = kRed;
    line->LineWidth = 3.0f;
    line->AddNode({-2, 1, 0});
    line->AddNode({2, 1, 0});

    const QImage image = Render();
    for (float x : {-1.5f, 0.0f, 1.5f}) {
        const QPoint p = Pixel({x, 1, 0});
        EXPECT_TRUE(Reddish(At(image, p))) << "x = " << x;
        EXPECT_TRUE(Near(At(image, p - QPoint(0, 6)), Background())) << "x = " << x;
    }
    EXPECT_TRUE(Near(At(image, Pixel({2.5f, 1, 0})), Background()));
}

TEST_F(RenderTest, SpriteShowsItsTextureWithTheTopLeftColourTransparent)
{
    // Left half green (the top-left colour), right half blue.
    QImage texture(4, 4, QImage::Format_RGB32);
    texture.fill(kBlue);
    QPainter(&texture).fillRect(0, 0, 2, 4, kGreen);
    auto* sprite = new TGLHUDSprite(Root());
    sprite->SetPosition(100, 80, 0);
    sprite->SetSize(40, 30);
    sprite->EditMaterial().Texture.SetImage(texture);
    sprite->EditMaterial().Texture.Enabled = true;
    sprite->EditMaterial().Texture.TopLeftTransparent = true;

    const QImage image = Render();
    EXPECT_TRUE(Near(At(image, {110, 80}), kBlue));
    EXPECT_TRUE(Near(At(image, {90, 80}), Background()));
    EXPECT_TRUE(Near(At(image, {130, 80}), Background()));
    EXPECT_TRUE(Near(At(image, {110, 100}), Background()));
}

// More sprite images than one texture page holds (a page of 4096 x 4096 texels takes 64
// of 500 x 500): each distinct image is stored once, the next page holds what the first
// cannot, and a frame that changes no image stores none. New images for every sprite
// leave the old ones to no sprite: the pages are packed anew to make room, and the
// images still shown come out of it as they were.
void RenderTest::SpriteImagesAreStoredOnce()
{
    constexpr int count = 80;
    const auto colour = [](int i, int round) {
        return QColor::fromHsv((i * 4 + round * 2) % 360, 255, 120 + round * 100);
    };
    const auto image = [&](int i, int round) {
        QImage filled(500, 500, QImage::Format_ARGB32_Premultiplied);
        filled.fill(colour(i, round));
        return filled;
    };
    std::vector<TGLHUDSprite*> sprites;
    for (int i = 0; i < count; ++i) {
        auto* sprite = new TGLHUDSprite(Root());
        sprite->SetPosition(float(20 + 30 * (i % 10)), float(20 + 25 * (i / 10)), 0);
        sprite->SetSize(16, 16);
        sprite->EditMaterial().Texture.Enabled = true;
        sprite->EditMaterial().Texture.SetImage(image(i, 0));
        sprites.push_back(sprite);
    }
    const auto wrong = [&](const QImage& frame, const std::function<QColor(int)>& expected) {
        std::vector<int> wrong;
        for (int i = 0; i < count; ++i) {
            const QPointF centre = sprites[std::size_t(i)]->Rect().center();
            if (!Near(frame.pixelColor(centre.toPoint()), expected(i), 4))
                wrong.push_back(i);
        }
        return wrong;
    };
    const auto first = [&](int i) { return colour(i, 0); };

    EXPECT_EQ(wrong(Render(), first), std::vector<int>{});
    EXPECT_EQ(Viewer.SpriteImagesStored(), count);
    EXPECT_EQ(wrong(Render(), first), std::vector<int>{});
    EXPECT_EQ(Viewer.SpriteImagesStored(), count);

    // A second sprite showing the same pixels takes the stored image.
    sprites[1]->EditMaterial().Texture.SetImage(image(0, 0));
    EXPECT_EQ(wrong(Render(), [&](int i) { return colour(i == 1 ? 0 : i, 0); }),
              std::vector<int>{});
    EXPECT_EQ(Viewer.SpriteImagesStored(), count);

    for (int i = 0; i < count; ++i)
        sprites[std::size_t(i)]->EditMaterial().Texture.SetImage(image(i, 1));
    EXPECT_EQ(wrong(Render(), [&](int i) { return colour(i, 1); }), std::vector<int>{});
    EXPECT_EQ(Viewer.SpriteImagesStored(), 2 * count);
    EXPECT_EQ(wrong(Render(), [&](int i) { return colour(i, 1); }), std::vector<int>{});
    EXPECT_EQ(Viewer.SpriteImagesStored(), 2 * count);
}

TEST_F(RenderTest, SpriteImagesAreStoredOnceAndKeptFromFrameToFrame)
{
    SpriteImagesAreStoredOnce();
}

// The same where the context cannot copy between textures: the pages are read back.
TEST_F(RenderTest, SpriteImagesAreKeptWhenPagesAreReadBack)
{
    Viewer.SetTextureCopies(false);
    SpriteImagesAreStoredOnce();
}

// A texture is kept while a node shows its image: a sprite or a body turned to another image
// lets the first go, and a node showing it afterwards uploads it again.
TEST_F(RenderTest, ATextureGoesWhenNoNodeShowsItsImage)
{
    QImage large(600, 20, QImage::Format_RGB32);
    large.fill(kBlue);
    QImage small(8, 8, QImage::Format_RGB32);
    small.fill(kGreen);
    const auto show = [&](const QImage& image) {
        auto* sprite = new TGLHUDSprite(Root());
        sprite->SetPosition(160, 40, 0);
        sprite->SetSize(100, 10);
        auto* sphere = new TGLSphere(Root());
        for (TGLBaseSceneObject* node :
             {static_cast<TGLBaseSceneObject*>(sprite), static_cast<TGLBaseSceneObject*>(sphere)}) {
            node->EditMaterial().Texture.Enabled = true;
            node->EditMaterial().Texture.SetImage(image);
        }
        return std::pair(sprite, sphere);
    };
    const auto uploads = [&] {
        const int before = Viewer.TexturesUploaded();
        Render();
        return Viewer.TexturesUploaded() - before;
    };
    const auto [sprite, sphere] = show(large);
    EXPECT_EQ(uploads(), 2);
    EXPECT_EQ(uploads(), 0);
    sprite->EditMaterial().Texture.SetImage(small);
    sphere->EditMaterial().Texture.SetImage(small);
    EXPECT_EQ(uploads(), 2);
    show(large);
    EXPECT_EQ(uploads(), 2);
}

TEST_F(RenderTest, ScreenTextIsPlacedByItsAlignment)
{
    struct TCase {
        TGLTextAlignment Alignment;
        QRect InkBox;   // where the text must leave ink
        QRect NoInkBox; // where it must not
    };
    const TCase cases[] = {
        {TGLTextAlignment::Left, QRect(160, 100, 40, 45), QRect(110, 100, 45, 45)},
        {TGLTextAlignment::Right, QRect(120, 100, 40, 45), QRect(165, 100, 45, 45)},
    };
    auto* text = new TGLHUDText(Root());
    text->Text = "WW";
    text->SetPosition(160, 100, 0);
    for (const TCase& c : cases) {
        text->Alignment = c.Alignment;
        const QImage image = Render();
        EXPECT_GT(InkIn(image, c.InkBox), 50) << int(c.Alignment);
        EXPECT_EQ(InkIn(image, c.NoInkBox), 0) << int(c.Alignment);
    }
}

TEST_F(RenderTest, AbsoluteTextIsSkippedBehindTheEye)
{
    auto* text = new TGLAbsoluteHUDText(Root());
    text->Text = "WW";
    const QRect around(100, 60, 120, 120);
    EXPECT_GT(InkIn(Render(), around), 50);
    text->SetPosition(0, 0, 100); // the camera stands at z = 70 looking down
    EXPECT_EQ(InkIn(Render(), QRect(0, 0, 320, 240)), 0);
}

TEST_F(RenderTest, OverlayPaintsOverTheScene)
{
    auto* sphere = new TGLSphere(Root());
    sphere->EditMaterial().FrontProperties.Diffuse = kRed;
    Viewer.OnOverlay = [](QPainter& p) { p.fillRect(150, 110, 20, 20, kBlue); };
    EXPECT_TRUE(Near(At(Render(), {160, 120}), kBlue));
}

TEST_F(RenderTest, FrameErrorIsReportedOnceAndTheNextFrameDraws)
{
    QStringList reports;
    Viewer.OnRenderError = [&](const QString& text) { reports << text; };
    Viewer.OnOverlay = [](QPainter&) { throw std::runtime_error("overlay failed"); };
    Render();
    Render();
    EXPECT_EQ(reports, QStringList{"overlay failed"});

    Viewer.OnOverlay = nullptr;
    auto* sphere = new TGLSphere(Root());
    sphere->EditMaterial().FrontProperties.Diffuse = kRed;
    EXPECT_TRUE(Reddish(At(Render(), {160, 120})));
}

// --- the application object

class ThrowingObject : public QObject {
public:
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::User)
            throw std::runtime_error("handler failed");
        return QObject::event(e);
    }
};

TEST(KorvexApplication, ErrorsEscapingHandlersAreReportedAndTheLoopGoesOn)
{
    TKorvexApplication& app = KorvexTestApp();
    QStringList reports;
    app.OnError = [&](const QString& text) { reports << text; };

    ThrowingObject target;
    QEvent event(QEvent::User);
    QCoreApplication::sendEvent(&target, &event);
    QTimer::singleShot(0, &target, [] { throw std::runtime_error("slot failed"); });
    QTimer::singleShot(0, &target, [] { throw 42; });
    QCoreApplication::processEvents();
    app.OnError = nullptr;

    EXPECT_EQ(reports, (QStringList{"handler failed", "slot failed", QStringLiteral("未知错误")}));
}

// --- the main window and its view services

QList<QMessageBox*> VisibleMessageBoxes()
{
    QList<QMessageBox*> boxes;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible())
            boxes << box;
    return boxes;
}

class MainFormTest : public ::testing::Test, private TWithApp {
protected:
    TMainForm Form;
};

TEST_F(MainFormTest, ShowingPutsTheEmptyPageIn2DWithAlignedGrid)
{
    Form.resize(500, 400);
    Form.show();
    QCoreApplication::processEvents();

    EXPECT_TRUE(Form.windowTitle().contains("Korvex"));
    EXPECT_EQ(Form.centralWidget(), &Form.GLSceneViewer1());
    EXPECT_TRUE(Form.Page().is2D());
    EXPECT_EQ(Form.Page().GridMode, "ShowAndAlign");
    EXPECT_TRUE(Form.ViewContext().Parts().GLXYZGrid1->Visible);
    const TGLSceneBuffer& buffer = Form.ViewContext().Parts().Buffer;
    EXPECT_EQ(QSize(buffer.Width, buffer.Height), Form.GLSceneViewer1().size());

    // The x axis is drawn red through the centre of the view; a thin line may
    // share its colour between two pixel rows.
    const QImage image = Form.GLSceneViewer1().grabFramebuffer();
    const int x = buffer.Width / 2 + 100;
    const int y = buffer.Height / 2;
    const auto red = [&](int row) {
        const QColor c = image.pixelColor(x, row);
        return c.red() > 200 && c.green() < 150 && c.blue() < 150;
    };
    EXPECT_TRUE(red(y - 1) || red(y));
}

TEST_F(MainFormTest, FrameClockTimerRunsExactlyWhileTheClockIsOn)
{
    TMainViewContext& context = Form.ViewContext();
    EXPECT_FALSE(context.ClockRunning());
    context.SetZoomMoving(true);
    context.SetGLCadencerEnable();
    EXPECT_TRUE(context.ClockRunning());
    context.SetZoomMoving(false);
    context.SetGLCadencerEnable();
    EXPECT_FALSE(context.ClockRunning());
}

TEST_F(MainFormTest, ErrorBoxOpensAfterTheHandlerAndOnlyOneAtATime)
{
    TMainViewContext& context = Form.ViewContext();
    context.ReportError("first");
    EXPECT_TRUE(VisibleMessageBoxes().isEmpty()) << "no box inside the reporting handler";
    QCoreApplication::processEvents();
    ASSERT_EQ(VisibleMessageBoxes().size(), 1);
    EXPECT_EQ(VisibleMessageBoxes().front()->text(), "first");

    context.ReportError("second");
    QCoreApplication::processEvents();
    ASSERT_EQ(VisibleMessageBoxes().size(), 1);

    VisibleMessageBoxes().front()->accept();
    context.ReportError("third");
    QCoreApplication::processEvents();
    ASSERT_EQ(VisibleMessageBoxes().size(), 1);
    EXPECT_EQ(VisibleMessageBoxes().front()->text(), "third");
    VisibleMessageBoxes().front()->accept();
    EXPECT_EQ(context.ReportedErrors(), (QStringList{"first", "second", "third"}));
}

} // namespace
