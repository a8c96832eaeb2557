// The curve and computed-expression dialog through the real window: the f(x) button opens
// it, formulas are typed into its fields, "确定" makes the graphs, and the document is
// saved and opened again with all of them.

#include "AppFixture.h"
#include "app/MainForm.h"
#include "app/views/CurveDialogView.h"
#include "app/views/FormulaBuilderView.h"
#include "document/Document.h"
#include "model/Page.h"
#include "objects/curves/Curve.h"
#include "objects/curves/FormulaPanel.h"
#include "objects/curves/Implicit.h"
#include "objects/panels/Caculate.h"
#include "support/PageObjects.h"

#include <gtest/gtest.h>

#include <cmath>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

namespace {

class CurveDialogWindowTest : public ::testing::Test, private TWithApp {
protected:
    CurveDialogWindowTest()
    {
        Form.resize(800, 600);
        Form.show();
        QApplication::setActiveWindow(&Form);
        QCoreApplication::processEvents();
    }

    // The f(x) button's dialog.
    TCurveDialogView* OpenByButton()
    {
        auto* button = Form.findChild<QToolButton*>("ToolButton37");
        EXPECT_NE(button, nullptr);
        EXPECT_TRUE(button->isEnabled());
        button->click();
        QCoreApplication::processEvents();
        return Newest();
    }
    TCurveDialogView* Newest()
    {
        const auto views = Form.findChildren<TCurveDialogView*>();
        return views.isEmpty() ? nullptr : views.last();
    }
    void Kind(TCurveDialogView* view, const QString& item)
    {
        for (QAction* action : view->findChildren<QAction*>())
            if (action->text() == item)
                action->trigger();
    }
    void Type(TCurveDialogView* view, const char* name, const QString& text)
    {
        auto* edit = view->findChild<QLineEdit*>(name);
        ASSERT_NE(edit, nullptr) << name;
        edit->setFocus();
        edit->setText(text);
    }
    void Ok(TCurveDialogView* view)
    {
        view->findChild<QPushButton*>("BitBtnOk")->click();
        QCoreApplication::processEvents();
    }

    TMainForm Form;
};

} // namespace

TEST_F(CurveDialogWindowTest, GraphsAndAValueAreMadeEditedSavedAndOpenedAgain)
{
    TCurveDialogView* view = OpenByButton();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->windowTitle(), "自定义曲线");
    Type(view, "Edity", "x^2/4");
    Ok(view);
    ASSERT_EQ(AllOf<TD2Curve>(Form.Page()).size(), 1u);
    TD2Curve* parabola = AllOf<TD2Curve>(Form.Page())[0];
    EXPECT_FALSE(parabola->pv.empty());
    EXPECT_TRUE(parabola->FunPanel);

    view = OpenByButton();
    Kind(view, "ρ=f(θ)");
    Type(view, "Edity", "2*sin(3θ)");
    Ok(view);

    view = OpenByButton();
    Kind(view, "参数方程3D");
    for (QPushButton* b : view->findChildren<QPushButton*>())
        if (b->text() == "示例1")
            b->click();
    Ok(view);

    view = OpenByButton();
    Kind(view, "隐函数f(x,y)=a");
    Type(view, "EditFxy", "x^2+y^2=4");
    Ok(view);

    ASSERT_EQ(AllOf<TD2Edge>(Form.Page()).size(), 1u);
    EXPECT_FALSE(AllOf<TD2Edge>(Form.Page())[0]->L.empty());

    // Editing the parabola.
    Form.ShowCurveDialog(parabola);
    view = Newest();
    EXPECT_EQ(view->findChild<QLineEdit*>("Edity")->text(), "x^2/4");
    Type(view, "Edity", "x^2/2");
    Ok(view);
    EXPECT_EQ(parabola->Expression, "x^2/2");

    // "计算" in the menu "变量".
    QAction* caculate = Form.findChild<QAction*>("N71");
    ASSERT_NE(caculate, nullptr);
    EXPECT_TRUE(caculate->isEnabled());
    caculate->trigger();
    QCoreApplication::processEvents();
    view = Newest();
    EXPECT_EQ(view->windowTitle(), "计算");
    Type(view, "EditVarName", "s");
    Type(view, "EditFormu", "1+2");
    Ok(view);
    ASSERT_EQ(AllOf<TDCaculate>(Form.Page()).size(), 1u);
    EXPECT_TRUE(Form.findChildren<TCurveDialogView*>().isEmpty());

    QTemporaryDir dir;
    const QString file = dir.filePath("graphs.kvx");
    ASSERT_TRUE(Form.Document().Save(file));
    TMainForm reader;
    reader.CommandLineFile = file;
    reader.show();
    QApplication::setActiveWindow(&reader);
    QCoreApplication::processEvents();
    const auto curves = AllOf<TD2Curve>(reader.Page());
    ASSERT_EQ(curves.size(), 4u);
    QStringList kinds;
    for (TD2Curve* c : curves)
        kinds << c->funtype;
    EXPECT_EQ(kinds, QStringList({"直角坐标方程1", "极坐标方程", "参数方程3D", "隐函数"}));
    EXPECT_EQ(curves[0]->Expression, "x^2/2");
    EXPECT_EQ(AllOf<TDPanelFormu>(reader.Page()).size(), 4u);
    EXPECT_EQ(AllOf<TDCaculate>(reader.Page()).size(), 1u);
}

TEST_F(CurveDialogWindowTest, TheBuilderWritesIntoTheFieldItWasOpenedOn)
{
    TCurveDialogView* view = OpenByButton();
    Type(view, "Edity", "2*");
    view->findChild<QLineEdit*>("Edity")->setCursorPosition(2);
    QToolButton* builderButton = nullptr;
    for (QToolButton* b : view->findChildren<QToolButton*>())
        if (b->text() == "…" &&
            b->parentWidget() == view->findChild<QLineEdit*>("Edity")->parentWidget())
            builderButton = b;
    ASSERT_NE(builderButton, nullptr);
    builderButton->click();
    QCoreApplication::processEvents();
    auto* builder = Form.findChild<TFormulaBuilderView*>();
    ASSERT_NE(builder, nullptr);
    EXPECT_EQ(builder->findChild<QLineEdit*>("FormuEdit")->text(), "2*");
    for (QAction* action : builder->findChildren<QAction*>())
        if (action->text() == "sqrt")
            action->trigger();
    EXPECT_EQ(builder->findChild<QLineEdit*>("FormuEdit")->text(), "2*sqrt(x)");
    builder->findChild<QPushButton*>("BitBtnOk")->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(view->findChild<QLineEdit*>("Edity")->text(), "2*sqrt(x)");
}

// "sinx", as Chinese textbooks write it, typed into the f(x) dialog and taken with Enter,
// draws the sine: the curve passes above the axis right of the origin and below it on the
// left, not along the axis.
TEST_F(CurveDialogWindowTest, SinxTypedIntoTheDialogDrawsTheSine)
{
    TCurveDialogView* view = OpenByButton();
    ASSERT_NE(view, nullptr);
    auto* edit = view->findChild<QLineEdit*>("Edity");
    ASSERT_NE(edit, nullptr);
    edit->setFocus();
    edit->clear();
    // Typed into the field and taken with Enter there (the keys go to the field itself, so
    // another test's window taking the server's focus does not matter).
    QTest::keyClicks(edit, "sinx");
    QTest::keyClick(edit, Qt::Key_Return);
    QCoreApplication::processEvents();
    ASSERT_EQ(AllOf<TD2Curve>(Form.Page()).size(), 1u);
    EXPECT_EQ(AllOf<TD2Curve>(Form.Page())[0]->Expression, "sinx");
    Form.GLSceneViewer1().update();
    const QImage shot = ViewShot(Form.GLSceneViewer1(), "sinx");
    // Whether the curve's dark line passes within 2 pixels of the world point (x, y).
    const auto dark = [&](float x, float y) {
        const QPoint at = ViewPixel(Form, x, y);
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx)
                if (qGray(shot.pixel(at + QPoint(dx, dy))) < 110)
                    return true;
        return false;
    };
    for (const float x : {-2.5f, -1.5f, -0.5f, 0.5f, 1.5f, 2.5f}) {
        EXPECT_TRUE(dark(x, std::sin(x))) << "on the sine at x = " << x;
        EXPECT_FALSE(dark(x, -std::sin(x))) << "off the sine at x = " << x;
    }
}
