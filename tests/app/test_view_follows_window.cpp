// The view follows at once what changes the picture, without waiting for the next click:
// every frame of a zoom, the drag of a point whose line shows its equation, and a document
// opened with elementary graphs show what a full property pass (a click on the empty view)
// would show. Time comes from a test clock. Set KORVEX_SHOTS to a folder to keep the
// pictures (and, where two differ, both of them).

#include "AppFixture.h"
#include "app/GLSceneViewer.h"
#include "app/MainForm.h"
#include "commands/AxisCommands.h"
#include "document/Document.h"
#include "model/Page.h"
#include "objects/curves/Axes.h"
#include "objects/curves/Circle.h"
#include "objects/curves/ElementaryGraphs.h"
#include "objects/curves/FormulaPanel.h"
#include "objects/measures/Measurements.h"
#include "objects/panels/Panel.h"
#include "objects/points/Line2P.h"
#include "objects/points/Point.h"
#include "support/HeadlessUi.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>

#include <cstdlib>
#include <functional>

namespace {

class ViewFollowsWindowTest : public ::testing::Test, private TWithApp {
protected:
    ViewFollowsWindowTest()
    {
        Clock().SetTimeSource([this] { return Now; });
        ShowActive(Form, {800, 600});
    }
    ~ViewFollowsWindowTest() override { Clock().SetTimeSource(nullptr); }

    TGLSceneViewer& View() { return Form.GLSceneViewer1(); }
    TPage& Page() { return Form.Page(); }
    TGLCadencer& Clock() { return Form.ViewContext().Parts().GLCadencer11; }
    QPoint Pixel(float x, float y) { return ViewPixel(Form, x, y); }

    template <class T, class... Args>
    T* Add(Args&&... args)
    {
        auto* obj = new T(&Page(), std::forward<Args>(args)...);
        Page().Add(obj);
        return obj;
    }

    // One frame of the frame clock after the given seconds.
    void Tick(double seconds)
    {
        Now += seconds;
        Clock().Progress();
    }
    void Key(int key) { SendKey(Form, key); }
    void Mouse(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held,
               Qt::KeyboardModifiers modifiers = {})
    {
        QMouseEvent event(type, at, View().mapToGlobal(at), button, held, modifiers);
        QApplication::sendEvent(&View(), &event);
    }
    // A click of the select tool on the empty view (Ctrl keeps the selection): the page's
    // property and draw passes.
    void ClickEmptyView(Qt::KeyboardModifiers modifiers = {})
    {
        if (!Form.SelectBtn->isChecked())
            Form.SelectBtn->click();
        const QPoint at(View().width() - 12, View().height() - 12);
        Mouse(QEvent::MouseMove, at, Qt::NoButton, {}, modifiers);
        Mouse(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton, modifiers);
        Mouse(QEvent::MouseButtonRelease, at, Qt::LeftButton, {}, modifiers);
    }
    QImage Shot(const QString& name) { return ViewShot(View(), name); }
    // The pixels in which two pictures differ; both are kept when they do.
    static int Differing(const QImage& a, const QImage& b, const QString& name)
    {
        if (a.size() != b.size())
            return a.width() * a.height();
        int n = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                n += a.pixel(x, y) != b.pixel(x, y);
        if (const char* dir = std::getenv("KORVEX_SHOTS"); dir && n && !name.isEmpty()) {
            a.save(QString::fromUtf8(dir) + u'/' + name + "-shown.png");
            b.save(QString::fromUtf8(dir) + u'/' + name + "-after-click.png");
        }
        return n;
    }
    // What the view shows now against what it shows after a click on the empty view.
    void ExpectSameAfterClick(const QString& name, Qt::KeyboardModifiers modifiers = {})
    {
        const QImage shown = Shot(name);
        ClickEmptyView(modifiers);
        const QImage clicked = Shot(name + "-clicked");
        EXPECT_EQ(Differing(shown, clicked, name), 0)
            << name.toStdString() << ": the click changed the picture";
    }

    // A figure of everything whose look follows the zoom: a coordinate system with ticks
    // and numbers, named points, a segment with its equation, an arrow, a circle, an
    // exponential graph, a measurement and a text.
    void BuildFigure(TAxeKind kind)
    {
        TDAxe* axe = SetAxeKind(Form.Commands(), kind);
        ASSERT_NE(axe, nullptr);
        if (!axe->KeDuVisible)
            ToggleKeDu(Form.Commands(), false);
        if (!axe->KeDuValueVisible)
            ToggleKeDu(Form.Commands(), true);
        auto* a = Add<TDPoint>(-3, 1, 0);
        auto* b = Add<TDPoint>(-1, 3, 0);
        auto* ab = Add<TDLine2P>(a, b);
        Add<TDFunFx>(ab)->SetTop(120);
        auto* c = Add<TDPoint>(2, -2, 0);
        auto* d = Add<TDPoint>(4, -1, 0);
        Add<TDLine2P>(c, d)->SetLineType(QStringLiteral("箭头→"));
        auto* o = Add<TDPoint>(3, 2, 0);
        Add<TDCircle1P>(o, 1.5);
        auto* exp = Add<TDExpLine>(2);
        exp->SetAxe(axe);
        Add<TDMeasureLine>(ab, MeasureKind::Length)->SetTop(160);
        Add<TDText>(20, 200, QStringList{QStringLiteral("缩放")});
        Page().UnSelectALL();
        Page().UpdateProperty();
        Page().Draw();
    }

    // Writes a document of one plane page that build fills, and opens it as the user does.
    void OpenLesson(const std::function<void(TPage&)>& build)
    {
        const QString file = Dir.filePath("lesson.kvx");
        {
            THeadlessWindow writer;
            writer.View.D2D3Switch(TD2D3ViewMode::vD2);
            build(writer.Page);
            ASSERT_TRUE(writer.Doc.Save(file));
        }
        Form.OpenName = file;
        Form.Action("ID_FILE_OPEN")->trigger();
        QCoreApplication::processEvents();
        ASSERT_EQ(Form.Document().FileName, file);
    }
    // Whether some pixel within 2 of the world point (x, y) has about the colour.
    bool Drawn(const QImage& image, double x, double y, QColor colour)
    {
        const QPoint at = Pixel(float(x), float(y));
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx) {
                const QColor c = image.pixelColor(at + QPoint(dx, dy));
                if (std::abs(c.red() - colour.red()) < 60 &&
                    std::abs(c.green() - colour.green()) < 60 &&
                    std::abs(c.blue() - colour.blue()) < 60)
                    return true;
            }
        return false;
    }

    double Now = 0;
    QTemporaryDir Dir;
    TOpeningForm Form;
};

// Each frame of a zoom, and the frame that ends it, show what a click would show: the
// ticks and numbers rebuilt for the new scale, the points, arrows and everything else sized
// for it. A zoom below the rebuild threshold of the axes counts as well.
TEST_F(ViewFollowsWindowTest, EveryZoomFrameShowsWhatAClickShows)
{
    struct TCase {
        const char* Name;
        bool In3D;
        TAxeKind Kind;
        int Key;
        double Seconds;
    };
    const TCase cases[] = {
        {"zoom-in", false, TAxeKind::Numbers, Qt::Key_PageUp, 0.3},
        {"zoom-out", false, TAxeKind::Numbers, Qt::Key_PageDown, 0.4},
        {"zoom-in-radian", false, TAxeKind::Radian, Qt::Key_PageUp, 0.5},
        {"zoom-in-a-little", false, TAxeKind::Numbers, Qt::Key_PageUp, 0.04},
        {"zoom-in-3d", true, TAxeKind::Numbers, Qt::Key_PageUp, 0.3},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Page().DeleteALL();
        Form.ViewContext().D2D3Switch(c.In3D ? TD2D3ViewMode::vD3zUp : TD2D3ViewMode::vD2);
        Form.UnZoomBtn->click();
        BuildFigure(c.Kind);
        ClickEmptyView();
        const QString name = QString::fromLatin1(c.Name);
        const QImage before = Shot(name + "-before");
        const float scale = Form.ViewContext().Parts().GLCamera1->SceneScale;

        Key(c.Key);
        ASSERT_TRUE(Form.ViewContext().ClockRunning());
        Tick(c.Seconds / 2);
        Tick(c.Seconds / 2);
        ASSERT_NE(Form.ViewContext().Parts().GLCamera1->SceneScale, scale);
        EXPECT_NE(Differing(before, Shot(name + "-frame"), {}), 0);
        ExpectSameAfterClick(name + "-frame");

        // Another frame, and the key that ends the zoom.
        Tick(c.Seconds);
        Key(c.Key);
        ASSERT_FALSE(Form.ViewContext().ClockRunning());
        ExpectSameAfterClick(name + "-stopped");
    }
}

// Dragging an end of a segment changes the equation its panel shows with every step, and
// the panel shows the new one once the drag is over, as a click would.
TEST_F(ViewFollowsWindowTest, EquationPanelFollowsTheDraggedEnd)
{
    OpenLesson([](TPage& page) {
        auto* a = new TDPoint(&page, TVector4f(0, 1, 0, 1));
        page.Add(a);
        auto* b = new TDPoint(&page, TVector4f(1, 3, 0, 1));
        page.Add(b);
        auto* ab = new TDLine2P(&page, a, b);
        page.Add(ab);
        auto* panel = new TDFunFx(&page, ab);
        page.Add(panel);
        panel->SetTop(80);
        page.UpdateProperty();
    });
    auto* panel = Page().HasObj<TDFunFx>(1, false);
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(panel->L->Text, QStringLiteral("y=2x+1"));
    const QImage before = Shot("equation-before");

    if (!Form.SelectBtn->isChecked())
        Form.SelectBtn->click();
    const QPoint from = Pixel(1, 3);
    const QPoint to = Pixel(3, 2);
    Mouse(QEvent::MouseMove, from, Qt::NoButton, {});
    Mouse(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    Mouse(QEvent::MouseMove, from, Qt::NoButton, Qt::LeftButton);
    Mouse(QEvent::MouseMove, Pixel(2, 3), Qt::NoButton, Qt::LeftButton);
    EXPECT_NE(panel->L->Text, QStringLiteral("y=2x+1")) << "the panel follows every step";
    Mouse(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, to, Qt::LeftButton, {});
    // The mouse leaves the point, which then shows as selected only.
    Mouse(QEvent::MouseMove, QPoint(View().width() - 12, View().height() - 12), Qt::NoButton, {});

    EXPECT_EQ(panel->L->Text, panel->DisplayText());
    EXPECT_NE(Differing(before, Shot("equation-dragged"), {}), 0);
    // Ctrl keeps the dragged point selected.
    ExpectSameAfterClick(QStringLiteral("equation-dragged"), Qt::ControlModifier);
}

// Exponential, logarithm and power graphs read from a document show their curves at once,
// with no animation playing.
TEST_F(ViewFollowsWindowTest, ElementaryGraphsOfADocumentShowAtOnce)
{
    OpenLesson([](TPage& page) {
        auto* axe = new TDAxe(&page);
        page.Add(axe);
        const std::pair<TDExp*, TColor> graphs[] = {
            {new TDExpLine(&page, 2), clRed},
            {new TDLogLine(&page, 2), clBlue},
            {new TDMiExpLine(&page, 3), ColorFromRGB(255, 0, 255)},
        };
        for (auto [graph, colour] : graphs) {
            graph->SetAxe(axe);
            graph->SetPenColor(colour);
            page.Add(graph);
        }
    });
    const QImage opened = Shot("elementary-opened");
    const struct {
        double X, Y;
        QColor Colour;
    } samples[] = {
        {1, 2, Qt::red},
        {-1, 0.5, Qt::red},
        {2, 1, Qt::blue},
        {4, 2, Qt::blue},
        {0.5, -1, Qt::blue},
        {1.5, 3.375, Qt::magenta},
        {-1.5, -3.375, Qt::magenta},
    };
    for (const auto& p : samples)
        EXPECT_TRUE(Drawn(opened, p.X, p.Y, p.Colour)) << p.X << ", " << p.Y;
    ExpectSameAfterClick(QStringLiteral("elementary-opened"));
}

} // namespace
