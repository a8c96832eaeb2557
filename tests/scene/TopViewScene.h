#pragma once
// A scene seen as the default 2D view sees it: a camera 70 units above the drawing plane,
// looking down with an infinite perspective (54 px per unit), the origin at the centre of an
// 800 x 600 viewport, and a root node for the test's objects.

#include "scene/GLCamera.h"
#include "scene/GLScene.h"
#include "scene/GLSceneBuffer.h"

#include <QPointF>
#include <QVector3D>

struct TTopViewScene {
    TTopViewScene()
        : Camera(new TGLCamera(Scene.Objects())), Root(new TGLDummyCube(Scene.Objects()))
    {
        Camera->SetPosition(0, 0, 70);
        Camera->SetDirection({0, 0, -1, 0});
        Camera->CameraStyle = TGLCameraStyle::InfinitePerspective;
        Buffer.Camera = Camera;
        Buffer.Width = 800;
        Buffer.Height = 600;
    }

    // The pixel a world point is drawn at; (-1, -1) when it is drawn nowhere.
    QPointF Pixel(const QVector3D& p) const
    {
        const auto s = Buffer.WorldToScreen(p);
        return s ? QPointF(s->x(), s->y()) : QPointF(-1, -1);
    }

    TGLScene Scene;
    TGLCamera* Camera;
    TGLDummyCube* Root;
    TGLSceneBuffer Buffer;
};
