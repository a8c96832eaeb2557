#include "model/NameIndex.h"

#include <algorithm>

namespace {

// Numbers are written in ASCII digits without a leading zero; longer runs than this
// are never reached by counting.
constexpr qsizetype kMaxDigits = 9;
// The largest number a head's row counts; names with larger ones are kept whole.
constexpr int kMaxRowNumber = 1 << 16;
// A row grows to a number up to twice the names it holds and this many more.
constexpr int kRowSlack = 16;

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

bool TNameIndex::Taken(const QString& head, int number) const
{
    if (number > kMaxRowNumber || head.isEmpty() || IsDigit(head.back()))
        return Contains(head + QString::number(number));
    const auto row = FNumbered.constFind(head);
    if (row == FNumbered.cend())
        return false;
    if (std::size_t(number) < row->Cells.size() && row->Cells[std::size_t(number)] > 0)
        return true;
    return row->Outside > 0 && FCounts.contains(head + QString::number(number));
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
        TRow& row = FNumbered[name.left(head)];
        const auto at = std::size_t(number);
        if (at >= row.Cells.size()) {
            // A number far past what the row holds would cost a row as long as the
            // number for one name: such a name is kept whole.
            if (number > 2 * row.Held + kRowSlack) {
                ++row.Outside;
                ++FCounts[name];
                return;
            }
            row.Cells.resize(std::max(at + 1, 2 * row.Cells.size()));
        }
        ++row.Cells[at];
        ++row.Held;
        return;
    }
    ++FCounts[name];
}

bool TNameIndex::Uncount(const QString& name)
{
    if (name.size() == 1) {
        const auto it = FLetters.find(name[0].unicode());
        if (it == FLetters.end() || --*it > 0)
            return false;
        FLetters.erase(it);
        return true;
    }
    const qsizetype headLength = HeadLength(name);
    if (const int number = RowNumber(name, headLength)) {
        const QString head = name.left(headLength);
        const auto row = FNumbered.find(head);
        if (row == FNumbered.end())
            return false;
        const auto at = std::size_t(number);
        if (at < row->Cells.size() && row->Cells[at] > 0) {
            --row->Cells[at];
            --row->Held;
        } else {
            const auto it = FCounts.find(name);
            if (it == FCounts.end())
                return false;
            --row->Outside;
            if (--*it == 0)
                FCounts.erase(it);
        }
        // A name counted once whole and once in its row after the row grew is free
        // only when both counts are gone.
        return !Taken(head, number);
    }
    const auto it = FCounts.find(name);
    if (it == FCounts.end() || --*it > 0)
        return false;
    FCounts.erase(it);
    return true;
}

void TNameIndex::Remove(const QString& name)
{
    if (!Uncount(name))
        return;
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

qsizetype TNameIndex::HeldCounts() const
{
    qsizetype held = FLetters.size() + FCounts.size();
    for (const TRow& row : FNumbered)
        held += qsizetype(row.Cells.size());
    return held;
}
