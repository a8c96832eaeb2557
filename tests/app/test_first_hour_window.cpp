// What a teacher meets in the first hour, through the real window: the circle tool draws
// on the first two clicks; every dialog a command or a double click opens takes the
// keyboard in the field filled first, with Enter as "确定" and Esc as "取消"; the f(x)
// button's dialog makes a graph from typing alone; a window placed by a click stays on
// the screen; the object list shows whole names; the status bar shows a whole position.

#include "AppFixture.h"
#include "EveryDialog.h"
#include "app/GLSceneViewer.h"
#include "app/MainForm.h"
#include "app/views/CurveDialogView.h"
#include "app/views/ObjectListView.h"
#include "app/views/TextDialogView.h"
#include "model/Page.h"
#include "objects/animation/AminateCtrl.h"
#include "objects/constructions/ConstructedLines.h"
#include "objects/curves/Circle.h"
#include "objects/curves/Curve.h"
#include "objects/measures/AngleMeasures.h"
#include "objects/measures/Measurements.h"
#include "objects/panels/Panel.h"
#include "objects/pictures/Picture.h"
#include "objects/points/Line2P.h"
#include "objects/points/Point.h"
#include "objects/points/TextOnObj.h"
#include "objects/solids/Planes.h"
#include "objects/solids/Solids.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QStyleOptionButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <cstdlib>
#include <functional>

namespace {

// Opens the real main window at 800×600 and makes it active before each test.
class FirstHourFocusWindowTest : public ::testing::Test, private TWithApp {
protected:
    FirstHourFocusWindowTest()
    {
        Form.resize(800, 600);
        Form.show();
        QApplication::setActiveWindow(&Form);
        QCoreApplication::processEvents();
    }
    // Closes whatever dialogs are still open over the form when a test ends, even one whose
    // callback failed.
    ~FirstHourFocusWindowTest() override { CloseDialogsOver(Form); }

    TGLSceneViewer& View() { return Form.GLSceneViewer1(); }
    TPage& Page() { return Form.Page(); }
    // Builds a T with the page as its first constructor argument, adds it to the page and returns
    // it already typed, so tests need no cast.
    template <class T, class... Args>
    T* Add(Args&&... args)
    {
        auto* obj = new T(&Page(), std::forward<Args>(args)...);
        Page().Add(obj);
        return obj;
    }
    // A free point in the z = 0 plane with the given name.
    TDPoint* Point(const char* name, double x, double y)
    {
        auto* p = Add<TDPoint>(x, y, 0.0);
        p->SetText(QString::fromUtf8(name));
        return p;
    }
    QPoint Pixel(float x, float y) { return ViewPixel(Form, x, y); }
    void MoveTo(QPoint at) { SendMouseMove(View(), at); }
    void Click(QPoint at)
    {
        MoveTo(at);
        QTest::mouseClick(&View(), Qt::LeftButton, {}, at);
    }
    // Pending events are processed first, so repaints caused by earlier clicks are in the grabbed
    // frame.
    QImage Frame()
    {
        QCoreApplication::processEvents();
        return View().grabFramebuffer();
    }
    // How many pixels within radius of at differ between two frames.
    static int Changed(const QImage& before, const QImage& after, QPoint at, int radius = 3)
    {
        int n = 0;
        // With the default radius 3 this scans a 7×7 square, so the count runs from 0 to 49.
        for (int dy = -radius; dy <= radius; ++dy)
            for (int dx = -radius; dx <= radius; ++dx)
                if (before.pixel(at + QPoint(dx, dy)) != after.pixel(at + QPoint(dx, dy)))
                    ++n;
        return n;
    }
    // Writes nothing unless KORVEX_SHOTS names a folder.
    static void Shot(QWidget* widget, const char* name)
    {
        if (const char* dir = std::getenv("KORVEX_SHOTS"))
            widget->grab().save(QString::fromUtf8(dir) + u'/' + QLatin1String(name) + ".png");
    }
    // Runs act on the window named name once it is up and has the keyboard (WhenWindowUp).
    void WhenActive(const char* name, const std::function<void()>& open,
                    const std::function<void(QWidget*)>& act)
    {
        WhenWindowUp(Form, name, true, open, act);
    }

    TMainForm Form;
};

TEST_F(FirstHourFocusWindowTest, TheCircleToolDrawsOnItsFirstTwoClicksAndItsMenuStillSwitches)
{
    QAction* throughPoint = Form.Action("PointPointCircle");
    QAction* byRadius = Form.Action("PointRCircle");
    ASSERT_TRUE(throughPoint && byRadius);
    // Out of the box the circle menu has the through-a-point variant checked.
    EXPECT_TRUE(throughPoint->isChecked());
    EXPECT_FALSE(byRadius->isChecked());

    Form.CircleBtn->click();
    Click(Pixel(0, 0));
    // Taken after the first click, so any change found later comes from the second click alone.
    const QImage before = Frame();
    Click(Pixel(2, 0));
    const QImage after = Frame();
    ASSERT_EQ(Page().ObjCount<TDCircle2P>(), 1);
    EXPECT_EQ(Page().ObjCount<TDCircle1P>(), 0);
    // The undo step taken for the new circle is labelled with "添加" and the name of the last object
    // on the page.
    EXPECT_EQ(Form.LastBackupNote, "添加" + Page().Objects().back()->Text());
    // On the circle, between the grid lines: drawn by the second click.
    const float r = 2.0f / std::sqrt(2.0f);
    // r = 2/√2 ≈ 1.414, so (-r, r) and (r, -r) both lie 2 units from the first click at (0, 0).
    // That is on the circle whose centre was clicked first and which passes through (2, 0).
    EXPECT_GT(Changed(before, after, Pixel(-r, r)), 0);
    EXPECT_GT(Changed(before, after, Pixel(r, -r)), 0);
    Shot(&Form, "circle_tool");

    // Switching the variant from the menu must leave the circle tool itself active. The next two
    // clicks then add a radius circle, and the earlier circle stays.
    byRadius->trigger();
    EXPECT_TRUE(byRadius->isChecked());
    EXPECT_FALSE(throughPoint->isChecked());
    EXPECT_TRUE(Form.CircleBtn->isChecked());
    Click(Pixel(-3, -3));
    Click(Pixel(-1, -3));
    EXPECT_EQ(Page().ObjCount<TDCircle1P>(), 1);
    EXPECT_EQ(Page().ObjCount<TDCircle2P>(), 1);
}

TEST_F(FirstHourFocusWindowTest, TheFxButtonMakesAGraphFromTypingAndEnter)
{
    const QImage before = Frame();
    bool typed = false;
    WhenActive(
        "Custom_2DCurveForm", [&] { Form.ToolButton37->click(); },
        [&](QWidget* view) {
            // The dialog must open with the keyboard in its y field, so the user can start typing
            // at once.
            QWidget* focus = QApplication::focusWidget();
            ASSERT_NE(focus, nullptr);
            EXPECT_EQ(focus->objectName().toStdString(), "Edity");
            QTest::keyClicks(focus, "x^2/4");
            Shot(view, "curve_typed");
            QTest::keyClick(focus, Qt::Key_Return);
            typed = true;
        });
    ASSERT_TRUE(typed);
    // No message box on the form means the expression was accepted without complaint.
    EXPECT_TRUE(Form.findChildren<QMessageBox*>().isEmpty());
    ASSERT_EQ(Page().ObjCount<TD2Curve>(), 1);
    auto* graph = Page().HasObj<TD2Curve>(1, false);
    EXPECT_EQ(graph->Expression, "x^2/4");
    EXPECT_TRUE(Form.findChildren<TCurveDialogView*>().isEmpty());
    const QImage after = Frame();
    // x = 1.5 gives y = 2.25/4 = 0.5625 and x = -2.5 gives y = 6.25/4 = 1.5625. These are points
    // on both sides of the y axis, off the grid lines.
    EXPECT_GT(Changed(before, after, Pixel(1.5f, 1.5f * 1.5f / 4)), 0);
    EXPECT_GT(Changed(before, after, Pixel(-2.5f, 2.5f * 2.5f / 4)), 0);
    Shot(&Form, "curve_drawn");
}

TEST_F(FirstHourFocusWindowTest, EveryDialogStartsInItsFirstFieldEnterIsOkAndEscCancels)
{
    const std::vector<TDialogCase> cases = EveryDialog(Form);
    // Each dialog is opened twice, once closed with Enter and once with Esc. The page's object
    // count is taken fresh for each pass.
    for (const TDialogCase& dialog : cases) {
        SCOPED_TRACE(dialog.Name);
        for (const int key : {Qt::Key_Return, Qt::Key_Escape}) {
            SCOPED_TRACE(key == Qt::Key_Return ? "Enter" : "Esc");
            const int objects = Page().Count();
            int okClicks = 0;
            bool pressed = false;
            WhenActive(dialog.Window, dialog.Open, [&](QWidget* view) {
                QWidget* focus = QApplication::focusWidget();
                ASSERT_NE(focus, nullptr);
                EXPECT_EQ(focus->window(), view);
                // Dialogs with no field named in their case only need the focus inside their own
                // window.
                if (dialog.First) {
                    EXPECT_EQ(focus->objectName().toStdString(), dialog.First);
                }
                if (dialog.Ok) {
                    auto* ok = view->findChild<QPushButton*>(dialog.Ok);
                    ASSERT_NE(ok, nullptr) << dialog.Ok;
                    // The connection belongs to the dialog, so it goes away with it. The counter
                    // shows whether the key reached the OK button.
                    QObject::connect(ok, &QPushButton::clicked, view, [&] { ++okClicks; });
                }
                if (key == Qt::Key_Return && QLatin1String(dialog.Name) == "page manager")
                    Shot(view, "page_manager_keyboard");
                // Enter or Esc may delete the dialog. The guarded pointer then reads null, and the
                // check below treats that like a hidden window.
                QPointer<QWidget> watched = view;
                QTest::keyClick(focus, Qt::Key(key));
                QCoreApplication::processEvents();
                pressed = true;
                if (key == Qt::Key_Escape) {
                    EXPECT_TRUE(!watched || !watched->isVisible()) << "Esc left it open";
                    EXPECT_EQ(okClicks, 0);
                }
            });
            ASSERT_TRUE(pressed);
            // Enter must click OK exactly once where the case names an OK button, and never
            // otherwise.
            if (key == Qt::Key_Return)
                EXPECT_EQ(okClicks, dialog.Ok ? 1 : 0);
            else
                EXPECT_EQ(Page().Count(), objects) << "Esc changed the page";
            // The open command may select; the next case starts from no selection.
            Page().UnSelectALL();
            // Back to the select tool, so the next case's command starts from the same tool.
            Form.SelectBtn->click();
        }
    }
}

TEST_F(FirstHourFocusWindowTest, TheNewTextWindowOfAClickInTheCornerStaysOnTheScreen)
{
    const QRect area = Form.screen()->availableGeometry();
    // Puts the whole main window in the bottom-right corner of the screen's usable area. A click
    // near the view's far corner then asks for a window right at the screen's edge.
    Form.move(area.right() - Form.frameGeometry().width(),
              area.bottom() - Form.frameGeometry().height());
    QCoreApplication::processEvents();
    Form.TextBtn->click();
    // Two pixels in from the view's bottom-right corner, still inside the view.
    const QPoint corner(View().width() - 2, View().height() - 2);
    bool seen = false;
    WhenActive(
        "AddTextForm", [&] { Click(corner); },
        [&](QWidget* view) {
            seen = true;
            const QRect frame = view->frameGeometry();
            EXPECT_TRUE(area.contains(frame))
                << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
            auto* ok = view->findChild<QPushButton*>("Button1");
            ASSERT_NE(ok, nullptr);
            EXPECT_TRUE(area.contains(QRect(ok->mapToGlobal(QPoint(0, 0)), ok->size())));
            Shot(view, "text_window_in_corner");
            if (const char* dir = std::getenv("KORVEX_SHOTS"))
                Form.screen()->grabWindow(0).save(QString::fromUtf8(dir) +
                                                  "/text_window_on_screen.png");
            // "Button2" cancels, and the page is checked afterwards to be still empty.
            view->findChild<QPushButton*>("Button2")->click();
        });
    EXPECT_TRUE(seen);
    EXPECT_EQ(Page().Count(), 0);
}

TEST_F(FirstHourFocusWindowTest, TheObjectListShowsWholeNamesInItsColumnsAtOnceAndAfterAResize)
{
    TDPoint* a = Point("A1", -2, 0);
    TDPoint* b = Point("B1", 2, 0);
    Point("Centre", 0, 2);
    auto* ab = Add<TDLine2P>(a, b);
    ab->SetText(QStringLiteral("AB"));
    Add<TDText>(40, 40, QStringList{QStringLiteral("ABC")});
    // Besides the points, a segment, a text and a length measure give the list names of different
    // kinds.
    Add<TDMeasureLine>(ab, MeasureKind::Length);
    // Enough to fill more than one column.
    for (int i = 1; i <= 30; ++i)
        Point(qPrintable(QStringLiteral("Point%1").arg(i)), i % 5, i / 5);
    Page().UpdateProperty();

    // Passes when every row's rectangle holds its text plus the check box. The first row must also
    // be at most a quarter of the viewport plus one pixel wide: with a 400-pixel viewport, no
    // wider than 101 pixels, so the names are laid out in several columns.
    const auto wholeNames = [](QWidget* view) {
        auto* list = view->findChild<QListWidget*>("CheckListBox1");
        ASSERT_NE(list, nullptr);
        ASSERT_GT(list->count(), 30);
        QStyleOptionButton check;
        // The check box indicator sits beside each name and takes width from the row, so it is
        // added to the text's advance.
        const int indicator = list->style()->pixelMetric(QStyle::PM_IndicatorWidth, &check, list);
        for (int i = 0; i < list->count(); ++i) {
            QListWidgetItem* item = list->item(i);
            const int needed = list->fontMetrics().horizontalAdvance(item->text()) + indicator;
            EXPECT_GE(list->visualItemRect(item).width(), needed) << item->text().toStdString();
        }
        // The columns share the list's width.
        EXPECT_LE(list->visualItemRect(list->item(0)).width(), list->viewport()->width() / 4 + 1);
    };
    WhenActive(
        "ObjViewerForm", [&] { Form.ShowObjectList(); },
        [&](QWidget* view) {
            QCoreApplication::processEvents();
            Shot(view, "object_list");
            wholeNames(view);
            // Widening the window by 200 pixels makes the columns lay out again. Every name must
            // still fit afterwards.
            view->resize(view->width() + 200, view->height());
            QCoreApplication::processEvents();
            wholeNames(view);
            Shot(view, "object_list_wider");
        });
}

TEST_F(FirstHourFocusWindowTest, TheStatusBarShowsALongPositionWhole)
{
    // Three coordinates with sign, two digits and two decimals each, as the longest position the
    // panel is tested with.
    const QString longest = QStringLiteral("x:-10.74 y:-10.74 z:-10.74");
    Form.StatusPanel0->setText(longest);
    QCoreApplication::processEvents();
    EXPECT_GE(Form.StatusPanel0->contentsRect().width(),
              Form.StatusPanel0->fontMetrics().horizontalAdvance(longest));
    Shot(Form.StatusBar1, "status_bar");
}

} // namespace
