#include "commands/AnimationCommands.h"

#include "codec/ValueText.h"
#include "commands/AnimationWindowCommands.h"
#include "commands/CalculusCommands.h"
#include "commands/ConstructionDialogCommands.h"
#include "commands/DialogHost.h"
#include "commands/EditCommands.h"
#include "document/History.h"
#include "interaction/MouseInteraction.h"
#include "model/Page.h"
#include "model/UiServices.h"
#include "objects/animation/Aminate.h"
#include "objects/animation/AminateCtrl.h"
#include "objects/animation/Button.h"
#include "objects/points/Trace.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace {

TPage* LivePage(TCommandContext& context)
{
    return context.HasDocument() ? &context.Page() : nullptr;
}

void Message(TCommandContext& context, const QString& text)
{
    context.Ui().ShowMessage(text);
}

// The controller the popup was opened on, while it is on the page.
TDAminateCtrl* PickedCtrl(TCommandContext& context)
{
    TPage* page = LivePage(context);
    if (!page)
        return nullptr;
    auto* ctrl = dynamic_cast<TDAminateCtrl*>(context.Mouse().MouseDownPickedObj());
    return ctrl && page->HasObj(ctrl) ? ctrl : nullptr;
}

// Runs action on the picked controller, which the page stores, then draws the page.
template <class F>
void OnPickedCtrl(TCommandContext& context, F action)
{
    if (TDAminateCtrl* ctrl = PickedCtrl(context)) {
        action(*ctrl);
        context.Page().MarkModified();
        context.Page().Draw();
    }
}

// The popup's rows are shown for: 1 an animation, 2 a controller.
constexpr int kAnimationTag = 1;
constexpr int kCtrlTag = 2;
const int kPopupTags[] = {kAnimationTag, kAnimationTag, kCtrlTag, kCtrlTag, kCtrlTag,
                          kCtrlTag,      kCtrlTag,      kCtrlTag, kCtrlTag, kCtrlTag,
                          kCtrlTag,      kCtrlTag,      kCtrlTag};
constexpr std::size_t kPropertyRow = 1;

// The proposed start of a row of growth animations and the length of each.
constexpr double kRowLength = 0.1;

} // namespace

// --- the menu "动画"

void AddAminateCtrlNClick(TCommandContext& context)
{
    TPage* page = LivePage(context);
    if (!page)
        return;
    page->Add(new TDAminateCtrl(page));
    page->UpdateProperty();
    page->Draw();
}

void N40Click(TCommandContext& context)
{
    if (context.HasDocument())
        context.Dialogs().ShowAminateRotateDialog(nullptr);
}

void N35Click(TCommandContext& context)
{
    if (context.HasDocument())
        context.Dialogs().ShowAminateTraceDialog(nullptr);
}

void N49Click(TCommandContext& context)
{
    if (context.HasDocument())
        context.Dialogs().ShowAminateRotateCubeDialog(nullptr);
}

void N200Click(TCommandContext& context)
{
    TPage* page = LivePage(context);
    if (!page)
        return;
    std::vector<TDTrace*> traces;
    for (TShapeObj* obj : page->SelectList)
        if (auto* trace = dynamic_cast<TDTrace*>(obj))
            traces.push_back(trace);

    THistory& history = context.History();
    {
        THistory::TSuspend suspend(history);
        TDAminateCtrl* ctrl = page->Selected<TDAminateCtrl>(1);
        if (!ctrl)
            ctrl = page->HasObj<TDAminateCtrl>(1, true);
        if (!ctrl) {
            ctrl = new TDAminateCtrl(page);
            page->Add(ctrl);
            page->UpdateProperty();
        }
        double start = 0, length = 0;
        ctrl->GetLastAminateMaxValue(start, length);
        if (start == 0 || length == 0) {
            start = 0;
            length = kRowLength;
        }
        // Nothing left behind the last animation: the row starts at 0 again. A row that
        // would pass 1 is shortened, so every animation runs.
        if (!(start >= 0 && start < 1))
            start = 0;
        if (!(length > 0 && std::isfinite(length)))
            length = kRowLength;
        const double n = double(traces.size());
        if (start + n * length > 1)
            length = (1 - start) / n;
        for (std::size_t i = 0; i < traces.size(); ++i) {
            auto* grow = new TDAminateRotateCube(page, traces[i], ctrl);
            grow->AminateCtrl.Reset(ctrl);
            page->Add(grow);
            grow->MinValue = start + double(i) * length;
            grow->MaxValue = std::min(1.0, start + double(i + 1) * length);
            grow->rotateValueReverse = false;
            grow->UpdateProperty();
            grow->Draw();
        }
        // The controller stacks its new animations below itself in the property pass: the
        // snapshot holds the page as it is shown, not as the next pass would leave it.
        page->UpdateProperty();
        page->Draw();
    }
    history.Backup(QStringLiteral("批量添加渐显动画"), true);
}

void N97Click(TCommandContext& context)
{
    TPage* page = LivePage(context);
    if (!page)
        return;
    if (page->SelectList.empty()) {
        Message(context, QStringLiteral("未选择任何对象"));
        return;
    }
    auto* button = new TDButtonVisible(page);
    button->SaveSelectObjToList();
    page->Add(button);
    button->UpdateProperty();
    button->Draw();
}

void N182Click(TCommandContext& context)
{
    TPage* page = LivePage(context);
    if (!page)
        return;
    // A start button over no controller would do nothing and be dropped as invalid.
    if (!page->Selected<TDAminateCtrl>(1)) {
        Message(context, QStringLiteral("未选择任何动画控制器"));
        return;
    }
    auto* button = new TDButtonAminateCtrl(page);
    button->SaveSelectObjToList();
    page->Add(button);
    button->UpdateProperty();
    button->Draw();
}

// --- the popup

std::optional<std::vector<bool>> AminatePopupShown(const TShapeObj* picked)
{
    int tag = 0;
    if (dynamic_cast<const TDAminateCtrl*>(picked))
        tag = kCtrlTag;
    else if (dynamic_cast<const TDAminate*>(picked))
        tag = kAnimationTag;
    else
        return std::nullopt;
    std::vector<bool> shown;
    for (int rowTag : kPopupTags)
        shown.push_back(rowTag == tag);
    if (tag == kCtrlTag)
        shown[kPropertyRow] = true;
    return shown;
}

void SetLoopMode(TCommandContext& context, const QString& mode)
{
    OnPickedCtrl(context, [&](TDAminateCtrl& ctrl) { ctrl.LoopMode = mode; });
}

void SetDurationNClick(TCommandContext& context)
{
    TDAminateCtrl* ctrl = PickedCtrl(context);
    if (!ctrl)
        return;
    const std::optional<QString> answer = context.Dialogs().AskText(
        QStringLiteral("运动时长"), QStringLiteral("请输入运动时长(秒)...         "),
        FloatToText(ctrl->duration));
    // The box may have let other handlers run: the controller may be gone.
    ctrl = PickedCtrl(context);
    if (!answer || answer->isEmpty() || !ctrl)
        return;
    bool ok = false;
    const double seconds = QLocale::c().toDouble(answer->trimmed(), &ok);
    if (!ok) {
        Message(context, NotANumberText(*answer));
        return;
    }
    if (!(seconds > 0 && std::isfinite(seconds))) {
        Message(context, QStringLiteral("运动时长应为大于0的数"));
        return;
    }
    ctrl->duration = seconds;
    context.Page().MarkModified();
    context.Page().Draw();
}

void SetLoopValueNClick(TCommandContext& context)
{
    if (TDAminateCtrl* ctrl = PickedCtrl(context))
        context.Dialogs().ShowEditAminateDialog(ctrl);
}

void SetAminateVisibleNClick(TCommandContext& context)
{
    OnPickedCtrl(context, [](TDAminateCtrl& ctrl) { ctrl.InverseAminateVisible(); });
}

void SetVarVisibleNClick(TCommandContext& context)
{
    OnPickedCtrl(context, [](TDAminateCtrl& ctrl) { ctrl.InverseVarVisible(); });
}

void SetAminateTimeVisibleNClick(TCommandContext& context)
{
    OnPickedCtrl(context, [](TDAminateCtrl& ctrl) { ctrl.InverseAminateTimeVisible(); });
}

// --- the rows

const TCommandRows& AminateMenuRows()
{
    static const TCommandRows rows{
        {"动画控制器", "AddAminateCtrlN", "", AddAminateCtrlNClick},
        {},
        {"旋转动画", "N40", "", N40Click},
        {"轨迹动画", "N35", "", N35Click},
        // The move-animation dialog ("编辑平移（旋转）点").
        {"平移动画", "N158", "", ShowAminateMove},
        // The colour-animation dialog ("添加颜色动画").
        {"颜色动画", "N87", "", ShowAminateColor},
        // The show/hide-animation dialog ("显隐动画").
        {"显隐动画", "N167", "", ShowAminateVisible},
        {"渐显动画", "N49", "", N49Click},
        {"积分区域动画", "N96", "", N49Click},
        // The view-animation window ("全局动画").
        {"全局动画", "N209", "", ShowAminateGlobal},
    };
    return rows;
}

const TCommandRows& BatchAddMenuRows()
{
    static const TCommandRows rows{
        {"渐显动画", "N200", "", N200Click},
        {"显隐动画", "N201"},
    };
    return rows;
}

const TCommandRows& AminateButtonMenuRows()
{
    static const TCommandRows rows{
        {},
        // The value-button dialog ("设置按钮").
        {"定值按钮", "N54", "", N54Click},
        {"显隐按钮", "N97", "", N97Click},
        {"启动按钮", "N182", "", N182Click},
        {},
        // The computed-point dialog ("动态点").
        ComputedPointRow(),
    };
    return rows;
}

const TCommandRows& AminatePopupRows()
{
    static const TCommandRows rows{
        // Hides the selected objects: the edit commands' "隐藏".
        {"隐藏", "N160", "",
         [](TCommandContext& c) {
             if (c.HasDocument())
                 HideSelectObjNClick(c);
         }},
        // The property command: the animation list window ("动画管理") on a controller,
        // the animation's own dialog on an animation.
        {"动画窗格", "AminatePropertyN", "", ShowAminatePane},
        {},
        {"运行一次", "SetAminateModeN1", "",
         [](TCommandContext& c) { SetLoopMode(c, TDAminateCtrl::RunOnce); }},
        {"单向运动→", "SetAminateModeN2", "",
         [](TCommandContext& c) { SetLoopMode(c, TDAminateCtrl::Forward); }},
        {"单向运动←", "SetAminateModeN3", "",
         [](TCommandContext& c) { SetLoopMode(c, TDAminateCtrl::Backward); }},
        {"往复运动", "SetAminateModeN4", "",
         [](TCommandContext& c) { SetLoopMode(c, TDAminateCtrl::BackAndForth); }},
        {},
        {"运动时长", "SetDurationN", "", SetDurationNClick},
        {"设定循环区间", "SetLoopValueN", "", SetLoopValueNClick},
        {"显示/隐藏动画明细", "SetAminateVisibleN", "", SetAminateVisibleNClick},
        {"显示/隐藏变量明细", "SetVarVisibleN", "", SetVarVisibleNClick},
        {"显示/隐藏时间明细", "SetAminateTimeVisibleN", "", SetAminateTimeVisibleNClick},
    };
    static_assert(std::size(kPopupTags) == 13);
    return rows;
}
