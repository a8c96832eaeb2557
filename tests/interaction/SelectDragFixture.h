#pragma once
// What the headless drag tests of the select tool share: a view of 800 x 600 pixels in the
// default 2D view over a headless main window, the select tool, left-button events by
// pixel, pixels of world points, and objects added to the page drawn at once.

#include "interaction/MouseInteraction.h"
#include "objects/points/Point.h"
#include "support/HeadlessUi.h"

#include <gtest/gtest.h>

#include <QVector3D>

#include <utility>

// A window whose dialogs may hold drags.
class TDragWindow : public TMouseWindow {
public:
    bool DragBlocked() const override { return Blocked; }
    bool Blocked = false;
};

inline ::testing::AssertionResult Near(const QVector3D& actual, const QVector3D& expected,
                                       float tolerance = 1e-3f)
{
    if ((actual - expected).length() < tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << actual.x() << ", " << actual.y() << ", " << actual.z() << "), expected ("
           << expected.x() << ", " << expected.y() << ", " << expected.z() << ")";
}

class TSelectDragFixture : public ::testing::Test {
protected:
    static constexpr Qt::MouseButtons kLeft = Qt::LeftButton;

    TSelectDragFixture()
    {
        W.View.SetViewportSize(800, 600);
        W.View.D2D3Switch(TD2D3ViewMode::vD2);
        Mouse.SetPage(&W.Page);
        Mouse.SetTools({.Tool = TMouseTool::Select});
    }

    void Press(QPoint p, const THeldKeys& keys = {})
    {
        Mouse.MouseDown({p.x(), p.y(), Qt::LeftButton, kLeft, {}, keys});
    }
    void Move(QPoint p, const THeldKeys& keys = {})
    {
        Mouse.MouseMove({p.x(), p.y(), Qt::NoButton, kLeft, {}, keys});
    }
    void Release(QPoint p, const THeldKeys& keys = {})
    {
        Mouse.MouseUp({p.x(), p.y(), Qt::LeftButton, {}, {}, keys});
    }

    QPoint Pixel(float x, float y, float z = 0)
    {
        const TVector4f absolute =
            W.View.Parts().GLXYZGrid1->LocalToAbsolute(TVector4f(x, y, z, 1.0f));
        int mx = 0, my = 0;
        EXPECT_TRUE(W.View.WordToScreen(absolute, mx, my));
        return {mx, my};
    }
    QPoint Pixel(const TVector4f& v) { return Pixel(v.x(), v.y(), v.z()); }

    template <class T, class... Args>
    T* Add(Args&&... args)
    {
        auto* obj = new T(&W.Page, std::forward<Args>(args)...);
        W.Page.Add(obj);
        obj->UpdateProperty();
        obj->Draw();
        return obj;
    }
    TDPoint* AddPoint(float x, float y, float z = 0) { return Add<TDPoint>(TVector4f(x, y, z, 1)); }

    THeadlessWindow W;
    TDragWindow Window;
    TMouseInteraction Mouse{W.View, W.History, Window};
};
