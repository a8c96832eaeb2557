// "三视图" and "三视图设置" through the real window: the settings window shows the page's
// planes, a change moves them, and closing only hides the window, which comes back.

#include "AppFixture.h"
#include "app/MainForm.h"
#include "app/views/ThreeViewDialogView.h"
#include "model/Page.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QSpinBox>

namespace {

class ThreeViewWindowTest : public ::testing::Test, private TWithApp {
protected:
    ThreeViewWindowTest()
    {
        Form.resize(800, 600);
        Form.show();
        QCoreApplication::processEvents();
    }

    TMainForm Form;
};

TEST_F(ThreeViewWindowTest, SettingsWindowMovesThePlanesAndIsKeptWhenClosed)
{
    QAction* settings = Form.Action("N178");
    ASSERT_NE(settings, nullptr);
    ASSERT_TRUE(settings->isEnabled());
    ASSERT_TRUE(Form.Action("N165")->isEnabled());
    settings->trigger();
    QCoreApplication::processEvents();
    auto* view = Form.findChild<TThreeViewDialogView*>();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->isVisible());
    EXPECT_EQ(view->windowTitle(), "三视图显示调整");
    EXPECT_EQ(view->SpinEdit1->value(), -10); // 主视图: z
    EXPECT_EQ(view->SpinEdit2->value(), -6);  // 俯视图: y
    EXPECT_EQ(view->SpinEdit3->value(), -10); // 左视图: x

    view->SpinEdit2->setValue(-2);
    EXPECT_EQ(Form.Page().xyzView, TVector4f(-10, -2, -10, 0));

    view->close();
    QCoreApplication::processEvents();
    settings->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(Form.findChildren<TThreeViewDialogView*>().size(), 1u);
    EXPECT_TRUE(view->isVisible());
    EXPECT_EQ(view->SpinEdit2->value(), -2);
}

} // namespace
