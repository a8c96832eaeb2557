// The lesson of the three perpendiculars in the real main window: its upright plane PAO
// stands across the y axis, where rounding tilts its normal by a hair. The button "隐藏平面PAO"
// takes the plane's face away and gives it back: the picture changes over the whole face
// each time. With KORVEX_SHOTS set the frames are saved there.

#include "AppFixture.h"
#include "app/GLSceneViewer.h"
#include "app/MainForm.h"
#include "app/views/ExampleView.h"
#include "model/Page.h"
#include "objects/animation/Button.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QTabWidget>
#include <QTableWidget>

namespace {

class UprightPlaneWindowTest : public ::testing::Test, private TWithApp {
protected:
    UprightPlaneWindowTest() { ShowActive(Form, {1000, 720}); }
    TGLSceneViewer& View() { return Form.GLSceneViewer1(); }
    // The view drawn anew.
    QImage Shot(const QString& name)
    {
        View().update();
        return ViewShot(View(), name);
    }
    void Click(QPoint at)
    {
        for (auto [type, button, held] :
             {std::tuple{QEvent::MouseMove, Qt::NoButton, Qt::MouseButtons()},
              std::tuple{QEvent::MouseButtonPress, Qt::LeftButton,
                         Qt::MouseButtons(Qt::LeftButton)},
              std::tuple{QEvent::MouseButtonRelease, Qt::LeftButton, Qt::MouseButtons()}}) {
            QMouseEvent e(type, at, View().mapToGlobal(at), button, held, Qt::NoModifier);
            QApplication::sendEvent(&View(), &e);
        }
        QCoreApplication::processEvents();
    }

    TMainForm Form;
};

// Pixels that differ between two pictures of the same size.
int Changed(const QImage& a, const QImage& b)
{
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            n += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
    return n;
}

} // namespace

TEST_F(UprightPlaneWindowTest, TheButtonHidesAndShowsTheWholeFaceOfTheUprightPlane)
{
    auto* examples = OpenExamples(Form);
    ASSERT_NE(examples, nullptr);
    ASSERT_NO_FATAL_FAILURE(ClickExampleRow(*examples, 3, QStringLiteral("三垂线线定理")));
    examples->close();

    TDButtonVisible* button = nullptr;
    for (TShapeObj* obj : Form.Page().Objects())
        if (auto* b = dynamic_cast<TDButtonVisible*>(obj);
            b && b->DisplayText().contains(QStringLiteral("平面PAO")))
            button = b;
    ASSERT_NE(button, nullptr);
    const QPoint body(button->Left() + 60, button->Top() + 15);

    const QImage shown = Shot(QStringLiteral("upright_plane_shown"));
    Click(body);
    const QImage hidden = Shot(QStringLiteral("upright_plane_hidden"));
    // The face covers some two hundred by two hundred pixels; the button's caption alone
    // changes a few hundred.
    EXPECT_GT(Changed(shown, hidden), 10000);
    Click(body);
    EXPECT_EQ(Changed(shown, Shot(QStringLiteral("upright_plane_shown_again"))), 0);
}
