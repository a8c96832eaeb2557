#pragma once
// What the document, the page files and the undo history need from the main window:
// message boxes, the save dialog, the caption, the undo and redo menu items and the page
// tab strip. The object model calls only this interface; the main window implements it,
// and tests use a scripted implementation.

#include <QString>

#include <optional>

// The answer of a Yes/No/Cancel question; also what a save question ends in.
enum class TAnswer { Yes, No, Cancel };

// The filter of the document save dialog, in the "caption|patterns|..." form.
inline constexpr char16_t KorvexFileFilter[] = u"Korvex文件(*.kvx)|*.kvx|所有文件|*.*";

class TUiServices {
public:
    virtual ~TUiServices() = default;

    // An information box with an OK button.
    virtual void ShowMessage(const QString& text) = 0;
    virtual TAnswer AskYesNoCancel(const QString& text, const QString& caption) = 0;
    // The document save dialog (filter KorvexFileFilter, default extension "kvx", asks before
    // overwriting), preset with proposed; the chosen file, or nothing when cancelled.
    virtual std::optional<QString> AskSaveFileName(const QString& proposed) = 0;
    virtual void SetCaption(const QString& text) = 0;
    // Enables the undo and redo menu items.
    virtual void HistoryChanged(bool canUndo, bool canRedo) = 0;
    // The note of the snapshot just taken.
    virtual void BackupNote(const QString& note) = 0;

    // --- the page tab strip: its captions are the page names, in document order
    virtual int TabCount() const = 0;
    virtual QString TabCaption(int index) const = 0;
    // The active tab; -1 when there are no tabs.
    virtual int TabIndex() const = 0;
    // Makes a tab active without switching pages; an index outside the tabs selects the
    // first tab, and nothing happens when there are none.
    virtual void SetTabIndex(int index) = 0;
    virtual void ClearTabs() = 0;
    // Appends a tab; the first tab of an empty strip becomes active.
    virtual void AddTab(const QString& caption) = 0;
};
