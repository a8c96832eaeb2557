// Undo steps hold what the teacher changed, and only that, on the paths around an open
// dialog and an unfinished line, through the real window:
// - 编辑 › 撤消 taken from the main window while "图片编辑" is open after "水平缩放%" 50: the
//   dialog closes, the picture is back at its size and the point placed before it stays;
//   编辑 › 重做 gives the 50 % back;
// - a page switch or a turn of the view, then "编辑点" opened and closed with Esc or with
//   "确定" and nothing changed, records nothing: Ctrl+Z takes back the teacher's last
//   edit, and the document is not marked modified;
// - a line left after its first click (the select tool taken) keeps its point as a step:
//   Ctrl+Z takes the point back and Ctrl+Shift+Z brings it again;
// - the first change after opening, made in "图片编辑", is undone from the menu while the
//   dialog is open; a point placed while it is open is a step holding its change, and the
//   undo after a turn of the view takes back that step.
// Set KORVEX_SHOTS to a folder to keep the pictures.

#include "AppFixture.h"
#include "app/GLSceneViewer.h"
#include "app/MainForm.h"
#include "document/Document.h"
#include "document/History.h"
#include "model/Page.h"
#include "objects/pictures/Picture.h"
#include "objects/points/Point.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QSpinBox>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

class TSavingForm : public TMainForm {
public:
    std::optional<QString> AskSaveFileName(const QString&) override { return SaveAs; }
    std::optional<QString> SaveAs;
};

class StepsOfWhatChangedFocusWindowTest : public ::testing::Test, private TWithApp {
protected:
    StepsOfWhatChangedFocusWindowTest()
    {
        ShowActive(Form, {800, 600});
        Form.SaveAs = Dir.filePath(QStringLiteral("lesson.kvx"));
    }
    ~StepsOfWhatChangedFocusWindowTest() override { CloseDialogsOver(Form); }

    TGLSceneViewer& View() { return Form.GLSceneViewer1(); }
    TPage& Page() { return Form.Page(); }
    TDImg* Img() { return Page().HasObj<TDImg>(1, false); }
    int Points() { return Page().ObjCount<TDPoint>(); }

    void Click(QPoint at, Qt::MouseButton button = Qt::LeftButton)
    {
        SendMouseMove(View(), at);
        QTest::mouseClick(&View(), button, {}, at);
        QCoreApplication::processEvents();
    }
    // The main window has the keyboard again: a dialog or a menu that closed gives it back as
    // the window system gets round to it.
    void Activate()
    {
        if (Form.isActiveWindow())
            return;
        Form.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&Form, 15000))
            << "the main window did not get the keyboard back";
    }
    // A key pressed in the view once the main window has the keyboard.
    void Key(Qt::Key key, Qt::KeyboardModifiers mods = {})
    {
        Activate();
        QTest::keyClick(&View(), key, mods);
        QCoreApplication::processEvents();
    }
    // A click on the menu bar's title, then on the item named action in the menu it opens.
    void MenuItem(const QString& title, const char* action)
    {
        QMenuBar* bar = Form.menuBar();
        QAction* menu = nullptr;
        for (QAction* a : bar->actions())
            if (a->text().remove(QLatin1Char('&')).startsWith(title))
                menu = a;
        ASSERT_NE(menu, nullptr) << title.toStdString();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu).center());
        QMenu* popup = nullptr;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return (popup = qobject_cast<QMenu*>(QApplication::activePopupWidget())); },
            15000))
            << "the menu " << title.toStdString() << " did not open";
        QAction* item = Form.Action(action);
        ASSERT_TRUE(popup->actions().contains(item)) << action;
        ASSERT_TRUE(item->isEnabled()) << action << " is disabled";
        QTest::mouseClick(popup, Qt::LeftButton, {}, popup->actionGeometry(item).center());
        QCoreApplication::processEvents();
    }
    // Right click at at, then the item named action of the menu that opens; then, when
    // inModal is given, it runs in the modal window the item opens.
    void PopupItem(QPoint at, const char* action, const std::function<void()>& inModal = nullptr)
    {
        QTimer::singleShot(0, &Form, [this, action, inModal] {
            QMenu* menu = nullptr;
            (void)QTest::qWaitFor(
                [&] { return (menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())); },
                15000);
            ASSERT_TRUE(menu) << "no menu opened";
            QAction* item = Form.Action(action);
            ASSERT_TRUE(menu->actions().contains(item)) << action;
            if (inModal)
                QTimer::singleShot(0, &Form, inModal);
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
        });
        Activate();
        Click(at, Qt::RightButton);
    }
    // The width the picture is drawn at on the view: the columns of its row that are red or
    // blue.
    int DrawnWidth(const QString& shot)
    {
        Page().Draw();
        const QImage image = ViewShot(View(), shot);
        const TDImg* img = Img();
        const int y = img->Top() + img->Height / 2;
        int width = 0;
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            width += (c.red() > 200 || c.blue() > 200) && c.green() < 80;
        }
        return width;
    }

    // A picture of 60 x 40 pixels at (300, 200) on a page as a document just opened has it (the
    // history holding its start alone); the page text.
    QByteArray AddPictureAsOpened()
    {
        Page().Add(new TDImg(&Page(), 300, 200, RedAndBluePicture(60, 40)));
        Page().UpdateProperty();
        Page().Draw();
        Form.History().Clear(QStringLiteral("打开文档初始状态"));
        return Page().SavePageToString();
    }
    // Right click on the picture at (300, 200) › "属性": "图片编辑", "水平缩放%" 50 and Tab.
    void OpenPictureDialogAt50()
    {
        PopupItem({330, 220}, "N88");
        ASSERT_TRUE(QTest::qWaitFor([&] { return (Dialog = ShownWindow("ImageEditForm")); }, 15000))
            << "图片编辑 did not open";
        auto* scale = Dialog->findChild<QSpinBox*>(QStringLiteral("SpinEdit1"));
        ASSERT_NE(scale, nullptr);
        scale->setFocus();
        scale->selectAll();
        QTest::keyClicks(scale, QStringLiteral("50"));
        QTest::keyClick(scale, Qt::Key_Tab);
        ASSERT_EQ(Img()->Width, 30);
    }
    // A drag of the hand tool on empty space: the 3D view turns.
    void TurnTheView()
    {
        const QByteArray before = Page().SavePageToString();
        Form.HandleViewBtn->click();
        const QPoint from(700, 500);
        SendMouseMove(View(), from);
        QTest::mousePress(&View(), Qt::LeftButton, {}, from);
        for (int step = 1; step <= 4; ++step)
            SendMouseMove(View(), from + QPoint(-10 * step, -5 * step), Qt::LeftButton);
        QTest::mouseRelease(&View(), Qt::LeftButton, {}, from + QPoint(-40, -20));
        Form.HandleViewBtn->click();
        QCoreApplication::processEvents();
        ASSERT_NE(Page().SavePageToString(), before) << "the view did not turn";
    }

    QTemporaryDir Dir;
    TSavingForm Form;
    QPointer<QWidget> Dialog;
};

} // namespace

TEST_F(StepsOfWhatChangedFocusWindowTest, UndoAndRedoFromTheMenuWhilePictureEditIsOpenKeepItsChange)
{
    Page().Add(new TDImg(&Page(), 300, 200, RedAndBluePicture(60, 40)));
    Page().UpdateProperty();
    Page().Draw();
    Form.History().Backup(QStringLiteral("图片"), true);

    Form.PointBtn->click();
    Click({150, 450});
    ASSERT_EQ(Points(), 1) << "the point tool placed no point";
    Form.SelectBtn->click();
    const QByteArray withPoint = Page().SavePageToString();
    ASSERT_NEAR(DrawnWidth(QStringLiteral("open_dialog_before")), 60, 3);

    OpenPictureDialogAt50();
    QPointer<QWidget> dialog = Dialog;
    const QByteArray edited = Page().SavePageToString();

    MenuItem(QStringLiteral("编辑"), "ID_EDIT_Undo");
    EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog || !dialog->isVisible(); }, 15000))
        << "图片编辑 stayed open without its picture";
    EXPECT_EQ(Page().SavePageToString(), withPoint) << "undo did not give back the page before "
                                                       "the dialog, with the point";
    EXPECT_EQ(Points(), 1);
    EXPECT_NEAR(DrawnWidth(QStringLiteral("open_dialog_undone")), 60, 3);

    MenuItem(QStringLiteral("编辑"), "ID_EDIT_REDO");
    EXPECT_EQ(Page().SavePageToString(), edited) << "redo lost the 50 %";
    EXPECT_NEAR(DrawnWidth(QStringLiteral("open_dialog_redone")), 30, 3);
    EXPECT_FALSE(Form.Action("ID_EDIT_REDO")->isEnabled());

    // The point is still a step of its own, before the dialog's.
    Key(Qt::Key_Z, Qt::ControlModifier);
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Points(), 0);
    EXPECT_EQ(Img()->Width, 60);
}

TEST_F(StepsOfWhatChangedFocusWindowTest,
       ADialogClosedAfterNoChangeRecordsNeitherAPageSwitchNorATurn)
{
    // 第1页 with a point A; 第2页 (from the tabs' menu) with the teacher's last edit, a point.
    Form.PointBtn->click();
    Click({300, 300});
    ASSERT_EQ(Points(), 1);
    // 第2页 in 3D, where the view turns.
    Form.Action("N130")->trigger();
    Form.Action("D3zUpN")->trigger();
    QCoreApplication::processEvents();
    ASSERT_EQ(Form.TabSet1->count(), 2);
    ASSERT_FALSE(Page().is2D());
    // Saved once through the save dialog (which starts the history anew), so that later
    // saves keep it.
    Key(Qt::Key_S, Qt::ControlModifier);
    Click({500, 200});
    ASSERT_EQ(Points(), 1);
    Form.SelectBtn->click();

    const struct {
        const char* Name;
        std::function<void()> Before; // what the teacher does before opening the dialog
        int Page;                     // the page shown then
    } cases[] = {
        {"the view turned with the hand tool", [&] { TurnTheView(); }, 1},
        {"the tab 第1页 clicked", [&] { ClickTab(*Form.TabSet1, 0); }, 0},
    };
    for (const auto& c : cases)
        for (const Qt::Key closeKey : {Qt::Key_Escape, Qt::Key_Return}) {
            SCOPED_TRACE(c.Name);
            SCOPED_TRACE(closeKey == Qt::Key_Escape ? "closed with Esc"
                                                    : "closed with Enter (确定)");
            Key(Qt::Key_S, Qt::ControlModifier);
            ASSERT_FALSE(Form.Document().Modified) << "Ctrl+S did not save";
            const int steps = Form.History().Count();
            c.Before();
            ASSERT_EQ(Form.TabSet1->currentIndex(), c.Page);
            const bool modified = Form.Document().Modified;

            const TVector4f point = Page().HasObj<TDPoint>(1, false)->Position();
            const QPoint at = ViewPixel(Form, point.x(), point.y(), point.z());
            // Right click › "属性": "编辑点", closed with Esc or with Enter (确定), nothing
            // changed.
            bool escaped = false;
            PopupItem(at, "N114", [&, closeKey] {
                QPointer<QWidget> dialog;
                EXPECT_TRUE(QTest::qWaitFor(
                    [&] {
                        dialog = ShownWindow("EditPointForm");
                        return dialog && dialog->isActiveWindow();
                    },
                    15000))
                    << "编辑点 did not open with the keyboard";
                if (dialog) {
                    QWidget* focus = dialog->focusWidget();
                    QTest::keyClick(focus ? focus : dialog.data(), closeKey);
                }
                escaped = true;
            });
            EXPECT_TRUE(QTest::qWaitFor([&] { return escaped; }, 30000));
            CloseDialogsOver(Form);
            EXPECT_EQ(Form.History().Count(), steps) << "the dialog recorded a step";
            EXPECT_EQ(Form.Document().Modified, modified) << "the dialog marked the document";

            // Ctrl+Z takes back the point on 第2页, the last thing the teacher did.
            Key(Qt::Key_Z, Qt::ControlModifier);
            EXPECT_EQ(Form.TabSet1->currentIndex(), 1);
            EXPECT_EQ(Points(), 0) << "Ctrl+Z did not take back the teacher's last edit";
            Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
            EXPECT_EQ(Points(), 1);
        }
}

TEST_F(StepsOfWhatChangedFocusWindowTest,
       ALineLeftAfterItsFirstClickKeepsItsPointThroughUndoAndRedo)
{
    Form.PointBtn->click();
    Click({200, 200});
    Form.LineBtn->click();
    Click({400, 350});
    ASSERT_EQ(Points(), 2) << "the line's first click placed no point";
    Form.SelectBtn->click();
    QCoreApplication::processEvents();
    const QByteArray left = Page().SavePageToString();
    ASSERT_EQ(Points(), 2) << "the point went with the line";

    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Points(), 1) << "Ctrl+Z did not take back the line's point alone";
    Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Points(), 2) << "Ctrl+Shift+Z did not bring the point back";
    EXPECT_EQ(Page().SavePageToString(), left);
    ViewShot(View(), QStringLiteral("line_left_point_redone"));
}

// Right after a document was opened, the first change is made in "图片编辑": with the dialog
// open, 编辑 › 撤消 is enabled and takes it back.
TEST_F(StepsOfWhatChangedFocusWindowTest, TheFirstChangeAfterOpeningCanBeUndoneWhileItsDialogIsOpen)
{
    const QByteArray opened = AddPictureAsOpened();
    OpenPictureDialogAt50();
    MenuItem(QStringLiteral("编辑"), "ID_EDIT_Undo");
    EXPECT_EQ(Page().SavePageToString(), opened) << "撤消 did not take back the 50 %";
    EXPECT_NEAR(DrawnWidth(QStringLiteral("first_change_undone")), 60, 3);
}

// A point placed while "图片编辑" is open is a step that holds the dialog's 50 % too; a turn
// of the view after it is no step, and 编辑 › 撤消 takes back the point with the 50 %.
TEST_F(StepsOfWhatChangedFocusWindowTest, AStepTakenWhileTheDialogIsOpenHoldsItsChange)
{
    Form.Action("D3zUpN")->trigger();
    QCoreApplication::processEvents();
    AddPictureAsOpened();
    OpenPictureDialogAt50();
    Form.PointBtn->click();
    Click({150, 450});
    ASSERT_EQ(Points(), 1);
    Form.SelectBtn->click();
    const int steps = Form.History().Count();
    TurnTheView();
    MenuItem(QStringLiteral("编辑"), "ID_EDIT_Undo");
    EXPECT_EQ(Points(), 0) << "撤消 did not take back the point";
    EXPECT_EQ(Form.History().Count(), steps) << "a step of the turn alone";
    EXPECT_EQ(Img()->Width, 60);
}
