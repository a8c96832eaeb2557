// korvex_examplegen OUTDIR: builds every example page through the object model and writes
// what the example window ships into OUTDIR:
//   page-NN.txt     the packed page text of the NN-th page of the table
//   index.json      the tabs in window order, each with its pages' names and files
//   examples.qrc    the resource file listing both, under the prefix /examples
// A recipe whose tab is unknown, or a name given twice in one tab, stops the build.

#include "examples/ExampleRecipes.h"
#include "objects/ClassTable.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QSet>

#include <cstdio>
#include <exception>
#include <map>
#include <memory>

namespace {

bool Write(const QString& path, const QByteArray& data)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit()) {
        std::fprintf(stderr, "korvex_examplegen: cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

int Generate(const QString& outDir)
{
    if (!QDir().mkpath(outDir)) {
        std::fprintf(stderr, "korvex_examplegen: cannot make %s\n", qPrintable(outDir));
        return 1;
    }
    std::map<QString, QJsonArray> pagesOfTab;
    for (const char* caption : ExampleTabCaptions())
        pagesOfTab[QString::fromUtf8(caption)];
    QSet<QString> seen;
    QStringList files;
    int number = 0;
    for (const TPageRecipe& recipe : Recipes()) {
        const QString tab = QString::fromUtf8(recipe.Tab);
        const QString name = QString::fromUtf8(recipe.Name);
        const auto it = pagesOfTab.find(tab);
        if (it == pagesOfTab.end()) {
            std::fprintf(stderr, "korvex_examplegen: page %s has the unknown tab %s\n", recipe.Name,
                         recipe.Tab);
            return 1;
        }
        if (seen.contains(tab + u'\n' + name)) {
            std::fprintf(stderr, "korvex_examplegen: page %s twice in tab %s\n", recipe.Name,
                         recipe.Tab);
            return 1;
        }
        seen.insert(tab + u'\n' + name);
        const QString file = QStringLiteral("page-%1.txt").arg(number++, 2, 10, QChar(u'0'));
        const QByteArray text = BuildExamplePage(recipe);
        if (text.isEmpty()) {
            std::fprintf(stderr, "korvex_examplegen: page %s gave no text\n", recipe.Name);
            return 1;
        }
        if (!Write(outDir + u'/' + file, text))
            return 1;
        it->second.append(QJsonObject{{"name", name}, {"file", file}});
        files << file;
    }

    QJsonArray tabs;
    for (const char* caption : ExampleTabCaptions()) {
        const QString tab = QString::fromUtf8(caption);
        tabs.append(QJsonObject{{"caption", tab}, {"pages", pagesOfTab[tab]}});
    }
    if (!Write(outDir + QStringLiteral("/index.json"),
               QJsonDocument(QJsonObject{{"tabs", tabs}}).toJson()))
        return 1;

    QByteArray qrc = "<RCC>\n  <qresource prefix=\"/examples\">\n    <file>index.json</file>\n";
    for (const QString& file : files)
        qrc += "    <file>" + file.toUtf8() + "</file>\n";
    qrc += "  </qresource>\n</RCC>\n";
    return Write(outDir + QStringLiteral("/examples.qrc"), qrc) ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: korvex_examplegen OUTDIR\n");
        return 2;
    }
    // Labels measure and paint their texts, which needs the font database of a
    // QGuiApplication; no window is ever shown.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    auto app = std::make_unique<QGuiApplication>(qtArgc, argv);
    InstallObjectClasses();
    try {
        return Generate(QString::fromLocal8Bit(argv[1]));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "korvex_examplegen: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "korvex_examplegen: a page could not be built\n");
    }
    return 1;
}
