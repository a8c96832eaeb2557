#pragma once
// The one message service: the application's error report, its information box and its
// error box. The main window shows them in message boxes; headless use records them.
//
// The object model reaches it through its view context (TViewContext), which keeps a log
// of what passed and hands every message on to the service bound to it.

#include <QString>

// The text of the exception being handled, for a message; call it only inside a catch
// block.
QString CurrentExceptionText();

class TMessages {
public:
    virtual ~TMessages() = default;

    // The application's error report: shows an unexpected error's text and goes on.
    virtual void ReportError(const QString& text) = 0;
    // An information box with only an OK button.
    virtual void ShowMessage(const QString& text) = 0;
    // An error box (the error icon, only an OK button): something the user asked for did
    // not happen, and the text says why (a file that could not be saved).
    virtual void ShowError(const QString& text) = 0;
};
