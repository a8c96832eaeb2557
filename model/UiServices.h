#pragma once
// What the document, the page files and the undo history need from the main window:
// questions, the save dialog, the caption and the undo and redo menu items; and, as the
// one message service (TMessages), the error report, the information and the error box. The object
// model calls only this interface; the main window implements it, and tests use a
// scripted implementation.

#include "model/Messages.h"

#include <QString>

#include <optional>

// The answer of a Yes/No/Cancel question; also what a save question ends in.
enum class TAnswer { Yes, No, Cancel };

// The filter of the document save dialog, in the "caption|patterns|..." form.
inline constexpr char16_t KorvexFileFilter[] = u"Korvex文件(*.kvx)|*.kvx|所有文件|*.*";

class TUiServices : public TMessages {
public:
    virtual TAnswer AskYesNoCancel(const QString& text, const QString& caption) = 0;
    // The document save dialog (filter KorvexFileFilter, default extension "kvx", asks before
    // overwriting), preset with proposed; the chosen file, or nothing when cancelled.
    virtual std::optional<QString> AskSaveFileName(const QString& proposed) = 0;
    virtual void SetCaption(const QString& text) = 0;
    // Enables the undo and redo menu items.
    virtual void HistoryChanged(bool canUndo, bool canRedo) = 0;
    // The note of the snapshot just taken.
    virtual void BackupNote(const QString& note) = 0;
};
