// The program's look in the real main window: the style sheet is a resource that parses
// and colours the chrome (menu bar, tool bars, status bar, dialogs), while the view keeps
// the page's own background; "关于..." shows the splash with the build's version.
//
// With KORVEX_SHOTS naming a folder, the window, an open menu and a few dialogs are saved
// there for a look; with KORVEX_README_SHOT naming a file, the main window showing the
// example page "正方体" is saved there (docs/screenshot.png).

#include "AppFixture.h"
#include "app/GLSceneViewer.h"
#include "app/MainForm.h"
#include "app/PreloadForm.h"
#include "app/ProgramStyle.h"
#include "app/views/ExampleView.h"
#include "app/views/ObjectListView.h"
#include "app/views/PropertyDialogViews.h"
#include "model/Page.h"
#include "objects/curves/Circle.h"
#include "objects/points/Point.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScreen>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QThread>
#include <QTimer>
#include <QToolBar>

#include <cstdlib>
#include <functional>

namespace {

// Warnings Qt prints while the test runs (a style sheet that does not parse says so).
QStringList& Warnings()
{
    static QStringList warnings;
    return warnings;
}

void CollectWarnings(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    if (type != QtDebugMsg && type != QtInfoMsg)
        Warnings() << text;
}

bool Near(const QColor& a, const QColor& b, int tolerance)
{
    return std::abs(a.red() - b.red()) <= tolerance &&
           std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

// Blue-grey: blue and green above red, and not a plain grey.
bool BlueGrey(const QColor& c)
{
    return c.blue() >= c.red() + 8 && c.green() >= c.red();
}

class ProgramLookTest : public ::testing::Test, private TWithApp {
protected:
    ProgramLookTest()
    {
        Form.resize(1100, 760);
        Form.show();
        QApplication::setActiveWindow(&Form);
        QCoreApplication::processEvents();
    }

    TPage& Page() { return Form.Page(); }

    // Saves a widget's picture into the shots folder, when one is named.
    static void Shot(QWidget& widget, const QString& name)
    {
        if (const char* dir = std::getenv("KORVEX_SHOTS"))
            widget.grab().save(QString::fromUtf8(dir) + u'/' + name + ".png");
    }

    // The screen around the window: open menus included, as the teacher sees them.
    void ScreenShot(const QString& name)
    {
        const char* dir = std::getenv("KORVEX_SHOTS");
        if (!dir)
            return;
        QCoreApplication::processEvents();
        const QRect frame = Form.frameGeometry();
        QApplication::primaryScreen()
            ->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height())
            .save(QString::fromUtf8(dir) + u'/' + name + ".png");
    }

    // Runs check on the first shown window of type T once its modal loop runs (showing
    // the splash may process events before the loop starts).
    template <class T>
    void WhenShown(std::function<void(T*)> check)
    {
        QTimer::singleShot(0, &Form, [this, check] {
            if (QThread::currentThread()->loopLevel() == 0) {
                WhenShown(check);
                return;
            }
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* view = qobject_cast<T*>(w); view && view->isVisible()) {
                    check(view);
                    return;
                }
            ADD_FAILURE() << "no window shown";
        });
    }

    QImage View()
    {
        Form.GLSceneViewer1().update();
        QCoreApplication::processEvents();
        return Form.GLSceneViewer1().grabFramebuffer();
    }

    TMainForm Form;
};

TEST_F(ProgramLookTest, TheSheetParsesAndColoursTheChromeButNotTheView)
{
    const QString sheet = ProgramStyleSheet();
    ASSERT_FALSE(sheet.isEmpty()) << "the resource is built in";
    EXPECT_EQ(qApp->styleSheet(), sheet) << "applied when the application starts";

    // Qt parses the sheet when it polishes a widget; a fault is a warning.
    Warnings().clear();
    const QtMessageHandler previous = qInstallMessageHandler(CollectWarnings);
    qApp->setStyleSheet(QString());
    ApplyProgramStyle(*qApp);
    QCoreApplication::processEvents();
    Form.repaint();
    qInstallMessageHandler(previous);
    for (const QString& warning : Warnings())
        EXPECT_FALSE(warning.contains(QLatin1String("style"), Qt::CaseInsensitive))
            << warning.toStdString();

    Page().Add(new TDPoint(&Page(), 1, 1, 0));
    Page().Draw();
    const QImage window = Form.grab().toImage();
    const auto colourAt = [&](QWidget* part) {
        const QPoint at = part->mapTo(&Form, QPoint(part->width() - 30, part->height() / 2));
        return window.pixelColor(at);
    };
    const QColor menuBar = colourAt(Form.menuBar());
    EXPECT_TRUE(BlueGrey(menuBar) && menuBar.lightness() < 100) << menuBar.name().toStdString();
    const QColor status = colourAt(Form.statusBar());
    EXPECT_TRUE(BlueGrey(status) && status.lightness() < 100) << status.name().toStdString();
    const QColor bar = colourAt(Form.ToolBarMain);
    EXPECT_TRUE(BlueGrey(bar) && bar.lightness() > 180) << bar.name().toStdString();

    // The view's background is the page's own colour, whatever the sheet says.
    const QImage view = View();
    const QColor page = ToQColor(Page().BackGroundColor());
    EXPECT_TRUE(Near(view.pixelColor(view.width() - 4, 4), page, 8))
        << view.pixelColor(view.width() - 4, 4).name().toStdString();
    Shot(Form, QStringLiteral("look-main"));
}

TEST_F(ProgramLookTest, AboutShowsTheSplashWithTheVersionOfTheBuild)
{
    EXPECT_EQ(QCoreApplication::applicationName(), QStringLiteral("Korvex"));
    bool shown = false;
    WhenShown<TPreloadForm>([&](TPreloadForm* splash) {
        shown = true;
        EXPECT_EQ(PreloadForm.data(), splash);
        EXPECT_TRUE(splash->isModal());
        Shot(*splash, QStringLiteral("look-about"));
        // A click closes it.
        const QPointF at(20, 20);
        QMouseEvent press(QEvent::MouseButtonPress, at, splash->mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(splash, &press);
    });
    Form.Action(QStringLiteral("ID_HELP_ABOUT"))->trigger();
    EXPECT_TRUE(shown);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(PreloadForm.isNull()) << "closed, it frees itself";

    EXPECT_EQ(TPreloadForm::VersionText(), QStringLiteral("版本 " KORVEX_VERSION));
    const QStringList parts = QStringLiteral(KORVEX_VERSION).split(u'.');
    EXPECT_TRUE(parts.size() >= 1 && parts.size() <= 4) << KORVEX_VERSION;
    for (const QString& part : parts) {
        bool number = false;
        part.toInt(&number);
        EXPECT_TRUE(number) << KORVEX_VERSION;
    }

    // Opened a second time, it is created again.
    WhenShown<TPreloadForm>([](TPreloadForm* splash) { splash->close(); });
    Form.Action(QStringLiteral("ID_HELP_ABOUT"))->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(PreloadForm.isNull());
}

// The windows a teacher meets most, in the program's look: the dialogs' own background
// is the sheet's, their lists keep the palette's white base.
TEST_F(ProgramLookTest, DialogsExampleWindowAndObjectListTakeTheLook)
{
    TPage& page = Page();
    auto* a = new TDPoint(&page, 0, 0, 0);
    auto* b = new TDPoint(&page, 2, 1, 0);
    page.Add(a);
    page.Add(b);
    page.Add(new TDCircle2P(&page, a, b));
    page.UpdateProperty();
    page.Draw();

    const auto dialogBackground = [](QWidget& dialog) {
        const QImage image = dialog.grab().toImage();
        return image.pixelColor(image.width() - 3, 2);
    };

    Form.findChild<QAction*>(QStringLiteral("N157"))->trigger();
    auto* examples = Form.findChild<TExampleForm*>();
    ASSERT_NE(examples, nullptr);
    QCoreApplication::processEvents();
    EXPECT_TRUE(BlueGrey(dialogBackground(*examples)));
    QTableWidget* list = examples->List(0);
    const QImage rows = list->viewport()->grab().toImage();
    EXPECT_TRUE(Near(rows.pixelColor(rows.width() - 3, rows.height() - 3), Qt::white, 2));
    Shot(*examples, QStringLiteral("look-examples"));
    examples->close();

    {
        TObjViewerForm objects(Form.Commands(), &Form);
        objects.show();
        QCoreApplication::processEvents();
        EXPECT_TRUE(BlueGrey(dialogBackground(objects)));
        Shot(objects, QStringLiteral("look-object-list"));
    }

    WhenShown<TPointDialogView>([&](TPointDialogView* view) {
        EXPECT_TRUE(BlueGrey(dialogBackground(*view)));
        Shot(*view, QStringLiteral("look-point-dialog"));
        view->reject();
    });
    Form.ShowPointDialog(a);

    // A menu open over the window.
    Form.View->popup(Form.menuBar()->mapToGlobal(
        Form.menuBar()->actionGeometry(Form.View->menuAction()).bottomLeft()));
    QCoreApplication::processEvents();
    EXPECT_TRUE(Form.View->isVisible());
    ScreenShot(QStringLiteral("look-menu"));
    Form.View->close();
}

// The picture in the README: the example page "正方体" in the main window.
TEST_F(ProgramLookTest, ReadmeScreenshot)
{
    const char* file = std::getenv("KORVEX_README_SHOT");
    if (!file)
        GTEST_SKIP() << "KORVEX_README_SHOT names the file";
    Form.findChild<QAction*>(QStringLiteral("N157"))->trigger();
    auto* examples = Form.findChild<TExampleForm*>();
    ASSERT_NE(examples, nullptr);
    examples->Tabs()->setCurrentIndex(3);
    QTableWidget* list = examples->List(3);
    const QList<QTableWidgetItem*> found =
        list->findItems(QStringLiteral("正方体"), Qt::MatchExactly);
    ASSERT_FALSE(found.isEmpty());
    emit list->cellClicked(found[0]->row(), 0);
    examples->close();
    QCoreApplication::processEvents();
    View();
    // From the screen, as it is shown (a widget grab composes the view differently).
    const QRect frame = Form.frameGeometry();
    const QImage image = QApplication::primaryScreen()
                             ->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height())
                             .toImage();
    ASSERT_FALSE(image.isNull());
    EXPECT_TRUE(image.save(QString::fromLocal8Bit(file)));
}

} // namespace
