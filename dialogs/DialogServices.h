#pragma once
// What a dialog presenter needs of the program: the live page, the undo history, the
// information box, the OK/Cancel question and the switch of the view mode. The main window
// (through the command context) implements it; tests use a scripted implementation, so
// presenters run without a window.

#include "model/ViewContext.h"

#include <QString>

class THistory;
class TPage;

class TDialogServices {
public:
    virtual ~TDialogServices() = default;

    // The page the dialogs work on; null once the document is gone.
    virtual TPage* Page() = 0;
    virtual THistory& History() = 0;
    // An information box with only an OK button.
    virtual void ShowMessage(const QString& text) = 0;
    // A question with the buttons OK and Cancel; true for OK.
    virtual bool AskOkCancel(const QString& text, const QString& caption) = 0;
    virtual void D2D3Switch(TD2D3ViewMode mode) = 0;
};
