// The animated solid-geometry lessons in the real main window: each loads from the example
// window and draws at the start, halfway and at the end of its controllers' runs, with the
// figure inside the view. With KORVEX_SHOTS set the frames are saved there.

#include "AppFixture.h"
#include "app/GLSceneViewer.h"
#include "app/MainForm.h"
#include "app/views/ExampleView.h"
#include "model/Page.h"
#include "objects/animation/AminateCtrl.h"
#include "objects/points/Point.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QTabWidget>
#include <QTableWidget>

namespace {

class LessonPages3DWindowTest : public ::testing::Test, private TWithApp {
protected:
    LessonPages3DWindowTest() { ShowActive(Form, {1000, 720}); }
    // The view drawn anew.
    void Shot(const QString& name)
    {
        Form.GLSceneViewer1().update();
        ViewShot(Form.GLSceneViewer1(), name);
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
    // Every named point that exists shows inside the view.
    void ExpectPointsInView(const QString& when)
    {
        SCOPED_TRACE(when.toStdString());
        const QSize size = Form.GLSceneViewer1().size();
        for (TShapeObj* obj : Form.Page().Objects()) {
            auto* p = dynamic_cast<TDPoint*>(obj);
            if (!p || !p->Visible() || !p->Exists())
                continue;
            int x = 0, y = 0;
            ASSERT_TRUE(Form.ViewContext().WordToScreen(p->Position(), x, y));
            EXPECT_TRUE(x > 0 && y > 0 && x < size.width() && y < size.height())
                << p->Text().toStdString() << " at " << x << ", " << y;
        }
    }

    TMainForm Form;
};

TEST_F(LessonPages3DWindowTest, EachLessonPlaysInsideTheView)
{
    auto* examples = OpenExamples(Form);
    ASSERT_NE(examples, nullptr);
    const char* pages[] = {
        "圆柱的形成",       "圆锥的形成", "正方体侧面展开", "正方体侧面展开(分时动画)",
        "棱锥与棱台的关系", "半球的体积", "三垂线线定理",   "斜棱柱的体积(平移动画)"};
    int shot = 0;
    for (const char* name : pages) {
        SCOPED_TRACE(name);
        ASSERT_NO_FATAL_FAILURE(ClickExampleRow(*examples, 3, QString::fromUtf8(name)));
        ++shot;
        for (double value : {0.0, 0.3, 0.5, 1.0}) {
            PlayTo(value);
            ExpectPointsInView(QString::number(value));
            Shot(QStringLiteral("lesson3d_%1_%2").arg(shot).arg(int(value * 10)));
        }
    }
    examples->close();
}

} // namespace
