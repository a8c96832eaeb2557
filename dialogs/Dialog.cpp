#include "dialogs/Dialog.h"

#include "codec/ValueText.h"

#include <QLocale>

#include <algorithm>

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

int TDialogPresenter::InsertIntoField(TTextField& field, int ipos, QString s)
{
    if (const qsizetype amp = s.indexOf(QLatin1Char('&')); amp >= 0)
        s.remove(amp, 1);
    ipos = std::clamp(ipos, 0, int(field.Text.size()));
    field.Text.insert(ipos, s);
    field.Caret = ipos + int(s.size());
    return field.Caret;
}
