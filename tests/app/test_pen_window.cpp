// The pen in the real main window: a free stroke and the pen's shapes become pictures of
// just their lines, through which the grid and the figure under them stay visible, in the
// window and in the document saved and opened again. Set KORVEX_SHOTS to a folder to keep
// the pictures.

#include "AppFixture.h"
#include "app/GLSceneViewer.h"
#include "app/MainForm.h"
#include "document/Document.h"
#include "model/Page.h"
#include "objects/curves/Circle.h"
#include "objects/pictures/Picture.h"
#include "objects/points/Line2P.h"
#include "objects/points/Point.h"
#include "support/HeadlessUi.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QLineF>
#include <QMouseEvent>
#include <QTemporaryDir>

#include <vector>

namespace {

class PenWindowTest : public ::testing::Test, private TWithApp {
protected:
    PenWindowTest() { ShowActive(Form, {800, 600}); }

    TGLSceneViewer& View() { return Form.GLSceneViewer1(); }
    TPage& Page() { return Form.Page(); }
    QPoint Pixel(float x, float y) { return ViewPixel(Form, x, y); }

    void Open()
    {
        Form.OpenName = File;
        Form.Action("ID_FILE_OPEN")->trigger();
        QCoreApplication::processEvents();
        ASSERT_EQ(Form.Document().FileName, File);
    }
    // A document of a plane page with the grid, two crossing segments and a circle,
    // opened as the user does.
    void OpenFigure()
    {
        File = Dir.filePath("pen.kvx");
        {
            THeadlessWindow writer;
            writer.View.D2D3Switch(TD2D3ViewMode::vD2);
            TPage& page = writer.Page;
            auto add = [&page](TShapeObj* obj) { return page.Add(obj); };
            auto* a = static_cast<TDPoint*>(add(new TDPoint(&page, TVector4f(-5, -3, 0, 1))));
            auto* b = static_cast<TDPoint*>(add(new TDPoint(&page, TVector4f(5, 3, 0, 1))));
            auto* c = static_cast<TDPoint*>(add(new TDPoint(&page, TVector4f(-5, 3, 0, 1))));
            auto* d = static_cast<TDPoint*>(add(new TDPoint(&page, TVector4f(5, -3, 0, 1))));
            add(new TDLine2P(&page, a, b));
            add(new TDLine2P(&page, c, d));
            auto* o = static_cast<TDPoint*>(add(new TDPoint(&page, TVector4f(0, 0, 0, 1))));
            add(new TDCircle1P(&page, o, 2));
            ASSERT_TRUE(writer.Doc.Save(File));
        }
        Open();
    }

    void Mouse(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held)
    {
        QMouseEvent event(type, at, View().mapToGlobal(at), button, held, Qt::NoModifier);
        QApplication::sendEvent(&View(), &event);
    }
    // The pen in the mode of the menu item, pressed at the first point, moved through the
    // others and released at the last.
    void Draw(const char* item, const std::vector<QPoint>& points)
    {
        Form.Action(QLatin1String(item))->trigger();
        Form.PenBtn->setChecked(true);
        QCoreApplication::processEvents();
        Mouse(QEvent::MouseMove, points.front(), Qt::NoButton, {});
        Mouse(QEvent::MouseButtonPress, points.front(), Qt::LeftButton, Qt::LeftButton);
        for (const QPoint& p : points)
            Mouse(QEvent::MouseMove, p, Qt::NoButton, Qt::LeftButton);
        Mouse(QEvent::MouseButtonRelease, points.back(), Qt::LeftButton, {});
        // The mouse leaves for a corner, so no tool dot stands over the picture.
        Form.SelectBtn->setChecked(true);
        Mouse(QEvent::MouseMove, QPoint(View().width() - 5, View().height() - 5), Qt::NoButton, {});
    }
    QImage Shot(const QString& name) { return ViewShot(View(), name); }

    // The pixels of box, farther than 5 pixels from its edges and from the drawn lines,
    // that differ between the two pictures; and how many were compared.
    struct TCompared {
        int Changed = 0;
        int Compared = 0;
    };
    static TCompared UnderThePicture(const QImage& before, const QImage& after, QRect box,
                                     const std::vector<QLineF>& lines)
    {
        TCompared result;
        for (int y = box.top() + 5; y <= box.bottom() - 5; ++y)
            for (int x = box.left() + 5; x <= box.right() - 5; ++x) {
                const QPointF p(x, y);
                const bool nearLine = std::ranges::any_of(lines, [&](const QLineF& l) {
                    const QPointF d = l.p2() - l.p1();
                    const double len2 = QPointF::dotProduct(d, d);
                    const double t =
                        len2 > 0 ? std::clamp(QPointF::dotProduct(p - l.p1(), d) / len2, 0.0, 1.0)
                                 : 0.0;
                    return QLineF(p, l.p1() + t * d).length() < 5;
                });
                if (nearLine)
                    continue;
                ++result.Compared;
                result.Changed += before.pixel(x, y) != after.pixel(x, y);
            }
        return result;
    }

    QTemporaryDir Dir;
    QString File;
    TOpeningForm Form;
};

// A free stroke, a straight line, a rectangle and an ellipse drawn over the crossing of the
// segments and the circle: the picture each leaves covers nothing but its own line, also
// once the document has been saved and opened again.
TEST_F(PenWindowTest, PenPicturesLeaveWhatIsUnderThemVisible)
{
    OpenFigure();
    const QImage before = Shot("pen-before");
    const QPoint o = Pixel(0, 0);
    struct TShape {
        const char* Item;
        std::vector<QPoint> Points;
        // The lines the pen draws, relative to the press pixel.
        std::vector<QLineF> Lines;
    };
    const std::vector<TShape> shapes = {
        {"PenFreeN",
         {o + QPoint(-150, -40), o + QPoint(-110, 40), o + QPoint(-70, -40), o + QPoint(-30, 40),
          o + QPoint(10, -40)},
         {{0, 0, 40, 80}, {40, 80, 80, 0}, {80, 0, 120, 80}, {120, 80, 160, 0}}},
        {"PenLineN", {o + QPoint(30, -130), o + QPoint(150, -40)}, {{0, 0, 120, 90}}},
        {"PenRectN",
         {o + QPoint(-140, 60), o + QPoint(-20, 150)},
         {{0, 0, 120, 0}, {120, 0, 120, 90}, {120, 90, 0, 90}, {0, 90, 0, 0}}},
        {"PenEllipseN", {o + QPoint(20, 30), o + QPoint(160, 140)}, {}},
    };
    std::vector<std::pair<QRect, std::vector<QLineF>>> drawn;
    for (const TShape& s : shapes) {
        SCOPED_TRACE(s.Item);
        const int count = Page().Count();
        Draw(s.Item, s.Points);
        ASSERT_EQ(Page().Count(), count + 1) << "a picture";
        auto* img = dynamic_cast<TDImg*>(Page().Items(count));
        ASSERT_NE(img, nullptr);
        const QRect box(img->Left(), img->Top(), img->Width, img->Height);
        std::vector<QLineF> lines;
        for (const QLineF& l : s.Lines)
            lines.push_back(l.translated(s.Points.front()));
        if (lines.empty()) { // the ellipse: its outline as a polygon
            const QRectF r(s.Points.front(), s.Points.back());
            QPointF previous;
            for (int i = 0; i <= 72; ++i) {
                const double a = i * 5 * M_PI / 180;
                const QPointF p =
                    r.center() + QPointF(r.width() / 2 * std::cos(a), r.height() / 2 * std::sin(a));
                if (i)
                    lines.emplace_back(previous, p);
                previous = p;
            }
        }
        drawn.emplace_back(box, lines);
    }
    Page().UnSelectALL();
    Page().Draw();
    const QImage after = Shot("pen-after");
    Form.Action("ID_FILE_SAVE")->trigger();
    ASSERT_FALSE(Form.Document().Modified);
    Open();
    ASSERT_EQ(Page().Count(), 8 + int(shapes.size()));
    const QImage reopened = Shot("pen-reopened");

    for (std::size_t i = 0; i < drawn.size(); ++i) {
        SCOPED_TRACE(shapes[i].Item);
        const auto& [box, lines] = drawn[i];
        const TCompared shown = UnderThePicture(before, after, box, lines);
        ASSERT_GT(shown.Compared, 2000);
        EXPECT_EQ(shown.Changed, 0) << "of " << shown.Compared << " pixels under the picture";
        const TCompared read = UnderThePicture(before, reopened, box, lines);
        EXPECT_EQ(read.Changed, 0) << "of " << read.Compared << " pixels, after reopening";
        // The line itself shows red, before and after saving.
        const QPoint mid = lines.front().pointAt(0.5).toPoint();
        for (const QImage* image : {&after, &reopened}) {
            bool red = false;
            for (int dy = -2; dy <= 2; ++dy)
                for (int dx = -2; dx <= 2; ++dx) {
                    const QColor c = image->pixelColor(mid + QPoint(dx, dy));
                    red = red || (c.red() > 220 && c.green() < 60 && c.blue() < 60);
                }
            EXPECT_TRUE(red) << (image == &after ? "drawn" : "reopened");
        }
    }
}

} // namespace
