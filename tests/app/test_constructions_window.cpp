// A geometry lesson's page as the teacher sees it: a triangle with its midpoints, a foot of
// a perpendicular, an angle bisector with its mark and measure, a circle cut by a line and
// by a second circle, tangent points from an outside point, and measurements; rendered,
// and followed when a vertex is dragged with the mouse in the main window.

#include "AppFixture.h"
#include "RenderFixture.h"
#include "app/GLSceneViewer.h"
#include "app/MainForm.h"
#include "model/Page.h"
#include "objects/constructions/ConstructedLines.h"
#include "objects/constructions/ConstructedPoints.h"
#include "objects/constructions/Intersections.h"
#include "objects/curves/Circle.h"
#include "objects/measures/AngleMeasures.h"
#include "objects/measures/Measurements.h"
#include "objects/points/Line2P.h"

#include <gtest/gtest.h>

#include <QMouseEvent>
#include <QTest>

namespace {

TVector4f P(float x, float y)
{
    return TVector4f(x, y, 0, 0);
}

// The lesson's figure on a page.
struct TLesson {
    template <class T, class... Args>
    T* Add(TPage& page, Args&&... args)
    {
        auto* obj = new T(&page, std::forward<Args>(args)...);
        page.Add(obj);
        return obj;
    }

    explicit TLesson(TPage& page)
    {
        A = Add<TDPoint>(page, P(-5, -3));
        B = Add<TDPoint>(page, P(-1, -3));
        C = Add<TDPoint>(page, P(-4, 1));
        AB = Add<TDLine2P>(page, A, B);
        Add<TDLine2P>(page, B, C);
        Add<TDLine2P>(page, C, A);
        MidAB = Add<TDPointMiddle>(page, A, 0.5, B);
        Add<TDPointMiddle>(page, B, 0.5, C);
        Add<TDPointMiddle>(page, C, 0.5, A);
        Foot = Add<TDPointChuiZuToLine>(page, C, AB);
        Bisector = Add<TDLinePenFen>(page, B, A, C);
        Mark = Add<TDAngLab>(page, B, A, C);
        Angle = Add<TDAng>(page, B, A, C);
        Length = Add<TDMeasureLine>(page, AB, MeasureKind::Length);
        Length->SetTop(60);

        O = Add<TDPoint>(page, P(3, 0));
        Circle = Add<TDCircle1P>(page, O, 2.0);
        auto* d = Add<TDPoint>(page, P(0, -1));
        auto* e = Add<TDPoint>(page, P(6, 1));
        Cut = Add<TDLine2P>(page, d, e);
        Cross1 = Add<TD2PointCircleLine>(page, Circle, Cut, 1);
        Cross2 = Add<TD2PointCircleLine>(page, Circle, Cut, 2);
        auto* f = Add<TDPoint>(page, P(5, 2));
        Second = Add<TDCircle1P>(page, f, 1.5);
        Meet1 = Add<TD2PointCircleCircle>(page, Circle, Second, 1);
        Meet2 = Add<TD2PointCircleCircle>(page, Circle, Second, 2);
        G = Add<TDPoint>(page, P(0, 3));
        Touch1 = Add<TDPointCircleQie>(page, G, 1, Circle);
        Touch2 = Add<TDPointCircleQie>(page, G, 2, Circle);
        Add<TDLine2P>(page, G, Touch1);
        Add<TDLine2P>(page, G, Touch2);
        Area = Add<TDMeasureCircle>(page, Circle, MeasureKind::Area);
        Area->SetTop(100);
        page.UpdateProperty();
        page.Draw();
    }

    TDPoint *A, *B, *C, *O, *G;
    TDLine2P *AB, *Cut;
    TDPointMiddle* MidAB;
    TDPointChuiZuToLine* Foot;
    TDLinePenFen* Bisector;
    TDAngLab* Mark;
    TDAng* Angle;
    TDMeasureLine* Length;
    TDCircle1P *Circle, *Second;
    TD2PointCircleLine *Cross1, *Cross2;
    TD2PointCircleCircle *Meet1, *Meet2;
    TDPointCircleQie *Touch1, *Touch2;
    TDMeasureCircle* Area;
};

class ConstructionsRenderTest : public TRenderPageTest {
protected:
    ConstructionsRenderTest() : TRenderPageTest(QSize(800, 600)) {}
};

TEST_F(ConstructionsRenderTest, LessonPageShowsEveryConstruction)
{
    TLesson s(Page);
    const QImage image = Viewer.grabFramebuffer();
    image.save(QStringLiteral("/tmp/korvex_constructions.png"));
    const QColor background = View.Parts().Buffer.BackgroundColor;
    for (TDPoint* p : std::initializer_list<TDPoint*>{s.MidAB, s.Foot, s.Cross1, s.Cross2, s.Meet1,
                                                      s.Meet2, s.Touch1, s.Touch2}) {
        ASSERT_TRUE(p->Exists()) << p->ClassName();
        EXPECT_FALSE(Near(image.pixelColor(Pixel(p->Position())), background)) << p->ClassName();
    }
    // The mark's ring lies across the bisector at its radius.
    const TVector4f along = (s.Bisector->Vb() - s.Bisector->Va()).normalized();
    const QColor ring = image.pixelColor(Pixel(s.A->Position() + along * float(s.Mark->Radious)));
    EXPECT_FALSE(Near(ring, background));
    EXPECT_EQ(s.Angle->StoreDisplaytext, "∠" + s.B->Text() + s.A->Text() + s.C->Text() + "=75.96°");
    EXPECT_EQ(s.Length->StoreDisplaytext, s.AB->Text() + "=4");
    EXPECT_EQ(s.Area->StoreDisplaytext, s.Area->VarName + "=12.57");
}

class ConstructionsWindowTest : public ::testing::Test, private TWithApp {
protected:
    ConstructionsWindowTest()
    {
        Form.resize(1000, 700);
        Form.show();
        QApplication::setActiveWindow(&Form);
        QCoreApplication::processEvents();
    }
    QPoint Pixel(float x, float y) { return ViewPixel(Form, x, y); }
    void MoveTo(QPoint at, Qt::MouseButtons held = {}) { SendMouseMove(View(), at, held); }
    void Drag(QPoint from, QPoint to)
    {
        MoveTo(from);
        QTest::mousePress(&View(), Qt::LeftButton, {}, from);
        MoveTo(from, Qt::LeftButton);
        MoveTo(to, Qt::LeftButton);
        QTest::mouseRelease(&View(), Qt::LeftButton, {}, to);
    }
    TGLSceneViewer& View() { return Form.GLSceneViewer1(); }

    TMainForm Form;
};

TEST_F(ConstructionsWindowTest, DraggedVertexTakesTheConstructionsAlong)
{
    TLesson s(Form.Page());
    // The select tool (a second click on its button would release it).
    if (!Form.SelectBtn->isChecked())
        Form.SelectBtn->click();
    Drag(Pixel(-5, -3), Pixel(-3, -1));
    // The frame clock or the closing draw of the drag brings the dependents along.
    for (int i = 0; i < 20 && !TShapeObj::SameVectorXYZ(s.MidAB->Position(), P(-2, -2)); ++i)
        QTest::qWait(20);
    const TVector3f a = s.A->Position().toVector3D();
    ASSERT_NEAR(a.x(), -3, 0.05f);
    ASSERT_NEAR(a.y(), -1, 0.05f);
    const TVector3f mid = s.MidAB->Position().toVector3D();
    EXPECT_NEAR(mid.x(), (a.x() - 1) / 2, 1e-3);
    EXPECT_NEAR(mid.y(), (a.y() - 3) / 2, 1e-3);
    // The foot from C lies on the moved side AB.
    const TVector3f foot = s.Foot->Position().toVector3D();
    const TVector3f side = s.B->Position().toVector3D() - a;
    EXPECT_NEAR(TVector3f::crossProduct(foot - a, side).length(), 0, 1e-3);
    EXPECT_NEAR(s.Bisector->Va().x(), a.x(), 1e-3);
    EXPECT_EQ(s.Length->StoreDisplaytext,
              s.AB->Text() + "=" + QString::number(std::round(side.length() * 100) / 100));
}

} // namespace
