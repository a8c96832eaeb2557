#include "model/Label.h"
#include "model/ShapeObj.h"
#include "support/TestObjects.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The box of the painted (not fully transparent) pixels from column fromX on;
// empty when there are none.
QRect InkBox(const QImage& image, int fromX = 0)
{
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = fromX; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 0)
                box |= QRect(x, y, 1, 1);
    return box;
}

class LabelTest : public ::testing::Test {
protected:
    std::unique_ptr<TDLabel> PointLabel(const QString& name)
    {
        auto label = std::make_unique<TDLabel>(&Owner, true);
        label->SetPointLabel(name);
        return label;
    }
    std::unique_ptr<TDLabel> Lines(const QStringList& items)
    {
        auto label = std::make_unique<TDLabel>(&Owner, true);
        label->SetItems(items);
        return label;
    }

    TTestPage Page;
    TShapeObj Owner{&Page.Page};
};

TEST_F(LabelTest, PointNameWritesDigitsFromTheFirstOnAsSubscript)
{
    struct TCase {
        QString Name, Main;
        bool HasSub;
    };
    const TCase cases[] = {
        {"A1", "A", true},   {"A12", "A", true}, {"AB", "AB", false},
        {"A'", "A'", false}, {"1A", "", true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name.toStdString());
        const auto label = PointLabel(c.Name);
        // The main part alone paints exactly as wide as the main part of the name.
        const int subX = PointLabel(c.Main)->Width();
        const QRect sub = InkBox(label->Image(), subX);
        EXPECT_EQ(sub.isEmpty(), !c.HasSub);
        if (c.HasSub) {
            // Small text, in the lower half.
            EXPECT_GE(sub.top(), label->height() / 2);
        } else {
            EXPECT_EQ(label->Width(), subX);
        }
    }
}

// Widths are kept per text, short texts by their characters packed: texts that differ in
// length or order only are told apart, and a width read again is the one measured.
TEST_F(LabelTest, KeptWidthsBelongToTheirOwnTexts)
{
    QStringList texts;
    for (int n = 1; n <= 9; ++n)
        texts << QString(n, QLatin1Char('W'));
    std::vector<int> widths;
    for (const QString& text : texts)
        widths.push_back(Lines({text})->Width());
    for (std::size_t i = 1; i < widths.size(); ++i)
        EXPECT_GT(widths[i], widths[i - 1]) << texts[qsizetype(i)].toStdString();
    for (qsizetype i = texts.size() - 1; i >= 0; --i)
        EXPECT_EQ(Lines({texts[i]})->Width(), widths[std::size_t(i)]);
    EXPECT_LT(Lines({QStringLiteral("iiiiiiW")})->Width(), widths[6]);
    EXPECT_LT(Lines({QStringLiteral("Wiiiiii")})->Width(), widths[6]);
    EXPECT_LT(PointLabel(QStringLiteral("W1"))->Width(),
              PointLabel(QStringLiteral("WW1"))->Width());
}

TEST_F(LabelTest, ItemsMarkupDrawsSubscriptThenSuperscript)
{
    const auto plain = Lines({"x"});
    const int mainEnd = plain->Width();
    const int half = plain->height() / 2;

    // x#1#\2\: a subscript low and a superscript high, both behind the x.
    const auto both = Lines({"x#1#\\2\\"});
    const QRect small = InkBox(both->Image(), mainEnd);
    ASSERT_FALSE(small.isEmpty());
    EXPECT_LT(small.top(), half);
    EXPECT_GT(small.bottom(), half);

    // x#1: the subscript runs to the end of the line.
    const auto sub = Lines({"x#1"});
    const QRect subInk = InkBox(sub->Image(), mainEnd);
    ASSERT_FALSE(subInk.isEmpty());
    EXPECT_GE(subInk.top(), half);
    EXPECT_LT(sub->Width(), both->Width());

    // x\2: a superscript needs its closing "\", so only the x is drawn.
    const auto open = Lines({"x\\2"});
    EXPECT_EQ(open->Width(), plain->Width());
    EXPECT_EQ(open->Image(), plain->Image());

    // Lines stack at equal height.
    EXPECT_EQ(Lines({"x", "y#2"})->height(), 2 * plain->height());
    EXPECT_EQ(Lines({})->height(), 0);
}

TEST_F(LabelTest, HitsOnlyStrictlyInsideAVisibleLabel)
{
    const auto label = PointLabel("A");
    label->SetLeft(10);
    label->SetTop(20);
    const int right = 10 + label->Width();
    const int bottom = 20 + label->height();
    EXPECT_EQ(label->Hit(11, 21), &Owner);
    EXPECT_EQ(label->Hit(right - 1, bottom - 1), &Owner);
    for (const QPoint p : {QPoint(10, 21), QPoint(11, 20), QPoint(right, 21), QPoint(11, bottom)})
        EXPECT_EQ(label->Hit(p.x(), p.y()), nullptr) << p.x() << "," << p.y();

    label->SetVisible(false);
    EXPECT_EQ(label->Hit(11, 21), nullptr);
    EXPECT_FALSE(label->GLSprite()->Visible);
}

TEST_F(LabelTest, PositionCentresTheLabelRoundingHalvesToEven)
{
    const auto label = PointLabel("A");
    const float w = label->Width() / 2.0f;
    const float h = label->height() / 2.0f;
    label->SetPosition(TVector4f(w + 79.5f, h + 84.5f, 0, 0));
    EXPECT_EQ(label->Left(), 80);
    EXPECT_EQ(label->Top(), 84);
    label->SetPosition(TVector4f(w + 80.5f, h + 85.5f, 0, 0));
    EXPECT_EQ(label->Left(), 80);
    EXPECT_EQ(label->Top(), 86);
    EXPECT_EQ(label->GLSprite()->Position().toVector2D(), QVector2D(w + 80.5f, h + 85.5f));

    // Left and Top move the sprite's centre along and go into the position.
    label->SetLeft(10);
    EXPECT_EQ(label->Position().x(), 10.0f);
    EXPECT_EQ(label->GLSprite()->Position().x(), 10.0f + w);
}

TEST_F(LabelTest, PaintsOnlyWhenTextOrFontChange)
{
    const auto label = PointLabel("A");
    EXPECT_EQ(label->PaintCount(), 1);
    label->SetPointLabel("A");
    label->SetFont(label->Font());
    label->SetPosition(TVector4f(300, 200, 0, 0));
    EXPECT_EQ(label->PaintCount(), 1);

    TFont bold = label->Font();
    bold.Bold = true;
    label->SetFont(bold);
    label->SetPointLabel("B");
    // Two changes before the image is asked for again: painted once.
    EXPECT_EQ(label->PaintCount(), 2);

    label->SetSimpleText("x");
    label->SetItems({"x"});
    EXPECT_EQ(label->PaintCount(), 3);
    EXPECT_EQ(label->LabelType, "Items");

    label->ReDraw();
    EXPECT_EQ(label->PaintCount(), 4);
}

TEST_F(LabelTest, TheImageIsPaintedOnlyWhenFirstAskedFor)
{
    const auto label = PointLabel("A12");
    const TGLTexture& texture = label->GLSprite()->Material().Texture;
    // Its size, and so its hits, are known before anything is painted.
    EXPECT_TRUE(texture.HasPainter());
    EXPECT_GT(label->Width(), 0);
    label->SetPosition(TVector4f(100, 100, 0, 0));
    EXPECT_EQ(label->Hit(100, 100), &Owner);
    EXPECT_TRUE(texture.HasPainter());

    // The renderer asks the sprite's texture: painted then, once, at the known size.
    const QImage& image = texture.Image();
    EXPECT_FALSE(texture.HasPainter());
    EXPECT_EQ(image.width(), label->Width());
    EXPECT_EQ(label->PaintCount(), 1);
    texture.Image();
    EXPECT_EQ(label->PaintCount(), 1);
}

// A renderer that keeps its own copy lets the label's image go; asked for again, it is the
// same image under the same revision, for both painters, and counts as no new painting.
TEST_F(LabelTest, AnImageLetGoIsPaintedAgainTheSame)
{
    for (const auto& label : {PointLabel("B12"), Lines({"x#1#\\2\\", "yz"})}) {
        const TGLTexture& texture = label->GLSprite()->Material().Texture;
        const QImage painted = texture.Image().copy();
        const std::uint64_t revision = texture.Revision();
        const int paints = label->PaintCount();

        texture.ReleaseImage();
        EXPECT_TRUE(texture.HasImage());
        EXPECT_EQ(texture.Revision(), revision);
        EXPECT_EQ(texture.Image(), painted) << label->LabelType.toStdString();
        EXPECT_EQ(label->PaintCount(), paints);

        // A new font while the image is let go: painted anew, and that image too can be
        // let go.
        texture.ReleaseImage();
        TFont bold = label->Font();
        bold.Bold = true;
        label->SetFont(bold);
        const QImage repainted = label->Image().copy();
        EXPECT_NE(texture.Revision(), revision);
        EXPECT_NE(repainted, painted);
        EXPECT_EQ(label->PaintCount(), paints + 1);
        texture.ReleaseImage();
        EXPECT_EQ(label->Image(), repainted);
    }
}

TEST_F(LabelTest, PaintsTheTextInItsColourOnATransparentImage)
{
    const auto label = std::make_unique<TDLabel>(&Owner, true);
    TFont red = label->Font();
    red.Color = clRed;
    label->SetFont(red);
    EXPECT_EQ(label->PaintCount(), 0) << "nothing to paint before a text arrives";
    label->SetPointLabel("A");

    const QImage& image = label->Image();
    ASSERT_EQ(image.size(), QSize(label->Width(), label->height()));
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
    const QRect ink = InkBox(image);
    ASSERT_FALSE(ink.isEmpty());
    QColor solid = Qt::transparent;
    for (int y = ink.top(); y <= ink.bottom(); ++y)
        for (int x = ink.left(); x <= ink.right(); ++x)
            if (image.pixelColor(x, y).alpha() > solid.alpha())
                solid = image.pixelColor(x, y);
    EXPECT_EQ(solid, QColor(Qt::red));

    const TGLHUDSprite& sprite = *label->GLSprite();
    EXPECT_EQ(QSizeF(sprite.Width, sprite.Height), QSizeF(label->Width(), label->height()));
    EXPECT_TRUE(sprite.Material().Texture.Enabled);
    EXPECT_EQ(sprite.Material().Texture.TextureMode, TGLTextureMode::Replace);
    EXPECT_EQ(sprite.ShapeItem, &Owner);
}

TEST_F(LabelTest, SymbolFontShowsGreekLetters)
{
    EXPECT_EQ(SymbolToGreek("abqpW1 '"), QString("αβθπΩ1 '"));
    EXPECT_EQ(SymbolToGreek("JVjv"), QString("ϑςϕϖ"));

    const auto pi = PointLabel("π");
    const auto symbol = std::make_unique<TDLabel>(&Owner, true);
    TFont font = symbol->Font();
    font.Name = "Symbol";
    symbol->SetFont(font);
    symbol->SetPointLabel("p");
    EXPECT_EQ(symbol->Image(), pi->Image());
}

TEST_F(LabelTest, FreeingTheLabelRemovesItsSprite)
{
    TGLBaseSceneObject* group = Owner.CurrentDummyLine();
    const int before = group->Count();
    auto label = PointLabel("A");
    EXPECT_EQ(group->Count(), before + 1);
    label.reset();
    EXPECT_EQ(group->Count(), before);
}

} // namespace

TEST_F(LabelTest, HugeFontsAndTextsAreCutNotAllocatedWhole)
{
    // A stored font far beyond any typographic size is brought into range when set.
    TFont huge = Owner.Font();
    huge.Size = 50000;
    Owner.SetFont(huge);
    EXPECT_EQ(Owner.Font().Size, MaxFontSize);
    huge.Size = -7;
    Owner.SetFont(huge);
    EXPECT_EQ(Owner.Font().Size, MinFontSize);

    huge.Size = 50000;
    const QString longName = QString(100000, QLatin1Char('W')) + QStringLiteral("123");
    const QStringList manyLines(5000, QStringLiteral("Line#sub#\\sup\\"));
    auto name = std::make_unique<TDLabel>(&Owner, true);
    name->SetFont(huge);
    name->SetPointLabel(longName);
    auto lines = std::make_unique<TDLabel>(&Owner, true);
    lines->SetFont(huge);
    lines->SetItems(manyLines);
    for (const TDLabel* label : {name.get(), lines.get()}) {
        EXPECT_EQ(label->Font().Size, MaxFontSize);
        const QImage& image = label->Image();
        EXPECT_LE(qint64(image.width()) * image.height(), qint64(1) << 20);
        EXPECT_LE(image.width(), 2048);
        EXPECT_LE(image.height(), 1024);
        // What fits is painted, and the label answers hits over what is shown.
        EXPECT_FALSE(InkBox(image).isEmpty());
        EXPECT_LE(label->Width(), image.width());
        EXPECT_EQ(label->height(), image.height());
    }
}
