// "确定" on a dialog's fields as loaded records no step and marks nothing, on a page saved a
// moment ago and after a turn of the view: Ctrl+Z then takes back the teacher's last edit.
// An edit a dialog records no step for is still a change to save. A dialog committed while a
// line waits for its second point records nothing in the middle of the wait: its change is a
// step of its own when the wait ends, and the point Esc took away does not come back.

#include "dialogs/AnimationDialogs.h"
#include "dialogs/AppearanceDialogs.h"
#include "dialogs/ButtonDialog.h"
#include "dialogs/CircleDialog.h"
#include "dialogs/PropertyDialogs.h"
#include "dialogs/SolidDialog.h"
#include "dialogs/TextDialog.h"
#include "dialogs/VarDialog.h"
#include "document/History.h"
#include "interaction/MouseInteraction.h"
#include "objects/animation/Aminate.h"
#include "objects/animation/AminateCtrl.h"
#include "objects/animation/Button.h"
#include "objects/curves/Circle.h"
#include "objects/panels/Panel.h"
#include "objects/points/Line2P.h"
#include "objects/points/Point.h"
#include "objects/solids/Planes.h"
#include "objects/solids/Solids.h"
#include "support/HeadlessDialogs.h"
#include "support/TestObjects.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

struct TSaved : THeadlessDialogPage {
    explicit TSaved(bool endColour = false)
    {
        W.Doc.Newproject();
        A = Add<TDPoint>(0.0, 0.0, 0.0);
        B = Add<TDPoint>(3.0, 0.0, 0.0);
        Segment = Add<TDLine2P>(A, B);
        Circle = Add<TDCircle1P>(A, 1.0);
        // A normal as a teacher types it in the circle dialog ("1", "2", "2").
        Circle->SetDirection(TVector4f(TVector3f(1, 2, 2).normalized(), 0));
        Text = Add<TDText>(10, 20, QStringList{QStringLiteral("勾股定理")});
        Ctrl = Add<TDAminateCtrl>();
        Var = Add<TDVar>(Ctrl, QStringLiteral("v"));
        Var->MaxValue = 1;
        Var->tMaxValue = 1;
        Button = Add<TDButtonValue>();
        Button->SetButtonCtrl(Ctrl);
        // As the dialog shows a button bound to a controller.
        Button->SetDisplayText(QStringLiteral("停止值:0"));
        TFont font = Button->Font();
        font.Name = QStringLiteral("宋体");
        Button->SetFont(font);
        if (endColour)
            Segment->EndPenColor = 0; // black, as the line dialog shows a line without one
        Store();
        Add<TDPoint>(5.0, 5.0, 0.0); // a step of the teacher's own
        W.Doc.Modified = false;
        W.Page.Modified = false;
    }
    TDPoint *A, *B;
    TDLine2P* Segment;
    TDCircle1P* Circle;
    TDText* Text;
    TDAminateCtrl* Ctrl;
    TDVar* Var;
    TDButtonValue* Button;
};

} // namespace

TEST(CommitSteps, OkOnFieldsAsLoadedRecordsNothingAndMarksNothing)
{
    // The line dialog opened on the selected line, "确定".
    const auto lineOk = [](TSaved& f) {
        f.Segment->SetSelected(true);
        TTraceDialog d(f.Services);
        d.EditTrace(nullptr);
        ASSERT_FALSE(d.Closed());
        ASSERT_TRUE(d.Commit());
    };
    const std::vector<std::pair<const char*, std::function<void(TSaved&)>>> cases{
        {"line dialog opened by 线条颜色 on the selected line", lineOk},
        {"line dialog as above, the line's end colour set already", lineOk},
        {"text dialog on a text",
         [](TSaved& f) {
             TTextDialog d(f.Services);
             d.Edit(f.Text);
             d.Ok();
             ASSERT_TRUE(d.Closed());
         }},
        {"circle dialog on a circle with a typed normal",
         [](TSaved& f) {
             TCircleDialog d(f.Services);
             d.ShowCircle(f.Circle);
             ASSERT_TRUE(d.Commit(true));
         }},
        {"variable dialog on a variable",
         [](TSaved& f) {
             TVarDialog d(f.Services);
             d.Show(f.Var);
             ASSERT_TRUE(d.Commit());
         }},
        {"value button dialog on a button",
         [](TSaved& f) {
             TButtonDialog d(f.Services);
             d.Show(f.Button);
             ASSERT_TRUE(d.Commit());
         }},
    };
    for (const auto& [name, ok] : cases)
        for (const bool turned : {false, true}) {
            SCOPED_TRACE(std::string(name) + (turned ? ", after a turn of the view" : ""));
            TSaved f(std::string(name).find("end colour set") != std::string::npos);
            if (turned)
                f.W.Page.xyzView = TVector4f(-4, -9, -7, 0);
            const QByteArray before = f.W.Page.SavePageToXmlBytes();
            const int steps = f.W.History.Count();
            const int current = f.W.History.CurrentID();
            ok(f);
            if (const QByteArray after = f.W.Page.SavePageToXmlBytes(); after != before) {
                const QList<QByteArray> a = before.split('\n'), b = after.split('\n');
                std::string diff;
                for (qsizetype i = 0; i < std::min(a.size(), b.size()); ++i)
                    if (a[i] != b[i])
                        diff += "\n- " + a[i].trimmed().toStdString() + "\n+ " +
                                b[i].trimmed().toStdString();
                ADD_FAILURE() << "确定 changed the page:" << diff;
            }
            EXPECT_EQ(f.W.History.Count(), steps) << "a step of nothing the dialog did";
            EXPECT_EQ(f.W.History.CurrentID(), current);
            EXPECT_FALSE(f.W.Doc.Modified) << "the document marked modified";
            EXPECT_FALSE(f.W.Page.Modified) << "the page marked modified";
            // Ctrl+Z takes back the teacher's last edit (the point at (5, 5)).
            const int points = f.W.Page.ObjCount<TDPoint>();
            f.W.History.Restore(-1);
            EXPECT_EQ(f.W.Page.ObjCount<TDPoint>(), points - 1) << "Ctrl+Z kept the last edit";
        }
}

// An edit of a rotation animation through its dialog is a change to save.
TEST(CommitSteps, AnEditedRotationAnimationIsAChangeToSave)
{
    EnsureGuiApplication();
    TSaved f;
    auto* r = new TDAminateRotate(&f.W.Page);
    r->AminateCtrl.Reset(f.Ctrl);
    r->AminateObj = {TShapeRef<TShapeObj>(f.B)};
    r->MaxValue = 1;
    r->MaxAng = 90;
    f.W.Page.Add(r);
    f.Store();
    TAminateRotateDialog d(f.Services);
    d.EditAminate(r);
    d.State.EditAng = QStringLiteral("45");
    ASSERT_TRUE(d.Commit());
    EXPECT_EQ(r->MaxAng, 45);
    EXPECT_TRUE(f.W.Doc.Modified) << "closing the window would not ask to save the edit";
}

// The solid dialog's "确定" after a turn while snapshots are off (a line waiting for its
// second point) records nothing until the wait ends.
TEST(CommitSteps, SolidOkWhileSnapshotsAreOff)
{
    TSaved f;
    auto* cube = f.Add<TDCube>();
    f.Store();
    const int steps = f.W.History.Count();
    f.W.History.DisableBackup();
    TSolidDialog d(f.Services);
    d.ShowSolid(cube);
    d.SetTurnAng(QStringLiteral("30"));
    ASSERT_TRUE(d.Commit());
    EXPECT_EQ(f.W.History.Count(), steps) << "a step in the middle of the wait";
    EXPECT_FALSE(f.W.History.BackupEnable()) << "snapshots switched on during the wait";
}

// A line waits for its second point (its first click made a point), a dialog changes
// something and "确定"; then Esc takes the line back. The point Esc took away does not come
// back with an undo and a redo, and the dialog's change is one step.
TEST(CommitSteps, ADialogCommittedWhileALineWaitsKeepsNoCancelledPoint)
{
    const std::vector<
        std::pair<const char*, std::function<void(THeadlessDialogServices&, TDCube*, TDPoint*)>>>
        cases{
            {"solid turned, 确定",
             [](THeadlessDialogServices& s, TDCube* cube, TDPoint*) {
                 TSolidDialog d(s);
                 d.ShowSolid(cube);
                 d.SetTurnAng(QStringLiteral("30"));
                 ASSERT_TRUE(d.Commit());
             }},
            {"point renamed, 确定",
             [](THeadlessDialogServices& s, TDCube*, TDPoint* p) {
                 TPointDialog d(s);
                 d.EditPoint(p);
                 d.State.EditText = QStringLiteral("P");
                 ASSERT_TRUE(d.Commit());
             }},
        };
    for (const auto& [name, commit] : cases) {
        SCOPED_TRACE(name);
        THeadlessWindow W;
        THeadlessDialogServices Services{W};
        TMouseWindow Window;
        TMouseInteraction Mouse{W.View, W.History, Window};
        W.View.SetViewportSize(800, 600);
        W.View.D2D3Switch(TD2D3ViewMode::vD2);
        auto* cube = new TDCube(&W.Page);
        W.Page.Add(cube);
        auto* q = new TDPoint(&W.Page, -3.0, -3.0, 0.0);
        W.Page.Add(q);
        W.History.Clear();
        Mouse.SetPage(&W.Page);
        const int points = W.Page.ObjCount<TDPoint>();
        const int steps = W.History.Count();

        Mouse.SetTools({.Tool = TMouseTool::Line});
        Mouse.MouseDown({460, 250, Qt::LeftButton, Qt::LeftButton, {}, THeldKeys{}});
        Mouse.MouseUp({460, 250, Qt::LeftButton, {}, {}, THeldKeys{}});
        ASSERT_TRUE(Mouse.ConstructionWaiting());
        ASSERT_EQ(W.Page.ObjCount<TDPoint>(), points + 1);

        commit(Services, cube, q);
        ASSERT_TRUE(Mouse.CancelConstruction()); // Esc
        ASSERT_EQ(W.Page.ObjCount<TDPoint>(), points) << "Esc left the first point";
        EXPECT_EQ(W.History.Count(), steps + 1) << "the dialog's change is not one step";
        W.History.Restore(-1);
        W.History.Restore(+1);
        EXPECT_EQ(W.Page.ObjCount<TDPoint>(), points)
            << "undo + redo brought back the point Esc took away";
    }
}
