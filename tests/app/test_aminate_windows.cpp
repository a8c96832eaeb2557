// The colour-animation dialog and the animation list through the real window: a colour
// animation is added through its dialog (the controller picked on the view, the point
// bound, "20%" chosen), played, laid out in "动画管理", and the list follows an undo.

#include "AppFixture.h"
#include "app/GLSceneViewer.h"
#include "app/MainForm.h"
#include "app/views/AminateViews.h"
#include "commands/AnimationWindowCommands.h"
#include "document/History.h"
#include "model/Page.h"
#include "objects/animation/AminateMore.h"
#include "objects/points/Point.h"
#include "support/PageObjects.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>

#include <cstdlib>

namespace {

// Shows a real main form at 900×700, makes it the active window and drains the event queue.
// Dialogs and the view then receive input as they would in a running session.
class AminateWindowsTest : public ::testing::Test, private TWithApp {
protected:
    AminateWindowsTest()
    {
        Form.resize(900, 700);
        Form.show();
        QApplication::setActiveWindow(&Form);
        QCoreApplication::processEvents();
    }

    TGLSceneViewer& View() { return Form.GLSceneViewer1(); }
    TPage& Page() { return Form.Page(); }
    // Builds the event with the viewer-local position and its global equivalent from mapToGlobal.
    // It delivers the event synchronously with sendEvent, so the viewer has handled it by the time
    // Send returns.
    void Send(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held)
    {
        QMouseEvent e(type, at, View().mapToGlobal(at), button, held, Qt::NoModifier);
        QApplication::sendEvent(&View(), &e);
    }
    // Move, press, release, as a user's pointer would produce them. The press lists LeftButton as
    // held, while the release lists no buttons, matching Qt's button state after a release.
    // processEvents then runs whatever the click posted.
    void Click(QPoint at)
    {
        Send(QEvent::MouseMove, at, Qt::NoButton, {});
        Send(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
        Send(QEvent::MouseButtonRelease, at, Qt::LeftButton, {});
        QCoreApplication::processEvents();
    }
    // Returns the last V that findChildren reports and relies on a newly opened dialog coming
    // last. It returns null when no such view exists.
    template <class V>
    V* Newest()
    {
        const auto views = Form.findChildren<V*>();
        return views.isEmpty() ? nullptr : views.last();
    }
    // A failing ASSERT here returns only from this helper. The calling test carries on, with the
    // failure already recorded.
    void Press(QWidget* view, const char* name)
    {
        auto* button = view->findChild<QPushButton*>(name);
        ASSERT_NE(button, nullptr) << name;
        button->click();
        QCoreApplication::processEvents();
    }
    // Does nothing but drain events unless KORVEX_SHOTS names a folder. When it does, the view is
    // repainted first so the framebuffer grab is current, then saved as "<name>_view.png" next to
    // the widget's own "<name>.png".
    void Shot(QWidget* widget, const char* name)
    {
        QCoreApplication::processEvents();
        if (const char* dir = std::getenv("KORVEX_SHOTS")) {
            View().update();
            QCoreApplication::processEvents();
            View().grabFramebuffer().save(QString::fromUtf8(dir) + u'/' + QLatin1String(name) +
                                          "_view.png");
            widget->grab().save(QString::fromUtf8(dir) + u'/' + QLatin1String(name) + ".png");
        }
    }

    // As a member, the form is constructed after the TWithApp base and destroyed before it.
    TMainForm Form;
};

} // namespace

TEST_F(AminateWindowsTest, AColourAnimationIsAddedThroughItsDialogAndLaidOutInTheList)
{
    auto* ctrl = new TDAminateCtrl(&Page());
    Page().Add(ctrl);
    auto* point = new TDPoint(&Page(), 1.0, 1.0, 0.0);
    Page().Add(point);
    Page().UpdateProperty();
    Page().Draw();

    // The dialog opens with the placeholder text in its controller field until a controller is
    // picked.
    ShowAminateColor(Form.Commands());
    auto* view = Newest<TAminateColorDialogView>();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->windowTitle(), "添加颜色动画");
    EXPECT_TRUE(view->isVisible());
    auto* ctrlField = view->findChild<QLineEdit*>("EditAminateCtrl");
    EXPECT_EQ(ctrlField->text(), "在画板中选择或新增动画控制器");

    // The controller is picked on the view: a click on its track.
    Click(QPoint(ctrl->Left() + 150, ctrl->Top() + 12));
    EXPECT_EQ(ctrlField->text(), ctrl->Text());

    // BindButton copies the current selection into the dialog, so the point must be the only
    // selected object when it is pressed.
    Page().UnSelectALL();
    point->SetSelected(true);
    Press(view, "BindButton");
    EXPECT_EQ(view->findChild<QLineEdit*>("EditAminateObj")->text(), point->Text());
    // The percentages map to one minus the fraction: "20%" gives Alpha1 0.8 and "100%" gives
    // Alpha2 0.0, as checked below.
    view->findChild<QComboBox*>("ComboBoxA1")->setCurrentText("20%");
    view->findChild<QComboBox*>("ComboBoxA2")->setCurrentText("100%");
    Shot(view, "colour_dialog");
    // OK may delete the dialog. The QPointer then becomes null, so the check accepts either a
    // deleted or a hidden dialog.
    QPointer<TAminateColorDialogView> alive(view);
    Press(view, "BitBtnOk");
    QCoreApplication::processEvents();
    EXPECT_TRUE(alive.isNull() || !alive->isVisible());

    ASSERT_EQ(AllOf<TDAminateColor>(Page()).size(), 1u);
    TDAminateColor* colour = AllOf<TDAminateColor>(Page())[0];
    EXPECT_FLOAT_EQ(float(colour->Alpha1), 0.8f);
    EXPECT_FLOAT_EQ(float(colour->Alpha2), 0.0f);
    EXPECT_EQ(colour->AminateCtrl.Get(), ctrl);
    ASSERT_EQ(colour->AminateObj.size(), 1u);
    EXPECT_EQ(colour->AminateObj[0].Get(), point);

    // Played to the middle, the point shows the blend.
    ctrl->value = 0.5;
    Page().Draw();
    // Halfway between Alpha1 0.8 and Alpha2 0.0 is (0.8 + 0.0) / 2 = 0.4.
    EXPECT_NEAR(point->Alpha(), 0.4, 1e-6);
    Shot(&View(), "colour_played");

    // "动画管理" on the controller: one row; "之后" with a second animation.
    ShowAminateColor(Form.Commands());
    auto* second = Newest<TAminateColorDialogView>();
    // This time the controller is handed to the dialog directly instead of being picked with a
    // click on the view.
    second->SetSelectObj(ctrl);
    Page().UnSelectALL();
    point->SetSelected(true);
    Press(second, "BindButton");
    Press(second, "BitBtnOk");
    ASSERT_EQ(AllOf<TDAminateColor>(Page()).size(), 2u);

    ASSERT_TRUE(ShowAnimationWindow(Form.Commands(), ctrl));
    auto* list = Newest<TAminateListView>();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->windowTitle(), "动画管理");
    QTableWidget* grid = list->Grid();
    ASSERT_EQ(grid->rowCount(), 2);
    EXPECT_EQ(grid->horizontalHeaderItem(0)->text(), "动画名称");
    // The range (0, 0, 1, 3) covers rows 0 to 1 and columns 0 to 3, which selects both animations.
    grid->setCurrentCell(0, 1);
    grid->setRangeSelected(QTableWidgetSelectionRange(0, 0, 1, 3), true);
    // Cleared so the later check shows that the list's edits, and nothing earlier, marked the page
    // modified.
    Page().Modified = false;
    auto* start = list->findChild<QLineEdit*>("Edit1");
    // Row 0 gets the interval 0 to 0.4. State.Row names the row being edited, and invoking
    // editingFinished by name acts as if the user had pressed Enter in the end field.
    start->setText("0");
    auto* end = list->findChild<QLineEdit*>("Edit2");
    end->setText("0.4");
    list->Dialog().State.Row = 0;
    QMetaObject::invokeMethod(end, "editingFinished");
    QCoreApplication::processEvents();
    // Both rows are selected again before ButtonAfter is pressed.
    grid->setRangeSelected(QTableWidgetSelectionRange(0, 0, 1, 3), true);
    Press(list, "ButtonAfter");
    // After ButtonAfter, row 1 starts where row 0 now ends, at 0.4, and runs to 0.8. Column 1 of
    // the grid shows that start.
    const TDAminateColor* later =
        dynamic_cast<TDAminateColor*>(list->Dialog().State.Rows[1].Obj.Get());
    ASSERT_NE(later, nullptr);
    EXPECT_DOUBLE_EQ(later->MinValue, 0.4);
    EXPECT_DOUBLE_EQ(later->MaxValue, 0.8);
    EXPECT_EQ(grid->item(1, 1)->text(), "0.4");
    EXPECT_TRUE(Page().Modified);
    Shot(list, "animation_list");

    // An undo that takes the second animation away: the list follows.
    Form.History().Restore(-1);
    QTest::qWait(400);
    ASSERT_TRUE(list->isVisible());
    EXPECT_EQ(grid->rowCount(), 1);
}

TEST_F(AminateWindowsTest, MoveShowHideAndViewAnimationsAreMadeThroughTheirWindows)
{
    auto* ctrl = new TDAminateCtrl(&Page());
    Page().Add(ctrl);
    auto* point = new TDPoint(&Page(), 1.0, 1.0, 0.0);
    Page().Add(point);
    Page().UpdateProperty();
    Page().Draw();
    const QPoint onTrack(ctrl->Left() + 150, ctrl->Top() + 12);

    ShowAminateMove(Form.Commands());
    auto* move = Newest<TAminateMoveDialogView>();
    ASSERT_NE(move, nullptr);
    EXPECT_EQ(move->windowTitle(), "编辑平移（旋转）点");
    Click(onTrack);
    EXPECT_EQ(move->findChild<QLineEdit*>("EditAminateCtrl")->text(), ctrl->Text());
    Page().UnSelectALL();
    point->SetSelected(true);
    Press(move, "BindButton");
    move->findChild<QLineEdit*>("xEdit")->setText("2");
    move->findChild<QLineEdit*>("yEdit")->setText("0");
    Shot(move, "move_dialog");
    Press(move, "BitBtnOk");
    ASSERT_EQ(AllOf<TDAminateMove>(Page()).size(), 1u);
    EXPECT_EQ(AllOf<TDAminateMove>(Page())[0]->dx, 2);

    ShowAminateVisible(Form.Commands());
    auto* visible = Newest<TAminateVisibleDialogView>();
    ASSERT_NE(visible, nullptr);
    // The page's first controller is bound at once, the interval proposed behind its
    // animations.
    EXPECT_EQ(visible->findChild<QLineEdit*>("EditAminateCtrl")->text(), ctrl->Text());
    EXPECT_EQ(visible->findChild<QLineEdit*>("EditActiveMin")->text(), "1");
    visible->findChild<QLineEdit*>("EditActiveMin")->setText("0.5");
    Page().UnSelectALL();
    point->SetSelected(true);
    Press(visible, "BindButton");
    Shot(visible, "visible_dialog");
    Press(visible, "BitBtnOk");
    ASSERT_EQ(AllOf<TDAminateVisible>(Page()).size(), 1u);
    EXPECT_EQ(AllOf<TDAminateVisible>(Page())[0]->MinValue, 0.5);

    ShowAminateGlobal(Form.Commands());
    auto* global = Newest<TAminateGlobalView>();
    ASSERT_NE(global, nullptr);
    EXPECT_EQ(global->windowTitle(), "全局动画");
    Click(onTrack);
    EXPECT_EQ(global->findChild<QLineEdit*>("EditAminateCtrl")->text(), ctrl->Text());
    global->findChild<QLineEdit*>("EditAng")->setText("50");
    for (QRadioButton* radio : global->findChildren<QRadioButton*>())
        if (radio->text() == "放大")
            radio->setChecked(true);
    Shot(global, "global_window");
    Press(global, "Button1");
    ASSERT_EQ(AllOf<TDAminateGlobal>(Page()).size(), 1u);
    EXPECT_EQ(AllOf<TDAminateGlobal>(Page())[0]->RotateType, "放大");

    // Played forward and back: the point and the view return.
    const float scale = Form.ViewContext().ZoomScale();
    ctrl->value = 1;
    Page().Draw();
    EXPECT_FLOAT_EQ(point->Position().x(), 3);
    EXPECT_TRUE(point->Visible()); // shown inside 0.5..1
    Shot(&View(), "played_to_end");
    ctrl->value = 0;
    Page().Draw();
    EXPECT_FLOAT_EQ(point->Position().x(), 1);
    EXPECT_FALSE(point->Visible());
    EXPECT_EQ(Form.ViewContext().ZoomScale(), scale);
}
