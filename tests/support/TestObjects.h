#pragma once
// A headless page and small page object classes for the core tests and benchmarks.

#include "model/Page.h"
#include "model/SceneViewContext.h"
#include "scene/GLLines.h"
#include "scene/GLPrimitives.h"

#include <QRect>

#include <utility>
#include <vector>

// A headless view and its page, bound to each other.
struct TTestPage {
    TTestPage() { View.SetPage(&Page); }
    // Creates an object of class T for the page and adds it.
    template <class T, class... Args>
    T* Add(Args&&... args)
    {
        auto* obj = new T(&Page, std::forward<Args>(args)...);
        Page.Add(obj);
        return obj;
    }

    TSceneViewContext View;
    TPage Page{&View};
};

// The nodes of kind N under group that belong to obj and show, found by walking the tree
// as the renderer does (parts an object makes on first need included).
template <class N>
std::vector<const N*> ShownParts(const TGLBaseSceneObject& group, const TShapeObj* obj)
{
    std::vector<const N*> found;
    for (const TGLBaseSceneObject* child : group.Children()) {
        for (const N* part : ShownParts<N>(*child, obj))
            found.push_back(part);
        if (auto* part = dynamic_cast<const N*>(child);
            part && part->ShapeItem == obj && part->VisibleInTree())
            found.push_back(part);
    }
    return found;
}

// A point: free at Pos, or built on source points and drawn at their centre (a midpoint).
class TTestPoint : public TShapeObj {
public:
    explicit TTestPoint(TPage* page, const TVector3f& pos = {},
                        const std::vector<TTestPoint*>& sources = {});
    ~TTestPoint() override;
    const char* ClassName() const override { return "TTestPoint"; }
    using TShapeObj::Valid;
    bool Valid() override;
    void Draw() override;
    int AddPosition() const override { return InsertAt; }
    bool IsPoint() const override { return true; }

    TVector3f Pos;
    std::vector<TShapeRef<TTestPoint>> Sources;
    // Where Add places the point (-1 appends): lets a test put it in front of its sources.
    int InsertAt = -1;
    TGLSphere* Sphere;
};

// A segment between two points.
class TTestSegment : public TShapeObj {
public:
    TTestSegment(TPage* page, TTestPoint* a, TTestPoint* b);
    ~TTestSegment() override;
    const char* ClassName() const override { return "TTestSegment"; }
    using TShapeObj::Valid;
    bool Valid() override;
    void Draw() override;

    TShapeRef<TTestPoint> P1, P2;
    TGLLines* Lines;
};

// A screen panel covering a rectangle of window pixels.
class TTestPanel : public TShapeObj {
public:
    TTestPanel(TPage* page, const QRect& rect);
    const char* ClassName() const override { return "TTestPanel"; }
    bool IsPanel() const override { return true; }
    bool DefaultBrushIsWhite() const override { return true; }
    TShapeObj* Hit(int x, int y) override;
    TShapeObj* hit(int lx, int ly, int rx, int ry) override;

    QRect Rect;
};

// A measurement: formulas may name it.
class TTestMeasure : public TShapeObj {
public:
    explicit TTestMeasure(TPage* page);
    const char* ClassName() const override { return "TTestMeasure"; }
    bool IsMeasure() const override { return true; }
    QString AddNote() const override;
    QString ParamName() const override { return VarName; }

    QString VarName;
};

// A trace: its shown name (DisplayText) is what trace names are tested against.
class TTestTrace : public TShapeObj {
public:
    explicit TTestTrace(TPage* page) : TShapeObj(page, typeid(TTestTrace)) {}
    const char* ClassName() const override { return "TTestTrace"; }
    bool IsTrace() const override { return true; }
};

// An animation controller: goes in front of the controllers and the block animations.
class TTestController : public TShapeObj {
public:
    explicit TTestController(TPage* page);
    const char* ClassName() const override { return "TTestController"; }
    bool InControllerBlock() const override { return true; }
    int AddPosition() const override;
    // The animations driven by this controller.
    int AminateCount() const;
};

// An animation (or a variable) driven by a controller; it goes directly behind the
// controller's animations. Rotations and traces belong to the controller block.
class TTestAnimation : public TShapeObj {
public:
    enum class TKind { Rotate, Trace, Move, Variable };
    TTestAnimation(TPage* page, TTestController* ctrl, TKind kind);
    const char* ClassName() const override { return "TTestAnimation"; }
    using TShapeObj::Valid;
    bool Valid() override;
    int AddPosition() const override;
    bool InControllerBlock() const override;
    bool IsMeasure() const override { return Kind == TKind::Variable; }

    TShapeRef<TTestController> Ctrl;
    TKind Kind;
};

// Counts the passes it takes part in.
class TTestCounter : public TShapeObj {
public:
    explicit TTestCounter(TPage* page) : TShapeObj(page, typeid(TTestCounter)) {}
    const char* ClassName() const override { return "TTestCounter"; }
    void Draw() override { ++Draws; }
    void UpdateProperty() override { ++Updates; }

    int Draws = 0;
    int Updates = 0;
};

// An object whose passes always fail.
class TTestThrower : public TShapeObj {
public:
    explicit TTestThrower(TPage* page);
    const char* ClassName() const override { return "TTestThrower"; }
    void Draw() override;
    void UpdateProperty() override;
};

// Labels paint text, which needs the font database of a QGuiApplication: creates one
// (offscreen unless a platform is set) when the program has none.
void EnsureGuiApplication();
