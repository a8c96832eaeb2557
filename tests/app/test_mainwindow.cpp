// The main window as a teacher meets it: its caption, the navigation buttons and keys
// with the frame clock, the grid and view-mode buttons, full screen, new and close, the
// save question on closing, the command-line document and the file association.
// Questions are answered by the test (never a modal loop); time comes from a test clock.

#include "AppFixture.h"
#include "app/FileAssociation.h"
#include "app/GLSceneViewer.h"
#include "app/MainForm.h"
#include "codec/CodePage.h"
#include "codec/Compressor.h"
#include "document/Document.h"
#include "model/Page.h"
#include "objects/points/Point.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QTabBar>
#include <QTemporaryDir>
#include <QToolBar>

namespace {

// The main window with the user's answers scripted.
class TScriptedForm : public TMainForm {
public:
    // Records the question as "caption: text" and returns the scripted answer, so a test can check
    // which question came up and steer the reply without opening a modal dialog.
    TAnswer AskYesNoCancel(const QString& text, const QString& caption) override
    {
        Questions << caption + ": " + text;
        return Answer;
    }
    // Writes to the same Questions list, so a test sees questions of both kinds in order. Only
    // Answer == Yes counts as OK; both No and Cancel return false.
    bool AskOkCancel(const QString& text, const QString& caption) override
    {
        Questions << caption + ": " + text;
        return Answer == TAnswer::Yes;
    }
    std::optional<QString> AskSaveFileName(const QString&) override { return SaveAs; }
    // The association data folder and program path come from the fields below, so association
    // tests write into a temporary folder and compare against a known path.
    QString AssociationDataHome() const override { return DataHome; }
    QString ProgramPath() const override { return Program; }

    // Cancel until a test sets an answer. ClosingAModifiedDocumentAsksFirst shows that Cancel
    // keeps the window open.
    TAnswer Answer = TAnswer::Cancel;
    std::optional<QString> SaveAs;
    QStringList Questions;
    QString DataHome;
    // The space in this path makes the desktop entry quote the program (see
    // WritesDesktopEntryAndMimeTypeForTheUser).
    QString Program = QStringLiteral("/opt/Korvex 1/korvex");
};

// A shown and active main window; a test clock drives the frame clock.
class MainWindowTest : public ::testing::Test, private TWithApp {
protected:
    MainWindowTest()
    {
        // The frame clock reads its time from Now, so only Tick advances time and a navigation
        // step covers exactly the seconds a test asks for.
        Clock().SetTimeSource([this] { return Now; });
        Form.resize(640, 480);
    }
    ~MainWindowTest() override
    {
        // Removes the lambda that captures this, so the clock no longer reads the fixture's Now
        // once the fixture is gone.
        Clock().SetTimeSource(nullptr);
        CloseMessageBoxes();
    }

    void Show()
    {
        // Each test calls Show itself. Activation and processEvents let show and activate events
        // be handled before the first check.
        Form.show();
        QApplication::setActiveWindow(&Form);
        QCoreApplication::processEvents();
    }

    // These accessors look the parts up on each call, so they follow whatever the form holds at
    // that moment.
    TGLCadencer& Clock() { return Form.ViewContext().Parts().GLCadencer11; }
    TGLCamera& Camera() { return *Form.ViewContext().Parts().GLCamera1; }
    bool ClockRuns() { return Form.ViewContext().ClockRunning(); }

    // One frame after the given seconds.
    void Tick(double seconds)
    {
        // Example: from 100.0, Tick(0.2) makes Now 100.2 and Progress runs one frame covering 0.2
        // s.
        Now += seconds;
        Clock().Progress();
    }

    void Key(int key, Qt::KeyboardModifiers mods = Qt::NoModifier) { SendKey(Form, key, mods); }

    void RightPress(QWidget* button)
    {
        const QPointF at(5, 5);
        // The press and release go straight to the button at widget point (5, 5), with its global
        // position mapped. The release reports no buttons still held. sendEvent delivers both at
        // once, so the mode has changed when RightPress returns.
        QMouseEvent press(QEvent::MouseButtonPress, at, button->mapToGlobal(at), Qt::RightButton,
                          Qt::RightButton, Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, at, button->mapToGlobal(at),
                            Qt::RightButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(button, &press);
        QApplication::sendEvent(button, &release);
    }

    double Now = 100.0;
    TScriptedForm Form;
};

TEST_F(MainWindowTest, NewDocumentShowsUnnamedCaptionAndEmpty2DPage)
{
    Show();
    EXPECT_EQ(Form.windowTitle(), "画板文件1.kvx - " + Form.Document().ProductName);
    EXPECT_TRUE(Form.Page().is2D());
    EXPECT_EQ(Form.Page().GridMode, "ShowAndAlign");
    EXPECT_EQ(Form.TabSet1->count(), 1);
    EXPECT_EQ(Form.LastBackupNote, "初始状态");
    EXPECT_TRUE(Form.SelectBtn->isChecked());
    EXPECT_FALSE(ClockRuns());
}

TEST_F(MainWindowTest, PageNamesWithAmpersandsKeepThem)
{
    Show();
    // Adding a page to the page order adds its tab with no further call.
    Form.Document().PageOrder().Add(QStringLiteral("A & B"));
    ASSERT_EQ(Form.TabSet1->count(), 2);
    // Shown as "A & B": the tab bar reads a single "&" as a shortcut mark.
    EXPECT_EQ(Form.TabSet1->tabText(1), "A && B");
    EXPECT_EQ(Form.Document().PageOrder().Name(1), "A & B");
}

// A click on a tab stores the page left and loads the clicked one; with doPageOnChange off
// it only makes that page the active one. Changes of the page order by code move the
// selected tab and never switch pages.
TEST_F(MainWindowTest, ClickedTabSwitchesPages)
{
    Show();
    const auto click = [this](int tab) { ClickTab(*Form.TabSet1, tab); };
    TPage& page = Form.Page();
    page.Add(new TDPoint(&page, 1, 1, 0));
    TPageOrder& order = Form.Document().PageOrder();
    order.Add(QStringLiteral("第2页"));
    ASSERT_EQ(Form.TabSet1->count(), 2);
    EXPECT_EQ(Form.TabSet1->currentIndex(), 0);

    // Clicking tab 1 stores page one, with its point, and loads the empty second page (Count 0).
    // Clicking back reloads the point (Count 1).
    click(1);
    EXPECT_EQ(order.ActiveIndex(), 1);
    EXPECT_EQ(page.Count(), 0);
    click(0);
    EXPECT_EQ(order.ActiveIndex(), 0);
    EXPECT_EQ(page.Count(), 1);

    // With doPageOnChange off, the active index moves but the point stays loaded. It is switched
    // back on so the later clicks switch pages again.
    Form.doPageOnChange = false;
    click(1);
    EXPECT_EQ(order.ActiveIndex(), 1);
    EXPECT_EQ(page.Count(), 1);
    Form.doPageOnChange = true;

    order.Activate(0);
    EXPECT_EQ(Form.TabSet1->currentIndex(), 0);
    // After the swap, the selected tab follows the active page to index 1 and the loaded page is
    // not reloaded.
    order.Move(0, 1);
    EXPECT_EQ(Form.TabSet1->tabText(0), QStringLiteral("第2页"));
    EXPECT_EQ(Form.TabSet1->currentIndex(), 1);
    EXPECT_EQ(page.Count(), 1);

    // A stored page that does not read is reported; its tab does not stay selected.
    Form.Document().AppendPage(
        QStringLiteral("坏"),
        CompressString(ToCodePage936(R"(<Korvex><TDPoint ImageIndex="zwei"/></Korvex>)")));
    order.Add(QStringLiteral("坏"));
    // The non-numeric ImageIndex makes page "坏" fail to read. The active index and selected tab
    // stay at 1 and exactly one error is reported. processEvents lets the report's message box
    // come up, then it is closed.
    click(2);
    EXPECT_EQ(order.ActiveIndex(), 1);
    EXPECT_EQ(Form.TabSet1->currentIndex(), 1);
    EXPECT_EQ(page.Count(), 1);
    EXPECT_EQ(Form.ViewContext().ReportedErrors().size(), 1);
    QCoreApplication::processEvents();
    CloseMessageBoxes();
}

TEST_F(MainWindowTest, KeysToggleNavigationAndEnterStopsTheClock)
{
    Show();
    // Each navigation key starts the clock. Return stops it and clears the direction to the empty
    // string before the next key is tried.
    for (int key : {Qt::Key_PageUp, Qt::Key_Left, Qt::Key_Down}) {
        Key(key);
        EXPECT_TRUE(ClockRuns()) << key;
        Key(Qt::Key_Return);
        EXPECT_FALSE(ClockRuns()) << key;
        EXPECT_EQ(Form.NavigationDirection(), "") << key;
    }
    // Pressed twice, a navigation key releases its own button.
    Key(Qt::Key_PageDown);
    Key(Qt::Key_PageDown);
    EXPECT_FALSE(ClockRuns());
}

TEST_F(MainWindowTest, TurnButtonRunsTheClockUntilClickedAgain)
{
    Show();
    Form.TurnLeftBtn->click();
    EXPECT_TRUE(ClockRuns());
    EXPECT_TRUE(Form.ViewContext().ZoomMoving());

    // In 2D "左" pans: 10 x speed 5 x 0.2 s = 10, a tenth of which moves the camera.
    const float x = Camera().Position().x();
    Tick(0.2);
    EXPECT_NEAR(Camera().Position().x(), x + 1.0f, 1e-4f);

    // Another button of the group takes over; the clock keeps running.
    Form.ZoomInBtn->click();
    EXPECT_FALSE(Form.TurnLeftBtn->isChecked());
    EXPECT_EQ(Form.NavigationDirection(), "放大");
    Tick(0.2);
    EXPECT_NEAR(Camera().SceneScale, 1.1f, 1e-4f);

    // Clicking the checked button again releases it, which stops both the clock and zoom moving.
    Form.ZoomInBtn->click();
    EXPECT_FALSE(ClockRuns());
    EXPECT_FALSE(Form.ViewContext().ZoomMoving());
}

TEST_F(MainWindowTest, OriginalStateResetsZoomAndStopsMoving)
{
    Show();
    // Half a second of zooming out drives the scale below 1, so the reset to scale 1 and focal
    // length 500 shows.
    Form.ZoomOutBtn->click();
    Tick(0.5);
    ASSERT_LT(Camera().SceneScale, 1.0f);
    Form.UnZoomBtn->click();
    EXPECT_FALSE(ClockRuns());
    EXPECT_FLOAT_EQ(Camera().SceneScale, 1.0f);
    EXPECT_FLOAT_EQ(Camera().FocalLength, 500.0f);
}

TEST_F(MainWindowTest, SpeedButtonsScaleTheStep)
{
    Show();
    Form.SpeedUpBtn->click();
    EXPECT_FLOAT_EQ(Form.ViewContext().NavigationSpeed, 5.5f);
    // KeypadModifier makes this the keypad minus. It multiplies the speed by 0.9: 5.5 becomes
    // 4.95.
    Key(Qt::Key_Minus, Qt::KeypadModifier);
    EXPECT_FLOAT_EQ(Form.ViewContext().NavigationSpeed, 5.5f * 0.9f);
}

TEST_F(MainWindowTest, RightPressesCycleGridAndViewModes)
{
    Show();
    struct TGrid {
        const char* Mode;
        const char* Item;
    };
    // Starting from the new page's ShowAndAlign, three right presses step through Hide, Show and
    // ShowAndAlign, back to the start. The grid object is visible in every mode but Hide, and the
    // matching menu item is checked.
    for (const TGrid grid : {TGrid{"Hide", "GridNoShowN"}, TGrid{"Show", "GridShowN"},
                             TGrid{"ShowAndAlign", "GridAlignN"}}) {
        RightPress(Form.GridBtn);
        EXPECT_EQ(Form.Page().GridMode, grid.Mode);
        EXPECT_EQ(Form.ViewContext().Parts().GLXYZGrid1->Visible, QString(grid.Mode) != "Hide");
        EXPECT_TRUE(Form.Action(grid.Item)->isChecked()) << grid.Item;
    }

    struct TStep {
        bool Is3D;
        bool YUp;
    };
    // Three presses from 2D go to 3D with YUp false, then 3D with YUp true, then back to 2D. YUp
    // is checked only in 3D. The turn button's tooltip switches between its rotate and move
    // wording.
    for (const TStep step : {TStep{true, false}, TStep{true, true}, TStep{false, true}}) {
        RightPress(Form.ConvertD2D3Btn);
        EXPECT_EQ(Form.Page().is3D(), step.Is3D);
        EXPECT_EQ(Form.ConvertD2D3Btn->isChecked(), step.Is3D);
        if (step.Is3D) {
            EXPECT_EQ(Form.Page().YUp, step.YUp);
        }
        EXPECT_EQ(Form.TurnLeftBtn->toolTip(), step.Is3D ? "左旋" : "左移");
    }
}

TEST_F(MainWindowTest, GridAndViewButtonsShowOnlyTheirPartOfTheMenu)
{
    Show();
    // Both buttons share one seven-item menu. Only items 0, 3 and 6 are checked: the grid button's
    // part shows item 0 and hides item 3, and the view button's part shows item 6 and hides item
    // 0.
    const QList<QAction*> items = Form.DrapMenuGridShowMode->actions();
    ASSERT_EQ(items.size(), 7);
    RightPress(Form.GridBtn);
    EXPECT_TRUE(items[0]->isVisible());
    EXPECT_FALSE(items[3]->isVisible());
    RightPress(Form.ConvertD2D3Btn);
    EXPECT_FALSE(items[0]->isVisible());
    EXPECT_TRUE(items[6]->isVisible());
}

TEST_F(MainWindowTest, SwitchingTo2DReleasesTheHandTool)
{
    Show();
    // The hand tool is used in 3D, entered through D3zUpN. Going back to 2D with N3D1Click must
    // uncheck it.
    Form.Action("D3zUpN")->trigger();
    Form.HandleViewBtn->click();
    EXPECT_TRUE(Form.ViewContext().ZoomMoving());
    EXPECT_FALSE(ClockRuns()) << "the hand tool alone does not run the clock";
    Form.N3D1Click();
    EXPECT_TRUE(Form.Page().is2D());
    EXPECT_FALSE(Form.HandleViewBtn->isChecked());
}

TEST_F(MainWindowTest, F11TogglesFullScreenAndEscapeOnlyLeavesIt)
{
    Show();
    // Esc pressed while not in full screen must not toggle into it. Only F11 toggles, and Esc only
    // leaves. The full-screen action's check mark follows the window state.
    Key(Qt::Key_Escape);
    EXPECT_FALSE(Form.windowState() & Qt::WindowFullScreen) << "Esc entered full screen";
    Key(Qt::Key_F11);
    EXPECT_TRUE(Form.windowState() & Qt::WindowFullScreen);
    Key(Qt::Key_F11);
    EXPECT_FALSE(Form.windowState() & Qt::WindowFullScreen);
    Key(Qt::Key_F11);
    Key(Qt::Key_Escape);
    EXPECT_FALSE(Form.windowState() & Qt::WindowFullScreen);
    EXPECT_FALSE(Form.Action("ID_VIEW_FULLSCREEN")->isChecked());
}

TEST_F(MainWindowTest, HeldKeysAreTrackedAndOtherKeysConsumed)
{
    Show();
    QKeyEvent pressX(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier);
    // sendEvent returns true when the view accepted the key. X is tracked from press to release,
    // and the clock stays stopped.
    EXPECT_TRUE(QApplication::sendEvent(&Form.GLSceneViewer1(), &pressX)) << "consumed";
    EXPECT_TRUE(Form.HeldKeys().X);
    EXPECT_FALSE(Form.HeldKeys().Y);
    QKeyEvent releaseX(QEvent::KeyRelease, Qt::Key_X, Qt::NoModifier);
    QApplication::sendEvent(&Form.GLSceneViewer1(), &releaseX);
    EXPECT_FALSE(Form.HeldKeys().X);
    EXPECT_FALSE(ClockRuns());
}

TEST_F(MainWindowTest, CloseThenNewRestoresEditing)
{
    Show();
    // A file name is set so that closing can be seen to clear it.
    Form.Document().FileName = "/tmp/old.kvx";
    Form.Action("ID_FILE_CLOSE")->trigger();
    EXPECT_FALSE(Form.Document().Active);
    EXPECT_TRUE(Form.Document().FileName.isEmpty());
    EXPECT_FALSE(Form.ToolBarLeft->isEnabled());
    EXPECT_FALSE(Form.Action("ID_FILE_SAVEAS")->isEnabled());
    // A closed document shows a grey background (192, 192, 192) and a caption with no file name.
    EXPECT_EQ(Form.ViewContext().Parts().Buffer.BackgroundColor, QColor(192, 192, 192));
    EXPECT_EQ(Form.windowTitle(), Form.Document().ProductName);

    Form.Action("ID_FILE_NEW")->trigger();
    EXPECT_TRUE(Form.Document().Active);
    EXPECT_TRUE(Form.ToolBarLeft->isEnabled());
    EXPECT_TRUE(Form.ToolBarMain->isEnabled());
    EXPECT_EQ(Form.ViewContext().Parts().Buffer.BackgroundColor,
              ToQColor(Form.Page().BackGroundColor()));
    // The document was never modified, so New asks no save question.
    EXPECT_TRUE(Form.Questions.isEmpty()) << "nothing changed, nothing asked";
}

TEST_F(MainWindowTest, ClosingAModifiedDocumentAsksFirst)
{
    Show();
    Form.Document().Modified = true;

    Form.Answer = TAnswer::Cancel;
    // With the document modified and Cancel answered, close() returns false and the window and
    // document stay.
    EXPECT_FALSE(Form.close());
    EXPECT_EQ(Form.Questions, QStringList{"保存项目: 是否保存当前项目？"});
    EXPECT_TRUE(Form.isVisible());
    EXPECT_TRUE(Form.HasDocument());

    Form.Answer = TAnswer::No;
    EXPECT_TRUE(Form.close());
    // Unlike an unchanged document (next test), answering No closes the window but keeps the
    // document.
    EXPECT_TRUE(Form.HasDocument()) << "No closes without freeing";
}

TEST_F(MainWindowTest, ClosingAnUnchangedDocumentFreesIt)
{
    Show();
    EXPECT_TRUE(Form.close());
    EXPECT_TRUE(Form.Questions.isEmpty());
    EXPECT_FALSE(Form.HasDocument());
    EXPECT_FALSE(ClockRuns());
}

// --- the command line

class CommandLineTest : public ::testing::Test, private TWithApp {
protected:
    QString SavedDocument()
    {
        // A fresh window's untouched document, saved under Dir for the command-line tests to open.
        // EXPECT rather than ASSERT because the helper returns a value.
        TScriptedForm writer;
        const QString file = Dir.filePath("lesson.kvx");
        EXPECT_TRUE(writer.Document().Save(file));
        return file;
    }

    void Activate(TScriptedForm& form)
    {
        // Opening CommandLineFile happens on the form's first activation, which sets
        // FirstActivation to false.
        form.show();
        QApplication::setActiveWindow(&form);
        QCoreApplication::processEvents();
    }

    QTemporaryDir Dir;
};

TEST_F(CommandLineTest, DocumentNamedOnTheCommandLineOpensOnFirstActivation)
{
    const QString file = SavedDocument();
    TScriptedForm form;
    form.CommandLineFile = file;
    Activate(form);
    EXPECT_FALSE(form.FirstActivation);
    EXPECT_EQ(form.Document().FileName, file);
    EXPECT_EQ(form.windowTitle(), "lesson.kvx - " + form.Document().ProductName);
}

TEST_F(CommandLineTest, MissingFileOpensNothingAndSaysNothing)
{
    TScriptedForm form;
    form.CommandLineFile = Dir.filePath("missing.kvx");
    Activate(form);
    EXPECT_FALSE(form.FirstActivation);
    EXPECT_TRUE(form.Document().FileName.isEmpty());
    EXPECT_TRUE(form.ViewContext().ShownMessages().isEmpty());
    // A missing file leaves the new document's default grid mode in place.
    EXPECT_EQ(form.Page().GridMode, "ShowAndAlign");
}

TEST_F(CommandLineTest, DamagedFileIsReportedOnceAndLeavesTheEmptyDocument)
{
    const QString file = Dir.filePath("broken.kvx");
    QFile broken(file);
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("this is no document\r\n");
    broken.close();

    TScriptedForm form;
    form.CommandLineFile = file;
    Activate(form);
    // Deactivating and activating again must not open or report the file a second time: the
    // message count stays 1.
    QApplication::setActiveWindow(nullptr);
    QApplication::setActiveWindow(&form);
    EXPECT_EQ(form.ViewContext().ShownMessages().size(), 1);
    EXPECT_TRUE(form.Document().FileName.isEmpty());
    EXPECT_EQ(form.Page().GridMode, "ShowAndAlign") << "the grid comes back after a failed open";
    CloseMessageBoxes();
}

// A named pipe that no one writes to, or a folder, named on the command line: one message
// naming it, no wait, and the empty document stays.
TEST_F(CommandLineTest, PipeOrFolderIsRefusedWithAMessage)
{
    const QString pipe = Dir.filePath("pipe.kvx");
    // The FIFO has no writer. The loop puts it and the temporary folder itself through the same
    // checks, each with a fresh form, expecting one message that contains the path.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    for (const QString& file : {pipe, Dir.path()}) {
        SCOPED_TRACE(file.toStdString());
        TScriptedForm form;
        form.CommandLineFile = file;
        Activate(form);
        ASSERT_EQ(form.ViewContext().ShownMessages().size(), 1);
        EXPECT_TRUE(form.ViewContext().ShownMessages()[0].contains(file));
        EXPECT_TRUE(form.Document().FileName.isEmpty());
        CloseMessageBoxes();
    }
}

// --- the file association

class FileAssociationTest : public ::testing::Test, private TWithApp {
protected:
    QString Read(const QString& path)
    {
        QFile file(path);
        // Returns an empty string if the file cannot be opened, so the contains checks below fail
        // instead of the test stopping.
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    QTemporaryDir Home;
};

TEST_F(FileAssociationTest, WritesDesktopEntryAndMimeTypeForTheUser)
{
    const QString program = "/opt/Korvex 1/korvex";
    // The test treats an empty returned string as success.
    ASSERT_EQ(WriteFileAssociation(Home.path(), program), "");
    const QString entry = Read(Home.filePath("applications/korvex.desktop"));
    EXPECT_TRUE(entry.contains("\nExec=\"/opt/Korvex 1/korvex\" %f\n")) << entry.toStdString();
    EXPECT_TRUE(entry.contains("\nMimeType=application/x-korvex;\n"));
    const QString mime = Read(Home.filePath("mime/packages/korvex.xml"));
    EXPECT_TRUE(mime.contains("type=\"application/x-korvex\""));
    EXPECT_TRUE(mime.contains("<glob pattern=\"*.kvx\"/>"));

    EXPECT_TRUE(FileAssociationIsSet(Home.path(), program));
    // The check is tied to the program path: the same entries under another path do not count.
    EXPECT_FALSE(FileAssociationIsSet(Home.path(), "/usr/bin/korvex"));
}

TEST_F(FileAssociationTest, ExecLineEscapesWhatTheShellAndEntryWouldRead)
{
    // As the desktop entry format reads them, $ and " get a backslash that is itself doubled, and
    // % becomes %% because %f and its kin are field codes.
    EXPECT_EQ(AssociationExecLine("/a/b$c/k\"v"), R"("/a/b\\$c/k\\"v" %f)");
    EXPECT_EQ(AssociationExecLine("/100%/k"), R"("/100%%/k" %f)");
}

TEST_F(FileAssociationTest, MenuItemAsksOnceAndReportsFailure)
{
    TScriptedForm form;
    form.DataHome = Home.path();
    const QString question = "文件关联: 是否将Korvex文件(*.kvx)与本软件的关联？";

    // Cancel: the question is asked and nothing is written. Yes writes the entries. A third
    // trigger asks nothing, since the association already points at form.Program.
    form.Answer = TAnswer::Cancel;
    form.Action("zet1")->trigger();
    EXPECT_EQ(form.Questions, QStringList{question});
    EXPECT_FALSE(FileAssociationIsSet(Home.path(), form.Program));

    form.Answer = TAnswer::Yes;
    form.Action("zet1")->trigger();
    EXPECT_TRUE(FileAssociationIsSet(Home.path(), form.Program));
    form.Action("zet1")->trigger();
    EXPECT_EQ(form.Questions.size(), 2) << "already set up for this program: no question";

    // A data folder that is a file cannot hold the entries.
    QFile blocker(Home.filePath("blocked"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    // A data folder that is a regular file makes the write fail, and the failure is shown as
    // exactly one message, which is then closed.
    form.DataHome = blocker.fileName();
    form.Action("zet1")->trigger();
    EXPECT_EQ(form.ViewContext().ShownMessages().size(), 1);
    QCoreApplication::processEvents();
    CloseMessageBoxes();
}

} // namespace
