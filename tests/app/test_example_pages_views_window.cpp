// An example page in the real main window, in the view it opens in and switched through the
// view menu: the torus lesson draws its circle in the 3D view it opens in, and its torus as
// the controller runs, in each view mode. With KORVEX_SHOTS set the frames are saved there.

#include "AppFixture.h"
#include "app/GLSceneViewer.h"
#include "app/MainForm.h"
#include "app/views/ExampleView.h"
#include "model/Page.h"
#include "objects/animation/AminateCtrl.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QTabWidget>
#include <QTableWidget>

#include <cstdlib>
#include <functional>

namespace {

class ExamplePagesViewsWindowTest : public ::testing::Test, private TWithApp {
protected:
    ExamplePagesViewsWindowTest()
    {
        Form.resize(1000, 720);
        Form.show();
        QApplication::setActiveWindow(&Form);
        QCoreApplication::processEvents();
    }
    QImage Shot(const QString& name)
    {
        Form.GLSceneViewer1().update();
        QCoreApplication::processEvents();
        const QImage image = Form.GLSceneViewer1().grabFramebuffer();
        if (const char* dir = std::getenv("KORVEX_SHOTS"))
            image.save(QString::fromUtf8(dir) + u'/' + name + QStringLiteral(".png"));
        return image;
    }
    // Picks a view mode from the view menu as the user does.
    void ViewMenu(const char* item)
    {
        Form.findChild<QAction*>(QString::fromLatin1(item))->trigger();
        QCoreApplication::processEvents();
    }
    // Every controller of the page at value, then the page's draw pass.
    void PlayTo(double value)
    {
        TPage& page = Form.Page();
        for (TShapeObj* obj : page.Objects())
            if (auto* ctrl = dynamic_cast<TDAminateCtrl*>(obj))
                ctrl->value = value;
        page.Draw();
        page.Draw();
    }

    TMainForm Form;
};

// Pixels of the image that pass the test.
int Count(const QImage& image, const std::function<bool(QColor)>& test)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += test(image.pixelColor(x, y)) ? 1 : 0;
    return n;
}

// The circle's dark red pen.
bool CircleRed(QColor c)
{
    return c.red() > 140 && c.green() < 90 && c.blue() < 90;
}

// Neither the cream background nor a grey of the texts, the segment and the points.
bool Coloured(QColor c)
{
    const int spread =
        std::max({c.red(), c.green(), c.blue()}) - std::min({c.red(), c.green(), c.blue()});
    return spread > 40 && !(c.red() > 245 && c.green() > 240 && c.blue() > 225);
}

} // namespace

TEST_F(ExamplePagesViewsWindowTest, TheTorusLessonDrawsItsCircleAndTorusInTheViewItOpensIn)
{
    TExampleForm* examples = OpenExamples(Form);
    ASSERT_NE(examples, nullptr);
    ClickExampleRow(*examples, 3, QStringLiteral("圆环的形成"));
    ASSERT_TRUE(Form.Page().is3D());
    EXPECT_FALSE(Form.Page().YUp);
    const QImage opened = Shot(QStringLiteral("torus_3d_start"));
    EXPECT_GT(Count(opened, CircleRed), 100) << "the circle in the 3D view it opens in";
    PlayTo(0.5);
    const QImage half = Shot(QStringLiteral("torus_3d_half"));
    EXPECT_GT(Count(half, Coloured), Count(opened, Coloured) + 2000) << "half the torus";

    ViewMenu("D2D3SwitchN");
    ASSERT_TRUE(Form.Page().is2D());
    EXPECT_GT(Count(Shot(QStringLiteral("torus_2d_half")), CircleRed), 100);
    ViewMenu("D3yUpN");
    EXPECT_GT(Count(Shot(QStringLiteral("torus_3d_yup_half")), CircleRed), 100);
    ViewMenu("D3zUpN");
    PlayTo(1);
    const QImage whole = Shot(QStringLiteral("torus_3d_whole"));
    EXPECT_GT(Count(whole, Coloured), Count(half, Coloured)) << "the whole torus";
    examples->close();
}
