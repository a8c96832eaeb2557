#include "scene/GLHUD.h"

#include <cmath>

QRectF TGLHUDSprite::Rect() const
{
    // A mirrored sprite (negative scale) still covers a rectangle of positive size.
    const float w = Width * std::abs(Scale().x());
    const float h = Height * std::abs(Scale().y());
    return QRectF(Position().x() - w / 2.0f, Position().y() - h / 2.0f, w, h);
}
