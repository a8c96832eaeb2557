#pragma once
// The common ground of the dialog presenters.
//
// A dialog is a plain state (field texts exactly as typed, check and radio states, bound
// objects as weak handles), a presenter over that state and a thin view that copies its
// widgets to and from the state. The presenter loads the state from an object or sets the
// create defaults, takes picked objects, checks the fields in a fixed order with fixed
// messages, parses numbers strictly and commits. A commit reads and checks every field
// before it changes anything, so a refused commit leaves the page as it was; snapshots it
// suspends are resumed on every path (THistory::TSuspend).
//
// Bound objects are weak handles resolved at every use: after an undo, a page switch, an
// open or a deletion an object is gone when its handle is null or it is no longer on the
// live page.

#include "dialogs/DialogServices.h"
#include "document/History.h"
#include "model/Page.h"
#include "model/ShapeRef.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

// A text field of a dialog: its text and its caret (characters before it, from 0). A
// dialog holds its fields by shared pointer, so a formula builder opened on one of them
// notices when the dialog is gone.
struct TTextField {
    QString Text;
    int Caret = 0;

    void SetText(const QString& text)
    {
        Text = text;
        Caret = int(text.size());
    }
};
using TTextFieldPtr = std::shared_ptr<TTextField>;

class TDialogPresenter : private THistory::TPendingChange {
public:
    explicit TDialogPresenter(TDialogServices& services) : FServices(services) {}
    virtual ~TDialogPresenter();
    TDialogPresenter(const TDialogPresenter&) = delete;
    TDialogPresenter& operator=(const TDialogPresenter&) = delete;

    TDialogServices& Services() const { return FServices; }
    TPage* Page() const { return FServices.Page(); }

    // The object behind a handle while it is still on the live page; null otherwise.
    template <class T>
    T* Resolve(const TShapeRef<T>& ref) const
    {
        T* obj = ref.Get();
        TPage* page = Page();
        return obj && page && page->HasObj(obj) ? obj : nullptr;
    }

    // A number typed with the "." format; when the text is none, the one message every
    // number field gives (NotANumberText, NotAnIntegerText), and nothing may change.
    std::optional<double> ParseFloat(const QString& text) const;
    std::optional<int> ParseInteger(const QString& text) const;
    void Message(const QString& text) const { FServices.ShowMessage(text); }

    // Whether text reads as a formula over the page's variables and measurements (all but
    // those named in without) and the free variables the object samples it over; whether it
    // has a value anywhere is not asked (FormulaReads).
    bool ReadsAsFormula(const QString& text, const QStringList& freeVariables = {},
                        const QStringList& without = {}) const;
    // ReadsAsFormula; when the text does not read, the message that names it
    // (NotAFormulaText), and nothing may change.
    bool CheckFormula(const QString& text, const QStringList& freeVariables = {},
                      const QStringList& without = {}) const;

    // The lines of a text the user typed or pasted, as a text object takes them: a line
    // break within a line (CR LF, LF or CR) starts a new line, and the control characters
    // other than tabs are dropped (a NUL would end the stored text where the shown one
    // goes on).
    static QStringList TypedLines(const QStringList& lines);

    // Inserts s into field at ipos (its first "&" dropped: captions may carry an
    // accelerator mark) and puts the caret behind it; the new caret.
    static int InsertIntoField(TTextField& field, int ipos, QString s);

    // The dialog has closed (by OK, by Cancel, by its window closing, or because what it
    // edits is gone).
    bool Closed() const { return FClosed; }
    // Closes the dialog. What its controls changed at once (ChangedAtOnce) stays on the page,
    // so it is one undo step of its own, under KeptNote, unless a step holds it already (after
    // "确定") or snapshots are off (a line waiting for its second point, whose step then holds
    // it). A dialog closed after no change records nothing, whatever else changed meanwhile.
    void Close();
    // Whether its controls changed the page since the last step (which holds their change).
    bool HasPendingChange() const;

protected:
    // The undo note of the dialog's changes, which its "确定" records and a closing keeps:
    // empty for a dialog whose controls all wait for its commit, or once what it edits has
    // gone.
    virtual QString KeptNote() const { return {}; }
    // A control changed the page at once: the page and the document are marked modified, and
    // the change is pending until a step holds it: the dialog's "确定" or closing, or an undo,
    // a redo or a deletion taken while the dialog is open (THistory::KeepPending), which
    // records it as a step of its own first.
    void ChangedAtOnce();
    // The step of a commit ("确定"): BeginCommit before the commit changes the page,
    // RecordCommit after it. The step is recorded only when the commit or one of the dialog's
    // controls changed the page; without BeginCommit it is recorded in any case. While
    // snapshots are off (a line waiting for its second point) the step that ends the wait
    // holds it.
    void BeginCommit();
    void RecordCommit(const QString& note);
    // For a control that applies several fields at once ("应用"): after BeginCommit, the
    // change is pending (ChangedAtOnce) when the page changed, and nothing is marked when
    // it did not.
    void ChangedAtOnceIfChanged();
    // For an edit that records no step: after BeginCommit, the page and the document are
    // marked modified when the page changed, and left as they were when it did not.
    void MarkModifiedIfChanged();

private:
    void KeepChange() override;
    // Whether the page changed since BeginCommit (true without it); when it did not, the
    // modified flags are as they were then (THistory::Unchanged). Ends the commit's watch.
    bool ChangedSinceBeginCommit();

    TDialogServices& FServices;
    bool FClosed = false;
    // It was made pending once (the history may still list it).
    bool FWatched = false;
    // The page as the running commit found it (BeginCommit).
    std::optional<THistory::TBeforeCommit> FBeforeCommit;
};
