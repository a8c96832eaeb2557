/*
 * Implements the line-style dialog, the plane dialog and the colour grid, which change how objects
 * on the page look. The line-style dialog reads one line or trace into its State. On Apply or
 * Commit it writes the chosen width, style and colours to every selected object. The plane dialog
 * writes each control change into its plane at once, and at Commit records one step if a change is
 * pending. The colour grid paints the pen, brush or font colour of every selected object and
 * closes.
 */
#include "dialogs/AppearanceDialogs.h"

#include "codec/ValueText.h"
#include "document/History.h"
#include "objects/curves/Axes.h"
#include "objects/points/Line.h"
#include "objects/points/TextOnObj.h"
#include "objects/points/Trace.h"
#include "objects/solids/Planes.h"

#include <algorithm>

namespace {

const QString kSolid = QStringLiteral("实线");
const QString kDashed = QStringLiteral("虚线");

// Rounds to a whole number and appends '%', e.g. 66.6 gives 67%.
QString Percent(double value)
{
    return IntToText(int(RoundTo(value, 0))) + QLatin1Char('%');
}

// Removes one trailing '%'; other text is returned unchanged.
QString WithoutPercent(QString text)
{
    if (text.endsWith(QLatin1Char('%')))
        text.chop(1);
    return text;
}

// Both ends are included: Percents(30, 140, 10) gives 30% to 140%, twelve items.
QStringList Percents(int from, int to, int step)
{
    QStringList list;
    for (int v = from; v <= to; v += step)
        list << IntToText(v) + QLatin1Char('%');
    return list;
}

} // namespace

// --- the line-style dialog

const QStringList& TTraceDialog::PenWidths()
{
    static const QStringList widths = {"0.5", "1", "1.5", "2", "2.5", "3", "4", "5", "6", "7", "8"};
    return widths;
}

const QStringList& TTraceDialog::PenStyles()
{
    static const QStringList styles = {kSolid, kDashed};
    return styles;
}

const QStringList& TTraceDialog::LineTypes()
{
    static const QStringList types = {QStringLiteral("线段"),  QStringLiteral("直线"),
                                      QStringLiteral("射线→"), QStringLiteral("射线←"),
                                      QStringLiteral("箭头→"), QStringLiteral("箭头←")};
    return types;
}

void TTraceDialog::EditTrace(TDTrace* trace)
{
    TPage* page = Page();
    // With no trace passed, the first selected line is taken, else the first selected trace; with
    // neither, the dialog closes at once.
    if (!trace && page) {
        trace = page->Selected<TDLine>(1);
        if (!trace)
            trace = page->Selected<TDTrace>(1);
    }
    FTrace.Reset(trace);
    trace = Trace();
    if (!trace) {
        Close();
        return;
    }
    TTraceDialogState& s = State;
    auto* line = dynamic_cast<TDLine*>(trace);
    // The mask and line-type rows show only for a line.
    s.LineRowsVisible = line != nullptr;
    if (line)
        s.chkMask = line->ShowMask();
    s.RadioButton1 = trace->singleColor;
    s.EndColorVisible = !s.RadioButton1;
    s.ColorBox1 = trace->PenColor();
    // A line without an end colour shows black; the line keeps its -1 until a commit.
    s.ColorBox2 = trace->EndPenColor == -1 ? clBlack : trace->EndPenColor;
    // Apply compares the chosen end colour against this one to keep -1 on objects whose end colour
    // was left as shown.
    FShownEndColor = s.ColorBox2;
    s.ComboBoxPenWidth = FloatToText(trace->PenWidth());
    const TPenStyle style = trace->PenStyle();
    // A dotted pen shows as 虚线 too, and Apply writes psDash for 虚线, so a dotted line becomes
    // dashed once applied.
    s.ComboBox1 = style == TPenStyle::psDash || style == TPenStyle::psDot ? kDashed : kSolid;
    // A line type not in the offered list leaves ComboBox2 as it was.
    if (line && LineTypes().contains(line->LineType()))
        s.ComboBox2 = line->LineType();
}

void TTraceDialog::SetSingleColor(bool single)
{
    State.RadioButton1 = single;
    State.EndColorVisible = !single;
}

// The mask is written to the line at once and not left for Apply.
void TTraceDialog::SetShowMask(bool show)
{
    State.chkMask = show;
    if (auto* line = dynamic_cast<TDLine*>(Trace())) {
        line->SetShowMask(show);
        ChangedAtOnce();
    }
}

TDTextOnObj* TTraceDialog::LabelToEdit() const
{
    const TDTrace* trace = Trace();
    return trace ? trace->LabObj() : nullptr;
}

bool TTraceDialog::Apply(bool atOnce)
{
    TPage* page = Page();
    if (Closed() || !page)
        return false;
    const TTraceDialogState& s = State;
    // The width is parsed before anything is written; unparsable text returns false with every
    // object untouched.
    const std::optional<double> width = ParseFloat(s.ComboBoxPenWidth);
    if (!width)
        return false;
    if (atOnce)
        BeginCommit();
    const TPenStyle style = s.ComboBox1 == kDashed ? TPenStyle::psDash : TPenStyle::psSolid;
    // An object without an end colour (-1) keeps none unless another colour was chosen.
    const auto endColour = [&](TColor now) {
        // E.g. black shown and left black: an object with -1 keeps -1, one with a red end colour
        // gets black. Choosing blue sets blue on all.
        return now == -1 && s.ColorBox2 == FShownEndColor ? now : s.ColorBox2;
    };
    // Every selected object gets width, style and pen colour. Only traces and plane drawers get
    // the single-colour flag and end colour, and only lines get the line type.
    for (TShapeObj* obj : page->Objects()) {
        if (!obj->Selected())
            continue;
        if (auto* trace = dynamic_cast<TDTrace*>(obj)) {
            trace->singleColor = s.RadioButton1;
            trace->EndPenColor = endColour(trace->EndPenColor);
            if (auto* line = dynamic_cast<TDLine*>(trace))
                line->SetLineType(s.ComboBox2);
        } else if (auto* plane = dynamic_cast<TDPlaneDrawer*>(obj)) {
            plane->singleColor = s.RadioButton1;
            plane->EndPenColor = endColour(plane->EndPenColor);
        }
        obj->SetPenWidth(*width);
        obj->SetPenStyle(style);
        obj->SetPenColor(s.ColorBox1);
    }
    page->UpdateProperty();
    page->Draw();
    // With atOnce, the writes sit between BeginCommit and ChangedAtOnceIfChanged; Commit passes
    // false and opens and records the step itself.
    if (atOnce)
        ChangedAtOnceIfChanged();
    return true;
}

bool TTraceDialog::Commit()
{
    THistory& history = Services().History();
    {
        // A failed Apply returns with the suspension released and no step recorded.
        BeginCommit();
        THistory::TSuspend suspend(history);
        if (!Apply(false))
            return false;
    }
    RecordCommit(KeptNote());
    Close();
    return true;
}

// --- the plane dialog

const QStringList& TPlaneDialog::WideScales()
{
    // 30% to 150% in steps of 10, then 200%.
    static const QStringList scales = Percents(30, 150, 10) << QStringLiteral("200%");
    return scales;
}

const QStringList& TPlaneDialog::NarrowScales()
{
    static const QStringList scales = Percents(30, 140, 10);
    return scales;
}

const QStringList& TPlaneDialog::Transparencies()
{
    static const QStringList values = Percents(10, 100, 10);
    return values;
}

void TPlaneDialog::Show(TDPlaneDrawer* plane)
{
    FPlane.Reset(plane);
    if (!Plane()) {
        Close();
        return;
    }
    TPlaneDialogState& s = State;
    auto* extent = dynamic_cast<TDPlane*>(plane);
    // Only a TDPlane has side scales; other plane drawers show colour and transparency only.
    s.ScaleEnabled = extent != nullptr;
    if (extent) {
        const double base = extent->Scale0;
        // Each side is shown relative to Scale0, e.g. ScaleY0 of 3 with Scale0 of 2 shows 150%.
        s.ComboBoxY0 = Percent(extent->ScaleY0 / base * 100);
        s.ComboBoxY1 = Percent(extent->ScaleY1 / base * 100);
        s.ComboBoxX0 = Percent(extent->ScaleX0 / base * 100);
        s.ComboBoxX1 = Percent(extent->ScaleX1 / base * 100);
        // A side pair is shown locked when its two shown texts are equal.
        s.CheckBox1 = s.ComboBoxY0 == s.ComboBoxY1;
        s.CheckBox2 = s.ComboBoxX0 == s.ComboBoxX1;
    }
    s.ColorBox2 = plane->BrushColor();
    // Transparency is the complement of alpha: an alpha of 0.3 shows 70%.
    s.ComboBox2 = Percent(100 - plane->Alpha() * 100);
}

// Right falls through to ComboBoxX1 after the switch, so every enum value maps to a field.
QString& TPlaneDialog::Text(TPlaneSide side)
{
    switch (side) {
    case TPlaneSide::Top:
        return State.ComboBoxY1;
    case TPlaneSide::Bottom:
        return State.ComboBoxY0;
    case TPlaneSide::Left:
        return State.ComboBoxX0;
    case TPlaneSide::Right:
        break;
    }
    return State.ComboBoxX1;
}

void TPlaneDialog::SetScale(TPlaneSide side, const QString& text)
{
    // The text is stored even when it cannot be applied below.
    Text(side) = text;
    auto* plane = dynamic_cast<TDPlane*>(Plane());
    if (!plane || text.isEmpty())
        return;
    const std::optional<double> v = ParseFloat(WithoutPercent(text));
    if (!v)
        return;
    // Inverse of Show: 150% with Scale0 of 2 stores 3.
    const double value = *v * plane->Scale0 / 100;
    const auto scale = [plane](TPlaneSide s) -> double& {
        switch (s) {
        case TPlaneSide::Top:
            return plane->ScaleY1;
        case TPlaneSide::Bottom:
            return plane->ScaleY0;
        case TPlaneSide::Left:
            return plane->ScaleX0;
        case TPlaneSide::Right:
            break;
        }
        return plane->ScaleX1;
    };
    const bool vertical = side == TPlaneSide::Top || side == TPlaneSide::Bottom;
    const TPlaneSide opposite = side == TPlaneSide::Top      ? TPlaneSide::Bottom
                                : side == TPlaneSide::Bottom ? TPlaneSide::Top
                                : side == TPlaneSide::Left   ? TPlaneSide::Right
                                                             : TPlaneSide::Left;
    scale(side) = value;
    // When that axis is locked, the opposite side gets the same scale and text, e.g. Top at 120%
    // with CheckBox1 set also sets Bottom.
    if (vertical ? State.CheckBox1 : State.CheckBox2) {
        scale(opposite) = value;
        Text(opposite) = text;
    }
    ChangedAtOnce();
    plane->UpdateProperty();
    plane->Draw();
}

void TPlaneDialog::SetTransparency(const QString& text)
{
    State.ComboBox2 = text;
    TDPlaneDrawer* plane = Plane();
    if (!plane || text.isEmpty())
        return;
    const std::optional<double> v = ParseFloat(WithoutPercent(text));
    if (!v)
        return;
    // E.g. 30% gives alpha 0.7; percentages outside 0 to 100 are clamped to alpha 1 or 0.
    plane->SetAlpha(std::clamp(1 - *v / 100, 0.0, 1.0));
    ChangedAtOnce();
    plane->UpdateProperty();
}

void TPlaneDialog::SetColor(TColor color)
{
    State.ColorBox2 = color;
    if (TDPlaneDrawer* plane = Plane()) {
        plane->SetBrushColor(color);
        ChangedAtOnce();
        plane->UpdateProperty();
    }
}

bool TPlaneDialog::Refresh()
{
    // Closes the dialog once the plane handle no longer resolves; returns whether it is still
    // open.
    if (!Closed() && !Plane())
        Close();
    return !Closed();
}

void TPlaneDialog::Commit()
{
    // A step for what the controls changed, and only then.
    if (Refresh() && HasPendingChange())
        RecordCommit(KeptNote());
    // Closes whether or not a step was recorded.
    Close();
}

// --- the colour grid

void PaintSelection(TPage& page, TColorTarget target, TColor color)
{
    for (TShapeObj* obj : page.Objects()) {
        if (!obj->Selected())
            continue;
        // Marked once per selected object painted; with no selection the page is not marked.
        page.MarkModified();
        switch (target) {
        case TColorTarget::Brush:
            obj->SetBrushColor(color);
            break;
        case TColorTarget::Font: {
            TFont font = obj->Font();
            font.Color = color;
            obj->SetFont(font);
            break;
        }
        case TColorTarget::Pen:
            obj->SetPenColor(color);
            break;
        }
        // A 3D axis then gets CreateLabel(true) after the colour change.
        if (auto* axis = dynamic_cast<TD3X*>(obj))
            axis->CreateLabel(true);
    }
    page.UpdateProperty();
}

const std::array<TColor, TColorGrid::Rows * TColorGrid::Columns>& TColorGrid::Colors()
{
    // Black, maroon, green, olive, navy, purple, teal, grey; silver, red, lime, yellow,
    // blue, fuchsia, aqua, white (stored colours are 0x00BBGGRR).
    static const std::array<TColor, Rows* Columns> colors = {
        0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000, 0x808080,
        0xC0C0C0, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF};
    return colors;
}

void TColorGrid::Take(TColor color)
{
    if (Closed())
        return;
    AColor = color;
    // With nothing selected the colour is only stored in AColor, and the grid closes without a
    // step.
    if (TPage* page = Page(); page && page->SelectedCount() > 0) {
        PaintSelection(*page, FTarget, color);
        ChangedAtOnce();
    }
    Close();
}

// An empty note when the trace has gone.
QString TTraceDialog::KeptNote() const
{
    return Trace() ? QStringLiteral("修改线条") : QString();
}

QString TPlaneDialog::KeptNote() const
{
    return Plane() ? QStringLiteral("修改平面") : QString();
}

QString TColorGrid::KeptNote() const
{
    switch (FTarget) {
    case TColorTarget::Brush:
        return QStringLiteral("填充颜色");
    case TColorTarget::Font:
        return QStringLiteral("文字颜色");
    case TColorTarget::Pen:
        break;
    }
    return QStringLiteral("线条颜色");
}

TDTrace* TTraceDialog::Trace() const
{
    return Resolve(FTrace);
}

TDPlaneDrawer* TPlaneDialog::Plane() const
{
    return Resolve(FPlane);
}
