#include "app/KorvexApplication.h"

#include "app/ProgramStyle.h"

#include "objects/ClassTable.h"

#include <QAbstractScrollArea>
#include <QClipboard>
#include <QKeyEvent>
#include <QLibraryInfo>
#include <QLocale>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextEdit>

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

// Whether event pastes into a memo (a QPlainTextEdit or QTextEdit) from a clipboard that
// offers no text: Ctrl+V (or Shift+Insert) in it, or a release of the middle button on it,
// which pastes the window system's selection. Such a paste has nothing to insert, and Qt's
// text control would read the first format of an offer without any (what the clipboard
// holds when nothing was copied, or when its owner went away) and crash.
bool PastesNoTextIntoAMemo(QObject* receiver, QEvent* event)
{
    QWidget* memo = nullptr;
    QClipboard::Mode mode = QClipboard::Clipboard;
    if (event->type() == QEvent::KeyPress) {
        if (!static_cast<QKeyEvent*>(event)->matches(QKeySequence::Paste))
            return false;
        memo = qobject_cast<QWidget*>(receiver);
    } else if (event->type() == QEvent::MouseButtonRelease) {
        if (static_cast<QMouseEvent*>(event)->button() != Qt::MiddleButton)
            return false;
        // The mouse goes to the memo's viewport.
        auto* viewport = qobject_cast<QWidget*>(receiver);
        auto* area =
            viewport ? qobject_cast<QAbstractScrollArea*>(viewport->parentWidget()) : nullptr;
        if (!area || area->viewport() != viewport)
            return false;
        memo = area;
        mode = QClipboard::Selection;
    } else {
        return false;
    }
    if (!qobject_cast<QPlainTextEdit*>(memo) && !qobject_cast<QTextEdit*>(memo))
        return false;
    const QClipboard* clipboard = QGuiApplication::clipboard();
    const QMimeData* offer = clipboard ? clipboard->mimeData(mode) : nullptr;
    return !offer || !offer->hasText();
}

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
    // Nothing but text is pasted into a memo; a paste of no text ends here, done.
    if (PastesNoTextIntoAMemo(receiver, event)) {
        event->accept();
        return true;
    }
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
