/*
 * Checks value measurements shown as HUD panels. Covered are how the name=value text is rounded
 * and formatted, how digits are clamped, when the picture is repainted, where the sprite sits and
 * is hit, how a measure becomes a page variable, and how its keys survive native XML. The
 * MeasureTest fixture owns a TTestPage and adds TValueMeasure objects with a name and a value. Ink
 * counts painted pixels to prove that a picture holds text.
 */
#include "objects/panels/Measure.h"
#include "scene/GLHUD.h"
#include "support/TestObjects.h"
#include "support/ValueMeasure.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

namespace {

// Pixels of an image that carry ink.
int Ink(const QImage& image)
{
    // Counts pixels with non-zero alpha; the tests require more than 20 as proof that text was
    // painted.
    int ink = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ink += qAlpha(image.pixel(x, y)) > 0 ? 1 : 0;
    return ink;
}

class MeasureTest : public ::testing::Test {
protected:
    TValueMeasure* Measure(const QString& name, double value)
    {
        return T.Add<TValueMeasure>(name, value);
    }

    TTestPage T;
};

TEST_F(MeasureTest, ShowsNameEqualsValueRoundedToItsDigits)
{
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double inf = std::numeric_limits<double>::infinity();
    struct TCase {
        double Value;
        int Digit;
        QString Unit, Shown;
    };
    // Rounding is half to even: 2.5 at 0 digits gives 2, 3.5 gives 4, and -1.25 gives -1.2.
    // Trailing zeros are dropped, a result that rounds to zero loses its sign, and large values
    // use an exponent. The ° unit turns radians into degrees, and NaN or either infinity shows the
    // no-value text.
    const TCase cases[] = {
        {2.3449, 2, "", "d=2.34"},
        {2.5, 0, "", "d=2"},
        {3.5, 0, "", "d=4"},
        {-1.25, 1, "", "d=-1.2"},
        {7, 2, "", "d=7"},
        {-0.001, 2, "", "d=0"},
        {-0.0, 3, "", "d=0"},
        {1e20, 2, "", "d=1E20"},
        {1.0 / 3, 15, "", "d=0.333333333333333"},
        {std::numbers::pi / 2, 2, "°", "d=90°"},
        {-std::numbers::pi / 6, 1, "°", "d=-30°"},
        {nan, 2, "", "d=无意义"},
        {inf, 2, "°", "d=无意义"},
        {-inf, 0, "", "d=无意义"},
    };
    TValueMeasure* d = Measure("d", 0);
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Shown.toStdString());
        d->Value = c.Value;
        d->SetDigit(c.Digit);
        d->UnitName = c.Unit;
        EXPECT_EQ(d->DisplayText(), c.Shown);
        d->Draw();
        EXPECT_EQ(d->StoreDisplaytext, c.Shown);
    }
}

TEST_F(MeasureTest, TheBaseValueIsFive)
{
    auto* m = T.Add<TDMeasure>();
    m->VarName = QStringLiteral("m");
    // A base TDMeasure reports 5 as its value even though StoredValue is 0.
    EXPECT_EQ(m->DataValue(), 5);
    EXPECT_EQ(m->StoredValue, 0);
    EXPECT_EQ(m->DisplayText(), QStringLiteral("m=5"));
}

TEST_F(MeasureTest, DigitsStayWithinZeroToFifteen)
{
    TValueMeasure* d = Measure("d", 1);
    // Digit defaults to 2 and SetDigit clamps it to 0..15. Reading from XML clamps the same way,
    // and a missing Digit gives 2.
    EXPECT_EQ(d->Digit(), 2);
    d->SetDigit(40);
    EXPECT_EQ(d->Digit(), 15);
    d->SetDigit(-3);
    EXPECT_EQ(d->Digit(), 0);

    pugi::xml_document doc;
    TPage::ParseXml("<Korvex><TDMeasure VarName='a' Digit='99'/><TDMeasure VarName='b' "
                    "Digit='-7'/><TDMeasure VarName='c'/></Korvex>",
                    doc);
    T.Page.LoadFromNativeXml(doc, false);
    EXPECT_EQ(static_cast<TDMeasure*>(T.Page.Items(1))->Digit(), 15);
    EXPECT_EQ(static_cast<TDMeasure*>(T.Page.Items(2))->Digit(), 0);
    EXPECT_EQ(static_cast<TDMeasure*>(T.Page.Items(3))->Digit(), 2);
}

TEST_F(MeasureTest, PaintsAgainOnlyWhenTheShownTextChanges)
{
    TValueMeasure* d = Measure("d", 2.341);
    d->Draw();
    const int painted = d->RenderCount();
    EXPECT_GT(Ink(d->Image()), 20);

    d->Draw();
    d->Value = 2.339; // still shows d=2.34
    // The frame clock asks for a repaint, but the text is unchanged, so the render count stays the
    // same.
    d->GLHUDSprite->OnProgress()(0.02, 1.0);
    EXPECT_EQ(d->RenderCount(), painted);

    d->Value = 2.5;
    d->GLHUDSprite->OnProgress()(0.02, 1.02);
    EXPECT_EQ(d->RenderCount(), painted + 1) << "the frame clock draws it";
    EXPECT_EQ(d->DisplayText(), QStringLiteral("d=2.5"));
}

TEST_F(MeasureTest, ItsSpriteShowsThePaintedTextOnThePanel)
{
    TValueMeasure* d = Measure("d", 1.5);
    d->SetLeft(40);
    d->SetTop(100);
    d->Draw();
    d->UpdateProperty();
    EXPECT_EQ(d->Image().size(), QSize(d->Width, d->Height));
    EXPECT_EQ(d->GLHUDSprite->Rect(), QRectF(40, 100, d->Width, d->Height));
    // Hit testing the page at a pixel inside the sprite rectangle finds the measure.
    EXPECT_EQ(T.Page.Hit(41, 101), d);
    EXPECT_FALSE(d->L->Visible) << "the panel's own text node is not used";
    EXPECT_TRUE(d->Font().Italic);

    d->Value = 123456789;
    d->Draw();
    // A long value widens the panel, and after the draw the sprite width follows Width.
    EXPECT_EQ(d->GLHUDSprite->Width, float(d->Width));

    d->SetVisible(false);
    d->UpdateProperty();
    EXPECT_FALSE(d->GLHUDSprite->Visible);
}

TEST_F(MeasureTest, IsAVariableOfThePage)
{
    TValueMeasure* d = Measure("len", 1);
    d->SetText(QStringLiteral("测量1"));
    // Adding the measure makes it the page's first variable, looked up by its VarName rather than
    // its Text.
    EXPECT_EQ(T.Page.Param, std::vector<TShapeObj*>{d});
    EXPECT_EQ(T.Page.IndexofParam(QStringLiteral("len")), 0);
    EXPECT_EQ(d->AddNote(), QStringLiteral("添加变量测量1"));
    EXPECT_TRUE(d->IsPanel());
}

TEST_F(MeasureTest, StoredKeysReadBack)
{
    auto* m = T.Add<TDMeasure>();
    m->VarName = QStringLiteral("x");
    m->SetDigit(4);
    m->ShowVarName = false;
    m->SetLeft(30);
    m->SetTop(70);
    m->Draw();

    pugi::xml_document doc;
    T.Page.SaveToNativeXml(doc);
    const pugi::xml_node element = doc.document_element().first_child();
    // The saved DisplayText is the painted text, and a false flag is written as 否.
    EXPECT_STREQ(element.attribute("DisplayText").value(), "x=5");
    EXPECT_STREQ(element.attribute("ShowVarName").value(), "否");

    TTestPage copy;
    copy.Page.LoadFromNativeXml(doc, true);
    auto* read = dynamic_cast<TDMeasure*>(copy.Page.Items(0));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->VarName, QStringLiteral("x"));
    EXPECT_EQ(read->Digit(), 4);
    EXPECT_FALSE(read->ShowVarName);
    EXPECT_EQ(QPoint(read->Left(), read->Top()), QPoint(30, 70));
    EXPECT_EQ(copy.Page.Param, std::vector<TShapeObj*>{read});
    EXPECT_EQ(read->StoreDisplaytext, QStringLiteral("x=5")) << "painted by the draw pass";
    EXPECT_GT(Ink(read->Image()), 20);
}

} // namespace

// The picture of the shown text is painted only when it is asked for (a renderer shows
// it), and a renderer that keeps a copy may let it go: it comes back the same.
TEST_F(MeasureTest, ItsPictureIsPaintedWhenAskedForAndComesBackTheSame)
{
    TValueMeasure* d = Measure("d", 1.5);
    d->Draw();
    const TGLTexture& texture = d->GLHUDSprite->Material().Texture;
    EXPECT_TRUE(texture.HasPainter()) << "drawn, but nothing asked for the picture yet";
    const QImage first = d->Image();
    // Asking for the image paints it and drops the painter; after ReleaseImage the image is
    // painted again identically.
    EXPECT_FALSE(texture.HasPainter());
    EXPECT_GT(Ink(first), 20);
    texture.ReleaseImage();
    EXPECT_EQ(d->Image(), first);
}
