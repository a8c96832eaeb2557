#pragma once
// The free point of a page and the base of every constructed point: a small sphere
// whose size stays constant on screen, a name label, an optional tail of past
// positions and an optional picture sprite. Moving a point redraws at once the objects
// that say they follow it at once (TShapeObj::FollowsPointAtOnce: the two-point lines
// and circles that hang on it); everything else follows in the page's draw pass.

#include "model/ShapeObj.h"

class TDLine;
class TDTextOnObj;
class TGLHUDSprite;
class TGLLines;
class TGLSphere;

class TDPoint : public TShapeObj {
public:
    explicit TDPoint(TPage* owner, const std::type_info& cls = typeid(TDPoint));
    // A point at (px, py, pz, 0).
    TDPoint(TPage* owner, double px, double py, double pz,
            const std::type_info& cls = typeid(TDPoint));
    // A point at pv, styled and drawn.
    TDPoint(TPage* owner, const TVector4f& pv, const std::type_info& cls = typeid(TDPoint));
    ~TDPoint() override;
    const char* ClassName() const override { return "TDPoint"; }

    // --- accessors of TShapeObj
    void SetAlpha(double value) override;
    void SetFont(const TFont& value) override;
    void SetBrushColor(TColor value) override;
    TFont GetFont() const override;
    void SetExists(bool value) override;
    void SetFocused(bool value) override;
    void SetSelected(bool value) override;
    void SetShowText(bool value) override;
    void SetText(const QString& value) override;
    void SetVisible(bool value) override;

    void Assign(const TShapeObj& Source) override;
    // A point reads a stored alpha of 0 as 0.8 (older files store 0 for the default), so
    // an alpha that rounds to 0 is stored as the nearest alpha that reads back: 0.01.
    double StoredAlpha() const override;
    // Draws the label; a free point has no geometry to recompute.
    void Draw() override;
    void UpdateProperty() override;
    // The ball keeps its size on the screen.
    void FollowScale() override;
    void XMLRead() override;
    void XMLWrite(pugi::xml_node root) override;
    QString AddNote() const override;
    bool IsPoint() const override { return true; }
    // A free point named with "'" (see AddClonePoint); with ConnectLine joined to this
    // point by a segment.
    TShapeObj* AddClone(TPage& page, double dx, double dy, double dz, bool ConnectLine) override;
    // The copy of this point made earlier in the copy command, else a new translated point
    // that follows it (made by the installed maker); with ConnectLine joined to this point
    // by a segment.
    TShapeObj* AddTranslate(TPage& page, double dx, double dy, double dz, bool ConnectLine,
                            TShapeObj* VectorA, TShapeObj* VectorB) override;
    void PlaceLabel(TNameLabel& label) override;
    void DragLabel(TNameLabel& label, int mx, int my) override;
    TObjectMenu PopupMenu() const override;
    bool ToggleLabelAt(int x, int y) override;

    // The frame-clock handler of the sphere: constructed points redraw on every tick.
    virtual void OnProgress(double deltaTime, double newTime);
    // Whether the point lies on pLine by construction; no point class says so.
    virtual bool PointOnLine(TDLine* pLine);

    // --- position: x, y, z and a w that is kept and copied but never used for geometry
    TVector4f Position() const { return FPosition; }
    // Moves the point (unless x, y and z are unchanged), grows the tail and redraws the
    // two-point lines on it at once.
    void SetPosition(const TVector4f& v);
    void Add_dxyz(double ddx, double ddy, double ddz);
    // Writes one coordinate (0 = x, 1 = y, 2 = z) without moving the sphere; other
    // indexes are ignored.
    void Reset_xyz(int AxyzIndex, double AValue);

    float PointSize() const { return FPointSize; }
    void SetPointSize(float value);
    bool ShowPic() const { return FShowPic; }
    void SetShowPic(bool value);

    // Adds to page a free point (whatever this point's class) that copies this one,
    // named with "'" and moved by (dx, dy, dz); this point remembers it as CloneObj.
    TDPoint* AddClonePoint(TPage& page, double dx, double dy, double dz);
    // The free copy of this point within one copy command: the one made earlier in the
    // command (its CloneObj, while still on the page), else a new one (AddClonePoint). The
    // copies of lines, polygons and circles take their points through it, so a point
    // shared by several copied objects is copied once.
    TDPoint* CloneOnce(TPage& page, double dx, double dy, double dz);

    // Makes (not yet on the page) the point that follows source moved by (dx, dy, dz), or
    // by the vector from VectorA to VectorB when VectorA is set. The translated points
    // belong to a later family, which installs it at start-up.
    using TTranslatedPointMaker = TDPoint* (*)(TPage& page, TDPoint& source, double dx, double dy,
                                               double dz, TShapeObj* VectorA, TShapeObj* VectorB);
    static void InstallTranslatedPointMaker(TTranslatedPointMaker maker);

    void CreateTail();
    // The point's own label (the main window asks every object for one).
    TDTextOnObj* HasLabel() const { return LabObj; }

    // --- fields
    QString DrawCross;
    bool DrawTailAsLine = false;
    bool DrawTailAsPoint = false;
    int ImageIndex = -1;
    // The name label, owned by the point.
    TDTextOnObj* LabObj = nullptr;
    // The visible point.
    TGLSphere* p = nullptr;
    // Set by a change of position, cleared by setting the same x, y, z again; lets
    // dependents skip work.
    bool PositionModified = true;
    // Past positions, created on demand; it only grows.
    TGLLines* Tail = nullptr;
    // The picture sprite, while ShowPic is on.
    TGLHUDSprite* GLHUDSprite = nullptr;

protected:
    // Colour, alpha and radius of the sphere by the focus and selection state.
    void UpdateSphereStyle();

private:
    // SetPosition; the label is placed again only with placeLabel.
    void Move(const TVector4f& v, bool placeLabel);
    // Runs Draw of every page object that follows this point at once.
    void DrawLinkedObjects();
    void UpdateSphereDetail();
    void UpdateTailStyle();

    float FPointSize = 2.0f;
    TVector4f FPosition{0, 0, 0, 0};
    bool FShowPic = false;
};
