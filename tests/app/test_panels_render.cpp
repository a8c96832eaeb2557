// Screen panels rendered as the teacher sees them: a text with a subscript and a
// superscript, a measurement in degrees and a calculated value that follows a variable
// stand legibly at their corners of the view.

#include "AppFixture.h"
#include "app/GLSceneViewer.h"
#include "model/Label.h"
#include "model/Page.h"
#include "model/SceneViewContext.h"
#include "objects/panels/Caculate.h"
#include "objects/panels/Panel.h"
#include "support/ValueMeasure.h"

#include <gtest/gtest.h>

#include <numbers>

namespace {

// Pixels inside the rectangle that are clearly darker than the background.
int InkIn(const QImage& image, const QRect& rect, const QColor& background)
{
    int ink = 0;
    const QRect inside = rect & image.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            ink += qGray(image.pixel(x, y)) + 80 < qGray(background.rgb()) ? 1 : 0;
    return ink;
}

QRect PanelRect(const TDPanel& panel)
{
    return QRect(panel.Left(), panel.Top(), panel.Width, panel.Height);
}

class PanelsRenderTest : public ::testing::Test, private TWithApp {
protected:
    PanelsRenderTest()
    {
        View.SetPage(&Page);
        View.ViewerSet(2, true);
        View.Parts().GLXYZGrid1->Visible = false;
        View.Parts().GLLinesXYZ->Visible = false;
        Viewer.resize(480, 360);
        Viewer.show();
        View.PixPerUnitCaculate();
    }

    QImage Render()
    {
        Page.UpdateProperty();
        Page.Draw();
        return Viewer.grabFramebuffer();
    }

    TSceneViewContext View;
    TPage Page{&View};
    TGLSceneViewer Viewer{View.Parts()};
};

TEST_F(PanelsRenderTest, TextMeasurementAndCalculatedValueAreLegible)
{
    auto* text =
        new TDText(&Page, 20, 20, {QStringLiteral("面积公式"), QStringLiteral("S#ABC#\\2\\")});
    Page.Add(text);
    auto* a = new TValueMeasure(&Page, QStringLiteral("a"), 3);
    a->SetLeft(20);
    a->SetTop(130);
    Page.Add(a);
    auto* angle = new TValueMeasure(&Page, QStringLiteral("α"), std::numbers::pi / 3);
    angle->UnitName = QStringLiteral("°");
    angle->SetLeft(20);
    angle->SetTop(180);
    Page.Add(angle);
    auto* b = new TDCaculate(&Page, QStringLiteral("b"), QStringLiteral("2a+1"), 2);
    b->SetLeft(20);
    b->SetTop(230);
    Page.Add(b);

    QImage image = Render();
    EXPECT_EQ(a->StoreDisplaytext, QStringLiteral("a=3"));
    EXPECT_EQ(angle->StoreDisplaytext, QStringLiteral("α=60°"));
    EXPECT_EQ(b->StoreDisplaytext, QStringLiteral("b=7"));

    // The variable moves; the calculated value follows on the next tick of the frame clock.
    a->Value = 4.5;
    for (TDMeasure* m : {static_cast<TDMeasure*>(a), static_cast<TDMeasure*>(b)})
        m->GLHUDSprite->OnProgress()(0.02, 1.0);
    EXPECT_EQ(b->StoreDisplaytext, QStringLiteral("b=10"));
    image = Viewer.grabFramebuffer();
    image.save(QStringLiteral("/tmp/korvex_panels.png"));

    const QColor background = View.Parts().Buffer.BackgroundColor;
    EXPECT_EQ(text->LineCount(), 2);
    for (const TDPanel* panel : std::initializer_list<const TDPanel*>{text, a, angle, b}) {
        SCOPED_TRACE(panel->ClassName());
        const QRect rect = PanelRect(*panel);
        EXPECT_GT(rect.width(), 20);
        EXPECT_GT(InkIn(image, rect, background), 40);
        // Nothing is painted outside the panels' column.
        EXPECT_EQ(InkIn(image, rect.translated(rect.width() + 200, 0), background), 0);
    }
}

} // namespace
