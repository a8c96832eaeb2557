#pragma once
// The segment, line, ray or arrow through two points of the page. Its ends follow the
// points whenever it is drawn; a moving point redraws it at once.

#include "objects/points/Line.h"
#include "objects/points/Point.h"

class TDLine2P : public TDLine {
public:
    // Named after its points ("AB"); the class factory passes no points.
    explicit TDLine2P(TPage* owner, TDPoint* pStarPoint = nullptr, TDPoint* pEndPoint = nullptr,
                      const std::type_info& cls = typeid(TDLine2P));
    const char* ClassName() const override { return "TDLine2P"; }

    void Draw() override;
    TShapeObj* Ownered(TShapeObj* subObj) override;
    void UpdateProperty() override;
    // Both points are still on the page.
    bool Valid() override;
    using TShapeObj::Valid;
    void XMLRead() override;
    void XMLWrite(pugi::xml_node root) override;
    // Two-point lines follow their points, not the frame clock.
    void OnProgress(double deltaTime, double newTime) override;
    bool PointOnLine(TDPoint* pPoint) override;
    // A segment between free copies of the points; a point copied earlier in the same
    // copy command (its CloneObj, still on the page) is taken instead of a new copy.
    // Null while an end is unset.
    TShapeObj* AddClone(TPage& page, double dx, double dy, double dz, bool ConnectLine) override;
    // A segment between the bound copies of the two ends (TPage::AddTranslateObj); this
    // segment's CloneObj stays as it is.
    TShapeObj* AddTranslate(TPage& page, double dx, double dy, double dz, bool ConnectLine,
                            TShapeObj* VectorA, TShapeObj* VectorB) override;
    // A segment is redrawn at once when one of its points moves.
    bool FollowsPointAtOnce(const TShapeObj& point) const override;
    // Swaps the points (Reversed stays false) and draws.
    void Reverse() override;

    TDPoint* StarPoint() const { return FStarPoint.Get(); }
    TDPoint* EndPoint() const { return FEndPoint.Get(); }
    void SetStarPoint(TDPoint* value);
    void SetEndPoint(TDPoint* value);

private:
    TShapeRef<TDPoint> FStarPoint;
    TShapeRef<TDPoint> FEndPoint;
};
