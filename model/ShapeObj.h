#pragma once
// The base of every page object: name, style, visibility, selection, its owner
// page, and the virtual operations through which the page, the files, the main
// window and the dialogs handle any object without knowing its class.
//
// An object draws only through scene nodes it creates itself, as children of the
// page's group nodes (CurrentDummy, or CurrentDummyLine for traces and labels),
// sets itself as ShapeItem on each of them, and frees them when destroyed.
// References to other objects are held as TShapeRef, never as raw pointers.

#include "model/ShapeRef.h"
#include "model/Types.h"
#include "scene/GLSceneObject.h"

#include <pugixml.hpp>

#include <QString>

#include <optional>
#include <typeinfo>
#include <utility>
#include <vector>

class TNameLabel;
class TPage;
class TXmlValues;
class TViewContext;
class TGLCamera;
class TGLSceneBuffer;
class TGLHUDText;
class TGLLines;

// The layers in which a click looks for objects (see PickObjAt): first the main layer,
// then the page's own hit test, then name labels, then lines and curves.
enum class TPickLayer { Main, Label, Trace };

// What a drag of the select tool does with the object pressed.
enum class TDragKind {
    // The selected objects move with the mouse in the drag plane.
    Selection,
    // The selected panels move by the mouse's step in window pixels.
    ScreenPixels,
    // The object follows the mouse along what it stands on (CloseTo); the page is drawn
    // after each step.
    Itself,
    // A name label follows the mouse (CloseTo) and places only itself.
    Label,
    // A part of the object follows the mouse (CloseTo: a mark's radius or height, an
    // axis end), also while a dialog holds drags; the object draws itself.
    Reshape,
};

// The popup menu a right click on an object opens (by object name), and the check
// marks of its items (by item text).
struct TObjectMenu {
    QString Menu;
    std::vector<std::pair<QString, bool>> Checks;
};

// The three views of the page: the planes x = Planes.x, y = Planes.y and z = Planes.z, the
// line sets that take the shadows of straight lines (pairs of end points) on each, and
// the group under which curves hang their shadows.
struct TThreeViews {
    TVector4f Planes;
    TGLLines* LinesX = nullptr;
    TGLLines* LinesY = nullptr;
    TGLLines* LinesZ = nullptr;
    TGLBaseSceneObject* TraceGroup = nullptr;
};

class TShapeObj {
public:
    // Creates the object for a page (not yet on it: the caller adds it with
    // TPage::Add, or frees it). The style is inherited from the page's last object
    // of exactly the class cls; every class passes its own type down, since the
    // final class is not known yet while the base is constructed.
    explicit TShapeObj(TPage* owner, const std::type_info& cls = typeid(TShapeObj));
    virtual ~TShapeObj();
    TShapeObj(const TShapeObj&) = delete;
    TShapeObj& operator=(const TShapeObj&) = delete;

    // The class name under which documents store the object.
    virtual const char* ClassName() const { return "TShapeObj"; }

    // --- properties (the setters are the virtual accessors below)
    double Alpha() const { return FAlpha; }
    QString DisplayText() const { return GetDisplayText(); }
    bool Exists() const { return FExists; }
    TFont Font() const { return GetFont(); }
    bool Focused() const { return FFocused; }
    TPage* Owner() const { return FOwner; }
    TColor PenColor() const { return FPenColor; }
    TPenStyle PenStyle() const { return FPenStyle; }
    double PenWidth() const { return FPenWidth; }
    void SetPenWidth(double w) { FPenWidth = w; }
    bool Selected() const { return FSelected; }
    bool ShowText() const { return FShowText; }
    TColor BrushColor() const { return FBrushColor; }
    QString Text() const { return GetText(); }
    bool Visible() const { return FVisible; }
    // Position in the owner page's list; -1 when not on it.
    int Index() const;

    // --- the virtual operations, in their fixed order
    virtual void SetAlpha(double value);
    virtual void SetFont(const TFont& value);
    virtual void SetBrushColor(TColor value);
    virtual QString GetDisplayText() const;
    virtual QString GetText() const;
    virtual TFont GetFont() const;
    virtual void SetDisplayText(const QString& value);
    virtual void SetExists(bool value);
    virtual void SetFocused(bool value);
    virtual void SetPenColor(TColor value);
    virtual void SetPenStyle(TPenStyle value);
    virtual void SetSelected(bool value);
    virtual void SetShowText(bool value);
    virtual void SetText(const QString& value);
    virtual void SetVisible(bool value);
    // (slot 16 is the constructor)
    virtual void Assign(const TShapeObj& Source);
    // A drag step to a window pixel, for the objects that follow the mouse themselves
    // (see DragKind); by default nothing moves.
    virtual void CloseTo(int x, int y);
    // The first object of the page, in list order, of exactly the class CloneType that is
    // the image of this object turned by pAng and scaled by pk (both compared exactly);
    // null when there is none. Lets a rotation reuse an image made before.
    TShapeObj* HasCloneObj(const std::type_info& CloneType, double pAng, double pk) const;
    // Recomputes geometry from the source objects and updates the scene nodes.
    virtual void Draw();
    // The object (or a part of it) hit by a click at a window pixel; null when none.
    virtual TShapeObj* Hit(int x, int y);
    // The object hit by a rubber band from (lx, ly) to (rx, ry); null when none.
    virtual TShapeObj* hit(int lx, int ly, int rx, int ry);
    // subObj when it is this object (or one this object is built on and answers for).
    virtual TShapeObj* Ownered(TShapeObj* subObj);
    virtual void UnSelect();
    // Applies appearance and derived properties to the scene nodes.
    virtual void UpdateProperty();
    // True while every object this one refers to is still on the page.
    virtual bool Valid();
    // Reads the object's keys from Node.
    virtual void XMLRead();
    // Creates the object's element as the last child of root, makes it Node and writes the keys.
    virtual void XMLWrite(pugi::xml_node root);

    // --- how the page treats the object (overridden by the classes they concern)
    // Where TPage::Add inserts the object when the page is not being read; -1 appends.
    virtual int AddPosition() const { return -1; }
    // Counted when a new animation controller looks for its place in the list.
    virtual bool InControllerBlock() const { return false; }
    // Measurements and variables: formulas may name them (the page's Param list).
    virtual bool IsMeasure() const { return false; }
    // Screen panels: they take part in rubber-band selection.
    virtual bool IsPanel() const { return false; }
    // The undo note recorded when the object is added.
    virtual QString AddNote() const;
    // Panels, axes and lines: the table of defaults gives them a white brush, not grey.
    virtual bool DefaultBrushIsWhite() const { return false; }
    // The alpha written under "Alpha": the alpha rounded to 2 decimals, which reading
    // gives back.
    virtual double StoredAlpha() const;
    // Points: a copy command clears their CloneObj before it starts.
    virtual bool IsPoint() const { return false; }
    // Traces: their DisplayText is a name that new trace names must avoid.
    virtual bool IsTrace() const { return false; }
    // The variable name under which formulas use a measurement or variable.
    virtual QString ParamName() const { return {}; }
    // Something on the object moves by itself (a playing controller): the frame clock runs.
    virtual bool Animates() const { return false; }
    // Brings the parts the object sizes in window pixels (a point's ball, an arrow head, the
    // ticks and numbers of an axis) to the view's current pixels per unit, as the property
    // step would. The page's draw pass runs it once the zoom has changed, so a zoom frame
    // needs no whole property pass. By default nothing follows the scale.
    virtual void FollowScale() {}
    // The growth animation shows the fraction k (0 to 1) of the object; answers whether
    // the object grows this way, and the animation's name for that step in text (empty:
    // the animation keeps its name).
    virtual bool GrowTo(double /*k*/, QString& /*text*/) { return false; }

    // --- objects that take the mouse themselves (controllers, buttons)
    enum class TPressAnswer {
        Ignored,          // the press goes on to selection and the tools
        Taken,            // the object took the press: the press ends there
        PickedUnselected, // the object is the picked object but is not selected
    };
    // A press at a window pixel while the object is under the mouse.
    virtual TPressAnswer TakePress(int /*x*/, int /*y*/, bool /*leftButton*/)
    {
        return TPressAnswer::Ignored;
    }
    // A drag step with the left button held and the select tool; true when the object
    // moved a part of its own (a controller's knob).
    virtual bool TakeDrag(int /*x*/, int /*y*/) { return false; }
    // Any mouse button went up: lets go of a held knob or a pressed button.
    virtual void ReleasePress() {}

    // --- copies (TPage::AddCloneObj and TPage::ColoneObj ask the object)
    // Adds to page a free copy of the object moved by (dx, dy, dz) and answers it; with
    // ConnectLine the copy is joined to the object where the class has a join. Null for
    // classes that have no such copy (the default).
    virtual TShapeObj* AddClone(TPage& page, double dx, double dy, double dz, bool ConnectLine);
    // Adds to page a copy of the object that stays bound to it, moved by (dx, dy, dz) or,
    // when VectorA is set, by the vector from VectorA to VectorB (see
    // TPage::AddTranslateObj); null for classes that have no such copy (the default).
    virtual TShapeObj* AddTranslate(TPage& page, double dx, double dy, double dz, bool ConnectLine,
                                    TShapeObj* VectorA, TShapeObj* VectorB);
    // Whether this object is the mirror image of source in mirror (the mirrored points say
    // so).
    virtual bool IsReflectionOf(const TShapeObj& source, const TShapeObj& mirror) const
    {
        (void)source, (void)mirror;
        return false;
    }
    // Whether this object is the image of source turned by pAng and scaled by pk (the
    // rotated points say so).
    virtual bool IsRotatedImageOf(const TShapeObj& source, double pAng, double pk) const
    {
        (void)source, (void)pAng, (void)pk;
        return false;
    }
    // Moves a duplicate just added beside its original, so it does not hide it; most
    // objects stay where the stored form puts them.
    virtual void MoveDuplicateAside() {}

    // --- dependents
    // True when the object must be redrawn at once when point moves (a moving point asks
    // every object of its page); the others follow in the page's draw pass.
    virtual bool FollowsPointAtOnce(const TShapeObj& point) const;

    // --- name labels: a label asks the object it belongs to where it stands
    // Places label, a name label of this object, by the object's kind; by default the
    // label stays where it is.
    virtual void PlaceLabel(TNameLabel& label);
    // Drags label, a name label of this object, towards the window pixel (mx, my) by the
    // object's kind (changing the object's LabPos and place); by default nothing moves.
    virtual void DragLabel(TNameLabel& label, int mx, int my);

    // --- how the mouse treats the object
    // The picking layer of the object's nodes.
    virtual TPickLayer PickLayer() const { return TPickLayer::Main; }
    // What a drag of the select tool that pressed the object does.
    virtual TDragKind DragKind() const { return TDragKind::Selection; }
    // Moves the object by a step in window pixels and answers true, when it drags by
    // screen pixels; false (nothing moved) otherwise.
    virtual bool MoveByPixels(int dx, int dy);
    // Whether a drag that moved the object records an undo snapshot on release.
    virtual bool RecordsMove() const { return true; }
    // The popup menu of a right click on the object ("PopupMenuEmpty" by default).
    virtual TObjectMenu PopupMenu() const;
    // The text tool clicked the object at (x, y): shows or hides its name label and
    // answers true; false when the object has no name label (the tool adds a text).
    virtual bool ToggleLabelAt(int x, int y);
    // Planes: the first three of their vertices, which fix the plane (constructions and
    // measurements on a plane read it through this). False for objects that are no plane
    // and for a plane with fewer than three vertices.
    virtual bool PlaneVertices(TVector4f& q1, TVector4f& q2, TVector4f& q3) const
    {
        (void)q1, (void)q2, (void)q3;
        return false;
    }
    // Adds the object's shadows on the three projection planes of the page's three views;
    // nothing for objects that cast none (lines and curves do).
    virtual void ProjectThreeViews(TThreeViews& views) const { (void)views; }

    // --- stored values: the keys of Node, read and written as documents store them
    // The value under key: attribute, else child element, else the table's default.
    QString ReadKey(const QString& key) const;
    // ReadKey(key).toLatin1(), sharing a long text the page's text holds apart (a picture
    // text read back from a snapshot) instead of copying it.
    QByteArray ReadLatin1(const QString& key) const;
    bool ReadBool(const QString& key, bool fallback) const;
    // EConvertError on a non-empty text that is no integer.
    int ReadInteger(const QString& key, int fallback) const;
    TColor ReadColor(const QString& key, TColor fallback) const;
    // A text that is no number reads as 0.
    double ReadFloat(const QString& key, double fallback) const;
    TVector3f ReadVector3f(const QString& key, const TVector3f& fallback) const;
    TVector4f ReadVector4f(const QString& key, const TVector4f& fallback) const;
    // The object a stored reference names (BaseIndex added), when it is on the page and
    // of class T; null otherwise. EConvertError when the text is no integer.
    template <class T>
    T* ReadPointerKey(const QString& key) const
    {
        return dynamic_cast<T*>(ReadPointerObj(key));
    }
    void WriteString(const QString& name, const QString& value);
    // WriteString(name, QString::fromLatin1(value)); a long ASCII value (a picture text) goes
    // into the page's text as the bytes the object holds, not as a copy.
    void WriteLatin1(const QString& name, const QByteArray& value);
    void WriteInteger(const QString& name, int value);
    void WriteBool(const QString& name, bool value, bool fallback);
    void WriteColor(const QString& name, TColor value, TColor fallback);
    void WriteFloat(const QString& name, double value, double fallback);
    void WriteVector3f(const QString& name, const TVector3f& value, const TVector3f& fallback);
    void WriteVector4f(const QString& name, const TVector4f& value, const TVector4f& fallback);
    // The index of obj, only when obj is set and on the page (an absent key reads as none).
    void WriteReference(const QString& name, const TShapeObj* obj);

    // --- non-virtual helpers
    // True when obj is on the owner page (constant time); false for null. A class that
    // overrides Valid() hides these: it declares `using TShapeObj::Valid;`.
    bool Valid(const TShapeObj* obj) const;
    template <class T>
    bool Valid(const TShapeRef<T>& ref) const
    {
        return Valid(ref.Get());
    }
    void CopyPropertyFromObj(const TShapeObj& SourseObj, bool sBrush, bool sPen, bool sFont);
    // Diffuse colour of a node's front material from a colour and an alpha, copied to the back.
    static void SetSceneObjectColor(TGLBaseSceneObject& node, TColor colour, double alpha);
    static void SetLabelFontSizeByScale(TGLHUDText& pLab, int pFontSize);
    static bool SameVectorXYZ(const TVector4f& a, const TVector4f& b);
    // The point where the eye ray through (mx, my) meets the plane through three
    // absolute points; nothing when the ray is parallel to the plane.
    std::optional<TVector4f> EyeLineIntersetWithPlane(const TVector4f& AbsoluteP1,
                                                      const TVector4f& AbsoluteP2,
                                                      const TVector4f& AbsoluteP3, int mx,
                                                      int my) const;
    // The point of the line through vStar and vEnd nearest to the eye ray through
    // (mx, my); nothing when the ray is parallel to the line.
    std::optional<TVector4f> EyeLineIntersetWithVector(const TVector4f& vStar,
                                                       const TVector4f& vEnd, int mx, int my) const;

    // The view services of the owner page's view.
    TViewContext& View() const;
    // The page's group nodes under which the object creates its nodes.
    TGLBaseSceneObject* CurrentDummy() const;
    TGLBaseSceneObject* CurrentDummyLine() const;

    // Made when a reference first asks for it: most objects of a page read are never
    // referred to through one.
    const TLifeToken& LifeToken() const
    {
        if (!FLifeToken)
            FLifeToken = std::make_shared<const int>(0);
        return FLifeToken;
    }

    // --- public fields
    TGLSceneBuffer* Bfr = nullptr;
    TGLCamera* Camera = nullptr;
    TBrushStyle BrushStyle = TBrushStyle::bsSolid;
    TShapeRef<TShapeObj> CloneObj;
    int DefaultPointCount = 50;
    TVector4f LabPos{0, 0, 0, 0};
    pugi::xml_node Node;
    bool ShowSelectedMark = true;
    int tag = 0;
    QString TextXiaBiao;

protected:
    // Sets ShapeItem on a node this object created (and returns it, for chaining).
    template <class N>
    N* Own(N* node)
    {
        node->ShapeItem = this;
        return node;
    }

private:
    friend class TPage;

    // The value layer over Node, with this object's table defaults and the page's BaseIndex.
    TXmlValues Values() const;
    TShapeObj* ReadPointerObj(const QString& key) const;
    void ReadFont();

    double FAlpha = 0.5;
    QString FDisplayText;
    bool FExists = true;
    TFont FFont;
    bool FFocused = false;
    TPage* FOwner;
    TColor FPenColor = clBlack;
    TPenStyle FPenStyle = TPenStyle::psSolid;
    double FPenWidth = 2.0;
    bool FSelected = false;
    bool FShowText = false;
    TColor FBrushColor = clWhite;
    QString FText;
    bool FVisible = true;

    mutable TLifeToken FLifeToken;
    // Kept by the page: whether the object is in its list, and its cached index there.
    bool FListed = false;
    mutable int FIndex = -1;
};
