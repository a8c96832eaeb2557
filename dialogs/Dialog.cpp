#include "dialogs/Dialog.h"

#include "codec/ValueText.h"
#include "document/History.h"
#include "formula/FormulaCheck.h"
#include "objects/panels/Panel.h"

#include <QLocale>

#include <algorithm>
#include <utility>

TDialogPresenter::~TDialogPresenter()
{
    if (FWatched)
        FServices.History().RemovePending(this);
}

bool TDialogPresenter::HasPendingChange() const
{
    return FWatched && FServices.History().IsPending(this);
}

void TDialogPresenter::Close()
{
    if (FClosed)
        return;
    FClosed = true;
    // With snapshots off (a line waiting for its second point) the change stays on the page,
    // and the step that ends the wait holds it (THistory::ResumeBackup, under this note).
    KeepChange();
}

void TDialogPresenter::ChangedAtOnce()
{
    if (TPage* page = Page())
        page->MarkModified();
    if (FClosed)
        return;
    FWatched = true;
    Services().History().AddPending(this);
}

void TDialogPresenter::KeepChange()
{
    if (!HasPendingChange())
        return;
    THistory& history = Services().History();
    history.RemovePending(this);
    // Once what it edits has gone there is no note, and nothing of it left to record.
    if (const QString note = KeptNote(); !note.isEmpty() && Page())
        history.Backup(note, false);
}

void TDialogPresenter::BeginCommit()
{
    if (TPage* page = Page())
        FBeforeCommit = Services().History().BeforeCommit(*page);
}

bool TDialogPresenter::ChangedSinceBeginCommit()
{
    const std::optional<THistory::TBeforeCommit> before = std::exchange(FBeforeCommit, {});
    TPage* page = Page();
    return !before || !page || !Services().History().Unchanged(*page, *before);
}

void TDialogPresenter::RecordCommit(const QString& note)
{
    // Nothing changed, by the commit or by the dialog's controls before it (another dialog's
    // change stays pending until that dialog closes).
    if (!HasPendingChange() && !ChangedSinceBeginCommit())
        return;
    FBeforeCommit.reset();
    // While snapshots are off (a line waiting for its second point) the step is asked for,
    // and the step that ends the wait holds it (THistory::ResumeBackup).
    Services().History().Backup(note, false);
}

void TDialogPresenter::ChangedAtOnceIfChanged()
{
    if (ChangedSinceBeginCommit())
        ChangedAtOnce();
}

void TDialogPresenter::MarkModifiedIfChanged()
{
    TPage* page = Page();
    if (ChangedSinceBeginCommit() && page)
        page->MarkModified();
}

std::optional<double> TDialogPresenter::ParseFloat(const QString& text) const
{
    bool ok = false;
    const double value = QLocale::c().toDouble(text, &ok);
    if (!ok) {
        Message(NotANumberText(text));
        return std::nullopt;
    }
    return value;
}

std::optional<int> TDialogPresenter::ParseInteger(const QString& text) const
{
    bool ok = false;
    const int value = QLocale::c().toInt(text, &ok);
    if (!ok) {
        Message(NotAnIntegerText(text));
        return std::nullopt;
    }
    return value;
}

bool TDialogPresenter::ReadsAsFormula(const QString& text, const QStringList& freeVariables,
                                      const QStringList& without) const
{
    QStringList names;
    if (const TPage* page = Page())
        for (const TShapeObj* obj : page->Param)
            if (const QString name = obj->ParamName(); !name.isEmpty() && !without.contains(name))
                names << name;
    return FormulaReads(text, names, freeVariables);
}

bool TDialogPresenter::CheckFormula(const QString& text, const QStringList& freeVariables,
                                    const QStringList& without) const
{
    if (ReadsAsFormula(text, freeVariables, without))
        return true;
    Message(NotAFormulaText(text));
    return false;
}

int TDialogPresenter::InsertIntoField(TTextField& field, int ipos, QString s)
{
    if (const qsizetype amp = s.indexOf(QLatin1Char('&')); amp >= 0)
        s.remove(amp, 1);
    ipos = std::clamp(ipos, 0, int(field.Text.size()));
    field.Text.insert(ipos, s);
    field.Caret = ipos + int(s.size());
    return field.Caret;
}

QStringList TDialogPresenter::TypedLines(const QStringList& lines)
{
    QStringList typed;
    for (const QString& line : lines)
        for (QString part : TDText::SplitLines(line)) {
            part.removeIf([](QChar c) {
                return c.category() == QChar::Other_Control && c != QLatin1Char('\t');
            });
            typed << part;
        }
    return typed;
}
