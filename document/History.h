#pragma once
// Undo and redo by whole-document snapshots. Every change the user can undo ends with
// Backup, which therefore also marks the document modified; commands that make several
// objects switch snapshots off while they work and end with one forced Backup, which
// switches them on again.
//
// A snapshot holds the document's pages in tab order as (name, packed text) and its active
// tab. Only the current page is written afresh for each snapshot; the texts of the other
// pages, and of the current one when it did not change, are shared with the document and
// the other snapshots, so 20 snapshots of a large document cost little more than one.
//
// Clearing the history records the current state as its first snapshot (the baseline), so
// the first change after opening, creating or first saving a document can be undone.
//
// What an open dialog's controls changed at once is on the page but in no step until the
// dialog closes. Such a dialog watches the history as a pending change; before an undo or a
// redo, and before objects leave the page (a deletion, a page switch, a document closed),
// KeepPending has each record its change as a step of its own, as closing it would, so that
// neither takes the change away unrecorded.
// Backup and Restore never process window events, and a call made while one of them runs
// (from a page read, say) does nothing.

#include "document/Document.h"

#include <QString>

#include <deque>
#include <vector>

class TUiServices;

class THistory {
public:
    // The most snapshots kept: recording one more frees the oldest.
    static constexpr int MaxSnapshots = 20;

    // A change on the page that no step holds yet (what a dialog's controls did at once). It
    // is pending from AddPending until a step holds it: any step recorded (which holds every
    // change on the page), or its own leaving (RemovePending).
    class TPendingChange {
    public:
        // Records the change as a step of its own, when there is one and snapshots are on.
        virtual void KeepChange() = 0;

    protected:
        ~TPendingChange() = default;
    };

    explicit THistory(TUiServices& ui);
    THistory(const THistory&) = delete;
    THistory& operator=(const THistory&) = delete;

    // The document snapshots are taken of and restored into (null: none, Backup records
    // nothing); TDocument attaches itself.
    void SetDocument(TDocument* document) { FDocument = document; }

    // Records a snapshot (with forceBackupEnable switching snapshots on first): drops the
    // redo tail, appends, keeps the last MaxSnapshots, and marks the document modified.
    // Nothing while snapshots are off.
    void Backup(const QString& BackupNote, bool forceBackupEnable);
    // Steps back (-1) or forward (+1) and reads that snapshot into the document, with its
    // active tab and that page's view attributes, and marks it modified; the pending changes
    // are kept as a step first (so a redo then finds nothing after it). Nothing at either
    // end. Snapshots are off while it reads and on again afterwards. When the snapshot
    // cannot be read, throws EReadError and changes nothing more: the document, the live
    // page, the view and the modified flag stay as they were, and so does the position (on
    // the step that kept the pending changes, if any).
    void Restore(int Direction);
    // Frees all snapshots, then records the baseline (when a document is attached, whether
    // or not snapshots are on); undo and redo are then disabled. Ignored while a Backup or
    // Restore runs.
    void Clear(const QString& BaselineNote = QString());
    // Switching snapshots off begins a batch: nothing was asked for in it yet.
    void DisableBackup();
    void EnableBackup() { FBackupEnable = true; }
    // Switches snapshots on again after a batch that ends without a step of its own (a line
    // given only its first point and then left): with a note (something was made), or when a
    // step was asked for while they were off (a dialog closed meanwhile), what changed is
    // recorded as one step, under note or else the note last asked for; otherwise nothing is
    // recorded (what else changed meanwhile, a turn of the view, is no step).
    void ResumeBackup(const QString& note);
    // How many steps were asked for (Backup) while snapshots were off, since they went off or
    // a step was recorded.
    int AskedWhileOff() const { return FAskedWhileOff; }

    // The pending changes KeepPending asks; each leaves before it goes.
    void AddPending(TPendingChange* change);
    void RemovePending(TPendingChange* change);
    bool IsPending(const TPendingChange* change) const;
    // Has every pending change record its step (see above). Nothing while a Backup or Restore
    // runs.
    void KeepPending();

    // The page's text and the modified flags as a commit of a dialog found them, taken
    // before it changes the page (BeforeCommit). Unchanged tells whether the page's text is
    // still that, and if so puts the flags back (setters that set what was there may have
    // marked the page): a commit that changed nothing ("确定" on fields as they were loaded)
    // records no step (TDialogPresenter::RecordCommit), whatever else changed before it (a
    // page switch, a turn of the view), and leaves the page and the document marked as they
    // were.
    struct TBeforeCommit {
        QByteArray PageText;
        bool PageModified = false;
        bool DocumentModified = false;
    };
    TBeforeCommit BeforeCommit(TPage& page) const;
    bool Unchanged(TPage& page, const TBeforeCommit& before);

    bool BackupEnable() const { return FBackupEnable; }
    // Index of the snapshot matching the current state; -1 when there is none.
    int CurrentID() const { return FCurrentID; }
    int Count() const { return int(FSnapshots.size()); }
    const TDocumentState& Snapshots(int index) const { return FSnapshots[std::size_t(index)]; }
    // The bytes of page text the snapshots hold, each block of bytes counted once however
    // many snapshots (and pages) share it.
    qint64 HeldBytes() const;
    // A pending change can be undone: an undo keeps it as a step first.
    bool CanUndo() const { return FCurrentID > 0 || !FPending.empty(); }
    bool CanRedo() const { return FCurrentID >= 0 && FCurrentID < Count() - 1; }

    // Switches snapshots off for its lifetime and back as they were when it ends, on every
    // path: within a batch that has them off (a line waiting for its second point) they stay
    // off.
    class TSuspend {
    public:
        explicit TSuspend(THistory& history) : FHistory(history), FWasOn(history.BackupEnable())
        {
            history.DisableBackup();
        }
        ~TSuspend()
        {
            if (FWasOn)
                FHistory.EnableBackup();
        }
        TSuspend(const TSuspend&) = delete;
        TSuspend& operator=(const TSuspend&) = delete;

    private:
        THistory& FHistory;
        bool FWasOn;
    };

private:
    void Record(const QString& note, TDocumentState state);
    void Notify();

    TUiServices& FUi;
    TDocument* FDocument = nullptr;
    std::deque<TDocumentState> FSnapshots;
    std::vector<TPendingChange*> FPending;
    // The steps asked for while snapshots were off and the note of the last, since they went
    // off or a step was recorded.
    int FAskedWhileOff = 0;
    QString FNoteWhileOff;
    int FCurrentID = -1;
    bool FBackupEnable = true;
    // A Backup or Restore is running.
    bool FBusy = false;
};
