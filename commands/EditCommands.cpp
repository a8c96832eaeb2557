/*
 * Builds the edit and style commands and their menu and popup tables: undo and redo, delete,
 * clear, copy and paste, inserting pictures, showing and hiding objects, colours, transparency,
 * fonts, line and point styles, trails, conversion to free points, and the dispatch of the
 * property dialog. The tables are static TCommandRows; each row pairs a caption and an item name
 * with a handler, and many handlers are wrapped so they do nothing without a document. Many
 * handlers collect the selection, either in page order or of one class, change each object, and
 * mark the page modified only when something was touched. Commands that rebuild or remove objects
 * suspend history and finish with one forced undo snapshot. Popup rows act on the object that was
 * under the mouse when the popup opened.
 */
#include "commands/EditCommands.h"

#include "codec/ImageUnit.h"
#include "codec/PictureStore.h"
#include "codec/ReadError.h"
#include "codec/ShrunkPicture.h"
#include "commands/AnimationWindowCommands.h"
#include "commands/DialogHost.h"
#include "dialogs/AppearanceDialogs.h"
#include "document/Document.h"
#include "document/History.h"
#include "interaction/MouseInteraction.h"
#include "model/Page.h"
#include "model/SceneViewContext.h"
#include "model/UiServices.h"
#include "objects/animation/Aminate.h"
#include "objects/animation/AminateCtrl.h"
#include "objects/animation/AminateMore.h"
#include "objects/animation/Button.h"
#include "objects/calculus/Integrals.h"
#include "objects/calculus/Intervals.h"
#include "objects/constructions/ConstructedLines.h"
#include "objects/constructions/ConstructedPoints.h"
#include "objects/constructions/SpacePoints.h"
#include "objects/curves/Axes.h"
#include "objects/curves/Circle.h"
#include "objects/curves/Curve.h"
#include "objects/curves/FormulaPanel.h"
#include "objects/measures/AngleMeasures.h"
#include "objects/panels/Caculate.h"
#include "objects/panels/Measure.h"
#include "objects/panels/Panel.h"
#include "objects/pictures/Picture.h"
#include "objects/points/Line.h"
#include "objects/points/Point.h"
#include "objects/points/TextOnObj.h"
#include "objects/points/Trace.h"
#include "objects/solids/Planes.h"
#include "objects/solids/Revolution.h"
#include "objects/solids/Solids.h"

#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QMimeData>

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <typeinfo>

namespace {

// Where an inserted picture stands.
constexpr int kInsertLeft = 20;
// The fixed position, in view coordinates, at which "插入图片" places a picture; pasted pictures go to
// the mouse-down point instead.
constexpr int kInsertTop = 20;

// Keeps the page's list order rather than the order of selection, so "first" below means first in
// the page.
std::vector<TShapeObj*> SelectedInPageOrder(const TPage& page)
{
    std::vector<TShapeObj*> objects;
    for (TShapeObj* obj : page.Objects())
        if (obj->Selected())
            objects.push_back(obj);
    return objects;
}

// Collects selected objects that are T or derived from T, in page order.
template <class T>
std::vector<T*> SelectedOfClass(const TPage& page)
{
    std::vector<T*> objects;
    for (TShapeObj* obj : page.Objects())
        if (T* t = dynamic_cast<T*>(obj); t && obj->Selected())
            objects.push_back(t);
    return objects;
}

template <class T>
std::vector<T*> AllOfClass(const TPage& page)
{
    std::vector<T*> objects;
    for (TShapeObj* obj : page.Objects())
        if (T* t = dynamic_cast<T*>(obj))
            objects.push_back(t);
    return objects;
}

// The property pass followed by a redraw; the two run in this order so that the drawing uses the
// updated properties.
void Passes(TPage& page)
{
    page.UpdateProperty();
    page.Draw();
}

// What the page stores changed when a command acted on anything: closing asks to save.
template <class List>
void Changed(TPage& page, const List& touched)
{
    // Nothing is marked when the command found nothing to act on, so an empty selection does not
    // make closing ask to save.
    if (!touched.empty())
        page.MarkModified();
}

// A command on the page: nothing without a document.
TCommandHandler OnPage(void (*command)(TCommandContext&))
{
    // The check runs on every call, not once when the row is built, so a row built at start-up
    // still works after a document opens.
    return [command](TCommandContext& c) {
        if (c.HasDocument())
            command(c);
    };
}

// Like OnPage, but for a capturing lambda that carries the row's argument, such as a width or a
// style.
template <class F>
TCommandHandler OnPageDo(F f)
{
    return [f](TCommandContext& c) {
        if (c.HasDocument())
            f(c);
    };
}

TCommandHandler Transparency(int percent)
{
    // For example, Transparency(30) calls SetTransparency with 30, which sets each selected
    // object's alpha to 1 - 30/100 = 0.7.
    return OnPageDo([percent](TCommandContext& c) { SetTransparency(c, percent); });
}

TCommandHandler Width(int tenths)
{
    // The width is given in tenths; Width(5) becomes a pen width of 0.5 in SetPenWidthTenths.
    return OnPageDo([tenths](TCommandContext& c) { SetPenWidthTenths(c, tenths); });
}

TCommandHandler Size(int size)
{
    return OnPageDo([size](TCommandContext& c) { SetPointSize(c, size); });
}

TCommandHandler LineType(const char* type)
{
    // The type text is converted from UTF-8 on every call, so the literal in the table is the
    // exact string the line receives.
    return OnPageDo([type](TCommandContext& c) { SetLineType(c, QString::fromUtf8(type)); });
}

TCommandHandler Shelter(const char* style)
{
    return OnPageDo([style](TCommandContext& c) { SetShelterLine(c, QString::fromUtf8(style)); });
}

TCommandHandler PenStyle(TPenStyle style)
{
    return OnPageDo([style](TCommandContext& c) { SetTracePenStyle(c, style); });
}

TCommandHandler Tail(TTailItem item)
{
    return OnPageDo([item](TCommandContext& c) { TailClick(c, item); });
}

TCommandHandler Tails(bool selectedPoints, bool selectedTraces)
{
    return OnPageDo([selectedPoints, selectedTraces](TCommandContext& c) {
        ClearTails(c, selectedPoints, selectedTraces);
    });
}

// Compares dynamic types exactly, so a derived class does not match the class it derives from.
bool IsExactly(const TShapeObj* obj, const std::type_info& cls)
{
    return typeid(*obj) == cls;
}

// --- the rows that open the appearance and property dialogs

bool AnySelected(const TPage& page, bool (*kind)(TShapeObj*))
{
    // Tests the page's SelectList directly rather than page order; order does not matter for a
    // yes/no answer.
    return std::any_of(page.SelectList.begin(), page.SelectList.end(), kind);
}

bool IsTrace(TShapeObj* obj)
{
    return dynamic_cast<TDTrace*>(obj) != nullptr;
}

// "线条颜色": the line-style dialog when a line or curve is selected, else the colour grid
// for the pens of the selection.
void ColorPenNClick(TCommandContext& context)
{
    // With nothing selected, neither the line dialog nor the colour grid opens.
    if (context.Page().SelectList.empty())
        return;
    if (AnySelected(context.Page(), IsTrace))
        context.Dialogs().ShowTraceDialog(nullptr);
    else
        context.Dialogs().ShowColorGrid(TColorTarget::Pen);
}

void ColorGridFor(TCommandContext& context, TColorTarget target)
{
    if (!context.Page().SelectList.empty())
        context.Dialogs().ShowColorGrid(target);
}

void ColorBrushNClick(TCommandContext& context)
{
    ColorGridFor(context, TColorTarget::Brush);
}

void TextColorNClick(TCommandContext& context)
{
    ColorGridFor(context, TColorTarget::Font);
}

void N14Click(TCommandContext& context)
{
    // Always passes null, so the host picks the selection's first line, or its first line or
    // curve, and opens nothing when there is none.
    context.Dialogs().ShowTraceDialog(nullptr);
}

// The popups' rows act on the object the popup was opened on.
void N127Click(TCommandContext& context)
{
    // The handler does nothing when the picked object is not a point.
    if (auto* point = dynamic_cast<TDPoint*>(context.Mouse().MouseDownPickedObj()))
        context.Dialogs().ShowPointDialog(point);
}

void N133Click(TCommandContext& context)
{
    if (auto* trace = dynamic_cast<TDTrace*>(context.Mouse().MouseDownPickedObj()))
        context.Dialogs().ShowTraceDialog(trace);
}

// The text window on the label of the plane the popup was opened on.
void N164Click(TCommandContext& context)
{
    // The plane object itself is passed to the text window, which edits that plane's label.
    if (auto* plane = dynamic_cast<TDPlaneDrawer*>(context.Mouse().MouseDownPickedObj()))
        context.Dialogs().ShowTextDialog(plane);
}

void DisplayNClick(TCommandContext& context)
{
    if (auto* measure = dynamic_cast<TDMeasure*>(context.Mouse().MouseDownPickedObj()))
        context.Dialogs().ShowMeasureDialog(measure);
}

} // namespace

// --- rows

const TCommandRows& EditMenuRows()
{
    // Rows with a null handler and kWindow are carried out by the window; the empty {} rows are
    // separators.
    static const TCommandRows rows{
        {"撤消", "ID_EDIT_Undo", "Ctrl+Z", OnPage(ID_EDIT_UndoClick)},
        {"重做", "ID_EDIT_REDO", "Ctrl+Shift+Z", OnPage(ID_EDIT_REDOClick)},
        {},
        {"复制到...", "CopyN", "", OnPage(CopyNClick)},
        {"粘贴", "PasteN", "", OnPage(PasteNClick)},
        // The window waits for the rubber band and grabs the view's pixels.
        {"复制区域", "ID_EDIT_COPY_RECT", "", nullptr, kCheckable | kWindow},
        {},
        // The window clicks the delete button when it is the active window.
        {"删除", "ID_EDIT_DEL", "", nullptr, kWindow},
        {"清除全部", "ID_EDIT_CLEAR", "", OnPage(ID_EDIT_CLEARClick)},
        {},
        {"隐藏选中对象", "HideSelectObjN", "", OnPage(HideSelectObjNClick)},
        {"显示所有隐藏", "N8", "", OnPage(ShowAllHiddenClick)},
        {"显示/隐藏所有点", "ID_VIEW_HidePoint", "", OnPage(ID_VIEW_HidePointClick)},
        {"显示/隐藏选中点标注", "ID_VIEW_HideWord", "", OnPage(ID_VIEW_HideWordClick)},
        {},
        {"填充颜色", "N44", "", OnPage(N44Click)},
    };
    return rows;
}

const TCommandRows& SetColorRows()
{
    static const TCommandRows rows{
        {"线条颜色", "ColorPenN", "", OnPage(ColorPenNClick)},
        {"填充颜色", "ColorBrushN", "", OnPage(ColorBrushNClick)},
        {"文字颜色", "TextColorN", "", OnPage(TextColorNClick)},
    };
    return rows;
}

const TCommandRows& LineMenuRows()
{
    static const TCommandRows rows{
        {"线条颜色", "N14", "", OnPage(N14Click)},
        {"实线", "ShiXianN", "", PenStyle(TPenStyle::psSolid)},
        {"虚线", "XueXianN", "", PenStyle(TPenStyle::psDash)},
    };
    return rows;
}

const TCommandRows& LineTypeMenuRows()
{
    static const TCommandRows rows{
        {"直线", "LineZhi", "", LineType("直线")},
        {"线段", "LineXianDuan", "", LineType("线段")},
        {"射线1", "LineSheXian1", "", LineType("射线→")},
        {"射线2", "LineSheXian2", "", LineType("射线←")},
        {"箭头1", "LineArrow1", "", LineType("箭头→")},
        {"箭头2", "LineArrow2", "", LineType("箭头←")},
    };
    return rows;
}

const TCommandRows& LineWidthMenuRows()
{
    static const TCommandRows rows{
        {"1", "LineWidth1", "", Width(10)}, {"2", "LineWidth2", "", Width(20)},
        {"3", "LineWidth3", "", Width(30)}, {"4", "LineWidth4", "", Width(40)},
        {"5", "LineWidth5", "", Width(50)}, {"6", "LineWidth6", "", Width(60)},
        {"7", "LineWidth7", "", Width(70)}, {"8", "LineWidth8", "", Width(80)},
        {"9", "LineWidth9", "", Width(90)},
    };
    return rows;
}

const TCommandRows& ShelterLineRows()
{
    static const TCommandRows rows{
        {"不显示", "LineHidN", "", Shelter("不显示")},
        {"虚线", "LineDotN", "", Shelter("虚线")},
        {"实线", "LineSolidN", "", Shelter("实线")},
    };
    return rows;
}

const TCommandRows& PointSizeMenuRows()
{
    static const TCommandRows rows{
        {"1", "PointSize1", "", Size(1)},    {"2", "PointSize2", "", Size(2)},
        {"3", "PointSize3", "", Size(3)},    {"4", "PointSize4", "", Size(4)},
        {"5", "PointSize5", "", Size(5)},    {"6", "PointSize6", "", Size(6)},
        {"7", "PointSize7", "", Size(7)},    {"8", "PointSize8", "", Size(8)},
        {"9", "PointSize9", "", Size(9)},    {"10", "PointSize10", "", Size(10)},
        {"15", "PointSize15", "", Size(15)}, {"20", "PointSize20", "", Size(20)},
        {"30", "PointSize30", "", Size(30)},
    };
    return rows;
}

const TCommandRows& TransparencyMenuRows()
{
    // The "100%" row passes 99, so SetTransparency sets alpha 1 - 0.99 = 0.01 instead of 0.
    static const TCommandRows rows{
        {"0%", "Alpha0", "", Transparency(0)},      {"10%", "Alpha10", "", Transparency(10)},
        {"20%", "Alpha20", "", Transparency(20)},   {"30%", "Alpha30", "", Transparency(30)},
        {"40%", "Alpha40", "", Transparency(40)},   {"50%", "Alpha50", "", Transparency(50)},
        {"60%", "Alpha60", "", Transparency(60)},   {"70%", "Alpha70", "", Transparency(70)},
        {"80%", "Alpha80", "", Transparency(80)},   {"90%", "Alpha90", "", Transparency(90)},
        {"100%", "Alpha100", "", Transparency(99)},
    };
    return rows;
}

namespace {

// The transparency items with "5%" and "95%"; "100%" gives the alpha of full.
TCommandRows TransparencyRowsWith5(const char* prefix, int full)
{
    // texts and percents run in parallel, thirteen entries each; the item name is the prefix
    // followed by the percent, for example "ColorAlpha95".
    static const char* const texts[] = {"0%",  "5%",  "10%", "20%", "30%", "40%", "50%",
                                        "60%", "70%", "80%", "90%", "95%", "100%"};
    static const int percents[] = {0, 5, 10, 20, 30, 40, 50, 60, 70, 80, 90, 95, 100};
    // The names live as long as the rows (static tables).
    static std::vector<QByteArray> names;
    TCommandRows rows;
    for (std::size_t i = 0; i < std::size(texts); ++i) {
        names.push_back(QByteArray(prefix) + QByteArray::number(percents[i]));
        // Only the "100%" entry is swapped for full. With full 99 the row sets alpha 0.01; with
        // full 100 it sets 0.
        const int percent = percents[i] == 100 ? full : percents[i];
        rows.push_back({texts[i], names.back().constData(), "", Transparency(percent)});
    }
    return rows;
}

} // namespace

const TCommandRows& ColorButtonTransparencyRows()
{
    // Built on first use; each builder call adds its thirteen names to the shared names list.
    static const TCommandRows rows = TransparencyRowsWith5("ColorAlpha", 99);
    return rows;
}

const TCommandRows& PlanePopupTransparencyRows()
{
    static const TCommandRows rows = TransparencyRowsWith5("PlaneAlpha", 100);
    return rows;
}

const TCommandRows& EmptyPopupEditRows()
{
    // These rows repeat the edit menu's handlers under popup item names; Tails(false, false)
    // clears the trails of every point and every line.
    static const TCommandRows rows{
        {"撤消", "N_POPUP_UNDO", "", OnPage(ID_EDIT_UndoClick)},
        {"重做", "N_POPUP_REDO", "", OnPage(ID_EDIT_REDOClick)},
        {"全选", "N147", "", OnPage(SelectAllClick)},
        {"显示所有隐藏", "N146", "", OnPage(ShowAllHiddenClick)},
        {"隐藏所有点标记", "N155", "", OnPage(HideAllPointMarksClick)},
        {"擦除追踪轨迹", "ClearAllTail", "", Tails(false, false)},
    };
    return rows;
}

const TCommandRows& PointPopupTopRows()
{
    static const TCommandRows rows{
        {"隐藏", "N125", "", OnPage(HideSelectObjNClick)},
        {"隐藏/显示标签", "N126", "", OnPage(N126Click)},
        {"修改标签", "N127", "", OnPage(N127Click)},
    };
    return rows;
}

const TCommandRows& PointPopupSizeRows()
{
    // The four named sizes map to point sizes 1 to 4, the same values as the first four items of
    // the numbered list.
    static const TCommandRows rows{
        {"很小", "PointSmallestN", "", Size(1)},
        {"稍小", "PointSmallN", "", Size(2)},
        {"中等", "PointMiddleN", "", Size(3)},
        {"较大", "PointLargeN", "", Size(4)},
    };
    return rows;
}

const TCommandRows& PointPopupOtherSizeRows()
{
    static const TCommandRows rows{
        {"1", "PointOther1", "", Size(1)},    {"2", "PointOther2", "", Size(2)},
        {"3", "PointOther3", "", Size(3)},    {"4", "PointOther4", "", Size(4)},
        {"5", "PointOther5", "", Size(5)},    {"6", "PointOther6", "", Size(6)},
        {"7", "PointOther7", "", Size(7)},    {"8", "PointOther8", "", Size(8)},
        {"9", "PointOther9", "", Size(9)},    {"10", "PointOther10", "", Size(10)},
        {"15", "PointOther15", "", Size(15)}, {"20", "PointOther20", "", Size(20)},
        {"30", "PointOther30", "", Size(30)}, {"40", "PointOther40", "", Size(40)},
    };
    return rows;
}

const TCommandRows& PointPopupBottomRows()
{
    // The checkable trail items toggle against the picked point's current flag in TailClick, not
    // each selected point's own flag.
    static const TCommandRows rows{
        {"轨迹跟踪(连线)", "TailAsLineN", "", Tail(TTailItem::AsLine), kCheckable},
        {"轨迹跟踪(点)", "TailAsPointN", "", Tail(TTailItem::AsPoint), kCheckable},
        {"擦除跟踪轨迹", "ClearTailN", "", Tails(true, false)},
        {},
        {"转为自由点", "ConvertToFreePointN", "", OnPage(ConvertToFreePointNClick)},
        {},
        {"属性", "N114", "", OnPage(ShowProperty)},
    };
    return rows;
}

const TCommandRows& LinePopupTopRows()
{
    static const TCommandRows rows{
        {"隐藏", "N129", "", OnPage(HideSelectObjNClick)},
        {"渐变颜色", "N133", "", OnPage(N133Click)},
    };
    return rows;
}

const TCommandRows& LinePopupTypeRows()
{
    static const TCommandRows rows{
        {"直线", "LineZhi1", "", LineType("直线")},
        {"线段", "LineXianDuan1", "", LineType("线段")},
        {"射线→", "LineSheXian11", "", LineType("射线→")},
        {"射线←", "LineSheXian21", "", LineType("射线←")},
        {"箭头→", "LineArrow11", "", LineType("箭头→")},
        {"箭头←", "LineArrow21", "", LineType("箭头←")},
    };
    return rows;
}

const TCommandRows& LinePopupWidthRows()
{
    // The named widths run from 0.5 ("极细") to 4 ("粗线").
    static const TCommandRows rows{
        {"极细", "N107", "", Width(5)},
        {"细线", "N108", "", Width(10)},
        {"中等", "N109", "", Width(20)},
        {"粗线", "N110", "", Width(40)},
    };
    return rows;
}

const TCommandRows& LinePopupOtherWidthRows()
{
    static const TCommandRows rows{
        {"1", "N132", "", Width(10)},   {"2", "N210", "", Width(20)}, {"3", "N310", "", Width(30)},
        {"4", "N410", "", Width(40)},   {"5", "N511", "", Width(50)}, {"6", "N610", "", Width(60)},
        {"7", "N710", "", Width(70)},   {"8", "N810", "", Width(80)}, {"9", "N910", "", Width(90)},
        {"10", "N105", "", Width(100)},
    };
    return rows;
}

const TCommandRows& LinePopupBottomRows()
{
    static const TCommandRows rows{
        {"实线", "ShiXianPopN", "", PenStyle(TPenStyle::psSolid)},
        {"虚线", "XueXianPopN", "", PenStyle(TPenStyle::psDash)},
        {},
        {"轨迹跟踪", "LineTailN", "", Tail(TTailItem::Trace), kCheckable},
        {"擦除跟踪轨迹", "ClearLineTailN", "", Tails(false, true)},
        {},
        {"反向", "LineReverseN", "", OnPage(LineReverseNClick)},
        {"属性", "N113", "", OnPage(ShowProperty)},
    };
    return rows;
}

const TCommandRows& PlanePopupRows()
{
    static const TCommandRows rows{
        {"反向", "PlaneReverseN", "", OnPage(PlaneReverseNClick)},
        {"标签", "N164", "", OnPage(N164Click)},
        {"属性", "PlanePropertyN", "", OnPage(ShowProperty)},
    };
    return rows;
}

const TCommandRows& MeasurePopupRows()
{
    static const TCommandRows rows{
        {"显示设置", "DisplayN", "", OnPage(DisplayNClick)},
    };
    return rows;
}

const TCommandRows& PicturePopupRows()
{
    static const TCommandRows rows{
        {"属性", "N88", "", OnPage(ShowProperty)},
    };
    return rows;
}

// --- undo, delete, copy and paste

namespace {

// Undo (-1) or redo (+1); a snapshot that cannot be read changes nothing and is reported.
void StepHistory(TCommandContext& context, int direction, const QString& what)
{
    try {
        // Restore moves one snapshot in the given direction. If reading it throws, the exception's
        // text is shown after what, and the page stays as it was.
        context.History().Restore(direction);
    } catch (...) {
        context.View().ReportError(what + QStringLiteral("：") + CurrentExceptionText());
    }
    // Menus are refreshed whether or not the restore succeeded, so the undo and redo items follow
    // the history's new position.
    context.Dialogs().RefreshMenus();
}

} // namespace

void ID_EDIT_UndoClick(TCommandContext& context)
{
    // A line or circle waiting for its second click is the last thing done: undo takes
    // back that construction only.
    if (context.Mouse().CancelConstruction()) {
        context.Dialogs().RefreshMenus();
        return;
    }
    StepHistory(context, -1, QStringLiteral("无法撤消"));
}

void ID_EDIT_REDOClick(TCommandContext& context)
{
    // A line waiting for its second click is left: its first point is a step of its own,
    // which, as any new step, leaves nothing to redo.
    context.Mouse().ForgetFirstPoint();
    StepHistory(context, +1, QStringLiteral("无法重做"));
}

void DeleteObjectClick(TCommandContext& context)
{
    if (!context.HasDocument())
        return;
    TPage& page = context.Page();
    // With nothing selected, neither the property pass nor a snapshot happens.
    if (page.SelectedCount() == 0)
        return;
    page.DeleteSelected();
    // Drops the mouse's picked object, which may have been one of the deleted objects, before the
    // page is passed over again.
    context.Mouse().ForgetPicked();
    Passes(page);
    // Forced snapshot taken after the pass, so the recorded page already reflects the deletion.
    context.History().Backup(QStringLiteral("删除选中对象"), true);
}

void ID_EDIT_CLEARClick(TCommandContext& context)
{
    // The question is asked before the document check; cancelling leaves everything untouched.
    if (!context.Dialogs().AskOkCancel(QStringLiteral("确实要清除全部对象？"),
                                       QStringLiteral("清除对象")))
        return;
    if (!context.HasDocument())
        return;
    TPage& page = context.Page();
    page.DeleteALL();
    page.MarkModified();
    context.Dialogs().RefreshMenus();
    page.Draw();
    context.History().Backup(QStringLiteral("清除全部"), true);
}

void CopyNClick(TCommandContext& context)
{
    TPage& page = context.Page();
    const std::vector<TShapeObj*> selected = SelectedInPageOrder(page);
    if (selected.empty())
        return;
    std::vector<TShapeObj*> copied;
    // Only animations, pictures, texts and solids are duplicated here; every other selected kind
    // goes to the free-copy move dialog below.
    for (TShapeObj* obj : selected)
        if (dynamic_cast<TDAminate*>(obj) || dynamic_cast<TDImg*>(obj) ||
            dynamic_cast<TDText*>(obj) || dynamic_cast<TDSolid*>(obj))
            copied.push_back(obj);
    // When the selection holds any of the four kinds, only those are copied and the rest are
    // ignored; the move dialog opens only when none of them is selected.
    if (copied.empty()) {
        // Points, lines, circles and planes: free copies, moved as the move dialog says.
        context.Dialogs().ShowMoveFreeDialog();
        // The modal dialog may have changed or closed the document, so the check is repeated
        // before the pass.
        if (context.HasDocument())
            Passes(context.Page());
        return;
    }
    {
        // The duplicates are added without intermediate snapshots; the single forced backup after
        // the block records them all.
        THistory::TSuspend suspend(context.History());
        // page.HasObj guards against an object that an earlier duplication in this loop has
        // already removed from the page.
        for (TShapeObj* obj : copied)
            if (page.HasObj(obj)) {
                // The page duplicates only an object that has a stored form; every writer
                // forgets it afterwards, so it is written here first.
                pugi::xml_document scratch;
                obj->XMLWrite(scratch.append_child("Korvex"));
                page.ColoneObj(obj);
                // The node points into scratch, which is destroyed at the end of this iteration,
                // so it is cleared before that happens.
                obj->Node = pugi::xml_node();
            }
        Passes(page);
    }
    context.History().Backup(QStringLiteral("复制对象"), true);
}

namespace {

TShapeObj* AddPictureObject(TCommandContext& context, TDImg* img)
{
    TPage& page = context.Page();
    page.Add(img);
    img->UpdateProperty();
    page.Draw();
    return img;
}

// A picture kept shrunk to what a view draws of it, shown at its own size.
TShapeObj* AddShrunkPicture(TCommandContext& context, const TShrunkPicture& picture, int left,
                            int top)
{
    auto* img = new TDImg(&context.Page(), left, top, picture.Image);
    // The stored image is the shrunk one, while TrueWidth and TrueHeight carry the size at which
    // it is shown, which was already capped in InHand.
    img->TrueWidth = picture.Full.width();
    img->TrueHeight = picture.Full.height();
    return AddPictureObject(context, img);
}

// A picture whose picture text is a JPEG file image's own bytes (JpegToStr), decoded at the
// size it is shown at.
TShapeObj* AddJpegPicture(TCommandContext& context, const QByteArray& text, QSize full, int left,
                          int top)
{
    // The picture store decodes the JPEG bytes at the shown size; the empty middle argument is
    // passed as is.
    TShownPictureRef shown = TPictureStore::Instance().Acquire(text, {}, full);
    return AddPictureObject(context, new TDImg(&context.Page(), left, top, std::move(shown)));
}

// A picture in hand shown at its own size, no larger than the largest stored picture, and
// kept at the size a view draws it.
TShrunkPicture InHand(const QImage& image)
{
    // The longer side is capped at MaxPictureSide with the aspect ratio kept; for example, an
    // image twice as wide as tall and too wide becomes MaxPictureSide by MaxPictureSide/2.
    QSize full = image.size();
    if (full.width() > MaxPictureSide || full.height() > MaxPictureSide)
        full.scale(MaxPictureSide, MaxPictureSide, Qt::KeepAspectRatio);
    return {ShrinkPicture(image), full};
}

} // namespace

TShapeObj* AddPicture(TCommandContext& context, const QImage& image, int left, int top)
{
    // A null image or a missing document adds nothing and returns null.
    if (!context.HasDocument() || image.isNull())
        return nullptr;
    return AddShrunkPicture(context, InHand(image), left, top);
}

namespace {

// A picture the clipboard offers: the picture text of a JPEG file image (its own bytes, as
// "插入图片" keeps a JPEG file), or a picture read shrunk.
struct TClipboardPicture {
    QByteArray JpegText; // empty for a picture read shrunk
    TShrunkPicture Picture;
};

// The picture the clipboard offers: the first picture file image it holds in a kind Qt reads
// (a PNG, a JPEG, ...; the program offering it lists its best first), read under the rules
// of a picture file (a JPEG as "插入图片" reads one, any other kind shrunk once it is read:
// ReadShrunkPicture); an image alone (this program's own, "复制区域") when it offers no
// picture file image; none when it offers neither. Throws EPictureError when that first
// picture file image does not read (damaged, cut short, larger than MaxPictureSide, beyond
// its budgets): the others offered are the same picture in other forms (an icon of it, a
// bitmap of it), never taken in its place.
std::optional<TClipboardPicture> ClipboardPicture()
{
    const QClipboard* clipboard = QGuiApplication::clipboard();
    const QMimeData* mime = clipboard ? clipboard->mimeData() : nullptr;
    if (!mime)
        return std::nullopt;
    const QList<QByteArray> readable = QImageReader::supportedMimeTypes();
    // Formats are tried in the order the clipboard lists them; only image/ types that Qt can read
    // are considered, and an empty payload is skipped.
    for (const QString& format : mime->formats()) {
        if (!format.startsWith(QStringLiteral("image/")) || !readable.contains(format.toLatin1()))
            continue;
        const QByteArray bytes = mime->data(format);
        if (bytes.isEmpty())
            continue;
        TClipboardPicture picture;
        // JPEG bytes are kept unchanged as the picture text, and JpegToStr reports the shown size
        // into Full. Any other format is decoded and shrunk, and ReadShrunkPicture throws on
        // failure.
        if (IsJpegImage(bytes))
            picture.JpegText = TImgStr::JpegToStr(bytes, &picture.Picture.Full);
        else
            picture.Picture = ReadShrunkPicture(bytes);
        // The first usable image format decides; later formats are never tried, even if decoding
        // this one throws.
        return picture;
    }
    // A bare image is used only when no image file format was offered; a null image gives no
    // picture.
    if (mime->hasImage())
        if (const QImage image = qvariant_cast<QImage>(mime->imageData()); !image.isNull())
            return TClipboardPicture{{}, InHand(image)};
    return std::nullopt;
}

} // namespace

void PasteNClick(TCommandContext& context)
{
    if (!context.HasDocument())
        return;
    // The mouse-down point is read before the clipboard, so the picture lands where the popup was
    // opened.
    const int left = context.Mouse().MouseDown_x(), top = context.Mouse().MouseDown_y();
    try {
        const std::optional<TClipboardPicture> picture = ClipboardPicture();
        if (!picture)
            return;
        // A non-empty JpegText picks the JPEG path; otherwise the shrunk picture that was read is
        // added.
        if (!picture->JpegText.isEmpty())
            AddJpegPicture(context, picture->JpegText, picture->Picture.Full, left, top);
        else
            AddShrunkPicture(context, picture->Picture, left, top);
    } catch (const std::exception& e) {
        context.Ui().ShowError(QStringLiteral("无法粘贴：") + QString::fromUtf8(e.what()));
    }
}

void N6Click(TCommandContext& context)
{
    const std::optional<QString> file = context.Dialogs().AskPictureFileName();
    if (!file || !context.HasDocument())
        return;
    const QFileInfo info(*file);
    const QString ending = info.suffix().toLower();
    TShapeObj* added = nullptr;
    try {
        // A path that is not a regular file is reported through the same message as an unreadable
        // picture.
        if (!info.isFile())
            throw EPictureError(NoPictureFileText().toStdString());
        // The suffix alone decides the JPEG path, compared case-insensitively through toLower, so
        // a file named "x.JPG" is read as JPEG.
        if (ending == QLatin1String("jpg") || ending == QLatin1String("jpeg")) {
            // The file's own bytes are the picture text, decoded at the size it is shown at.
            QSize size;
            const QByteArray text = TImgStr::JpegFileToStr(*file, &size);
            added = AddJpegPicture(context, text, size, kInsertLeft, kInsertTop);
        } else if (const std::optional<QImage> read = TImgStr::LoadPictureFromFile(*file)) {
            added = AddPicture(context, *read, kInsertLeft, kInsertTop);
        } else if (ending == QLatin1String("wmf") || ending == QLatin1String("emf")) {
            added = AddPicture(context, TDImg::ErrorPicture(), kInsertLeft, kInsertTop);
        } else {
            throw EPictureError(UnreadablePictureKindText().toStdString());
        }
    } catch (const std::exception& e) {
        // Every failure, including a thrown EPictureError, ends in one message that names the file
        // and the reason, and the page is left untouched.
        context.Ui().ShowMessage(PictureLoadErrorText(*file, QString::fromUtf8(e.what())));
        return;
    }
    if (added)
        context.Page().UpdateProperty();
}

// --- visibility, selection and labels

void HideSelectObjNClick(TCommandContext& context)
{
    const std::vector<TShapeObj*> selected = SelectedInPageOrder(context.Page());
    for (TShapeObj* obj : selected)
        obj->SetVisible(false);
    // Marks the page modified only when something was hidden; no redraw is requested here.
    Changed(context.Page(), selected);
}

void ShowAllHiddenClick(TCommandContext& context)
{
    TPage& page = context.Page();
    // Objects hidden beforehand are collected first, so the page is marked modified only when at
    // least one of them really changed.
    std::vector<TShapeObj*> hidden;
    for (TShapeObj* obj : page.Objects())
        if (!obj->Visible())
            hidden.push_back(obj);
    for (TShapeObj* obj : page.Objects())
        obj->SetVisible(true);
    Changed(page, hidden);
    // A line or curve hidden while it was drawn learns in the property pass that it exists.
    Passes(page);
}

void SelectAllClick(TCommandContext& context)
{
    context.Page().SelectAll();
}

void ID_VIEW_HidePointClick(TCommandContext& context)
{
    TPage& page = context.Page();
    // Every point on the page takes the opposite of this first point's visibility, so points with
    // mixed states all end up the same.
    const TDPoint* first = page.HasObj<TDPoint>(1, true);
    if (!first)
        return;
    const bool show = !first->Visible();
    for (TDPoint* point : AllOfClass<TDPoint>(page))
        point->SetVisible(show);
    page.MarkModified();
    page.Draw();
}

void ID_VIEW_HideWordClick(TCommandContext& context)
{
    TPage& page = context.Page();
    const std::vector<TDPoint*> points = SelectedOfClass<TDPoint>(page);
    for (TDPoint* point : points)
        point->SetShowText(!point->ShowText());
    Changed(page, points);
    Passes(page);
}

void HideAllPointMarksClick(TCommandContext& context)
{
    TPage& page = context.Page();
    const TDPoint* first = page.HasObj<TDPoint>(1, true);
    if (!first)
        return;
    // As with visibility, every point on the page takes the opposite of the first point's label
    // flag.
    const bool show = !first->ShowText();
    for (TDPoint* point : AllOfClass<TDPoint>(page))
        point->SetShowText(show);
    page.MarkModified();
}

void N126Click(TCommandContext& context)
{
    auto* picked = dynamic_cast<TDPoint*>(context.Mouse().MouseDownPickedObj());
    if (!picked)
        return;
    // The picked point decides the new state, and every selected point is set to that state even
    // if its own flag was already equal.
    const bool show = !picked->ShowText();
    picked->SetShowText(show);
    for (TDPoint* point : SelectedOfClass<TDPoint>(context.Page()))
        point->SetShowText(show);
    context.Page().MarkModified();
    context.Page().UpdateProperty();
}

// --- colours, transparency and fonts

void SetPickedColor(TCommandContext& context, TColor tag, bool pen)
{
    if (!context.HasDocument())
        return;
    TShapeObj* obj = context.Mouse().MouseDownPickedObj();
    // Falls back to the focus object when nothing was picked; with neither there is nothing to
    // colour.
    if (!obj)
        obj = context.Mouse().FocusObj();
    if (!obj)
        return;
    TColor colour = tag;
    // A tag of -1 means "ask": the colour dialog starts at the object's current pen or brush
    // colour, and cancelling changes nothing.
    if (tag == -1) {
        const std::optional<TColor> chosen =
            context.Dialogs().AskColor(pen ? obj->PenColor() : obj->BrushColor());
        if (!chosen)
            return;
        colour = *chosen;
    }
    if (pen)
        obj->SetPenColor(colour);
    else
        obj->SetBrushColor(colour);
    context.Page().MarkModified();
    obj->UpdateProperty();
    obj->Draw();
}

void N44Click(TCommandContext& context)
{
    TPage& page = context.Page();
    const std::vector<TShapeObj*> selected = SelectedInPageOrder(page);
    if (selected.empty())
        return;
    // The dialog starts at the brush colour of the first selected object in page order; the chosen
    // colour goes to all of them.
    const std::optional<TColor> colour = context.Dialogs().AskColor(selected.front()->BrushColor());
    if (!colour)
        return;
    for (TShapeObj* obj : selected)
        obj->SetBrushColor(*colour);
    page.MarkModified();
    Passes(page);
}

void SetTransparency(TCommandContext& context, int percent)
{
    TPage& page = context.Page();
    const std::vector<TShapeObj*> selected = SelectedInPageOrder(page);
    if (selected.empty())
        return;
    for (TShapeObj* obj : selected)
        obj->SetAlpha(1 - percent / 100.0);
    // A face takes its new transparency when it is drawn again.
    Passes(page);
    // Unlike most style commands here, transparency records a forced snapshot instead of only
    // marking the page modified.
    context.History().Backup(QStringLiteral("修改对象透明度"), true);
}

void ChangeFontSize(TCommandContext& context, int step)
{
    if (!context.HasDocument())
        return;
    TPage& page = context.Page();
    const std::vector<TShapeObj*> selected = SelectedInPageOrder(page);
    for (TShapeObj* obj : selected) {
        TFont font = obj->Font();
        // Halves to even.
        font.Size = int(std::nearbyint(font.Size * (1 + step * 0.1)));
        obj->SetFont(font);
    }
    Changed(page, selected);
    page.UpdateProperty();
}

// --- lines, points and planes

void SetLineType(TCommandContext& context, const QString& type)
{
    TPage& page = context.Page();
    // Only selected lines take a line type; other selected objects are skipped, and they also do
    // not make the page modified.
    const std::vector<TDLine*> lines = SelectedOfClass<TDLine>(page);
    for (TDLine* line : lines)
        line->SetLineType(type);
    Changed(page, lines);
    // Shown at once.
    page.Draw();
}

void SetPenWidthTenths(TCommandContext& context, int tenths)
{
    TPage& page = context.Page();
    const std::vector<TShapeObj*> selected = SelectedInPageOrder(page);
    for (TShapeObj* obj : selected)
        obj->SetPenWidth(tenths / 10.0);
    Changed(page, selected);
    page.UpdateProperty();
}

void SetTracePenStyle(TCommandContext& context, TPenStyle style)
{
    TPage& page = context.Page();
    const std::vector<TDTrace*> traces = SelectedOfClass<TDTrace>(page);
    for (TDTrace* trace : traces)
        trace->SetPenStyle(style);
    Changed(page, traces);
    page.UpdateProperty();
}

void SetShelterLine(TCommandContext& context, const QString& style)
{
    TPage& page = context.Page();
    std::vector<TDTrace*> traces;
    // Without a selection every line and curve on the page is restyled; with one, only selected
    // lines and curves, taken in SelectList order.
    if (page.SelectedCount() == 0) {
        traces = AllOfClass<TDTrace>(page);
    } else {
        for (TShapeObj* obj : page.SelectList)
            if (auto* trace = dynamic_cast<TDTrace*>(obj))
                traces.push_back(trace);
    }
    // The whole page takes the style when nothing is selected: it changes only those that
    // had another one.
    std::vector<TDTrace*> restyled;
    for (TDTrace* trace : traces) {
        // Every trace is set, but only those whose style actually differed are counted for the
        // modified mark.
        if (trace->ShowShelterLine() != style)
            restyled.push_back(trace);
        trace->SetShowShelterLine(style);
    }
    Changed(page, restyled);
}

void LineReverseNClick(TCommandContext& context)
{
    TPage& page = context.Page();
    const std::vector<TDLine*> lines = SelectedOfClass<TDLine>(page);
    for (TDLine* line : lines)
        line->Reverse();
    Changed(page, lines);
    Passes(page);
}

void PlaneReverseNClick(TCommandContext& context)
{
    TPage& page = context.Page();
    const std::vector<TDPlaneDrawer*> planes = SelectedOfClass<TDPlaneDrawer>(page);
    for (TDPlaneDrawer* plane : planes)
        plane->Reverse();
    Changed(page, planes);
    Passes(page);
}

void SetPointSize(TCommandContext& context, int size)
{
    TPage& page = context.Page();
    const std::vector<TDPoint*> points = SelectedOfClass<TDPoint>(page);
    for (TDPoint* point : points)
        point->SetPointSize(float(size));
    Changed(page, points);
    page.Draw();
}

void TailClick(TCommandContext& context, TTailItem item)
{
    TPage& page = context.Page();
    // The picked object only provides the current flags; the change itself is applied to the
    // selected points and lines.
    TShapeObj* picked = context.Mouse().MouseDownPickedObj();
    auto* pickedPoint = dynamic_cast<TDPoint*>(picked);
    auto* pickedTrace = dynamic_cast<TDTrace*>(picked);
    // The items' check marks show the picked object's flags.
    const bool asLine = pickedPoint && pickedPoint->DrawTailAsLine;
    const bool asPoint = pickedPoint && pickedPoint->DrawTailAsPoint;
    const std::vector<TDPoint*> points = SelectedOfClass<TDPoint>(page);
    for (TDPoint* point : points) {
        // For example, picking a point that draws its trail as a line and choosing AsLine sets
        // DrawTailAsLine to false on every selected point.
        if (item == TTailItem::AsLine)
            point->DrawTailAsLine = !asLine;
        else if (item == TTailItem::AsPoint)
            point->DrawTailAsPoint = !asPoint;
        point->UpdateProperty();
    }
    // When the picked object is not a line, the line trail flag follows the picked point's line
    // flag, or false when nothing usable was picked, so selected lines then turn trailing on.
    const bool traceFlag = pickedTrace ? pickedTrace->DrawTail : asLine;
    const std::vector<TDTrace*> traces = SelectedOfClass<TDTrace>(page);
    for (TDTrace* trace : traces)
        trace->DrawTail = !traceFlag;
    Changed(page, points);
    Changed(page, traces);
    page.Draw();
}

void ClearTails(TCommandContext& context, bool selectedPointsOnly, bool selectedTracesOnly)
{
    TPage& page = context.Page();
    // A false flag clears every point's trail; a true flag clears only selected points' trails.
    // Each trail is deleted and its pointer set to null so that it is not drawn again.
    for (TDPoint* point : AllOfClass<TDPoint>(page))
        if (!selectedPointsOnly || point->Selected()) {
            delete point->Tail;
            point->Tail = nullptr;
        }
    for (TDTrace* trace : AllOfClass<TDTrace>(page))
        if (!selectedTracesOnly || trace->Selected()) {
            delete trace->Tail;
            trace->Tail = nullptr;
        }
    // Clearing trails marks nothing modified and records no snapshot; only a redraw follows.
    page.Draw();
}

void ConvertToFreePointNClick(TCommandContext& context)
{
    TPage& page = context.Page();
    std::vector<int> converted;
    for (TShapeObj* obj : SelectedInPageOrder(page)) {
        // The origin of the axes is refused with a message for each one selected, and the rest of
        // the selection is still handled.
        if (IsExactly(obj, typeid(TDAxe))) {
            context.Ui().ShowMessage(QStringLiteral("坐标原点不能转为自由点"));
            continue;
        }
        // Only derived point classes are converted: plain free points, the two perpendicular-foot
        // point classes, and non-points are skipped.
        if (!dynamic_cast<TDPoint*>(obj) || IsExactly(obj, typeid(TDPoint)) ||
            IsExactly(obj, typeid(TDPointChuiZuOnLine)) ||
            IsExactly(obj, typeid(TDPointChuiZuToLine)))
            continue;
        // Points are remembered by list index because every object is destroyed and rebuilt below.
        converted.push_back(obj->Index());
    }
    if (converted.empty())
        return;

    // The page is written, each converted point's element becomes a free point's, and
    // the page is read again: every stored reference names a list index, so whatever
    // referred to a converted point refers to its free point.
    pugi::xml_document doc;
    page.SaveToNativeXml(doc);
    std::vector<pugi::xml_node> elements;
    for (pugi::xml_node e : doc.document_element().children())
        if (e.type() == pugi::node_element)
            elements.push_back(e);
    // Indexes into elements are valid only when the stored page has one element per object;
    // otherwise the command gives up with nothing changed.
    if (int(elements.size()) != page.Count())
        return;
    pugi::xml_document original;
    // An unrenamed copy is kept so that the page can be rebuilt as it was if the renamed tree
    // fails to read.
    original.reset(doc);
    for (int index : converted)
        elements[std::size_t(index)].set_name("TDPoint");

    // Selection, centre, mirror and the mouse's remembered objects are all saved as indexes, since
    // their pointers die in DeleteALL.
    std::vector<int> selection;
    for (TShapeObj* obj : page.SelectList)
        selection.push_back(obj->Index());
    // -1 stands for "none"; ObjectAt is given that value when the references are restored below.
    const int centre = page.Center ? page.Center->Index() : -1;
    const int mirror = page.Mirror ? page.Mirror->Index() : -1;
    const std::vector<int> remembered = context.Mouse().RememberedIndexes();
    // The page is read anew: what open dialogs changed is a step of its own first.
    context.History().KeepPending();
    {
        THistory::TSuspend suspend(context.History());
        page.DeleteALL();
        try {
            page.LoadFromNativeXml(doc, false);
        } catch (const EReadError&) {
            page.DeleteALL();
            page.LoadFromNativeXml(original, false);
        }
    }
    // The tree goes with this call: no object may keep an element of it.
    for (TShapeObj* obj : page.Objects())
        obj->Node = pugi::xml_node();
    for (int index : selection)
        if (TShapeObj* obj = page.ObjectAt<TShapeObj>(index))
            obj->SetSelected(true);
    page.Center.Reset(page.ObjectAt<TShapeObj>(centre));
    page.Mirror.Reset(page.ObjectAt<TShapeObj>(mirror));
    context.Mouse().RecallIndexes(remembered);
    page.MarkModified();
    Passes(page);
    // The rebuilt page is recorded as one forced step after the pending dialog changes were kept
    // as their own step.
    context.History().Backup(QStringLiteral("转为自由点"), true);
}

// --- properties

TPropertyTarget PropertyDialogFor(TShapeObj* obj)
{
    using D = TPropertyDialog;
    // Null gives the empty target, which ShowPropertyOf treats as None and opens nothing for.
    if (!obj)
        return {};
    // Circle classes are matched exactly, so a subclass of one of them falls through to the later
    // tests.
    if (IsExactly(obj, typeid(TDCircle1P)) || IsExactly(obj, typeid(TDCircleM)))
        return {D::CircleOnePoint, obj};
    if (IsExactly(obj, typeid(TDCircle2P)))
        return {D::CircleTwoPoint, obj};
    if (IsExactly(obj, typeid(TDCircle3P)) || IsExactly(obj, typeid(TDCircleRotate)))
        return {D::CircleThreePoint, obj};
    // The order of the tests matters: specific classes such as computed points come before the
    // general TDPoint test near the end, so a class deriving from TDPoint reaches its own dialog
    // first.
    if (dynamic_cast<TDPointCaculate*>(obj))
        return {D::CaculatePoint, obj};
    if (dynamic_cast<TD2Curve*>(obj))
        return {D::Curve, obj};
    if (dynamic_cast<TDInEqu*>(obj))
        return {D::InEqu, obj};
    // A formula panel opens the dialog of the curve or interval it shows; a panel whose curve is
    // neither gets no dialog.
    if (auto* panel = dynamic_cast<TDPanelFormu*>(obj)) {
        TShapeObj* curve = panel->DCurve.Get();
        if (dynamic_cast<TD2Curve*>(curve))
            return {D::Curve, curve};
        if (dynamic_cast<TDInEqu*>(curve))
            return {D::InEqu, curve};
        return {};
    }
    if (IsExactly(obj, typeid(TDTextOnObj))) {
        // A label attached to a point is sent to that point's dialog; a label on any other parent
        // gets the label dialog.
        const bool onPoint =
            dynamic_cast<TDPoint*>(static_cast<TDTextOnObj*>(obj)->ParentObj.Get());
        return {onPoint ? D::PointLabel : D::Label, obj};
    }
    if (IsExactly(obj, typeid(TDText)) || IsExactly(obj, typeid(TDButtonVisible)))
        return {D::Text, obj};
    if (dynamic_cast<TDAngLab*>(obj))
        return {D::AngleMark, obj};
    if (dynamic_cast<TDCaculate*>(obj))
        return {D::Caculate, obj};
    if (dynamic_cast<TDVar*>(obj))
        return {D::Var, obj};
    if (dynamic_cast<TDMeasure*>(obj))
        return {D::Measure, obj};
    if (dynamic_cast<TDButtonValue*>(obj))
        return {D::ButtonValue, obj};
    if (dynamic_cast<TDAminateRotate*>(obj))
        return {D::AminateRotate, obj};
    if (dynamic_cast<TDAminateGlobal*>(obj))
        return {D::AminateGlobal, obj};
    if (dynamic_cast<TDAminateVisible*>(obj))
        return {D::AminateVisible, obj};
    if (dynamic_cast<TDAminateTrace*>(obj))
        return {D::AminateTrace, obj};
    if (dynamic_cast<TDAminateColor*>(obj))
        return {D::AminateColor, obj};
    if (dynamic_cast<TDAminateMove*>(obj))
        return {D::AminateMove, obj};
    if (dynamic_cast<TDPlaneJiFen*>(obj))
        return {D::IntegralRegion, obj};
    if (dynamic_cast<TDPlaneCurve*>(obj))
        return {D::PlaneCurve, obj};
    if (dynamic_cast<TDAminateRotateCube*>(obj))
        return {D::AminateRotateCube, obj};
    if (IsExactly(obj, typeid(TDImg)))
        return {D::Picture, obj};
    if (dynamic_cast<TDSolid*>(obj))
        return {D::Solid, obj};
    if (dynamic_cast<TDSpring*>(obj))
        return {D::Spring, obj};
    // Lines and curves carry no object in the target; ShowPropertyOf passes the picked object
    // itself to the line dialog.
    if (dynamic_cast<TDTrace*>(obj))
        return {D::LineStyle, nullptr};
    if (dynamic_cast<TDPlaneDrawer*>(obj))
        return {D::Plane, obj};
    if (dynamic_cast<TDRotateCube*>(obj))
        return {D::Revolution, obj};
    if (dynamic_cast<TDPointTranslate*>(obj))
        return {D::PointTranslate, obj};
    if (dynamic_cast<TDPointRotate*>(obj))
        return {D::PointRotate, obj};
    if (dynamic_cast<TDPoint*>(obj))
        return {D::Point, obj};
    // Animation controllers are tested last, after every specific animation class, and open the
    // animation list.
    if (dynamic_cast<TDAminateCtrl*>(obj))
        return {D::AminateList, obj};
    return {};
}

void ShowProperty(TCommandContext& context)
{
    // Uses the object under the mouse when the popup opened, which may be null, giving no dialog.
    if (context.HasDocument())
        ShowPropertyOf(context, context.Mouse().MouseDownPickedObj());
}

void ShowPropertyOf(TCommandContext& context, TShapeObj* picked)
{
    if (!context.HasDocument())
        return;
    const TPropertyTarget target = PropertyDialogFor(picked);
    TDialogHost& host = context.Dialogs();
    TShapeObj* obj = target.Object;
    using D = TPropertyDialog;
    switch (target.Dialog) {
    case D::None:
        return;
    case D::CircleOnePoint:
    case D::CircleTwoPoint:
    case D::CircleThreePoint:
        // All three circle kinds open the same circle dialog; the kind only decides which test
        // matched.
        host.ShowCircleDialog(static_cast<TDCircle*>(obj));
        return;
    case D::CaculatePoint:
        host.ShowComputedPointDialog(static_cast<TDPointCaculate*>(obj));
        return;
    case D::Curve:
        host.ShowCurveDialog(static_cast<TD2Curve*>(obj));
        return;
    case D::InEqu:
        host.ShowIntervalDialog(static_cast<TDInEqu*>(obj));
        return;
    case D::PointLabel:
        // A point's name label is edited in its point's dialog.
        if (auto* point = dynamic_cast<TDPoint*>(static_cast<TDTextOnObj*>(obj)->ParentObj.Get()))
            host.ShowPointDialog(point);
        return;
    case D::Label:
        host.ShowLabelDialog(static_cast<TDTextOnObj*>(obj));
        return;
    case D::Text:
        host.ShowTextDialog(obj);
        return;
    case D::AngleMark:
        host.ShowAngLabDialog(static_cast<TDAngLab*>(obj));
        return;
    case D::Caculate:
        host.ShowCaculateDialog(static_cast<TDCaculate*>(obj));
        return;
    case D::Var:
        host.ShowVarDialog(static_cast<TDVar*>(obj));
        return;
    case D::Measure:
        host.ShowMeasureDialog(static_cast<TDMeasure*>(obj));
        return;
    case D::ButtonValue:
        host.ShowButtonDialog(static_cast<TDButtonValue*>(obj));
        return;
    case D::AminateRotate:
    case D::AminateGlobal:
    case D::AminateVisible:
    case D::AminateTrace:
    case D::AminateColor:
    case D::AminateMove:
    case D::AminateRotateCube:
    case D::AminateList:
        // Every animation kind and the controller are passed on to ShowAnimationWindow, which
        // picks the window from the object.
        ShowAnimationWindow(context, obj);
        return;
    case D::IntegralRegion:
        host.ShowIntegralRegionDialog(static_cast<TDPlaneJiFen*>(obj));
        return;
    case D::PlaneCurve:
        host.ShowRuledSurfaceDialog(static_cast<TDPlaneCurve*>(obj));
        return;
    case D::Picture:
        host.ShowPictureDialog(static_cast<TDImg*>(obj));
        return;
    case D::Solid:
        host.ShowSolidDialog(static_cast<TDSolid*>(obj));
        return;
    case D::Spring:
        host.ShowSpringDialog(static_cast<TDSpring*>(obj));
        return;
    case D::LineStyle:
        // The picked line or curve itself, not the selection's first.
        host.ShowTraceDialog(dynamic_cast<TDTrace*>(picked));
        return;
    case D::Plane:
        host.ShowPlaneDialog(static_cast<TDPlaneDrawer*>(obj));
        return;
    case D::Revolution:
        host.ShowRevolutionDialog(static_cast<TDRotateCube*>(obj));
        return;
    case D::PointTranslate:
        host.ShowMoveDialog(static_cast<TDPointTranslate*>(obj));
        return;
    case D::PointRotate:
        // Null as the centre makes the rotation dialog edit this rotated point rather than create
        // copies.
        host.ShowRotateDialog(static_cast<TDPointRotate*>(obj), nullptr);
        return;
    case D::Point:
        host.ShowPointDialog(static_cast<TDPoint*>(obj));
        return;
    }
}
