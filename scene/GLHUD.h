#pragma once
// Screen-space nodes: drawn over the 3D view at window pixels (x right, y down).
// A sprite's Position x, y is the pixel of its centre; texts are anchored at theirs.
// TGLAbsoluteHUDText is anchored at the window pixel of its absolute position.

#include "scene/GLBitmapFont.h"
#include "scene/GLSceneObject.h"

#include <QRectF>
#include <QString>

// A textured rectangle of Width x Height pixels centred on Position (x, y); the
// texture is its material's texture, shown mirrored left to right with MirrorU and top to
// bottom with MirrorV (the image itself stays as it is, shared with whoever else shows it).
class TGLHUDSprite : public TGLBaseSceneObject {
public:
    using TGLBaseSceneObject::TGLBaseSceneObject;
    float Width = 16.0f;
    float Height = 16.0f;
    float Rotation = 0.0f; // degrees, counter-clockwise on screen
    bool MirrorU = false;
    bool MirrorV = false;
    void SetSize(float w, float h)
    {
        Width = w;
        Height = h;
    }
    // The pixel rectangle it covers: Width x Height times the node's x and y scale.
    QRectF Rect() const;
};

enum class TGLTextAlignment { Left, Center, Right };
enum class TGLTextLayout { Top, Center, Bottom };

// A text at a window pixel.
class TGLHUDText : public TGLBaseSceneObject {
public:
    using TGLBaseSceneObject::TGLBaseSceneObject;
    QString Text;
    TGLBitmapFont Font;
    QColor ModulateColor = Qt::white; // multiplies the font colour; white keeps it
    TGLTextAlignment Alignment = TGLTextAlignment::Left;
    TGLTextLayout Layout = TGLTextLayout::Top;
};

// A text anchored at the window pixel where its absolute position projects.
class TGLAbsoluteHUDText : public TGLHUDText {
public:
    using TGLHUDText::TGLHUDText;
};
