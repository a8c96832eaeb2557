#include "dialogs/Dialog.h"

#include "codec/ValueText.h"
#include "document/History.h"
#include "formula/FormulaCheck.h"
#include "objects/panels/Panel.h"

#include <QLocale>

#include <algorithm>

void TDialogPresenter::Close()
{
    if (FClosed)
        return;
    FClosed = true;
    // Snapshots switched off by someone else (a line waiting for its second point) stay
    // off: the change then joins the step that switches them on again.
    THistory& history = Services().History();
    if (const QString note = KeptNote(); !note.isEmpty() && Page() && history.BackupEnable())
        history.Backup(note, false);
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
