#include "document/History.h"

#include "model/Page.h"
#include "model/UiServices.h"

#include <QScopeGuard>

#include <algorithm>
#include <unordered_set>

THistory::THistory(TUiServices& ui) : FUi(ui) {}

void THistory::Backup(const QString& BackupNote, bool forceBackupEnable)
{
    if (forceBackupEnable)
        FBackupEnable = true;
    if (FBusy || !FDocument)
        return;
    // A step the user can undo is a change to save, also one asked for while snapshots are
    // off (the forced snapshot that ends a batch records it).
    if (!FBackupEnable) {
        FDocument->Modified = true;
        ++FAskedWhileOff;
        FNoteWhileOff = BackupNote;
        return;
    }
    FBusy = true;
    const auto done = qScopeGuard([this] { FBusy = false; });
    TDocumentState state = FDocument->State();
    // A step that changed nothing is none: undo would seem to do nothing, and the redo
    // steps and the oldest steps it would push out stay. Another page shown is no change
    // either (the tabs clicked before a command that then changed nothing).
    if (FCurrentID >= 0 && FCurrentID < Count() &&
        TDocumentState::SamePages(state, FSnapshots[std::size_t(FCurrentID)]))
        return;
    FDocument->Modified = true;
    Record(BackupNote, std::move(state));
}

void THistory::DisableBackup()
{
    if (FBackupEnable) {
        FAskedWhileOff = 0;
        FNoteWhileOff.clear();
    }
    FBackupEnable = false;
}

THistory::TBeforeCommit THistory::BeforeCommit(TPage& page) const
{
    return {page.SavePageToXmlBytes(), page.Modified, FDocument && FDocument->Modified};
}

bool THistory::Unchanged(TPage& page, const TBeforeCommit& before)
{
    if (page.SavePageToXmlBytes() != before.PageText)
        return false;
    page.Modified = before.PageModified;
    if (FDocument)
        FDocument->Modified = before.DocumentModified;
    return true;
}

void THistory::ResumeBackup(const QString& note)
{
    if (note.isEmpty() && FAskedWhileOff == 0) {
        EnableBackup();
        return;
    }
    // A copy: recording clears the note it names.
    const QString chosen = note.isEmpty() ? FNoteWhileOff : note;
    Backup(chosen, true);
}

void THistory::AddPending(TPendingChange* change)
{
    if (IsPending(change))
        return;
    FPending.push_back(change);
    Notify();
}

void THistory::RemovePending(TPendingChange* change)
{
    if (std::erase(FPending, change) > 0)
        Notify();
}

bool THistory::IsPending(const TPendingChange* change) const
{
    return std::ranges::find(FPending, change) != FPending.end();
}

void THistory::KeepPending()
{
    if (FBusy || !FBackupEnable)
        return;
    // A change kept may close its dialog, which then leaves the list.
    const std::vector<TPendingChange*> pending = FPending;
    for (TPendingChange* change : pending)
        if (IsPending(change))
            change->KeepChange();
}

void THistory::Record(const QString& note, TDocumentState state)
{
    // The step holds every change on the page, the pending ones too.
    FPending.clear();
    FAskedWhileOff = 0;
    FNoteWhileOff.clear();
    FSnapshots.erase(FSnapshots.begin() + (FCurrentID + 1), FSnapshots.end());
    FSnapshots.push_back(std::move(state));
    while (Count() > MaxSnapshots)
        FSnapshots.pop_front();
    FCurrentID = Count() - 1;
    Notify();
    FUi.BackupNote(note);
}

void THistory::Restore(int Direction)
{
    if (FBusy || FSnapshots.empty() || !FDocument)
        return;
    KeepPending();
    const int target = std::clamp(FCurrentID + Direction, 0, Count() - 1);
    if (target == FCurrentID)
        return;
    FBusy = true;
    const auto done = qScopeGuard([this] { FBusy = false; });
    TSuspend off(*this);
    // A snapshot that cannot be read changes nothing, the position included.
    FDocument->SetState(FSnapshots[std::size_t(target)]);
    FCurrentID = target;
    Notify();
    // Another state than the one saved, as far as anyone knows.
    FDocument->Modified = true;
}

void THistory::Clear(const QString& BaselineNote)
{
    if (FBusy)
        return;
    FBusy = true;
    const auto done = qScopeGuard([this] { FBusy = false; });
    FSnapshots.clear();
    FCurrentID = -1;
    FPending.clear();
    FAskedWhileOff = 0;
    FNoteWhileOff.clear();
    if (FDocument)
        Record(BaselineNote, FDocument->State());
    else
        Notify();
}

qint64 THistory::HeldBytes() const
{
    std::unordered_set<const void*> seen;
    qint64 held = 0;
    for (const TDocumentState& state : FSnapshots)
        for (const TPageTab& page : state.Pages)
            page.PageXMLString.ForEachBlock([&](const void* storage, qsizetype bytes) {
                if (seen.insert(storage).second)
                    held += bytes;
            });
    return held;
}

void THistory::Notify()
{
    FUi.HistoryChanged(CanUndo(), CanRedo());
}
