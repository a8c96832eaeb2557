#pragma once
// What a command needs of a window: the dialogs that only a window can open, and the
// refresh of the menu and tool-bar state after a command changed the document, and the
// object dialogs. The main window implements it; tests use a recording implementation. A
// question returns only once it is answered.

#include <QString>

#include <optional>

class TD2Curve;
class TDCaculate;
class TShapeObj;

class TDialogHost {
public:
    virtual ~TDialogHost() = default;

    // The open dialog for document files: the chosen file, or nothing when cancelled.
    virtual std::optional<QString> AskOpenFileName() = 0;
    // An OK/Cancel question; true for OK.
    virtual bool AskOkCancel(const QString& text, const QString& caption) = 0;
    // The menu items, tool bars and caption follow the document (its Active state, the
    // page's view mode and grid mode); the page is drawn again.
    virtual void RefreshMenus() = 0;

    // The modeless dialogs: each call opens a new one and returns at once.
    // The curve dialog on curve (a graph by formula or an implicit curve), or to create one.
    virtual void ShowCurveDialog(TD2Curve* curve) = 0;
    // The computed-expression dialog on value, or to create one.
    virtual void ShowCaculateDialog(TDCaculate* value) = 0;
    // A text entry box; the text entered, or nothing when cancelled.
    virtual std::optional<QString> AskText(const QString& caption, const QString& prompt,
                                           const QString& text) = 0;
    // The page manager ("页面管理"), shown modally.
    virtual void ShowPageManager() = 0;

    // --- the small windows
    // The property dialog that fits obj (nothing for a class without one).
    virtual void ShowProperty(TShapeObj* obj) = 0;
    // The object list ("对象查看"), shown modally.
    virtual void ShowObjectList() = 0;
    // The list of the view keys ("快捷方式"), shown modally.
    virtual void ShowShortcutList() = 0;
    // The example window ("课件库"), modeless; one for the program's lifetime.
    virtual void ShowExamples() = 0;
    // The coordinate settings ("坐标设置"), shown modally.
    virtual void ShowCoordinateSettings() = 0;
};
