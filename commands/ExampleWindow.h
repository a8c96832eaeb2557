#pragma once
// The example window ("课件库") without its window: a deliberate selection of a page
// loads it into the live page; closing after a selection records one undo step.
//
// The page text is decoded and parsed before anything is touched: a text that cannot be
// read leaves the live page as it was. No snapshot is taken while pages are tried.

#include "commands/CommandRow.h"

#include <QString>

class TExampleWindow {
public:
    explicit TExampleWindow(TCommandContext& context) : FContext(context) {}

    // A row of a tab's list chosen by the user. False when the page could not be read
    // (reported; the live page is unchanged then).
    bool Select(const QString& tab, const QString& name);
    // Loads the packed page text into the live page (the selection's work).
    bool Load(const QByteArray& text);
    // The name of the last page selected.
    const QString& AddComponentAName() const { return FName; }
    // Closing (the window only hides): records "添加 " + the last name after a selection.
    void Close();

private:
    TCommandContext& FContext;
    QString FName;
    bool FSelected = false;
};
