// The edit commands in the real main window: a PNG put on the system clipboard by this
// test is pasted where the view was last pressed, bound to a point, saved and read back;
// "复制区域" puts a rubber band's worth of the view's pixels on the clipboard; a midpoint
// becomes a free point through the point popup's item, and undo and redo go round it.

#include "AppFixture.h"
#include "app/GLSceneViewer.h"
#include "app/MainForm.h"
#include "app/views/PictureDialogView.h"
#include "document/Document.h"
#include "model/Page.h"
#include "objects/constructions/ConstructedPoints.h"
#include "objects/pictures/Picture.h"
#include "objects/points/Line2P.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

namespace {

class EditWindowTest : public ::testing::Test, private TWithApp {
protected:
    EditWindowTest() { ShowActive(Form, {800, 600}); }

    TGLSceneViewer& View() { return Form.GLSceneViewer1(); }
    TPage& Page() { return Form.Page(); }
    void Trigger(const char* name)
    {
        QAction* action = Form.Action(QLatin1String(name));
        ASSERT_TRUE(action) << name;
        ASSERT_TRUE(action->isEnabled()) << name;
        action->trigger();
        QCoreApplication::processEvents();
    }
    void MoveTo(QPoint at, Qt::MouseButtons held = {}) { SendMouseMove(View(), at, held); }
    void Drag(QPoint from, QPoint to)
    {
        MoveTo(from);
        QTest::mousePress(&View(), Qt::LeftButton, {}, from);
        MoveTo(from, Qt::LeftButton);
        MoveTo(to, Qt::LeftButton);
        QTest::mouseRelease(&View(), Qt::LeftButton, {}, to);
        QCoreApplication::processEvents();
    }
    // The view drawn anew.
    QImage Shot(const char* name)
    {
        View().update();
        return ViewShot(View(), name);
    }

    TMainForm Form;
};

// A PNG file image: red on its left half, white on its right.
QByteArray Png(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w / 2; ++x)
            image.setPixel(x, y, qRgb(255, 0, 0));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

// The tests that use the clipboard: window tests share one X server, and with it the
// clipboard, so ctest runs these one at a time (see tests/CMakeLists.txt).
class ClipboardWindowTest : public EditWindowTest {};

TEST_F(ClipboardWindowTest, PastedPngIsBoundToAPointSavedAndReadBack)
{
    auto* point = static_cast<TDPoint*>(Page().Add(new TDPoint(&Page(), 2, 1, 0)));
    Page().UpdateProperty();
    Page().Draw();

    auto* mime = new QMimeData;
    mime->setData(QStringLiteral("image/png"), Png(60, 40));
    QApplication::clipboard()->setMimeData(mime);
    QCoreApplication::processEvents();

    // The last press on empty space is where the picture goes.
    const QPoint at(120, 90);
    QTest::mouseClick(&View(), Qt::LeftButton, {}, at);
    Trigger("PasteN");
    auto* img = Page().HasObj<TDImg>(1, false);
    ASSERT_TRUE(img);
    EXPECT_EQ(img->Left(), at.x());
    EXPECT_EQ(img->Top(), at.y());
    EXPECT_EQ(img->Picture().size(), QSize(60, 40));
    // Its dialog scales it at once.
    Form.ShowPictureDialog(img);
    auto* dialog = Form.findChild<TPictureDialogView*>();
    ASSERT_TRUE(dialog);
    dialog->SpinEdit1->setValue(200);
    EXPECT_EQ(img->Width, 120);
    EXPECT_EQ(img->Height, 80);
    dialog->SpinEdit1->setValue(100);
    dialog->close();
    QCoreApplication::processEvents();
    img->SetBindObj(point);
    img->dx = 10;
    img->dy = 10;
    Page().Draw();
    const QImage shot = Shot("edit_pasted_picture");
    // The red half stands right of and below the point.
    int mx = 0, my = 0;
    ASSERT_TRUE(Form.ViewContext().WordToScreen(point->p->AbsolutePosition(), mx, my));
    EXPECT_EQ(img->Left(), mx + qRound(10 * Form.ViewContext().PixPerUnit() / 54));
    const QColor red = shot.pixelColor(img->Left() + 5, img->Top() + 20);
    EXPECT_GT(red.red(), 200);
    EXPECT_LT(red.green(), 80);

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("pasted.kvx"));
    ASSERT_TRUE(Form.Document().Save(file));
    ASSERT_TRUE(Form.OpenDocument(file));
    auto* back = Form.Page().HasObj<TDImg>(1, false);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Picture().size(), QSize(60, 40));
    EXPECT_EQ(back->BindObj(), Form.Page().HasObj<TDPoint>(1, false));
    EXPECT_EQ(back->dx, 10);
}

TEST_F(ClipboardWindowTest, CopiedAreaIsTheRubberBandsSizeOfTheViewsPixels)
{
    Page().SetBackGroundColor(clWhite);
    QApplication::clipboard()->clear();
    Trigger("ID_EDIT_COPY_RECT");
    EXPECT_TRUE(Form.Action(QStringLiteral("ID_EDIT_COPY_RECT"))->isChecked());
    Drag({100, 100}, {260, 180});
    EXPECT_FALSE(Form.Action(QStringLiteral("ID_EDIT_COPY_RECT"))->isChecked());
    const QImage copied = QApplication::clipboard()->image();
    ASSERT_FALSE(copied.isNull());
    EXPECT_EQ(copied.size(), QSize(160, 80));
    EXPECT_EQ(copied.pixelColor(80, 40), Shot("edit_copied_area").pixelColor(180, 140));
    // The band selected nothing and the next drag is a plain rubber band again.
    Drag({100, 100}, {150, 150});
    EXPECT_EQ(QApplication::clipboard()->image().size(), QSize(160, 80));
}

TEST_F(EditWindowTest, MidpointBecomesAFreePointThroughItsPopupAndBack)
{
    auto* a = static_cast<TDPoint*>(Page().Add(new TDPoint(&Page(), -3, 0, 0)));
    auto* b = static_cast<TDPoint*>(Page().Add(new TDPoint(&Page(), 3, 0, 0)));
    auto* ab = static_cast<TDLine2P*>(Page().Add(new TDLine2P(&Page(), a, b)));
    auto* m = static_cast<TDPoint*>(Page().Add(new TDPointMiddle(&Page(), ab, 0.5)));
    Page().UpdateProperty();
    Page().Draw();
    m->SetSelected(true);
    Trigger("ConvertToFreePointN");
    EXPECT_STREQ(Page().Items(3)->ClassName(), "TDPoint");
    Trigger("ID_EDIT_Undo");
    EXPECT_STREQ(Page().Items(3)->ClassName(), "TDPointMiddle");
    Trigger("ID_EDIT_REDO");
    EXPECT_STREQ(Page().Items(3)->ClassName(), "TDPoint");
    Shot("edit_free_point");
}

TEST_F(EditWindowTest, ColourSubmenuColoursThePickedPoint)
{
    auto* point = static_cast<TDPoint*>(Page().Add(new TDPoint(&Page(), 0, 0, 0)));
    Page().UpdateProperty();
    Page().Draw();
    int mx = 0, my = 0;
    ASSERT_TRUE(Form.ViewContext().WordToScreen(point->p->AbsolutePosition(), mx, my));
    QTest::mouseClick(&View(), Qt::LeftButton, {}, QPoint(mx, my));
    ASSERT_EQ(Form.Mouse().MouseDownPickedObj(), point);

    auto* colours = Form.findChild<QMenu*>(QStringLiteral("PointColorN"));
    ASSERT_TRUE(colours);
    const QList<QAction*> items = colours->actions();
    ASSERT_GT(items.size(), 2);
    EXPECT_EQ(items.back()->toolTip(), "其它");
    if (std::getenv("KORVEX_SHOTS")) {
        colours->popup(QPoint(0, 0));
        QCoreApplication::processEvents();
        colours->grab().save(QString::fromUtf8(std::getenv("KORVEX_SHOTS")) +
                             QStringLiteral("/edit_colour_menu.png"));
        colours->close();
    }
    items[9]->trigger(); // the tenth colour: red
    EXPECT_EQ(point->BrushColor(), clRed);
}
