#pragma once
// The names in use on a page, so that naming a new object costs the same on a page of
// ten objects or of ten thousand: a count per name (objects may share a name), and per
// prefix that was numbered the number to try first.
//
// The page keeps one from the first naming on and tells it every name that joins or
// leaves its list (objects added, freed or renamed); emptying the page drops it.

#include <QHash>
#include <QString>

#include <vector>

class TNameIndex {
public:
    void Add(const QString& name);
    void Remove(const QString& name);
    void Rename(const QString& from, const QString& to);
    bool Contains(const QString& name) const;
    // The smallest n >= 1 for which prefix followed by n is free.
    int FreeNumber(const QString& prefix);
    // How many counts the index holds (the cells of its rows and the names kept whole):
    // what it costs, which grows with the names it was told of, whatever they are.
    qsizetype HeldCounts() const;

private:
    // The numbers of one head that are counted in a row.
    struct TRow {
        // Cells[k]: how many names head + k are counted here.
        std::vector<int> Cells;
        // The names counted in Cells.
        int Held = 0;
        // The names head + k kept whole in FCounts, as k lay too far past the row.
        int Outside = 0;
    };
    bool Taken(const QString& head, int number) const;
    // Takes one count of the name away; answers whether the name is free now.
    bool Uncount(const QString& name);

    // The names of one character (the letters naming tries one after another) are kept
    // apart, in a table that stays small.
    QHash<char16_t, int> FLetters;
    // A name that is a head and a small number ("A12": "A" and 12, the numbers naming
    // gives) is counted in its head's row, indexed by the number: a page of thousands of
    // such names keeps a few short rows instead of thousands of strings. A row grows only
    // as far as the names it holds make worthwhile, so a head with one large number (a
    // segment "A12A13" is the head "A12A" with 13) costs no row as long as the number.
    QHash<QString, TRow> FNumbered;
    // The other names.
    QHash<QString, int> FCounts;
    // Per prefix numbered so far: prefix + k is in use for every 1 <= k < the value, as
    // far as the index knows (a freed name lowers it).
    QHash<QString, int> FFirstToTry;
};
