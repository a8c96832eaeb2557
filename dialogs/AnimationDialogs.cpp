/*
 * Implements the rotation, growth, trace and loop-interval dialogs. Each animation dialog holds
 * weak handles to the edited animation, its controller and its bound objects. EditAminate or Show
 * resets every handle and the State, then fills them from the animation when one is given. Picks
 * on the view and the buttons go through SetSelectObj, the Bind methods and AddCtrl, which change
 * only the handles and the shown texts. Commit checks that the dialog, page and objects are still
 * there, then validates and converts each field. Only then does it create or update the animation
 * inside a history suspension and record one step.
 */
#include "dialogs/AnimationDialogs.h"

#include "codec/ValueText.h"
#include "document/History.h"
#include "objects/animation/Aminate.h"
#include "objects/animation/AminateCtrl.h"
#include "objects/points/Line.h"
#include "objects/points/Line2P.h"
#include "objects/points/Point.h"
#include "objects/points/Trace.h"
#include "objects/solids/Revolution.h"

#include <algorithm>
#include <typeinfo>

namespace {

// Messages shared by the rotation, growth and trace commits; the trace dialog has its own text for
// a missing end value.
const QString kNoMax = QStringLiteral("请输入最大值");
const QString kNoMin = QStringLiteral("请输入起始值");
const QString kNoCtrl = QStringLiteral("请在画板中选择动画控制器");

// A point of the free class exactly, not a constructed one.
bool IsFreePoint(const TShapeObj* obj)
{
    // typeid compares the dynamic type, so any class derived from TDPoint is refused where a
    // dynamic_cast would accept it; a null obj is refused before it is dereferenced.
    return obj && typeid(*obj) == typeid(TDPoint);
}

} // namespace

// --- TAminateRotateDialog

const QString TAminateRotateState::AxisPrompt = QStringLiteral("在画板中选择直线(点)为转轴(中心)");
const QString TAminateRotateState::ObjPrompt = QStringLiteral("选择点后点或线后绑定");

const QStringList& TAminateRotateDialog::AxisItems()
{
    // BindAxisItem maps an item to the text at the same index of its own list, so both lists must
    // keep the same order and length.
    static const QStringList items = {QStringLiteral("绑定Y轴"), QStringLiteral("绑定Z轴"),
                                      QStringLiteral("绑定X轴"), QStringLiteral("原点")};
    return items;
}

void TAminateRotateDialog::EditAminate(TDAminateRotate* rotate)
{
    // Every handle and the whole State are reset before filling, so opening a new rotation after
    // an edit starts from the defaults, not from the last animation's axis, objects or controller.
    FRotate.Reset(rotate);
    FEditing = rotate != nullptr;
    State = TAminateRotateState();
    FObjects.clear();
    FAxis.Reset();
    FAminateCtrl.Reset();
    if (rotate) {
        State.EditMin = Rounded(rotate->MinValue);
        State.EditMax = Rounded(rotate->MaxValue);
        State.EditAng = Rounded(rotate->MaxAng);
        // Axis() goes through a handle and Resolve, so an axis object no longer on the page counts
        // as none; the shown text then falls back to AxisXYZ, which Commit copies from EditAxis.
        TShapeObj* axis = Resolve(TShapeRef<TShapeObj>(rotate->Axis()));
        FAxis.Reset(axis);
        State.EditAxis = axis ? axis->Text() : rotate->AxisXYZ;
        FAminateCtrl.Reset(Resolve(rotate->AminateCtrl));
        // Only bound objects that still resolve are kept, so objects deleted since the last commit
        // drop out without a message.
        for (const TShapeRef<TShapeObj>& r : rotate->AminateObj)
            if (TShapeObj* obj = Resolve(r))
                FObjects.emplace_back(obj);
        // An opened animation shows its objects' names run together.
        State.EditAminateObj = rotate->GeneratePointDataA();
    }
    // Set last, after the controller handle has its final value; for a new rotation it shows
    // CtrlText for an unbound controller.
    State.EditAminateCtrl = CtrlText();
}

// Resolves each handle at call time, so the result may be shorter than FObjects when objects have
// left the page.
std::vector<TShapeObj*> TAminateRotateDialog::AminateObj() const
{
    std::vector<TShapeObj*> objects;
    for (const TShapeRef<TShapeObj>& r : FObjects)
        if (TShapeObj* obj = Resolve(r))
            objects.push_back(obj);
    return objects;
}

void TAminateRotateDialog::SetSelectObj(TShapeObj* obj)
{
    // TakeCtrl is true only when obj was taken as the controller; any other pick is ignored by
    // this dialog.
    if (TakeCtrl(obj))
        State.EditAminateCtrl = CtrlText();
}

QString TAminateRotateDialog::NewCtrlLoopMode() const
{
    return TDAminateCtrl::Forward;
}

void TAminateRotateDialog::AddCtrl()
{
    NewCtrl();
    State.EditAminateCtrl = CtrlText();
}

void TAminateRotateDialog::BindAxis()
{
    TPage* page = Page();
    if (Closed() || !page)
        return;
    // Selected<T>(1) gives the first selected object of that kind; a line wins over a point when
    // both are selected.
    TShapeObj* axis = page->Selected<TDLine>(1);
    if (!axis)
        axis = page->Selected<TDPoint>(1);
    if (!axis) {
        Message(QStringLiteral("请选择一条直线(或点)作为转轴(旋转中心)。 "));
        return;
    }
    FAxis.Reset(axis);
    State.EditAxis = axis->Text();
}

void TAminateRotateDialog::BindAxisItem(const QString& item)
{
    const QStringList& items = AxisItems();
    static const QStringList texts = {QStringLiteral("Y轴"), QStringLiteral("Z轴"),
                                      QStringLiteral("X轴"), QStringLiteral("原点")};
    // An unknown item is ignored and the axis stays as it was. For 绑定Z轴 the index is 1, so the
    // text becomes Z轴 and the axis handle is emptied; Commit then passes a null axis to SetAxis,
    // and only AxisXYZ names it.
    const qsizetype i = items.indexOf(item);
    if (i < 0)
        return;
    FAxis.Reset();
    State.EditAxis = texts[i];
}

void TAminateRotateDialog::Bind()
{
    BindSelection(1);
}

void TAminateRotateDialog::Unbind()
{
    BindSelection(-1);
}

// addOrRemove is 1 to add and -1 to remove. The selection check applies to removal too. With
// CheckBoxClear set, the list is emptied before either operation, so a removal with clear leaves
// it empty.
void TAminateRotateDialog::BindSelection(int addOrRemove)
{
    TPage* page = Page();
    if (Closed() || !page)
        return;
    if (!page->Selected<TDPoint>(1) && !page->Selected<TDTrace>(1)) {
        Message(QStringLiteral("请选择平面上一个或多个点作为旋转对象。 "));
        return;
    }
    if (State.CheckBoxClear)
        FObjects.clear();
    const auto listed = [this](const TShapeObj* obj) {
        return std::ranges::any_of(FObjects,
                                   [obj](const TShapeRef<TShapeObj>& r) { return r == obj; });
    };
    // Walks a copy of the page's selection.
    for (TShapeObj* obj : std::vector<TShapeObj*>(page->SelectList)) {
        if (addOrRemove < 0) {
            std::erase_if(FObjects, [obj](const TShapeRef<TShapeObj>& r) { return r == obj; });
            continue;
        }
        // A free point is always usable, and any trace only when 'points only' is off. Constructed
        // points are skipped without a message, and listed keeps duplicates out.
        const bool usable =
            IsFreePoint(obj) || (!State.chkPointOnly && dynamic_cast<TDTrace*>(obj) != nullptr);
        if (usable && !listed(obj))
            FObjects.emplace_back(obj);
    }
    ShowObjects();
}

void TAminateRotateDialog::ShowObjects()
{
    QStringList names;
    // Dead handles are pruned before the names are read, so r-> below never meets a gone object.
    // Names are joined by commas, e.g. A,B,C; an empty list shows the prompt.
    std::erase_if(FObjects, [this](const TShapeRef<TShapeObj>& r) { return !Resolve(r); });
    for (const TShapeRef<TShapeObj>& r : FObjects)
        names << r->Text();
    State.EditAminateObj = names.isEmpty() ? TAminateRotateState::ObjPrompt : names.join(u',');
}

void TAminateRotateDialog::BindCopies()
{
    TPage* page = Page();
    if (Closed() || !page)
        return;
    if (!page->Selected<TDPoint>(1)) {
        Message(QStringLiteral("请选择一个或多个点作为旋转对象。 "));
        return;
    }
    // axisLine is set only when the bound axis is a line; with a point axis or a named axis it is
    // null, so every selected point is copied.
    auto* axisLine = dynamic_cast<TDLine*>(AminateAxis());
    // Only the objects present when the walk begins: copies are appended behind them.
    for (TShapeObj* obj : std::vector<TShapeObj*>(page->Objects())) {
        // HasObj and Selected filter the copied list, so only objects still on the page and
        // selected are considered.
        if (!page->HasObj(obj) || !obj->Selected())
            continue;
        auto* point = dynamic_cast<TDPoint*>(obj);
        // Copied are the selected points not lying on a line axis, and every selected two-point
        // segment; any other selected object stays selected and reaches BindSelection as it is.
        const bool copy = (point && !(axisLine && axisLine->PointOnLine(point))) ||
                          dynamic_cast<TDLine2P*>(obj) != nullptr;
        if (!copy)
            continue;
        // The clone takes over the selection from its original, so the BindSelection call at the
        // end binds the copies and not the originals.
        if (TShapeObj* clone = page->AddCloneObj(obj, 0, 0, 0, false)) {
            clone->SetSelected(true);
            obj->SetSelected(false);
        }
    }
    page->Draw();
    BindSelection(1);
}

bool TAminateRotateDialog::Commit()
{
    // A closed dialog, a missing page or a failed Refresh ends the commit with false and no
    // message.
    if (Closed() || !Page() || !Refresh())
        return false;
    TPage& page = *Page();
    // Checks run in order: maximum, minimum, controller, objects. The first that fails shows its
    // message and returns false, with nothing changed.
    if (State.EditMax.isEmpty()) {
        Message(kNoMax);
        return false;
    }
    if (State.EditMin.isEmpty()) {
        Message(kNoMin);
        return false;
    }
    TDAminateCtrl* ctrl = AminateCtrl();
    if (!ctrl) {
        Message(kNoCtrl);
        return false;
    }
    const std::vector<TShapeObj*> objects = AminateObj();
    if (objects.empty()) {
        Message(QStringLiteral("请在画板中选择旋转对象"));
        return false;
    }
    // Number yields no value for unusable text. Each failure returns before the history or the
    // page is touched. The angle is converted last.
    const std::optional<double> min = Number(State.EditMin);
    if (!min)
        return false;
    const std::optional<double> max = Number(State.EditMax);
    if (!max)
        return false;
    const std::optional<double> ang = Number(State.EditAng);
    if (!ang)
        return false;

    THistory& history = Services().History();
    TDAminateRotate* rotate = Edited();
    // Only an edit calls BeginCommit, which opens the step MarkModifiedIfChanged closes; a new
    // animation is recorded instead through RecordCommit with its AddNote.
    const bool created = !rotate;
    if (!created)
        BeginCommit();
    {
        // The suspension covers every assignment below and ends at the closing brace, before the
        // single step is recorded.
        THistory::TSuspend suspend(history);
        if (!rotate) {
            rotate = new TDAminateRotate(&page);
            // A new rotation gets its controller before page.Add; the same controller is set again
            // below, as for an edit.
            rotate->AminateCtrl.Reset(ctrl);
            page.Add(rotate);
        }
        rotate->MinValue = *min;
        rotate->MaxValue = *max;
        rotate->MaxAng = *ang;
        rotate->AminateCtrl.Reset(ctrl);
        rotate->SetAxis(AminateAxis());
        rotate->AxisXYZ = State.EditAxis;
        // Assigned from the resolved list, so handles to deleted objects never reach the
        // animation; AminateObjData is then rebuilt from it with "-" as separator.
        rotate->AminateObj.assign(objects.begin(), objects.end());
        rotate->AminateObjData = page.PointArrayToString(rotate->AminateObj, QStringLiteral("-"));
        rotate->UpdateProperty();
        rotate->Draw();
    }
    // The page's own snapshot of a new object, taken once its fields are set; an edit is
    // a change to save.
    if (created)
        RecordCommit(rotate->AddNote());
    else
        MarkModifiedIfChanged();
    Close();
    return true;
}

// --- TAminateRotateCubeDialog

const QString TAminateRotateCubeState::ObjPrompt = QStringLiteral("在画板中点击旋转体或积分区域");

void TAminateRotateCubeDialog::Show(TDAminateRotateCube* cube)
{
    FCube.Reset(cube);
    FEditing = cube != nullptr;
    State = TAminateRotateCubeState();
    FObject.Reset();
    FAminateCtrl.Reset();
    if (cube) {
        State.EditMin = Rounded(cube->MinValue);
        State.EditMax = Rounded(cube->MaxValue);
        FAminateCtrl.Reset(Resolve(cube->AminateCtrl));
        if (TShapeObj* obj = Resolve(TShapeRef<TShapeObj>(cube->Target()))) {
            FObject.Reset(obj);
            State.EditAminateObj = obj->Text();
        }
        // An AminateType of 0 means plain growth; any other value is the strip count. E.g. 12
        // selects the strip radio and shows 12, while 0 leaves the spin at the default 30.
        State.RadioGrow = cube->AminateType == 0;
        // The strip count survives: a count of 0 is the plain growth.
        if (cube->AminateType != 0)
            State.SpinEdit1 = cube->AminateType;
        State.CheckBoxRotateReverse = cube->rotateValueReverse;
    }
    // The spin box is enabled only in strip mode, the same rule SetGrow keeps.
    State.SpinEnabled = !State.RadioGrow;
    State.EditAminateCtrl = CtrlText();
}

void TAminateRotateCubeDialog::SetSelectObj(TShapeObj* obj)
{
    if (TakeCtrl(obj)) {
        State.EditAminateCtrl = CtrlText();
        return;
    }
    // Only a solid of revolution or a trace becomes the target; other picks leave the target
    // unchanged.
    if (dynamic_cast<TDRotateCube*>(obj) || dynamic_cast<TDTrace*>(obj)) {
        FObject.Reset(obj);
        State.EditAminateObj = obj->Text();
    }
}

void TAminateRotateCubeDialog::SetGrow(bool grow)
{
    State.RadioGrow = grow;
    State.SpinEnabled = !grow;
}

bool TAminateRotateCubeDialog::Commit()
{
    if (Closed() || !Page() || !Refresh())
        return false;
    TPage& page = *Page();
    if (State.EditMax.isEmpty()) {
        Message(kNoMax);
        return false;
    }
    if (State.EditMin.isEmpty()) {
        Message(kNoMin);
        return false;
    }
    TDAminateCtrl* ctrl = AminateCtrl();
    if (!ctrl) {
        Message(kNoCtrl);
        return false;
    }
    TShapeObj* obj = AminateObj();
    if (!obj) {
        Message(QStringLiteral("请在画板中选择旋转体"));
        return false;
    }
    const std::optional<double> min = Number(State.EditMin);
    if (!min)
        return false;
    const std::optional<double> max = Number(State.EditMax);
    if (!max)
        return false;

    THistory& history = Services().History();
    TDAminateRotateCube* cube = Edited();
    const bool created = !cube;
    if (!created)
        BeginCommit();
    {
        THistory::TSuspend suspend(history);
        if (!cube) {
            // A new growth animation is built with its target and controller, and the fields below
            // are then set as for an edit.
            cube = new TDAminateRotateCube(&page, obj, ctrl);
            page.Add(cube);
        }
        cube->MinValue = *min;
        cube->MaxValue = *max;
        cube->AminateCtrl.Reset(ctrl);
        // The old target is resolved before SetTarget so it can be redrawn when the target
        // changes.
        TShapeObj* previous = Resolve(TShapeRef<TShapeObj>(cube->Target()));
        cube->SetTarget(obj);
        if (previous && previous != obj)
            previous->Draw();
        cube->rotateValueReverse = State.CheckBoxRotateReverse;
        // Grow stores 0 and strip mode stores the spin value, so a spin value of 0 reads back as
        // plain growth next time.
        cube->AminateType = State.RadioGrow ? 0 : State.SpinEdit1;
        cube->UpdateProperty();
        cube->Draw();
    }
    if (created)
        RecordCommit(cube->AddNote());
    else
        MarkModifiedIfChanged();
    Close();
    return true;
}

// --- TAminateTraceDialog

const QString TAminateTraceState::TracePrompt = QStringLiteral("在画板中选择线为轨迹(直线或曲线)");
const QString TAminateTraceState::PointPrompt = QStringLiteral("在画板中选择自由点为运动点");
const QString TAminateTraceState::Hint = QStringLiteral("(构造点不可作为运动点)");

void TAminateTraceDialog::Show(TDAminateTrace* trace)
{
    FTrace.Reset(trace);
    FEditing = trace != nullptr;
    State = TAminateTraceState();
    FPath.Reset();
    FPoint.Reset();
    FAminateCtrl.Reset();
    if (trace) {
        State.EditMin = Rounded(trace->MinValue);
        State.EditMax = Rounded(trace->MaxValue);
        if (TDTrace* path = Resolve(trace->Trace)) {
            FPath.Reset(path);
            State.EditTrace = path->Text();
        }
        FAminateCtrl.Reset(Resolve(trace->AminateCtrl));
        if (TDPoint* point = Resolve(TShapeRef<TDPoint>(trace->Point()))) {
            FPoint.Reset(point);
            State.EditAminateObj = point->Text();
        }
        State.CheckBoxReverse = trace->TraceReverse;
    }
    State.EditAminateCtrl = CtrlText();
}

void TAminateTraceDialog::SetSelectObj(TShapeObj* obj)
{
    if (TakeCtrl(obj)) {
        State.EditAminateCtrl = CtrlText();
    } else if (auto* path = dynamic_cast<TDTrace*>(obj)) {
        FPath.Reset(path);
        State.EditTrace = path->Text();
    } else if (auto* point = dynamic_cast<TDPoint*>(obj)) {
        // Only an exact TDPoint becomes the moving point; a constructed point changes the hint but
        // keeps the point bound before.
        if (IsFreePoint(point)) {
            FPoint.Reset(point);
            State.EditAminateObj = point->Text();
            State.HintLabel = point->Text() + QStringLiteral("是自由点，可作为运动点");
        } else {
            State.HintLabel = point->Text() + QStringLiteral("是构造点不可作为运动点");
        }
    }
}

bool TAminateTraceDialog::Commit()
{
    if (Closed() || !Page() || !Refresh())
        return false;
    TPage& page = *Page();
    if (State.EditMax.isEmpty()) {
        Message(QStringLiteral("请输入终止值"));
        return false;
    }
    if (State.EditMin.isEmpty()) {
        Message(kNoMin);
        return false;
    }
    TDAminateCtrl* ctrl = AminateCtrl();
    if (!ctrl) {
        Message(kNoCtrl);
        return false;
    }
    TDTrace* path = Trace();
    if (!path) {
        Message(QStringLiteral("请在画板中选择轨迹"));
        return false;
    }
    TDPoint* point = Point();
    if (!point) {
        Message(QStringLiteral("请在画板中选择运动对象"));
        return false;
    }
    const std::optional<double> min = Number(State.EditMin);
    if (!min)
        return false;
    const std::optional<double> max = Number(State.EditMax);
    if (!max)
        return false;

    THistory& history = Services().History();
    TDAminateTrace* trace = Edited();
    // The verb is chosen before trace is replaced by a new animation. The note reads e.g. 添加轨迹动画
    // followed by the animation's text.
    const QString verb = trace ? QStringLiteral("修改") : QStringLiteral("添加");
    {
        // Here BeginCommit runs for both creation and edit, and the step is recorded with a
        // composed note rather than AddNote.
        BeginCommit();
        THistory::TSuspend suspend(history);
        if (!trace) {
            trace = new TDAminateTrace(&page, path);
            trace->AminateCtrl.Reset(ctrl);
            trace->SetPoint(point);
            page.Add(trace);
        }
        trace->MinValue = *min;
        trace->MaxValue = *max;
        trace->AminateCtrl.Reset(ctrl);
        trace->SetPoint(point);
        trace->Trace.Reset(path);
        trace->TraceReverse = State.CheckBoxReverse;
        trace->UpdateProperty();
        trace->Draw();
    }
    RecordCommit(verb + QStringLiteral("轨迹动画") + trace->Text());
    Close();
    return true;
}

// --- TEditAminateDialog

void TEditAminateDialog::EditAminateCtrl(TDAminateCtrl* ctrl)
{
    // Fields start empty and are filled only when a controller is given; FloatToText shows the
    // bounds unrounded.
    FCtrl.Reset(ctrl);
    State = TEditAminateState();
    if (ctrl) {
        State.Edit1 = FloatToText(ctrl->MinValue);
        State.Edit2 = FloatToText(ctrl->MaxValue);
    }
}

// Closes the dialog once the controller handle no longer resolves, and reports whether it is still
// open.
bool TEditAminateDialog::Refresh()
{
    if (Closed())
        return false;
    if (!AminateCtrl())
        Close();
    return !Closed();
}

bool TEditAminateDialog::Commit()
{
    if (!Refresh())
        return false;
    if (State.Edit1.isEmpty()) {
        Message(QStringLiteral("未输入最小值"));
        return false;
    }
    if (State.Edit2.isEmpty()) {
        Message(QStringLiteral("未输入最大值"));
        return false;
    }
    // ParseFloat gives no value for unparsable text; the commit then returns false without a
    // message of its own.
    const std::optional<double> min = ParseFloat(State.Edit1);
    if (!min)
        return false;
    const std::optional<double> max = ParseFloat(State.Edit2);
    if (!max)
        return false;
    // Written so that a value that is not a number fails too.
    const auto inUnit = [](double v) { return v >= 0 && v <= 1; };
    // E.g. 0.2 and 0.8 pass; 1.5 is refused here; 0.9 with 0.3 passes both range checks and is
    // refused by the order check.
    if (!inUnit(*min)) {
        Message(QStringLiteral("最小值应在0～1之间"));
        return false;
    }
    if (!inUnit(*max)) {
        Message(QStringLiteral("最大值应在0～1之间"));
        return false;
    }
    if (*min > *max) {
        Message(QStringLiteral("最大值应大于最小值"));
        return false;
    }
    TDAminateCtrl* ctrl = AminateCtrl();
    // Unlike the animation commits, there is no suspension: both bounds are assigned directly
    // between BeginCommit and RecordCommit.
    BeginCommit();
    ctrl->MinValue = *min;
    ctrl->MaxValue = *max;
    RecordCommit(QStringLiteral("设定") + ctrl->Text() + QStringLiteral("的循环区间"));
    Close();
    return true;
}
