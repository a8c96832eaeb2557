#pragma once
// A command context over the headless window: the commands run on its page, document,
// history and view, with a mouse that asks nothing of a window and a dialog host that
// records what it was asked and answers from a queue. Header-only.

#include "commands/CommandContext.h"
#include "commands/DialogHost.h"
#include "commands/EditCommands.h"
#include "dialogs/AppearanceDialogs.h"
#include "interaction/MouseInteraction.h"
#include "objects/animation/Aminate.h"
#include "support/HeadlessUi.h"

#include <deque>
#include <utility>
#include <vector>

// Tests queue answers before running a command and read the counters and vectors afterwards. A
// single recorder serves every dialog, so the counts add up across all commands a test runs.
class TRecordingDialogs : public TDialogHost {
public:
    // OpenDialogs counts every call, cancelled or not. Names are handed out first in, first out,
    // so two queued names answer the next two open dialogs in that order.
    std::optional<QString> AskOpenFileName() override
    {
        ++OpenDialogs;
        if (OpenNames.empty())
            return std::nullopt;
        const QString name = OpenNames.front();
        OpenNames.pop_front();
        return name;
    }
    // Every question gets the answer held in Ok at the time it is asked, so a test that wants a
    // yes followed by a no changes Ok between the two commands.
    bool AskOkCancel(const QString& text, const QString& caption) override
    {
        Questions << caption + ": " + text;
        return Ok;
    }
    void RefreshMenus() override { ++Refreshes; }
    void ShowCurveDialog(TD2Curve* curve) override { CurveDialogs.push_back(curve); }
    void ShowCaculateDialog(TDCaculate* value) override { CaculateDialogs.push_back(value); }
    // The prompt and the current text are joined with no separator. For example, caption "T",
    // prompt "Name:" and text "A" record "T: Name:A".
    std::optional<QString> AskText(const QString& caption, const QString& prompt,
                                   const QString& text) override
    {
        Questions << caption + ": " + prompt + text;
        if (Texts.empty())
            return std::nullopt;
        const QString answer = Texts.front();
        Texts.pop_front();
        return answer;
    }
    void ShowPageManager() override { ++PageManagers; }
    void ShowButtonDialog(TDButtonValue* button) override { ButtonDialogs.push_back(button); }
    void ShowVarDialog(TDVar* var) override { VarDialogs.push_back(var); }
    void ShowSolidDialog(TDSolid* solid) override { SolidDialogs.push_back(solid); }
    void ShowMoveDialog(TDPointTranslate* point) override { MoveDialogs.push_back(point); }
    void ShowMoveFreeDialog() override { ++MoveFreeDialogs; }
    void ShowRotateDialog(TDPointRotate* rotater, TShapeObj* centre) override
    {
        RotateDialogs.push_back({rotater, centre});
    }
    // All four animation dialogs share one vector of TShapeObj pointers and are told apart only by
    // their caption literal.
    void ShowAminateRotateDialog(TDAminateRotate* rotate) override
    {
        AminateDialogs.push_back({"旋转动画", rotate});
    }
    void ShowAminateRotateCubeDialog(TDAminateRotateCube* cube) override
    {
        AminateDialogs.push_back({"对象属性动画", cube});
    }
    void ShowAminateTraceDialog(TDAminateTrace* trace) override
    {
        AminateDialogs.push_back({"添加轨迹动画", trace});
    }
    void ShowEditAminateDialog(TDAminateCtrl* ctrl) override
    {
        AminateDialogs.push_back({"设定循环区间", ctrl});
    }
    void ShowPointDialog(TDPoint* point) override { PointDialogs.push_back(point); }
    void ShowLabelDialog(TDTextOnObj* label) override { LabelDialogs.push_back(label); }
    void ShowMeasureDialog(TDMeasure* measure) override { MeasureDialogs.push_back(measure); }
    void ShowAngLabDialog(TDAngLab* mark) override { AngLabDialogs.push_back(mark); }
    void ShowSpringDialog(TDSpring* spring) override { SpringDialogs.push_back(spring); }
    void ShowTraceDialog(TDTrace* trace) override { TraceDialogs.push_back(trace); }
    void ShowPlaneDialog(TDPlaneDrawer* plane) override { PlaneDialogs.push_back(plane); }
    void ShowColorGrid(TColorTarget target) override { ColorGrids.push_back(target); }
    // The object is kept as a const void pointer, so a test can compare it only by address with
    // the object it expects.
    void ShowAminateColorDialog(TDAminateColor* a) override
    {
        AminateWindows.push_back(Shown("颜色", a));
    }
    void ShowAminateMoveDialog(TDAminateMove* a) override
    {
        AminateWindows.push_back(Shown("平移", a));
    }
    void ShowAminateVisibleDialog(TDAminateVisible* a) override
    {
        AminateWindows.push_back(Shown("显隐", a));
    }
    void ShowAminateGlobalDialog(TDAminateGlobal* a) override
    {
        AminateWindows.push_back(Shown("全局", a));
    }
    void ShowAminateList(TDAminateCtrl* ctrl) override
    {
        AminateWindows.push_back(Shown("列表", ctrl));
    }
    // The animation windows opened: their kind and what they were given (null: create).
    static std::pair<QString, const void*> Shown(const char* kind, const void* obj)
    {
        return {QString::fromUtf8(kind), obj};
    }
    std::vector<std::pair<QString, const void*>> AminateWindows;
    void ShowIntervalDialog(TDInEqu* mark) override { IntervalDialogs.push_back(mark); }
    void ShowIntegralRegionDialog(TDPlaneJiFen* region) override
    {
        IntegralRegionDialogs.push_back(region);
    }
    void ShowRuledSurfaceDialog(TDPlaneCurve* surface) override
    {
        RuledSurfaceDialogs.push_back(surface);
    }
    void ShowComputedPointDialog(TDPointCaculate* point) override
    {
        ComputedPointDialogs.push_back(point);
    }
    void ShowCircleDialog(TDCircle* circle) override { CircleDialogs.push_back(circle); }
    void ShowRevolutionDialog(TDRotateCube* solid) override { RevolutionDialogs.push_back(solid); }
    // The initial colour is recorded before the queue is consulted, so ColorAsks grows even when
    // the dialog is cancelled.
    std::optional<TColor> AskColor(TColor initial) override
    {
        ColorAsks.push_back(initial);
        if (Colors.empty())
            return std::nullopt;
        const TColor answer = Colors.front();
        Colors.pop_front();
        return answer;
    }
    void ShowPictureDialog(TDImg* img) override { PictureEdits.push_back(img); }
    // Counts the call before checking the queue, in the same way as AskOpenFileName.
    std::optional<QString> AskPictureFileName() override
    {
        ++PictureDialogs;
        if (PictureNames.empty())
            return std::nullopt;
        const QString name = PictureNames.front();
        PictureNames.pop_front();
        return name;
    }
    void ShowThreeViewSettings() override { ++ThreeViewSettings; }
    void ShowProperty(TShapeObj* obj) override { Properties.push_back(obj); }
    void ShowObjectList() override { ++ObjectLists; }
    void ShowShortcutList() override { ++ShortcutLists; }
    void ShowExamples() override { ++ExampleWindows; }
    void ShowCoordinateSettings() override { ++CoordinateSettings; }
    void ShowTextDialog(TShapeObj* obj) override { TextDialogs.push_back(obj); }

    // Queued answers, consumed from the front, one per dialog of that kind.
    std::deque<QString> OpenNames; // empty: the open dialog is cancelled
    // The answer to every AskOkCancel. Because it starts false, every question is refused unless
    // the test sets it.
    bool Ok = false;
    std::deque<QString> Texts;        // empty: the text box is cancelled
    std::deque<TColor> Colors;        // empty: the colour dialog is cancelled
    std::deque<QString> PictureNames; // empty: the picture dialog is cancelled

    // Counters for dialogs that take no argument and vectors for those that do. Each vector keeps
    // its arguments in the order the dialogs opened.
    int OpenDialogs = 0;
    QStringList Questions;
    int Refreshes = 0;
    // What each opened dialog was given (null: create).
    std::vector<TD2Curve*> CurveDialogs;
    std::vector<TDCaculate*> CaculateDialogs;
    int PageManagers = 0;
    std::vector<TDButtonValue*> ButtonDialogs;
    std::vector<TDVar*> VarDialogs;
    std::vector<TDSolid*> SolidDialogs;
    std::vector<TDPointTranslate*> MoveDialogs;
    int MoveFreeDialogs = 0;
    std::vector<std::pair<TDPointRotate*, TShapeObj*>> RotateDialogs;
    // The animation dialogs opened: caption and what each was given (null: create).
    std::vector<std::pair<QString, TShapeObj*>> AminateDialogs;
    std::vector<TDPoint*> PointDialogs;
    std::vector<TDTextOnObj*> LabelDialogs;
    std::vector<TDMeasure*> MeasureDialogs;
    std::vector<TDAngLab*> AngLabDialogs;
    std::vector<TDSpring*> SpringDialogs;
    std::vector<TDTrace*> TraceDialogs;
    std::vector<TDPlaneDrawer*> PlaneDialogs;
    std::vector<TColorTarget> ColorGrids;
    std::vector<TDInEqu*> IntervalDialogs;
    std::vector<TDPlaneJiFen*> IntegralRegionDialogs;
    std::vector<TDPlaneCurve*> RuledSurfaceDialogs;
    std::vector<TDPointCaculate*> ComputedPointDialogs;
    std::vector<TDCircle*> CircleDialogs;
    std::vector<TDRotateCube*> RevolutionDialogs;
    std::vector<TColor> ColorAsks;
    int PictureDialogs = 0;
    std::vector<TDImg*> PictureEdits;
    int ThreeViewSettings = 0;
    std::vector<TShapeObj*> Properties;
    int ObjectLists = 0;
    int ShortcutLists = 0;
    int ExampleWindows = 0;
    int CoordinateSettings = 0;
    std::vector<TShapeObj*> TextDialogs;
};

// Members are constructed in declaration order. W comes first, then MouseWindow, Mouse, Dialogs
// and Context, which are initialised from W's view, history and ui, from MouseWindow and from
// Dialogs. Moving those fields below their users would hand the initialisers members not yet
// built.
struct THeadlessCommands {
    THeadlessCommands()
    {
        // Points the mouse and the context at the window's page and document, the same pair that
        // FreeDocument clears.
        Mouse.SetPage(&W.Page);
        Context.SetDocument(&W.Page, &W.Doc);
    }
    // The state of the main window once it freed its page and document.
    void FreeDocument()
    {
        W.View.SetPage(nullptr);
        Mouse.SetPage(nullptr);
        Context.SetDocument(nullptr, nullptr);
    }

    THeadlessWindow W;
    TMouseWindow MouseWindow; // asks for nothing
    TMouseInteraction Mouse{W.View, W.History, MouseWindow};
    TRecordingDialogs Dialogs;
    TCommandContext Context{W.View, W.History, W.Ui, Mouse, Dialogs};
};

// The tables of the edit commands: the edit, colour, line, shelter, point size and
// transparency menus and the popups of the empty view, points, lines, planes, measures and
// pictures.
inline std::vector<const TCommandRows*> EditCommandTables()
{
    // The vector holds the addresses of the tables these functions return, in this order.
    // RowsWithCommands preserves that order when it walks them.
    return {&EditMenuRows(),
            &SetColorRows(),
            &LineMenuRows(),
            &LineTypeMenuRows(),
            &LineWidthMenuRows(),
            &ShelterLineRows(),
            &PointSizeMenuRows(),
            &TransparencyMenuRows(),
            &ColorButtonTransparencyRows(),
            &EmptyPopupEditRows(),
            &PointPopupTopRows(),
            &PointPopupSizeRows(),
            &PointPopupOtherSizeRows(),
            &PointPopupBottomRows(),
            &LinePopupTopRows(),
            &LinePopupTypeRows(),
            &LinePopupWidthRows(),
            &LinePopupOtherWidthRows(),
            &LinePopupBottomRows(),
            &PlanePopupTransparencyRows(),
            &PlanePopupRows(),
            &MeasurePopupRows(),
            &PicturePopupRows()};
}

// The rows of the tables that run a command, in table order.
inline std::vector<const TCommandRow*>
RowsWithCommands(const std::vector<const TCommandRows*>& tables)
{
    // Rows with an empty Handler are skipped. The pointers point into the tables themselves, so
    // they stay valid only as long as those tables do.
    std::vector<const TCommandRow*> rows;
    for (const TCommandRows* table : tables)
        for (const TCommandRow& row : *table)
            if (row.Handler)
                rows.push_back(&row);
    return rows;
}
