/*
 * Installs the object classes while the program starts, so every test program's pages know them,
 * and implements the test object classes. Points follow the centre of their sources, segments are
 * drawn between two points, and panels are hit-tested against a rectangle. Controllers and
 * animations work out where Add places them from the page's objects, and a thrower's passes fail.
 * Drawing objects create a scene node through Own, delete it in their destructor, and in Draw copy
 * positions into it, showing it only when the object is visible and exists.
 */
#include "TestObjects.h"

#include "objects/ClassTable.h"

#include <QGuiApplication>

#include <stdexcept>

namespace {

// Every test and benchmark program links this file: their pages know every class.
[[maybe_unused]] const bool ClassesInstalled = (InstallObjectClasses(), true);

} // namespace

TTestPoint::TTestPoint(TPage* page, const TVector3f& pos, const std::vector<TTestPoint*>& sources)
    : TShapeObj(page, typeid(TTestPoint)), Pos(pos), Sources(sources.begin(), sources.end()),
      Sphere(Own(new TGLSphere(CurrentDummy())))
{
}

TTestPoint::~TTestPoint()
{
    delete Sphere;
}

bool TTestPoint::Valid()
{
    for (const auto& source : Sources)
        if (!Valid(source))
            return false;
    return true;
}

void TTestPoint::Draw()
{
    // A point with sources is placed at their mean: sources at (0,0,0) and (2,4,0) give Pos
    // (1,2,0). A free point keeps its Pos.
    if (!Sources.empty()) {
        TVector3f sum;
        for (const auto& source : Sources)
            sum += source->Pos;
        Pos = sum / float(Sources.size());
    }
    Sphere->SetPosition(TVector4f(Pos, 1.0f));
    Sphere->Visible = Visible() && Exists();
}

TTestSegment::TTestSegment(TPage* page, TTestPoint* a, TTestPoint* b)
    : TShapeObj(page, typeid(TTestSegment)), P1(a), P2(b), Lines(Own(new TGLLines(CurrentDummy())))
{
    Lines->SetNodesAspect(TGLLineNodesAspect::Invisible);
    // The nodes start at the points' positions; Draw copies both positions again on each pass.
    Lines->SetNodes({{a->Pos}, {b->Pos}});
}

TTestSegment::~TTestSegment()
{
    delete Lines;
}

bool TTestSegment::Valid()
{
    return Valid(P1) && Valid(P2);
}

void TTestSegment::Draw()
{
    Lines->SetNode(0, P1->Pos);
    Lines->SetNode(1, P2->Pos);
    Lines->Visible = Visible() && Exists();
}

TTestPanel::TTestPanel(TPage* page, const QRect& rect)
    : TShapeObj(page, typeid(TTestPanel)), Rect(rect)
{
}

TShapeObj* TTestPanel::Hit(int x, int y)
{
    return Rect.contains(x, y) ? this : nullptr;
}

TShapeObj* TTestPanel::hit(int lx, int ly, int rx, int ry)
{
    // normalized lets the corners come in any order, so a drag from (10,10) to (0,0) covers the
    // same rectangle as one from (0,0) to (10,10).
    return Rect.intersects(QRect(QPoint(lx, ly), QPoint(rx, ry)).normalized()) ? this : nullptr;
}

TTestMeasure::TTestMeasure(TPage* page) : TShapeObj(page, typeid(TTestMeasure)) {}

QString TTestMeasure::AddNote() const
{
    return QStringLiteral("添加变量") + Text();
}

TTestController::TTestController(TPage* page) : TShapeObj(page, typeid(TTestController)) {}

int TTestController::AddPosition() const
{
    int n = 0;
    // The position is the number of page objects in the controller block, wherever they stand.
    for (const TShapeObj* obj : Owner()->Objects())
        n += obj->InControllerBlock() ? 1 : 0;
    return n;
}

int TTestController::AminateCount() const
{
    int n = 0;
    for (TShapeObj* obj : Owner()->Objects())
        if (auto* a = dynamic_cast<TTestAnimation*>(obj))
            n += a->Ctrl == this && !a->IsMeasure() ? 1 : 0;
    return n;
}

TTestAnimation::TTestAnimation(TPage* page, TTestController* ctrl, TKind kind)
    : TShapeObj(page, typeid(TTestAnimation)), Ctrl(ctrl), Kind(kind)
{
}

bool TTestAnimation::Valid()
{
    return Valid(Ctrl);
}

int TTestAnimation::AddPosition() const
{
    // A controller at index 2 with 3 animations places a new animation at 6.
    return Ctrl->Index() + Ctrl->AminateCount() + 1;
}

bool TTestAnimation::InControllerBlock() const
{
    return Kind == TKind::Rotate || Kind == TKind::Trace;
}

TTestThrower::TTestThrower(TPage* page) : TShapeObj(page, typeid(TTestThrower)) {}

void TTestThrower::Draw()
{
    throw std::runtime_error("broken draw");
}

void TTestThrower::UpdateProperty()
{
    throw std::runtime_error("broken properties");
}

void EnsureGuiApplication()
{
    if (QGuiApplication::instance())
        return;
    // A platform already set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Static, because QGuiApplication needs argc and argv to stay valid for as long as it lives.
    static int argc = 1;
    static char name[] = "korvex-test";
    static char* argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);
}
