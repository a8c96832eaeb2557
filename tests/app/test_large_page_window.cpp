// A page of 20,000 points in the real window, as the teacher works on it: open it, click a
// point beside the grid of points, Ctrl+Z, Ctrl+Shift+Z, click another, Ctrl+S. Redo
// brings the point back on the screen, no message box comes up, and the file holds every
// point and opens again.

#include "AppFixture.h"
#include "app/GLSceneViewer.h"
#include "app/MainForm.h"
#include "model/Page.h"
#include "objects/points/Point.h"
#include "support/HeadlessUi.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>

namespace {

constexpr int kPoints = 20000;

class LargePageWindowTest : public ::testing::Test, private TWithApp {
protected:
    LargePageWindowTest() { ShowActive(Form, {800, 600}); }
    ~LargePageWindowTest() override { CloseMessageBoxes(); }

    TGLSceneViewer& View() { return Form.GLSceneViewer1(); }
    TPage& Page() { return Form.Page(); }
    void Click(QPoint at)
    {
        SendMouseMove(View(), at);
        QTest::mouseClick(&View(), Qt::LeftButton, {}, at);
    }
    // A key press as the keyboard delivers it, its events handled.
    void Key(int key, Qt::KeyboardModifiers mods)
    {
        SendKey(Form, key, mods);
        QCoreApplication::processEvents();
    }
    QImage Frame()
    {
        QCoreApplication::processEvents();
        return View().grabFramebuffer();
    }
    static bool MessageBoxShown() { return !MessageBoxTexts().isEmpty(); }
    // How many pixels of the point at at and its name differ between two frames.
    static int Changed(const QImage& a, const QImage& b, QPoint at)
    {
        int n = 0;
        for (int dy = -20; dy <= 20; ++dy)
            for (int dx = -20; dx <= 60; ++dx)
                n += a.pixel(at + QPoint(dx, dy)) != b.pixel(at + QPoint(dx, dy)) ? 1 : 0;
        return n;
    }

    QTemporaryDir Dir;
    TOpeningForm Form;
};

} // namespace

TEST_F(LargePageWindowTest, ClickUndoRedoClickAndSaveKeepEveryPoint)
{
    // 20,000 points in the first quadrant, one grid step apart.
    const QString file = Dir.filePath(QStringLiteral("点阵.kvx"));
    {
        THeadlessWindow writer;
        THistory::TSuspend off(writer.History);
        for (int i = 0; i < kPoints; ++i) {
            auto* point = new TDPoint(&writer.Page, i % 200, i / 200, 0);
            // The view draws the first rows; the others are there only to be kept.
            point->SetVisible(i < 1000);
            writer.Page.Add(point);
        }
        ASSERT_TRUE(writer.Doc.Save(file));
    }
    Form.OpenName = file;
    Key(Qt::Key_O, Qt::ControlModifier);
    ASSERT_EQ(Page().Count(), kPoints);

    Form.PointBtn->click();
    const QPoint first = ViewPixel(Form, -2, -2);
    SendMouseMove(View(), first);
    const QImage before = Frame();
    Click(first);
    ASSERT_EQ(Page().Count(), kPoints + 1);
    const QImage clicked = Frame();
    EXPECT_GT(Changed(before, clicked, first), 10) << "the new point is drawn";

    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Page().Count(), kPoints);
    EXPECT_EQ(Changed(before, Frame(), first), 0) << "undo takes the point away";
    Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Page().Count(), kPoints + 1);
    const QImage redone = Frame();
    EXPECT_EQ(Changed(clicked, redone, first), 0) << "redo draws it again";
    KeepShot(redone, "large-page-redone");
    EXPECT_FALSE(MessageBoxShown());
    EXPECT_TRUE(Form.ViewContext().ReportedErrors().isEmpty());

    Click(ViewPixel(Form, -4, -2));
    EXPECT_EQ(Page().Count(), kPoints + 2);
    Key(Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(Form.Document().Modified);
    EXPECT_FALSE(MessageBoxShown());

    THeadlessWindow reopened;
    ASSERT_TRUE(reopened.Doc.LoadFromPage(file, true));
    ASSERT_EQ(reopened.Page.Count(), kPoints + 2);
    for (const QVector3D at : {QVector3D(-2, -2, 0), QVector3D(-4, -2, 0)}) {
        bool found = false;
        for (const TShapeObj* obj : reopened.Page.Objects())
            if (const auto* p = dynamic_cast<const TDPoint*>(obj))
                found = found || p->Position().toVector3D() == at;
        EXPECT_TRUE(found) << at.x() << "," << at.y();
    }
}
