// Ctrl+C in the main window on a segment, a polygon plane and a filled circle about the
// segment's end opens the move dialog's free copies ("添加平移对象（自由对象）", modal);
// "添加" with an offset of 4 to the right puts free copies of the segment, the plane, the
// circle and their points (the shared end once) on the page, shown at once; one undo takes
// them all back.

#include "AppFixture.h"
#include "app/GLSceneViewer.h"
#include "app/MainForm.h"
#include "app/views/TransformDialogViews.h"
#include "document/Document.h"
#include "document/History.h"
#include "model/Page.h"
#include "objects/curves/Circle.h"
#include "objects/points/Line2P.h"
#include "objects/solids/Planes.h"
#include "support/PageObjects.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <cstdlib>

namespace {

class CopyWindowTest : public ::testing::Test, private TWithApp {
protected:
    CopyWindowTest()
    {
        Form.resize(1000, 700);
        Form.show();
        QApplication::setActiveWindow(&Form);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&Form));
        QCoreApplication::processEvents();
    }

    TPage& Page() { return Form.Page(); }
    template <class T, class... Args>
    T* Add(Args&&... args)
    {
        auto* obj = new T(&Page(), std::forward<Args>(args)...);
        Page().Add(obj);
        return obj;
    }
    QImage Shot(QWidget& widget, const char* name)
    {
        QImage image = widget.grab().toImage();
        if (const char* dir = std::getenv("KORVEX_SHOTS"))
            image.save(QString::fromUtf8(dir) + u'/' + QLatin1String(name) + ".png");
        return image;
    }

    TMainForm Form;
};

} // namespace

TEST_F(CopyWindowTest, CtrlCCopiesTheSelectionThroughTheMoveDialogAsOneUndoStep)
{
    auto* a = Add<TDPoint>(-5, -1, 0);
    auto* b = Add<TDPoint>(-2, -1, 0);
    auto* c = Add<TDPoint>(-4, 2, 0);
    auto* ab = Add<TDLine2P>(a, b);
    auto* plane = Add<TDPlaneNPoint>(std::vector<TDPoint*>{a, b, c});
    auto* circle = Add<TDCircle1P>(b, 0.8);
    circle->BrushStyle = TBrushStyle::bsSolid;
    circle->SetAlpha(0.5);
    Page().UpdateProperty();
    Page().Draw();
    Page().UnSelectALL();
    ab->SetSelected(true);
    plane->SetSelected(true);
    circle->SetSelected(true);
    Form.History().Clear(QStringLiteral("图形"));
    Form.Document().Modified = false;
    QCoreApplication::processEvents();
    const int objects = Page().Count();
    const QImage before = Shot(Form.GLSceneViewer1(), "copy-before");

    // The dialog is modal: it is answered from inside its own event loop.
    QString caption;
    QString proposed;
    bool committed = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<TMoveDialogView*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        caption = dialog->windowTitle();
        const auto edit = [dialog](const char* name) {
            return dialog->findChild<QLineEdit*>(QLatin1String(name));
        };
        proposed =
            edit("xEdit")->text() + u',' + edit("yEdit")->text() + u',' + edit("zEdit")->text();
        edit("xEdit")->setText(QStringLiteral("4"));
        edit("zEdit")->setText(QStringLiteral("0"));
        Shot(*dialog, "copy-dialog");
        dialog->findChild<QPushButton*>(QStringLiteral("Button1"))->click();
        // "添加" keeps the dialog open for further copies.
        committed = dialog->isVisible();
        for (QPushButton* button : dialog->findChildren<QPushButton*>())
            if (button->text() == QStringLiteral("关闭"))
                button->click();
    });
    QTest::keyClick(&Form.GLSceneViewer1(), Qt::Key_C, Qt::ControlModifier);
    QCoreApplication::processEvents();

    EXPECT_EQ(caption, QStringLiteral("添加平移对象（自由对象）"));
    EXPECT_EQ(proposed, QStringLiteral("0,0,3"));
    EXPECT_TRUE(committed);
    EXPECT_TRUE(Form.findChildren<TMoveDialogView*>().isEmpty());
    // The copies: A', B', C', the segment between A' and B', the plane on all three and
    // the circle about B'.
    ASSERT_EQ(Page().Count(), objects + 6);
    ASSERT_EQ(AllOf<TDPlaneNPoint>(Page()).size(), 2u);
    ASSERT_EQ(AllOf<TDLine2P>(Page()).size(), 2u);
    const TDLine2P* copy = AllOf<TDLine2P>(Page())[1];
    EXPECT_EQ(copy->StarPoint()->Position(), a->Position() + TVector4f(4, 0, 0, 0));
    EXPECT_EQ(copy->EndPoint()->Position(), b->Position() + TVector4f(4, 0, 0, 0));
    EXPECT_EQ(AllOf<TDPlaneNPoint>(Page())[1]->PointD.size(), 3u);
    ASSERT_EQ(AllOf<TDCircle1P>(Page()).size(), 2u);
    EXPECT_EQ(AllOf<TDCircle1P>(Page())[1]->Center(), copy->EndPoint());
    EXPECT_TRUE(Form.Document().Modified);
    const QImage after = Shot(Form.GLSceneViewer1(), "copy-after");
    // The copied plane's fill stands where there was nothing, looking as the original's
    // 4 units (216 pixels) to the left.
    // So does the copied circle's fill, beside the plane.
    for (const TVector4f& at : {TVector4f(0.3f, 0, 0, 1), TVector4f(2.4f, -0.6f, 0, 1)}) {
        int mx = 0, my = 0;
        ASSERT_TRUE(Form.ViewContext().WordToScreen(
            Form.ViewContext().Parts().GLXYZGrid1->LocalToAbsolute(at), mx, my));
        EXPECT_NE(after.pixelColor(mx, my), before.pixelColor(mx, my)) << at.x();
        EXPECT_EQ(after.pixelColor(mx, my), after.pixelColor(mx - 216, my)) << at.x();
    }

    // One undo takes every copy back.
    QTest::keyClick(&Form.GLSceneViewer1(), Qt::Key_Z, Qt::ControlModifier);
    QCoreApplication::processEvents();
    EXPECT_EQ(Page().Count(), objects);
    EXPECT_EQ(AllOf<TDPlaneNPoint>(Page()).size(), 1u);
    EXPECT_EQ(AllOf<TDCircle1P>(Page()).size(), 1u);
}
