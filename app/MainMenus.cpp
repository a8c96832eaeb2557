// The main window's controls: the tool bars, the menus, the popup menus and the status
// area, built from tables. Menus whose commands are built take their rows from
// commands/ (the handlers run on the window's command context); the others keep their
// layout here with the window's own handlers. Items and buttons whose commands are built
// elsewhere are created disabled ("later") so the window shows its whole layout from the
// start.

#include "app/GLSceneViewer.h"
#include "app/MainForm.h"
#include "app/ToolIcons.h"

#include "commands/AnimationCommands.h"
#include "commands/AxisCommands.h"
#include "commands/ConstructionCommands.h"
#include "commands/CurveCommands.h"
#include "commands/EditCommands.h"
#include "commands/FileCommands.h"
#include "commands/PageCommands.h"
#include "commands/SolidCommands.h"
#include "commands/TransformCommands.h"
#include "commands/ViewCommands.h"
#include "commands/ViewMenuCommands.h"

#include <QActionGroup>
#include <QButtonGroup>
#include <QLabel>
#include <QMenuBar>
#include <QMouseEvent>
#include <QStatusBar>
#include <QTabBar>
#include <QToolBar>

#include <vector>

namespace {

using TCommand = std::function<void(TMainForm&)>;

// A menu item; no text makes a separator, Items a submenu. Flags as a command row's.
struct TItem {
    // AddItems treats a null Text as a separator, so kSeparator, which keeps every default,
    // becomes one. An item given only its text, such as {"屏幕调整"}, keeps the empty name and
    // shortcut and has no command, so choosing it runs nothing.
    const char* Text = nullptr;
    const char* Name = "";
    const char* Shortcut = "";
    // When this is null, AddItems connects nothing to the action.
    TCommand Command = nullptr;
    unsigned Flags = kPlain;
    const char* Icon = "";
    // A non-empty list makes the item a submenu rather than an action, whatever its Command or
    // Flags hold.
    std::vector<TItem> Items = {};
    // A submenu even without items (filled when the window is built).
    bool Submenu = false;
};

const TItem kSeparator{};

// The window's handlers of the rows flagged kWindow, by object name.
struct TWindowHandler {
    const char* Name;
    TCommand Command;
};
// These are the handlers for kWindow rows that carry no Handler of their own. Items looks the
// row's Name up here.
const TWindowHandler kWindowHandlers[] = {
    {"ID_SYS_QUIT", &TMainForm::ID_SYS_QUITClick},
    {"ID_EDIT_COPY_RECT", &TMainForm::ID_EDIT_COPY_RECTClick},
    {"ID_EDIT_DEL", &TMainForm::ID_EDIT_DELClick},
};

// qstrcmp compares the characters, not the pointers, so a row's name matches even when it is a
// different literal from the one in the table. A name that is not listed gives null.
TCommand WindowHandler(const char* name)
{
    for (const TWindowHandler& h : kWindowHandlers)
        if (qstrcmp(h.Name, name) == 0)
            return h.Command;
    return nullptr;
}

// The menu items of command rows: a row's handler runs on the window's command context.
std::vector<TItem> Items(const TCommandRows& rows)
{
    // Each row becomes one plain item. Rows never bring submenus, so Items stays empty and Submenu
    // stays false.
    std::vector<TItem> items;
    for (const TCommandRow& row : rows) {
        TCommand command = nullptr;
        // A row's own Handler wins over the kWindow lookup. It is called through f.Commands() when
        // the item fires, so it always works on the window's command context as it is at that
        // moment.
        if (row.Handler)
            command = [handler = row.Handler](TMainForm& f) { handler(f.Commands()); };
        else if (row.Flags & kWindow)
            command = WindowHandler(row.Name);
        // Every kWindow row must end up with a command, from its Handler or from kWindowHandlers.
        // Any other row may stay without one.
        Q_ASSERT(command || !(row.Flags & kWindow));
        items.push_back({row.Text, row.Name, row.Shortcut, command, row.Flags, row.Icon});
    }
    return items;
}

// The items of several row tables and submenus, in order.
std::vector<TItem> Join(std::initializer_list<std::vector<TItem>> parts)
{
    // The parts are copied one after another. The order of the braces is the order of the menu.
    std::vector<TItem> all;
    for (const std::vector<TItem>& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Setting Submenu makes AddItems create a QMenu even from an empty list. Without it, an empty list
// would give a plain action, and the named colour submenus would not exist for AddColorMenu to
// fill.
TItem Submenu(const char* text, const char* name, std::vector<TItem> items)
{
    return {.Text = text, .Name = name, .Items = std::move(items), .Submenu = true};
}

// The item's object name doubles as the mode passed to PointPointCircleClick. The pointer is to a
// string literal, so the captured copy stays valid.
TCommand CircleItem(const char* name)
{
    return [name](TMainForm& f) { f.PointPointCircleClick(QLatin1String(name)); };
}

// Each table is built once, on its first call. kTopMenus and kPopupMenus call these functions
// while they are themselves being initialised, so the rows are converted before any window exists.
const std::vector<TItem>& FileItems()
{
    static const std::vector<TItem> items = Items(FileMenuRows());
    return items;
}

const std::vector<TItem>& ViewItems()
{
    // Only the first two three-view rows are used, so ThreeViewRows must have at least two.
    static const std::vector<TItem> threeViews = Items(ThreeViewRows());
    // The items given only a text have no name or command. "背景颜色" becomes a submenu only because
    // its row list is non-empty; it has no Submenu flag, so an empty list would turn it into a
    // plain action.
    static const std::vector<TItem> items{
        {"全屏/视窗  (F11或Esc)", "ID_VIEW_FULLSCREEN", "F11", &TMainForm::ID_VIEW_FULLSCREENClick,
         kCheckable},
        {"屏幕调整"},
        threeViews[0],
        threeViews[1],
        kSeparator,
        {"y轴向上"},
        {"z轴向上"},
        kSeparator,
        {"绘图工具箱", "ID_VIEW_TOOL", "", nullptr, kCheckable | kChecked},
        {"状态条", "ID_VIEW_STATUS", "", &TMainForm::ID_VIEW_STATUSClick, kCheckable | kChecked},
        {"二/三维切换"},
        {"建立与(*.kvx)文件的关联", "zet1", "", &TMainForm::zet1Click},
        {"不使用皮肤"},
        {.Text = "背景颜色", .Name = "BackGroundColorN", .Items = Items(BackGroundColorRows())},
        {"光照", "N181", "", [](TMainForm& f) { f.ShowLights(); }},
    };
    return items;
}

const std::vector<TItem>& ConstructionItems()
{
    // The division submenu is inserted after the first construction row, so ConstructionMenuRows
    // must not be empty.
    static const std::vector<TItem> items = [] {
        std::vector<TItem> all = Items(ConstructionMenuRows());
        all.insert(all.begin() + 1,
                   {.Text = "等分点", .Name = "DengFenN", .Items = Items(DivisionMenuRows())});
        all.push_back(kSeparator);
        all.push_back(
            {.Text = "创建平面", .Name = "CreatePlaneN", .Items = Items(PlaneMenuRows())});
        all.push_back(
            {.Text = "实体对象", .Name = "SolidN", .Items = Items(ConstructionSolidRows())});
        // The single fill row goes through Items like the others, so it gets the same kWindow
        // check. front() is its only item.
        all.push_back(Items({FillFaceRow()}).front());
        return all;
    }();
    return items;
}

const std::vector<TItem>& CalculateItems()
{
    // The coordinate submenu follows a separator after all the calculation rows.
    static const std::vector<TItem> items = [] {
        std::vector<TItem> all = Items(CalculateMenuRows());
        all.push_back(kSeparator);
        all.push_back({.Text = "坐标", .Name = "ID_M_COORD", .Items = Items(CoordinateMenuRows())});
        return all;
    }();
    return items;
}

const std::vector<TItem>& AxeItems()
{
    // The order here is the menu's order: axis kinds, the polar submenu, then the scale and font
    // rows, the font-size submenu, the fitted curves, and the remaining axis rows.
    static const std::vector<TItem> items = [] {
        std::vector<TItem> all = Items(AxeKindRows());
        all.push_back({.Text = "极坐标系", .Name = "JiZuoBiaoN", .Items = Items(PolarKindRows())});
        all.push_back(kSeparator);
        // Items returns a temporary vector, so its items can be moved out as the loop goes.
        for (TItem& item : Items(KeDuRows()))
            all.push_back(std::move(item));
        for (TItem& item : Items(AxeFontStepRows()))
            all.push_back(std::move(item));
        all.push_back(
            {.Text = "指定字号", .Name = "AxeFontSizeN", .Items = Items(AxeFontSizeRows())});
        all.push_back(kSeparator);
        all.push_back(
            {.Text = "拟合曲线", .Name = "FitCurveN", .Items = Items(FittedCurveMenuRows())});
        for (TItem& item : Items(AxeMenuRows()))
            all.push_back(std::move(item));
        return all;
    }();
    return items;
}

const std::vector<TItem>& AminateItems()
{
    // The batch submenu sits between the animation rows and the animation button rows.
    static const std::vector<TItem> items = [] {
        std::vector<TItem> all = Items(AminateMenuRows());
        all.push_back(
            {.Text = "批量添加", .Name = "BatchAddN", .Items = Items(BatchAddMenuRows())});
        for (TItem& item : Items(AminateButtonMenuRows()))
            all.push_back(std::move(item));
        return all;
    }();
    return items;
}

const std::vector<TItem>& EditItems()
{
    // The "线" submenu interleaves rows with submenus: line row 0, the type and width submenus,
    // rows 1 and 2, then the shelter submenu. LineMenuRows needs at least three rows, and only
    // those three are shown.
    static const std::vector<TItem> items = Join({
        Items(EditMenuRows()),
        {Submenu("设置颜色", "SetColorN", Items(SetColorRows()))},
        {Submenu("线", "LineN",
                 Join({{Items(LineMenuRows())[0]},
                       {Submenu("线条类型", "LineTypeN", Items(LineTypeMenuRows())),
                        Submenu("线宽", "LineWidthN", Items(LineWidthMenuRows()))},
                       {Items(LineMenuRows())[1], Items(LineMenuRows())[2]},
                       {Submenu("遮挡曲线显示为", "ShelterLineN", Items(ShelterLineRows()))}}))},
        {Submenu("点大小", "PointSizeN", Items(PointSizeMenuRows()))},
        {Submenu("平面/几何体", "PlaneSolidN",
                 {Submenu("透明度", "TransparencyN", Items(TransparencyMenuRows()))})},
    });
    return items;
}

// The colour submenus ("颜色") are filled with the colour items when the window is built.
const std::vector<TItem>& PointPopupItems()
{
    // The size submenu holds the size rows followed by its own "其它" submenu.
    static const std::vector<TItem> items = Join({
        Items(PointPopupTopRows()),
        {kSeparator, Submenu("颜色", "PointColorN", {}),
         Submenu("大小", "PointSizePopN",
                 Join({Items(PointPopupSizeRows()),
                       {Submenu("其它", "PointSizeOtherN", Items(PointPopupOtherSizeRows()))}})),
         kSeparator},
        Items(PointPopupRows()),
        {kSeparator},
        Items(PointPopupBottomRows()),
        {kSeparator},
        Items(PointPopupMarkRows()),
    });
    return items;
}

const std::vector<TItem>& LinePopupItems()
{
    // The line popup's colour submenu is named SingleColorN, unlike the point and plane popups'
    // colour submenus.
    static const std::vector<TItem> items = Join({
        Items(LinePopupTopRows()),
        {Submenu("颜色", "SingleColorN", {}),
         Submenu("类型", "LineTypePopN", Items(LinePopupTypeRows())),
         Submenu("线宽", "LineWidthPopN",
                 Join({Items(LinePopupWidthRows()),
                       {Submenu("其它", "LineWidthOtherN", Items(LinePopupOtherWidthRows()))}})),
         kSeparator},
        Items(LinePopupRows()),
        {kSeparator},
        Items(LinePopupBottomRows()),
        {kSeparator},
        Items(LinePopupMarkRows()),
    });
    return items;
}

const std::vector<TItem>& TransactionItems()
{
    static const std::vector<TItem> items = Items(TransactionMenuRows());
    return items;
}

const std::vector<TItem>& PlanePopupItems()
{
    // Colour and transparency come first in this popup, ahead of the plane rows.
    static const std::vector<TItem> items = Join({
        {Submenu("颜色", "PlaneColorN", {}),
         Submenu("透明度", "PlaneTransparencyN", Items(PlanePopupTransparencyRows()))},
        Items(PlanePopupRows()),
    });
    return items;
}

const std::vector<TItem>& AminatePopupItems()
{
    static const std::vector<TItem> items = Items(AminatePopupRows());
    return items;
}

const std::vector<TItem>& MeasurePopupItems()
{
    static const std::vector<TItem> items = Items(MeasurePopupRows());
    return items;
}

const std::vector<TItem>& PicturePopupItems()
{
    static const std::vector<TItem> items = Items(PicturePopupRows());
    return items;
}

// The colour button's menu.
const std::vector<TItem>& ColorSetItems()
{
    // These are the same SetColorRows as the edit menu's "设置颜色". Each table makes its own actions,
    // so the same object names appear both here and in the edit menu.
    static const std::vector<TItem> items = Join({
        Items(SetColorRows()),
        {Submenu("透明度", "ColorTransparencyN", Items(ColorButtonTransparencyRows()))},
    });
    return items;
}

// The drop-down menu of the solid tool button.
const std::vector<TItem>& MutiFaceItems()
{
    // These three submenus are what the solid tool button opens; the button itself has no click
    // command.
    static const std::vector<TItem> items{
        {.Text = "平面对象", .Name = "PolygonN", .Items = Items(PolygonMenuRows())},
        {.Text = "空间构造对象", .Name = "SpaceFigureN", .Items = Items(SpaceFigureMenuRows())},
        {.Text = "实体对象", .Name = "MutiFaceSolidN", .Items = Items(SolidMenuRows())},
    };
    return items;
}

const std::vector<TItem>& PageItems()
{
    // This menu is not in the menu bar; the page tabs' context menu pops it up.
    static const std::vector<TItem> items = Items(PageMenuRows());
    return items;
}

const std::vector<TItem>& HelpItems()
{
    // ShowShortcutList is a TDialogHost override, so a lambda calls it rather than a member
    // pointer taking the form.
    static const std::vector<TItem> items{
        {"快捷方式说明 ", "ID_HELP_SHOTCUT", "", [](TMainForm& f) { f.ShowShortcutList(); }},
        {"关于...", "ID_HELP_ABOUT", "", &TMainForm::ID_HELP_ABOUTClick},
    };
    return items;
}

const std::vector<TItem>& PopupEmptyItems()
{
    // "显示网格", "新建" and "关闭" have text only and no command.
    static const std::vector<TItem> items = Join({
        {{"2/3D切换", "N3D1", "", &TMainForm::N3D1Click}, {"显示网格"}, kSeparator},
        Items(EmptyPopupEditRows()),
        {kSeparator,
         {"新建"},
         {"关闭"},
         kSeparator,
         {"课件库", "N157", "", [](TMainForm& f) { f.ShowExamples(); }}},
    });
    return items;
}

// Grid modes first, view modes after; each button shows only its own part.
const std::vector<TItem>& GridShowModeItems()
{
    // Both GridBtn and ConvertD2D3Btn take this one menu as their drop-down.
    static const std::vector<TItem> items = Items(GridShowModeRows());
    return items;
}

const std::vector<TItem>& CircleItems()
{
    // Each item passes its own name as the mode. The AddCircleItem menu is made exclusive, so
    // exactly one mode stays checked.
    static const std::vector<TItem> items{
        // Checked at start, as "画笔" is: the circle button draws on its first two clicks.
        {"圆心-圆上点", "PointPointCircle", "", CircleItem("PointPointCircle"),
         kCheckable | kChecked},
        {"圆心-半径", "PointRCircle", "", CircleItem("PointRCircle"), kCheckable},
    };
    return items;
}

const std::vector<TItem>& PenItems()
{
    // All four items run the same handler. Because the PenN menu is an exclusive group, Qt has
    // already checked the chosen item and unchecked the others by the time the handler runs.
    static const std::vector<TItem> items{
        {"画笔", "PenFreeN", "", &TMainForm::PenFreeNClick, kCheckable | kChecked},
        {"直线", "PenLineN", "", &TMainForm::PenFreeNClick, kCheckable},
        {"矩形", "PenRectN", "", &TMainForm::PenFreeNClick, kCheckable},
        {"椭圆形", "PenEllipseN", "", &TMainForm::PenFreeNClick, kCheckable},
    };
    return items;
}

// The top-level menus of the main menu, in order.
struct TTopMenu {
    // This is a pointer to the form's member that receives the created menu, so other code reaches
    // the menu through that field.
    QMenu* TMainForm::*Field;
    const char* Text;
    const char* Name;
    const std::vector<TItem>* Items;
};

// Menus are added to the menu bar in this order.
const TTopMenu kTopMenus[] = {
    {&TMainForm::FileMenu, "文件(&F)", "FileMenu", &FileItems()},
    {&TMainForm::View, "视图", "View", &ViewItems()},
    {&TMainForm::EditN, "编辑", "EditN", &EditItems()},
    {&TMainForm::Construction, "作图", "Construction", &ConstructionItems()},
    {&TMainForm::Transaction, "变换", "Transaction", &TransactionItems()},
    {&TMainForm::AminateN, "动画", "AminateN", &AminateItems()},
    {&TMainForm::Calculate, "变量", "Calculate", &CalculateItems()},
    {&TMainForm::AxeN, "坐标系", "AxeN", &AxeItems()},
    {&TMainForm::Help, "帮助", "Help", &HelpItems()},
};

// The popup menus: of the view, of the page tabs and of tool buttons.
struct TPopupMenu {
    QMenu* TMainForm::*Field;
    const char* Name;
    const std::vector<TItem>* Items;
};

// These menus are created before any tool button, so a button's Menu field already points at a
// menu. DropMenuItemOther has no table and stays empty.
const TPopupMenu kPopupMenus[] = {
    {&TMainForm::PopupMenuEmpty, "PopupMenuEmpty", &PopupEmptyItems()},
    {&TMainForm::PopupMenuPoint, "PopupMenuPoint", &PointPopupItems()},
    {&TMainForm::PopupMenuLine, "PopupMenuLine", &LinePopupItems()},
    {&TMainForm::PopupMenuPlane, "PopupMenuPlane", &PlanePopupItems()},
    {&TMainForm::PopupMenuAminate, "PopupMenuAminate", &AminatePopupItems()},
    {&TMainForm::PopupMenuMeasure, "PopupMenuMeasure", &MeasurePopupItems()},
    {&TMainForm::PopupMenuImg, "PopupMenuImg", &PicturePopupItems()},
    {&TMainForm::PageMenu, "PageMenu", &PageItems()},
    {&TMainForm::DrapMenuGridShowMode, "DrapMenuGridShowMode", &GridShowModeItems()},
    {&TMainForm::DrapMenuMutiFace, "DrapMenuMutiFace", &MutiFaceItems()},
    {&TMainForm::DropMenuItemOther, "DropMenuItemOther", nullptr},
    {&TMainForm::AddCircleItem, "AddCircleItem", &CircleItems()},
    {&TMainForm::PenN, "PenN", &PenItems()},
    {&TMainForm::ColorSetN, "ColorSetN", &ColorSetItems()},
};

// A tool button; no field makes a separator.
struct TButton {
    // The default popup mode is a split button: a click on the body runs Click, and the arrow
    // opens the menu. InstantPopup instead opens the menu on any left press.
    TToolButton* TMainForm::*Field = nullptr;
    const char* Name = "";
    const char* Hint = "";
    const char* Icon = "";
    unsigned Flags = kPlain;
    TCommand Click = nullptr;
    QMenu* TMainForm::*Menu = nullptr;
    QToolButton::ToolButtonPopupMode Popup = QToolButton::MenuButtonPopup;
};

// A null Field is what AddButtons turns into a tool-bar separator.
const TButton kButtonSeparator{};

// The zoom-out button and the four turn buttons share ZoomInBtnClick with the zoom-in button.
// HandleViewBtn has no click command and only toggles its checked state. The font buttons pass a
// step of +1 or -1 to ChangeFontSize.
const std::vector<TButton>& MainButtons()
{
    static const std::vector<TButton> buttons{
        {&TMainForm::FontAddBtn, "FontAddBtn", "字体增大", "font-add", kPlain,
         [](TMainForm& f) { ChangeFontSize(f.Commands(), 1); }},
        {&TMainForm::FontReduceBtn, "FontReduceBtn", "字体缩小", "font-reduce", kPlain,
         [](TMainForm& f) { ChangeFontSize(f.Commands(), -1); }},
        kButtonSeparator,
        {&TMainForm::GridBtn, "GridBtn", "网格", "grid-align", kPlain, nullptr,
         &TMainForm::DrapMenuGridShowMode, QToolButton::InstantPopup},
        {&TMainForm::ConvertD2D3Btn, "ConvertD2D3Btn", "2D/3D状态转换", "2d", kCheckable,
         &TMainForm::ConvertD2D3BtnClick, &TMainForm::DrapMenuGridShowMode},
        kButtonSeparator,
        {&TMainForm::ZoomInBtn, "ZoomInBtn", "放大", "zoom-in", kCheckable,
         &TMainForm::ZoomInBtnClick},
        {&TMainForm::UnZoomBtn, "UnZoomBtn", "原始状态", "unzoom", kPlain,
         &TMainForm::UnZoomBtnClick},
        {&TMainForm::ZoomOutBtn, "ZoomOutBtn", "缩小", "zoom-out", kCheckable,
         &TMainForm::ZoomInBtnClick},
        {&TMainForm::TurnLeftBtn, "TurnLeftBtn", "左移/左旋转", "left", kCheckable,
         &TMainForm::ZoomInBtnClick},
        {&TMainForm::TurnUpBtn, "TurnUpBtn", "上移/上旋转", "up", kCheckable,
         &TMainForm::ZoomInBtnClick},
        {&TMainForm::TurnDownBtn, "TurnDownBtn", "下移/下旋转", "down", kCheckable,
         &TMainForm::ZoomInBtnClick},
        {&TMainForm::TurnRightBtn, "TurnRightBtn", "右移/右旋转", "right", kCheckable,
         &TMainForm::ZoomInBtnClick},
        {&TMainForm::HandleViewBtn, "HandleViewBtn", "手动移动/旋转画面", "hand", kCheckable},
        kButtonSeparator,
        {&TMainForm::SpeedUpBtn, "SpeedUpBtn", "加速(旋转、平移、缩放)", "speed-up", kPlain,
         &TMainForm::SpeedUpBtnClick},
        {&TMainForm::SpeedDownBtn, "SpeedDownBtn", "减速(旋转、平移、缩放)", "speed-down", kPlain,
         &TMainForm::SpeedDownBtnClick},
        kButtonSeparator,
        {&TMainForm::ObjectViewBtn, "ObjectViewBtn", "对象列表", "object-list", kPlain,
         [](TMainForm& f) { f.ShowObjectList(); }},
        {&TMainForm::ExampleBtn, "ExampleBtn", "向导", "example", kPlain,
         [](TMainForm& f) { f.ShowExamples(); }},
    };
    return buttons;
}

// The mouse tools (grouped), then the command buttons. The tools act through the
// view's mouse handlers.
const std::vector<TButton>& LeftButtons()
{
    // The six tool buttons have no click command. CircleBtn and PenBtn are split buttons: the body
    // takes the tool and the arrow opens the mode menu.
    static const std::vector<TButton> buttons{
        {&TMainForm::SelectBtn, "SelectBtn", "进入选择模式", "select", kCheckable},
        {&TMainForm::PointBtn, "PointBtn", "取点，定比分点", "point", kCheckable},
        {&TMainForm::LineBtn, "LineBtn", "画线", "line", kCheckable},
        {&TMainForm::CircleBtn, "CircleBtn", "画圆", "circle", kCheckable, nullptr,
         &TMainForm::AddCircleItem},
        {&TMainForm::TextBtn, "TextBtn", "添加文本/显示/隐藏字母", "text", kCheckable},
        {&TMainForm::PenBtn, "PenBtn", "画笔", "pen", kCheckable, nullptr, &TMainForm::PenN},
        kButtonSeparator,
        {&TMainForm::FillFaceBtn, "FillFaceBtn", "填充平面", "fill", kPlain,
         [](TMainForm& f) { FillFaceBtnClick(f.Commands()); }},
        {&TMainForm::ToolButton37, "ToolButton37", "添加方程曲线", "fx", kPlain,
         [](TMainForm& f) { ShowCurve(f.Commands()); }},
        {&TMainForm::MutiFaceBtn, "MutiFaceBtn", "多边形和立体", "solid", kPlain, nullptr,
         &TMainForm::DrapMenuMutiFace, QToolButton::InstantPopup},
        {&TMainForm::DeleteObject, "DeleteObject", "删除选中对象", "delete", kPlain,
         [](TMainForm& f) { DeleteObjectClick(f.Commands()); }},
        {&TMainForm::SetColorToolButton, "SetColorToolButton", "批量设置选中对象颜色、透明度",
         "colour", kPlain, nullptr, &TMainForm::ColorSetN, QToolButton::InstantPopup},
    };
    return buttons;
}

// The mouse tools: once one is down, exactly one stays down, and a click on the tool that
// is down keeps it down, so the next click on the view acts with it.
void ToolGroup(QObject* owner, const std::vector<QAbstractButton*>& buttons)
{
    // An exclusive QButtonGroup will not uncheck its checked button when that button is clicked
    // again. The group is owned by the tool bar and goes with it.
    auto* group = new QButtonGroup(owner);
    group->setExclusive(true);
    for (QAbstractButton* button : buttons)
        group->addButton(button);
}

// At most one button of the group is down; all may be up.
void Group(const std::vector<QAbstractButton*>& buttons)
{
    // Exclusivity is done by hand so that every button can be up. Example: with ZoomInBtn down,
    // pressing TurnLeftBtn emits toggled(true); ZoomInBtn is then unchecked, and its own
    // toggled(false) returns at once. The button is the connection's context, so the connection
    // goes when the button does.
    for (QAbstractButton* button : buttons)
        QObject::connect(button, &QAbstractButton::toggled, button, [button, buttons](bool down) {
            if (!down)
                return;
            for (QAbstractButton* other : buttons)
                if (other != button)
                    other->setChecked(false);
        });
}

// Captions and hints are UTF-8 literals. Object names, shortcuts and icon names go through
// QLatin1String instead.
QString Text(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

} // namespace

// The callback runs before the base handler, so it sees the press before any menu that press
// opens. QAbstractButton ignores non-left buttons, so right presses reach only OnMouseDown.
void TToolButton::mousePressEvent(QMouseEvent* event)
{
    if (OnMouseDown)
        OnMouseDown(event->button());
    QToolButton::mousePressEvent(event);
}

namespace {

// Adds the items of a table to a menu.
void AddItems(TMainForm& form, QMenu* menu, const std::vector<TItem>& items)
{
    // Submenus recurse, so nested tables of any depth become nested QMenus carrying the tables'
    // object names.
    for (const TItem& item : items) {
        if (!item.Text) {
            menu->addSeparator();
            continue;
        }
        if (!item.Items.empty() || item.Submenu) {
            QMenu* sub = menu->addMenu(Text(item.Text));
            sub->setObjectName(QLatin1String(item.Name));
            AddItems(form, sub, item.Items);
            continue;
        }
        QAction* action = menu->addAction(ToolIcon(QLatin1String(item.Icon)), Text(item.Text));
        action->setObjectName(QLatin1String(item.Name));
        // An empty Shortcut gives an empty QKeySequence, which means no shortcut.
        action->setShortcut(QKeySequence(QLatin1String(item.Shortcut)));
        action->setCheckable(item.Flags & kCheckable);
        action->setChecked(item.Flags & kChecked);
        // Items flagged kLater start disabled. Trigger in the key table also skips a disabled
        // action.
        action->setEnabled(!(item.Flags & kLater));
        if (item.Command)
            QObject::connect(action, &QAction::triggered, &form, [&form, command = item.Command] {
                form.RunCommand([&] { command(form); });
            });
    }
}

// The checkable items of a menu become mutually exclusive.
QActionGroup* Exclusive(QMenu* menu)
{
    // A QActionGroup is exclusive by default. Only the menu's own actions join it; submenu actions
    // do not, and the non-checkable menuActions of submenus are skipped.
    auto* group = new QActionGroup(menu);
    for (QAction* action : menu->actions())
        if (action->isCheckable())
            group->addAction(action);
    return group;
}

void AddButtons(TMainForm& form, QToolBar* bar, const std::vector<TButton>& buttons)
{
    // Each button is stored in its named field of the form. Later code, such as the grouping in
    // CreateToolBars, relies on those fields being set.
    for (const TButton& b : buttons) {
        if (!b.Field) {
            bar->addSeparator();
            continue;
        }
        auto* button = new TToolButton(bar);
        form.*b.Field = button;
        button->setObjectName(QLatin1String(b.Name));
        button->setToolTip(Text(b.Hint));
        button->setIcon(ToolIcon(QLatin1String(b.Icon)));
        button->setCheckable(b.Flags & kCheckable);
        button->setEnabled(!(b.Flags & kLater));
        button->setAutoRaise(true);
        if (b.Menu) {
            // The menu is read through its field, which CreateMenus has already set.
            button->setMenu(form.*b.Menu);
            button->setPopupMode(b.Popup);
        }
        // clicked fires only for a left-button release over the button. The right-button handling
        // of GridBtn and ConvertD2D3Btn goes through OnMouseDown instead.
        if (b.Click)
            QObject::connect(button, &QToolButton::clicked, &form,
                             [&form, click = b.Click] { form.RunCommand([&] { click(form); }); });
        bar->addWidget(button);
    }
}

QToolBar* NewToolBar(TMainForm& form, const char* name, Qt::ToolBarArea area)
{
    auto* bar = new QToolBar(&form);
    bar->setObjectName(QLatin1String(name));
    bar->setMovable(false);
    bar->setFloatable(false);
    // Every button on these bars gets 32×32 icons.
    bar->setIconSize(QSize(32, 32));
    // Right presses on its buttons cycle modes; no tool-bar menu in the way.
    bar->setContextMenuPolicy(Qt::PreventContextMenu);
    form.addToolBar(area, bar);
    return bar;
}

} // namespace

// The order matters: buttons take their drop-down menus from fields that CreateMenus fills, and
// CreateToolBars groups buttons by their fields.
void TMainForm::CreateControls()
{
    CreateMenus();
    CreateToolBars();
    CreateStatusArea();
}

// The popup menus come first, so the tool bars and the tab bar's context menu find them.
void TMainForm::CreateMenus()
{
    for (const TPopupMenu& m : kPopupMenus) {
        QMenu* menu = new QMenu(this);
        menu->setObjectName(QLatin1String(m.Name));
        this->*m.Field = menu;
        if (m.Items)
            AddItems(*this, menu, *m.Items);
    }
    for (const TTopMenu& m : kTopMenus) {
        QMenu* menu = menuBar()->addMenu(Text(m.Text));
        menu->setObjectName(QLatin1String(m.Name));
        this->*m.Field = menu;
        if (m.Items)
            AddItems(*this, menu, *m.Items);
    }
    // Each call groups only the checkable items of that one menu.
    Exclusive(DrapMenuGridShowMode);
    Exclusive(AddCircleItem);
    Exclusive(PenN);
    // This runs last because it fills the colour submenus that the tables above have just created
    // as empty menus.
    AddColorMenu();
}

void TMainForm::CreateToolBars()
{
    ToolBarMain = NewToolBar(*this, "ToolBarMain", Qt::TopToolBarArea);
    AddButtons(*this, ToolBarMain, MainButtons());
    ToolBarLeft = NewToolBar(*this, "ToolBarLeft", Qt::LeftToolBarArea);
    ToolBarLeft->setWindowTitle(QStringLiteral("控制器"));
    AddButtons(*this, ToolBarLeft, LeftButtons());

    // The zoom and turn buttons get the hand-made grouping, so all six can be up and the frame
    // clock can stop.
    Group({ZoomInBtn, ZoomOutBtn, TurnLeftBtn, TurnUpBtn, TurnDownBtn, TurnRightBtn});
    ToolGroup(ToolBarLeft, {SelectBtn, PointBtn, LineBtn, CircleBtn, TextBtn, PenBtn});
    // Opening the solid button's menu takes the select tool.
    connect(DrapMenuMutiFace, &QMenu::aboutToShow, this, [this] { SelectBtn->setChecked(true); });
    // These callbacks receive presses of any mouse button, including the right presses that the
    // tool bar lets through by refusing its context menu.
    GridBtn->OnMouseDown = [this](Qt::MouseButton b) { GridBtnMouseDown(b); };
    ConvertD2D3Btn->OnMouseDown = [this](Qt::MouseButton b) { ConvertD2D3BtnMouseDown(b); };
}

namespace {

// The mouse's world position in the status bar: as wide as the longest usual position in
// the label's own font, so the text is shown whole and the field does not jump.
class TPositionLabel : public QLabel {
public:
    using QLabel::QLabel;
    // The width is the base hint minus the current text's advance plus the sample's advance, with
    // 130 as the floor. Example: a base hint of 70 for text 50 wide leaves 20 of margin; a sample
    // 180 wide then gives 200. The result does not depend on the text shown.
    QSize sizeHint() const override
    {
        static const QString kLongest = QStringLiteral("x:-88.88 y:-88.88 z:-88.88");
        constexpr int kMinWidth = 130;
        QSize hint = QLabel::sizeHint();
        hint.setWidth(std::max(kMinWidth, hint.width() - fontMetrics().horizontalAdvance(text()) +
                                              fontMetrics().horizontalAdvance(kLongest)));
        return hint;
    }
    // Returning the same size keeps the layout from shrinking the label below that width.
    QSize minimumSizeHint() const override { return sizeHint(); }
};

} // namespace

void TMainForm::CreateStatusArea()
{
    // The page tabs sit between the view and the status bar.
    QToolBar* panel = NewToolBar(*this, "PanelBottomStatus", Qt::BottomToolBarArea);
    // The tab bar lives on a bottom tool bar, so it sits above the status bar that setStatusBar
    // places below.
    TabSet1 = new QTabBar(panel);
    TabSet1->setObjectName(QStringLiteral("TabSet1"));
    TabSet1->setShape(QTabBar::RoundedSouth);
    // Without expanding, tabs keep their natural width instead of stretching to fill the bar.
    TabSet1->setExpanding(false);
    TabSet1->setDrawBase(false);
    panel->addWidget(TabSet1);
    // A right click on the tab bar opens PageMenu at the click's screen position; the tab bar does
    // not draw a menu of its own.
    TabSet1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(TabSet1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PageMenu->popup(TabSet1->mapToGlobal(at)); });

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusPanel0 = new TPositionLabel(StatusBar1);
    StatusPanel0->setAlignment(Qt::AlignCenter);
    // A fixed horizontal policy makes the status bar use the label's sizeHint width exactly.
    StatusPanel0->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    StatusPanel1 = new QLabel(
        QStringLiteral("分别按下x,y,z键可在相应轴向移动，3D状态按住Ctrl键可水平拖动对象"),
        StatusBar1);
    StatusBar1->addWidget(StatusPanel0);
    // A stretch of 1 gives the hint label all the width the position label leaves.
    StatusBar1->addWidget(StatusPanel1, 1);
    setStatusBar(StatusBar1);
}
