// A message a dialog raises belongs to that dialog: its box is the dialog's child, and
// once the user has closed it with Enter the keyboard is back in the dialog, in the field
// it was in, so Esc closes the dialog (and never reaches the main window's full screen).
// Through the real window; the keys go where the window system sends them: to the widget
// with the keyboard focus, or to the active window when no widget has it.

#include "AppFixture.h"
#include "app/MainForm.h"
#include "model/Page.h"
#include "objects/animation/AminateCtrl.h"
#include "objects/points/Point.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTest>

#include <functional>

namespace {

class DialogMessageFocusWindowTest : public ::testing::Test, private TWithApp {
protected:
    DialogMessageFocusWindowTest()
    {
        Form.resize(800, 600);
        Form.show();
        QApplication::setActiveWindow(&Form);
        QCoreApplication::processEvents();
    }
    ~DialogMessageFocusWindowTest() override
    {
        QCoreApplication::processEvents();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != &Form && w->isVisible() && qobject_cast<QDialog*>(w))
                w->close();
        QCoreApplication::processEvents();
    }

    TPage& Page() { return Form.Page(); }
    static QMessageBox* ShownBox()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible())
                return box;
        return nullptr;
    }
    // A key pressed on the keyboard: it goes to the widget with the focus, else to the
    // active window; false when no window takes keys.
    static bool Press(Qt::Key key)
    {
        QWidget* target = QApplication::focusWidget();
        if (!target)
            target = QApplication::activeWindow();
        if (!target)
            return false;
        QTest::keyClick(target, key);
        QCoreApplication::processEvents();
        return true;
    }

    TMainForm Form;
};

// A modeless dialog, how it is opened, and the field in which the user types what it
// refuses (null: its defaults are refused as they are).
struct TRefusal {
    const char* Name;
    const char* Window;
    std::function<void()> Open;
    const char* Field;
    const char* Typed;
};

TEST_F(DialogMessageFocusWindowTest, AfterAMessageTheKeyboardIsBackInTheDialogAndEscClosesIt)
{
    auto* ctrl = new TDAminateCtrl(&Page());
    Page().Add(ctrl);
    auto* a = new TDPoint(&Page(), 1, 1, 0);
    a->SetText(QStringLiteral("A"));
    Page().Add(a);
    Page().UpdateProperty();
    Page().Draw();

    const TRefusal cases[] = {
        // An empty formula.
        {"计算", "Custom_2DCurveForm", [&] { Form.ShowCaculateDialog(nullptr); }, nullptr, nullptr},
        // No controller chosen.
        {"变量", "AddVarForm", [&] { Form.Action("N11")->trigger(); }, nullptr, nullptr},
        {"设定循环区间", "EditAminateForm", [&] { Form.ShowEditAminateDialog(ctrl); }, "Edit1",
         "abc"},
        {"旋转动画", "AminateRotateForm", [&] { Form.ShowAminateRotateDialog(nullptr); }, nullptr,
         nullptr},
        {"平移", "MoveForm",
         [&] {
             Page().UnSelectALL();
             a->SetSelected(true);
             Form.ShowMoveDialog(nullptr);
         },
         "xEdit", "abc"},
        {"创建曲面", "PlaneCurveForm", [&] { Form.ShowRuledSurfaceDialog(nullptr); }, nullptr,
         nullptr},
        {"创建旋转体", "RotateCubeForm", [&] { Form.ShowRevolutionDialog(nullptr); }, nullptr,
         nullptr},
    };
    // Once more with the main window in full screen: Esc closes the dialog and leaves the
    // full screen as it is.
    for (const bool fullScreen : {false, true}) {
        if (fullScreen) {
            Form.Action("ID_VIEW_FULLSCREEN")->trigger();
            QCoreApplication::processEvents();
            ASSERT_TRUE(Form.isFullScreen());
        }
        for (const TRefusal& dialog : cases) {
            SCOPED_TRACE(std::string(dialog.Name) + (fullScreen ? " (full screen)" : ""));
            dialog.Open();
            QPointer<QWidget> view;
            ASSERT_TRUE(QTest::qWaitFor(
                [&] {
                    view = ShownWindow(dialog.Window);
                    return view && view->isActiveWindow();
                },
                3000));
            if (dialog.Field) {
                auto* field = view->findChild<QLineEdit*>(dialog.Field);
                ASSERT_NE(field, nullptr);
                field->setFocus();
                field->selectAll();
                QTest::keyClicks(field, dialog.Typed);
            }
            QPointer<QWidget> typing = QApplication::focusWidget();
            ASSERT_TRUE(typing);
            ASSERT_EQ(typing->window(), view);

            ASSERT_TRUE(Press(Qt::Key_Return));
            QPointer<QMessageBox> box;
            ASSERT_TRUE(QTest::qWaitFor(
                [&] {
                    box = ShownBox();
                    return box != nullptr;
                },
                3000))
                << "no message";
            EXPECT_EQ(box->parentWidget(), view.data()) << "the message is not the dialog's";
            EXPECT_TRUE(QTest::qWaitFor([&] { return box && box->isActiveWindow(); }, 3000));
            ASSERT_TRUE(view && view->isVisible()) << "a refused commit closed the dialog";

            ASSERT_TRUE(Press(Qt::Key_Return));
            EXPECT_TRUE(QTest::qWaitFor([&] { return !box || !box->isVisible(); }, 3000));
            EXPECT_TRUE(QTest::qWaitFor([&] { return view && view->isActiveWindow(); }, 3000))
                << "the dialog did not get the keyboard back";
            EXPECT_EQ(QApplication::focusWidget(), typing.data());

            const bool pressed = Press(Qt::Key_Escape);
            EXPECT_TRUE(pressed) << "Esc reached no window";
            EXPECT_TRUE(QTest::qWaitFor([&] { return !view || !view->isVisible(); }, 1000))
                << "Esc left the dialog open";
            EXPECT_EQ(Form.isFullScreen(), fullScreen);
            if (view)
                view->close();
            QCoreApplication::processEvents();
            Page().UnSelectALL();
        }
    }
    Form.Action("ID_VIEW_FULLSCREEN")->trigger();
}

} // namespace
