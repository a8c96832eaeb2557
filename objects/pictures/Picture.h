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
// Stored pictures keep the picture text they were read with as long as the image is not
// replaced, so saving a document does not encode its pictures again. A picture text that
// is missing, too short, does not decode or has more pixels than its budget (PixelBudget,
// shared within a page read: TSharedPixelFloor) gives a placeholder image that says
// "图片错误"; the page is read on, and the text and the size stored are kept and written back
// as they were.
//
// The picture text is a JPEG, which has no transparency: a picture with transparent parts
// (a pen stroke) is stored drawn on white, and its opacity beside it ("ImgAlpha"), with
// which reading takes the white out again. A reader that knows nothing of the opacity
// shows the picture on white.

#include "objects/panels/Panel.h"
#include "scene/GLGeometry.h"
#include "scene/GLSceneObject.h"

#include <QByteArray>
#include <QImage>

#include <optional>

class TGLHUDSprite;
class TGLLines;

// The textured rectangle of a picture bound to a plane: Width x Height world units in its
// local x-y plane, centred on its position, facing its direction; the image's top row at
// the top (+y).
class TGLPictureQuad : public TGLBaseSceneObject {
public:
    using TGLBaseSceneObject::TGLBaseSceneObject;
    float Width() const { return FWidth; }
    float Height() const { return FHeight; }
    void SetSize(float w, float h);

protected:
    void BuildGeometry(TGLGeometry& g) const override;

private:
    float FWidth = 1;
    float FHeight = 1;
};

class TDImg : public TDPanel {
public:
    explicit TDImg(TPage* owner, const std::type_info& cls = typeid(TDImg));
    // A picture with its top-left corner at window pixel (pLeft, pTop), named "图片n".
    TDImg(TPage* owner, int pLeft, int pTop, const QImage& fPicture);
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

    const QImage& Picture() const { return FPicture; }
    // Replaces the image (TrueWidth and TrueHeight are left to the caller).
    void SetPicture(const QImage& picture);
    // The stored text of the image: the one read, until the image is replaced.
    QByteArray PictureText() const;
    // The stored opacity of the image, empty when it has no transparent parts: the one
    // read, until the image is replaced.
    QByteArray AlphaText() const;

    // The point or plane the picture is bound to (null: free). Binding to another
    // kind of object is ignored.
    TShapeObj* BindObj() const { return FBindObj.Get(); }
    void SetBindObj(TShapeObj* obj);
    // The image a picture shows when its stored text cannot be read.
    static QImage ErrorPicture();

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
    void UpdateTexture();
    // The focal length of the main camera (500 without one).
    double FocalLength() const;

    QImage FPicture;
    mutable QByteArray FPictureText;
    mutable std::optional<QByteArray> FAlphaText;
    TShapeRef<TShapeObj> FBindObj;
};
