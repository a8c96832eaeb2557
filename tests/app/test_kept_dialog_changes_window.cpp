// A picture dragged (one step), then right click › "属性" opens "图片编辑": "水平缩放%" 50 and
// Tab, "水平翻转" ticked, and the dialog closed with Esc or its close box. The picture stays
// at half its width, mirrored, as one undo step of its own: Ctrl+Z shows the dragged
// picture as it was before the dialog, Ctrl+Shift+Z the dialog's edit again, and the drag
// is still a step of its own. Set KORVEX_SHOTS to a folder to keep the pictures.

#include "AppFixture.h"
#include "app/GLSceneViewer.h"
#include "app/MainForm.h"
#include "document/History.h"
#include "model/Page.h"
#include "objects/pictures/Picture.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QMenu>
#include <QPointer>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

class KeptDialogChangesWindowTest : public ::testing::Test, private TWithApp {
protected:
    KeptDialogChangesWindowTest() { ShowActive(Form, {800, 600}); }
    ~KeptDialogChangesWindowTest() override { CloseDialogsOver(Form); }

    TGLSceneViewer& View() { return Form.GLSceneViewer1(); }
    TPage& Page() { return Form.Page(); }
    TDImg* Img() { return Page().HasObj<TDImg>(1, false); }
    QByteArray Stored() { return Page().SavePageToString(); }

    // A picture of 60 x 40 pixels at (300, 200), its left half red and its right half blue.
    void AddPicture()
    {
        Page().Add(new TDImg(&Page(), 300, 200, RedAndBluePicture(60, 40)));
        Page().UpdateProperty();
        Page().Draw();
        if (!Form.SelectBtn->isChecked())
            Form.SelectBtn->click();
        QCoreApplication::processEvents();
    }
    // The middle of the picture as drawn.
    QPoint Middle()
    {
        const TDImg* img = Img();
        return {img->Left() + img->Width / 2, img->Top() + img->Height / 2};
    }
    void Drag(QPoint from, QPoint to)
    {
        SendMouseMove(View(), from);
        QTest::mousePress(&View(), Qt::LeftButton, {}, from);
        SendMouseMove(View(), from + QPoint(5, -3), Qt::LeftButton);
        SendMouseMove(View(), (from + to) / 2, Qt::LeftButton);
        SendMouseMove(View(), to, Qt::LeftButton);
        QTest::mouseRelease(&View(), Qt::LeftButton, {}, to);
        QCoreApplication::processEvents();
    }
    // Right click on the picture, "属性" of its menu: the picture dialog, with the keyboard.
    QPointer<QWidget> OpenPictureDialog()
    {
        QTimer::singleShot(0, &Form, [this] {
            QMenu* menu = nullptr;
            (void)QTest::qWaitFor(
                [&] { return (menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())); },
                3000);
            ASSERT_TRUE(menu) << "the picture's menu did not open";
            QAction* property = Form.Action(QStringLiteral("N88"));
            ASSERT_TRUE(menu->actions().contains(property));
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(property).center());
        });
        QTest::mouseClick(&View(), Qt::RightButton, {}, Middle());
        QPointer<QWidget> dialog;
        (void)QTest::qWaitFor(
            [&] {
                dialog = ShownWindow("ImageEditForm");
                return dialog != nullptr;
            },
            3000);
        return dialog;
    }
    // Whether the picture shows red left of its middle and blue right of it (else mirrored).
    bool RedOnTheLeft(const QString& shot)
    {
        Page().Draw();
        const QImage image = ViewShot(View(), shot);
        const TDImg* img = Img();
        const int y = img->Top() + img->Height / 2;
        const QColor left = image.pixelColor(img->Left() + 3, y);
        const QColor right = image.pixelColor(img->Left() + img->Width - 4, y);
        EXPECT_NE(left.red() > left.blue(), right.red() > right.blue()) << "no picture there";
        return left.red() > left.blue();
    }
    void Key(Qt::Key key, Qt::KeyboardModifiers mods)
    {
        QTest::keyClick(&View(), key, mods);
        QCoreApplication::processEvents();
    }

    TMainForm Form;
};

} // namespace

TEST_F(KeptDialogChangesWindowTest, APictureScaledAndMirroredThenClosedIsOneUndoStep)
{
    const struct {
        const char* Name;
        std::function<void(QWidget*)> Close;
    } cases[] = {
        {"Esc",
         [](QWidget* dialog) {
             QWidget* focus = dialog->focusWidget();
             QTest::keyClick(focus ? focus : dialog, Qt::Key_Escape);
         }},
        {"close box", [](QWidget* dialog) { dialog->close(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Page().DeleteALL();
        AddPicture();
        const QByteArray built = Stored();
        const int width = Img()->Width;
        Drag(Middle(), Middle() + QPoint(80, 60));
        ASSERT_EQ(Img()->Left(), 380) << "the picture was not dragged";
        const QByteArray dragged = Stored();
        ASSERT_NE(dragged, built);
        const int steps = Form.History().Count();

        QPointer<QWidget> dialog = OpenPictureDialog();
        ASSERT_TRUE(dialog) << "图片编辑 did not open";
        auto* scale = dialog->findChild<QSpinBox*>(QStringLiteral("SpinEdit1"));
        ASSERT_NE(scale, nullptr);
        scale->setFocus();
        scale->selectAll();
        QTest::keyClicks(scale, QStringLiteral("50"));
        QTest::keyClick(scale, Qt::Key_Tab);
        QCheckBox* mirror = nullptr;
        for (QCheckBox* box : dialog->findChildren<QCheckBox*>())
            if (box->text() == QStringLiteral("水平翻转"))
                mirror = box;
        ASSERT_NE(mirror, nullptr);
        // On its box: a check box stretched along its row takes clicks on its box and text.
        QTest::mouseClick(mirror, Qt::LeftButton, {}, QPoint(8, mirror->height() / 2));
        ASSERT_TRUE(mirror->isChecked());
        c.Close(dialog);
        QCoreApplication::processEvents();
        EXPECT_TRUE(!dialog || !dialog->isVisible()) << "the dialog is still open";

        // Kept: half as wide, mirrored.
        EXPECT_EQ(Img()->Width, width / 2);
        EXPECT_TRUE(Img()->MirrorU);
        EXPECT_FALSE(RedOnTheLeft(QStringLiteral("kept_picture_edit_") + c.Name));
        const QByteArray edited = Stored();
        EXPECT_EQ(Form.History().Count(), steps + 1) << "the edit is no step of its own";

        Key(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(Stored(), dragged) << "Ctrl+Z did not give back the page before the dialog";
        EXPECT_EQ(Img()->Width, width);
        EXPECT_TRUE(RedOnTheLeft(QStringLiteral("kept_picture_undone_") + c.Name));

        Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(Stored(), edited) << "Ctrl+Shift+Z did not give back the dialog's edit";
        EXPECT_FALSE(RedOnTheLeft(QStringLiteral("kept_picture_redone_") + c.Name));

        Key(Qt::Key_Z, Qt::ControlModifier);
        Key(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(Stored(), built) << "the drag is not a step of its own";
    }
}
