/*
 * Presenters for the point, label, measurement, angle-mark and spring dialogs. Each Show loads its
 * state from the object, or closes the dialog when the object cannot be resolved. Refresh closes
 * the dialog later once the object has gone, and each Commit starts with Refresh. Commit validates
 * the text fields, writes the state inside one history suspension and records a single step
 * afterwards. Font changes and spring ends act on the object at once and mark the change; the
 * KeptNote overrides name the step and are empty once their object is gone.
 */
#include "dialogs/PropertyDialogs.h"

#include "codec/ValueText.h"
#include "document/History.h"
#include "objects/constructions/ConstructedLines.h"
#include "objects/measures/AngleMeasures.h"
#include "objects/panels/Measure.h"
#include "objects/points/Point.h"
#include "objects/points/TextOnObj.h"

#include <typeinfo>

namespace {

QString Rounded(double value, int digits)
{
    // For example, 1.23456 at 2 digits gives the text of 1.23.
    return FloatToText(RoundTo(value, digits));
}

// A field that must not be empty; its message otherwise.
bool Filled(const TDialogPresenter& dialog, const QString& text, const char* message)
{
    if (!text.isEmpty())
        return true;
    dialog.Message(QString::fromUtf8(message));
    return false;
}

} // namespace

// --- the point dialog

void TPointDialog::EditPoint(TDPoint* point)
{
    FPoint.Reset(point);
    if (!point) {
        Close();
        return;
    }
    TPointDialogState& s = State;
    const TVector4f v = point->Position();
    // The loaded texts are kept so Commit can tell an edited position from an untouched, rounded
    // one.
    s.Editx = FLoadedx = Rounded(v.x(), PositionDigits);
    s.Edity = FLoadedy = Rounded(v.y(), PositionDigits);
    s.Editz = FLoadedz = Rounded(v.z(), PositionDigits);
    s.EditText = point->Text();
    s.Color = point->Font().Color;
    // Exact type only: any subclass of TDPoint leaves the position fields disabled.
    s.PositionEnabled = typeid(*point) == typeid(TDPoint);
    s.PositionCaption =
        s.PositionEnabled ? QStringLiteral("位置") : QStringLiteral("位置（构造点不可编辑）");
    s.chkLabVisible = point->ShowText();
}

void TPointDialog::SetFont(const TFont& font)
{
    if (TDPoint* point = Point()) {
        point->SetFont(font);
        // Mirrored into the state, since Commit writes State.Color into the font and would
        // otherwise undo this colour.
        State.Color = font.Color;
        ChangedAtOnce();
    }
}

bool TPointDialog::Refresh()
{
    if (!Closed() && !Point())
        Close();
    return !Closed();
}

bool TPointDialog::Commit()
{
    // Refresh has closed the dialog if the point is gone, so point below is never null.
    if (!Refresh())
        return false;
    TDPoint* point = Point();
    TPointDialogState& s = State;
    std::optional<TVector4f> position;
    // Parsing only an edited position keeps an untouched point where it is: 1.23456 shown as 1.23
    // is not moved to 1.23. Any parse failure stops before anything changes.
    if (s.PositionEnabled && (s.Editx != FLoadedx || s.Edity != FLoadedy || s.Editz != FLoadedz)) {
        const std::optional<double> x = ParseFloat(s.Editx);
        if (!x)
            return false;
        const std::optional<double> y = ParseFloat(s.Edity);
        if (!y)
            return false;
        const std::optional<double> z = ParseFloat(s.Editz);
        if (!z)
            return false;
        // w is kept from the current position.
        position = TVector4f(float(*x), float(*y), float(*z), point->Position().w());
    }
    THistory& history = Services().History();
    {
        BeginCommit();
        THistory::TSuspend suspend(history);
        point->SetText(s.EditText);
        if (position)
            point->SetPosition(*position);
        // Only the colour of the point's current font is replaced.
        TFont font = point->Font();
        font.Color = s.Color;
        point->SetFont(font);
        point->SetShowText(s.chkLabVisible);
        point->UpdateProperty();
        Page()->Draw();
    }
    RecordCommit(KeptNote());
    Close();
    return true;
}

// --- the label dialog

void TLabelDialog::EditLabel(TDTextOnObj* label)
{
    FLabel.Reset(label);
    // The parent is recorded at show time, so Label can notice when the label no longer belongs to
    // it.
    FParent.Reset(label ? label->ParentObj.Get() : nullptr);
    TShapeObj* parent = Labelled();
    if (!Label() || !parent) {
        Close();
        return;
    }
    State.CheckBox1 = label->Visible();
    // Text and colour come from the labelled object, and visibility from the label.
    State.EditText = parent->DisplayText();
    State.Color = parent->Font().Color;
}

TShapeObj* TLabelDialog::Labelled() const
{
    return Resolve(FParent);
}

TDTextOnObj* TLabelDialog::Label() const
{
    // A label is owned by the object it labels (and then not on the page list) or is on
    // the page list itself.
    TDTextOnObj* label = FLabel.Get();
    TShapeObj* parent = Labelled();
    // Null when the label is gone, its parent is gone, or its ParentObj is no longer the recorded
    // parent.
    if (!label || !parent || label->ParentObj.Get() != parent)
        return nullptr;
    return label;
}

void TLabelDialog::SetFont(const TFont& font)
{
    if (TDTextOnObj* label = Label()) {
        label->SetFont(font);
        FontChanged(*label);
    }
}

void TLabelDialog::DefaultFont()
{
    TDTextOnObj* label = Label();
    if (!label)
        return;
    // Only name, size and italic change; colour and the other font fields stay.
    TFont font = label->Font();
    font.Name = QStringLiteral("Times New Roman");
    font.Size = 24;
    font.Italic = true;
    label->SetFont(font);
    FontChanged(*label);
    label->UpdateProperty();
    label->Draw();
}

void TLabelDialog::FontChanged(const TDTextOnObj& label)
{
    // The name label an object owns is drawn with the font, but stores none: the page, and
    // so the document, stays as it was.
    if (Page() && Page()->HasObj(&label))
        ChangedAtOnce();
}

bool TLabelDialog::Refresh()
{
    if (!Closed() && !Label())
        Close();
    return !Closed();
}

bool TLabelDialog::Commit()
{
    if (!Refresh())
        return false;
    TDTextOnObj* label = Label();
    TShapeObj* parent = Labelled();
    THistory& history = Services().History();
    {
        BeginCommit();
        THistory::TSuspend suspend(history);
        // Text and visibility go to the labelled object, and the colour goes to the label's font.
        parent->SetDisplayText(State.EditText);
        parent->SetShowText(State.CheckBox1);
        TFont font = label->Font();
        font.Color = State.Color;
        label->SetFont(font);
        label->UpdateProperty();
        label->Draw();
    }
    RecordCommit(KeptNote());
    Close();
    return true;
}

// --- the measurement dialog

const QStringList& TMeasureDialog::SymbolCaptions()
{
    static const QStringList captions = {QStringLiteral("α"), QStringLiteral("β"),
                                         QStringLiteral("γ"), QStringLiteral("θ"),
                                         QStringLiteral("φ"), QStringLiteral("ω")};
    return captions;
}

void TMeasureDialog::Show(TDMeasure* measure)
{
    FMeasure.Reset(measure);
    if (!Measure()) {
        Close();
        return;
    }
    State.Edit1 = measure->VarName;
    State.Edit2 = measure->Text();
    // Digits are clamped to 0..MaxDigits both when loaded and when committed.
    State.SpinEdit1 = std::clamp(measure->Digit(), 0, MaxDigits);
    State.CheckBox1 = measure->ShowVarName;
}

bool TMeasureDialog::Refresh()
{
    if (!Closed() && !Measure())
        Close();
    return !Closed();
}

bool TMeasureDialog::Commit()
{
    if (!Refresh())
        return false;
    TDMeasure* measure = Measure();
    const QString name = State.Edit1;
    if (!Filled(*this, name, "请输入变量名称"))
        return false;
    // Keeping the measure's own name passes; a new name must not be any existing variable's.
    if (name != measure->VarName && Page()->VarNameExists(name)) {
        Message(QStringLiteral("该变量名已经使用，请重新输入"));
        return false;
    }
    THistory& history = Services().History();
    {
        BeginCommit();
        THistory::TSuspend suspend(history);
        measure->ShowVarName = State.CheckBox1;
        measure->VarName = name;
        measure->SetDigit(std::clamp(State.SpinEdit1, 0, MaxDigits));
        Page()->Draw();
    }
    RecordCommit(QStringLiteral("修改变量") + name);
    Close();
    return true;
}

// --- the angle-mark dialog

const QStringList& TAngLabDialog::SymbolCaptions()
{
    static const QStringList captions = {QStringLiteral("α"), QStringLiteral("β"),
                                         QStringLiteral("γ"), QStringLiteral("θ"),
                                         QStringLiteral("φ")};
    return captions;
}

void TAngLabDialog::Show(TDAngLab* mark)
{
    FAngLab.Reset(mark);
    if (!AngLab()) {
        Close();
        return;
    }
    // The window caption names the mark.
    State.Caption = mark->Text() + QStringLiteral("标签设置");
    State.Edit1 = mark->VarName;
    // CheckBox1 stands for a solid brush; leaving it off commits bsClear.
    State.CheckBox1 = mark->BrushStyle == TBrushStyle::bsSolid;
    State.CheckBox2 = mark->ShowLab;
    State.CheckBox3 = mark->ZhiJiao;
}

bool TAngLabDialog::Refresh()
{
    if (!Closed() && !AngLab())
        Close();
    return !Closed();
}

bool TAngLabDialog::Commit()
{
    if (!Refresh())
        return false;
    if (!Filled(*this, State.Edit1, "请输入标签"))
        return false;
    TDAngLab* mark = AngLab();
    THistory& history = Services().History();
    {
        BeginCommit();
        THistory::TSuspend suspend(history);
        mark->ShowLab = State.CheckBox2;
        mark->BrushStyle = State.CheckBox1 ? TBrushStyle::bsSolid : TBrushStyle::bsClear;
        mark->VarName = State.Edit1;
        mark->ZhiJiao = State.CheckBox3;
        mark->UpdateProperty();
    }
    RecordCommit(QStringLiteral("修改角标签") + State.Edit1);
    Close();
    return true;
}

// --- the spring dialog

void TSpringDialog::EditSpring(TDSpring* spring)
{
    FSpring.Reset(spring);
    if (!Spring()) {
        Close();
        return;
    }
    ShowEnds();
    State.Edit3 = IntToText(spring->CircleCount());
    State.Edit4 = Rounded(spring->HeadL, LengthDigits);
    State.Edit5 = Rounded(spring->EndL, LengthDigits);
    State.Edit6 = Rounded(spring->R, LengthDigits);
}

// Also called after each Bind, so the name fields follow the ends.
void TSpringDialog::ShowEnds()
{
    TDSpring* spring = Spring();
    // An end that no longer resolves shows as an empty name.
    const TDPoint* start = spring ? Resolve(spring->StarPoint) : nullptr;
    const TDPoint* end = spring ? Resolve(spring->EndPoint) : nullptr;
    State.Edit1 = start ? start->Text() : QString();
    State.Edit2 = end ? end->Text() : QString();
}

bool TSpringDialog::Refresh()
{
    if (!Closed() && !Spring())
        Close();
    return !Closed();
}

void TSpringDialog::Bind(bool start)
{
    TDSpring* spring = Spring();
    if (!spring)
        return;
    TDPoint* point = Page()->Selected<TDPoint>(1);
    if (!point) {
        Message(QStringLiteral("请选定一点再绑定"));
        return;
    }
    // Both ends on one point would make a spring without a direction.
    if ((start ? spring->EndPoint : spring->StarPoint).Get() == point) {
        Message(QStringLiteral("起点和终点不能相同"));
        return;
    }
    (start ? spring->StarPoint : spring->EndPoint).Reset(point);
    // Ends act at once, unlike the number fields, which wait for Commit.
    ChangedAtOnce();
    spring->Draw();
    ShowEnds();
}

bool TSpringDialog::Commit()
{
    if (!Refresh())
        return false;
    TDSpring* spring = Spring();
    const TSpringDialogState& s = State;
    // Checked in this order, so only the first empty field's message shows.
    if (!Filled(*this, s.Edit3, "请输入圈数") || !Filled(*this, s.Edit6, "请输入半径") ||
        !Filled(*this, s.Edit4, "请输入上辅长") || !Filled(*this, s.Edit5, "请输入下辅长"))
        return false;
    // The ends may have changed since Bind, so sameness is checked again before any parsing.
    if (spring->StarPoint.Get() == spring->EndPoint.Get()) {
        Message(QStringLiteral("起点和终点不能相同"));
        return false;
    }
    const std::optional<int> count = ParseInteger(s.Edit3);
    if (!count)
        return false;
    // Zero turns is accepted; only a negative count is refused.
    if (*count < 0) {
        Message(QStringLiteral("圈数不能为负数"));
        return false;
    }
    const std::optional<double> head = ParseFloat(s.Edit4);
    if (!head)
        return false;
    const std::optional<double> end = ParseFloat(s.Edit5);
    if (!end)
        return false;
    const std::optional<double> radius = ParseFloat(s.Edit6);
    if (!radius)
        return false;
    THistory& history = Services().History();
    {
        BeginCommit();
        THistory::TSuspend suspend(history);
        spring->SetCircleCount(*count);
        spring->HeadL = *head;
        spring->EndL = *end;
        spring->R = *radius;
        spring->Draw();
    }
    RecordCommit(KeptNote());
    Close();
    return true;
}

QString TPointDialog::KeptNote() const
{
    const TDPoint* point = Point();
    // Empty once the point has gone; otherwise the point's name followed by TextXiaBiao.
    return point ? QStringLiteral("编辑点标签") + point->Text() + point->TextXiaBiao : QString();
}

QString TLabelDialog::KeptNote() const
{
    const TShapeObj* parent = Labelled();
    // Empty unless both the labelled object and its label still resolve.
    return parent && Label() ? QStringLiteral("编辑点标签") + parent->Text() : QString();
}

QString TSpringDialog::KeptNote() const
{
    const TDSpring* spring = Spring();
    return spring ? QStringLiteral("编辑弹簧") + spring->Text() : QString();
}

TDPoint* TPointDialog::Point() const
{
    // Refresh treats null here as the point having gone.
    return Resolve(FPoint);
}

TDMeasure* TMeasureDialog::Measure() const
{
    return Resolve(FMeasure);
}

TDAngLab* TAngLabDialog::AngLab() const
{
    return Resolve(FAngLab);
}

TDSpring* TSpringDialog::Spring() const
{
    return Resolve(FSpring);
}
