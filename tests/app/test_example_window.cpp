// The example window, the object list and the text dialog in the real main window: "课件库"
// opens the one example window, a click on a row loads that page (the cube in 3D, a
// function graph in 2D) and closing records the step; the object list reorders the page,
// which then stores and reads back unchanged.
//
// With KORVEX_SHOTS naming a folder, every example page is saved there as the view shows
// it, an animated one also with its controllers at the end of their intervals.

#include "AppFixture.h"
#include "app/GLSceneViewer.h"
#include "app/MainForm.h"
#include "app/views/EditAxeView.h"
#include "app/views/ExampleView.h"
#include "app/views/LightView.h"
#include "app/views/ObjectListView.h"
#include "app/views/TextDialogView.h"
#include "document/Document.h"
#include "model/Page.h"
#include "objects/animation/AminateCtrl.h"
#include "objects/curves/Axes.h"
#include "objects/curves/Curve.h"
#include "objects/panels/Panel.h"
#include "objects/points/Point.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>

#include <cstdlib>

namespace {

class ExampleWindowTest : public ::testing::Test, private TWithApp {
protected:
    ExampleWindowTest()
    {
        Form.resize(1000, 720);
        Form.show();
        QApplication::setActiveWindow(&Form);
        QCoreApplication::processEvents();
    }
    TPage& Page() { return Form.Page(); }
    void Shot(const char* name)
    {
        Form.GLSceneViewer1().update();
        QCoreApplication::processEvents();
        const QImage image = Form.GLSceneViewer1().grabFramebuffer();
        if (const char* dir = std::getenv("KORVEX_SHOTS"))
            image.save(QString::fromUtf8(dir) + u'/' + QLatin1String(name) + ".png");
    }

    TMainForm Form;
};

TEST_F(ExampleWindowTest, TheMenuOpensOneWindowAndAClickLoadsAPage)
{
    Page().Add(new TDPoint(&Page(), 1, 1, 0));
    Form.findChild<QAction*>(QStringLiteral("N157"))->trigger();
    auto* examples = Form.findChild<TExampleForm*>();
    ASSERT_NE(examples, nullptr);
    EXPECT_TRUE(examples->isVisible());
    EXPECT_EQ(examples->Tabs()->count(), 6);
    // Showing it loads nothing.
    EXPECT_EQ(Page().Count(), 1);

    ClickExampleRow(*examples, 3, QStringLiteral("正方体"));
    EXPECT_EQ(Page().Count(), 26);
    EXPECT_TRUE(Page().is3D());
    Shot("example_cube");

    ClickExampleRow(*examples, 0, QStringLiteral("抛物线"));
    EXPECT_TRUE(Page().is2D());
    EXPECT_NE(Page().HasObj<TD2Curve>(1, false), nullptr);
    Shot("example_parabola");

    examples->close();
    EXPECT_FALSE(examples->isVisible());
    Form.findChild<QAction*>(QStringLiteral("N157"))->trigger();
    EXPECT_EQ(Form.findChildren<TExampleForm*>().size(), 1);
    examples->close();
}

TEST_F(ExampleWindowTest, EveryPageDrawsInTheWindow)
{
    Form.findChild<QAction*>(QStringLiteral("N157"))->trigger();
    auto* examples = Form.findChild<TExampleForm*>();
    ASSERT_NE(examples, nullptr);
    int shot = 0;
    for (int tab = 0; tab < examples->Tabs()->count(); ++tab) {
        QTableWidget* list = examples->List(tab);
        for (int row = 0; row < list->rowCount(); ++row) {
            const QString name = list->item(row, 0)->text();
            SCOPED_TRACE(name.toStdString());
            ClickExampleRow(*examples, tab, name);
            EXPECT_GT(Page().Count(), 0);
            const QString file = QStringLiteral("example_%1").arg(++shot, 2, 10, QChar(u'0'));
            Shot(file.toUtf8().constData());
            // With shots asked for, an animated page also as it stands at the end of its
            // controllers' intervals.
            if (!std::getenv("KORVEX_SHOTS"))
                continue;
            std::vector<std::pair<TDAminateCtrl*, double>> ctrls;
            for (TShapeObj* obj : Page().Objects())
                if (auto* ctrl = dynamic_cast<TDAminateCtrl*>(obj))
                    ctrls.emplace_back(ctrl, ctrl->value);
            if (ctrls.empty())
                continue;
            // In small steps, as playing goes: animations that turn their objects step by
            // step get there the same way.
            constexpr int steps = 50;
            for (int i = 1; i <= steps; ++i) {
                for (auto [ctrl, from] : ctrls)
                    ctrl->value = from + (ctrl->MaxValue - from) * i / steps;
                Page().Draw();
            }
            Page().UpdateProperty();
            Page().Draw();
            Shot((file + QStringLiteral("_end")).toUtf8().constData());
        }
    }
    examples->close();
}

TEST_F(ExampleWindowTest, TheObjectListReordersAPageThatReadsBackUnchanged)
{
    auto* a = new TDPoint(&Page(), 0, 0, 0);
    auto* b = new TDPoint(&Page(), 2, 1, 0);
    Page().Add(a);
    Page().Add(b);
    const QString first = a->Text();
    {
        TObjViewerForm list(Form.Commands(), &Form);
        list.List().SetChecked(1, true);
        list.List().MoveUp();
        list.UpdateList();
        list.accept();
    }
    ASSERT_EQ(Page().Count(), 2);
    EXPECT_EQ(Page().Items(1)->Text(), first);
    const QByteArray stored = Page().SavePageToString();
    Form.Document().SwitchPage(Form.Document().PageOrder().ActiveIndex());
    EXPECT_EQ(Page().SavePageToString(), stored);
}

TEST_F(ExampleWindowTest, TheLightingWindowShowsAndSwitchesTheLights)
{
    TViewScene& scene = Form.ViewContext().Parts();
    const bool center = scene.GLLightCenter->Shining;
    const bool top = scene.GLLightTop->Shining;
    scene.GLLightTop->Shining = false;
    Form.findChild<QAction*>(QStringLiteral("N181"))->trigger();
    auto* lights = Form.findChild<TLightForm*>();
    ASSERT_NE(lights, nullptr);
    ASSERT_EQ(lights->Boxes().size(), 8u);
    // Showing only reads the lights.
    EXPECT_EQ(lights->Boxes()[0]->isChecked(), center);
    EXPECT_FALSE(lights->Boxes()[1]->isChecked());
    EXPECT_TRUE(lights->Boxes()[7]->isChecked());
    lights->Boxes()[0]->click(); // "中"
    EXPECT_EQ(scene.GLLightCenter->Shining, !center);
    EXPECT_FALSE(scene.GLLightTop->Shining);
    lights->Boxes()[7]->click(); // "摄像"
    EXPECT_FALSE(scene.GLLightEye->Shining);
    scene.GLLightCenter->Shining = center;
    scene.GLLightTop->Shining = top;
    scene.GLLightEye->Shining = true;
    delete lights;
}

TEST_F(ExampleWindowTest, TheCoordinateSettingsWindowMakesAPolarSystem)
{
    bool seen = false;
    QTimer::singleShot(0, &Form, [&] {
        auto* form = Form.findChild<TEditAxeForm*>();
        ASSERT_NE(form, nullptr);
        seen = true;
        form->CheckBoxShowGrid->setChecked(false);
        form->AxeRadioGroup->button(kPolar)->click();
        form->close();
    });
    Form.findChild<QAction*>(QStringLiteral("N173"))->trigger();
    EXPECT_TRUE(seen);
    auto* axe = Page().HasObj<TDAxe>(1, true);
    ASSERT_NE(axe, nullptr);
    EXPECT_EQ(axe->AxeType(), QStringLiteral("极坐标系无网格"));
    EXPECT_TRUE(Page().is2D());
}

TEST_F(ExampleWindowTest, TheTextToolCreatesATextWhereTheViewWasClicked)
{
    Form.TextBtn->click();
    bool seen = false;
    QTimer::singleShot(0, &Form, [&] {
        auto* form = Form.findChild<TAddTextForm*>();
        ASSERT_NE(form, nullptr);
        seen = true;
        form->Memo()->setPlainText(QStringLiteral("勾股定理"));
        form->OkClick();
    });
    const QPoint at(200, 150);
    TGLSceneViewer& view = Form.GLSceneViewer1();
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent e(type, at, view.mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                      Qt::NoModifier);
        QApplication::sendEvent(&view, &e);
    }
    QCoreApplication::processEvents();
    EXPECT_TRUE(seen);
    auto* text = Page().HasObj<TDText>(1, false);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->Lines(), QStringList{QStringLiteral("勾股定理")});
    EXPECT_EQ(text->Left(), 200);
    EXPECT_EQ(text->Top(), 150);
    // Closing the text window releases the text tool: the next click selects.
    EXPECT_TRUE(Form.SelectBtn->isChecked());
    EXPECT_FALSE(Form.TextBtn->isChecked());
}

} // namespace
