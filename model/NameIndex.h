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

private:
    // The count kept for name, or null when none is.
    int* Count(const QString& name);
    bool Taken(const QString& head, int number) const;

    // The names of one character (the letters naming tries one after another) are kept
    // apart, in a table that stays small.
    QHash<char16_t, int> FLetters;
    // A name that is a head and a small number ("A12": "A" and 12, the numbers naming
    // gives) is counted in its head's row, indexed by the number: a page of thousands of
    // such names keeps a few short rows instead of thousands of strings.
    QHash<QString, std::vector<int>> FNumbered;
    // The other names.
    QHash<QString, int> FCounts;
    // Per prefix numbered so far: prefix + k is in use for every 1 <= k < the value, as
    // far as the index knows (a freed name lowers it).
    QHash<QString, int> FFirstToTry;
};
