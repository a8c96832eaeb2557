// An edit made through a dialog leaves the document modified, so closing the window asks
// to save it: a committed point dialog, a colour taken in the colour grid, a picture
// scaled or mirrored in its dialog, a solid edited or turned, the planes of the three views
// moved, and the edits that record no undo step: a variable, a value button and a rotated
// point edited, a circle's and the selected lines' "应用"; each on a document saved a
// moment before.

#include "dialogs/AppearanceDialogs.h"
#include "dialogs/ButtonDialog.h"
#include "dialogs/CircleDialog.h"
#include "dialogs/PictureDialog.h"
#include "dialogs/PropertyDialogs.h"
#include "dialogs/SolidDialog.h"
#include "dialogs/ThreeViewDialog.h"
#include "dialogs/TransformDialogs.h"
#include "dialogs/VarDialog.h"
#include "document/History.h"
#include "objects/animation/AminateCtrl.h"
#include "objects/animation/Button.h"
#include "objects/constructions/SpacePoints.h"
#include "objects/curves/Circle.h"
#include "objects/pictures/Picture.h"
#include "objects/points/Line2P.h"
#include "objects/points/Point.h"
#include "objects/solids/Solids.h"
#include "support/HeadlessDialogs.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Builds one of each object the edits need, updates and draws the page, then clears the history
// and sets Modified to false. Any Modified true seen afterwards therefore comes from the edit
// alone.
struct TSavedPage {
    TSavedPage()
    {
        W.Doc.Newproject();
        // A is reused as the segment's start, the circle's centre and the rotated point's second
        // argument.
        A = static_cast<TDPoint*>(W.Page.Add(new TDPoint(&W.Page, 1, 1, 0)));
        QImage image(40, 20, QImage::Format_RGB888);
        image.fill(Qt::cyan);
        Img = static_cast<TDImg*>(W.Page.Add(new TDImg(&W.Page, 100, 80, image)));
        Ctrl = static_cast<TDAminateCtrl*>(W.Page.Add(new TDAminateCtrl(&W.Page)));
        Var = new TDVar(&W.Page, Ctrl, QStringLiteral("v"));
        Var->MaxValue = 1;
        Var->tMaxValue = 1;
        W.Page.Add(Var);
        Button = static_cast<TDButtonValue*>(W.Page.Add(new TDButtonValue(&W.Page)));
        // The value button is bound to the same animation control as the variable.
        Button->SetButtonCtrl(Ctrl);
        Button->SetDisplayText(QStringLiteral("停"));
        Cube = static_cast<TDCube*>(W.Page.Add(new TDCube(&W.Page)));
        auto* b = static_cast<TDPoint*>(W.Page.Add(new TDPoint(&W.Page, 3, 1, 0)));
        Segment = static_cast<TDLine2P*>(W.Page.Add(new TDLine2P(&W.Page, A, b)));
        Circle = static_cast<TDCircle1P*>(W.Page.Add(new TDCircle1P(&W.Page, A, 1.0)));
        Rotated = static_cast<TDPointRotate*>(W.Page.Add(new TDPointRotate(&W.Page, b, A, 30, 1)));
        // Properties are updated and the page drawn before the history is cleared, so whatever
        // that work changes comes before the save point.
        W.Page.UpdateProperty();
        W.Page.Draw();
        W.History.Clear(QStringLiteral("保存"));
        W.Doc.Modified = false;
    }
    THeadlessWindow W;
    THeadlessDialogServices Services{W};
    TDPoint* A;
    TDImg* Img;
    TDAminateCtrl* Ctrl;
    TDVar* Var;
    TDButtonValue* Button;
    TDCube* Cube;
    TDLine2P* Segment;
    TDCircle1P* Circle;
    TDPointRotate* Rotated;
};

} // namespace

TEST(DialogEdits, EachEditMarksTheDocumentModified)
{
    // Each entry names one edit and runs it on its own freshly saved page. An ASSERT inside a
    // lambda returns only from that lambda, so the Modified check below still runs.
    const std::vector<std::pair<const char*, std::function<void(TSavedPage&)>>> edits{
        {"point renamed",
         [](TSavedPage& f) {
             TPointDialog d(f.Services);
             d.EditPoint(f.A);
             d.State.EditText = QStringLiteral("P");
             ASSERT_TRUE(d.Commit());
         }},
        {"colour grid",
         [](TSavedPage& f) {
             f.A->SetSelected(true);
             TColorGrid grid(f.Services);
             grid.ShowColorForm(TColorTarget::Brush);
             // Take applies the colour to the selected point's brush, as the next line confirms.
             grid.Take(0x0000FF);
             EXPECT_EQ(f.A->BrushColor(), TColor(0x0000FF));
         }},
        {"picture scaled",
         [](TSavedPage& f) {
             TPictureDialog d(f.Services);
             d.Show(f.Img);
             // SetHorizontal applies at once, with no Commit call; the same holds for the
             // mirroring and turning below.
             d.SetHorizontal(200);
             EXPECT_EQ(f.Img->kx, 2);
         }},
        {"picture mirrored",
         [](TSavedPage& f) {
             TPictureDialog d(f.Services);
             d.Show(f.Img);
             d.SetMirrorU(true);
         }},
        {"variable edited",
         [](TSavedPage& f) {
             TVarDialog d(f.Services);
             d.Show(f.Var);
             d.State.Edit3 = QStringLiteral("5");
             ASSERT_TRUE(d.Commit());
         }},
        {"value button edited",
         [](TSavedPage& f) {
             TButtonDialog d(f.Services);
             d.Show(f.Button);
             d.SetValueText(QStringLiteral("0.5"));
             ASSERT_TRUE(d.Commit());
         }},
        {"solid resized",
         [](TSavedPage& f) {
             TSolidDialog d(f.Services);
             d.ShowSolid(f.Cube);
             d.State.Sizes[0].Text = QStringLiteral("4");
             ASSERT_TRUE(d.Commit());
         }},
        {"solid turned",
         [](TSavedPage& f) {
             TSolidDialog d(f.Services);
             d.ShowSolid(f.Cube);
             d.SetTurnAng(QStringLiteral("30"));
         }},
        {"rotated point edited",
         [](TSavedPage& f) {
             TRotateDialog d(f.Services);
             d.EditPointRotate(f.Rotated, nullptr);
             d.State.Edit1 = QStringLiteral("60");
             ASSERT_TRUE(d.Commit());
         }},
        {"circle applied",
         [](TSavedPage& f) {
             TCircleDialog d(f.Services);
             d.ShowCircle(f.Circle);
             d.State.EditFormuR->SetText(QStringLiteral("2"));
             // Commit(false) is the circle's apply path, which records no undo step.
             ASSERT_TRUE(d.Commit(false));
         }},
        {"lines applied",
         [](TSavedPage& f) {
             f.Segment->SetSelected(true);
             TTraceDialog d(f.Services);
             // Passing nullptr edits the selected lines rather than one trace; only the segment is
             // selected.
             d.EditTrace(nullptr);
             d.State.ComboBoxPenWidth = QStringLiteral("4");
             ASSERT_TRUE(d.Apply());
         }},
        {"three-view planes moved",
         [](TSavedPage& f) {
             TThreeViewDialog d(f.Services);
             d.Load();
             // New positions for the three planes, which Changed then applies.
             d.State = {.Front = "-4", .Top = "-3", .Left = "-2"};
             d.Changed();
         }},
    };
    for (const auto& [name, edit] : edits) {
        SCOPED_TRACE(name);
        TSavedPage f;
        edit(f);
        EXPECT_TRUE(f.W.Doc.Modified);
    }

    // Planes set to where they are already change nothing.
    TSavedPage f;
    TThreeViewDialog d(f.Services);
    d.Load();
    // Changed straight after Load applies the planes just loaded, and Modified stays false.
    d.Changed();
    EXPECT_FALSE(f.W.Doc.Modified);
}
