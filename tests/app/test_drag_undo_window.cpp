// Drags and Ctrl+Z in the real main window: each drag is one undo step, and a dragged
// point ends under the pixel where the button was released, though the window system
// delivered its first move event a few pixels from the press and its last one before
// the release. Set KORVEX_SHOTS to a folder to keep the pictures.

#include "AppFixture.h"
#include "app/GLSceneViewer.h"
#include "app/MainForm.h"
#include "document/Document.h"
#include "model/Page.h"
#include "objects/constructions/ConstructedPoints.h"
#include "objects/points/Line2P.h"
#include "objects/points/Point.h"
#include "support/HeadlessUi.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

namespace {

class DragUndoWindowTest : public ::testing::Test, private TWithApp {
protected:
    DragUndoWindowTest() { ShowActive(Form, {800, 600}); }

    // Opens, as the user does, a document of one plane page: the free point A at (-3, 2)
    // and the point D in the middle of the segment from B (0, 0) to C (4, 0).
    void OpenLesson()
    {
        const QString file = Dir.filePath("lesson.kvx");
        {
            THeadlessWindow writer;
            writer.View.D2D3Switch(TD2D3ViewMode::vD2);
            TPage& page = writer.Page;
            page.Add(new TDPoint(&page, TVector4f(-3, 2, 0, 1)));
            auto* b = new TDPoint(&page, TVector4f(0, 0, 0, 1));
            page.Add(b);
            auto* c = new TDPoint(&page, TVector4f(4, 0, 0, 1));
            page.Add(c);
            auto* bc = new TDLine2P(&page, b, c);
            page.Add(bc);
            page.Add(new TDPointOnLine(&page, bc));
            ASSERT_TRUE(writer.Doc.Save(file));
        }
        Form.OpenName = file;
        Form.Action("ID_FILE_OPEN")->trigger();
        QCoreApplication::processEvents();
        ASSERT_EQ(Form.Document().FileName, file);
        if (!Form.SelectBtn->isChecked())
            Form.SelectBtn->click();
    }

    TGLSceneViewer& View() { return Form.GLSceneViewer1(); }
    TPage& Page() { return Form.Page(); }
    TDPoint* Point(const char* name) { return Page().HasObj<TDPoint>(QLatin1String(name)); }
    TDPointOnLine* D() { return Page().HasObj<TDPointOnLine>(QLatin1String("D")); }
    QPoint Pixel(float x, float y) { return ViewPixel(Form, x, y); }
    // Where a point is drawn, unrounded, in the view's pixels (y from the top).
    QPointF DrawnAt(const TDPoint& point)
    {
        TMainViewContext& context = Form.ViewContext();
        const TVector4f absolute = context.Parts().GLXYZGrid1->LocalToAbsolute(
            TVector4f(point.Position().toVector3D(), 1));
        TVector4f screen;
        EXPECT_TRUE(context.WordToScreen(absolute, screen));
        return {screen.x(), View().height() - screen.y()};
    }
    void MoveTo(QPoint at, Qt::MouseButtons held = {}) { SendMouseMove(View(), at, held); }
    // A quick drag: the first move event comes 6 pixels from the press, the last one 7
    // pixels before the release, which comes with no move of its own.
    void Drag(QPoint from, QPoint to)
    {
        MoveTo(from);
        QTest::mousePress(&View(), Qt::LeftButton, {}, from);
        MoveTo(from + QPoint(5, -3), Qt::LeftButton);
        MoveTo((from + to) / 2, Qt::LeftButton);
        MoveTo(to + QPoint(-6, 4), Qt::LeftButton);
        QTest::mouseRelease(&View(), Qt::LeftButton, {}, to);
    }
    QImage Shot(const char* name) { return ViewShot(View(), name); }

    QTemporaryDir Dir;
    TOpeningForm Form;
};

TEST_F(DragUndoWindowTest, CtrlZAfterADragAndASlideTakesBackTheSlideOnly)
{
    OpenLesson();
    ASSERT_NE(D(), nullptr);
    const QPoint aFrom = Pixel(-3, 2), aTo = Pixel(-1, 3);
    const QPoint dFrom = Pixel(2, 0), dTo = Pixel(3, 0);
    const QImage before = Shot("drag_undo_before");
    ASSERT_GT(NameInk(before, aFrom), 10);
    ASSERT_GT(NameInk(before, dFrom), 10);

    Drag(aFrom, aTo);
    Drag(dFrom, dTo + QPoint(0, 20));
    const QImage dragged = Shot("drag_undo_dragged");
    EXPECT_GT(NameInk(dragged, aTo), 10);
    EXPECT_GT(NameInk(dragged, dTo), 10);
    EXPECT_EQ(NameInk(dragged, dFrom), 0);

    QTest::keyClick(&View(), Qt::Key_Z, Qt::ControlModifier);
    const QImage undone = Shot("drag_undo_undone");
    ASSERT_NE(D(), nullptr);
    EXPECT_NEAR(D()->k, 0.5, 1e-6) << "the slid point is back";
    EXPECT_GT(NameInk(undone, dFrom), 10);
    EXPECT_EQ(NameInk(undone, dTo), 0);
    const QVector3D a = Point("A")->Position().toVector3D();
    EXPECT_NEAR(a.x(), -1, 0.02) << "the dragged point stays moved";
    EXPECT_NEAR(a.y(), 3, 0.02);
    EXPECT_GT(NameInk(undone, aTo), 10);
    EXPECT_EQ(NameInk(undone, aFrom), 0);
}

TEST_F(DragUndoWindowTest, ADraggedPointIsDrawnUnderTheReleasePixel)
{
    OpenLesson();
    const QPoint from = Pixel(-3, 2) + QPoint(2, 1); // grabbed a little off its centre
    const QPoint to(531, 377);
    const QPointF grabOffset = QPointF(Pixel(-3, 2) - from);
    const QImage before = Shot("drag_end_before");
    Drag(from, to);
    const QImage after = Shot("drag_end_after");
    const QPointF drawn = DrawnAt(*Point("A"));
    EXPECT_NEAR(drawn.x(), to.x() + grabOffset.x(), 0.5);
    EXPECT_NEAR(drawn.y(), to.y() + grabOffset.y(), 0.5);
    const QPoint dot = (QPointF(to) + grabOffset).toPoint();
    EXPECT_NE(after.pixelColor(dot), before.pixelColor(dot)) << "A's dot is there";
    EXPECT_GT(NameInk(after, dot), 10);
}

} // namespace
