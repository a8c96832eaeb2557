/*
 * Serves the example pages packed into a Qt resource, where index.json lists the tabs, their page
 * names and the resource file of each page. Index builds that index once, on first use, and both
 * ExampleTabs and ExamplePageText read from it. ExamplePageText finds the file by the pair of tab
 * caption and page name and returns its bytes.
 */
#include "commands/ExamplePages.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <map>

// The resource lives in its own object of this static library; naming it keeps the linker
// from dropping it.
static void InitExamplePages()
{
    Q_INIT_RESOURCE(korvex_example_pages);
}

namespace {

const QString kResourceDir = QStringLiteral(":/examples/");

struct TExampleIndex {
    std::vector<TExampleTab> Tabs;
    // (tab, page name) -> the file of its packed page text in the resource.
    std::map<std::pair<QString, QString>, QString> Files;
};

const TExampleIndex& Index()
{
    // A function-local static, so the resource is registered and index.json parsed only on the
    // first call; when the file cannot be opened, the empty index is kept for the rest of the run.
    static const TExampleIndex index = [] {
        InitExamplePages();
        TExampleIndex x;
        QFile file(kResourceDir + QStringLiteral("index.json"));
        if (!file.open(QIODevice::ReadOnly))
            return x;
        const QJsonArray tabs = QJsonDocument::fromJson(file.readAll())["tabs"].toArray();
        for (const QJsonValue& t : tabs) {
            TExampleTab tab;
            tab.Caption = t["caption"].toString();
            // Only a tab captioned "组件" gets that title for its name column; every other tab gets
            // "例子".
            tab.NameTitle = tab.Caption == QStringLiteral("组件") ? QStringLiteral("组件")
                                                                  : QStringLiteral("例子");
            for (const QJsonValue& page : t["pages"].toArray()) {
                tab.Pages << page["name"].toString();
                // A page name repeated in one tab appears twice in Pages, but only its last file
                // is kept here.
                x.Files[{tab.Caption, tab.Pages.back()}] = page["file"].toString();
            }
            x.Tabs.push_back(std::move(tab));
        }
        return x;
    }();
    return index;
}

} // namespace

const std::vector<TExampleTab>& ExampleTabs()
{
    return Index().Tabs;
}

QByteArray ExamplePageText(const QString& tab, const QString& name)
{
    const auto& files = Index().Files;
    const auto it = files.find({tab, name});
    if (it == files.end())
        return {};
    QFile file(kResourceDir + it->second);
    // A file that is listed but cannot be opened gives the same empty result as an unknown page.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
