// The mouse in the real main window: synthetic clicks and drags on the view place
// points and segments, drag a point with its segment, hover, and select panels with
// the rubber band. Undo is the history's own step back.

#include "AppFixture.h"
#include "app/GLSceneViewer.h"
#include "app/MainForm.h"
#include "document/History.h"
#include "model/Page.h"
#include "objects/panels/Panel.h"
#include "objects/points/Line2P.h"
#include "objects/points/Point.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>

namespace {

class MouseWindowTest : public ::testing::Test, private TWithApp {
protected:
    MouseWindowTest() { ShowActive(Form, {800, 600}); }

    TGLSceneViewer& View() { return Form.GLSceneViewer1(); }
    TPage& Page() { return Form.Page(); }
    QPoint Centre() { return {View().width() / 2, View().height() / 2}; }
    QPoint Pixel(float x, float y, float z = 0) { return ViewPixel(Form, x, y, z); }
    // A move as the window system delivers it (QTest's moves go through the X server's
    // cursor and may arrive late).
    void MoveTo(QPoint at, Qt::MouseButtons held = {}) { SendMouseMove(View(), at, held); }
    void Click(QPoint at)
    {
        MoveTo(at);
        QTest::mouseClick(&View(), Qt::LeftButton, {}, at);
    }
    void Drag(QPoint from, QPoint to)
    {
        MoveTo(from);
        QTest::mousePress(&View(), Qt::LeftButton, {}, from);
        MoveTo(from, Qt::LeftButton);
        MoveTo(to, Qt::LeftButton);
        QTest::mouseRelease(&View(), Qt::LeftButton, {}, to);
    }
    TDPoint* Point(const char* name) { return Page().HasObj<TDPoint>(QLatin1String(name)); }

    TMainForm Form;
};

TEST_F(MouseWindowTest, PointToolAtTheViewCentreIn2DMakesAPointAtTheOrigin)
{
    ASSERT_TRUE(Page().is2D());
    ASSERT_EQ(Page().GridMode, "ShowAndAlign");
    Form.PointBtn->click();
    Click(Centre() + QPoint(3, -2));
    ASSERT_EQ(Page().ObjCount<TDPoint>(), 1);
    EXPECT_EQ(Point("A")->Position().toVector3D(), QVector3D(0, 0, 0));
    EXPECT_EQ(Form.StatusPanel0->text(), "x:0.00 y:0.00 z:0.00");
}

// Clicks of the point tool on a point's name or beside the point make nothing and record
// nothing: Ctrl+Z then takes back the last point made.
TEST_F(MouseWindowTest, PointToolClicksThatMakeNothingLeaveCtrlZToTheLastPoint)
{
    Form.PointBtn->click();
    Click(Pixel(0, 0));
    Click(Pixel(2, 0));
    ASSERT_EQ(Page().ObjCount<TDPoint>(), 2);
    for (const QPoint offset : {QPoint(13, 19), QPoint(16, 19), QPoint(17, 13), QPoint(-10, 10)}) {
        Click(Pixel(0, 0) + offset);
        ASSERT_EQ(Page().ObjCount<TDPoint>(), 2) << offset.x() << "," << offset.y();
    }
    QTest::keyClick(&View(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Page().ObjCount<TDPoint>(), 1) << "one Ctrl+Z takes back point B";
    EXPECT_NE(Point("A"), nullptr);
}

TEST_F(MouseWindowTest, FastSecondClickIsASecondPress)
{
    Form.PointBtn->click();
    // As the window system delivers a double click: a click, then the double-click event
    // in place of the second press.
    Click(Pixel(1, 1));
    // The double click then opens the picked point's dialog (modal): note it and close it.
    bool dialogShown = false;
    QTimer::singleShot(0, [&] {
        if (QWidget* dialog = QApplication::activeModalWidget()) {
            dialogShown = true;
            dialog->close();
        }
    });
    QTest::mouseDClick(&View(), Qt::LeftButton, {}, Pixel(1, 1));
    // The first press places A; the second, on A with the point tool, copies it.
    EXPECT_EQ(Page().ObjCount<TDPoint>(), 2);
    EXPECT_NE(Point("A'"), nullptr);
    EXPECT_TRUE(dialogShown);
}

TEST_F(MouseWindowTest, LineToolTwoClicksMakeASegmentAndTheFirstPointAgainNothing)
{
    Form.LineBtn->click();
    Click(Pixel(-2, 1));
    Click(Pixel(-2, 1));
    EXPECT_EQ(Page().ObjCount<TDPoint>(), 1);
    EXPECT_EQ(Page().ObjCount<TDLine2P>(), 0);
    Click(Pixel(3, 2));
    ASSERT_EQ(Page().ObjCount<TDLine2P>(), 1);
    EXPECT_EQ(Page().HasObj<TDLine2P>(1, false)->Text(), "AB");
    EXPECT_EQ(Form.LastBackupNote, "添加线段AB");
}

TEST_F(MouseWindowTest, DraggingAPointMovesItsSegmentAndUndoBringsThemBack)
{
    Form.LineBtn->click();
    Click(Pixel(0, 0));
    Click(Pixel(2, 0));
    Form.SelectBtn->click();
    Drag(Pixel(0, 0), Pixel(1, 2));
    const QVector3D moved = Point("A")->Position().toVector3D();
    EXPECT_NEAR(moved.x(), 1.0f, 0.02f);
    EXPECT_NEAR(moved.y(), 2.0f, 0.02f);
    EXPECT_EQ(Page().HasObj<TDLine2P>(1, false)->Va().toVector3D(), moved);
    EXPECT_EQ(Form.LastBackupNote, "移动对象");

    Form.History().Restore(-1);
    EXPECT_EQ(Point("A")->Position().toVector3D(), QVector3D(0, 0, 0));
    EXPECT_EQ(Page().HasObj<TDLine2P>(1, false)->Va().toVector3D(), QVector3D(0, 0, 0));
}

TEST_F(MouseWindowTest, ClickWhoseRayMissesThePlaneCreatesNothing)
{
    Form.Action("D3yUpN")->trigger();
    const QPoint sky(Centre().x(), 0);
    TMainViewContext& context = Form.ViewContext();
    for (int i = 0; i < 360 && context.ScreenVectorIntersectWithPlane(sky.x(), sky.y(), false); ++i)
        context.RotateGlobal(QStringLiteral("上"), 1.0);
    ASSERT_FALSE(context.ScreenVectorIntersectWithPlane(sky.x(), sky.y(), false));
    Form.PointBtn->click();
    Click(sky);
    EXPECT_EQ(Page().Count(), 0);
    EXPECT_TRUE(Form.History().BackupEnable());
}

TEST_F(MouseWindowTest, HoverFocusesThePointUnderTheMouse)
{
    Form.PointBtn->click();
    Click(Pixel(1, 1));
    MoveTo(Pixel(-3, -3));
    EXPECT_FALSE(Point("A")->Focused());
    MoveTo(Pixel(1, 1));
    EXPECT_TRUE(Point("A")->Focused());
    EXPECT_EQ(View().cursor().shape(), Qt::PointingHandCursor);
}

TEST_F(MouseWindowTest, RubberBandSelectsThePanelsInside)
{
    auto* panel = new TDPanel(&Page());
    panel->SetDisplayText(QStringLiteral("面板"));
    panel->SetLeft(200);
    panel->SetTop(150);
    panel->UpdateProperty();
    Page().Add(panel);
    Form.SelectBtn->click();
    Drag({150, 100}, {260, 200});
    EXPECT_TRUE(panel->Selected());
}

} // namespace
