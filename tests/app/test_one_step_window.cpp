// Undo and Cancel take back exactly one thing, through the real window with the user's
// keys and clicks: Ctrl+Z in the middle of a circle takes back its first click only; a
// page added from the tabs' menu is an undo step of its own; Esc or "取消" in the count box
// of "n等分点" builds nothing; a click on the tool that is already down keeps it, so the
// next click on the view acts; after "课件库" is closed with Esc the keyboard is back in
// the main window; messages and questions show no icon.
//
// The keys go where the window system sends them (the focus widget, else the active
// window), so these tests need the keyboard focus of the X server: ctest runs the
// FocusWindowTest fixtures alone.

#include "AppFixture.h"
#include "app/GLSceneViewer.h"
#include "app/MainForm.h"
#include "app/views/ExampleView.h"
#include "document/Document.h"
#include "document/History.h"
#include "model/Page.h"
#include "objects/constructions/ConstructedPoints.h"
#include "objects/curves/Circle.h"
#include "objects/points/Line2P.h"
#include "objects/points/Point.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QInputDialog>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <functional>

namespace {

class OneStepFocusWindowTest : public ::testing::Test, private TWithApp {
protected:
    OneStepFocusWindowTest() { ShowActive(Form, {900, 700}); }
    ~OneStepFocusWindowTest() override
    {
        CloseMessageBoxes();
        CloseDialogsOver(Form);
    }

    TGLSceneViewer& View() { return Form.GLSceneViewer1(); }
    TPage& Page() { return Form.Page(); }
    QPoint Pixel(float x, float y) { return ViewPixel(Form, x, y); }
    // The segment from (-3, 0) to (3, 0) and its two points, drawn.
    TDLine2P* SegmentAB()
    {
        auto* a = new TDPoint(&Page(), -3, 0, 0);
        auto* b = new TDPoint(&Page(), 3, 0, 0);
        Page().Add(a);
        Page().Add(b);
        auto* ab = new TDLine2P(&Page(), a, b);
        Page().Add(ab);
        Page().UpdateProperty();
        Page().Draw();
        return ab;
    }
    void Click(QPoint at)
    {
        SendMouseMove(View(), at);
        QTest::mouseClick(&View(), Qt::LeftButton, {}, at);
        QCoreApplication::processEvents();
    }
    // A key pressed on the keyboard: it goes to the widget with the focus, else to the
    // active window; false when no window takes keys.
    static bool Press(Qt::Key key, Qt::KeyboardModifiers mods = {})
    {
        QWidget* target = QApplication::focusWidget();
        if (!target)
            target = QApplication::activeWindow();
        if (!target)
            return false;
        QTest::keyClick(target, key, mods);
        QCoreApplication::processEvents();
        return true;
    }
    // The view as it is drawn now, the mouse in its corner (away from the tools' dot).
    QImage Frame(const QString& name)
    {
        SendMouseMove(View(), {5, 5});
        View().update();
        return ViewShot(View(), name);
    }
    // Pixels within 4 of at that differ between two frames.
    static int Changed(const QImage& before, const QImage& after, QPoint at)
    {
        int n = 0;
        for (int dy = -4; dy <= 4; ++dy)
            for (int dx = -4; dx <= 4; ++dx)
                n += before.pixel(at + QPoint(dx, dy)) != after.pixel(at + QPoint(dx, dy));
        return n;
    }
    // Runs answer on the modal box once it is up and has the keyboard, while open opens
    // it; a box that answer left open is closed (and the case fails).
    void WhenModal(const std::function<void()>& open, const std::function<void(QWidget*)>& answer)
    {
        bool seen = false;
        QTimer::singleShot(0, &Form, [&] {
            QPointer<QWidget> box;
            (void)QTest::qWaitFor(
                [&] {
                    box = QApplication::activeModalWidget();
                    return box && box->isActiveWindow();
                },
                3000);
            ASSERT_TRUE(box) << "no box opened";
            seen = true;
            answer(box);
            QCoreApplication::processEvents();
            if (box && box->isVisible()) {
                ADD_FAILURE() << "the box is still open";
                box->close();
            }
        });
        open();
        EXPECT_TRUE(seen);
        QCoreApplication::processEvents();
    }

    TMainForm Form;
};

TEST_F(OneStepFocusWindowTest, CtrlZInTheMiddleOfACircleTakesBackItsCentreOnly)
{
    Form.PointBtn->click();
    Click(Pixel(-3, 0));
    ASSERT_EQ(Page().Count(), 1);
    const QImage before = Frame(QStringLiteral("one_step_point"));

    Form.CircleBtn->click();
    Click(Pixel(1, 1)); // the centre, a new point
    ASSERT_EQ(Page().Count(), 2);
    ASSERT_TRUE(Press(Qt::Key_Z, Qt::ControlModifier));
    ASSERT_EQ(Page().Count(), 1);
    EXPECT_EQ(Page().Items(0)->Text(), QStringLiteral("A")) << "the point stays";
    const QImage after = Frame(QStringLiteral("one_step_centre_undone"));
    EXPECT_EQ(Changed(before, after, Pixel(1, 1)), 0) << "the centre is gone from the view";

    // The circle tool starts afresh, and its circle is one step of its own.
    Click(Pixel(1, 1));
    Click(Pixel(2, 1));
    EXPECT_EQ(Page().ObjCount<TDCircle2P>(), 1);
    ASSERT_TRUE(Press(Qt::Key_Z, Qt::ControlModifier));
    EXPECT_EQ(Page().Count(), 1);
    ASSERT_TRUE(Press(Qt::Key_Z, Qt::ControlModifier));
    EXPECT_EQ(Page().Count(), 0) << "the next undo takes the point";

    // On a new document the first click alone can be taken back too.
    Form.LineBtn->click();
    Click(Pixel(0, 2));
    ASSERT_EQ(Page().Count(), 1);
    EXPECT_TRUE(Form.Action(QStringLiteral("ID_EDIT_Undo"))->isEnabled());
    ASSERT_TRUE(Press(Qt::Key_Z, Qt::ControlModifier));
    EXPECT_EQ(Page().Count(), 0);
}

TEST_F(OneStepFocusWindowTest, APageAddedFromTheTabsIsOneUndoStep)
{
    Form.PointBtn->click();
    Click(Pixel(-3, 0));
    const QImage firstPage = Frame(QStringLiteral("one_step_first_page"));

    // "增加空白页" of the tabs' menu, as the user opens it with a right click.
    QTabBar& tabs = *Form.TabSet1;
    const QPoint onTab = tabs.tabRect(0).center();
    QTimer::singleShot(0, &Form, [&] {
        QMenu* menu = nullptr;
        (void)QTest::qWaitFor(
            [&] { return (menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())); }, 3000);
        ASSERT_TRUE(menu) << "the tabs' menu did not open";
        QAction* add = Form.Action(QStringLiteral("N130"));
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(add).center());
    });
    QContextMenuEvent request(QContextMenuEvent::Mouse, onTab, tabs.mapToGlobal(onTab));
    QApplication::sendEvent(&tabs, &request);
    (void)QTest::qWaitFor([&] { return tabs.count() == 2; }, 3000);
    ASSERT_EQ(tabs.count(), 2);
    EXPECT_EQ(tabs.currentIndex(), 1);
    EXPECT_EQ(Form.LastBackupNote, QStringLiteral("增加页面“第2页”"));

    Form.CircleBtn->click();
    Click(Pixel(0, 0));
    Click(Pixel(2, 0));
    ASSERT_EQ(Page().ObjCount<TDCircle2P>(), 1);

    ASSERT_TRUE(Press(Qt::Key_Z, Qt::ControlModifier));
    EXPECT_EQ(tabs.count(), 2) << "undo took the circle, not the page";
    EXPECT_EQ(tabs.currentIndex(), 1);
    EXPECT_EQ(Page().Count(), 0);

    ASSERT_TRUE(Press(Qt::Key_Z, Qt::ControlModifier));
    EXPECT_EQ(tabs.count(), 1) << "the next undo took the page";
    ASSERT_EQ(Page().Count(), 1);
    EXPECT_EQ(Page().Items(0)->Text(), QStringLiteral("A"));
    const QImage back = Frame(QStringLiteral("one_step_page_undone"));
    EXPECT_EQ(Changed(firstPage, back, Pixel(-3, 0)), 0) << "the first page is shown again";

    // A new action keeps the first page and its point.
    Form.PointBtn->click();
    Click(Pixel(3, 0));
    EXPECT_EQ(Page().Count(), 2);
    EXPECT_EQ(Form.Document().PageOrder().Names(), QStringList{QStringLiteral("第1页")});
}

TEST_F(OneStepFocusWindowTest, EscOrCancelInTheCountBoxOfDivisionPointsBuildsNothing)
{
    TDLine2P* ab = SegmentAB();
    const int count = Page().Count();
    const int steps = Form.History().Count();

    const struct {
        const char* Name;
        std::function<void(QWidget*)> Answer;
        int Built;
    } cases[] = {
        {"Esc", [](QWidget*) { Press(Qt::Key_Escape); }, 0},
        {"取消",
         [](QWidget* box) {
             for (QPushButton* button : box->findChildren<QPushButton*>())
                 if (button->text() == QStringLiteral("取消"))
                     QTest::mouseClick(button, Qt::LeftButton);
         },
         0},
        {"3 and Enter",
         [](QWidget*) {
             Press(Qt::Key_3);
             Press(Qt::Key_Return);
         },
         2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Page().UnSelectALL();
        ab->SetSelected(true);
        WhenModal([&] { Form.Action(QStringLiteral("DengFenNN"))->trigger(); },
                  [&](QWidget* box) {
                      EXPECT_TRUE(qobject_cast<QInputDialog*>(box));
                      c.Answer(box);
                  });
        EXPECT_EQ(Page().ObjCount<TDPointMiddle>(), c.Built);
        EXPECT_EQ(Page().Count(), count + c.Built);
        EXPECT_EQ(Form.History().Count(), steps + (c.Built ? 1 : 0));
    }
}

TEST_F(OneStepFocusWindowTest, AClickOnTheToolThatIsDownKeepsItAndTheNextClickActs)
{
    TDLine2P* ab = SegmentAB();

    const auto clickButton = [](QAbstractButton* button) {
        QTest::mouseClick(button, Qt::LeftButton, {},
                          QPoint(button->width() / 3, button->height() / 2));
        QCoreApplication::processEvents();
    };
    // The select tool is down; a click on it, then a click on the segment selects it.
    ASSERT_TRUE(Form.SelectBtn->isChecked());
    clickButton(Form.SelectBtn);
    EXPECT_TRUE(Form.SelectBtn->isChecked());
    Click(Pixel(1, 0));
    EXPECT_TRUE(ab->Selected()) << "the first click on the segment selected it";
    Page().UnSelectALL();

    // The point tool chosen twice: the next click places a point.
    clickButton(Form.PointBtn);
    clickButton(Form.PointBtn);
    EXPECT_TRUE(Form.PointBtn->isChecked());
    EXPECT_FALSE(Form.SelectBtn->isChecked());
    const int count = Page().Count();
    Click(Pixel(0, 3));
    EXPECT_EQ(Page().Count(), count + 1);

    // Another tool still takes over.
    clickButton(Form.SelectBtn);
    EXPECT_TRUE(Form.SelectBtn->isChecked());
    EXPECT_FALSE(Form.PointBtn->isChecked());
}

// A window closed with Esc gives the keyboard back to the main window: Ctrl+Z at once,
// with no click in the view first, takes back the last step. "课件库" (kept, only hidden),
// a modeless dialog (deleted on closing) and a modal one.
TEST_F(OneStepFocusWindowTest, AfterAWindowIsClosedWithEscTheKeyboardIsBackInTheMainWindow)
{
    const struct {
        const char* Name;
        const char* Window;
        std::function<void()> Open;
    } cases[] = {
        {"课件库", "ExampleForm", [&] { OpenExamples(Form); }},
        {"添加变量", "AddVarForm", [&] { Form.Action(QStringLiteral("N11"))->trigger(); }},
        {"坐标设置", "EditAxeForm", [&] { Form.ShowCoordinateSettings(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Form.PointBtn->click();
        Click(Pixel(-3, 0));
        const int count = Page().Count();
        Form.SelectBtn->click();

        bool closed = false;
        QTimer::singleShot(0, &Form, [&] {
            QPointer<QWidget> window;
            (void)QTest::qWaitFor(
                [&] {
                    window = Form.findChild<QWidget*>(QLatin1String(c.Window));
                    return window && window->isActiveWindow();
                },
                3000);
            ASSERT_TRUE(window && window->isActiveWindow()) << "it did not take the keyboard";
            Press(Qt::Key_Escape);
            closed = !window || !window->isVisible();
            if (window && window->isVisible())
                window->close();
        });
        c.Open();
        (void)QTest::qWaitFor([&] { return closed; }, 3000);
        ASSERT_TRUE(closed) << "Esc did not close it";
        QCoreApplication::processEvents();
        EXPECT_EQ(QApplication::activeWindow(), &Form);

        ASSERT_TRUE(Press(Qt::Key_Z, Qt::ControlModifier)) << "no window takes the keyboard";
        EXPECT_EQ(Page().Count(), count - 1) << "Ctrl+Z took the point back";
    }
}

// A formula builder opened from a dialog and closed with Esc gives the keyboard back to
// that dialog, not to the main window it belongs to.
TEST_F(OneStepFocusWindowTest, AFormulaBuilderClosedWithEscGivesTheKeyboardBackToItsDialog)
{
    Form.ToolButton37->click();
    QPointer<QWidget> curve;
    (void)QTest::qWaitFor(
        [&] {
            curve = Form.findChild<QWidget*>(QStringLiteral("Custom_2DCurveForm"));
            return curve && curve->isActiveWindow();
        },
        3000);
    ASSERT_TRUE(curve && curve->isActiveWindow());
    QToolButton* dots = nullptr;
    for (QToolButton* b : curve->findChildren<QToolButton*>())
        if (b->isVisible() && b->text() == QStringLiteral("…"))
            dots = b;
    ASSERT_NE(dots, nullptr);
    dots->click();
    QPointer<QWidget> builder;
    (void)QTest::qWaitFor(
        [&] {
            builder = Form.findChild<QWidget*>(QStringLiteral("FormuBuliderForm"));
            return builder && builder->isActiveWindow();
        },
        3000);
    ASSERT_TRUE(builder && builder->isActiveWindow());
    Press(Qt::Key_Escape);
    (void)QTest::qWaitFor([&] { return !builder || !builder->isVisible(); }, 3000);
    ASSERT_TRUE(!builder || !builder->isVisible()) << "Esc did not close the builder";
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), curve.data());
    curve->close();
}

TEST_F(OneStepFocusWindowTest, MessagesAndQuestionsShowNoIcon)
{
    // A message: "连线" with nothing selected.
    Form.Action(QStringLiteral("ID_LINE_CONNECT"))->trigger();
    QCoreApplication::processEvents();
    QPointer<QMessageBox> message;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible())
            message = box;
    ASSERT_TRUE(message);
    EXPECT_EQ(message->text(), QStringLiteral("请选中两点"));
    EXPECT_EQ(message->icon(), QMessageBox::NoIcon);
    EXPECT_TRUE(message->iconPixmap().isNull());
    ASSERT_EQ(message->buttons().size(), 1);
    KeepShot(message->grab().toImage(), QStringLiteral("one_step_message"));
    // Return goes to the box once it has the keyboard, as it would for the user.
    (void)QTest::qWaitFor([&] { return !message || message->isActiveWindow(); }, 3000);
    Press(Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_TRUE(!message || !message->isVisible());

    // A question: "清除全部", answered Cancel.
    Page().Add(new TDPoint(&Page(), 1, 1, 0));
    WhenModal([&] { Form.Action(QStringLiteral("ID_EDIT_CLEAR"))->trigger(); },
              [&](QWidget* w) {
                  auto* box = qobject_cast<QMessageBox*>(w);
                  ASSERT_TRUE(box);
                  EXPECT_EQ(box->text(), QStringLiteral("确实要清除全部对象？"));
                  EXPECT_EQ(box->icon(), QMessageBox::NoIcon);
                  EXPECT_TRUE(box->iconPixmap().isNull());
                  EXPECT_EQ(box->buttons().size(), 2);
                  KeepShot(box->grab().toImage(), QStringLiteral("one_step_question"));
                  Press(Qt::Key_Escape);
              });
    EXPECT_EQ(Page().Count(), 1) << "cancelled";
}

} // namespace
