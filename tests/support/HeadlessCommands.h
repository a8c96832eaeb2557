#pragma once
// A command context over the headless window: the commands run on its page, document,
// history and view, with a mouse that asks nothing of a window and a dialog host that
// records what it was asked and answers from a queue. Header-only.

#include "commands/CommandContext.h"
#include "commands/DialogHost.h"
#include "interaction/MouseInteraction.h"
#include "support/HeadlessUi.h"

#include <deque>
#include <vector>

class TRecordingDialogs : public TDialogHost {
public:
    std::optional<QString> AskOpenFileName() override
    {
        ++OpenDialogs;
        if (OpenNames.empty())
            return std::nullopt;
        const QString name = OpenNames.front();
        OpenNames.pop_front();
        return name;
    }
    bool AskOkCancel(const QString& text, const QString& caption) override
    {
        Questions << caption + ": " + text;
        return Ok;
    }
    void RefreshMenus() override { ++Refreshes; }
    void ShowCurveDialog(TD2Curve* curve) override { CurveDialogs.push_back(curve); }
    void ShowCaculateDialog(TDCaculate* value) override { CaculateDialogs.push_back(value); }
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
    void ShowProperty(TShapeObj* obj) override { Properties.push_back(obj); }
    void ShowObjectList() override { ++ObjectLists; }
    void ShowShortcutList() override { ++ShortcutLists; }
    void ShowExamples() override { ++ExampleWindows; }
    void ShowCoordinateSettings() override { ++CoordinateSettings; }

    std::deque<QString> OpenNames; // empty: the open dialog is cancelled
    bool Ok = false;
    std::deque<QString> Texts; // empty: the text box is cancelled

    int OpenDialogs = 0;
    QStringList Questions;
    int Refreshes = 0;
    // What each opened dialog was given (null: create).
    std::vector<TD2Curve*> CurveDialogs;
    std::vector<TDCaculate*> CaculateDialogs;
    int PageManagers = 0;
    std::vector<TShapeObj*> Properties;
    int ObjectLists = 0;
    int ShortcutLists = 0;
    int ExampleWindows = 0;
    int CoordinateSettings = 0;
};

struct THeadlessCommands {
    THeadlessCommands()
    {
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
