#include "model/Label.h"

#include "model/Page.h"
#include "model/ShapeObj.h"
#include "scene/GLBitmapFont.h"

#include <QFontMetrics>
#include <QHash>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <list>
#include <optional>
#include <utility>

namespace {

const QString PointLabelType = QStringLiteral("PointLabel");
const QString ItemsType = QStringLiteral("Items");

// What the Symbol font shows at the codes of the Latin letters.
const QString SymbolLower = QStringLiteral("αβχδεφγηιϕκλμνοπθρστυϖωξψζ");
const QString SymbolUpper = QStringLiteral("ΑΒΧΔΕΦΓΗΙϑΚΛΜΝΟΠΘΡΣΤΥςΩΞΨΖ");
// The Greek letters are painted with a font that has them.
const QString GreekFamily = QStringLiteral("Liberation Serif");

// Bounds on the pixel size a stored font may ask for: a broken document must not make
// labels allocate huge images.
constexpr int MinPixelSize = 1;
constexpr int MaxPixelSize = 1000;
// The largest image a label paints: a longer or taller text is cut at its right or
// bottom edge instead of asking for a huge image.
constexpr int MaxImageWidth = 2048;
constexpr int MaxImageHeight = 1024;
constexpr int MaxImagePixels = 1 << 20;

// A text cut to what can be seen in the widest image (no character is narrower than a
// pixel), so that a huge text is not measured whole.
QString Shortened(const QString& text)
{
    return text.size() > MaxImageWidth ? text.left(MaxImageWidth) : text;
}

// The image size for a text of width by height pixels, within the caps.
QSize CappedImageSize(int width, int height)
{
    const int w = std::clamp(width, 0, MaxImageWidth);
    int h = std::clamp(height, 0, MaxImageHeight);
    if (w > 0 && qint64(w) * h > MaxImagePixels)
        h = MaxImagePixels / w;
    return {w, h};
}

// Halves to even; values that are no number give 0.
int RoundInt(double v)
{
    if (!std::isfinite(v))
        return 0;
    return int(std::lrint(std::clamp(v, -1e9, 1e9)));
}

bool IsSymbolFont(const TFont& font)
{
    return font.Name.compare(QLatin1String("Symbol"), Qt::CaseInsensitive) == 0;
}

// The small text of subscripts and superscripts: 0.6 of the size, no style.
TFont SmallFont(const TFont& font)
{
    TFont small = font;
    small.Size = RoundInt(font.Size * 0.6);
    small.Bold = small.Italic = small.Underline = small.StrikeOut = false;
    return small;
}

QFont ToQFont(const TFont& font)
{
    QFont qfont(IsSymbolFont(font) ? GreekFamily : MapFontFamily(font.Name));
    // Sizes are points at 96 dots per inch.
    qfont.setPixelSize(std::clamp(RoundInt(font.Size * 96.0 / 72.0), MinPixelSize, MaxPixelSize));
    qfont.setBold(font.Bold);
    qfont.setItalic(font.Italic);
    qfont.setUnderline(font.Underline);
    qfont.setStrikeOut(font.StrikeOut);
    return qfont;
}

// The widths a label font keeps, by text. Most texts measured are names and their parts,
// a few characters long: those are keyed by their characters packed in two words, so a
// lookup among the names of a large page reaches no string's own memory. Longer texts
// are keyed by the string.
class TWidthTable {
public:
    const int* Find(const QString& text) const
    {
        if (const auto key = Packed(text)) {
            const auto it = FShort.constFind(*key);
            return it == FShort.cend() ? nullptr : &*it;
        }
        const auto it = FLong.constFind(text);
        return it == FLong.cend() ? nullptr : &*it;
    }
    void Insert(const QString& text, int width)
    {
        if (const auto key = Packed(text))
            FShort.insert(*key, width);
        else
            FLong.insert(text, width);
    }
    qsizetype size() const { return FShort.size() + FLong.size(); }
    void clear()
    {
        FShort.clear();
        FLong.clear();
    }

private:
    // Up to seven UTF-16 units, four in the first word and three in the second, whose
    // top unit holds the length.
    struct TShortText {
        quint64 Low = 0;
        quint64 High = 0;
        friend bool operator==(const TShortText&, const TShortText&) = default;
        friend size_t qHash(const TShortText& t, size_t seed = 0)
        {
            return qHashMulti(seed, t.Low, t.High);
        }
    };
    static constexpr qsizetype MaxShort = 7;
    static std::optional<TShortText> Packed(const QString& text)
    {
        if (text.size() > MaxShort)
            return std::nullopt;
        TShortText key;
        const QChar* units = text.constData();
        for (qsizetype i = 0; i < text.size(); ++i) {
            const quint64 unit = units[i].unicode();
            if (i < 4)
                key.Low |= unit << (16 * i);
            else
                key.High |= unit << (16 * (i - 4));
        }
        key.High |= quint64(text.size()) << 48;
        return key;
    }

    QHash<TShortText, int> FShort;
    QHash<QString, int> FLong;
};

// One font a label paints with: measures and draws the text as the font shows it.
class TLabelFont {
public:
    explicit TLabelFont(const TFont& font)
        : FFont(ToQFont(font)), FMetrics(FFont), FHeight(FMetrics.height()),
          FSymbol(IsSymbolFont(font))
    {
    }
    // Names repeat (the letter of A1, A2, ...), so the widths measured last are kept;
    // shaping a text costs far more than looking it up. There is room for the distinct
    // names and subscripts of a large page, so reading one does not measure each again.
    int Width(const QString& text) const
    {
        if (text.isEmpty())
            return 0;
        return Kept(FWidths, text, [&] { return FMetrics.horizontalAdvance(Shown(text)); });
    }
    // The width of a point name's image, from measure() the first time: a page read
    // again names its points again, and a name seen before is one lookup instead of
    // being split and measured piece by piece. The small font of the subscript is made
    // from this font, so the whole width belongs here.
    template <class F>
    int NameWidth(const QString& name, const F& measure) const
    {
        return Kept(FNameWidths, name, measure);
    }
    int Height() const { return FHeight; }
    // Draws text with the top of its line at (x, y).
    void Draw(QPainter& painter, int x, int y, const QString& text) const
    {
        painter.setFont(FFont);
        painter.drawText(x, y + FMetrics.ascent(), Shown(text));
    }

private:
    QString Shown(const QString& text) const { return FSymbol ? SymbolToGreek(text) : text; }

    // Room for the names of the largest page and the parts they are measured by (a main
    // part and a subscript each): a page read again (undo, a page switch) then measures
    // none of them again.
    static constexpr qsizetype WidthCacheSize = 2 * TPage::MaxObjects;
    // The width kept for text in widths, else measure()'s, then kept; a full table is
    // emptied first.
    template <class F>
    static int Kept(TWidthTable& widths, const QString& text, const F& measure)
    {
        if (const int* kept = widths.Find(text))
            return *kept;
        if (widths.size() >= WidthCacheSize)
            widths.clear();
        const int width = measure();
        widths.Insert(text, width);
        return width;
    }

    QFont FFont;
    QFontMetrics FMetrics;
    int FHeight;
    bool FSymbol;
    mutable TWidthTable FWidths;
    mutable TWidthTable FNameWidths;
};

// The fonts labels paint with, made once each: building a font and its metrics costs
// more than measuring a name. The most recently used come first. The cache lives until
// the process ends (fonts must not be freed after the application object).
const TLabelFont& LabelFont(const TFont& font)
{
    constexpr std::size_t Capacity = 16;
    static auto& cache = *new std::list<std::pair<TFont, TLabelFont>>;
    const auto hit = std::find_if(cache.begin(), cache.end(),
                                  [&](const auto& entry) { return entry.first == font; });
    if (hit != cache.end()) {
        cache.splice(cache.begin(), cache, hit);
        return cache.front().second;
    }
    cache.emplace_front(font, TLabelFont(font));
    if (cache.size() > Capacity)
        cache.pop_back();
    return cache.front().second;
}

// A transparent image to paint on, and the painter with the text colour.
class TLabelCanvas {
public:
    TLabelCanvas(QSize size, const TFont& font) : FImage(size, QImage::Format_ARGB32_Premultiplied)
    {
        FImage.fill(Qt::transparent);
        if (!FImage.isNull()) {
            FPainter.begin(&FImage);
            FPainter.setRenderHint(QPainter::TextAntialiasing);
            FPainter.setPen(ToQColor(font.Color));
        }
    }
    QPainter* Painter() { return FPainter.isActive() ? &FPainter : nullptr; }
    QImage Finish()
    {
        if (FPainter.isActive())
            FPainter.end();
        return FImage;
    }

private:
    QImage FImage;
    QPainter FPainter;
};

// A line of a text label: main text, subscript (#sub#) and superscript (\sup\).
struct TMarkedLine {
    QString Main, Sub, Sup;
};

TMarkedLine ParseLine(const QString& line)
{
    TMarkedLine parsed;
    const qsizetype hash = line.indexOf(QLatin1Char('#'));
    const qsizetype slash = line.indexOf(QLatin1Char('\\'));
    parsed.Main = line.left(hash >= 0 ? hash : slash);
    if (hash >= 0) {
        const qsizetype end = line.indexOf(QLatin1Char('#'), hash + 1);
        parsed.Sub = line.mid(hash + 1, end < 0 ? -1 : end - hash - 1);
    }
    if (slash >= 0) {
        // A superscript needs its closing "\".
        const qsizetype end = line.indexOf(QLatin1Char('\\'), slash + 1);
        if (end >= 0)
            parsed.Sup = line.mid(slash + 1, end - slash - 1);
    }
    return parsed;
}

} // namespace

QString SymbolToGreek(const QString& text)
{
    QString shown = text;
    for (QChar& c : shown) {
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = SymbolLower[c.unicode() - 'a'];
        else if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = SymbolUpper[c.unicode() - 'A'];
    }
    return shown;
}

TDLabel::TDLabel(TShapeObj* AOwner, bool /*Hud: every label is a screen sprite*/)
    : FOwner(AOwner), FSprite(new TGLHUDSprite(AOwner->CurrentDummyLine())), FFont(AOwner->Font()),
      FPosition(float(FLeft), float(FTop), 0, 0)
{
    FSprite->ShapeItem = AOwner;
    FSprite->Pickable = true;
    FSprite->SetSize(1, 1);
    // The image carries its own transparency; Replace shows it as painted.
    TGLMaterial& m = FSprite->EditMaterial();
    m.BlendingMode = TGLBlendingMode::Transparency;
    m.Texture.Enabled = true;
    m.Texture.TextureMode = TGLTextureMode::Replace;
    // Until the first text arrives the sprite shows nothing (one image shared by all).
    static const QImage empty = [] {
        QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        return image;
    }();
    FSprite->EditMaterial().Texture.SetImage(empty);
    CentreSprite();
}

TDLabel::~TDLabel()
{
    delete FSprite;
}

bool TDLabel::Defer()
{
    if (FPaintingNow)
        return false;
    FSprite->SetSize(float(FWidth), float(FHeight));
    FDeferred = true;
    FSprite->EditMaterial().Texture.SetPainter([this] { PaintDeferred(); });
    return true;
}

void TDLabel::PaintDeferred()
{
    if (!FDeferred)
        return;
    FDeferred = false;
    FPaintingNow = true;
    ReDraw();
    FPaintingNow = false;
}

void TDLabel::SetFont(const TFont& value)
{
    TFont font = value;
    font.Size = ClampFontSize(value.Size);
    if (font == FFont)
        return;
    FFont = font;
    ReDraw();
}

void TDLabel::SetItems(const QStringList& items)
{
    if (&items == &FItems ||
        (LabelType == ItemsType && items == FItems && (FPaintCount > 0 || FDeferred)))
        return;
    LabelType = ItemsType;
    FItems = items;
    PaintItems();
}

void TDLabel::SetPointLabel(const QString& name)
{
    if (LabelType == PointLabelType && name == FPointLabel && (FPaintCount > 0 || FDeferred))
        return;
    FPointLabel = name;
    LabelType = PointLabelType;
    PaintPointLabel();
}

void TDLabel::SetSimpleText(const QString& text)
{
    FSimpleText = text;
    SetItems(QStringList{text});
}

void TDLabel::ReDraw()
{
    // Nothing has been given to paint before a text or items arrive.
    if (LabelType == PointLabelType)
        PaintPointLabel();
    else if (!LabelType.isEmpty())
        PaintItems();
}

void TDLabel::SetLeft(int left)
{
    if (left == FLeft)
        return;
    FLeft = left;
    FPosition.setX(float(left));
    CentreSprite();
}

void TDLabel::SetTop(int top)
{
    if (top == FTop)
        return;
    FTop = top;
    FPosition.setY(float(top));
    CentreSprite();
}

void TDLabel::SetPosition(const TVector4f& v)
{
    FLeft = RoundInt(v.x() - FWidth / 2.0);
    FTop = RoundInt(v.y() - FHeight / 2.0);
    FPosition = v;
    FSprite->SetPosition(v.x(), v.y(), 0);
}

void TDLabel::SetVisible(bool visible)
{
    FVisible = visible;
    FSprite->Visible = visible;
}

TShapeObj* TDLabel::Hit(int Hitx, int Hity) const
{
    const bool inside =
        Hitx > FLeft && Hitx < FLeft + FWidth && Hity > FTop && Hity < FTop + FHeight;
    return FVisible && inside ? FOwner : nullptr;
}

const QImage& TDLabel::Image() const
{
    const_cast<TDLabel*>(this)->PaintDeferred();
    return FSprite->Material().Texture.Image();
}

namespace {

// A point name's parts: the digits from the first one on are the subscript (A1, B12).
std::pair<QString, QString> NameParts(const QString& name)
{
    const auto digit = std::find_if(name.begin(), name.end(), [](QChar c) {
        return c >= QLatin1Char('0') && c <= QLatin1Char('9');
    });
    const qsizetype split = digit - name.begin();
    return std::pair(Shortened(name.left(split)), Shortened(name.mid(split)));
}

// The lines of a text label that fit in the largest image, parsed.
std::vector<TMarkedLine> ShownLines(const QStringList& items, int lineHeight)
{
    const qsizetype shown = std::min<qsizetype>(items.size(), MaxImageHeight / lineHeight + 1);
    std::vector<TMarkedLine> lines;
    for (qsizetype i = 0; i < shown; ++i)
        lines.push_back(ParseLine(Shortened(items[i])));
    return lines;
}

int ItemsLineHeight(const TLabelFont& font)
{
    return font.Height() + 5;
}

} // namespace

void TDLabel::PaintPointLabel()
{
    const TLabelFont& font = LabelFont(FFont);
    const int width = font.NameWidth(FPointLabel, [&] {
        const auto [main, sub] = NameParts(FPointLabel);
        return font.Width(main) + 4 +
               (sub.isEmpty() ? 0 : LabelFont(SmallFont(FFont)).Width(sub) + 2);
    });
    const QSize size = CappedImageSize(width, font.Height() + 2);
    FWidth = size.width();
    FHeight = size.height();
    if (Defer())
        return;
    ShowImage(PointLabelImage(), FWidth);
}

QImage TDLabel::PointLabelImage() const
{
    const auto [main, sub] = NameParts(FPointLabel);
    const TLabelFont& font = LabelFont(FFont);
    const TLabelFont& small = LabelFont(SmallFont(FFont));
    const int mainWidth = font.Width(main);
    TLabelCanvas canvas(QSize(FWidth, FHeight), FFont);
    if (QPainter* painter = canvas.Painter()) {
        font.Draw(*painter, 2, 0, main);
        small.Draw(*painter, mainWidth + 4, RoundInt(FHeight * 0.5), sub);
    }
    return canvas.Finish();
}

void TDLabel::PaintItems()
{
    const TLabelFont& font = LabelFont(FFont);
    const TLabelFont& small = LabelFont(SmallFont(FFont));
    const int lineHeight = ItemsLineHeight(font);
    // Only the lines that fit in the image are measured and painted.
    const std::vector<TMarkedLine> lines = ShownLines(FItems, lineHeight);
    FWidth = 0;
    for (const TMarkedLine& line : lines)
        FWidth = std::max(FWidth, font.Width(line.Main) + 2 + small.Width(line.Sub + line.Sup));
    const QSize size = CappedImageSize(FWidth + 2, lineHeight * int(lines.size()));
    FWidth = std::max(size.width() - 2, 0);
    FHeight = size.height();
    if (Defer()) {
        CentreSprite();
        return;
    }
    ShowImage(ItemsImage(), FWidth);
    CentreSprite();
}

QImage TDLabel::ItemsImage() const
{
    const TLabelFont& font = LabelFont(FFont);
    const TLabelFont& small = LabelFont(SmallFont(FFont));
    const int lineHeight = ItemsLineHeight(font);
    const std::vector<TMarkedLine> lines = ShownLines(FItems, lineHeight);
    const QSize size = CappedImageSize(FWidth + 2, lineHeight * int(lines.size()));
    TLabelCanvas canvas(size, FFont);
    if (QPainter* painter = canvas.Painter()) {
        for (int i = 0; i < int(lines.size()) && lineHeight * i < FHeight; ++i) {
            const TMarkedLine& line = lines[std::size_t(i)];
            const int y = lineHeight * i;
            const int x = font.Width(line.Main) + 2;
            font.Draw(*painter, 2, y, line.Main);
            small.Draw(*painter, x, y + RoundInt(lineHeight * 0.5), line.Sub);
            const int supX = x + (line.Sub.isEmpty() ? 0 : small.Width(line.Sub) + 2);
            small.Draw(*painter, supX, y + RoundInt(lineHeight * 0.1), line.Sup);
        }
    }
    return canvas.Finish();
}

void TDLabel::ShowImage(const QImage& image, int spriteWidth)
{
    FSprite->SetSize(float(spriteWidth), float(FHeight));
    // The image is painted again from the same text and font when a renderer that keeps
    // its own copy let it go.
    const bool pointLabel = LabelType == PointLabelType;
    FSprite->EditMaterial().Texture.SetImage(
        image, [this, pointLabel] { return pointLabel ? PointLabelImage() : ItemsImage(); });
    ++FPaintCount;
}

void TDLabel::CentreSprite()
{
    FSprite->SetPosition(FLeft + FWidth / 2.0f, FTop + FHeight / 2.0f, 0);
}
