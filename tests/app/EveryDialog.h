/*
 * Builds the list of dialogs that the window tests walk through. EveryDialog first places a fixed
 * set of objects on the form's page. It then returns one TDialogCase per dialog, pairing the
 * expected window, focus field and default button with a lambda that opens it. The lambdas hold
 * the form and the created objects as raw pointers, so the form must outlive the vector and each
 * Open must run on the form the list was built for. Several cases open the same window by
 * different routes: "move" and "free copy" both open MoveForm, and "new text" and "text" both open
 * AddTextForm.
 */
#pragma once
// Every dialog window the main window opens, and how a user opens it: a command, a tool
// button, a double click's property dialog, the text tool on the view. For the window
// tests that go through them all.

#include "AppFixture.h"
#include "app/MainForm.h"
#include "app/views/CurveDialogView.h"
#include "model/Page.h"
#include "objects/animation/AminateCtrl.h"
#include "objects/constructions/ConstructedLines.h"
#include "objects/curves/Circle.h"
#include "objects/measures/AngleMeasures.h"
#include "objects/measures/Measurements.h"
#include "objects/panels/Panel.h"
#include "objects/pictures/Picture.h"
#include "objects/points/Line2P.h"
#include "objects/points/Point.h"
#include "objects/points/TextOnObj.h"
#include "objects/solids/Planes.h"
#include "objects/solids/Solids.h"

#include <QAction>
#include <QImage>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <vector>

// One dialog a command or a double click opens: its window's object name, the widget that
// has the keyboard once it is up (null: any of its own), the button Enter presses (null:
// none, Enter belongs to the field), and what the user does to open it.
struct TDialogCase {
    // A readable label for the case. Unlike Window, it stays distinct when two cases open the same
    // dialog window.
    const char* Name;
    const char* Window;
    const char* First;
    const char* Ok;
    // Takes no arguments and reaches the form and page objects only through the pointers captured
    // in EveryDialog, so it must not run once that form is gone.
    std::function<void()> Open;
};

// Puts on form's page the objects the dialogs are opened on (points A, B, C, the segment
// AB, a plane, a measurement, an angle mark, a spring, a circle, a pyramid, a controller,
// a picture and a text) and answers every dialog.
inline std::vector<TDialogCase> EveryDialog(TMainForm& form)
{
    TPage& page = form.Page();
    // A generic lambda that returns the pointer with its exact type. Later cases can then hand a
    // TDLine2P* or TDAminateCtrl* to the dialog that needs that type.
    const auto add = [&page]<class T>(T* obj) {
        page.Add(obj);
        return obj;
    };
    // Each point gets its name through SetText, so the dialogs and labels show "A", "B" and "C".
    const auto point = [&](const char* name, double x, double y) {
        auto* p = add(new TDPoint(&page, x, y, 0.0));
        p->SetText(QString::fromUtf8(name));
        return p;
    };
    // A(-2, 0), B(2, 0) and C(0, 2) make a triangle with AB on the x axis. The segment, plane,
    // measurement, angle mark, spring and circle below are all built from these three points.
    TDPoint* a = point("A", -2, 0);
    TDPoint* b = point("B", 2, 0);
    TDPoint* c = point("C", 0, 2);
    auto* ab = add(new TDLine2P(&page, a, b));
    auto* plane = add(new TDPlanePointLine(&page, c, ab));
    auto* length = add(new TDMeasureLine(&page, ab, MeasureKind::Length));
    auto* mark = add(new TDAngLab(&page, a, c, b));
    auto* spring = add(new TDSpring(&page, a, c, 5, 0.5));
    auto* circle = add(new TDCircle1P(&page, c, 1.5, 360, 0));
    auto* pyramid = add(new TDLengZhui(&page));
    auto* ctrl = add(new TDAminateCtrl(&page));
    // QImage leaves its pixels uninitialised, so the fill gives the picture defined content before
    // TDImg takes it.
    QImage image(40, 30, QImage::Format_ARGB32);
    image.fill(Qt::red);
    auto* picture = add(new TDImg(&page, 300, 300, image));
    auto* text = add(new TDText(&page, 40, 40, QStringList{QStringLiteral("ABC")}));
    // Runs once, after every object is added, so the page is updated and drawn before any dialog
    // opens on it.
    page.UpdateProperty();
    page.Draw();
    // A plain pointer copy that each Open lambda captures by value.
    TMainForm* f = &form;
    // The move, free-copy and rotation dialogs are opened with no object and act on the selection.
    // This helper clears the page's selection and selects A, so each of those cases starts with
    // exactly A selected, whatever earlier cases left behind.
    const auto selectA = [f, a] {
        f->Page().UnSelectALL();
        a->SetSelected(true);
    };

    return {
        {"curve", "Custom_2DCurveForm", "Edity", "BitBtnOk", [f] { f->ToolButton37->click(); }},
        {"computed value", "Custom_2DCurveForm", "EditVarName", "BitBtnOk",
         [f] { f->ShowCaculateDialog(nullptr); }},
        {"formula builder", "FormuBuliderForm", "FormuEdit", "BitBtnOk",
         [f] {
             // The formula builder has no command of its own here. The curve dialog is opened
             // first, and then its first visible "…" tool button is clicked. If no visible button
             // has that text, nothing is clicked.
             f->ShowCurveDialog(nullptr);
             for (QToolButton* dots :
                  f->findChild<TCurveDialogView*>()->findChildren<QToolButton*>())
                 if (dots->text() == "…" && dots->isVisible()) {
                     // The break stops after one click, so exactly one builder window opens.
                     dots->click();
                     break;
                 }
         }},
        {"value button", "AddBottonForm", "Edit1", "BitBtnOk",
         [f] { f->ShowButtonDialog(nullptr); }},
        {"variable", "AddVarForm", "Edit1", "BitBtnOk", [f] { f->Action("N11")->trigger(); }},
        {"solid", "MuitfaceForm", "ComboBox4", "BitBtnOk",
         [f, pyramid] { f->ShowSolidDialog(pyramid); }},
        {"move", "MoveForm", "xEdit", "Button1",
         [f, selectA] {
             // Selected before the call, since ShowMoveDialog receives nullptr rather than an
             // object.
             selectA();
             f->ShowMoveDialog(nullptr);
         }},
        {"free copy", "MoveForm", "xEdit", "Button1",
         [f, selectA] {
             selectA();
             f->ShowMoveFreeDialog();
         }},
        {"rotation", "RotateForm", "Edit1", "Button1",
         [f, selectA, c] {
             selectA();
             // Rotates the selection (A) with C passed as the second argument.
             f->ShowRotateDialog(nullptr, c);
         }},
        {"rotation animation", "AminateRotateForm", "EditMin", "BitBtnOk",
         [f] { f->ShowAminateRotateDialog(nullptr); }},
        {"growth animation", "AminateRotateCubeForm", "EditMin", "BitBtnOk",
         [f] { f->ShowAminateRotateCubeDialog(nullptr); }},
        {"trace animation", "AminateTraceform", "EditMin", "BitBtnOk",
         [f] { f->ShowAminateTraceDialog(nullptr); }},
        {"loop interval", "EditAminateForm", "Edit1", "BitBtnOk",
         [f, ctrl] { f->ShowEditAminateDialog(ctrl); }},
        {"colour animation", "AminateColorform", "EditMin", "BitBtnOk",
         [f] { f->ShowAminateColorDialog(nullptr); }},
        {"move animation", "AminateMoveForm", "xEdit", "BitBtnOk",
         [f] { f->ShowAminateMoveDialog(nullptr); }},
        {"show/hide animation", "AminateVisibleForm", "EditActiveMin", "BitBtnOk",
         [f] { f->ShowAminateVisibleDialog(nullptr); }},
        {"view animation", "AminateGlobalForm", "EditMin", "Button1",
         [f] { f->ShowAminateGlobalDialog(nullptr); }},
        {"animation list", "AminateListForm", nullptr, nullptr,
         [f, ctrl] { f->ShowAminateList(ctrl); }},
        {"point", "EditPointForm", "Editx", "BitBtnOk", [f, a] { f->ShowPointDialog(a); }},
        {"label", "EditLabelForm", "EditText", "BitBtnOk",
         [f, b] { f->ShowLabelDialog(b->HasLabel()); }},
        {"measurement", "EditMeasureForm", "Edit1", "BitBtnOk",
         [f, length] { f->ShowMeasureDialog(length); }},
        {"angle mark", "EditAngLabForm", "Edit1", "BitBtnOk",
         [f, mark] { f->ShowAngLabDialog(mark); }},
        {"spring", "EditSpringForm", "Edit3", "BitBtnOk",
         [f, spring] { f->ShowSpringDialog(spring); }},
        {"line style", "EditTraceForm", "ComboBoxPenWidth", "BitBtnOk",
         [f, ab] { f->ShowTraceDialog(ab); }},
        {"plane", "EditPlaneForm", "ComboBoxY1", "BitBtnOk",
         [f, plane] { f->ShowPlaneDialog(plane); }},
        {"interval", "InEquForm", "x1Edit", "BitBtnOk", [f] { f->ShowIntervalDialog(nullptr); }},
        {"integral region", "JiFenYinYingform", "EditTop", "BitBtnOk",
         [f] { f->ShowIntegralRegionDialog(nullptr); }},
        {"ruled surface", "PlaneCurveForm", "Edit1", "BitBtnOk",
         [f] { f->ShowRuledSurfaceDialog(nullptr); }},
        {"computed point", "EditPointCaculateForm", "Editx", "BitBtnOk",
         [f] { f->ShowComputedPointDialog(nullptr); }},
        {"circle", "EditCircleForm", "EditFormuR", "BitBtnOk",
         [f, circle] { f->ShowCircleDialog(circle); }},
        {"solid of revolution", "RotateCubeForm", "EditStarAng", "BitBtnOk",
         [f] { f->ShowRevolutionDialog(nullptr); }},
        {"picture", "ImageEditForm", "SpinEdit1", "BitBtnOk",
         [f, picture] { f->ShowPictureDialog(picture); }},
        {"three views", "TxyzViewSetForm", "SpinEdit1", nullptr,
         [f] { f->ShowThreeViewSettings(); }},
        {"object list", "ObjViewerForm", nullptr, nullptr, [f] { f->ShowObjectList(); }},
        {"shortcut list", "ShortCuthelpForm", "Button1", "Button1", [f] { f->ShowShortcutList(); }},
        {"examples", "ExampleForm", nullptr, nullptr, [f] { f->ShowExamples(); }},
        {"coordinate settings", "EditAxeForm", nullptr, nullptr,
         [f] { f->ShowCoordinateSettings(); }},
        {"lighting", "LightForm", nullptr, nullptr, [f] { f->ShowLights(); }},
        {"page manager", "PageManagerForm", "Edit1", "Button3", [f] { f->ShowPageManager(); }},
        // The memo takes Enter for its next line.
        {"new text", "AddTextForm", "Memo1", nullptr,
         [f] {
             // The text tool is armed from its tool button, and the dialog then comes from a left
             // click on the view at the pixel ViewPixel gives for (-4, -3). A mouse move precedes
             // the click, as a user's pointer would arrive there first.
             f->TextBtn->click();
             TGLSceneViewer& view = f->GLSceneViewer1();
             const QPoint at = ViewPixel(*f, -4, -3);
             SendMouseMove(view, at);
             QTest::mouseClick(&view, Qt::LeftButton, {}, at);
         }},
        {"text", "AddTextForm", "Memo1", nullptr, [f, text] { f->ShowTextDialog(text); }},
    };
}
