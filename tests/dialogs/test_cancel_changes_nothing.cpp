// Opening an object's dialog and cancelling it without touching anything leaves the page
// exactly as it was stored, the document unmodified and the undo history as long as before:
// loading a dialog only reads its object. Every edit dialog is opened as the program opens
// it (the presenter's load on the object a double click or a command hands it) on a page
// holding one object of each kind, saved a moment before.

#include "dialogs/AminateListDialog.h"
#include "dialogs/AminateMoreDialogs.h"
#include "dialogs/AnimationDialogs.h"
#include "dialogs/AppearanceDialogs.h"
#include "dialogs/ButtonDialog.h"
#include "dialogs/CircleDialog.h"
#include "dialogs/CurveDialog.h"
#include "dialogs/FormulaDialogs.h"
#include "dialogs/PictureDialog.h"
#include "dialogs/PropertyDialogs.h"
#include "dialogs/RevolutionDialog.h"
#include "dialogs/SolidDialog.h"
#include "dialogs/SurfaceDialogs.h"
#include "dialogs/TextDialog.h"
#include "dialogs/ThreeViewDialog.h"
#include "dialogs/TransformDialogs.h"
#include "dialogs/VarDialog.h"
#include "document/History.h"
#include "objects/animation/Aminate.h"
#include "objects/animation/AminateCtrl.h"
#include "objects/animation/AminateMore.h"
#include "objects/animation/Button.h"
#include "objects/calculus/Integrals.h"
#include "objects/calculus/Intervals.h"
#include "objects/constructions/ConstructedLines.h"
#include "objects/constructions/ConstructedPoints.h"
#include "objects/constructions/SpacePoints.h"
#include "objects/curves/Circle.h"
#include "objects/curves/Curve.h"
#include "objects/measures/AngleMeasures.h"
#include "objects/measures/Measurements.h"
#include "objects/panels/Caculate.h"
#include "objects/panels/Panel.h"
#include "objects/pictures/Picture.h"
#include "objects/points/Line2P.h"
#include "objects/points/Point.h"
#include "objects/points/TextOnObj.h"
#include "objects/solids/Planes.h"
#include "objects/solids/Revolution.h"
#include "objects/solids/Solids.h"
#include "support/HeadlessDialogs.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// A page with one object for each edit dialog, saved: nothing modified, one history step.
struct TStoredPage : THeadlessDialogPage {
    // Objects are added in dependency order: the points before the segment joining A and B, and
    // the segment before the measure, plane, trace animation and revolution built on it. Ctrl
    // comes before the variable, button and animations bound to it. Store runs last, so the saved
    // state every case is compared with holds all of them.
    TStoredPage()
    {
        // Newproject runs before any Add, so every object below goes onto the fresh project.
        W.Doc.Newproject();
        A = Add<TDPoint>(0.0, 0.0, 0.0);
        A->SetText(QStringLiteral("A"));
        B = Add<TDPoint>(3.0, 0.0, 0.0);
        B->SetText(QStringLiteral("B"));
        // B and C lie 3 units from A along x and y, so the angle mark on B, A, C and the spring
        // between B and C get distinct points.
        C = Add<TDPoint>(0.0, 3.0, 0.0);
        C->SetText(QStringLiteral("C"));
        // A segment as drawn: one colour, no end colour chosen yet (-1).
        Segment = Add<TDLine2P>(A, B);
        Segment->SetShowText(true);
        Length = Add<TDMeasureLine>(Segment, MeasureKind::Length);
        Angle = Add<TDAngLab>(B, A, C);
        Spring = Add<TDSpring>(B, C, 10, 0.5);
        // D sits 2 units above A, off the segment's line, so one point and the line are enough to
        // fix the plane through them.
        D = Add<TDPoint>(0.0, 0.0, 2.0);
        Plane = Add<TDPlanePointLine>(D, Segment);
        Circle = Add<TDCircle1P>(A, 1.0);
        Curve = Add<TD2Curve>(QStringLiteral("x^2"));
        // The curve's function type and free-variable name are set by hand next to its formula,
        // which gives the curve dialog a kind and a variable to load.
        Curve->funtype = QStringLiteral("直角坐标方程1");
        Curve->SelfvarName = QStringLiteral("x");
        Value = Add<TDCaculate>(QStringLiteral("k"), QStringLiteral("2+1"), 2);
        Interval = Add<TDInEqu>();
        Computed =
            Add<TDPointCaculate>(QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("0"));
        Moved = Add<TDPointTranslate>(A, 0, 4, 0);
        Rotated = Add<TDPointRotate>(B, A, 30, 1);
        // A 40 by 20 image filled with one colour gives the picture object pixels for its dialog
        // to show.
        QImage image(40, 20, QImage::Format_RGB888);
        image.fill(Qt::cyan);
        Img = Add<TDImg>(100, 80, image);
        Text = Add<TDText>(20, 20, QStringList{QStringLiteral("面积")});
        Cube = Add<TDCube>();
        Revolution = Add<TDRotateCubeByTrace>(Segment);
        Region = Add<TDPlaneJiFen>();
        Surface = Add<TDPlaneCurve>();
        Ctrl = Add<TDAminateCtrl>();
        Var = Add<TDVar>(Ctrl, QStringLiteral("v"));
        Button = Add<TDButtonValue>();
        // Button, Var, Rotate, RotateCube and Colour are all tied to the one controller Ctrl, so
        // their dialogs load a bound controller rather than an empty choice.
        Button->SetButtonCtrl(Ctrl);
        Rotate = Add<TDAminateRotate>();
        Rotate->AminateCtrl.Reset(Ctrl);
        RotateCube = Add<TDAminateRotateCube>(Cube, Ctrl);
        Run = Add<TDAminateTrace>(Segment);
        Colour = Add<TDAminateColor>(Ctrl);
        Move = Add<TDAminateMove>(1.0, 0.0, 0.0);
        Visible = Add<TDAminateVisible>();
        Global = Add<TDAminateGlobal>();
        Store();
    }

    // Pointers to the objects added above, kept so each case's load function can hand its dialog
    // the object it edits.
    TDPoint *A, *B, *C, *D;
    TDLine2P* Segment;
    TDMeasureLine* Length;
    TDAngLab* Angle;
    TDSpring* Spring;
    TDPlanePointLine* Plane;
    TDCircle1P* Circle;
    TD2Curve* Curve;
    TDCaculate* Value;
    TDInEqu* Interval;
    TDPointCaculate* Computed;
    TDPointTranslate* Moved;
    TDPointRotate* Rotated;
    TDImg* Img;
    TDText* Text;
    TDCube* Cube;
    TDRotateCubeByTrace* Revolution;
    TDPlaneJiFen* Region;
    TDPlaneCurve* Surface;
    TDAminateCtrl* Ctrl;
    TDVar* Var;
    TDButtonValue* Button;
    TDAminateRotate* Rotate;
    TDAminateRotateCube* RotateCube;
    TDAminateTrace* Run;
    TDAminateColor* Colour;
    TDAminateMove* Move;
    TDAminateVisible* Visible;
    TDAminateGlobal* Global;
};

// The dialog's "取消" (or Esc, or its close box for a dialog without one).
template <class D>
void CancelDialog(D& d)
{
    // The branch is picked at compile time: a dialog type with a Cancel member uses it, and any
    // other type falls back to Close, so one helper serves both kinds.
    if constexpr (requires { d.Cancel(); })
        d.Cancel();
    else
        d.Close();
}

// Opens a D with load on the stored page and cancels it.
template <class D>
std::function<void(TStoredPage&)> OpenAndCancel(std::function<void(D&, TStoredPage&)> load)
{
    // The load function is captured by value, so the returned std::function stays valid in the
    // test's table after this call returns. Each run builds a fresh D on the page it is given.
    return [load](TStoredPage& f) {
        D d(f.Services);
        load(d, f);
        // A dialog that refused its object would already be closed, and cancelling it would prove
        // nothing, so the case fails here instead of passing by default.
        EXPECT_FALSE(d.Closed()) << "the dialog did not open on its object";
        CancelDialog(d);
    };
}

} // namespace

// Each case opens one dialog on a freshly built page and compares three things before and after
// the cancel: the saved page, the document's modified flag and the length of the history.
TEST(CancelChangesNothing, OpeningAndCancellingEachDialogLeavesTheStoredPage)
{
    using F = TStoredPage;
    // Some dialogs appear more than once with different loads. The line dialog opens on a picked
    // segment and on the selection, the text dialog on a text, a label and a plane, and the curve
    // dialog on a curve and on a computed value.
    const std::vector<std::pair<const char*, std::function<void(TStoredPage&)>>> dialogs{
        {"point", OpenAndCancel<TPointDialog>([](auto& d, F& f) { d.EditPoint(f.A); })},
        {"label",
         OpenAndCancel<TLabelDialog>([](auto& d, F& f) { d.EditLabel(f.Segment->LabObj()); })},
        {"measurement", OpenAndCancel<TMeasureDialog>([](auto& d, F& f) { d.Show(f.Length); })},
        {"angle mark", OpenAndCancel<TAngLabDialog>([](auto& d, F& f) { d.Show(f.Angle); })},
        {"spring", OpenAndCancel<TSpringDialog>([](auto& d, F& f) { d.EditSpring(f.Spring); })},
        {"line (the line picked)",
         OpenAndCancel<TTraceDialog>([](auto& d, F& f) { d.EditTrace(f.Segment); })},
        {"line (the selected line)", OpenAndCancel<TTraceDialog>([](auto& d, F& f) {
             // EditTrace gets nullptr here, so the line it edits must come from the selection, and
             // the segment is selected first so it can be found there.
             f.Segment->SetSelected(true);
             d.EditTrace(nullptr);
         })},
        {"plane", OpenAndCancel<TPlaneDialog>([](auto& d, F& f) { d.Show(f.Plane); })},
        {"circle", OpenAndCancel<TCircleDialog>([](auto& d, F& f) { d.ShowCircle(f.Circle); })},
        {"curve", OpenAndCancel<TCurveDialog>([](auto& d, F& f) { d.showCurve(f.Curve); })},
        {"computed value",
         OpenAndCancel<TCurveDialog>([](auto& d, F& f) { d.ShowCaculate(f.Value); })},
        {"interval", OpenAndCancel<TIntervalDialog>([](auto& d, F& f) { d.Show(f.Interval); })},
        {"computed point", OpenAndCancel<TComputedPointDialog>(
                               [](auto& d, F& f) { d.ShowCaculatePoint(f.Computed); })},
        {"translated point",
         OpenAndCancel<TMoveDialog>([](auto& d, F& f) { d.EditRotateTranslate(f.Moved); })},
        {"rotated point", OpenAndCancel<TRotateDialog>(
                              [](auto& d, F& f) { d.EditPointRotate(f.Rotated, nullptr); })},
        {"picture", OpenAndCancel<TPictureDialog>([](auto& d, F& f) { d.Show(f.Img); })},
        {"text", OpenAndCancel<TTextDialog>([](auto& d, F& f) { d.Edit(f.Text); })},
        {"text of a label",
         OpenAndCancel<TTextDialog>([](auto& d, F& f) { d.Edit(f.Segment->LabObj()); })},
        {"text of a plane", OpenAndCancel<TTextDialog>([](auto& d, F& f) { d.Edit(f.Plane); })},
        {"solid", OpenAndCancel<TSolidDialog>([](auto& d, F& f) { d.ShowSolid(f.Cube); })},
        {"revolution",
         OpenAndCancel<TRevolutionDialog>([](auto& d, F& f) { d.Show(f.Revolution); })},
        {"integral region",
         OpenAndCancel<TIntegralRegionDialog>([](auto& d, F& f) { d.Show(f.Region); })},
        {"ruled surface",
         OpenAndCancel<TRuledSurfaceDialog>([](auto& d, F& f) { d.Show(f.Surface); })},
        {"three views", OpenAndCancel<TThreeViewDialog>([](auto& d, F&) { d.Load(); })},
        {"variable", OpenAndCancel<TVarDialog>([](auto& d, F& f) { d.Show(f.Var); })},
        {"value button", OpenAndCancel<TButtonDialog>([](auto& d, F& f) { d.Show(f.Button); })},
        {"animation controller",
         OpenAndCancel<TEditAminateDialog>([](auto& d, F& f) { d.EditAminateCtrl(f.Ctrl); })},
        {"animation list",
         OpenAndCancel<TAminateListDialog>([](auto& d, F& f) { d.ShowListForm(f.Ctrl); })},
        {"rotation",
         OpenAndCancel<TAminateRotateDialog>([](auto& d, F& f) { d.EditAminate(f.Rotate); })},
        {"solid animation",
         OpenAndCancel<TAminateRotateCubeDialog>([](auto& d, F& f) { d.Show(f.RotateCube); })},
        {"run along a line",
         OpenAndCancel<TAminateTraceDialog>([](auto& d, F& f) { d.Show(f.Run); })},
        {"colour animation",
         OpenAndCancel<TAminateColorDialog>([](auto& d, F& f) { d.Show(f.Colour); })},
        {"move animation",
         OpenAndCancel<TAminateMoveDialog>([](auto& d, F& f) { d.EditAminateMove(f.Move); })},
        {"show/hide animation",
         OpenAndCancel<TAminateVisibleDialog>([](auto& d, F& f) { d.Show(f.Visible); })},
        {"view animation",
         OpenAndCancel<TAminateGlobalDialog>([](auto& d, F& f) { d.Show(f.Global); })},
    };
    // A new TStoredPage for each case keeps one dialog's leftovers from reaching the next, and
    // SCOPED_TRACE puts the case name on every failure inside the loop.
    for (const auto& [name, openAndCancel] : dialogs) {
        SCOPED_TRACE(name);
        TStoredPage f;
        // The saved form is taken after construction, so it holds every object, and the
        // byte-for-byte comparison after the cancel exposes any field that a load wrote back.
        const QByteArray stored = f.W.Page.SavePageToString();
        // A load or a cancel that recorded an undo step would make the later count larger than
        // this one.
        const int steps = f.W.History.Count();
        openAndCancel(f);
        EXPECT_EQ(f.W.Page.SavePageToString(), stored);
        // A document marked modified would make closing the window ask to save, though nothing was
        // edited.
        EXPECT_FALSE(f.W.Doc.Modified);
        EXPECT_EQ(f.W.History.Count(), steps);
    }
}
