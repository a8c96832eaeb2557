// When one of Qt's own windows closes, the keyboard is back in the window it was opened
// over, with no click in between. The file dialogs of "打开", "另存为" and "插入图片", the
// save dialog of a new lesson's first "保存", the colour dialog, the boxes of "正n边形", a
// message and the "关于" splash give it back to the main window: Ctrl+S saves, Page Up
// zooms, F11 shows the page full screen; so does the colour grid of "填充颜色", closed by a
// choice. The colour and font dialogs of "编辑点" give it back to that dialog: Esc closes it.
//
// Under the virtual X server no desktop offers a file dialog of its own, so the program
// shows Qt's, which the tests fill in as the user does. Without a window manager nobody
// else hands the keyboard on, which is where a window that forgets to shows it. The keys go
// where the window system sends them, so these tests need the keyboard focus of the X
// server: ctest runs the FocusWindowTest fixtures alone.

#include "AppFixture.h"
#include "app/MainForm.h"
#include "app/MainViewContext.h"
#include "app/PreloadForm.h"
#include "dialogs/AppearanceDialogs.h"
#include "document/Document.h"
#include "document/History.h"
#include "model/Page.h"
#include "objects/pictures/Picture.h"
#include "objects/points/Line2P.h"
#include "objects/points/Point.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QColorDialog>
#include <QDeadlineTimer>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QFontDialog>
#include <QImage>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <functional>

namespace {

using TAnswer = std::function<void(QWidget*)>;

class KeyboardBackFocusWindowTest : public ::testing::Test, private TWithApp {
protected:
    KeyboardBackFocusWindowTest() { ShowActive(Form, {900, 700}); }
    ~KeyboardBackFocusWindowTest() override
    {
        CloseMessageBoxes();
        CloseDialogsOver(Form);
    }

    TPage& Page() { return Form.Page(); }
    QString File(const char* name) const { return Dir.filePath(QString::fromUtf8(name)); }

    // A key pressed on the keyboard, once the window system had a moment to hand the
    // keyboard on: it goes to the widget with the focus, else to the active window; false
    // when no window takes keys.
    static bool Press(Qt::Key key, Qt::KeyboardModifiers mods = {})
    {
        (void)QTest::qWaitFor([] { return QApplication::activeWindow() != nullptr; }, 1000);
        QWidget* target = QApplication::focusWidget();
        if (!target)
            target = QApplication::activeWindow();
        if (!target)
            return false;
        QTest::keyClick(target, key, mods);
        QCoreApplication::processEvents();
        return true;
    }

    // Runs the answers, one after the other, on the modal windows that open while open
    // runs, each once its modal loop runs and it has the keyboard. A window that did not
    // take the keyboard, one its answer left open and one that opens after the last answer
    // fail the case and are closed.
    void WhenModal(const std::function<void()>& open, const std::vector<TAnswer>& answers)
    {
        const int level = QThread::currentThread()->loopLevel();
        std::size_t answered = 0;
        bool returned = false; // open has returned
        bool pending = false;  // next is due
        QDeadlineTimer deadline(3000);
        std::function<void()> next;
        const auto schedule = [&](int ms) {
            pending = true;
            QTimer::singleShot(ms, &Form, next);
        };
        next = [&] {
            pending = false;
            QPointer<QWidget> window = QApplication::activeModalWidget();
            const bool up =
                QThread::currentThread()->loopLevel() > level && window && window->isActiveWindow();
            if (!up) {
                if (returned)
                    return;
                if (!deadline.hasExpired())
                    schedule(10);
                else if (answered < answers.size()) {
                    ADD_FAILURE() << "window " << answered + 1 << " did not take the keyboard";
                    CloseDialogsOver(Form);
                }
                return;
            }
            if (answered == answers.size()) {
                ADD_FAILURE() << "one more window opened: " << window->windowTitle().toStdString();
                window->close();
            } else {
                answers[answered++](window);
                QCoreApplication::processEvents();
                if (window && window->isVisible()) {
                    ADD_FAILURE() << "window " << answered << " is still open";
                    window->close();
                }
            }
            deadline.setRemainingTime(3000);
            schedule(0);
        };
        schedule(0);
        open();
        returned = true;
        EXPECT_TRUE(QTest::qWaitFor([&] { return !pending; }, 5000));
        EXPECT_EQ(answered, answers.size()) << "windows answered";
    }

    // The key that shows the keyboard is back in the main window, and what it does there.
    // Ctrl+S saves the changed lesson; Page Up zooms the view (the frame clock runs until
    // Enter); F11 shows the page full screen and F11 leaves it.
    void CtrlSSaves()
    {
        if (Form.Document().FileName.isEmpty())
            Form.Document().FileName = File("课件.kvx");
        Page().Add(new TDPoint(&Page(), 2, 1, 0));
        ASSERT_TRUE(Form.Document().Modified);
        ASSERT_TRUE(Press(Qt::Key_S, Qt::ControlModifier)) << "no window takes the keyboard";
        EXPECT_FALSE(Form.Document().Modified) << "Ctrl+S did not save";
        EXPECT_TRUE(QFile::exists(Form.Document().FileName));
    }
    void PageUpZooms()
    {
        const auto scale = [&] { return Form.ViewContext().Parts().GLCamera1->SceneScale; };
        const float before = scale();
        ASSERT_TRUE(Press(Qt::Key_PageUp)) << "no window takes the keyboard";
        EXPECT_TRUE(QTest::qWaitFor([&] { return scale() != before; }, 3000))
            << "Page Up did not zoom";
        Press(Qt::Key_Return);
        EXPECT_FALSE(Form.ViewContext().ClockRunning()) << "Enter did not stop the zoom";
    }
    // With a name, the window is kept as a picture while it is full screen.
    void F11ShowsFullScreen(const QString& shot = {})
    {
        ASSERT_TRUE(Press(Qt::Key_F11)) << "no window takes the keyboard";
        EXPECT_TRUE(Form.windowState() & Qt::WindowFullScreen) << "F11 did not show full screen";
        if (!shot.isEmpty()) {
            QCoreApplication::processEvents();
            KeepShot(Form.grab().toImage(), shot);
        }
        Press(Qt::Key_F11);
        EXPECT_FALSE(Form.windowState() & Qt::WindowFullScreen);
    }

    QTemporaryDir Dir;
    TMainForm Form;
};

// Answers of Qt's file dialog: a file name typed and Enter; Esc; its cancel button.
TAnswer TypeFileName(const QString& file)
{
    return [file](QWidget* window) {
        auto* edit = window->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(edit, nullptr);
        edit->setFocus();
        edit->setText(file);
        QTest::keyClick(edit, Qt::Key_Return);
    };
}
void PressEsc(QWidget* window)
{
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : window,
                    Qt::Key_Escape);
}
void ClickCancel(QWidget* window)
{
    auto* buttons = window->findChild<QDialogButtonBox*>();
    ASSERT_NE(buttons, nullptr);
    QPushButton* cancel = buttons->button(QDialogButtonBox::Cancel);
    ASSERT_NE(cancel, nullptr);
    QTest::mouseClick(cancel, Qt::LeftButton);
}
void PressEnter(QWidget* window)
{
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : window,
                    Qt::Key_Return);
}

TEST_F(KeyboardBackFocusWindowTest, FileDialogs)
{
    // A lesson to open, and a picture to insert.
    const QString lesson = File("已存课件.kvx");
    Page().Add(new TDPoint(&Page(), -1, -1, 0));
    Form.Document().FileName = lesson;
    ASSERT_TRUE(Form.Document().SavePageFile());
    const QString picture = File("图.bmp");
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(picture));

    const struct {
        const char* Name;
        const char* Item;
        TAnswer Answer;
        std::function<void()> Check; // what the window did
        std::function<void()> Key;   // the key pressed after
    } cases[] = {
        {"打开, a lesson", "ID_FILE_OPEN", TypeFileName(lesson),
         [&] { EXPECT_EQ(Form.Document().FileName, lesson); }, [this] { PageUpZooms(); }},
        {"打开, Esc", "ID_FILE_OPEN", PressEsc, [] {}, [this] { F11ShowsFullScreen(); }},
        {"另存为, a name", "ID_FILE_SAVEAS", TypeFileName(File("另存.kvx")),
         [&] { EXPECT_TRUE(QFile::exists(File("另存.kvx"))); }, [this] { CtrlSSaves(); }},
        {"另存为, 取消", "ID_FILE_SAVEAS", ClickCancel, [] {}, [this] { PageUpZooms(); }},
        {"插入图片, a picture", "N6", TypeFileName(picture),
         [&] { EXPECT_EQ(Page().ObjCount<TDImg>(), 1); }, [this] { F11ShowsFullScreen(); }},
        {"插入图片, Esc", "N6", PressEsc, [] {}, [this] { CtrlSSaves(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Page().DeleteALL();
        Form.Document().Modified = false;
        WhenModal([&] { Form.Action(QLatin1String(c.Item))->trigger(); }, {c.Answer});
        c.Check();
        c.Key();
    }
}

// A new lesson's first "保存" asks for its file name; saved or not, F11 then presents it.
TEST_F(KeyboardBackFocusWindowTest, SaveDialogOfANewLesson)
{
    const struct {
        const char* Name;
        TAnswer Answer;
        bool Saved;
    } cases[] = {
        {"a name", TypeFileName(File("新课.kvx")), true},
        {"取消", ClickCancel, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Form.Document().FileName.clear();
        Page().Add(new TDPoint(&Page(), 1, 1, 0));
        ASSERT_TRUE(Form.Document().Modified);
        WhenModal([&] { ASSERT_TRUE(Press(Qt::Key_S, Qt::ControlModifier)); }, {c.Answer});
        EXPECT_EQ(!Form.Document().Modified, c.Saved);
        F11ShowsFullScreen(QStringLiteral("keyboard_back_new_lesson_") +
                           (c.Saved ? QStringLiteral("saved") : QStringLiteral("not_saved")));
    }
}

// "背景颜色" → "自定义", a colour chosen or the dialog cancelled.
TEST_F(KeyboardBackFocusWindowTest, ColourDialog)
{
    const TAnswer chooseRed = [](QWidget* window) {
        auto* dialog = qobject_cast<QColorDialog*>(window);
        ASSERT_NE(dialog, nullptr);
        dialog->setCurrentColor(Qt::red);
        QPushButton* ok = dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
        QTest::mouseClick(ok, Qt::LeftButton);
    };
    const struct {
        const char* Name;
        TAnswer Answer;
        std::function<void()> Key; // the key pressed after
    } cases[] = {
        {"red", chooseRed, [this] { PageUpZooms(); }},
        {"Esc", PressEsc, [this] { CtrlSSaves(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        WhenModal([&] { Form.Action(QStringLiteral("N198"))->trigger(); }, {c.Answer});
        c.Key();
    }
    EXPECT_EQ(ToQColor(Page().BackGroundColor()), QColor(Qt::red));
}

// "正n边形" asks for the number of sides, then the radius: Enter in both builds the hexagon
// (six segments, one undo step); Esc, "取消" or the close box in either builds nothing.
TEST_F(KeyboardBackFocusWindowTest, BoxesOfRegularPolygon)
{
    const TAnswer closeBox = [](QWidget* box) { box->close(); };
    const struct {
        const char* Name;
        std::vector<TAnswer> Answers;
        int Segments;
        std::function<void()> Key;
    } cases[] = {
        {"Enter, Enter", {PressEnter, PressEnter}, 6, [this] { PageUpZooms(); }},
        {"Esc", {PressEsc}, 0, [this] { F11ShowsFullScreen(); }},
        {"取消", {ClickCancel}, 0, [this] { CtrlSSaves(); }},
        {"close box", {closeBox}, 0, [this] { PageUpZooms(); }},
        {"Enter, Esc", {PressEnter, PressEsc}, 0, [this] { F11ShowsFullScreen(); }},
        {"Enter, 取消", {PressEnter, ClickCancel}, 0, [this] { CtrlSSaves(); }},
        {"Enter, close box", {PressEnter, closeBox}, 0, [this] { PageUpZooms(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Page().DeleteALL();
        const int steps = Form.History().Count();
        WhenModal([&] { Form.Action(QStringLiteral("n27"))->trigger(); }, c.Answers);
        EXPECT_EQ(Page().ObjCount<TDLine2P>(), c.Segments);
        EXPECT_EQ(Page().Count(), 2 * c.Segments);
        EXPECT_EQ(Form.History().Count(), steps + (c.Segments ? 1 : 0));
        c.Key();
    }
}

// A message ("连线" with nothing selected) closed with Enter.
TEST_F(KeyboardBackFocusWindowTest, Message)
{
    Form.Action(QStringLiteral("ID_LINE_CONNECT"))->trigger();
    QPointer<QMessageBox> message;
    (void)QTest::qWaitFor(
        [&] {
            message = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            return message && message->isActiveWindow();
        },
        3000);
    ASSERT_TRUE(message && message->isActiveWindow());
    EXPECT_EQ(message->text(), QStringLiteral("请选中两点"));
    PressEnter(message);
    QCoreApplication::processEvents();
    EXPECT_TRUE(!message || !message->isVisible());
    CtrlSSaves();
}

// "定值按钮" › "确定" with "设定值" empty closes the dialog and says "请输入设定值": once the
// message has closed (Enter, Esc), the dialog is gone and the main window has the keyboard.
TEST_F(KeyboardBackFocusWindowTest, MessageOfADialogItClosed)
{
    const struct {
        const char* Name;
        TAnswer Answer; // on the message
        std::function<void()> Key;
    } cases[] = {
        {"Enter", PressEnter, [this] { CtrlSSaves(); }},
        {"Esc", PressEsc, [this] { PageUpZooms(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Form.Action(QStringLiteral("N54"))->trigger();
        QPointer<QWidget> dialog;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                dialog = ShownWindow("AddBottonForm");
                return dialog && dialog->isActiveWindow();
            },
            3000))
            << "定值按钮 did not open with the keyboard";
        auto* value = dialog->findChild<QLineEdit*>(QStringLiteral("Edit1"));
        ASSERT_NE(value, nullptr);
        value->clear();
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("BitBtnOk")),
                          Qt::LeftButton);
        QPointer<QMessageBox> message;
        (void)QTest::qWaitFor(
            [&] {
                message = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                return message && message->isActiveWindow();
            },
            3000);
        ASSERT_TRUE(message && message->isActiveWindow());
        EXPECT_EQ(message->text(), QStringLiteral("请输入设定值"));
        EXPECT_TRUE(!dialog || !dialog->isVisible()) << "the dialog stayed open";
        c.Answer(message);
        QCoreApplication::processEvents();
        EXPECT_TRUE(!message || !message->isVisible());
        c.Key();
    }
}

// "关于": the splash closes with Esc or a click on it.
TEST_F(KeyboardBackFocusWindowTest, AboutSplash)
{
    const TAnswer click = [](QWidget* splash) { QTest::mouseClick(splash, Qt::LeftButton); };
    WhenModal([&] { Form.Action(QStringLiteral("ID_HELP_ABOUT"))->trigger(); }, {PressEsc});
    EXPECT_TRUE(PreloadForm.isNull());
    F11ShowsFullScreen();
    WhenModal([&] { Form.Action(QStringLiteral("ID_HELP_ABOUT"))->trigger(); }, {click});
    EXPECT_TRUE(PreloadForm.isNull());
    PageUpZooms();
}

// The colour button and "更多字体" of "编辑点", opened by a double click on the point: once
// their window has closed, "编辑点" has the keyboard back on the button clicked, and Esc
// closes it.
TEST_F(KeyboardBackFocusWindowTest, ColourAndFontDialogsOfADialog)
{
    Page().Add(new TDPoint(&Page(), 1, 1, 0));
    Page().UpdateProperty();
    Page().Draw();
    Form.SelectBtn->click();
    const QPoint at = ViewPixel(Form, 1, 1);

    const struct {
        const char* Name;
        std::function<QPushButton*(QWidget*)> Button; // of the point's dialog
    } cases[] = {
        {"颜色",
         [](QWidget* dialog) {
             return dialog->findChild<QPushButton*>(QStringLiteral("ColorBox1"));
         }},
        {"更多字体",
         [](QWidget* dialog) {
             QPushButton* fonts = nullptr;
             for (QPushButton* b : dialog->findChildren<QPushButton*>())
                 if (b->text() == QStringLiteral("更多字体"))
                     fonts = b;
             return fonts;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        WhenModal([&] { QTest::mouseDClick(&Form.GLSceneViewer1(), Qt::LeftButton, {}, at); },
                  {[&](QWidget* dialog) {
                      ASSERT_EQ(dialog->objectName(), QStringLiteral("EditPointForm"));
                      QPushButton* button = c.Button(dialog);
                      ASSERT_NE(button, nullptr);
                      WhenModal([&] { QTest::mouseClick(button, Qt::LeftButton); }, {PressEsc});
                      EXPECT_EQ(QApplication::activeWindow(), dialog)
                          << "the keyboard is not back in 编辑点";
                      EXPECT_EQ(QApplication::focusWidget(), button);
                      PressEsc(dialog);
                  }});
    }
}

// "填充颜色" of the selection opens the colour grid: a swatch taken, or "其它颜色" with a
// colour chosen or cancelled in the colour dialog, and the grid closes, giving the keyboard
// back to the main window.
TEST_F(KeyboardBackFocusWindowTest, ColourGrid)
{
    auto* a = new TDPoint(&Page(), 1, 1, 0);
    Page().Add(a);
    const auto openGrid = [&] {
        a->SetSelected(true);
        Form.Action(QStringLiteral("ColorBrushN"))->trigger();
        QPointer<QWidget> grid = ShownWindow("ColorForm");
        EXPECT_TRUE(grid && QTest::qWaitFor([&] { return grid->isActiveWindow(); }, 3000))
            << "the grid did not open with the keyboard";
        return grid;
    };
    const auto click = [](QWidget* grid, const char* name) {
        QTest::mouseClick(grid->findChild<QAbstractButton*>(QLatin1String(name)), Qt::LeftButton);
    };
    const TAnswer chooseRed = [](QWidget* window) {
        auto* dialog = qobject_cast<QColorDialog*>(window);
        ASSERT_NE(dialog, nullptr);
        dialog->setCurrentColor(Qt::red);
        QTest::mouseClick(dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok),
                          Qt::LeftButton);
    };
    const struct {
        const char* Name;
        std::function<void(QWidget*)> Answer; // on the grid
        QColor Fill;
        std::function<void()> Key;
    } cases[] = {
        {"a swatch", [&](QWidget* grid) { click(grid, "Swatch9"); },
         ToQColor(TColorGrid::Colors()[9]), [this] { PageUpZooms(); }},
        {"其它颜色, red",
         [&](QWidget* grid) { WhenModal([&] { click(grid, "OtherColor"); }, {chooseRed}); },
         QColor(Qt::red), [this] { F11ShowsFullScreen(); }},
        {"其它颜色, Esc",
         [&](QWidget* grid) { WhenModal([&] { click(grid, "OtherColor"); }, {PressEsc}); },
         QColor(Qt::red), [this] { CtrlSSaves(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        QPointer<QWidget> grid = openGrid();
        ASSERT_TRUE(grid);
        c.Answer(grid);
        QCoreApplication::processEvents();
        EXPECT_TRUE(!grid || !grid->isVisible()) << "the grid closed";
        EXPECT_EQ(ToQColor(a->BrushColor()), c.Fill);
        c.Key();
    }
}

} // namespace
