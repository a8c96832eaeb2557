// The variable and value-button dialogs through the real window: "添加变量" in the menu
// "变量" opens the variable dialog, a controller picked on the view binds it, "确定"
// makes the variable; the button dialog binds the variable the same way. The document
// is saved and opened again with both.

#include "AppFixture.h"
#include "app/GLSceneViewer.h"
#include "app/MainForm.h"
#include "app/views/ButtonDialogView.h"
#include "app/views/SolidDialogView.h"
#include "app/views/TransformDialogViews.h"
#include "app/views/VarDialogView.h"
#include "commands/CommandDialogServices.h"
#include "document/Document.h"
#include "model/Page.h"
#include "objects/animation/AminateCtrl.h"
#include "objects/animation/Button.h"
#include "objects/constructions/ConstructedPoints.h"
#include "objects/constructions/SpacePoints.h"
#include "objects/solids/Solids.h"
#include "support/PageObjects.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>

#include <QMouseEvent>

#include <cstdlib>
#include <tuple>

namespace {

// Each test drives dialogs through one shown, active main window. Picks are synthetic mouse events
// on the scene view at a panel's screen position.
class ConstructionDialogsWindowTest : public ::testing::Test, private TWithApp {
protected:
    ConstructionDialogsWindowTest()
    {
        Form.resize(800, 600);
        Form.show();
        QApplication::setActiveWindow(&Form);
        QCoreApplication::processEvents();
    }

    void Type(QWidget* view, const char* name, const QString& text)
    {
        // A missing field fails the test and returns from this helper without typing.
        auto* edit = view->findChild<QLineEdit*>(name);
        ASSERT_NE(edit, nullptr) << name;
        edit->setText(text);
    }
    // A click with the select tool on a panel's text, away from a controller's buttons.
    void Pick(const TDPanel* panel, int dx)
    {
        TGLSceneViewer& view = Form.GLSceneViewer1();
        // The panel's Left and Top serve directly as view pixels. The click lands 8 pixels below
        // the top edge and dx pixels to the right of the left edge.
        const QPoint at(panel->Left() + dx, panel->Top() + 8);
        for (auto [type, button, held] :
             {std::tuple{QEvent::MouseMove, Qt::NoButton, Qt::MouseButtons{}},
              {QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton},
              {QEvent::MouseButtonRelease, Qt::LeftButton, Qt::MouseButtons{}}}) {
            QMouseEvent e(type, at, view.mapToGlobal(at), button, held, Qt::NoModifier);
            QApplication::sendEvent(&view, &e);
        }
        QCoreApplication::processEvents();
    }
    void Shot(QWidget* view, const char* name)
    {
        // Grabs the widget itself rather than the GL framebuffer, and only when KORVEX_SHOTS names
        // a directory.
        if (const char* dir = std::getenv("KORVEX_SHOTS"))
            view->grab().save(QString::fromUtf8(dir) + u'/' + QLatin1String(name) + ".png");
    }

    TMainForm Form;
};

} // namespace

TEST_F(ConstructionDialogsWindowTest, AVariableAndAButtonAreMadeFromTheMenuAndPicks)
{
    auto* ctrl = new TDAminateCtrl(&Form.Page());
    Form.Page().Add(ctrl);

    QAction* addVar = Form.findChild<QAction*>("N11");
    ASSERT_NE(addVar, nullptr);
    EXPECT_TRUE(addVar->isEnabled());
    addVar->trigger();
    QCoreApplication::processEvents();
    auto* view = Form.findChild<TVarDialogView*>();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->isVisible());
    EXPECT_EQ(view->windowTitle(), "变量");
    // Before any pick, the controller field shows its prompt text instead of an object.
    EXPECT_EQ(view->findChild<QLineEdit*>("Edit4")->text(), "在画板中选择动画控制器");
    // The controller is placed and the page redrawn before the pick, so the click at Left + 120,
    // Top + 8 lands where the controller is drawn.
    ctrl->SetLeft(20);
    ctrl->SetTop(40);
    Form.Page().UpdateProperty();
    Form.Page().Draw();
    Pick(ctrl, 120);
    EXPECT_EQ(view->findChild<QLineEdit*>("Edit4")->text(), ctrl->Text());
    // Edit1 is the name and Edit2 and Edit3 are the range, as the checks on VarName "v" and
    // MaxValue 10 show.
    Type(view, "Edit1", "v");
    Type(view, "Edit2", "0");
    Type(view, "Edit3", "10");
    Shot(view, "var-dialog");
    view->findChild<QPushButton*>("BitBtnOk")->click();
    QCoreApplication::processEvents();
    ASSERT_EQ(AllOf<TDVar>(Form.Page()).size(), 1u);
    TDVar* var = AllOf<TDVar>(Form.Page())[0];
    EXPECT_EQ(var->MaxValue, 10);
    EXPECT_TRUE(Form.findChildren<TVarDialogView*>().isEmpty());

    Form.ShowButtonDialog(nullptr);
    QCoreApplication::processEvents();
    auto* button = Form.findChild<TButtonDialogView*>();
    ASSERT_NE(button, nullptr);
    // Picking the variable's panel binds it to the open button dialog. The caption "v=5" is then
    // built from the variable's name and the typed value.
    Pick(var, 10);
    Type(button, "Edit1", "5");
    EXPECT_EQ(button->findChild<QLineEdit*>("EditCaption")->text(), "v=5");
    // The range label shows the variable's 0 and 10 with two decimals.
    EXPECT_EQ(button->findChild<QLabel*>("Label6")->text(), "0.00~10.00之间");
    Shot(button, "button-dialog");
    button->findChild<QPushButton*>("BitBtnOk")->click();
    QCoreApplication::processEvents();
    ASSERT_EQ(AllOf<TDButtonValue>(Form.Page()).size(), 1u);

    QTemporaryDir dir;
    const QString file = dir.filePath("var.kvx");
    ASSERT_TRUE(Form.Document().Save(file));
    TMainForm reader;
    reader.CommandLineFile = file;
    reader.show();
    QApplication::setActiveWindow(&reader);
    QCoreApplication::processEvents();
    ASSERT_EQ(AllOf<TDVar>(reader.Page()).size(), 1u);
    EXPECT_EQ(AllOf<TDVar>(reader.Page())[0]->VarName, "v");
    const auto buttons = AllOf<TDButtonValue>(reader.Page());
    ASSERT_EQ(buttons.size(), 1u);
    EXPECT_EQ(buttons[0]->Value, 5);
    EXPECT_EQ(buttons[0]->DisplayText(), "v=5");
    // After reloading, the button's controller must again resolve to a TDVar, not only keep its
    // value and caption.
    EXPECT_TRUE(dynamic_cast<TDVar*>(buttons[0]->ButtonCtrl()));
}

TEST_F(ConstructionDialogsWindowTest, ASolidIsResizedAndAPointCopiedThroughTheirDialogs)
{
    auto* pyramid = new TDLengZhui(&Form.Page());
    Form.Page().Add(pyramid);
    Form.ShowSolidDialog(pyramid);
    QCoreApplication::processEvents();
    auto* solid = Form.findChild<TSolidDialogView*>();
    ASSERT_NE(solid, nullptr);
    auto* sides = solid->findChild<QComboBox*>("ComboBox4");
    ASSERT_NE(sides, nullptr);
    // A new pyramid starts with 5 sides. Choosing "4" and pressing OK must change n on the same
    // object.
    EXPECT_EQ(sides->currentText(), "5");
    sides->setCurrentText("4");
    Shot(solid, "solid-dialog");
    solid->findChild<QPushButton*>("BitBtnOk")->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(pyramid->n, 4);
    EXPECT_TRUE(Form.findChildren<TSolidDialogView*>().isEmpty());

    auto* a = new TDPoint(&Form.Page(), 1, 1, 0);
    Form.Page().Add(a);
    a->SetSelected(true);
    QAction* move = Form.findChild<QAction*>("ID_TRANSLATE_MOVE");
    // The menu action is used when it exists and is enabled; otherwise the dialog is opened
    // directly. Either way the single TMoveDialogView found below is driven.
    if (move && move->isEnabled())
        move->trigger();
    else
        Form.ShowMoveDialog(nullptr);
    QCoreApplication::processEvents();
    auto* mover = Form.findChild<TMoveDialogView*>();
    ASSERT_NE(mover, nullptr);
    EXPECT_EQ(mover->windowTitle(), "加平移（旋转）点");
    Type(mover, "xEdit", "2");
    Type(mover, "yEdit", "0");
    Shot(mover, "move-dialog");
    // Button1 makes a translated copy: (1, 1) plus (2, 0) gives (3, 1).
    mover->findChild<QPushButton*>("Button1")->click();
    QCoreApplication::processEvents();
    ASSERT_EQ(AllOf<TDPointTranslate>(Form.Page()).size(), 1u);
    EXPECT_EQ(AllOf<TDPointTranslate>(Form.Page())[0]->Position(), TVector4f(3, 1, 0, 0));
    // The dialog stays for further copies until it is closed.
    EXPECT_TRUE(mover->isVisible());
    // The close button is found by its caption, because it is not looked up by object name.
    for (QPushButton* b : mover->findChildren<QPushButton*>())
        if (b->text() == "关闭")
            b->click();
    QCoreApplication::processEvents();
    EXPECT_TRUE(Form.findChildren<TMoveDialogView*>().isEmpty());
}

TEST_F(ConstructionDialogsWindowTest, TheRotationDialogMakesItsCopiesAndStaysOpen)
{
    auto* centre = new TDPoint(&Form.Page(), 0, 0, 0);
    auto* a = new TDPoint(&Form.Page(), 2, 0, 0);
    Form.Page().Add(centre);
    Form.Page().Add(a);
    a->SetSelected(true);
    // Shown without its modal loop, so the test can press its buttons.
    TCommandDialogServices services(Form.Commands());
    auto* view = new TRotateDialogView(&Form, services, [] {});
    // The centre is passed as the second argument, so the selected point a is rotated about (0,
    // 0).
    view->Load(nullptr, centre);
    view->show();
    QCoreApplication::processEvents();
    EXPECT_EQ(view->windowTitle(), "旋转（缩放）");
    // An angle of 90 with 3 copies takes (2, 0) to (0, 2), (-2, 0) and (0, -2), so the last copy
    // found has y = -2.
    Type(view, "Edit1", "90");
    view->findChild<QSpinBox*>("SpinEdit1")->setValue(3);
    Shot(view, "rotate-dialog");
    view->findChild<QPushButton*>("Button1")->click();
    QCoreApplication::processEvents();
    const auto copies = AllOf<TDPointRotate>(Form.Page());
    ASSERT_EQ(copies.size(), 3u);
    EXPECT_NEAR(copies[2]->Position().y(), -2, 1e-5);
    EXPECT_TRUE(view->isVisible());
    // Rejecting closes the dialog, which stays open after making copies.
    view->reject();
    QCoreApplication::processEvents();
}
