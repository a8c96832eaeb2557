/*
 * Implements the colour, move and show/hide animation windows. Each window holds a weak handle to
 * the animation it edits, null while creating one. Show or EditAminateMove copies the animation
 * into State and a working object list. The bind buttons change only that list, from the page's
 * selection, and RefreshLists drops listed objects that have left the page. Commit runs Refresh
 * and the checks, parses the edits, then creates or updates the animation between BeginCommit and
 * Finish with history suspended; when creating, it keeps the new handle so the next Commit edits
 * that animation instead of adding another.
 */
#include "dialogs/AminateMoreDialogs.h"

#include "codec/ValueText.h"
#include "document/History.h"
#include "objects/animation/AminateMore.h"
#include "objects/curves/Circle.h"
#include "objects/points/Line2P.h"
#include "objects/points/Point.h"
#include "objects/solids/Planes.h"
#include "objects/solids/Solids.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <typeinfo>

namespace {

// Shared by the colour and show/hide Commit checks when no controller is bound.
const QString kNoCtrl = QStringLiteral("请在画板中选择动画控制器");

// Interval ends, angles and lengths are shown with 2 decimals.
QString Shown(double value, int decimals = 2)
{
    // Rounds before formatting so an edit shows at most the given number of decimals; CtrlBound
    // uses 4 instead of the default 2.
    return FloatToText(RoundTo(value, decimals));
}

// Compares each handle with the pointer itself; the move window's Bind uses it so an object is
// listed once.
bool Listed(const TBoundObjects& list, const TShapeObj* obj)
{
    return std::ranges::any_of(list, [obj](const TShapeRef<TShapeObj>& r) { return r == obj; });
}

// Removes every entry equal to obj, so an object listed twice leaves the list completely.
void Unlist(TBoundObjects& list, const TShapeObj* obj)
{
    std::erase_if(list, [obj](const TShapeRef<TShapeObj>& r) { return r == obj; });
}

// The windows edit a TBoundObjects copy, so the animation's own list changes only when Commit
// copies back.
TBoundObjects Copy(const std::vector<TShapeRef<TShapeObj>>& from)
{
    return TBoundObjects(from.begin(), from.end());
}

// The objects a move animation moves for the bound ones, in order: a point itself, the
// points of a circle, a segment or a polygon, a solid itself; only free points (exactly
// TDPoint) and solids move, each once.
std::vector<TShapeObj*> MovedObjects(const TBoundObjects& bound)
{
    // Filled through add, which keeps the first place an object appears, in bound order: segments
    // AB and BC give A, B, C.
    std::vector<TShapeObj*> moved;
    const auto add = [&moved](TShapeObj* obj) {
        // typeid requires exactly TDPoint, so a class derived from TDPoint is refused, while
        // dynamic_cast accepts any kind of solid.
        const bool movable =
            obj && (typeid(*obj) == typeid(TDPoint) || dynamic_cast<TDSolid*>(obj));
        // Null and duplicates are dropped, so an endpoint shared by several bound shapes moves
        // once.
        if (movable && std::ranges::find(moved, obj) == moved.end())
            moved.push_back(obj);
    };
    for (const TShapeRef<TShapeObj>& r : bound) {
        TShapeObj* obj = r.Get();
        // A two-point circle moves through its centre and control point, never as itself.
        if (auto* c2 = dynamic_cast<TDCircle2P*>(obj)) {
            add(c2->Center());
            add(c2->ControlPoint());
        } else if (auto* c3 = dynamic_cast<TDCircle3P*>(obj)) {
            // A three-point circle moves through its three defining points.
            for (int i = 0; i < 3; ++i)
                add(c3->Point(i));
        } else if (auto* line = dynamic_cast<TDLine2P*>(obj)) {
            add(line->StarPoint());
            add(line->EndPoint());
        } else if (auto* plane = dynamic_cast<TDPlaneNPoint*>(obj)) {
            // A polygon contributes the points held in PointD; any of them not exactly TDPoint is
            // skipped by add.
            for (const TShapeRef<TDPoint>& p : plane->PointD)
                add(p.Get());
        } else {
            // Anything else is offered as itself and kept only if it is a free point or a solid.
            add(obj);
        }
    }
    return moved;
}

} // namespace

// --- TAminateColorDialog

const QString TAminateColorDialog::Caption = QStringLiteral("添加颜色动画");
const QString TAminateColorDialog::ObjPrompt = QStringLiteral("在画板中选择对象后绑定");

const QStringList& TAminateColorDialog::Transparencies()
{
    // Thirteen steps from 0% to 100%; the alpha edits take their texts from TransparencyText.
    static const QStringList list = {"0%",  "5%",  "10%", "20%", "30%", "40%", "50%",
                                     "60%", "70%", "80%", "90%", "95%", "100%"};
    return list;
}

TDAminateColor* TAminateColorDialog::AminateColor() const
{
    return Resolve(FAminateColor);
}

TShapeObj* TAminateColorDialog::Edited() const
{
    return AminateColor();
}

// The controller binding is cleared first so a controller from the last use does not carry over
// into this one.
void TAminateColorDialog::Show(TDAminateColor* animation)
{
    FAminateColor.Reset(animation);
    FEditing = animation != nullptr;
    FAminateCtrl.Reset();
    State.ObjText = ObjPrompt;
    TPage* page = Page();
    if (!page)
        return;
    // The first selected object supplies Color1 and both alpha texts; when editing, the
    // animation's own values below replace them.
    if (TShapeObj* first = page->Selected<TShapeObj>(1)) {
        State.Color1 = first->BrushColor();
        State.Alpha1 = State.Alpha2 = TDAminateColor::TransparencyText(first->Alpha());
    }
    if (!animation)
        return;
    // The edited animation is deselected on the page.
    animation->SetSelected(false);
    State.EditMin = Shown(animation->MinValue);
    State.EditMax = Shown(animation->MaxValue);
    // BindCtrl runs only if the controller still resolves; otherwise the window stays unbound and
    // Commit refuses with kNoCtrl.
    if (TDAminateCtrl* ctrl = Resolve(animation->AminateCtrl))
        BindCtrl(ctrl);
    State.AminColor = animation->AminColor;
    State.AminAlpha = animation->AminAlpha;
    State.Color1 = animation->Color1;
    State.Color2 = animation->Color2;
    // The window works on a copy, so the animation keeps its objects until Commit.
    SelectList = Copy(animation->AminateObj);
    ShowList();
    State.LineColor = animation->AminateLineColor;
    State.BrushColor = animation->AminateBrushColor;
    State.FontColor = animation->AminateFontColor;
    State.Alpha1 = TDAminateColor::TransparencyText(animation->Alpha1);
    State.Alpha2 = TDAminateColor::TransparencyText(animation->Alpha2);
}

// Selected page objects in page order, leaving out controllers and colour animations.
std::vector<TShapeObj*> TAminateColorDialog::Selection() const
{
    std::vector<TShapeObj*> found;
    if (TPage* page = Page())
        for (TShapeObj* obj : page->Objects())
            if (obj->Selected() && !dynamic_cast<TDAminateCtrl*>(obj) &&
                !dynamic_cast<TDAminateColor*>(obj))
                found.push_back(obj);
    return found;
}

// The size is compared before and after pruning, so the text is rebuilt only when something was
// dropped.
void TAminateColorDialog::RefreshLists()
{
    const std::size_t n = SelectList.size();
    if (TPage* page = Page())
        page->DeleteUnValidFromList(SelectList);
    if (SelectList.size() != n)
        ShowList();
}

void TAminateColorDialog::ShowList()
{
    const QString text = ListText(SelectList, QStringLiteral(","));
    State.ObjText = text.isEmpty() ? ObjPrompt : text;
}

// Replaces the list with the current selection; AddBind appends instead.
void TAminateColorDialog::Bind()
{
    if (Closed())
        return;
    SelectList.clear();
    AddBind();
}

void TAminateColorDialog::AddBind()
{
    if (Closed())
        return;
    // Appends without checking whether an object is already listed; RemoveBind later removes every
    // copy of it.
    for (TShapeObj* obj : Selection())
        SelectList.emplace_back(obj);
    ShowList();
}

void TAminateColorDialog::RemoveBind()
{
    if (Closed())
        return;
    for (TShapeObj* obj : Selection())
        Unlist(SelectList, obj);
    ShowList();
}

// Checks run in a fixed order and stop at the first failure: end value, start value, controller,
// objects, colour targets, then numbers.
bool TAminateColorDialog::Commit()
{
    if (!Refresh())
        return false;
    if (State.EditMax.isEmpty()) {
        Message(QStringLiteral("请输入终止值"));
        return false;
    }
    if (State.EditMin.isEmpty()) {
        Message(QStringLiteral("请输入起始值"));
        return false;
    }
    TDAminateCtrl* ctrl = AminateCtrl();
    if (!ctrl) {
        Message(kNoCtrl);
        return false;
    }
    // Rebuilds the object text before the emptiness check, so the window shows the prompt when the
    // list is empty.
    ShowList();
    if (SelectList.empty()) {
        Message(QStringLiteral("请在画板中选择动画对象并绑定"));
        return false;
    }
    // At least one of line, fill or font colour must be animated.
    if (!State.LineColor && !State.BrushColor && !State.FontColor) {
        Message(QStringLiteral("线条或填充或文本颜色动画至少选择一个"));
        return false;
    }
    // A text Number refuses makes Commit return false here without a message of its own.
    const std::optional<double> min = Number(State.EditMin);
    if (!min)
        return false;
    const std::optional<double> max = Number(State.EditMax);
    if (!max)
        return false;
    // When GetAlpha refuses a text, one trailing % is stripped before reporting: "abc%" is
    // reported as "abc".
    const auto alpha = [this](const QString& text) -> std::optional<double> {
        if (std::optional<double> a = TDAminateColor::GetAlpha(text))
            return a;
        QString number = text;
        if (number.endsWith(u'%'))
            number.chop(1);
        Message(NotANumberText(number));
        return std::nullopt;
    };
    const std::optional<double> alpha1 = alpha(State.Alpha1);
    if (!alpha1)
        return false;
    const std::optional<double> alpha2 = alpha(State.Alpha2);
    if (!alpha2)
        return false;

    TPage& page = *Page();
    THistory& history = Services().History();
    QString verb = QStringLiteral("修改");
    TDAminateColor* animation = AminateColor();
    {
        // The inner scope ends suspend's lifetime before Finish runs, so the changes made in it
        // are finished under one name.
        BeginCommit();
        THistory::TSuspend suspend(history);
        // A new animation is built on this controller and added to the page, and its handle is
        // kept so that verb becomes "添加".
        if (!animation) {
            animation = new TDAminateColor(&page, ctrl);
            page.Add(animation);
            FAminateColor.Reset(animation);
            verb = QStringLiteral("添加");
        }
        animation->AminColor = State.AminColor;
        animation->AminAlpha = State.AminAlpha;
        animation->MinValue = *min;
        animation->MaxValue = *max;
        animation->Color1 = State.Color1;
        animation->Color2 = State.Color2;
        animation->Alpha1 = *alpha1;
        animation->Alpha2 = *alpha2;
        animation->AminateCtrl.Reset(ctrl);
        // The object list and its "-"-joined text form are both written from the same SelectList.
        animation->AminateObj = Copy(SelectList);
        animation->AminateObjData = page.PointArrayToString(SelectList, QStringLiteral("-"));
        animation->AminateLineColor = State.LineColor;
        animation->AminateBrushColor = State.BrushColor;
        animation->AminateFontColor = State.FontColor;
        animation->UpdateProperty();
        animation->Draw();
    }
    // The finish text is the verb, "颜色动画" and the animation's name.
    Finish(verb + QStringLiteral("颜色动画") + animation->Text());
    return true;
}

// --- TAminateMoveDialog

const QString TAminateMoveDialog::Caption = QStringLiteral("编辑平移（旋转）点");
const QString TAminateMoveDialog::ObjPrompt = QStringLiteral("画板中选择后绑定");

// The controller prompt for this window, which also offers to create a new controller.
QString TAminateMoveDialog::CtrlPrompt() const
{
    return QStringLiteral("在画板中选择或新增");
}

TDAminateMove* TAminateMoveDialog::AminateMove() const
{
    return Resolve(FAminateMove);
}

TShapeObj* TAminateMoveDialog::Edited() const
{
    return AminateMove();
}

// Besides pruning the list, resets a vector button to "绑定" once its object is gone; the line
// button shares VectorA with start point A.
void TAminateMoveDialog::RefreshLists()
{
    const std::size_t n = SelectList.size();
    if (TPage* page = Page())
        page->DeleteUnValidFromList(SelectList);
    if (SelectList.size() != n)
        ShowList();
    if (!Resolve(VectorA))
        State.ButtonA = State.ButtonLine = QStringLiteral("绑定");
    if (!Resolve(VectorB))
        State.ButtonB = QStringLiteral("绑定");
}

void TAminateMoveDialog::ShowList()
{
    const QString text = ListText(SelectList, QStringLiteral(","));
    State.ObjText = text.isEmpty() ? ObjPrompt : text;
}

void TAminateMoveDialog::EditAminateMove(TDAminateMove* animation)
{
    FAminateMove.Reset(animation);
    FEditing = animation != nullptr;
    FAminateCtrl.Reset();
    State.ObjText = ObjPrompt;
    if (!animation || !Page())
        return;
    if (TDAminateCtrl* ctrl = Resolve(animation->AminateCtrl))
        BindCtrl(ctrl);
    State.EditMin = Shown(animation->MinValue);
    State.EditMax = Shown(animation->MaxValue);
    SelectList = Copy(animation->AminateObj);
    ShowList();
    // Vector mode is restored only when isVectorMove holds and the start object is still on the
    // page; otherwise the offsets are shown.
    if (TShapeObj* start =
            animation->isVectorMove ? Page()->HasObj(animation->Vector1()) : nullptr) {
        State.Tab = TAminateMoveTab::Vector;
        VectorA.Reset(start);
        VectorB.Reset(Resolve(animation->Vector2));
        // The kind follows the start object's type: a line means a one-line vector, anything else
        // a pair of points.
        if (dynamic_cast<TDLine*>(start)) {
            State.VectorKind = TAminateMoveVector::Line;
            State.ButtonLine = start->Text();
        } else {
            State.VectorKind = TAminateMoveVector::TwoPoints;
            State.ButtonA = start->Text();
            if (TDPoint* end = VectorB.Get())
                State.ButtonB = end->Text();
        }
        // Returning here leaves the offset and polar edits as they were.
        return;
    }
    State.xEdit = Shown(animation->dx);
    State.yEdit = Shown(animation->dy);
    State.zEdit = Shown(animation->dz);
    // The polar edits show only on a 2D page; the angle and distance come from dx and dy alone,
    // with dz ignored.
    State.PolarVisible = Page()->is2D();
    const auto [angle, distance] = TDAminateMove::OffsetToPolar(animation->dx, animation->dy);
    State.Edit1 = Shown(angle);
    State.Edit2 = Shown(distance);
}

// A point becomes the vector start; it replaces any line bound with BindLine, since both use
// VectorA.
void TAminateMoveDialog::BindA()
{
    TPage* page = Page();
    if (Closed() || !page)
        return;
    TDPoint* point = page->Selected<TDPoint>(1);
    if (!point) {
        Message(QStringLiteral("请在画板中选择一点"));
        return;
    }
    VectorA.Reset(point);
    State.ButtonA = point->Text();
    State.VectorKind = TAminateMoveVector::TwoPoints;
}

void TAminateMoveDialog::BindB()
{
    TPage* page = Page();
    if (Closed() || !page)
        return;
    TDPoint* point = page->Selected<TDPoint>(1);
    if (!point) {
        Message(QStringLiteral("请在画板中选择一点"));
        return;
    }
    VectorB.Reset(point);
    State.ButtonB = point->Text();
    State.VectorKind = TAminateMoveVector::TwoPoints;
}

// The line takes the VectorA slot, so the last of BindA and BindLine wins.
void TAminateMoveDialog::BindLine()
{
    TPage* page = Page();
    if (Closed() || !page)
        return;
    TDLine* line = page->Selected<TDLine>(1);
    if (!line) {
        Message(QStringLiteral("请在画板中选择一条线段"));
        return;
    }
    VectorA.Reset(line);
    State.ButtonLine = line->Text();
    State.VectorKind = TAminateMoveVector::Line;
}

// ClearBeforeBind chooses between replacing and appending; controllers, panels and objects already
// listed are skipped, and PointOnly keeps points alone.
void TAminateMoveDialog::Bind()
{
    TPage* page = Page();
    if (Closed() || !page)
        return;
    if (State.ClearBeforeBind)
        SelectList.clear();
    for (TShapeObj* obj : page->Objects())
        if (obj->Selected() && !dynamic_cast<TDAminateCtrl*>(obj) && !obj->IsPanel() &&
            !Listed(SelectList, obj) && (!State.PointOnly || obj->IsPoint()))
            SelectList.emplace_back(obj);
    ShowList();
    if (SelectList.empty())
        Message(QStringLiteral("未选中可平移对象"));
}

// Removes any selected object from the list, whatever its type.
void TAminateMoveDialog::RemoveSelected()
{
    TPage* page = Page();
    if (Closed() || !page)
        return;
    for (TShapeObj* obj : page->Objects())
        if (obj->Selected())
            Unlist(SelectList, obj);
    ShowList();
    if (SelectList.empty())
        Message(QStringLiteral("未选中可平移对象"));
}

// Needs at least one selected point, though both points and two-point segments are copied.
void TAminateMoveDialog::BindCopies()
{
    TPage* page = Page();
    if (Closed() || !page)
        return;
    if (page->SelectedCount<TDPoint>() == 0) {
        Message(QStringLiteral("请选择一个或多个点作为旋转对象。 "));
        return;
    }
    // Over the objects present when the walk began: the copies join the list behind them.
    const std::vector<TShapeObj*> objects = page->Objects();
    THistory& history = Services().History();
    {
        BeginCommit();
        THistory::TSuspend suspend(history);
        page->ClearCloneObjRefer();
        for (TShapeObj* obj : objects) {
            // Skips objects no longer on the page and unselected ones.
            if (!page->HasObj(obj) || !obj->Selected())
                continue;
            // Only points and two-point segments are copied; other selected objects stay selected
            // and are bound as they are.
            if (!dynamic_cast<TDPoint*>(obj) && !dynamic_cast<TDLine2P*>(obj))
                continue;
            // The copy is placed with no offset, and the selection passes from the original to the
            // copy, so the following Bind picks up the copies.
            if (TShapeObj* copy = page->AddCloneObj(obj, 0, 0, 0, false)) {
                copy->SetSelected(true);
                obj->SetSelected(false);
            }
        }
        page->Draw();
    }
    // The copying gets its own history entry, apart from the later Commit.
    RecordCommit(QStringLiteral("副本绑定"));
    Bind();
}

bool TAminateMoveDialog::Commit()
{
    if (!Refresh())
        return false;
    // The vector ends are read only on the vector tab; on other tabs both are null, so the
    // SetVector1 and Vector2 calls below clear the vector.
    const bool vectorTab = State.Tab == TAminateMoveTab::Vector;
    TShapeObj* vectorA = vectorTab ? Resolve(VectorA) : nullptr;
    TDPoint* vectorB = vectorTab ? Resolve(VectorB) : nullptr;
    ShowList();
    // Bound objects of which nothing can move (constructed points, say) would make an
    // animation that the page drops at once.
    const std::vector<TShapeObj*> moved = MovedObjects(SelectList);
    if (moved.empty()) {
        Message(QStringLiteral("未选择可平移对象"));
        return false;
    }
    TDAminateCtrl* ctrl = AminateCtrl();
    if (!ctrl) {
        Message(QStringLiteral("未选择动画控制器"));
        return false;
    }
    if (State.EditMin.isEmpty()) {
        Message(QStringLiteral("未输入最小值"));
        return false;
    }
    if (State.EditMax.isEmpty()) {
        Message(QStringLiteral("未输入最大值"));
        return false;
    }
    // The kind must match what is bound: two points need a point in A and an end point in B, and a
    // line needs a line in A.
    if (vectorTab) {
        const char* missing = nullptr;
        if (State.VectorKind == TAminateMoveVector::TwoPoints) {
            // A line bound before the points were chosen is no start point.
            if (!dynamic_cast<TDPoint*>(vectorA))
                missing = "未选择定向量起点";
            else if (!vectorB)
                missing = "未选定向量终点";
        } else if (State.VectorKind == TAminateMoveVector::Line) {
            if (!dynamic_cast<TDLine*>(vectorA))
                missing = "未选定线段";
            // A line alone gives the vector, so any point left in B is dropped.
            vectorB = nullptr;
        } else {
            missing = "未选择向量";
        }
        if (missing) {
            Message(QString::fromUtf8(missing));
            return false;
        }
    }
    // On the vector tab all three offsets stay zero.
    double dx = 0, dy = 0, dz = 0;
    if (State.Tab == TAminateMoveTab::Polar) {
        const std::optional<double> angle = Number(State.Edit1);
        if (!angle)
            return false;
        const std::optional<double> distance = Number(State.Edit2);
        if (!distance)
            return false;
        // Polar input gives dx and dy only; dz stays 0.
        std::tie(dx, dy) = TDAminateMove::PolarToOffset(*angle, *distance);
    } else if (State.Tab == TAminateMoveTab::Cartesian) {
        const std::optional<double> x = Number(State.xEdit);
        if (!x)
            return false;
        const std::optional<double> y = Number(State.yEdit);
        if (!y)
            return false;
        const std::optional<double> z = Number(State.zEdit);
        if (!z)
            return false;
        dx = *x, dy = *y, dz = *z;
    }
    const std::optional<double> max = Number(State.EditMax);
    if (!max)
        return false;
    const std::optional<double> min = Number(State.EditMin);
    if (!min)
        return false;

    TPage& page = *Page();
    THistory& history = Services().History();
    QString verb = QStringLiteral("修改");
    TDAminateMove* animation = AminateMove();
    {
        BeginCommit();
        THistory::TSuspend suspend(history);
        if (!animation) {
            // The constructor's offsets are written again below, as on every edit.
            animation = new TDAminateMove(&page, dx, dy, dz);
            animation->AminateCtrl.Reset(ctrl);
            page.Add(animation);
            FAminateMove.Reset(animation);
            verb = QStringLiteral("添加");
        }
        animation->dx = dx;
        animation->dy = dy;
        animation->dz = dz;
        animation->SetVector1(vectorA);
        animation->Vector2.Reset(vectorB);
        animation->MaxValue = *max;
        animation->MinValue = *min;
        animation->AminateCtrl.Reset(ctrl);
        // The objects are rebuilt from moved, not from SelectList: a bound segment AB is stored as
        // its points A and B.
        animation->AminateObj.clear();
        animation->AminateObjData.clear();
        for (TShapeObj* obj : moved)
            animation->AddAminateObj(obj);
    }
    Finish(verb + QStringLiteral("平移动画") + animation->Text());
    return true;
}

// --- TAminateVisibleDialog

const QString TAminateVisibleDialog::Caption = QStringLiteral("显隐动画");
const QString TAminateVisibleDialog::ObjPrompt = QStringLiteral("在画板选择对象后绑定");

// Returns TDAminateCtrl::Forward as this window's loop mode for a new controller.
QString TAminateVisibleDialog::NewCtrlLoopMode() const
{
    return TDAminateCtrl::Forward;
}

TDAminateVisible* TAminateVisibleDialog::AminateVisible() const
{
    return Resolve(FAminateVisible);
}

TShapeObj* TAminateVisibleDialog::Edited() const
{
    return AminateVisible();
}

// The text is set only if the ListText call changes AminateObj's size.
void TAminateVisibleDialog::RefreshLists()
{
    const std::size_t n = AminateObj.size();
    const QString names = ListText(AminateObj, QStringLiteral(","));
    if (AminateObj.size() != n)
        State.ObjText = names.isEmpty() ? ObjPrompt : names;
}

// The interval starts where GetLastAminateMaxValue says the controller's animations end and runs
// to 1: a start of 0.6 gives 0.6..1; the duration it gives is not used.
void TAminateVisibleDialog::CtrlBound()
{
    double start = 0, duration = 0;
    AminateCtrl()->GetLastAminateMaxValue(start, duration);
    State.EditActiveMin = FloatToText(RoundTo(start, 4));
    State.EditActiveMax = QStringLiteral("1");
}

void TAminateVisibleDialog::Show(TDAminateVisible* animation)
{
    FAminateVisible.Reset(animation);
    FEditing = animation != nullptr;
    FAminateCtrl.Reset();
    State.ObjText = ObjPrompt;
    TPage* page = Page();
    if (!page)
        return;
    // When creating, the first controller HasObj<TDAminateCtrl>(1, true) finds is offered through
    // SetSelectObj.
    if (!animation) {
        if (auto* first = page->HasObj<TDAminateCtrl>(1, true))
            SetSelectObj(first);
        return;
    }
    State.EditActiveMin = Shown(animation->MinValue);
    State.EditActiveMax = Shown(animation->MaxValue);
    // The stored controller is set directly, not through BindCtrl, so CtrlBound's defaults do not
    // replace the edits just filled.
    FAminateCtrl.Reset(Resolve(animation->AminateCtrl));
    AminateObj = Copy(animation->AminateObj);
    const QString names = ListText(AminateObj, QString());
    State.ObjText = names.isEmpty() ? ObjPrompt : names;
    State.Show = animation->visibleIn;
}

// AddOrJian -1 removes the selected objects; any other value adds them, skipping the controller
// and every animation, without a duplicate check.
void TAminateVisibleDialog::BindSelection(int AddOrJian, bool clear)
{
    TPage* page = Page();
    if (Closed() || !page)
        return;
    // The empty-selection check comes before clearing, so Bind with nothing selected keeps the
    // list.
    if (page->SelectList.empty()) {
        Message(QStringLiteral("请选择要显隐动画的对象。 "));
        return;
    }
    if (clear)
        AminateObj.clear();
    const TDAminateCtrl* ctrl = AminateCtrl();
    for (TShapeObj* obj : page->SelectList) {
        if (AddOrJian == -1)
            Unlist(AminateObj, obj);
        else if (obj != ctrl && !dynamic_cast<TDAminate*>(obj))
            AminateObj.emplace_back(obj);
    }
    const QString names = ListText(AminateObj, QStringLiteral(","));
    State.ObjText = names.isEmpty() ? ObjPrompt : names;
}

void TAminateVisibleDialog::Bind()
{
    BindSelection(1, true);
}

void TAminateVisibleDialog::AddBind()
{
    BindSelection(1, false);
}

void TAminateVisibleDialog::RemoveSelected()
{
    BindSelection(-1, false);
}

// Here the lower bound is checked before the upper, the reverse of the colour window.
bool TAminateVisibleDialog::Commit()
{
    if (!Refresh())
        return false;
    if (State.EditActiveMin.isEmpty()) {
        Message(QStringLiteral("请输入区间下限"));
        return false;
    }
    if (State.EditActiveMax.isEmpty()) {
        Message(QStringLiteral("请输入区间上限"));
        return false;
    }
    TDAminateCtrl* ctrl = AminateCtrl();
    if (!ctrl) {
        Message(kNoCtrl);
        return false;
    }
    ListText(AminateObj, QString());
    if (AminateObj.empty()) {
        Message(QStringLiteral("请在画板中选择显隐动画对象"));
        return false;
    }
    const std::optional<double> min = Number(State.EditActiveMin);
    if (!min)
        return false;
    const std::optional<double> max = Number(State.EditActiveMax);
    if (!max)
        return false;

    TPage& page = *Page();
    THistory& history = Services().History();
    QString verb = QStringLiteral("修改");
    TDAminateVisible* animation = AminateVisible();
    {
        BeginCommit();
        THistory::TSuspend suspend(history);
        if (!animation) {
            animation = new TDAminateVisible(&page);
            animation->AminateCtrl.Reset(ctrl);
            page.Add(animation);
            FAminateVisible.Reset(animation);
            verb = QStringLiteral("添加");
        }
        animation->MinValue = *min;
        animation->MaxValue = *max;
        // Show decides whether the objects are shown or hidden inside the interval.
        animation->visibleIn = State.Show;
        animation->AminateCtrl.Reset(ctrl);
        animation->AminateObj = Copy(AminateObj);
        // PointData holds the "-"-joined text form of the same object list.
        animation->PointData = page.PointArrayToString(AminateObj, QStringLiteral("-"));
        animation->UpdateProperty();
        animation->Draw();
    }
    Finish(verb + QStringLiteral("显隐动画") + animation->Text());
    return true;
}
