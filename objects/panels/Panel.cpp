/*
 * Implements panels that live in window pixels. TDPanel places a text node at its corner and
 * measures that text with Qt font metrics to get Width and Height, and it hit-tests clicks and
 * rubber bands against that rectangle. TDText hands painting and sizing to its TDLabel and copies
 * position, font and visibility onto it. UpdateProperty refreshes the text, adding a mark while
 * selected, and then calls UpdateFont, so the size always follows the current text. XMLRead and
 * XMLWrite keep position, size and text; the stored width leaves the mark out.
 */
#include "objects/panels/Panel.h"

#include "model/Label.h"
#include "model/Page.h"
#include "model/ViewContext.h"
#include "scene/GLHUD.h"

#include <QFontMetricsF>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace {

// Stored lines are joined with this, while SplitLines also accepts a lone LF or CR when reading.
const QString LineBreak = QStringLiteral("\r\n");
// Panels further right are not stacked below by new panels.
constexpr int StackLeftLimit = 200;
// In LowestPanelTop only panels with Top at least this count as the stack's lowest.
constexpr int StackStartTop = 30;
constexpr int StackGap = 5;
// Used when no panel qualifies, and for every panel made while its page is loading.
constexpr int EmptyStackTop = 35;
// How far right and down a duplicated panel stands from its original.
constexpr int kDuplicateOffset = 5;

// Halves to even, as the panel sizes are rounded.
int RoundInt(double v)
{
    // Non-finite input gives 0, and the clamp keeps lrint's result inside int range. In the
    // default rounding mode 2.5 gives 2 and 3.5 gives 4.
    return std::isfinite(v) ? int(std::lrint(std::clamp(v, -1e9, 1e9))) : 0;
}

// Strictly between a and b, in either order. Wide arithmetic: stored panels may carry
// any integer.
bool Between(long long a, long long v, long long b)
{
    // The product is positive only when v lies strictly inside. For a=10, b=0, v=5 it is
    // (-5)*(-5)=25; for v=10 it is 0, so the edges never count.
    return (v - a) * (b - v) > 0;
}

bool Inside(int x, int y, int lx, int ly, int rx, int ry)
{
    return Between(lx, x, rx) && Between(ly, y, ry);
}

} // namespace

// --- TDPanel

TDPanel::TDPanel(TPage* owner, const std::type_info& cls)
    : TShapeObj(owner, cls), L(Own(new TGLHUDText(CurrentDummy())))
{
    L->Font = View().Parts().FontTextSONG;
    L->Font.Color = Qt::black;
    L->Layout = TGLTextLayout::Top;
    L->Pickable = true;
    TFont font = GetFont();
    font.Name = QStringLiteral("楷体");
    font.Size = 24;
    SetFont(font);
    // Inside this base constructor, virtual calls reach only TDPanel's versions, even when a
    // TDText is being built.
    SetLeft(20);
    SetDisplayText(QString());
    // A panel made for an element of a page being read takes its place from it; looking
    // for the lowest panel would cost the whole list for every panel of the page.
    SetTop(owner->Loading ? EmptyStackTop : CaculateTop<TDPanel>(*owner));
}

TDPanel::~TDPanel()
{
    delete L;
}

// Ties go to the later panel because the test is >=. Example: panels at Top 30 and Top 80, each 37
// high, give 80+37+5=122.
int TDPanel::LowestPanelTop(const TPage& page, bool (*isOfClass)(const TShapeObj*))
{
    int top = StackStartTop;
    const TDPanel* lowest = nullptr;
    for (const TShapeObj* obj : page.Objects()) {
        const auto* panel = dynamic_cast<const TDPanel*>(obj);
        if (panel && isOfClass(obj) && panel->Left() <= StackLeftLimit && panel->Top() >= top) {
            top = panel->Top();
            lowest = panel;
        }
    }
    return lowest ? lowest->Top() + lowest->Height + StackGap : EmptyStackTop;
}

void TDPanel::SetLeft(int value)
{
    FLeft = value;
}

void TDPanel::SetTop(int value)
{
    FTop = value;
}

void TDPanel::MoveDuplicateAside()
{
    SetLeft(Left() + kDuplicateOffset);
    SetTop(Top() + kDuplicateOffset);
}

bool TDPanel::MoveByPixels(int dx, int dy)
{
    SetLeft(Left() + dx);
    SetTop(Top() + dy);
    UpdateProperty();
    return true;
}

TShapeObj* TDPanel::Hit(int x, int y)
{
    const bool inside = Inside(x, y, FLeft, FTop, FLeft + Width, FTop + Height);
    return Pickable && Visible() && inside ? this : nullptr;
}

TShapeObj* TDPanel::hit(int lx, int ly, int rx, int ry)
{
    if (!Pickable || !Visible())
        return nullptr;
    // Either band corner inside the panel, or the panel's top-left or bottom-right corner inside
    // the band, counts as covered.
    const bool covered = Hit(lx, ly) || Hit(rx, ry) || Inside(FLeft, FTop, lx, ly, rx, ry) ||
                         Inside(FLeft + Width, FTop + Height, lx, ly, rx, ry);
    return covered ? this : nullptr;
}

void TDPanel::UpdateProperty()
{
    // Recomputed on each call, so the mark follows the selection as it is now.
    FMarked = CtrlObjSelected();
    L->Text = DisplayText() + (FMarked ? QStringLiteral("*") : QString());
    // The text node sits 3 pixels above the panel's Top.
    L->SetPosition(float(FLeft), float(FTop - 3), 0);
    UpdateFont();
}

const TGLBitmapFont& TDPanel::BitmapFont() const
{
    const TViewScene& parts = View().Parts();
    const QString name = GetFont().Name;
    if (name == QStringLiteral("黑体"))
        return parts.FontTextHEI;
    if (name == QStringLiteral("楷体"))
        return parts.FontTextKAI;
    if (name == QStringLiteral("Times New Roman"))
        return parts.FontRoman;
    if (name == QStringLiteral("Symbol"))
        return parts.FontSymbol;
    return parts.FontTextSONG;
}

double TDPanel::WidthDiff() const
{
    // Compares font objects by address, so only the view's own FontRoman instance gets the factor.
    return &BitmapFont() == &View().Parts().FontRoman ? 1.3 : 1.0;
}

void TDPanel::UpdateFont()
{
    const TFont font = GetFont();
    // Sizes are relative to 32; a size of 24 gives a scale of 0.75.
    const float scale = float(font.Size) / 32.0f;
    L->Font = BitmapFont();
    L->Font.Color = ToQColor(font.Color);
    L->SetScale(TVector3f(scale, scale, 1.0f));
    L->Visible = Visible();
    const QFontMetricsF metrics(L->Font.ToQFont());
    auto width = [&](const QString& text) {
        // Example: an advance of 100 with FontRoman (1.3) at scale 0.75 gives 97.5, which rounds
        // to 98.
        return RoundInt(metrics.horizontalAdvance(text) * WidthDiff() * scale);
    };
    Width = width(L->Text);
    const bool marked = FMarked && L->Text.endsWith(u'*');
    // The mark's width is the full width minus the width without its last character, and it is 0
    // when the text has no trailing '*'.
    FMarkWidth = marked ? Width - width(L->Text.chopped(1)) : 0;
    Height = RoundInt(L->Font.CharHeight * scale);
}

TGLHUDText* TDPanel::LabCreate(TGLBaseSceneObject* parent, const QString& text)
{
    auto* label = Own(new TGLHUDText(parent));
    label->Pickable = false;
    label->Font.Color = Qt::black;
    label->Layout = TGLTextLayout::Top;
    label->Alignment = TGLTextAlignment::Left;
    label->Text = text;
    return label;
}

void TDPanel::XMLRead()
{
    TShapeObj::XMLRead();
    SetDisplayText(ReadKey(QStringLiteral("DisplayText")));
    ImageIndex = ReadInteger(QStringLiteral("ImageIndex"), -1);
    SetTop(ReadInteger(QStringLiteral("top"), -1));
    SetLeft(ReadInteger(QStringLiteral("left"), -1));
    Width = ReadInteger(QStringLiteral("width"), -1);
    Height = ReadInteger(QStringLiteral("height"), -1);
    Align = ReadKey(QStringLiteral("Align"));
}

void TDPanel::XMLWrite(pugi::xml_node root)
{
    TShapeObj::XMLWrite(root);
    WriteString(QStringLiteral("DisplayText"), DisplayText());
    WriteInteger(QStringLiteral("ImageIndex"), ImageIndex);
    WriteInteger(QStringLiteral("top"), FTop);
    WriteInteger(QStringLiteral("left"), FLeft);
    WriteString(QStringLiteral("Align"), Align);
    // Subtracting FMarkWidth stores the unmarked width, so saving while selected gives the same
    // file.
    WriteInteger(QStringLiteral("Width"), Width - FMarkWidth);
    WriteInteger(QStringLiteral("Height"), Height);
}

// --- TDText

TDText::TDText(TPage* owner, const std::type_info& cls) : TDPanel(owner, cls)
{
    // Made in the body: the label copies the text's font, which asks DLabel.
    DLabel = new TDLabel(this, true);
    // The label gets its place here because the base constructor's SetLeft and SetTop calls did
    // not reach TDText's overrides.
    DLabel->SetLeft(Left());
    DLabel->SetTop(Top());
}

TDText::TDText(TPage* owner, int pLeft, int pTop, const QStringList& pLines) : TDText(owner)
{
    SetLeft(pLeft);
    SetTop(pTop);
    SetLines(pLines);
    // The size is taken from the label only after the lines are set, since the label measures
    // them.
    Width = DLabel->Width();
    Height = DLabel->height();
    SetText(owner->GiveName(QStringLiteral("文本"), QStringLiteral("A1A2A3")));
}

TDText::~TDText()
{
    delete DLabel;
}

void TDText::SetFont(const TFont& value)
{
    TDPanel::SetFont(value);
    // DLabel is still null while the label itself is being made, because it asks this text for its
    // font.
    if (DLabel)
        DLabel->SetFont(value);
}

TFont TDText::GetFont() const
{
    return DLabel ? DLabel->Font() : TDPanel::GetFont();
}

void TDText::SetVisible(bool value)
{
    TDPanel::SetVisible(value);
    if (DLabel)
        DLabel->SetVisible(value);
}

void TDText::SetLeft(int value)
{
    TDPanel::SetLeft(value);
    if (DLabel)
        DLabel->SetLeft(value);
}

void TDText::SetTop(int value)
{
    TDPanel::SetTop(value);
    if (DLabel)
        DLabel->SetTop(value);
}

void TDText::SetLines(const QStringList& lines)
{
    FLines = lines;
    SetDisplayText(lines.join(LineBreak));
    DLabel->SetItems(lines);
}

int TDText::LineCount() const
{
    return int(DLabel->Items().size());
}

void TDText::UpdateProperty()
{
    Width = DLabel->Width();
    Height = DLabel->height();
    DLabel->SetFont(GetFont());
}

QStringList TDText::SplitLines(const QString& text)
{
    static const QRegularExpression breaks(QStringLiteral("\r\n|\n|\r"));
    // CR LF comes first in the pattern, so it splits as one break rather than two. Example:
    // "a\r\nb\nc" gives a, b, c with no empty line.
    return text.split(breaks);
}

void TDText::XMLRead()
{
    TDPanel::XMLRead();
    const QString stored = ReadKey(QStringLiteral("Lines"));
    // An empty "Lines" key falls back to the older child-element form.
    SetLines(stored.isEmpty() ? ReadOlderLines() : SplitLines(stored));
}

QStringList TDText::ReadOlderLines() const
{
    QStringList lines;
    for (pugi::xml_node child : Node.children()) {
        // compare is nonzero when the names differ, so only a child named "Lines" in any case gets
        // through.
        if (QString::fromUtf8(child.name()).compare(QLatin1String("Lines"), Qt::CaseInsensitive))
            continue;
        for (pugi::xml_node line : child.children())
            if (line.type() == pugi::node_element)
                lines << QString::fromUtf8(line.text().get());
        // Only the first matching child is read.
        break;
    }
    return lines;
}

void TDText::XMLWrite(pugi::xml_node root)
{
    TDPanel::XMLWrite(root);
    WriteString(QStringLiteral("Lines"), FLines.join(LineBreak));
}
