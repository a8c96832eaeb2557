#include "commands/ExamplePages.h"

#include "examples/ExampleRecipes.h"

#include <map>

const std::vector<TExampleTab>& ExampleTabs()
{
    static const std::vector<TExampleTab> tabs = [] {
        std::vector<TExampleTab> t;
        for (const char* caption : ExampleTabCaptions())
            t.push_back({QString::fromUtf8(caption),
                         QString::fromUtf8(qstrcmp(caption, "组件") == 0 ? "组件" : "例子"),
                         {}});
        for (const TPageRecipe& r : Recipes())
            for (TExampleTab& tab : t)
                if (tab.Caption == QString::fromUtf8(r.Tab))
                    tab.Pages << QString::fromUtf8(r.Name);
        return t;
    }();
    return tabs;
}

QByteArray ExamplePageText(const QString& tab, const QString& name)
{
    static std::map<std::pair<QString, QString>, QByteArray> built;
    const auto key = std::make_pair(tab, name);
    if (const auto it = built.find(key); it != built.end())
        return it->second;
    for (const TPageRecipe& r : Recipes())
        if (tab == QString::fromUtf8(r.Tab) && name == QString::fromUtf8(r.Name))
            return built[key] = BuildExamplePage(r);
    return {};
}
