/*
 * Presenters of the move and rotation dialogs. TMoveDialog has three modes in FAddMode: copies
 * that follow the selected objects, free copies, and editing one TDPointTranslate. Commit checks
 * the active tab, then one Do method parses the polar, rectangular or vector offset and changes
 * the page inside a suspended history. TRotateDialog either sets a TDPointRotate's angle and
 * factor in place or adds rotated copies about a centre or an axis, up to a clamped count. Objects
 * are held through weak handles, and Refresh closes an edit dialog whose object has gone.
 */
#include "dialogs/TransformDialogs.h"

#include "dialogs/TransformCopies.h"

#include "codec/ValueText.h"
#include "document/History.h"
#include "objects/constructions/ConstructedPoints.h"
#include "objects/constructions/SpacePoints.h"
#include "objects/points/Line2P.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <set>

namespace {

// The polar form of the following and edited copies uses this value of π.
constexpr double kPi7 = 3.1415926;
// Offsets and the polar form are shown to this many decimals.
constexpr int kMoveDecimals = 2;
// The scale factor of an edited rotated point is shown to this many decimals.
constexpr int kFactorDecimals = 3;
// Stands in for a zero △x when the polar angle is shown.
constexpr float kTinyDx = 0.00001f;

// Rounds with RoundTo, then formats with FloatToText.
QString Rounded(double v, int decimals)
{
    return FloatToText(RoundTo(v, decimals));
}

// The objects obj is built on, for the point kinds a vector may lead through.
std::vector<TShapeObj*> Sources(TShapeObj* obj)
{
    if (auto* t = dynamic_cast<TDPointTranslate*>(obj))
        return {t->Sourse.Get(), t->Vector1(), t->Vector2.Get()};
    if (auto* r = dynamic_cast<TDPointRotate*>(obj))
        return {r->Sourse.Get(), r->Center.Get()};
    if (auto* m = dynamic_cast<TDPointReflect*>(obj))
        return {m->FSourse.Get(), m->FReflect.Get()};
    if (auto* l = dynamic_cast<TDLine2P*>(obj))
        return {l->StarPoint(), l->EndPoint()};
    return {};
}

} // namespace

// --- move dialog

const QString TMoveDialog::kDynamic = QStringLiteral("动态跟踪对象");
const QString TMoveDialog::kFree = QStringLiteral("自由对象");
const QString TMoveDialog::kEdit = QStringLiteral("编辑对象");

TMoveDialog::TMoveDialog(TDialogServices& services) : TDialogPresenter(services) {}

TDPointTranslate* TMoveDialog::PointTranslate() const
{
    return Resolve(FPoint);
}

TShapeObj* TMoveDialog::VectorA() const
{
    return Resolve(FVectorA);
}

TDPoint* TMoveDialog::VectorB() const
{
    return Resolve(FVectorB);
}

void TMoveDialog::SaveSelectedToList()
{
    // The selection is kept as weak handles, so objects deleted before OK are dropped at commit.
    FSelectList.clear();
    if (const TPage* page = Page())
        for (TShapeObj* obj : page->SelectList)
            FSelectList.emplace_back(obj);
}

void TMoveDialog::EditRotateTranslate(TDPointTranslate* APoint)
{
    // The state is reset on every showing, so nothing from an earlier use is left in it.
    State = TMoveDialogState{};
    FPoint.Reset(APoint);
    if (!APoint) {
        FAddMode = kDynamic;
        SaveSelectedToList();
        // With A alone selected the label reads 相对于A对象以下面方式平移：, and with several it uses 等对象.
        if (!FSelectList.empty())
            State.SourceLabel =
                QStringLiteral("相对于") + FSelectList.front()->Text() +
                (FSelectList.size() == 1 ? QStringLiteral("对象以下面方式平移：")
                                         : QStringLiteral("等对象以下面方式平移："));
        State.Caption = QStringLiteral("加平移（旋转）点");
        return;
    }
    FAddMode = kEdit;
    State.Caption = QStringLiteral("编辑平移（旋转）点");
    State.Button1 = QStringLiteral("修改");
    State.CheckBox1Enabled = false;
    const TDPoint* source = APoint->Sourse.Get();
    State.SourceLabel = APoint->Text() + QStringLiteral("相对于") +
                        (source ? source->Text() : QString()) +
                        QStringLiteral("点以下面方式平移：");
    // A point that follows a vector opens on the vector tab, showing the line or both end points;
    // the offset texts keep their defaults.
    if (TShapeObj* start = APoint->Vector1()) {
        State.Tab = TMoveTab::Vector;
        FVectorA.Reset(start);
        FVectorB.Reset(APoint->Vector2.Get());
        if (dynamic_cast<TDLine*>(start)) {
            State.Vector = TMoveVector::Line;
            State.ButtonLine = start->Text();
        } else {
            State.Vector = TMoveVector::TwoPoints;
            State.ButtonA = start->Text();
            if (const TDPoint* end = VectorB())
                State.ButtonB = end->Text();
        }
        return;
    }
    State.xEdit = Rounded(APoint->dx, kMoveDecimals);
    State.yEdit = Rounded(APoint->dy, kMoveDecimals);
    State.zEdit = Rounded(APoint->dz, kMoveDecimals);
    // The polar form is offered only on a 2D page.
    State.PolarVisible = Page() && Page()->is2D();
    const float dx = float(APoint->dx);
    const float dy = float(APoint->dy);
    // A zero dx is replaced by kTinyDx, and π is added when dx < 0 to reach the left half-plane.
    // For example, dx = −3, dy = 3 gives atan(−1) = −45°, plus 180° = 135°; dx = 0, dy = 2 shows
    // 90 after rounding.
    float angle = std::atan(dy / (dx == 0 ? kTinyDx : dx));
    if (dx < 0)
        angle += std::numbers::pi_v<float>;
    State.Edit1 = Rounded(angle * 180.0f / std::numbers::pi_v<float>, kMoveDecimals);
    // The distance is the length in the plane only, e.g. (3, 4) gives 5; dz is not part of it.
    State.Edit2 = Rounded(std::sqrt(dx * dx + dy * dy), kMoveDecimals);
}

void TMoveDialog::AddRotateTranslateFree()
{
    State = TMoveDialogState{};
    FPoint.Reset(nullptr);
    FAddMode = kFree;
    State.Caption = QStringLiteral("添加平移对象（自由对象）");
    // When the page's YUp is set, the default offset of 3 goes to △y, otherwise to △z.
    const bool yUp = Page() && Page()->YUp;
    State.xEdit = QStringLiteral("0");
    State.yEdit = yUp ? QStringLiteral("3") : QStringLiteral("0");
    State.zEdit = yUp ? QStringLiteral("0") : QStringLiteral("3");
    State.VectorVisible = false;
    State.Modal = true;
    SaveSelectedToList();
}

// Walks the Sources links from obj, depth first; seen keeps cycles and shared sources from being
// walked twice. Answers true once the edited point is reached, since binding such an object would
// make the point depend on itself.
bool TMoveDialog::LeadsToEdited(TShapeObj* obj) const
{
    const TDPointTranslate* edited = PointTranslate();
    // In the add modes there is no edited point, so nothing can lead to it.
    if (!edited || !obj)
        return false;
    std::set<const TShapeObj*> seen;
    std::vector<TShapeObj*> open{obj};
    while (!open.empty()) {
        TShapeObj* o = open.back();
        open.pop_back();
        if (!o || !seen.insert(o).second)
            continue;
        if (o == edited)
            return true;
        for (TShapeObj* source : Sources(o))
            open.push_back(source);
    }
    return false;
}

TDPoint* TMoveDialog::VectorPoint()
{
    TDPoint* point = Page() ? Page()->Selected<TDPoint>(1) : nullptr;
    if (!point) {
        Message(QStringLiteral("请在画板中选择一点"));
        return nullptr;
    }
    if (LeadsToEdited(point)) {
        Message(QStringLiteral("不可相对于自身"));
        return nullptr;
    }
    return point;
}

void TMoveDialog::BindA()
{
    if (TDPoint* point = VectorPoint()) {
        FVectorA.Reset(point);
        // Binding either end switches the vector kind to two points.
        State.ButtonA = point->Text();
        State.Vector = TMoveVector::TwoPoints;
    }
}

void TMoveDialog::BindB()
{
    if (TDPoint* point = VectorPoint()) {
        FVectorB.Reset(point);
        State.ButtonB = point->Text();
        State.Vector = TMoveVector::TwoPoints;
    }
}

void TMoveDialog::BindLine()
{
    // The first selected line is taken; its kind is not checked further.
    TDLine* line = Page() ? Page()->Selected<TDLine>(1) : nullptr;
    if (!line) {
        Message(QStringLiteral("请在画板中选择一条线段"));
        return;
    }
    if (LeadsToEdited(line)) {
        Message(QStringLiteral("不可相对于自身"));
        return;
    }
    FVectorA.Reset(line);
    State.ButtonLine = line->Text();
    State.Vector = TMoveVector::Line;
}

bool TMoveDialog::Refresh()
{
    if (Closed())
        return false;
    // Only the edit mode depends on its point; the add modes stay open.
    if (FAddMode == kEdit && !PointTranslate())
        Close();
    return !Closed();
}

// Only empty texts and the vector bindings are checked here; the numbers are parsed later in
// PolarOffset and RectOffset.
bool TMoveDialog::InputValidCheck()
{
    const auto fail = [this](const char* text) {
        Message(QString::fromUtf8(text));
        return false;
    };
    switch (State.Tab) {
    case TMoveTab::Polar:
        if (State.Edit1.isEmpty())
            return fail("未输入角度");
        if (State.Edit2.isEmpty())
            return fail("未输入距离");
        return true;
    case TMoveTab::Rect:
        if (State.xEdit.isEmpty())
            return fail("未输入△x");
        if (State.yEdit.isEmpty())
            return fail("未输入△y");
        if (State.zEdit.isEmpty())
            return fail("未输入△z");
        return true;
    case TMoveTab::Vector:
        switch (State.Vector) {
        case TMoveVector::TwoPoints:
            // Checked with dynamic_cast because FVectorA may still hold a line from an earlier
            // line binding.
            if (!dynamic_cast<TDPoint*>(VectorA()))
                return fail("未选择定向量起点");
            if (!VectorB())
                return fail("未选定向量终点");
            break;
        case TMoveVector::Line:
            if (!dynamic_cast<TDLine*>(VectorA()))
                return fail("未选定线段");
            break;
        case TMoveVector::None:
            return fail("未选择向量");
        }
        // A vector built on the edited point would make it follow itself.
        if (LeadsToEdited(VectorA()) ||
            (State.Vector == TMoveVector::TwoPoints && LeadsToEdited(VectorB())))
            return fail("不可相对于自身");
        return true;
    }
    return true;
}

// pi converts degrees to radians: angle 90 and distance 2 give about (0, 2).
std::optional<std::pair<float, float>> TMoveDialog::PolarOffset(double pi)
{
    const auto a = ParseFloat(State.Edit1);
    if (!a)
        return std::nullopt;
    const auto d = ParseFloat(State.Edit2);
    if (!d)
        return std::nullopt;
    const float angle = float(*a);
    const float dist = float(*d);
    return std::pair{float(std::cos(angle * pi / 180) * dist),
                     float(std::sin(angle * pi / 180) * dist)};
}

// The texts are parsed in x, y, z order, and the first one that fails ends it.
std::optional<std::array<float, 3>> TMoveDialog::RectOffset()
{
    std::array<float, 3> v{};
    const QString* texts[] = {&State.xEdit, &State.yEdit, &State.zEdit};
    for (int i = 0; i < 3; ++i) {
        const auto value = ParseFloat(*texts[i]);
        if (!value)
            return std::nullopt;
        v[std::size_t(i)] = float(*value);
    }
    return v;
}

// Refresh runs before the checks, so an edited point that has gone closes the dialog.
bool TMoveDialog::Commit()
{
    if (!Refresh() || !Page())
        return false;
    if (!InputValidCheck())
        return false;
    if (FAddMode == kEdit)
        return DoEditRotateTraslate();
    return FAddMode == kFree ? DoAddRotateTranslateFree() : DoAddRotateTranslateDynamic();
}

bool TMoveDialog::DoAddRotateTranslateDynamic()
{
    TPage& page = *Page();
    std::vector<TShapeObj*> sources;
    // Selected objects that have left the page since the dialog was shown are dropped.
    for (const TShapeRef<TShapeObj>& ref : FSelectList)
        if (TShapeObj* obj = Resolve(ref))
            sources.push_back(obj);
    if (sources.empty()) {
        Message(QStringLiteral("未选择可平移对象"));
        return false;
    }
    std::array<float, 3> offset{};
    TShapeObj* vectorA = nullptr;
    TDPoint* vectorB = nullptr;
    // The polar tab uses kPi7. The vector tab leaves the offset at zero and passes the vector ends
    // instead.
    if (State.Tab == TMoveTab::Polar) {
        const auto polar = PolarOffset(kPi7);
        if (!polar)
            return false;
        offset = {polar->first, polar->second, 0};
    } else if (State.Tab == TMoveTab::Rect) {
        const auto rect = RectOffset();
        if (!rect)
            return false;
        offset = *rect;
    } else {
        vectorA = VectorA();
        // vectorB is passed only for a two-point vector; a line vector passes null.
        vectorB = State.Vector == TMoveVector::TwoPoints ? VectorB() : nullptr;
    }
    THistory& history = Services().History();
    int added = 0;
    {
        THistory::TSuspend suspend(history);
        added = AddTranslatedCopies(page, sources, offset[0], offset[1], offset[2], State.CheckBox1,
                                    vectorA, vectorB);
        page.UpdateProperty();
        page.Draw();
    }
    // Nothing copied is nothing to undo.
    if (added > 0)
        RecordCommit(QStringLiteral("添加") + FAddMode);
    // Returns true without closing the dialog.
    return true;
}

bool TMoveDialog::DoAddRotateTranslateFree()
{
    TPage& page = *Page();
    std::array<float, 3> offset{};
    // The free dialog has no vector tab: any tab other than Rect is read as polar, using
    // std::numbers::pi.
    if (State.Tab == TMoveTab::Rect) {
        const auto rect = RectOffset();
        if (!rect)
            return false;
        offset = *rect;
    } else {
        const auto polar = PolarOffset(std::numbers::pi);
        if (!polar)
            return false;
        offset = {polar->first, polar->second, 0};
    }
    THistory& history = Services().History();
    int added = 0;
    {
        THistory::TSuspend suspend(history);
        added = AddFreeCopies(page, offset[0], offset[1], offset[2], State.CheckBox1);
        page.UpdateProperty();
        page.Draw();
    }
    if (added > 0)
        RecordCommit(QStringLiteral("添加") + FAddMode);
    return true;
}

bool TMoveDialog::DoEditRotateTraslate()
{
    TPage& page = *Page();
    TDPointTranslate* point = PointTranslate();
    // On the vector tab, offset stays unused.
    std::array<float, 3> offset{};
    if (State.Tab == TMoveTab::Polar) {
        const auto polar = PolarOffset(kPi7);
        if (!polar)
            return false;
        offset = {polar->first, polar->second, 0};
    } else if (State.Tab == TMoveTab::Rect) {
        const auto rect = RectOffset();
        if (!rect)
            return false;
        offset = *rect;
    }
    THistory& history = Services().History();
    {
        BeginCommit();
        THistory::TSuspend suspend(history);
        if (State.Tab == TMoveTab::Vector) {
            // On the vector tab only the vector is replaced; dx, dy and dz keep their old values.
            point->SetVector1(VectorA());
            if (State.Vector == TMoveVector::TwoPoints)
                point->Vector2.Reset(VectorB());
        } else {
            point->dx = offset[0];
            point->dy = offset[1];
            point->dz = offset[2];
            // With Vector1 cleared, the offsets apply, and the next edit opens without the vector
            // tab.
            point->SetVector1(nullptr);
        }
        page.UpdateProperty();
        page.Draw();
    }
    // FAddMode is kEdit here, so the label reads 添加编辑对象.
    RecordCommit(QStringLiteral("添加") + FAddMode);
    Close();
    return true;
}

// --- rotation dialog

TRotateDialog::TRotateDialog(TDialogServices& services) : TDialogPresenter(services) {}

TDPointRotate* TRotateDialog::Rotater() const
{
    return Resolve(FRotater);
}

TShapeObj* TRotateDialog::Center() const
{
    return Resolve(FCenter);
}

void TRotateDialog::EditPointRotate(TDPointRotate* APointRotate, TShapeObj* ACenter)
{
    State = TRotateDialogState{};
    FRotater.Reset(APointRotate);
    FEditing = APointRotate != nullptr;
    // An edited rotated point brings its own centre; ACenter is used only when adding.
    FCenter.Reset(APointRotate ? APointRotate->Center.Get() : ACenter);
    // A line as centre means rotation about an axis; this picks the message shown when the centre
    // is missing.
    FAxis = dynamic_cast<TDLine*>(FCenter.Get()) != nullptr;
    const QString centre = FCenter.Get() ? FCenter.Get()->Text() : QString();
    if (!APointRotate) {
        State.Label1 = QStringLiteral("添加绕") + centre + QStringLiteral("旋转的点");
        return;
    }
    State.Button1 = QStringLiteral("修改");
    State.Edit1 = FloatToText(APointRotate->Ang);
    State.Edit2 = Rounded(APointRotate->k, kFactorDecimals);
    const TDPoint* source = APointRotate->Sourse.Get();
    State.Label1 = QStringLiteral("修改") + (source ? source->Text() : QString()) +
                   QStringLiteral("绕") + centre + QStringLiteral("旋转的点") +
                   APointRotate->Text();
}

bool TRotateDialog::Refresh()
{
    if (Closed())
        return false;
    if (FEditing && !Rotater())
        Close();
    return !Closed();
}

bool TRotateDialog::Commit()
{
    if (!Refresh() || !Page())
        return false;
    TPage& page = *Page();
    // All three texts are checked for emptiness, then parsed in order; nothing changes until every
    // one passes.
    if (State.Edit1.isEmpty()) {
        Message(QStringLiteral("未输入角度"));
        return false;
    }
    if (State.Edit2.isEmpty()) {
        Message(QStringLiteral("未输入缩放比例"));
        return false;
    }
    if (State.SpinEdit1.isEmpty()) {
        Message(QStringLiteral("未输入迭代次数"));
        return false;
    }
    const auto angle = ParseFloat(State.Edit1);
    if (!angle)
        return false;
    const auto factor = ParseFloat(State.Edit2);
    if (!factor)
        return false;
    const auto count = ParseInteger(State.SpinEdit1);
    if (!count)
        return false;
    const float a = float(*angle);
    const float k = float(*factor);

    // Editing changes the existing point's angle and factor in place, without the copy pass and
    // without closing the dialog.
    if (FEditing) {
        TDPointRotate* rotater = Rotater();
        rotater->Ang = a;
        rotater->k = k;
        // No undo step, but a change to save.
        page.MarkModified();
        page.Draw();
        return true;
    }
    TShapeObj* centre = Center();
    if (!centre) {
        Message(FAxis ? QStringLiteral("先标识一条直线为轴") : QStringLiteral("先标识一点为中心"));
        return false;
    }
    // Counts outside the range are pulled to its nearest end, e.g. a count below kMinIterations
    // becomes kMinIterations.
    const int n = std::clamp(*count, kMinIterations, kMaxIterations);
    // Each copy is a page object: many of them make a slow page.
    if (n > kConfirmIterations &&
        !Services().AskOkCancel(
            QStringLiteral("每个对象将生成%1个副本，画板可能变得很慢。是否继续？").arg(n),
            State.Caption))
        return false;

    THistory& history = Services().History();
    int added = 0;
    {
        THistory::TSuspend suspend(history);
        // Passes the clamped count and the parsed angle and factor to AddRotatedCopies.
        added = AddRotatedCopies(page, centre, a, k, n);
        page.UpdateProperty();
        page.Draw();
    }
    // A pass that added nothing records no undo step, and the dialog stays open.
    if (added > 0)
        RecordCommit(QStringLiteral("添加旋转（缩放）对象"));
    return true;
}
