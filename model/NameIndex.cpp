#include "model/NameIndex.h"

#include <algorithm>

namespace {

// Numbers are written in ASCII digits without a leading zero; longer runs than this
// are never reached by counting.
constexpr qsizetype kMaxDigits = 9;
// The largest number a head's row counts; names with larger ones are kept whole.
constexpr int kMaxRowNumber = 1 << 16;

bool IsDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// The length of name without its trailing digits.
qsizetype HeadLength(QStringView name)
{
    qsizetype head = name.size();
    while (head > 0 && IsDigit(name[head - 1]))
        --head;
    return head;
}

// The number a name ends in when it is counted in its head's row, else 0: a head of at
// least one character and a number from 1 to kMaxRowNumber without a leading zero.
int RowNumber(QStringView name, qsizetype head)
{
    if (head == 0 || head == name.size() || name[head] == QLatin1Char('0') ||
        name.size() - head > kMaxDigits)
        return 0;
    const int number = name.mid(head).toInt();
    return number <= kMaxRowNumber ? number : 0;
}

} // namespace

int* TNameIndex::Count(const QString& name)
{
    if (name.size() == 1) {
        const auto it = FLetters.find(name[0].unicode());
        return it == FLetters.end() ? nullptr : &*it;
    }
    const qsizetype head = HeadLength(name);
    if (const int number = RowNumber(name, head)) {
        const auto it = FNumbered.find(name.left(head));
        if (it == FNumbered.end() || std::size_t(number) >= it->size() ||
            (*it)[std::size_t(number)] == 0)
            return nullptr;
        return &(*it)[std::size_t(number)];
    }
    const auto it = FCounts.find(name);
    return it == FCounts.end() ? nullptr : &*it;
}

bool TNameIndex::Taken(const QString& head, int number) const
{
    if (number > kMaxRowNumber || head.isEmpty() || IsDigit(head.back()))
        return Contains(head + QString::number(number));
    const auto it = FNumbered.constFind(head);
    return it != FNumbered.cend() && std::size_t(number) < it->size() &&
           (*it)[std::size_t(number)] > 0;
}

bool TNameIndex::Contains(const QString& name) const
{
    if (name.size() == 1)
        return FLetters.contains(name[0].unicode());
    const qsizetype head = HeadLength(name);
    if (const int number = RowNumber(name, head))
        return Taken(name.left(head), number);
    return FCounts.contains(name);
}

void TNameIndex::Add(const QString& name)
{
    if (name.size() == 1) {
        ++FLetters[name[0].unicode()];
        return;
    }
    const qsizetype head = HeadLength(name);
    if (const int number = RowNumber(name, head)) {
        std::vector<int>& row = FNumbered[name.left(head)];
        if (std::size_t(number) >= row.size())
            row.resize(std::max(std::size_t(number) + 1, 2 * row.size()));
        ++row[std::size_t(number)];
        return;
    }
    ++FCounts[name];
}

void TNameIndex::Remove(const QString& name)
{
    int* count = Count(name);
    if (!count || --*count > 0)
        return;
    if (name.size() == 1)
        FLetters.remove(name[0].unicode());
    else if (!RowNumber(name, HeadLength(name)))
        FCounts.remove(name);
    // The name is free again: for every way to read it as a prefix followed by a
    // number ("A12" is "A" with 12 and "A1" with 2), that number is the first to try.
    const qsizetype digits = HeadLength(name);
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
    while (Taken(prefix, first))
        ++first;
    return first;
}
