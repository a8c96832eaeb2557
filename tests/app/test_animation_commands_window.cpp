// The animation menu through the real window: a controller made from the menu, a rotation
// added through its dialog, played and paused with the controller's button; the
// controller's popup shows the controller's items. The frame clock runs on simulated
// seconds.

#include "AppFixture.h"
#include "app/GLSceneViewer.h"
#include "app/MainForm.h"
#include "app/views/AnimationDialogViews.h"
#include "model/Page.h"
#include "objects/animation/Aminate.h"
#include "objects/animation/AminateCtrl.h"
#include "objects/points/Point.h"
#include "support/PageObjects.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>

#include <cstdlib>

namespace {

class AnimationCommandsWindowTest : public ::testing::Test, private TWithApp {
protected:
    AnimationCommandsWindowTest()
    {
        Clock().SetTimeSource([this] { return Now; });
        Form.resize(900, 700);
        Form.show();
        QApplication::setActiveWindow(&Form);
        QCoreApplication::processEvents();
    }
    ~AnimationCommandsWindowTest() override { Clock().SetTimeSource(nullptr); }

    TGLSceneViewer& View() { return Form.GLSceneViewer1(); }
    TPage& Page() { return Form.Page(); }
    TGLCadencer& Clock() { return Form.ViewContext().Parts().GLCadencer11; }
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
    void Click(QPoint at, Qt::MouseButton button = Qt::LeftButton)
    {
        Send(QEvent::MouseMove, at, Qt::NoButton, {});
        Send(QEvent::MouseButtonPress, at, button, button);
        Send(QEvent::MouseButtonRelease, at, button, {});
    }
    void Trigger(const char* name)
    {
        QAction* action = Form.findChild<QAction*>(QLatin1String(name));
        ASSERT_NE(action, nullptr) << name;
        ASSERT_TRUE(action->isEnabled()) << name;
        action->trigger();
        QCoreApplication::processEvents();
    }
    // The view, or a dialog window, saved for a look when KORVEX_SHOTS names a folder.
    void Shot(const char* name, QWidget* dialog = nullptr)
    {
        if (const char* dir = std::getenv("KORVEX_SHOTS")) {
            View().update();
            QCoreApplication::processEvents();
            const QImage image = dialog ? dialog->grab().toImage() : View().grabFramebuffer();
            image.save(QString::fromUtf8(dir) + u'/' + QLatin1String(name) + ".png");
        }
    }

    double Now = 100.0;
    TMainForm Form;
};

} // namespace

TEST_F(AnimationCommandsWindowTest, AControllerFromTheMenuDrivesARotationUntilPaused)
{
    Trigger("AddAminateCtrlN");
    ASSERT_EQ(AllOf<TDAminateCtrl>(Page()).size(), 1u);
    TDAminateCtrl* ctrl = AllOf<TDAminateCtrl>(Page())[0];
    ctrl->duration = 1;

    auto* a = new TDPoint(&Page(), 2, 0, 0.0);
    Page().Add(a);
    a->SetText("A");

    // "旋转动画": the controller picked on the view, the point bound, about the z axis.
    Trigger("N40");
    const auto views = Form.findChildren<TAminateRotateView*>();
    ASSERT_EQ(views.size(), 1);
    TAminateRotateView* view = views[0];
    EXPECT_TRUE(view->isVisible());
    EXPECT_EQ(view->windowTitle(), "旋转动画");
    // A click on the controller's track picks it, and the open dialog takes it.
    Click({ctrl->Left() + 100, ctrl->Top() + 12});
    EXPECT_EQ(view->findChild<QLineEdit*>("EditAminateCtrl")->text(), ctrl->Text());
    EXPECT_FALSE(ctrl->Active());
    Page().UnSelectALL();
    a->SetSelected(true);
    view->findChild<QPushButton*>("BingBtn")->click();
    EXPECT_EQ(view->findChild<QLineEdit*>("EditAminateObj")->text(), "A");
    for (QAction* item : view->findChildren<QAction*>())
        if (item->text() == "绑定Z轴")
            item->trigger();
    view->findChild<QLineEdit*>("EditAng")->setText("90");
    Shot("anicmd-dialog", view);
    view->findChild<QPushButton*>("BitBtnOk")->click();
    QCoreApplication::processEvents();
    EXPECT_TRUE(Form.findChildren<TAminateRotateView*>().isEmpty());
    ASSERT_EQ(AllOf<TDAminateRotate>(Page()).size(), 1u);
    EXPECT_EQ(AllOf<TDAminateRotate>(Page())[0]->AxisXYZ, "Z轴");

    // Play, half way, pause: the point has turned a quarter of the way and the clock is off.
    const QPoint play(ctrl->Left() + 15, ctrl->Top() + 12);
    EXPECT_FALSE(Form.ViewContext().ClockRunning());
    Click(play);
    ASSERT_TRUE(ctrl->Active());
    EXPECT_TRUE(Form.ViewContext().ClockRunning());
    for (int i = 0; i < 5; ++i)
        Tick(0.1);
    EXPECT_NEAR(ctrl->value, 0.5, 1e-9);
    EXPECT_NEAR(a->Position().toVector3D().length(), 2, 1e-4);
    EXPECT_GT(std::abs(a->Position().y()), 1);
    Shot("anicmd-playing");
    Click(play);
    EXPECT_FALSE(ctrl->Active());
    EXPECT_FALSE(Form.ViewContext().ClockRunning());
    EXPECT_FALSE(Clock().Enabled());
}

TEST_F(AnimationCommandsWindowTest, TheControllerPopupShowsTheControllerItems)
{
    Trigger("AddAminateCtrlN");
    TDAminateCtrl* ctrl = AllOf<TDAminateCtrl>(Page())[0];
    auto* menu = Form.findChild<QMenu*>("PopupMenuAminate");
    ASSERT_NE(menu, nullptr);
    // The popup opens once the handler returned; it is closed as soon as it is shown.
    QObject::connect(menu, &QMenu::aboutToShow, menu,
                     [menu] { QTimer::singleShot(0, menu, &QMenu::close); });
    Click({ctrl->Left() + 100, ctrl->Top() + 12}, Qt::RightButton);
    QCoreApplication::processEvents();
    const auto visible = [menu](const char* name) {
        for (QAction* item : menu->actions())
            if (item->objectName() == QLatin1String(name))
                return item->isVisible();
        return false;
    };
    EXPECT_FALSE(visible("N160"));
    EXPECT_TRUE(visible("AminatePropertyN"));
    EXPECT_TRUE(visible("SetDurationN"));
    EXPECT_TRUE(visible("SetAminateModeN1"));

    // "设定循环区间" opens the loop-interval dialog on the picked controller.
    for (QAction* item : menu->actions())
        if (item->objectName() == "SetLoopValueN")
            item->trigger();
    const auto loops = Form.findChildren<TEditAminateView*>();
    ASSERT_EQ(loops.size(), 1);
    loops[0]->findChild<QLineEdit*>("Edit1")->setText("0.25");
    loops[0]->findChild<QPushButton*>("BitBtnOk")->click();
    EXPECT_EQ(ctrl->MinValue, 0.25);
}
