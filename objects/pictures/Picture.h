#pragma once
// Pictures on the page. A picture is a panel whose rectangle shows an image: unbound it
// stands at its window pixels; bound to a point it follows the point on the screen at a
// fixed offset (dx, dy in 1/54 of a world unit at the current zoom); bound to a plane it
// lies in the plane at the plane's centre as a textured quad that turns with the view.
// Its size is the image's own size times the scale factors kx, ky and the camera's
// focal length over 500.
//
// The binding is a weak handle: when the point or plane leaves the page, the picture
// stays where it was last drawn and is no longer stored as bound.
//
// A picture is its stored texts: the picture text and, for a picture with transparent
// parts, its opacity. The image comes from the picture store (codec/PictureStore.h): decoded
// once for each distinct text however many pictures (copies, the pictures an undo makes
// again) show it, at the largest scale one of them shows it at, and again when that grows,
// or falls to half the scale it was decoded at or less.
// The texts are written back exactly as they were read or first made: a picture is never
// encoded again from an image. A picture text that is missing, too short, does not decode or
// is refused for its budget (even at an eighth of its size) shows a placeholder image that
// says "图片错误"; the page is read on, and the text and the size stored are kept and written
// back as they were.
//
// The picture text is a JPEG, which has no transparency: a picture with transparent parts
// (a pen stroke) is stored drawn on white, and its opacity beside it ("ImgAlpha"), with
// which reading takes the white out again. A reader that knows nothing of the opacity
// shows the picture on white.
//
// Mirroring mirrors what the sprite or the quad shows, not the image, which stays shared.

#include "codec/PictureStore.h"
#include "objects/panels/Panel.h"
#include "scene/GLGeometry.h"
#include "scene/GLSceneObject.h"

#include <QByteArray>
#include <QImage>

class TGLHUDSprite;
class TGLLines;

// The textured rectangle of a picture bound to a plane: Width x Height world units in its
// local x-y plane, centred on its position, facing its direction; the image's top row at
// the top (+y), mirrored left-right and top-bottom as asked.
class TGLPictureQuad : public TGLBaseSceneObject {
public:
    using TGLBaseSceneObject::TGLBaseSceneObject;
    float Width() const { return FWidth; }
    float Height() const { return FHeight; }
    void SetSize(float w, float h);
    void SetMirror(bool u, bool v);

protected:
    void BuildGeometry(TGLGeometry& g) const override;

private:
    float FWidth = 1;
    float FHeight = 1;
    bool FMirrorU = false;
    bool FMirrorV = false;
};

class TDImg : public TDPanel {
public:
    explicit TDImg(TPage* owner, const std::type_info& cls = typeid(TDImg));
    // A picture with its top-left corner at window pixel (pLeft, pTop), named "图片n", of an
    // image the program has in hand (stored as a JPEG picture text made of it).
    TDImg(TPage* owner, int pLeft, int pTop, const QImage& fPicture);
    // The same for a picture the store decoded from its texts (a JPEG file, kept as it is).
    TDImg(TPage* owner, int pLeft, int pTop, TShownPictureRef shown);
    ~TDImg() override;
    const char* ClassName() const override { return "TDImg"; }

    void SetVisible(bool value) override;
    void SetExists(bool value) override;
    void SetSelected(bool value) override;
    void Draw() override;
    // The size from the image, the scale and the focal length; then the sprite or the
    // quad in the plane.
    void UpdateProperty() override;
    // Bound to a plane, the picture keeps its size on the screen.
    void FollowScale() override;
    // Bound to a plane: hit exactly where the plane is; otherwise the panel's rectangle.
    TShapeObj* Hit(int x, int y) override;
    TShapeObj* hit(int lx, int ly, int rx, int ry) override;
    using TShapeObj::Valid;
    // The panel's test, and an image present.
    bool Valid() override;
    void XMLRead() override;
    void XMLWrite(pugi::xml_node root) override;
    void UpdateFont() override {}
    TObjectMenu PopupMenu() const override { return {QStringLiteral("PopupMenuImg"), {}}; }

    // The image shown: the picture at the scale it was decoded at, or the placeholder.
    const QImage& Picture() const;
    // The picture from the store; null when the placeholder shows.
    const TShownPictureRef& Shown() const { return FShown; }
    // The stored text of the picture, as read or as first made.
    const QByteArray& PictureText() const { return FPictureText; }
    // The stored opacity of the picture, empty when it has no transparent parts.
    const QByteArray& AlphaText() const { return FAlphaText; }

    // The point or plane the picture is bound to (null: free). Binding to another
    // kind of object is ignored.
    TShapeObj* BindObj() const { return FBindObj.Get(); }
    void SetBindObj(TShapeObj* obj);
    // The image a picture shows when its stored text cannot be read.
    static const QImage& ErrorPicture();

    int TrueWidth = -1;
    int TrueHeight = -1;
    double kx = 1.0;
    double ky = 1.0;
    bool MirrorU = false;
    bool MirrorV = false;
    int dx = -1;
    int dy = -1;

    TGLHUDSprite* GLHUDSprite = nullptr;
    // Created when the picture is first bound to a plane.
    TGLPictureQuad* GLPlane = nullptr;
    // The red frame of the quad while selected (a child of the quad).
    TGLLines* SelectLine = nullptr;

    // Every frame-clock tick: a bound picture follows its anchor while the view moves.
    void OnProgress(double deltaTime, double newTime);

private:
    bool BoundToPlane() const;
    TShapeObj* BoundPoint() const;
    void CreatePlane();
    // The quad's size in world units: the picture's pixels at the current zoom.
    void SizePlane();
    // Gives the sprite and the quad the image (when it changed) and the mirroring.
    void UpdateTexture();
    // The size the picture is shown at: its own, times the scale and the focal length.
    QSize ShownSize() const;
    // The focal length of the main camera (500 without one).
    double FocalLength() const;

    TShownPictureRef FShown;
    QByteArray FPictureText;
    QByteArray FAlphaText;
    // The image the sprite and the quad were given last (its cache key).
    qint64 FTextureKey = 0;
    TShapeRef<TShapeObj> FBindObj;
};
