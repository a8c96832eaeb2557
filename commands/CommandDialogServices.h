#pragma once
// The services of the dialog presenters over a command context: its live page, history,
// messages, OK/Cancel question and view. Header-only.

#include "commands/CommandContext.h"
#include "commands/DialogHost.h"
#include "dialogs/DialogServices.h"
#include "model/SceneViewContext.h"
#include "model/UiServices.h"

class TCommandDialogServices : public TDialogServices {
public:
    explicit TCommandDialogServices(TCommandContext& context) : FContext(context) {}

    TPage* Page() override { return FContext.HasDocument() ? &FContext.Page() : nullptr; }
    THistory& History() override { return FContext.History(); }
    void ShowMessage(const QString& text) override { FContext.Ui().ShowMessage(text); }
    bool AskOkCancel(const QString& text, const QString& caption) override
    {
        return FContext.Dialogs().AskOkCancel(text, caption);
    }
    void D2D3Switch(TD2D3ViewMode mode) override { FContext.View().D2D3Switch(mode); }

private:
    TCommandContext& FContext;
};
