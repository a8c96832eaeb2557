#pragma once
// The one application object of the window tests: every test file asks for it here, and
// it is created on first use with the surface format the view needs. The test runner
// owns main(), so it is never destroyed before the program ends.

#include "app/GLSceneViewer.h"
#include "app/KorvexApplication.h"
#include "app/MainForm.h"
#include "app/views/ExampleView.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPointer>
#include <QSurfaceFormat>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <optional>

inline TKorvexApplication& KorvexTestApp()
{
    if (auto* existing = dynamic_cast<TKorvexApplication*>(QCoreApplication::instance()))
        return *existing;
    static int argc = 1;
    static char name[] = "app_tests";
    static char* argv[] = {name, nullptr};
    QSurfaceFormat::setDefaultFormat(TGLSceneViewer::WindowFormat());
    return *new TKorvexApplication(argc, argv);
}

// A base for fixtures whose members are widgets: the application exists before them.
struct TWithApp {
    TWithApp() { KorvexTestApp(); }
};

// The main window whose open dialog answers with a file.
class TOpeningForm : public TMainForm {
public:
    std::optional<QString> AskOpenFileName() override { return OpenName; }
    QString OpenName;
};

// The pixel of the main window's view where a point of the grid's plane is drawn.
inline QPoint ViewPixel(TMainForm& form, float x, float y, float z = 0)
{
    TMainViewContext& context = form.ViewContext();
    const TVector4f absolute = context.Parts().GLXYZGrid1->LocalToAbsolute(TVector4f(x, y, z, 1));
    int mx = 0, my = 0;
    EXPECT_TRUE(context.WordToScreen(absolute, mx, my));
    return {mx, my};
}

// A mouse move as the window system delivers it, at once (QTest's moves go through the X
// server's cursor and may arrive late).
inline void SendMouseMove(QWidget& view, QPoint at, Qt::MouseButtons held = {})
{
    QMouseEvent move(QEvent::MouseMove, at, view.mapToGlobal(at), Qt::NoButton, held,
                     Qt::NoModifier);
    QApplication::sendEvent(&view, &move);
}

// Shows a window and makes it the active one, its events handled: the window as the user
// finds it.
inline void ShowActive(QWidget& window)
{
    window.show();
    QApplication::setActiveWindow(&window);
    QCoreApplication::processEvents();
}
inline void ShowActive(QWidget& window, QSize size)
{
    window.resize(size);
    ShowActive(window);
}

// A key press and release as the keyboard delivers them to the focus widget, or to the
// window when no widget has the focus: the menu shortcuts first.
inline void SendKey(QWidget& window, int key, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &window;
    if (qt_sendShortcutOverrideEvent(target, 0, key, mods))
        return;
    QKeyEvent press(QEvent::KeyPress, key, mods);
    QKeyEvent release(QEvent::KeyRelease, key, mods);
    QApplication::sendEvent(target, &press);
    QApplication::sendEvent(target, &release);
}

// A left click on a tab of a tab bar.
inline void ClickTab(QTabBar& tabs, int tab)
{
    const QPointF at = tabs.tabRect(tab).center();
    const QPointF global = tabs.mapToGlobal(at);
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(&tabs, &press);
    QApplication::sendEvent(&tabs, &release);
}

// The texts of the message boxes on the screen, once the waiting events are handled.
inline QStringList MessageBoxTexts()
{
    QCoreApplication::processEvents();
    QStringList texts;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible())
            texts << box->text();
    return texts;
}
// Closes every message box, shown or not.
inline void CloseMessageBoxes()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<QMessageBox*>(w))
            w->close();
}

// Closes the dialogs (message boxes among them) left on the screen over the main window,
// once the waiting events are handled.
inline void CloseDialogsOver(QWidget& main)
{
    QCoreApplication::processEvents();
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != &main && w->isVisible() && qobject_cast<QDialog*>(w))
            w->close();
    QCoreApplication::processEvents();
}
// The visible window named name, if any.
inline QWidget* ShownWindow(const char* name)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->objectName() == QLatin1String(name))
            return w;
    return nullptr;
}
// Runs act on the window named name once it is up (with keyboard, once it also has the
// keyboard, which is then checked), while open (which may run a modal loop) opens it over
// main; act may leave it open, it is closed after, and so is every dialog left over main.
inline void WhenWindowUp(QWidget& main, const char* name, bool keyboard,
                         const std::function<void()>& open,
                         const std::function<void(QWidget*)>& act)
{
    bool done = false;
    QTimer::singleShot(0, &main, [&] {
        QPointer<QWidget> view;
        (void)QTest::qWaitFor(
            [&] {
                view = ShownWindow(name);
                return view && (!keyboard || view->isActiveWindow());
            },
            3000);
        EXPECT_TRUE(view) << name << " did not open";
        if (view) {
            if (keyboard) {
                EXPECT_TRUE(view->isActiveWindow()) << name << " did not take the keyboard";
            }
            act(view);
            QCoreApplication::processEvents();
            if (view && view->isVisible())
                view->close();
        }
        done = true;
    });
    open();
    EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, 6000)) << name;
    CloseDialogsOver(main);
}

// A picture of width x height pixels, its left half red and its right half blue: where it is
// drawn, how wide, and whether mirrored show in the pixels.
inline QImage RedAndBluePicture(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::blue);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width / 2; ++x)
            image.setPixelColor(x, y, Qt::red);
    return image;
}

// With KORVEX_SHOTS naming a folder, keeps a picture there as name.png.
inline void KeepShot(const QImage& image, const QString& name)
{
    if (const char* dir = std::getenv("KORVEX_SHOTS"))
        image.save(QString::fromUtf8(dir) + u'/' + name + ".png");
}
// What the view shows once the waiting events are handled, kept as KeepShot keeps it. No
// repaint is asked for: the picture is the one the view last drew.
inline QImage ViewShot(TGLSceneViewer& view, const QString& name)
{
    QCoreApplication::processEvents();
    QImage image = view.grabFramebuffer();
    KeepShot(image, name);
    return image;
}

// The dark pixels of text in the box right of and below at, where a point's name stands.
inline int NameInk(const QImage& image, QPoint at)
{
    int ink = 0;
    for (int y = at.y() + 4; y <= at.y() + 20; ++y)
        for (int x = at.x() + 8; x <= at.x() + 30; ++x) {
            const QColor c = image.pixelColor(x, y);
            ink += c.red() < 90 && c.green() < 90 && c.blue() < 90;
        }
    return ink;
}

// The examples window, opened from its menu item; nullptr when none opened.
inline TExampleForm* OpenExamples(TMainForm& form)
{
    form.findChild<QAction*>(QStringLiteral("N157"))->trigger();
    return form.findChild<TExampleForm*>();
}
// A click on the row of the examples window that names an example page, on the tab given:
// the page loads into the main window. Fails when the tab has no such row.
inline void ClickExampleRow(TExampleForm& examples, int tab, const QString& name)
{
    examples.Tabs()->setCurrentIndex(tab);
    QTableWidget* list = examples.List(tab);
    const QList<QTableWidgetItem*> found = list->findItems(name, Qt::MatchExactly);
    ASSERT_FALSE(found.isEmpty()) << name.toStdString();
    emit list->cellClicked(found[0]->row(), 0);
    QCoreApplication::processEvents();
}
