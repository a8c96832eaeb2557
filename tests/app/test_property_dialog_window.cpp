// The property and appearance dialogs through the real window: a point renamed and
// recoloured in its modal dialog, a segment styled in the line-style dialog, the line-style
// dialog opened by a double click and cancelled (Esc, "取消") leaving the page, a spring
// dialog that closes itself once its spring is undone away, and the colour grid popup
// with "其它颜色" answered and cancelled.

#include "AppFixture.h"
#include "app/GLSceneViewer.h"
#include "app/MainForm.h"
#include "app/views/AppearanceDialogViews.h"
#include "app/views/CurveDialogView.h"
#include "app/views/DialogWidgets.h"
#include "app/views/PropertyDialogViews.h"
#include "document/History.h"
#include "model/Page.h"
#include "objects/constructions/ConstructedLines.h"
#include "objects/curves/Curve.h"
#include "objects/measures/Measurements.h"
#include "objects/points/Line2P.h"
#include "objects/points/TextOnObj.h"
#include "objects/solids/Planes.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <cstdlib>
#include <functional>
#include <vector>

namespace {

// Each test shows the main window at 800 x 600 and makes it active, builds its page through Add
// and Point, and then drives a dialog by the object names of its children. Show calls for modal
// dialogs return only after the dialog has closed. So the work inside a dialog is queued
// beforehand through WhenShown, and the effects are checked once the call returns.
class PropertyDialogWindowTest : public ::testing::Test, private TWithApp {
protected:
    PropertyDialogWindowTest()
    {
        // Processing events after show and setActiveWindow lets the window's show and activation
        // be handled before a test opens any dialog over it.
        Form.resize(800, 600);
        Form.show();
        QApplication::setActiveWindow(&Form);
        QCoreApplication::processEvents();
    }

    template <class T, class... Args>
    T* Add(Args&&... args)
    {
        // The page is always the first constructor argument, and args follow it as given. The
        // object is added at once, so dialogs and UpdateProperty find it on the page.
        auto* obj = new T(&Form.Page(), std::forward<Args>(args)...);
        Form.Page().Add(obj);
        return obj;
    }
    TDPoint* Point(const char* name, double x, double y)
    {
        // A point at (x, y, 0) with its label shown, so the dialogs have a text to show and edit.
        auto* p = Add<TDPoint>(x, y, 0.0);
        p->SetText(QString::fromUtf8(name));
        p->SetShowText(true);
        return p;
    }
    // Runs act on the modal dialog of class T once it is up (the host's call returns after
    // the dialog closed).
    template <class T, class F>
    void WhenShown(F act)
    {
        // A zero-delay timer queues the lambda. It runs at the first event processing after this
        // call, which is inside the host's modal loop once the dialog is up. When WhenShown is
        // called from inside another act, the inner timer fires in the next dialog's own loop.
        // findChild returns the first T among the form's children.
        QTimer::singleShot(0, &Form, [this, act] {
            auto* view = Form.findChild<T*>();
            ASSERT_NE(view, nullptr);
            ASSERT_TRUE(view->isVisible());
            act(view);
        });
    }
    static void Type(QWidget* view, const char* name, const QString& text)
    {
        // The edit is looked up by its object name anywhere below view, not only among its direct
        // children.
        auto* edit = view->findChild<QLineEdit*>(name);
        ASSERT_NE(edit, nullptr) << name;
        edit->setText(text);
    }
    static void Click(QWidget* view, const char* name)
    {
        auto* button = view->findChild<QPushButton*>(name);
        ASSERT_NE(button, nullptr) << name;
        // click emits clicked synchronously, so the OK or Cancel handler has run before Click
        // returns.
        button->click();
    }
    // Runs what is due, the release of closed windows included.
    static void Flush()
    {
        QCoreApplication::processEvents();
        // Windows closed with deleteLater are freed only when their DeferredDelete events are
        // sent. Sending them here lets the findChildren and QPointer checks that follow see the
        // windows gone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The view pixel of the page point (x, y).
    QPoint Pixel(float x, float y) { return ViewPixel(Form, x, y); }
    static void Shot(QWidget* window, const char* name)
    {
        // Nothing is saved unless KORVEX_SHOTS names a folder. The file is that folder, the name
        // and ".png".
        if (const char* dir = std::getenv("KORVEX_SHOTS"))
            window->grab().save(QString::fromUtf8(dir) + u'/' + QLatin1String(name) + ".png");
    }
    void Shot(const char* name)
    {
        // Pending paints are processed before the framebuffer is grabbed, so the shot shows the
        // current page.
        QCoreApplication::processEvents();
        if (const char* dir = std::getenv("KORVEX_SHOTS"))
            Form.GLSceneViewer1().grabFramebuffer().save(QString::fromUtf8(dir) + u'/' +
                                                         QLatin1String(name) + ".png");
    }

    TMainForm Form;
};

} // namespace

TEST_F(PropertyDialogWindowTest, APointIsRenamedAndRecolouredThroughItsDialog)
{
    TDPoint* a = Point("A", 1.23456, 1);
    // Making this a history step gives Restore(-1) below a state to return to, with the label "A".
    Form.History().Backup("built", true);
    Form.Page().UpdateProperty();
    Form.Page().Draw();
    Shot("point_before");
    bool shown = false;
    WhenShown<TPointDialogView>([&](TPointDialogView* view) {
        shown = true;
        EXPECT_EQ(view->windowTitle(), "编辑点");
        // The dialog shows x rounded to four decimals, so 1.23456 appears as "1.2346". The test
        // expects OK to leave the stored 1.23456 unchanged when x was not edited.
        EXPECT_EQ(view->findChild<QLineEdit*>("Editx")->text(), "1.2346");
        Type(view, "EditText", "P");
        view->findChild<TColorButton*>("ColorBox1")->Pick(clRed);
        Shot(view, "point_dialog_window");
        Click(view, "BitBtnOk");
    });
    // This returns after the dialog has closed, so shown and the point's new text and colour can
    // be checked directly.
    Form.ShowPointDialog(a);
    EXPECT_TRUE(shown);
    EXPECT_EQ(a->Text(), "P");
    EXPECT_EQ(a->Font().Color, clRed);
    EXPECT_FLOAT_EQ(a->Position().x(), 1.23456f);
    // The history note joins the dialog's action with the new label, "P".
    EXPECT_EQ(Form.LastBackupNote, "编辑点标签P");
    Flush();
    EXPECT_TRUE(Form.findChildren<TPointDialogView*>().isEmpty());
    Shot("point_dialog");

    Form.History().Restore(-1);
    // After the restore, the point is read from the page's first item rather than through a.
    auto* restored = dynamic_cast<TDPoint*>(Form.Page().Items(0));
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->Text(), "A");
}

TEST_F(PropertyDialogWindowTest, ASegmentIsMadeDashedAndWideAndItsLabelEdited)
{
    TDPoint* a = Point("A", -3, 0);
    TDPoint* b = Point("B", 3, 0);
    auto* ab = Add<TDLine2P>(a, b);
    // ShowTraceDialog(nullptr) works on the selection, so the segment must be selected for the
    // dialog to open.
    ab->SetSelected(true);
    WhenShown<TTraceDialogView>([&](TTraceDialogView* view) {
        EXPECT_EQ(view->windowTitle(), "编辑线条");
        view->findChild<QComboBox*>("ComboBox1")->setCurrentText("虚线");
        view->findChild<QComboBox*>("ComboBoxPenWidth")->setCurrentText("5");
        Shot(view, "trace_dialog_window");
        // "编辑标签" opens the label dialog over this one.
        WhenShown<TLabelDialogView>([](TLabelDialogView* label) {
            Type(label, "EditText", "l");
            Click(label, "BitBtnOk");
        });
        // The button is found by its caption. Its click runs the label dialog's modal loop, where
        // the inner WhenShown names the segment "l".
        for (QPushButton* button : view->findChildren<QPushButton*>())
            if (button->text() == "编辑标签")
                button->click();
        Click(view, "BitBtnOk");
    });
    Form.ShowTraceDialog(nullptr);
    EXPECT_EQ(ab->PenStyle(), TPenStyle::psDash);
    EXPECT_DOUBLE_EQ(ab->PenWidth(), 5);
    EXPECT_EQ(ab->DisplayText(), "l");
    EXPECT_EQ(Form.LastBackupNote, "修改线条");
    Shot("trace_dialog");

    // Nothing selected and nothing given: no dialog.
    Form.Page().UnSelectALL();
    // With nothing selected and no object given, no dialog is opened; Flush makes sure none is
    // left pending.
    Form.ShowTraceDialog(nullptr);
    Flush();
    EXPECT_TRUE(Form.findChildren<TTraceDialogView*>().isEmpty());
}

TEST_F(PropertyDialogWindowTest, TheLineDialogOpenedByADoubleClickAndCancelledChangesNothing)
{
    TDPoint* a = Point("A", -3, 0);
    TDPoint* b = Point("B", 3, 0);
    auto* ab = Add<TDLine2P>(a, b);
    ASSERT_EQ(ab->EndPenColor, TColor(-1)); // no end colour chosen
    Form.Page().UpdateProperty();
    Form.Page().Draw();
    Form.History().Backup("built", true);
    // Clearing Modified after the backup lets any change the cancelled dialog made show up as
    // Modified becoming true.
    Form.Document().Modified = false;
    const QByteArray stored = Form.Page().SavePageToString();
    // The saved page text and the history count are taken as the baseline that each cancel must
    // leave exactly as it was.
    const int steps = Form.History().Count();
    // With the select tool active, clicks on the view select objects rather than place new ones.
    Form.SelectBtn->click();

    // Esc, and the "取消" button.
    const std::vector<std::pair<const char*, std::function<void(TTraceDialogView*)>>> cancels{
        {"Esc", [](TTraceDialogView* view) { QTest::keyClick(view, Qt::Key_Escape); }},
        {"取消", [](TTraceDialogView* view) { Click(view, "BitBtnCancel"); }},
    };
    // Each way of cancelling opens the dialog afresh and is checked against the same baseline.
    for (const auto& entry : cancels) {
        const char* name = entry.first;
        const auto& cancel = entry.second;
        SCOPED_TRACE(name);
        bool shown = false;
        WhenShown<TTraceDialogView>([&](TTraceDialogView* view) {
            shown = true;
            EXPECT_EQ(view->windowTitle(), "编辑线条");
            Shot(view, "trace_dialog_cancelled");
            cancel(view);
        });
        // A double click on the segment, away from its points, as the window system
        // delivers it: a click, then the double click in place of the second press.
        const QPoint on = Pixel(1.5f, 0);
        QTest::mouseClick(&Form.GLSceneViewer1(), Qt::LeftButton, {}, on);
        QTest::mouseDClick(&Form.GLSceneViewer1(), Qt::LeftButton, {}, on);
        Flush();
        EXPECT_TRUE(shown);
        EXPECT_TRUE(Form.findChildren<TTraceDialogView*>().isEmpty());
        // Cancelling must not even set the end colour, which stays at -1.
        EXPECT_EQ(ab->EndPenColor, TColor(-1));
        EXPECT_EQ(Form.Page().SavePageToString(), stored);
        EXPECT_FALSE(Form.Document().Modified);
        EXPECT_EQ(Form.History().Count(), steps);
    }
}

TEST_F(PropertyDialogWindowTest, APlaneIsMadeTransparentAndAMeasurementGetsMoreDigits)
{
    TDPoint* a = Point("A", -2, 0);
    TDPoint* b = Point("B", 2, 0);
    TDPoint* c = Point("C", 0, 2);
    auto* ab = Add<TDLine2P>(a, b);
    auto* plane = Add<TDPlanePointLine>(c, ab);
    auto* length = Add<TDMeasureLine>(ab, MeasureKind::Length);
    Form.Page().UpdateProperty();
    Form.Page().Draw();

    WhenShown<TPlaneDialogView>([](TPlaneDialogView* view) {
        EXPECT_EQ(view->windowTitle(), "调整平面显示");
        // Choosing "30%" here is expected to leave the plane's alpha at 0.7, as checked after the
        // call.
        view->findChild<QComboBox*>("ComboBox2")->setCurrentText("30%");
        view->findChild<TColorButton*>("ColorBox2")->Pick(clBlue);
        Shot(view, "plane_dialog_window");
        Click(view, "BitBtnOk");
    });
    Form.ShowPlaneDialog(plane);
    EXPECT_NEAR(plane->Alpha(), 0.7, 1e-9);
    EXPECT_EQ(plane->BrushColor(), clBlue);
    EXPECT_EQ(Form.LastBackupNote, "修改平面");

    WhenShown<TMeasureDialogView>([](TMeasureDialogView* view) {
        EXPECT_EQ(view->windowTitle(), "变量");
        view->findChild<QSpinBox*>("SpinEdit1")->setValue(4);
        Click(view, "BitBtnOk");
    });
    Form.ShowMeasureDialog(length);
    EXPECT_EQ(length->Digit(), 4);
    // The note for a measurement includes its variable name.
    EXPECT_EQ(Form.LastBackupNote, "修改变量" + length->VarName);
    Shot("plane_and_measure");
}

TEST_F(PropertyDialogWindowTest, TheCurveDialogOpensTheLabelDialogOnItsCurve)
{
    auto* curve = Add<TD2Curve>(QStringLiteral("x^2"));
    // The curve dialog is not modal: the call returns with the view still open, and the test
    // closes it at the end.
    Form.ShowCurveDialog(curve);
    auto* view = Form.findChild<TCurveDialogView*>();
    ASSERT_NE(view, nullptr);
    QLabel* link = nullptr;
    for (QLabel* label : view->findChildren<QLabel*>())
        if (label->text().contains("标签设置"))
            link = label;
    ASSERT_NE(link, nullptr);
    EXPECT_TRUE(link->isEnabled());
    WhenShown<TLabelDialogView>([](TLabelDialogView* label) {
        EXPECT_EQ(label->windowTitle(), "编辑标签");
        Type(label, "EditText", "f");
        label->findChild<QCheckBox*>("CheckBox1")->setChecked(true);
        Click(label, "BitBtnOk");
    });
    // Emitting the link signal directly runs the label dialog's modal loop, and the queued act
    // fills it in and presses OK.
    emit link->linkActivated(QStringLiteral("label"));
    EXPECT_EQ(curve->DisplayText(), "f");
    EXPECT_TRUE(curve->ShowText());
    view->close();
}

TEST_F(PropertyDialogWindowTest, TheSpringDialogStaysOpenAndClosesWhenItsSpringIsUndoneAway)
{
    TDPoint* a = Point("A", -3, 0);
    TDPoint* b = Point("B", 3, 0);
    // This step, taken before the spring exists, is where the two restores below lead back to.
    Form.History().Backup("points", true);
    auto* spring = Add<TDSpring>(a, b, 5, 0.5);
    // The spring dialog returns at once and stays open, which is why its edits are made directly
    // rather than through WhenShown.
    Form.ShowSpringDialog(spring);
    QPointer<TSpringDialogView> view = Form.findChild<TSpringDialogView*>();
    ASSERT_FALSE(view.isNull());
    EXPECT_TRUE(view->isVisible());
    EXPECT_EQ(view->findChild<QLineEdit*>("Edit1")->text(), "A");
    Type(view, "Edit3", "8");
    Click(view, "BitBtnOk");
    // The value 8 typed into Edit3 becomes the spring's CircleCount when OK is pressed.
    EXPECT_EQ(spring->CircleCount(), 8);
    Flush();
    EXPECT_TRUE(view.isNull());

    Form.ShowSpringDialog(spring);
    view = Form.findChild<TSpringDialogView*>();
    ASSERT_FALSE(view.isNull());
    // Two steps back reach the "points" state, where the spring no longer exists. The dialog is
    // expected to close by itself once the spring is gone.
    Form.History().Restore(-1);
    Form.History().Restore(-1);
    // The wait lasts up to 50 x 20 ms, one second, and ends early once the QPointer has been
    // nulled by the dialog's deletion.
    for (int i = 0; i < 50 && !view.isNull(); ++i) {
        QTest::qWait(20);
    }
    EXPECT_TRUE(view.isNull());
}

TEST_F(PropertyDialogWindowTest, TheColourGridColoursTheSelectionAndKeepsItselfForOtherColour)
{
    TDPoint* a = Point("A", 0, 0);
    a->SetSelected(true);
    Form.ShowColorGrid(TColorTarget::Brush);
    QPointer<TColorGridView> grid = Form.findChild<TColorGridView*>();
    ASSERT_FALSE(grid.isNull());
    EXPECT_TRUE(grid->isVisible());
    Shot(grid, "color_grid_window");
    // A swatch sets the selection's brush to that grid colour, and the popup then closes and frees
    // itself.
    grid->findChild<QToolButton*>("Swatch9")->click(); // red
    EXPECT_EQ(a->BrushColor(), TColorGrid::Colors()[9]);
    Flush();
    EXPECT_TRUE(grid.isNull());

    // "其它颜色": the popup loses activation to the colour dialog and stays until the
    // answer is taken.
    Form.ShowColorGrid(TColorTarget::Brush);
    grid = Form.findChild<TColorGridView*>();
    ASSERT_FALSE(grid.isNull());
    // ChooseColor stands in for the colour dialog. It sends the deactivation that such a dialog
    // would cause, checks that the popup is still visible, and answers blue.
    grid->ChooseColor = [&]() -> std::optional<TColor> {
        QEvent deactivate(QEvent::WindowDeactivate);
        QApplication::sendEvent(grid, &deactivate);
        EXPECT_TRUE(grid->isVisible());
        return clBlue;
    };
    grid->findChild<QPushButton*>("OtherColor")->click();
    EXPECT_EQ(a->BrushColor(), clBlue);
    Flush();
    EXPECT_TRUE(grid.isNull());

    // Cancelled: nothing changes.
    Form.ShowColorGrid(TColorTarget::Brush);
    grid = Form.findChild<TColorGridView*>();
    // An empty optional is the cancelled answer: the brush stays blue, and the popup still closes.
    grid->ChooseColor = [] { return std::optional<TColor>(); };
    grid->findChild<QPushButton*>("OtherColor")->click();
    EXPECT_EQ(a->BrushColor(), clBlue);
    Flush();
    EXPECT_TRUE(grid.isNull());
}
