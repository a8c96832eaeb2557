// The view shows every change of the page at once: each command that builds or restyles
// objects, run from its menu item, popup item, tool button, key or dialog with a fitting
// selection and without the mouse moving over the view, puts a new frame on the screen
// within one turn of the event loop.
//
// What the screen shows is the last frame the viewer composed: the fixture keeps a copy of
// each frame as it is swapped to the screen. A command that changes the page but leaves
// the view waiting for the next mouse move leaves that copy as it was.

#include "AppFixture.h"
#include "app/GLSceneViewer.h"
#include "app/MainForm.h"
#include "app/views/TransformDialogViews.h"
#include "model/Page.h"
#include "objects/animation/AminateCtrl.h"
#include "objects/curves/Circle.h"
#include "objects/measures/Measurements.h"
#include "objects/panels/Panel.h"
#include "objects/points/Line2P.h"
#include "objects/solids/Planes.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <cstdlib>
#include <functional>

namespace {

// The figure the commands work on: the triangle ABC with the segments AB (along y = -2)
// and CD crossing it below C, the circle about O and a point E outside it, a short segment
// FG with its length measured, and the segment HJ through the plane z = 0 inside ABC
// (the letters are the fixture's; the page names its points itself).
struct TFigure {
    template <class T, class... Args>
    T* Add(Args&&... args)
    {
        auto* obj = new T(&Page, std::forward<Args>(args)...);
        Page.Add(obj);
        return obj;
    }

    explicit TFigure(TPage& page) : Page(page)
    {
        A = Add<TDPoint>(-4, -2, 0);
        B = Add<TDPoint>(2, -2, 0);
        C = Add<TDPoint>(-1, 3, 0);
        D = Add<TDPoint>(0, -4, 0);
        AB = Add<TDLine2P>(A, B);
        CD = Add<TDLine2P>(C, D);
        O = Add<TDPoint>(5, 2, 0);
        Circle = Add<TDCircle1P>(O, 1.5);
        E = Add<TDPoint>(5, -2, 0);
        F = Add<TDPoint>(-6, 3, 0);
        G = Add<TDPoint>(-6, 2, 0);
        FG = Add<TDLine2P>(F, G);
        Length = Add<TDMeasureLine>(FG, MeasureKind::Length);
        Length->SetTop(60);
        H = Add<TDPoint>(-1, 0, 2);
        J = Add<TDPoint>(-1, 0, -2);
        HJ = Add<TDLine2P>(H, J);
    }
    TDPlaneNPoint* Plane() { return Add<TDPlaneNPoint>(std::vector<TDPoint*>{A, B, C}); }

    TPage& Page;
    TDPoint *A, *B, *C, *D, *E, *O, *F, *G, *H, *J;
    TDLine2P *AB, *CD, *FG, *HJ;
    TDCircle1P* Circle;
    TDMeasureLine* Length;
};

using TSel = std::vector<TShapeObj*>;

// Public: the rows' actions reach the window and the helpers through the fixture.
class RedrawWindowTest : public ::testing::Test, private TWithApp {
public:
    // A command as the user reaches it, on the figure (and what a row adds to it) with
    // the selection the row returns. Without Do, the menu or popup item Name is triggered.
    struct TRow {
        const char* Name;
        std::function<TSel(TFigure&)> Setup;
        std::function<void(RedrawWindowTest&)> Do = nullptr;
    };

    RedrawWindowTest()
    {
        Form.resize(1000, 700);
        Form.show();
        QApplication::setActiveWindow(&Form);
        QObject::connect(&View(), &QOpenGLWidget::frameSwapped, &Form, [this] {
            // Read back from the scene the frame was drawn from, before anything else runs.
            OnScreen = View().grabFramebuffer();
            ++Frames;
        });
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&Form));
        Settle();
        EXPECT_TRUE(QTest::qWaitFor([this] { return !OnScreen.isNull(); }));
    }

    TGLSceneViewer& View() { return Form.GLSceneViewer1(); }
    TPage& Page() { return Form.Page(); }

    // Draws the page and lets every pending paint happen.
    void Settle()
    {
        Page().UpdateProperty();
        Page().Draw();
        View().update();
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
    void Trigger(const char* name)
    {
        QAction* action = Form.Action(QLatin1String(name));
        ASSERT_TRUE(action) << name;
        ASSERT_TRUE(action->isEnabled()) << name;
        action->trigger();
    }
    void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QKeyEvent press(QEvent::KeyPress, key, modifiers);
        QApplication::sendEvent(&View(), &press);
        QKeyEvent release(QEvent::KeyRelease, key, modifiers);
        QApplication::sendEvent(&View(), &release);
    }
    void Save(const QImage& image, const QString& name)
    {
        if (const char* dir = std::getenv("KORVEX_SHOTS"))
            image.save(QString::fromUtf8(dir) + u'/' + name + ".png");
    }

    // Runs every row on a fresh figure (in 3D when asked) and expects the frame on the
    // screen to have changed after one turn of the event loop.
    void ExpectShownAtOnce(const std::vector<TRow>& rows, bool in3D = false)
    {
        for (const TRow& row : rows) {
            SCOPED_TRACE(row.Name);
            Page().DeleteALL();
            Form.ViewContext().ViewerSet(in3D ? 3 : 2, true);
            TFigure figure(Page());
            const TSel selection = row.Setup(figure);
            Page().UnSelectALL();
            for (TShapeObj* obj : selection)
                obj->SetSelected(true);
            Settle();
            Before = OnScreen;
            ASSERT_FALSE(Before.isNull());
            if (row.Do)
                row.Do(*this);
            else
                Trigger(row.Name);
            const QImage before = Before;
            QCoreApplication::processEvents();
            const QString name = QString::fromLatin1(row.Name);
            if (OnScreen == before) {
                Save(before, QStringLiteral("redraw-%1-on-screen").arg(name));
                Save(View().grabFramebuffer(), QStringLiteral("redraw-%1-scene").arg(name));
            } else if (row.Name == std::string_view("ID_LINE_CONNECT")) {
                Save(before, QStringLiteral("redraw-%1-before").arg(name));
                Save(OnScreen, QStringLiteral("redraw-%1-after").arg(name));
            }
            EXPECT_NE(OnScreen, before) << "the view still shows the page before " << row.Name;
        }
    }

    // Accepts, with their proposals, the questions a command asks while it runs.
    struct TAnswerQuestions {
        TAnswerQuestions()
        {
            Timer.setInterval(10);
            QObject::connect(&Timer, &QTimer::timeout, [] {
                if (auto* box = qobject_cast<QInputDialog*>(QApplication::activeModalWidget()))
                    box->accept();
            });
            Timer.start();
        }
        QTimer Timer;
    };

    TMainForm Form;
    // The frame on the screen now, and the one before the change (a row's Do may take it
    // again just before the change, after opening a window).
    QImage OnScreen;
    QImage Before;
    int Frames = 0;
};

TSel None(TFigure&)
{
    return {};
}

} // namespace

TEST_F(RedrawWindowTest, ConstructionsAndMeasurementsAreShownAtOnce)
{
    using F = TFigure;
    ExpectShownAtOnce({
        {"ID_MID_POINT", [](F& f) { return TSel{f.AB}; }},
        {"DengFen3N", [](F& f) { return TSel{f.AB}; }},
        {"DengFenNN", [](F& f) { return TSel{f.AB}; },
         [](RedrawWindowTest& t) {
             TAnswerQuestions answers;
             t.Trigger("DengFenNN");
         }},
        {"ID_CROSS_POINT",
         [](F& f) {
             return TSel{f.AB, f.CD};
         }},
        {"N51",
         [](F& f) {
             return TSel{f.A, f.B, f.C};
         }},
        {"N52",
         [](F& f) {
             return TSel{f.A, f.B, f.C};
         }},
        {"ID_POINTONOBJ", [](F& f) { return TSel{f.AB}; }},
        {"ID_LINE_CONNECT",
         [](F& f) {
             return TSel{f.A, f.C};
         }},
        {"ID_LINE_PINGXING",
         [](F& f) {
             return TSel{f.AB, f.C};
         }},
        {"ID_LINE_MID_ANG",
         [](F& f) {
             return TSel{f.A, f.B, f.C};
         }},
        {"ID_LINE_QIE",
         [](F& f) {
             return TSel{f.Circle, f.E};
         }},
        {"ID_LINE_CHUI",
         [](F& f) {
             return TSel{f.C, f.AB};
         }},
        {"ID_SPRING_ADD",
         [](F& f) {
             return TSel{f.A, f.C};
         }},
        {"ID_CIRCLE_2POINT",
         [](F& f) {
             return TSel{f.A, f.C};
         }},
        {"ID_CIRCLE_R_POINT",
         [](F& f) {
             return TSel{f.Length, f.E};
         }},
        {"ID_CIRCLE_3POINT",
         [](F& f) {
             return TSel{f.A, f.B, f.C};
         }},
        {"ID_RAD_3POINT",
         [](F& f) {
             return TSel{f.A, f.B, f.C};
         }},
        {"N58",
         [](F& f) {
             return TSel{f.A, f.B, f.C};
         }},
        {"ID_ADD_FUN_Expression", [](F& f) { return TSel{f.AB}; }},
        {"ID_M_D",
         [](F& f) {
             return TSel{f.A, f.C};
         }},
        {"ID_M_L", [](F& f) { return TSel{f.AB}; }},
        {"ID_M_K", [](F& f) { return TSel{f.AB}; }},
        {"ID_M_LINEANG", [](F& f) { return TSel{f.CD}; }},
        {"ID_M_ANG",
         [](F& f) {
             return TSel{f.A, f.B, f.C};
         }},
        {"ID_M_R", [](F& f) { return TSel{f.Circle}; }},
        {"ID_M_C", [](F& f) { return TSel{f.Circle}; }},
        {"ID_M_AREA", [](F& f) { return TSel{f.Circle}; }},
        {"ID_M_CENTERANG", [](F& f) { return TSel{f.Circle}; }},
        {"ID_M_ARC", [](F& f) { return TSel{f.Circle}; }},
        {"ID_M_ARC_L", [](F& f) { return TSel{f.Circle}; }},
        {"ID_M_XYZ", [](F& f) { return TSel{f.E}; }},
        {"ID_M_X", [](F& f) { return TSel{f.E}; }},
        {"ID_M_Y", [](F& f) { return TSel{f.E}; }},
        {"ID_M_Z", [](F& f) { return TSel{f.E}; }},
        {"CubicsplineN",
         [](F& f) {
             return TSel{f.A, f.C, f.B};
         }},
        {"BeziercurveN",
         [](F& f) {
             return TSel{f.A, f.C, f.B};
         }},
        // Popup items of points and lines.
        {"N135", [](F& f) { return TSel{f.E}; }},
        {"N136", [](F& f) { return TSel{f.E}; }},
        {"N128", [](F& f) { return TSel{f.AB}; }},
        {"LineLengthN", [](F& f) { return TSel{f.AB}; }},
        {"LineKN", [](F& f) { return TSel{f.AB}; }},
    });
}

TEST_F(RedrawWindowTest, PlanesPolygonsImagesAnimationsAndCopiesAreShownAtOnce)
{
    using F = TFigure;
    ExpectShownAtOnce({
        {"N7",
         [](F& f) {
             return TSel{f.A, f.B, f.C};
         }},
        {"ID_FACE_FILL",
         [](F& f) {
             return TSel{f.A, f.B, f.C};
         }},
        {"N13",
         [](F& f) {
             return TSel{f.AB, f.C};
         }},
        {"N66",
         [](F& f) {
             return TSel{f.AB, f.CD};
         }},
        {"N21", None},
        {"N22", None},
        {"N24", None},
        {"N26", None},
        {"n27", None,
         [](RedrawWindowTest& t) {
             TAnswerQuestions answers;
             t.Trigger("n27");
         }},
        {"PlaneN", None},
        {"ID_TRANSLATE_AXE",
         [](F& f) {
             f.Page.Mirror.Reset(f.CD);
             return TSel{f.E};
         }},
        {"ID_TRANSLATE_CENTER",
         [](F& f) {
             f.Page.Center.Reset(f.O);
             return TSel{f.AB};
         }},
        {"AddAminateCtrlN", None},
        {"N97", [](F& f) { return TSel{f.E}; }},
        {"N182", [](F& f) { return TSel{f.Add<TDAminateCtrl>()}; }},
        {"N200", [](F& f) { return TSel{f.AB}; }},
        // A text is duplicated beside itself.
        {"CopyN",
         [](F& f) { return TSel{f.Add<TDText>(300, 80, QStringList{QStringLiteral("原文")})}; }},
        // The dialog's commit: a following copy of E, 2 to the left.
        {"ID_TRANSLATE_MOVE", [](F& f) { return TSel{f.E}; },
         [](RedrawWindowTest& t) {
             t.Trigger("ID_TRANSLATE_MOVE");
             auto* dialog = t.Form.findChild<TMoveDialogView*>();
             ASSERT_TRUE(dialog);
             QCoreApplication::processEvents();
             dialog->findChild<QLineEdit*>(QStringLiteral("xEdit"))->setText(QStringLiteral("-2"));
             dialog->findChild<QLineEdit*>(QStringLiteral("yEdit"))->setText(QStringLiteral("0"));
             // The frame before the commit is what the commit must change.
             t.Settle();
             t.Before = t.OnScreen;
             dialog->findChild<QPushButton*>(QStringLiteral("Button1"))->click();
         }},
    });
}

TEST_F(RedrawWindowTest, SolidsAreShownAtOnceWhenTheViewStaysIn3D)
{
    using F = TFigure;
    ExpectShownAtOnce(
        {
            {"SolidCubeN", None},
            {"SolidLengZhuiN", None},
            {"SolidYuanZhuN", None},
            {"SolidYuanZhuiN", None},
            {"SolidYuanTaiN", None},
            {"SolidKongXingYuanZhuN", None},
            {"SolidQiuN", None},
            {"Solid12FaceN", None},
            {"Solid20FaceN", None},
            // The same from the solid tool button's menu.
            {"N20", None},
            {"N191", None},
            {"FourFaceBulk", None},
            {"LengZhui4", None},
            {"BallN", None},
            {"PointLinePlaneN",
             [](F& f) {
                 return TSel{f.HJ, f.Plane()};
             }},
            {"ID_LINE_FACE_CHUI",
             [](F& f) {
                 return TSel{f.H, f.Plane()};
             }},
        },
        true);
}

TEST_F(RedrawWindowTest, RestylingFromMenusPopupsAndToolButtonsIsShownAtOnce)
{
    using F = TFigure;
    ExpectShownAtOnce({
        {"HideSelectObjN", [](F& f) { return TSel{f.C}; }},
        {"N8",
         [](F& f) {
             f.CD->SetVisible(false);
             return TSel{};
         }},
        {"ID_VIEW_HidePoint", None},
        {"ID_VIEW_HideWord",
         [](F& f) {
             return TSel{f.A, f.B};
         }},
        {"N155", None},
        {"LineZhi", [](F& f) { return TSel{f.AB}; }},
        {"LineArrow1", [](F& f) { return TSel{f.AB}; }},
        {"LineWidth5", [](F& f) { return TSel{f.AB}; }},
        {"XueXianN", [](F& f) { return TSel{f.AB}; }},
        {"PointSize10", [](F& f) { return TSel{f.A}; }},
        {"Alpha90", [](F& f) { return TSel{f.Plane()}; }},
        {"N125", [](F& f) { return TSel{f.E}; }},
        {"PointLargeN", [](F& f) { return TSel{f.E}; }},
        {"PointOther20", [](F& f) { return TSel{f.E}; }},
        {"LineArrow11", [](F& f) { return TSel{f.CD}; }},
        {"N110", [](F& f) { return TSel{f.CD}; }},
        {"XueXianPopN", [](F& f) { return TSel{f.CD}; }},
        {"PlaneAlpha95", [](F& f) { return TSel{f.Plane()}; }},
        {"FontAddBtn", [](F& f) { return TSel{f.Length}; },
         [](RedrawWindowTest& t) { t.Form.FontAddBtn->click(); }},
        {"FontReduceBtn", [](F& f) { return TSel{f.Length}; },
         [](RedrawWindowTest& t) { t.Form.FontReduceBtn->click(); }},
    });
}

TEST_F(RedrawWindowTest, AxisTicksAndFontsAreShownAtOnce)
{
    const auto axes = [this](TFigure&) {
        Trigger("AxeNumberN");
        return TSel{};
    };
    ExpectShownAtOnce({
        {"N2", axes},
        {"N98", axes},
        {"AxeFontAddN", axes},
        {"AxeFontReduceN", axes},
        {"AxeFont36N", axes},
    });
}

TEST_F(RedrawWindowTest, KeysAndToolButtonsShowTheirChangeAtOnce)
{
    using F = TFigure;
    ExpectShownAtOnce({
        {"Delete", [](F& f) { return TSel{f.C}; },
         [](RedrawWindowTest& t) { t.Key(Qt::Key_Delete); }},
        {"DeleteObject", [](F& f) { return TSel{f.CD}; },
         [](RedrawWindowTest& t) { t.Form.DeleteObject->click(); }},
        {"FillFaceBtn",
         [](F& f) {
             return TSel{f.A, f.B, f.C};
         },
         [](RedrawWindowTest& t) { t.Form.FillFaceBtn->click(); }},
        // Undo by its key takes back a segment made before.
        {"Ctrl+Z",
         [this](F& f) {
             Page().UnSelectALL();
             f.A->SetSelected(true);
             f.C->SetSelected(true);
             Trigger("ID_LINE_CONNECT");
             return TSel{};
         },
         [](RedrawWindowTest& t) { t.Key(Qt::Key_Z, Qt::ControlModifier); }},
    });
}

TEST_F(RedrawWindowTest, AnIdleViewPaintsNothing)
{
    // A paint that asked for the next one would keep the processor busy for nothing. Only
    // the frames the program asks for count: other windows of the same X server (tests
    // running side by side) expose the view and so paint it too.
    TFigure figure(Page());
    Settle();
    Trigger("ID_VIEW_HidePoint");
    QCoreApplication::processEvents();
    // The frame the command asked for comes at the next turn of the event loop.
    QTest::qWait(150);
    const int asked = View().FramesRequested();
    const int frames = Frames;
    QTest::qWait(1000);
    EXPECT_EQ(View().FramesRequested(), asked);
    // And the frame asked for was painted: the view did not stop painting altogether.
    EXPECT_GE(frames, 1);
}

// Pasting takes the system clipboard, which window tests running side by side share: ctest
// runs the Clipboard fixtures one at a time.
class ClipboardRedrawWindowTest : public RedrawWindowTest {};

TEST_F(ClipboardRedrawWindowTest, APastedPictureIsShownAtOnce)
{
    QImage picture(60, 40, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ExpectShownAtOnce({
        {"PasteN", None,
         [picture](RedrawWindowTest& t) {
             QApplication::clipboard()->setImage(picture);
             t.Key(Qt::Key_V, Qt::ControlModifier);
         }},
    });
}
