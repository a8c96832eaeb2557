// Pictures that show one image share what the renderer makes of it, in the real window: the
// image is uploaded once as a sprite (into the texture pages, or into a texture of its own
// when it is too large for them) and once as the texture of the quads that lie in planes,
// however many pictures and nodes show it; a click on the empty view, a property pass that
// sets every texture again and an undo-like replacement of every picture by new ones
// showing the same image upload nothing; once nothing shows the image, it is let go.
// Mirrored sprites and pictures show their image mirrored, small (from the texture pages)
// and large. Set KORVEX_SHOTS to a folder to keep the pictures.

#include "AppFixture.h"
#include "app/GLSceneViewer.h"
#include "app/MainForm.h"
#include "model/Page.h"
#include "objects/pictures/Picture.h"
#include "objects/points/Point.h"
#include "objects/solids/Planes.h"
#include "scene/GLHUD.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <QTest>

#include <memory>
#include <vector>

namespace {

const QColor kCorner(255, 0, 0);
const QColor kRest(0, 0, 255);

// An image of the size, blue with its top-left quarter red.
QImage CornerImage(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(kRest);
    QPainter(&image).fillRect(0, 0, size.width() / 4, size.height() / 4, kCorner);
    return image;
}

bool Near(const QColor& a, const QColor& b)
{
    return std::abs(a.red() - b.red()) <= 40 && std::abs(a.green() - b.green()) <= 40 &&
           std::abs(a.blue() - b.blue()) <= 40;
}

// The sizes of image that take each path of the renderer: a sprite of the first is stored
// in the texture pages, one of the second (over 512 pixels) is drawn from its own texture.
const QSize kSmall(64, 48);
const QSize kLarge(640, 480);
// The window size of the pictures that show them.
constexpr int kShownWidth = 96;
constexpr int kShownHeight = 72;

class PictureTexturesWindowTest : public ::testing::Test, private TWithApp {
protected:
    // Four planes for pictures to lie in, drawn once with their names before a test counts.
    PictureTexturesWindowTest()
    {
        ShowActive(Form, {1000, 700});
        for (int i = 0; i < 4; ++i)
            Planes.push_back(Plane(-8.0f + 4.5f * float(i), -5));
        Page().UpdateProperty();
        Page().Draw();
        ViewShot(View(), QStringLiteral("picture-textures-planes"));
    }
    ~PictureTexturesWindowTest() override { Clear(); }

    TGLSceneViewer& View() { return Form.GLSceneViewer1(); }
    TPage& Page() { return Form.Page(); }
    TGLBaseSceneObject* Root() { return Form.ViewContext().Parts().GLDummy3D; }

    template <class T, class... Args>
    T* Add(Args&&... args)
    {
        auto* obj = new T(&Page(), std::forward<Args>(args)...);
        Page().Add(obj);
        return obj;
    }
    // A triangle in the plane z = 0 with its corner at (x, y).
    TDPlaneNPoint* Plane(float x, float y)
    {
        return Add<TDPlaneNPoint>(std::vector<TDPoint*>{
            Add<TDPoint>(x, y, 0.0), Add<TDPoint>(x + 4, y, 0.0), Add<TDPoint>(x, y + 4, 0.0)});
    }
    // A picture of the image shown at the size (kShownWidth x kShownHeight pixels unless
    // given), its top-left corner at the window pixel, bound to the plane when one is given.
    TDImg* Picture(QPoint at, const QImage& image, TDPlaneNPoint* plane = nullptr,
                   QSize shown = {kShownWidth, kShownHeight})
    {
        auto* picture = Add<TDImg>(at.x(), at.y(), image);
        picture->kx = double(shown.width()) / image.width();
        picture->ky = double(shown.height()) / image.height();
        if (plane)
            picture->SetBindObj(plane);
        return picture;
    }
    // A sprite of the image the test sets up itself, centred on the window pixel.
    TGLHUDSprite* Sprite(QPoint centre, const QImage& image, bool mirrorU, bool mirrorV)
    {
        auto* sprite = new TGLHUDSprite(Root());
        Nodes.emplace_back(sprite);
        sprite->SetPosition(float(centre.x()), float(centre.y()), 0);
        sprite->SetSize(kShownWidth, kShownHeight);
        sprite->MirrorU = mirrorU;
        sprite->MirrorV = mirrorV;
        sprite->EditMaterial().Texture.Enabled = true;
        sprite->EditMaterial().Texture.SetImage(image);
        return sprite;
    }
    // A textured quad of the image the test sets up itself, in the plane z = 0 at (x, y).
    TGLPictureQuad* Quad(float x, float y, const QImage& image)
    {
        auto* quad = new TGLPictureQuad(Root());
        Nodes.emplace_back(quad);
        quad->SetPosition(x, y, 0);
        quad->SetSize(1.5f, 1);
        TGLMaterial& m = quad->EditMaterial();
        m.Texture.Enabled = true;
        m.Texture.SetImage(image);
        m.FaceCulling = TGLFaceCulling::NoCull;
        return quad;
    }
    // Many pictures and nodes showing the image: free pictures and pictures in planes shown
    // at the size, mirrored sprites and quads.
    void ShowMany(const QImage& image, QSize shown)
    {
        for (int i = 0; i < 12; ++i)
            Picture({20 + 110 * (i % 6), 20 + 90 * (i / 6)}, image, nullptr, shown);
        for (int i = 0; i < 6; ++i)
            Picture({0, 0}, image, Planes[std::size_t(i % 4)], shown);
        for (int i = 0; i < 4; ++i)
            Sprite({70 + 110 * i, 330}, image, i % 2 == 1, i / 2 == 1);
        for (int i = 0; i < 3; ++i)
            Quad(-7.0f + 2.5f * float(i), 1.5f, image);
        Page().UpdateProperty();
        Page().Draw();
    }
    // Takes every picture and node the test made away.
    void Clear()
    {
        Page().UnSelectALL();
        Page().SelectAll<TDImg>();
        Page().DeleteSelected();
        Nodes.clear();
    }
    // The textures uploaded while a frame is drawn.
    int UploadsOfAFrame(const char* shot)
    {
        const int before = View().TexturesUploaded();
        ViewShot(View(), QString::fromLatin1(shot));
        View().update();
        return View().TexturesUploaded() - before;
    }
    void ClickEmptyView()
    {
        if (!Form.SelectBtn->isChecked())
            Form.SelectBtn->click();
        const QPoint at(900, 600);
        SendMouseMove(View(), at);
        QTest::mouseClick(&View(), Qt::LeftButton, {}, at);
        QCoreApplication::processEvents();
    }

    TOpeningForm Form;
    std::vector<TDPlaneNPoint*> Planes;
    std::vector<std::unique_ptr<TGLBaseSceneObject>> Nodes;
};

TEST_F(PictureTexturesWindowTest, AnImageIsUploadedOnceHoweverManyPicturesShowIt)
{
    struct TCase {
        QSize Size;
        // The size the pictures show it at: the large image at more than half its size, so
        // that they show the image itself (pictures that all show theirs at half its size or
        // less have it decoded again smaller).
        QSize Shown;
        // Uploaded when shown again after nothing showed it: the texture pages keep an image
        // no sprite shows until they are short of room.
        int Again;
    };
    for (const TCase& c :
         {TCase{kSmall, {kShownWidth, kShownHeight}, 1}, TCase{kLarge, {400, 300}, 2}}) {
        SCOPED_TRACE(c.Size.width());
        const QImage image = CornerImage(c.Size);
        ShowMany(image, c.Shown);
        EXPECT_EQ(UploadsOfAFrame("picture-textures-first"), 2) << "one sprite, one quad texture";

        ClickEmptyView();
        EXPECT_EQ(UploadsOfAFrame("picture-textures-click"), 0);

        // The passes set every picture's texture again; the test's nodes get the image anew.
        Page().UpdateProperty();
        Page().Draw();
        for (const auto& node : Nodes)
            node->EditMaterial().Texture.SetImage(image);
        EXPECT_EQ(UploadsOfAFrame("picture-textures-passes"), 0);

        // As an undo does: every picture and node is replaced by a new one of the same image.
        Clear();
        ShowMany(image, c.Shown);
        EXPECT_EQ(UploadsOfAFrame("picture-textures-replaced"), 0);

        // Nothing shows the image any more: it is let go, and uploaded again when shown.
        Clear();
        EXPECT_EQ(UploadsOfAFrame("picture-textures-none"), 0);
        ShowMany(image, c.Shown);
        EXPECT_EQ(UploadsOfAFrame("picture-textures-again"), c.Again);
        Clear();
    }
}

// The image's red corner shows in the quarter of the window rectangle the mirror flags take
// the top-left corner to, and blue in the others.
void ExpectMirrored(const QImage& frame, const QRect& rect, bool u, bool v, const QString& what)
{
    for (int corner = 0; corner < 4; ++corner) {
        const bool right = corner % 2 == 1, bottom = corner / 2 == 1;
        const QPoint at(rect.left() + rect.width() * (right ? 7 : 1) / 8,
                        rect.top() + rect.height() * (bottom ? 7 : 1) / 8);
        const QColor expected = right == u && bottom == v ? kCorner : kRest;
        EXPECT_TRUE(Near(frame.pixelColor(at), expected))
            << what.toStdString() << ", corner " << corner << ": "
            << frame.pixelColor(at).name().toStdString();
    }
}

TEST_F(PictureTexturesWindowTest, MirroredSpritesAndPicturesShowTheirImageMirrored)
{
    struct TMirror {
        bool U, V;
    };
    const TMirror mirrors[] = {{false, false}, {true, false}, {false, true}, {true, true}};
    for (const QSize size : {kSmall, kLarge}) {
        const QString name = QStringLiteral("%1 px").arg(size.width());
        const QImage image = CornerImage(size);
        std::vector<TGLHUDSprite*> sprites;
        std::vector<TDImg*> pictures, inPlanes;
        for (int i = 0; i < 4; ++i) {
            sprites.push_back(Sprite({70 + 110 * i, 80}, image, mirrors[i].U, mirrors[i].V));
            TDImg* picture = Picture({20 + 110 * i, 160}, image);
            picture->MirrorU = mirrors[i].U;
            picture->MirrorV = mirrors[i].V;
            pictures.push_back(picture);
            TDImg* inPlane = Picture({0, 0}, image, Planes[std::size_t(i)]);
            inPlane->MirrorU = mirrors[i].U;
            inPlane->MirrorV = mirrors[i].V;
            inPlanes.push_back(inPlane);
        }
        Page().UpdateProperty();
        Page().Draw();
        const QImage frame =
            ViewShot(View(), QStringLiteral("picture-textures-mirrored-%1").arg(size.width()));
        for (int i = 0; i < 4; ++i) {
            const TMirror m = mirrors[i];
            const QString mirror = QStringLiteral(" mirrored %1 %2").arg(m.U).arg(m.V);
            ExpectMirrored(frame, sprites[i]->Rect().toRect(), m.U, m.V, name + " sprite" + mirror);
            const TDImg* picture = pictures[i];
            ExpectMirrored(frame,
                           QRect(picture->Left(), picture->Top(), picture->Width, picture->Height),
                           m.U, m.V, name + " picture" + mirror);
            const TDImg* inPlane = inPlanes[i];
            const TVector3f centre =
                static_cast<const TDPlaneNPoint*>(inPlane->BindObj())->CenterPosition();
            QRect rect(0, 0, inPlane->Width, inPlane->Height);
            rect.moveCenter(ViewPixel(Form, centre.x(), centre.y()));
            ExpectMirrored(frame, rect, m.U, m.V, name + " picture in a plane" + mirror);
        }
        Clear();
    }
}

} // namespace
