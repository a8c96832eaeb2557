#pragma once
// The ready-made lesson pages of the example window ("课件库"), in their tabs. The pages
// are built through the object model at build time (the recipes and their generator in
// examples/) and shipped as a resource of packed page texts (the form a page file
// stores), which the window reads into the live page.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

struct TExampleTab {
    QString Caption;
    // The title of the name column of its list.
    QString NameTitle;
    QStringList Pages;
};

// The tabs in window order with the names of their pages.
const std::vector<TExampleTab>& ExampleTabs();

// The packed page text of the named page of a tab; empty when there is no such page.
QByteArray ExamplePageText(const QString& tab, const QString& page);
