#include "objects/panels/Measure.h"

#include "codec/ValueText.h"
#include "model/Page.h"
#include "model/ViewContext.h"
#include "scene/GLHUD.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr int MaxDigit = 15;
// Margin around the painted text; also how far the text's size may drift before the
// sprite is resized, so a value ticking between widths does not resize it every frame.
constexpr int TextMargin = 5;
constexpr int TextOffset = 2;
// Bounds on the pixel size a stored font may ask for.
constexpr int MaxPixelSize = 1000;

// Font sizes are points at 96 dots per inch.
QFont PaintFont(const TFont& font)
{
    TGLBitmapFont paint;
    paint.Family = font.Name;
    paint.CharHeight = std::clamp(int(std::lrint(font.Size * 96.0 / 72.0)), 1, MaxPixelSize);
    paint.Bold = font.Bold;
    paint.Italic = font.Italic;
    paint.Underline = font.Underline;
    return paint.ToQFont();
}

// The picture of a shown text, painted when it is asked for.
struct TTextPicture {
    QString Text;
    QFont Font;
    QColor Colour;
    int Width = 0;
    int Height = 0;
    int Ascent = 0;

    QImage Paint() const
    {
        QImage image(Width, Height, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.setFont(Font);
        painter.setPen(Colour);
        painter.drawText(TextOffset, TextOffset + Ascent, Text);
        painter.end();
        return image;
    }
};

QString ValueText(double value, int digit)
{
    if (!std::isfinite(value))
        return TDMeasure::NoValueText;
    const double rounded = RoundTo(value, digit);
    return FloatToText(rounded == 0 ? 0.0 : rounded);
}

} // namespace

const QString TDMeasure::NoValueText = QStringLiteral("无意义");

TDMeasure::TDMeasure(TPage* owner, const std::type_info& cls)
    : TDPanel(owner, cls), GLHUDSprite(Own(new TGLHUDSprite(CurrentDummy())))
{
    // The image carries its own transparency and is shown as painted.
    TGLMaterial& m = GLHUDSprite->EditMaterial();
    m.BlendingMode = TGLBlendingMode::Transparency;
    m.Texture.Enabled = true;
    m.Texture.TextureMode = TGLTextureMode::Replace;
    GLHUDSprite->SetSize(1, 1);
    // Until the first draw paints the text the sprite shows nothing.
    QImage empty(1, 1, QImage::Format_ARGB32_Premultiplied);
    empty.fill(Qt::transparent);
    GLHUDSprite->EditMaterial().Texture.SetImage(empty);
    GLHUDSprite->SetOnProgress(
        [this](double deltaTime, double newTime) { OnProgress(deltaTime, newTime); });
    SetLeft(20);
    L->Visible = false;
    TFont font = GetFont();
    font.Name = QStringLiteral("Times New Roman");
    font.Size = 24;
    TShapeObj::SetFont(font);
}

TDMeasure::~TDMeasure()
{
    delete GLHUDSprite;
}

void TDMeasure::SetDigit(int value)
{
    FDigit = std::clamp(value, 0, MaxDigit);
}

double TDMeasure::DataValue() const
{
    StoredValue = 0;
    return 5;
}

void TDMeasure::OnProgress(double, double)
{
    Draw();
}

QString TDMeasure::GetDisplayText() const
{
    double value = DataValue();
    if (!UnitName.isEmpty())
        value = value * 180 / std::numbers::pi;
    const QString text = ValueText(value, FDigit);
    return VarName + u'=' + text + (text == NoValueText ? QString() : UnitName);
}

void TDMeasure::SetDisplayText(const QString& value)
{
    TDPanel::SetDisplayText(value);
    if (!Owner()->Loading)
        Render(GetDisplayText());
}

void TDMeasure::SetFont(const TFont& value)
{
    TDPanel::SetFont(value);
    SetDisplayText(GetDisplayText());
}

void TDMeasure::Draw()
{
    const QString shown = GetDisplayText();
    if (shown == StoreDisplaytext)
        return;
    StoreDisplaytext = shown;
    TDPanel::SetDisplayText(shown);
    Render(shown);
}

void TDMeasure::Render(const QString& shown)
{
    TFont font = GetFont();
    if (!font.Italic) {
        font.Italic = true;
        TDPanel::SetFont(font);
    }
    const QFont paintFont = PaintFont(font);
    const QFontMetrics metrics(paintFont);
    Width = metrics.horizontalAdvance(shown) + TextMargin;
    Height = metrics.height() + TextMargin;
    if (std::abs(GLHUDSprite->Width - float(Width)) > TextMargin)
        GLHUDSprite->Width = float(Width);
    if (std::abs(GLHUDSprite->Height - float(Height)) > TextMargin)
        GLHUDSprite->Height = float(Height);

    // The picture is painted when it is first asked for (shown), and a renderer that keeps
    // its own copy may let it go, as it can be painted again: a page of thousands of
    // measurements keeps no picture for each.
    const TTextPicture picture{shown, paintFont, ToQColor(font.Color),
                               Width, Height,    metrics.ascent()};
    TGLTexture& texture = GLHUDSprite->EditMaterial().Texture;
    texture.SetPainter([&texture, picture] {
        texture.SetImage(picture.Paint(), [picture] { return picture.Paint(); });
    });
    ++FRenderCount;
    CentreSprite();
}

void TDMeasure::CentreSprite()
{
    GLHUDSprite->SetPosition(Left() + Width / 2.0f, Top() + Height / 2.0f, 0);
}

const QImage& TDMeasure::Image() const
{
    return GLHUDSprite->Material().Texture.Image();
}

void TDMeasure::UpdateProperty()
{
    L->Visible = false;
    GLHUDSprite->Visible = Visible();
    CentreSprite();
}

void TDMeasure::XMLRead()
{
    TDPanel::XMLRead();
    ShowVarName = ReadBool(QStringLiteral("ShowVarName"), true);
    VarName = ReadKey(QStringLiteral("VarName"));
    SetDigit(ReadInteger(QStringLiteral("Digit"), 2));
}

void TDMeasure::XMLWrite(pugi::xml_node root)
{
    TDPanel::XMLWrite(root);
    WriteBool(QStringLiteral("ShowVarName"), ShowVarName, true);
    WriteString(QStringLiteral("VarName"), VarName);
    WriteInteger(QStringLiteral("Digit"), FDigit);
}

QString TDMeasure::AddNote() const
{
    return QStringLiteral("添加变量") + Text();
}
