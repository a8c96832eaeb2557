// The calculus dialogs through the real window: the menu "坐标系" opens the interval and
// integral-region dialogs, objects picked on the view go to the focused row of the
// region dialog, the ruled-surface and computed-point dialogs make their objects, and the
// document is saved and opened again unchanged.

#include "AppFixture.h"
#include "app/GLSceneViewer.h"
#include "app/MainForm.h"
#include "app/views/CircleDialogView.h"
#include "app/views/FormulaDialogViews.h"
#include "app/views/RevolutionDialogView.h"
#include "app/views/SurfaceDialogViews.h"
#include "document/Document.h"
#include "model/Page.h"
#include "objects/animation/AminateCtrl.h"
#include "objects/calculus/Integrals.h"
#include "objects/calculus/Intervals.h"
#include "objects/constructions/SpacePoints.h"
#include "objects/curves/Circle.h"
#include "objects/curves/Curve.h"
#include "objects/panels/Panel.h"
#include "objects/points/Line2P.h"
#include "objects/points/Point.h"
#include "objects/solids/Revolution.h"
#include "scene/GLFaceMesh.h"
#include "support/PageObjects.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include <cstdlib>

namespace {

// Each test gets its own main window, sized, shown and made active. The helpers drive that window
// the way a user would: they trigger menu actions by object name, type into named line edits,
// focus a field and click a world point on the view, and press a dialog's OK button. Most helpers
// end by processing pending events, so the window's reaction has happened before the next check.
class CalculusDialogsWindowTest : public ::testing::Test, private TWithApp {
protected:
    CalculusDialogsWindowTest()
    {
        // The window is shown and made active, and pending events are processed, so its widgets
        // are on screen before any step looks them up.
        Form.resize(900, 700);
        Form.show();
        QApplication::setActiveWindow(&Form);
        QCoreApplication::processEvents();
    }

    TPage& Page() { return Form.Page(); }
    // Builds a T with the window's page as its first constructor argument and registers it with
    // the page, so that later UpdateProperty and Draw calls include it.
    template <class T, class... Args>
    T* Add(Args&&... args)
    {
        auto* obj = new T(&Page(), std::forward<Args>(args)...);
        Page().Add(obj);
        return obj;
    }
    // Makes a curve of one x expression over lo..hi. The bounds are given as text and default to
    // -2 and 2, and the curve kind is chosen by the stored funtype string.
    TD2Curve* Graph(const QString& expression, const QString& lo = "-2", const QString& hi = "2")
    {
        auto* curve = Add<TD2Curve>(expression);
        curve->funtype = QStringLiteral("直角坐标方程1");
        curve->SelfvarName = QStringLiteral("x");
        curve->xMinS = lo;
        curve->xMaxS = hi;
        return curve;
    }
    // The expression handed to the constructor is the y component, while x and z go into their own
    // fields; the parameter t runs over 0..3.
    TD2Curve* Space(const QString& x, const QString& y, const QString& z)
    {
        auto* curve = Add<TD2Curve>(y);
        curve->funtype = QStringLiteral("参数方程3D");
        curve->SelfvarName = QStringLiteral("t");
        curve->xExpression = x;
        curve->zExpression = z;
        curve->xMinS = "0";
        curve->xMaxS = "3";
        return curve;
    }
    // ASSERT_NE in a void helper returns from the helper only. A missing action therefore fails
    // the test, but the caller goes on, and an action that is merely disabled is still triggered.
    void Trigger(const char* name)
    {
        auto* action = Form.findChild<QAction*>(name);
        ASSERT_NE(action, nullptr) << name;
        EXPECT_TRUE(action->isEnabled()) << name;
        action->trigger();
        QCoreApplication::processEvents();
    }
    // Returns the last V in findChildren order under the form, or null when there is none. With
    // several dialogs of one type open, this picks the last one listed.
    template <class V>
    V* Newest()
    {
        const auto views = Form.findChildren<V*>();
        return views.isEmpty() ? nullptr : views.last();
    }
    // The text is set directly with no key events, so only what setText itself emits reaches the
    // dialog.
    void Type(QWidget* view, const char* name, const QString& text)
    {
        auto* edit = view->findChild<QLineEdit*>(name);
        ASSERT_NE(edit, nullptr) << name;
        edit->setText(text);
    }
    // The dialog window is activated before the field takes focus, so the field is the dialog's
    // current focus when the view is clicked next.
    void Focus(QWidget* view, const char* name)
    {
        QApplication::setActiveWindow(view);
        auto* edit = view->findChild<QLineEdit*>(name);
        ASSERT_NE(edit, nullptr) << name;
        edit->setFocus(Qt::MouseFocusReason);
        QCoreApplication::processEvents();
    }
    // Builds a mouse event at a view-local point, with the matching global position, and delivers
    // it synchronously to the scene view.
    void Send(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held)
    {
        TGLSceneViewer& view = Form.GLSceneViewer1();
        QMouseEvent e(type, at, view.mapToGlobal(at), button, held, Qt::NoModifier);
        QApplication::sendEvent(&view, &e);
    }
    // A click with the select tool at a world point of the drawing plane.
    void Click(const TVector4f& world)
    {
        // A point that cannot be mapped to the screen fails the test and skips the click entirely.
        int x = 0, y = 0;
        ASSERT_TRUE(Form.ViewContext().WordToScreen(world, x, y));
        const QPoint at(x, y);
        // A move comes before the press and release, as a real pointer would arrive at the point
        // first.
        Send(QEvent::MouseMove, at, Qt::NoButton, {});
        Send(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
        Send(QEvent::MouseButtonRelease, at, Qt::LeftButton, {});
        QCoreApplication::processEvents();
    }
    void Ok(QWidget* view)
    {
        // The OK button is looked up by object name with no null check, so a dialog without
        // "BitBtnOk" crashes here.
        view->findChild<QPushButton*>("BitBtnOk")->click();
        QCoreApplication::processEvents();
    }
    // Repaints and grabs the view every time, but writes a PNG only when the KORVEX_SHOTS
    // environment variable names a directory.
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

} // namespace

TEST_F(CalculusDialogsWindowTest, ARegionAnIntervalASurfaceAndAPointAreMadeSavedAndReopened)
{
    TD2Curve* line = Graph("x");
    TD2Curve* square = Graph("x^2");
    auto* a = Add<TDPoint>(0.0, 0.0, 0.0);
    auto* b = Add<TDPoint>(1.0, 1.0, 0.0);
    Page().UpdateProperty();
    Page().Draw();

    // "积分标记": picks go to the row whose field has the focus.
    Trigger("N36");
    auto* region = Newest<TIntegralRegionDialogView>();
    ASSERT_NE(region, nullptr);
    EXPECT_EQ(region->windowTitle(), "积分区域阴影");
    EXPECT_EQ(region->pos(), QPoint(0, 380));
    // Each clicked on the view where nothing else is.
    const struct {
        const char* field;
        TShapeObj* obj;
        TVector4f at;
    } picks[] = {{"EditTop", line, {-1.5f, -1.5f, 0, 1}},
                 {"EditBottom", square, {1.8f, 3.24f, 0, 1}},
                 {"EditLeft", a, {0, 0, 0, 1}},
                 {"EditRight", b, {1, 1, 0, 1}}};
    for (const auto& [field, obj, at] : picks) {
        // For each row, the row's field is focused and its object is clicked. The row's text must
        // then equal that object's text: (-1.5, -1.5) lies on y = x, (1.8, 3.24) lies on y = x^2
        // because 1.8 * 1.8 = 3.24, and a and b are clicked at their own positions.
        Focus(region, field);
        Click(at);
        EXPECT_EQ(region->findChild<QLineEdit*>(field)->text(), obj->Text()) << field;
    }
    // With the two check boxes toggled and Edit1 set to 10, the shading made on OK is expected to
    // have exactly 40 mesh vertices, and the dialog must be gone.
    region->findChild<QCheckBox*>("CheckBox1")->setChecked(false);
    region->findChild<QCheckBox*>("CheckBox2")->setChecked(true);
    Type(region, "Edit1", "10");
    Ok(region);
    ASSERT_EQ(AllOf<TDPlaneJiFen>(Page()).size(), 1u);
    TDPlaneJiFen* shading = AllOf<TDPlaneJiFen>(Page())[0];
    EXPECT_EQ(shading->Mesh->Vertices().size(), 40u);
    EXPECT_TRUE(Form.findChildren<TIntegralRegionDialogView*>().isEmpty());

    // "不等式、区间": -1 < x ≤ 2 in the interval form.
    Trigger("N62");
    auto* interval = Newest<TIntervalDialogView>();
    ASSERT_NE(interval, nullptr);
    Type(interval, "x1Edit", "-1");
    // Only the lower bound -1 is typed. The 2 in "(-1,2]" comes from the dialog's own upper
    // default, and the combo index and radio button choose the open and closed ends.
    interval->findChild<QComboBox*>("ComboBoxL")->setCurrentIndex(1);
    interval->findChild<QRadioButton*>("RadioButton2")->setChecked(true);
    Ok(interval);
    ASSERT_EQ(AllOf<TDInEqu>(Page()).size(), 1u);
    TDInEqu* mark = AllOf<TDInEqu>(Page())[0];
    // The panel is checked before DisplayText is read, so a missing panel stops the test instead
    // of dereferencing null.
    ASSERT_NE(mark->ListedPanel(), nullptr);
    EXPECT_EQ(mark->ListedPanel()->DisplayText(), "(-1,2]");

    // A ruled surface between two space curves, bound from the selection.
    TD2Curve* helix = Space("cos(t)", "t/3", "sin(t)");
    TD2Curve* lower = Space("2*cos(t)", "t/3-1", "2*sin(t)");
    // The new curves are updated and drawn, and then everything is deselected, so exactly the two
    // space curves are selected when the dialog opens with no object.
    Page().UpdateProperty();
    Page().Draw();
    Page().UnSelectALL();
    helix->SetSelected(true);
    lower->SetSelected(true);
    Form.ShowRuledSurfaceDialog(nullptr);
    auto* surface = Newest<TRuledSurfaceDialogView>();
    ASSERT_NE(surface, nullptr);
    surface->findChild<QPushButton*>("Button3")->click();
    surface->findChild<QPushButton*>("Button4")->click();
    Type(surface, "Edit1", "30");
    Ok(surface);
    ASSERT_EQ(AllOf<TDPlaneCurve>(Page()).size(), 1u);
    EXPECT_EQ(AllOf<TDPlaneCurve>(Page())[0]->Mesh->Vertices().size(), 62u);
    // The selection is cleared so that later dialogs do not start from these curves.
    Page().UnSelectALL();

    // A point driven by a variable.
    auto* ctrl = Add<TDAminateCtrl>();
    ctrl->SetTop(200);
    // The variable is named "a", and the computed point's expressions "a" and "a^2" refer to it by
    // that name.
    auto* var = Add<TDVar>(ctrl, QStringLiteral("a"));
    var->MaxValue = 1;
    var->tMaxValue = 1;
    Form.ShowComputedPointDialog(nullptr);
    auto* point = Newest<TComputedPointDialogView>();
    ASSERT_NE(point, nullptr);
    Type(point, "Editx", "a");
    Type(point, "Edity", "a^2");
    Ok(point);
    ASSERT_EQ(AllOf<TDPointCaculate>(Page()).size(), 1u);
    // A circle changed through its dialog: a larger radius and a fill.
    auto* centre = Add<TDPoint>(-4.0, 3.0, 0.0);
    auto* circle = Add<TDCircle1P>(centre, 1.0);
    // RStr is set to match the numeric radius, so the dialog starts from text that agrees with R.
    circle->RStr = "1";
    Page().UpdateProperty();
    Page().Draw();
    Form.ShowCircleDialog(circle);
    auto* circleView = Newest<TCircleDialogView>();
    ASSERT_NE(circleView, nullptr);
    EXPECT_EQ(circleView->windowTitle(), "编辑" + circle->Text());
    Type(circleView, "EditFormuR", "1.5");
    // Clicking the fill box changes BrushStyle at once, before OK is pressed; the assertion that
    // follows depends on that.
    circleView->findChild<QCheckBox*>("CheckBox1")->click();
    EXPECT_EQ(circle->BrushStyle, TBrushStyle::bsSolid);
    Ok(circleView);
    // After OK, both the parsed radius and its source text hold the typed 1.5.
    EXPECT_DOUBLE_EQ(circle->R, 1.5);
    EXPECT_EQ(circle->RStr, "1.5");
    EXPECT_TRUE(Form.findChildren<TCircleDialogView*>().isEmpty());

    Page().UpdateProperty();
    Page().Draw();
    Shot("calculus_dialogs");

    QTemporaryDir dir;
    const QString file = dir.filePath("calculus.kvx");
    ASSERT_TRUE(Form.Document().Save(file));
    TMainForm reader;
    // The reader receives the file through CommandLineFile before it is shown, and the checks
    // after show and event processing expect the page to be loaded by then.
    reader.CommandLineFile = file;
    reader.show();
    QApplication::setActiveWindow(&reader);
    QCoreApplication::processEvents();
    // Both pages are written to native XML and compared as text, so anything lost or changed in
    // the save and reload round trip fails the test.
    pugi::xml_document first, second;
    Page().SaveToNativeXml(first);
    reader.Page().SaveToNativeXml(second);
    EXPECT_EQ(TPage::XmlText(first), TPage::XmlText(second));
    ASSERT_EQ(AllOf<TDPlaneJiFen>(reader.Page()).size(), 1u);
    EXPECT_EQ(AllOf<TDPlaneJiFen>(reader.Page())[0]->Mesh->Vertices().size(), 40u);
    ASSERT_EQ(AllOf<TDInEqu>(reader.Page()).size(), 1u);
    EXPECT_EQ(AllOf<TDInEqu>(reader.Page())[0]->ListedPanel()->DisplayText(), "(-1,2]");
    EXPECT_EQ(AllOf<TDPlaneCurve>(reader.Page()).size(), 1u);
    EXPECT_EQ(AllOf<TDPointCaculate>(reader.Page()).size(), 1u);
}

TEST_F(CalculusDialogsWindowTest, ASolidOfRevolutionIsMadeFromPointsAboutALine)
{
    auto* o = Add<TDPoint>(0.0, 0.0, 0.0);
    auto* top = Add<TDPoint>(0.0, 3.0, 0.0);
    auto* axis = Add<TDLine2P>(o, top);
    auto* p = Add<TDPoint>(2.0, 0.0, 0.0);
    auto* q = Add<TDPoint>(1.0, 2.0, 0.0);
    Page().UpdateProperty();
    Page().Draw();
    Form.ShowRevolutionDialog(nullptr);
    auto* view = Newest<TRevolutionDialogView>();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->windowTitle(), "创建旋转体");
    axis->SetSelected(true);
    // Button3 binds the line that is selected at the moment of the click. The selection is then
    // replaced by the three points before BingPointBtn is pressed.
    view->findChild<QPushButton*>("Button3")->click();
    Page().UnSelectALL();
    for (TDPoint* point : {o, p, q})
        point->SetSelected(true);
    view->findChild<QPushButton*>("BingPointBtn")->click();
    // The field concatenates the point texts in the order o, p, q.
    EXPECT_EQ(view->findChild<QLineEdit*>("EditRotateObj")->text(),
              o->Text() + p->Text() + q->Text());
    Ok(view);
    ASSERT_EQ(AllOf<TDRotateCubeByPoints>(Page()).size(), 1u);
    // One solid and two TDCircleRotate objects are expected from the three points about the line.
    EXPECT_EQ(AllOf<TDCircleRotate>(Page()).size(), 2u);
    EXPECT_TRUE(Form.findChildren<TRevolutionDialogView*>().isEmpty());
}
