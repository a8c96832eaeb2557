#pragma once
// The pages of a document as the user sees them: their names in order and the active one.
// The document writes its pages in this order, stores the live page under the active name
// and refills the order when it reads a document or a snapshot; the main window's tab
// strip only mirrors it, through an observer, and reports the user's clicks back.
//
// Names are free texts and may repeat (the document then finds the first record of a
// name). The active index is -1 exactly when there are no pages; every change keeps it
// on a page:
// - activating an index outside the pages activates the first page;
// - the first page added to an empty order becomes the active one;
// - inserting or removing a page before the active one keeps the same page active;
//   removing the active page activates the page now at its index, or the last one;
// - a moved page carries the active mark with it.

#include <QString>
#include <QStringList>

class TPageOrder;

// Told after each change of an order; reads the order it is handed.
class TPageOrderObserver {
public:
    virtual ~TPageOrderObserver() = default;
    // The names or their order changed (the active index may have changed with them).
    virtual void PageNamesChanged(const TPageOrder& order) = 0;
    // Only the active index changed.
    virtual void ActivePageChanged(const TPageOrder& order) = 0;
};

class TPageOrder {
public:
    int Count() const { return int(FNames.size()); }
    const QStringList& Names() const { return FNames; }
    // The name at index; empty outside the pages.
    QString Name(int index) const { return FNames.value(index); }
    // -1 when there are no pages.
    int ActiveIndex() const { return FActive; }
    // Empty when there are no pages.
    QString ActiveName() const { return Name(FActive); }
    // The first index of the name; -1 when none.
    int IndexOf(const QString& name) const { return int(FNames.indexOf(name)); }

    // Replaces every name; active is clamped as by Activate.
    void Assign(const QStringList& names, int active);
    void Add(const QString& name);
    // An index outside 0 ... Count appends.
    void Insert(int index, const QString& name);
    // Nothing for an index outside the pages.
    void Remove(int index);
    void Rename(int index, const QString& name);
    // Takes the page at from out and puts it at to; nothing when either is outside the pages.
    void Move(int from, int to);
    // Nothing when there are no pages; an index outside them activates the first.
    void Activate(int index);
    void Clear() { Assign({}, -1); }

    // The one observer (null: none). It must outlive the order or be unset first.
    void SetObserver(TPageOrderObserver* observer) { FObserver = observer; }

private:
    int Clamped(int index) const;
    void NamesChanged();

    QStringList FNames;
    int FActive = -1;
    TPageOrderObserver* FObserver = nullptr;
};
