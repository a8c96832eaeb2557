// A conics lesson in the real main window: an ellipse and a hyperbola with their foci and
// equation panels, saved as a document and opened again; the curves, the foci and the
// equation texts show. The coordinate-system menu then builds the axes.

#include "AppFixture.h"
#include "app/GLSceneViewer.h"
#include "app/MainForm.h"
#include "commands/FileCommands.h"
#include "document/Document.h"
#include "model/Page.h"
#include "model/SceneViewContext.h"
#include "objects/curves/Axes.h"
#include "objects/curves/Conics.h"
#include "objects/curves/FormulaPanel.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QTemporaryDir>

#include <cstdlib>

namespace {

bool Near(const QColor& a, const QColor& b, int tolerance)
{
    // Each channel must be within the tolerance on its own; the differences are not summed. For
    // example, (200, 30, 30) against pure red with tolerance 60 gives differences of 55, 30 and
    // 30, so it passes.
    return std::abs(a.red() - b.red()) <= tolerance &&
           std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

// Tests build a document in one main window, save it to a temporary directory, open it in a second
// window and check the result by model values and by pixels of the grabbed view.
class ConicsWindowTest : public ::testing::Test, private TWithApp {
protected:
    static void Show(TMainForm& form)
    {
        form.resize(900, 700);
        form.show();
        QCoreApplication::processEvents();
    }

    // Always returns the grabbed framebuffer, which the pixel checks need; the file is written
    // only when KORVEX_SHOTS is set.
    QImage Shot(TMainForm& form, const char* name)
    {
        form.GLSceneViewer1().update();
        QCoreApplication::processEvents();
        QImage image = form.GLSceneViewer1().grabFramebuffer();
        if (const char* dir = std::getenv("KORVEX_SHOTS"))
            image.save(QString::fromUtf8(dir) + u'/' + QLatin1String(name) + ".png");
        return image;
    }

    // Maps a drawing-plane point (w = 1) through GLDummy3D into absolute coordinates, then through
    // the buffer onto the screen. A point that cannot be projected records a failure and yields
    // (0, 0).
    QPoint Pixel(TMainForm& form, double x, double y)
    {
        TViewScene& parts = form.ViewContext().Parts();
        const TVector4f absolute =
            parts.GLDummy3D->LocalToAbsolute(TVector4f(float(x), float(y), 0, 1));
        const auto screen = parts.Buffer.WorldToScreen(absolute.toVector3D());
        EXPECT_TRUE(screen.has_value());
        return screen ? screen->toPoint() : QPoint();
    }

    // Whether some pixel within 3 of the world point has about the colour.
    bool Drawn(TMainForm& form, const QImage& image, double x, double y, QColor colour)
    {
        const QPoint at = Pixel(form, x, y);
        for (int dy = -3; dy <= 3; ++dy)
            for (int dx = -3; dx <= 3; ++dx)
                if (Near(image.pixelColor(at + QPoint(dx, dy)), colour, 60))
                    return true;
        return false;
    }

    template <class T, class... Args>
    static T* Add(TPage& page, Args&&... args)
    {
        auto* obj = new T(&page, std::forward<Args>(args)...);
        page.Add(obj);
        return obj;
    }

    // The directory lives as long as the fixture, so the saved file still exists when the reader
    // opens it.
    QTemporaryDir Dir;
};

TEST_F(ConicsWindowTest, EllipseAndHyperbolaDocumentShowsFociAndEquations)
{
    const QString file = Dir.filePath(QStringLiteral("conics.kvx"));
    {
        TMainForm writer;
        Show(writer);
        TPage& page = writer.Page();
        auto* ellipse = Add<TDTuoYuan>(page, 5.0, 3.0);
        ellipse->SetPenColor(clRed);
        auto* hyperbola = Add<TDShuangQiLine>(page, 1.0, 1.2);
        hyperbola->JiaoDianPosition = QString::fromUtf16(ConicText::OnY);
        hyperbola->SetPenColor(clBlue);
        hyperbola->ShowJianJinLine = true;
        // Two foci are made for each conic with indices 1 and 2, ellipse first. That order matches
        // the order of the expected positions below.
        for (TDYuanZhuiCurve* conic :
             {static_cast<TDYuanZhuiCurve*>(ellipse), static_cast<TDYuanZhuiCurve*>(hyperbola)})
            for (int index : {1, 2})
                Add<TDPointFocus>(page, conic, index);
        auto* ellipseText = Add<TDFunFx>(page, ellipse);
        ellipseText->SetLeft(30);
        ellipseText->SetTop(30);
        auto* hyperbolaText = Add<TDFunFx>(page, hyperbola);
        hyperbolaText->SetLeft(30);
        hyperbolaText->SetTop(80);
        page.UpdateProperty();
        page.Draw();
        ASSERT_TRUE(writer.Document().Save(file));
    }

    TMainForm reader;
    Show(reader);
    ASSERT_TRUE(OpenDocument(reader.Commands(), file));
    TPage& page = reader.Page();
    ASSERT_EQ(page.ObjCount<TDYuanZhuiCurve>(), 2);
    ASSERT_EQ(page.ObjCount<TDPointFocus>(), 4);
    const TDPointFocus* foci[] = {
        page.HasObj<TDPointFocus>(1, false), page.HasObj<TDPointFocus>(2, false),
        page.HasObj<TDPointFocus>(3, false), page.HasObj<TDPointFocus>(4, false)};
    // The ellipse's semi-axes 5 and 3 give c = sqrt(25 - 9) = 4, so its foci are at (±4, 0). The
    // hyperbola's 1 and 1.2 give c = sqrt(1 + 1.44), about 1.562, with its foci on the y axis.
    const double hc = std::sqrt(1 + 1.44);
    const QPointF expected[] = {{-4, 0}, {4, 0}, {0, -hc}, {0, hc}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(foci[i]->Position().x(), expected[i].x(), 1e-5) << i;
        EXPECT_NEAR(foci[i]->Position().y(), expected[i].y(), 1e-5) << i;
    }
    EXPECT_EQ(page.HasObj<TDFunFx>(1, false)->DisplayText(), "x^2/25+y^2/9=1");
    // The hyperbola's 1.2 appears squared as 1.44 in the equation text.
    EXPECT_EQ(page.HasObj<TDFunFx>(2, false)->DisplayText(), "y^2/1-x^2/1.44=1");

    const QImage image = Shot(reader, "korvex-conics");
    EXPECT_TRUE(Drawn(reader, image, 5, 0, Qt::red)) << "the ellipse's vertex";
    EXPECT_TRUE(Drawn(reader, image, 0, 3, Qt::red)) << "the ellipse's co-vertex";
    EXPECT_TRUE(Drawn(reader, image, 0, 1, Qt::blue)) << "the hyperbola's vertex";
    EXPECT_TRUE(Drawn(reader, image, 0, -1, Qt::blue));
    // The equation panels draw their texts where they were placed.
    for (const TDFunFx* text : {page.HasObj<TDFunFx>(1, false), page.HasObj<TDFunFx>(2, false)}) {
        // The panel's Left and Top are used directly as image pixels. More than 40 dark pixels
        // (lightness under 90) in a 160 by 24 box there count as drawn text.
        int ink = 0;
        for (int y = text->Top(); y < text->Top() + 24; ++y)
            for (int x = text->Left(); x < text->Left() + 160; ++x)
                ink += image.pixelColor(x, y).lightness() < 90;
        EXPECT_GT(ink, 40) << text->DisplayText().toStdString();
    }
    // The drawn foci are matched against the first focus's brush colour.
    const QColor focus = ToQColor(foci[0]->BrushColor());
    for (const QPointF& f : expected)
        EXPECT_TRUE(Drawn(reader, image, f.x(), f.y(), focus)) << f.x() << " " << f.y();

    // The coordinate-system menu builds the axes on the opened page.
    auto* item = reader.findChild<QAction*>(QStringLiteral("AxeNumberN"));
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->isEnabled());
    item->trigger();
    EXPECT_EQ(page.ObjCount<TDAxe>(), 1);
    // The TD3X count is expected to be 3 after the menu action.
    EXPECT_EQ(page.ObjCount<TD3X>(), 3);
    Shot(reader, "korvex-conics-axes");

    // The action found as N186 must set the page background to 0 and mark the document modified. A
    // pixel near the view's right edge must then be within 30 of black on each channel.
    auto* black = reader.findChild<QAction*>(QStringLiteral("N186"));
    ASSERT_NE(black, nullptr);
    black->trigger();
    EXPECT_EQ(page.BackGroundColor(), 0);
    EXPECT_TRUE(reader.Document().Modified);
    const QImage dark = Shot(reader, "korvex-conics-black");
    EXPECT_TRUE(Near(dark.pixelColor(dark.width() - 20, dark.height() / 2 + 37), Qt::black, 30));
}

} // namespace
