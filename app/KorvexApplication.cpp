#include "app/KorvexApplication.h"

#include "app/ProgramStyle.h"

#include "objects/ClassTable.h"

#include <QLibraryInfo>
#include <QLocale>

#include <utility>

namespace {

// The texts of Qt's file dialog that its Chinese translation lacks: the kind of an entry.
class TQtTextsBeyondTranslation final : public QTranslator {
public:
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* sourceText, const char*, int) const override
    {
        static const std::pair<const char*, const char*> kinds[] = {
            {"Drive", "驱动器"},      {"File", "文件"},    {"Folder", "文件夹"},
            {"Shortcut", "快捷方式"}, {"Unknown", "未知"},
        };
        if (qstrcmp(context, "QAbstractFileIconProvider") == 0)
            for (const auto& [source, text] : kinds)
                if (qstrcmp(sourceText, source) == 0)
                    return QString::fromUtf8(text);
        return {};
    }
};

} // namespace

TKorvexApplication::TKorvexApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    // Before any window exists: a widget takes its texts when it is built. What Qt words
    // by the default locale (the kinds of files in the file dialogs) is Chinese too; typed
    // and stored numbers never go by it.
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    const QString translation = QStringLiteral("qtbase_zh_CN");
    for (const QString& folder : {QLibraryInfo::path(QLibraryInfo::TranslationsPath),
                                  applicationDirPath() + QStringLiteral("/translations")})
        if (FQtTranslator.load(translation, folder)) {
            FQtTextsBeyond = std::make_unique<TQtTextsBeyondTranslation>();
            FQtTranslated =
                installTranslator(&FQtTranslator) && installTranslator(FQtTextsBeyond.get());
            break;
        }
    InstallObjectClasses();
    setApplicationName(QStringLiteral("Korvex"));
    setApplicationVersion(QStringLiteral(KORVEX_VERSION));
    ApplyProgramStyle(*this);
}

bool TKorvexApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        Report(CurrentExceptionText());
    }
    return false;
}

void TKorvexApplication::Report(const QString& text)
{
    if (OnError)
        OnError(text);
    else
        qWarning("%s", qUtf8Printable(text));
}
