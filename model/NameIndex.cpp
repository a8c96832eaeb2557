#include "model/NameIndex.h"

#include <algorithm>

namespace {

// Numbers are written in ASCII digits without a leading zero; longer runs than this
// are never reached by counting.
constexpr qsizetype kMaxDigits = 9;

bool IsDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

} // namespace

void TNameIndex::Add(const QString& name)
{
    if (name.size() == 1)
        ++FLetters[name[0].unicode()];
    else
        ++FCounts[name];
}

void TNameIndex::Remove(const QString& name)
{
    if (name.size() == 1) {
        const auto it = FLetters.find(name[0].unicode());
        if (it == FLetters.end() || --*it > 0)
            return;
        FLetters.erase(it);
    } else {
        const auto it = FCounts.find(name);
        if (it == FCounts.end() || --*it > 0)
            return;
        FCounts.erase(it);
    }
    // The name is free again: for every way to read it as a prefix followed by a
    // number ("A12" is "A" with 12 and "A1" with 2), that number is the first to try.
    qsizetype digits = name.size();
    while (digits > 0 && IsDigit(name[digits - 1]))
        --digits;
    for (qsizetype i = digits; i < name.size(); ++i) {
        if (name[i] == QLatin1Char('0') || name.size() - i > kMaxDigits)
            continue;
        const auto hint = FFirstToTry.find(name.left(i));
        if (hint == FFirstToTry.end())
            continue;
        const int number = QStringView(name).mid(i).toInt();
        if (number < *hint)
            *hint = number;
    }
}

void TNameIndex::Rename(const QString& from, const QString& to)
{
    if (from == to)
        return;
    Add(to);
    Remove(from);
}

int TNameIndex::FreeNumber(const QString& prefix)
{
    int& first = FFirstToTry[prefix];
    first = std::max(first, 1);
    while (Contains(prefix + QString::number(first)))
        ++first;
    return first;
}
