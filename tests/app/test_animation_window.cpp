// A lesson that moves, in the real main window: a controller played and dragged with the
// mouse drives a rotating segment, a growing graph, a point running along it and a graph
// through a variable; buttons on the page act on a click. The frame clock runs on
// simulated seconds.

#include "AppFixture.h"
#include "app/GLSceneViewer.h"
#include "app/MainForm.h"
#include "model/Page.h"
#include "objects/animation/Aminate.h"
#include "objects/animation/AminateCtrl.h"
#include "objects/animation/Button.h"
#include "objects/curves/Curve.h"
#include "objects/points/Line2P.h"
#include "objects/points/Point.h"

#include <gtest/gtest.h>

#include <QMouseEvent>
#include <QTest>

namespace {

// Shows the main form with the frame clock bound to the fixture's own Now, then builds a lesson on
// its page. Tests drive time only through Tick and drive input only through events sent to the
// viewer.
class AnimationWindowTest : public ::testing::Test, private TWithApp {
protected:
    AnimationWindowTest()
    {
        // The clock reads Now through this lambda, so time moves only when Tick adds to Now.
        Clock().SetTimeSource([this] { return Now; });
        ShowActive(Form, {900, 700});
        BuildLesson();
    }
    // Unbinds the time source before the fixture dies, so the clock never calls a lambda whose
    // captured this is gone.
    ~AnimationWindowTest() override { Clock().SetTimeSource(nullptr); }

    TGLSceneViewer& View() { return Form.GLSceneViewer1(); }
    TPage& Page() { return Form.Page(); }
    TGLCadencer& Clock() { return Form.ViewContext().Parts().GLCadencer11; }
    // Advances the simulated time and lets the clock step once. For example, six calls of
    // Tick(0.1) move Now from 50.0 to 50.6.
    void Tick(double seconds)
    {
        Now += seconds;
        Clock().Progress();
        QCoreApplication::processEvents();
    }
    void Send(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held)
    {
        QMouseEvent e(type, at, View().mapToGlobal(at), button, held, Qt::NoModifier);
        QApplication::sendEvent(&View(), &e);
    }
    void Click(QPoint at)
    {
        Send(QEvent::MouseMove, at, Qt::NoButton, {});
        Send(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
        Send(QEvent::MouseButtonRelease, at, Qt::LeftButton, {});
    }
    // The page is always the first constructor argument, followed by the forwarded arguments. The
    // object is added to the page and returned with its exact type.
    template <class T, class... Args>
    T* Add(Args&&... args)
    {
        auto* obj = new T(&Page(), std::forward<Args>(args)...);
        Page().Add(obj);
        return obj;
    }
    // The view drawn anew.
    QImage Shot(const char* name)
    {
        View().update();
        return ViewShot(View(), name);
    }

    void BuildLesson()
    {
        // The controller is placed at (20, 40). The play button and knob clicks in the tests are
        // offsets from this position.
        Ctrl = Add<TDAminateCtrl>();
        Ctrl->SetLeft(20);
        Ctrl->SetTop(40);
        A = Add<TDPoint>(1.0, 0.0, 0.0);
        B = Add<TDPoint>(3.0, 0.0, 0.0);
        Add<TDLine2P>(A, B);
        // A and B turn about the z axis by up to 180° across the controller's range. At value 0.3
        // the angle is 54°, so A at (1, 0) moves to y = sin(0.3π). At value 1 it reaches (-1, 0).
        auto* rotate = new TDAminateRotate(&Page());
        rotate->AminateCtrl.Reset(Ctrl);
        rotate->AminateObj = {A, B};
        rotate->AxisXYZ = QStringLiteral("Z轴");
        rotate->MaxAng = 180;
        Page().Add(rotate);
        // A variable driven by Ctrl, running from 0.5 to 2 and placed at (600, 40), away from the
        // controller.
        auto* a = Add<TDVar>(Ctrl, QStringLiteral("a"));
        a->tMaxValue = 1;
        a->MinValue = 0.5;
        a->MaxValue = 2;
        a->SetLeft(600);
        a->SetTop(40);
        // The graph of a*x²/4 over x from -4 to 0. TDAminateRotateCube ties its Aminatek to the
        // controller, so Aminatek reads 0.3 at value 0.3.
        Graph = Add<TD2Curve>(QStringLiteral("a*x^2/4"));
        Graph->funtype = QStringLiteral("直角坐标方程1");
        Graph->SelfvarName = QStringLiteral("x");
        Graph->xMinS = QStringLiteral("-4");
        Graph->xMaxS = QStringLiteral("0");
        auto* grow = new TDAminateRotateCube(&Page(), Graph, Ctrl);
        Page().Add(grow);
        P = Add<TDPoint>(0.0, 0.0, 0.0);
        // P runs along the graph, while TDAminateVisible below controls P's visibility from the
        // controller value 0.1 upward.
        auto* run = new TDAminateTrace(&Page(), Graph);
        run->AminateCtrl.Reset(Ctrl);
        run->SetPoint(P);
        Page().Add(run);
        auto* vis = new TDAminateVisible(&Page());
        vis->AminateCtrl.Reset(Ctrl);
        vis->AminateObj = {P};
        vis->MinValue = 0.1;
        Page().Add(vis);
        // Each button stores the selection current at that moment through SaveSelectObjToList. A
        // is selected before Show so that Show acts on A, Ctrl is selected before Start, and the
        // selection is cleared before Value.
        Page().UnSelectALL();
        A->SetSelected(true);
        Show = Add<TDButtonVisible>();
        Show->SaveSelectObjToList();
        Page().UnSelectALL();
        Ctrl->SetSelected(true);
        Start = Add<TDButtonAminateCtrl>();
        Start->SaveSelectObjToList();
        Page().UnSelectALL();
        // Drives Ctrl to 0.5 and shows "到一半" as its caption.
        Value = Add<TDButtonValue>();
        Value->SetButtonCtrl(Ctrl);
        Value->Value = 0.5;
        Value->SetDisplayText(QStringLiteral("到一半"));
        // The three buttons sit 50 pixels apart at x = 600, clear of the controller and the
        // variable.
        Show->SetLeft(600);
        Show->SetTop(500);
        Start->SetLeft(600);
        Start->SetTop(550);
        Value->SetLeft(600);
        Value->SetTop(600);
        Page().UpdateProperty();
        Page().Draw();
    }

    double Now = 50.0;
    TMainForm Form;
    TDAminateCtrl* Ctrl = nullptr;
    TDPoint *A = nullptr, *B = nullptr, *P = nullptr;
    TD2Curve* Graph = nullptr;
    TDButtonVisible* Show = nullptr;
    TDButtonAminateCtrl* Start = nullptr;
    TDButtonValue* Value = nullptr;
};

TEST_F(AnimationWindowTest, PlayButtonAndKnobDriveTheLessonAndTheClockStopsWhenPaused)
{
    const QImage before = Shot("lesson-0");
    EXPECT_FALSE(Form.ViewContext().ClockRunning());
    Click({Ctrl->Left() + 15, Ctrl->Top() + 12});
    ASSERT_TRUE(Ctrl->Active());
    EXPECT_TRUE(Form.ViewContext().ClockRunning());
    for (int i = 0; i < 6; ++i)
        Tick(0.1);
    EXPECT_NEAR(Ctrl->value, 0.3, 1e-9);
    // 0.3 of the 180° turn is 54°, and A started at distance 1 from the origin.
    EXPECT_NEAR(A->Position().y(), std::sin(0.3 * M_PI), 1e-4);
    EXPECT_NEAR(Graph->Aminatek, 0.3, 1e-9);
    EXPECT_TRUE(P->Visible());
    const QImage playing = Shot("lesson-1");
    EXPECT_NE(before, playing);

    Click({Ctrl->Left() + 15, Ctrl->Top() + 12});
    EXPECT_FALSE(Ctrl->Active());
    EXPECT_FALSE(Form.ViewContext().ClockRunning());

    // Dragging the knob to the end of the track turns the segment by the whole angle.
    const QPoint knob(int(Ctrl->KnobX()), Ctrl->Top() + 12);
    // Left() + 188 is the point the test treats as the end of the track. The press at the knob, a
    // move with the button held and the release make up a drag, which must leave the value at
    // exactly 1.0.
    const QPoint end(Ctrl->Left() + 188, Ctrl->Top() + 12);
    Send(QEvent::MouseMove, knob, Qt::NoButton, {});
    Send(QEvent::MouseButtonPress, knob, Qt::LeftButton, Qt::LeftButton);
    Send(QEvent::MouseMove, end, Qt::NoButton, Qt::LeftButton);
    Send(QEvent::MouseButtonRelease, end, Qt::LeftButton, {});
    EXPECT_EQ(Ctrl->value, 1.0);
    EXPECT_NEAR(A->Position().x(), -1, 1e-4);
    EXPECT_NEAR(Graph->Aminatek, 1.0, 1e-9);
}

TEST_F(AnimationWindowTest, ButtonsOnThePageActOnAClick)
{
    // An offset of (40, 15) from a button's corner lands inside its body.
    const auto body = [](const TDButton* b) { return QPoint(b->Left() + 40, b->Top() + 15); };
    // Show hides A, its caption changes to "显示" followed by A's name, and it does not stay
    // pressed.
    Click(body(Show));
    EXPECT_FALSE(A->Visible());
    EXPECT_EQ(Show->DisplayText(), QString::fromUtf8("显示") + A->Text());
    EXPECT_FALSE(Show->Down);

    Click(body(Start));
    EXPECT_TRUE(Ctrl->Active());
    EXPECT_TRUE(Form.ViewContext().ClockRunning());
    Click(body(Start));
    EXPECT_FALSE(Ctrl->Active());

    // Value starts the controller. After 1.1 simulated seconds in two ticks, the controller holds
    // exactly 0.5, is inactive and has its clock stopped.
    Click(body(Value));
    EXPECT_TRUE(Ctrl->Active());
    Tick(0.5);
    Tick(0.6);
    EXPECT_EQ(Ctrl->value, 0.5);
    EXPECT_FALSE(Ctrl->Active());
    EXPECT_FALSE(Form.ViewContext().ClockRunning());
}

} // namespace
