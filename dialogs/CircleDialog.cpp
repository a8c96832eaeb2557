/*
 * Implements the circle dialog for four kinds of circle: one-point, two-point, three-point and
 * rotation, told apart by dynamic_cast in ShowCircle. ShowCircle fills State, chooses which panels
 * show, and keeps the rounded normal it displayed. The fill and the bind and unbind actions change
 * the circle at once through ChangedAtOnce. Commit validates every field and formula, then writes
 * the texts into the circle after BeginCommit, ending with RecordCommit for "确定" or
 * ChangedAtOnceIfChanged for "应用". Refresh closes the dialog once the circle no longer resolves.
 */
#include "dialogs/CircleDialog.h"

#include "codec/ValueText.h"
#include "document/History.h"
#include "objects/curves/Circle.h"
#include "objects/panels/Caculate.h"
#include "objects/points/Line.h"
#include "objects/solids/Revolution.h"

#include <cmath>

namespace {

// Shared by BindNormal and BindUp when the selection holds neither a line nor a second point.
const QString kBindNormal = QStringLiteral("请选择一条直线或两点作为法向量 ");

// Rounds to two decimals for display; for example, a normal component of 0.7071 shows as "0.71".
QString Rounded(double value)
{
    return FloatToText(RoundTo(value, 2));
}

} // namespace

const QStringList& TCircleDialog::SampleCounts()
{
    // The sixteen sample counts offered in the count box.
    static const QStringList counts = {"20",   "50",   "70",    "100",  "300",  "500",
                                       "700",  "1000", "1300",  "1600", "2000", "3000",
                                       "5000", "8000", "10000", "20000"};
    return counts;
}

const QString& TCircleDialog::AngleHint()
{
    static const QString hint = QStringLiteral("此处角均为角度，变量值通常为弧度，可乘180/π转换");
    return hint;
}

TDCircle* TCircleDialog::Circle() const
{
    return Resolve(FCircle);
}

void TCircleDialog::ShowCircle(TDCircle* circle)
{
    // A null circle leaves the bound circle and State as they were.
    if (!circle)
        return;
    FCircle.Reset(circle);
    TCircleDialogState& s = State;
    s.Caption = QStringLiteral("编辑") + circle->Text();
    s.PointCountText = QString::number(circle->PointCount);
    s.PointCountAuto = circle->PointCountAuto;
    // Only a solid brush shows as filled; any other style shows unfilled.
    s.Fill = circle->BrushStyle == TBrushStyle::bsSolid;
    s.CenterAngAuto = circle->DefaultCenterAng;
    s.EditCenterAng->SetText(circle->CenterAngStr);
    s.EditStarAng->SetText(circle->StarAngStr);
    s.EditInnerRadius->SetText(circle->InnerRadiusStr);
    // These defaults stand for one-point and two-point circles; only the three-point and rotation
    // branch shows the automatic checkbox.
    s.CenterAngAutoVisible = false;
    s.CenterAngEnabled = true;
    if (auto* c1 = dynamic_cast<TDCircle1P*>(circle)) {
        s.AClass = TCircleDialogClass::Circle1P;
        s.AnglePanel = s.RadiusPanel = true;
        s.TwoPointPanel = false;
        // A measured circle takes its radius from a measurement, so the radius field is disabled
        // and shows "引用值" instead of a formula.
        const bool measured = dynamic_cast<TDCircleM*>(circle) != nullptr;
        s.REnabled = !measured;
        s.EditFormuR->SetText(measured ? QStringLiteral("引用值") : c1->RStr);
        const TVector4f d = c1->Direction();
        s.xDir = Rounded(d.x());
        s.yDir = Rounded(d.y());
        s.zDir = Rounded(d.z());
        // The rounded texts are kept so Commit can tell a newly typed normal from the one that was
        // only displayed.
        FShownDir[0] = s.xDir, FShownDir[1] = s.yDir, FShownDir[2] = s.zDir;
        ShowNormalSources();
        const TShapeObj* up = Resolve(c1->VectorUp);
        s.UpText = up ? up->Text() : QString();
    } else if (auto* c2 = dynamic_cast<TDCircle2P*>(circle)) {
        s.AClass = TCircleDialogClass::Circle2P;
        s.AnglePanel = s.TwoPointPanel = true;
        s.RadiusPanel = false;
        s.TurnAngEdit->SetText(c2->TurnAngStr);
        const TDPoint* centre = c2->Center();
        const TDPoint* control = c2->ControlPoint();
        s.TurnHint = QStringLiteral("注：绕轴") + (centre ? centre->Text() : QString()) +
                     (control ? control->Text() : QString()) + QStringLiteral("的转角,为角度");
    } else {
        // Any circle that is neither one-point nor two-point is shown as three-point unless it is
        // a rotation circle. Its centre-angle field is disabled while the angle is automatic.
        s.AClass = dynamic_cast<TDCircleRotate*>(circle) ? TCircleDialogClass::CircleRotate
                                                         : TCircleDialogClass::Circle3P;
        s.AnglePanel = true;
        s.RadiusPanel = s.TwoPointPanel = false;
        s.CenterAngAutoVisible = true;
        s.CenterAngEnabled = !s.CenterAngAuto;
    }
}

void TCircleDialog::ShowNormalSources()
{
    auto* c1 = dynamic_cast<TDCircle1P*>(Circle());
    if (!c1)
        return;
    // Vector1 counts only while it is still on the page; otherwise the source text stays empty and
    // the normal is not shown as bound.
    const TShapeObj* v1 =
        c1->Vector1() && Page() && Page()->HasObj(c1->Vector1()) ? c1->Vector1() : nullptr;
    State.NormalIsLine = c1->DirectionIsLine && v1;
    State.DirLineText.clear();
    if (v1) {
        State.DirLineText = v1->Text();
        // With a second point, the two texts are joined; points A and B show as "AB".
        if (const TDPoint* v2 = Resolve(c1->Vector2))
            State.DirLineText += v2->Text();
    }
}

QString TCircleDialog::KeptNote() const
{
    const TDCircle* circle = Circle();
    return circle ? QStringLiteral("修改圆") + circle->Text() : QString();
}

bool TCircleDialog::Refresh()
{
    if (Closed())
        return false;
    if (!Circle())
        Close();
    return !Closed();
}

// --- immediate actions

void TCircleDialog::SetFill(bool fill)
{
    State.Fill = fill;
    TDCircle* circle = Circle();
    if (!circle)
        return;
    // The fill takes effect at once, without waiting for "应用" or "确定".
    circle->BrushStyle = fill ? TBrushStyle::bsSolid : TBrushStyle::bsClear;
    ChangedAtOnce();
    Page()->UpdateProperty();
    Page()->Draw();
}

void TCircleDialog::SetCenterAngAuto(bool on)
{
    State.CenterAngAuto = on;
    // Enabling follows the checkbox only where it is shown; elsewhere the centre angle stays
    // enabled.
    if (State.CenterAngAutoVisible)
        State.CenterAngEnabled = !on;
}

// Only fills the fields, which take effect at the next commit. A 2D page gets (0, 0, -1), any
// other page (0, -1, 0).
void TCircleDialog::DefaultNormal()
{
    const TPage* page = Page();
    const bool flat = page && page->is2D();
    State.xDir = QStringLiteral("0");
    State.yDir = flat ? QStringLiteral("0") : QStringLiteral("-1");
    State.zDir = flat ? QStringLiteral("-1") : QStringLiteral("0");
}

void TCircleDialog::BindNormal()
{
    auto* c1 = dynamic_cast<TDCircle1P*>(Circle());
    if (!c1)
        return;
    const TPage& page = *Page();
    // A selected line wins. Otherwise, when Selected<TDPoint>(2) yields a point, the points from
    // indices 1 and 2 define the normal.
    if (TDLine* line = page.Selected<TDLine>(1)) {
        c1->SetVector1(line);
        // A line alone gives the direction, so any earlier second point is dropped.
        c1->Vector2.Reset();
    } else if (TDPoint* p2 = page.Selected<TDPoint>(2)) {
        c1->SetVector1(page.Selected<TDPoint>(1));
        c1->Vector2.Reset(p2);
    } else {
        Message(kBindNormal);
        return;
    }
    c1->DirectionIsLine = true;
    ChangedAtOnce();
    ShowNormalSources();
    State.NormalIsLine = true;
}

void TCircleDialog::BindUp()
{
    auto* c1 = dynamic_cast<TDCircle1P*>(Circle());
    if (!c1)
        return;
    const TPage& page = *Page();
    // A selected line becomes the up vector, and its text is shown at once.
    if (TDLine* line = page.Selected<TDLine>(1)) {
        c1->VectorUp.Reset(line);
        State.UpText = line->Text();
    } else if (TDPoint* p2 = page.Selected<TDPoint>(2)) {
        c1->SetVector1(page.Selected<TDPoint>(1));
        c1->Vector2.Reset(p2);
        ShowNormalSources();
    } else {
        Message(kBindNormal);
        return;
    }
    ChangedAtOnce();
}

void TCircleDialog::UnbindUp()
{
    // Only an existing up vector counts as a change; the shown text is cleared either way.
    if (auto* c1 = dynamic_cast<TDCircle1P*>(Circle()); c1 && c1->VectorUp.Get()) {
        c1->VectorUp.Reset();
        ChangedAtOnce();
    }
    State.UpText.clear();
}

// --- committing

bool TCircleDialog::Commit(bool close)
{
    if (!Refresh() || !Page())
        return false;
    TDCircle* circle = Circle();
    const TCircleDialogState& s = State;
    // The centre angle is automatic only where its checkbox is visible, that is, for three-point
    // and rotation circles.
    const bool angleAuto = s.CenterAngAutoVisible && s.CenterAngAuto;
    if (!angleAuto && s.EditCenterAng->Text.isEmpty()) {
        Message(QStringLiteral("未输入圆心角"));
        return false;
    }
    if (s.EditStarAng->Text.isEmpty()) {
        Message(QStringLiteral("未输入起点角"));
        return false;
    }
    if (s.EditInnerRadius->Text.isEmpty()) {
        Message(QStringLiteral("未输入内径"));
        return false;
    }
    if (!s.PointCountAuto && s.PointCountText.isEmpty()) {
        Message(QStringLiteral("未输入样本数"));
        return false;
    }
    // An automatic count with an empty field keeps the stored count.
    const std::optional<int> count = s.PointCountText.isEmpty()
                                         ? std::optional<int>(circle->PointCount)
                                         : ParseInteger(s.PointCountText);
    // A count that is no integer ends the commit before anything is written.
    if (!count)
        return false;
    // Fewer than one sample would draw no circle at all.
    if (*count < 1 && !s.PointCountAuto) {
        Message(QStringLiteral("样本数至少为1"));
        return false;
    }
    TVector4f normal;
    auto* c1 = dynamic_cast<TDCircle1P*>(circle);
    auto* c2 = dynamic_cast<TDCircle2P*>(circle);
    if (s.AClass == TCircleDialogClass::Circle1P) {
        if (s.REnabled && s.EditFormuR->Text.isEmpty()) {
            Message(QStringLiteral("未输入半径"));
            return false;
        }
        // A typed normal is checked here; a bound normal only needs a resolvable Vector1.
        if (!s.NormalIsLine) {
            const std::pair<const QString*, const char*> parts[] = {
                {&s.xDir, "未输入法向量x"}, {&s.yDir, "未输入法向量y"}, {&s.zDir, "未输入法向量z"}};
            for (const auto& [text, message] : parts)
                if (text->isEmpty()) {
                    Message(QString::fromUtf8(message));
                    return false;
                }
            float v[3];
            for (int i = 0; i < 3; ++i) {
                const std::optional<double> value = ParseFloat(*parts[i].first);
                if (!value)
                    return false;
                v[i] = float(*value);
            }
            normal = TVector4f(v[0], v[1], v[2], 0);
            // A zero normal gives no plane for the circle.
            if (normal.toVector3D().length() == 0) {
                Message(QStringLiteral("法向量不能为零向量"));
                return false;
            }
        } else if (!c1 || !c1->Vector1()) {
            Message(QStringLiteral("未绑定法向量"));
            return false;
        }
    } else if (s.AClass == TCircleDialogClass::Circle2P && s.TurnAngEdit->Text.isEmpty()) {
        const TDPoint* centre = c2 ? c2->Center() : nullptr;
        const TDPoint* control = c2 ? c2->ControlPoint() : nullptr;
        // The axis is named by its points; centre A and control B give "输入绕直线AB转动的角".
        Message(QStringLiteral("输入绕直线") + (centre ? centre->Text() : QString()) +
                (control ? control->Text() : QString()) + QStringLiteral("转动的角"));
        return false;
    }
    // The formula texts the circle will evaluate, in the order of the fields.
    const TTextFieldPtr* formulas[] = {
        angleAuto ? nullptr : &s.EditCenterAng, &s.EditStarAng, &s.EditInnerRadius,
        s.AClass == TCircleDialogClass::Circle1P && c1 && s.REnabled ? &s.EditFormuR : nullptr,
        s.AClass == TCircleDialogClass::Circle2P && c2 ? &s.TurnAngEdit : nullptr};
    // Null entries are fields that this kind of circle does not use. Any failing formula aborts
    // before BeginCommit, so the circle stays untouched.
    for (const TTextFieldPtr* field : formulas)
        if (field && !CheckFormula((*field)->Text))
            return false;

    TPage& page = *Page();
    BeginCommit();
    circle->PointCountAuto = s.PointCountAuto;
    circle->PointCount = *count;
    circle->StarAngStr = s.EditStarAng->Text;
    circle->InnerRadiusStr = s.EditInnerRadius->Text;
    switch (s.AClass) {
    case TCircleDialogClass::Circle1P:
        // A circle whose radius comes from a measurement keeps its radius source.
        if (c1 && s.REnabled) {
            c1->RStr = s.EditFormuR->Text;
            double r = 0;
            // The radius value is replaced only when the formula evaluates to a finite number;
            // otherwise R keeps its previous value while RStr takes the new text.
            if (TDCaculate::CaculateALLParam(page, c1->RStr, r) && std::isfinite(r))
                c1->R = r;
        }
        circle->CenterAngStr = s.EditCenterAng->Text;
        if (c1) {
            // The normal as shown is rounded: it is set only when it is typed anew (or was
            // bound to a line until now).
            const bool typed = s.xDir != FShownDir[0] || s.yDir != FShownDir[1] ||
                               s.zDir != FShownDir[2] || c1->DirectionIsLine;
            c1->DirectionIsLine = s.NormalIsLine;
            if (!s.NormalIsLine && typed)
                c1->SetDirection(TVector4f(normal.toVector3D().normalized(), 0));
        }
        break;
    case TCircleDialogClass::Circle2P:
        if (c2)
            c2->TurnAngStr = s.TurnAngEdit->Text;
        circle->CenterAngStr = s.EditCenterAng->Text;
        break;
    case TCircleDialogClass::Circle3P:
    case TCircleDialogClass::CircleRotate:
        // Only a three-point circle stores the automatic flag. A rotation circle still skips its
        // angle text while the flag is on, so CenterAngStr keeps its old value.
        if (s.AClass == TCircleDialogClass::Circle3P)
            circle->DefaultCenterAng = s.CenterAngAuto;
        if (!s.CenterAngAuto)
            circle->CenterAngStr = s.EditCenterAng->Text;
        break;
    }
    page.UpdateProperty();
    page.Draw();
    // "应用" records no undo step; what it changed is to save all the same, and closing the
    // dialog keeps it as a step. "确定" records its step when it or an earlier "应用" changed
    // the page.
    if (close) {
        RecordCommit(KeptNote());
        Close();
    } else {
        ChangedAtOnceIfChanged();
    }
    return true;
}
