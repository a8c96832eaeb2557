#pragma once
// The view services that page objects call while they draw: conversions between
// window pixels and world coordinates, the visible world rectangle, pixels per
// world unit, the view modes, navigation and the frame clock switch, and the
// scene components objects hang their nodes on.
//
// World coordinates are those of the grid node (GLXYZGrid1); window pixels count
// x to the right and y down from the top-left corner of the view.
// Conversions that can fail (a ray parallel to the plane, a point behind the eye)
// answer nothing; callers then leave things as they were.
//
// Messages: the view context is the object model's door to the one message service
// (TMessages); what the page and its objects report, and what the document shows, is
// handed to the service bound to the view.

#include "model/Messages.h"
#include "model/ViewScene.h"

#include <QString>

#include <optional>

enum class TD2D3ViewMode { vD2, vD3zUp, vD3yUp };

// What page objects take from the view as they read their stored values: the page's view
// mode, by which they orient themselves, and the pixels per unit at which objects sized in
// pixels (an axis's ends) convert. A text a page was written to reads back as that page only
// while these are the same (TPage::ReadingView).
struct TReadingView {
    int D2D3 = 0;
    bool YUp = false;
    bool isLeftAxe = false;
    float PixPerUnit = 0;
    bool operator==(const TReadingView&) const = default;
};

class TPage;

class TViewContext : public TMessages {
public:
    virtual ~TViewContext() = default;

    virtual TViewScene& Parts() = 0;

    // Pixels per world unit, as last computed (54.0 before the first computation).
    virtual float PixPerUnit() const = 0;
    virtual void PixPerUnitCaculate() = 0;
    virtual float EdgeLeftX() = 0;
    virtual float EdgeRightX() = 0;
    virtual float EdgeBottomY() = 0;
    virtual float EdgeTopY() = 0;

    // The world point under a window pixel on the drawing plane of the view mode,
    // snapped to the grid when Rounded.
    virtual std::optional<TVector4f> ScreenVectorIntersectWithPlane(int mx, int my,
                                                                    bool Rounded) = 0;
    // The same on any plane given in world coordinates.
    virtual std::optional<TVector4f> ScreenVectorIntersectWithPlane(int mx, int my,
                                                                    const TVector4f& planePoint,
                                                                    const TVector4f& planeNormal,
                                                                    bool Rounded) = 0;
    // Window pixel of an absolute point, rounded; false when it is behind the eye.
    virtual bool WordToScreen(const TVector4f& pv, int& mx, int& my) = 0;
    // The same unrounded, as (x, viewer height - y, 0, 0).
    virtual bool WordToScreen(const TVector4f& pv, TVector4f& Point2d) = 0;

    virtual void ViewerSet(int D2D3, bool useDefault) = 0;
    virtual void D2D3Switch(TD2D3ViewMode mode) = 0;
    virtual void RotateGlobal(const QString& RotateType, double deltaAng) = 0;
    // The view's zoom: the camera's scene scale (1 in the original state).
    virtual double ZoomScale() = 0;
    // Sets the zoom as a zoom step does; a scale that is not a finite number above 0
    // changes nothing, and a scale beyond the zoom limit stops at the limit. Labels are
    // placed again when the scale changed.
    virtual void SetZoomScale(double scale) = 0;
    // Runs the frame clock exactly while something moves; draws the page once when it stops.
    virtual void SetGLCadencerEnable() = 0;
    virtual bool ZoomMoving() const = 0;

    // Shows the grid ("Show"), shows it with snapping ("ShowAndAlign") or hides it
    // ("Hide"); any other text shows it. The page's GridMode follows.
    virtual void ApplyGridMode(const QString& mode) = 0;
    // Asks for the view to be rendered again (nothing in headless use).
    virtual void Repaint() = 0;
};
