// What the object model asks of the main window: message boxes, the file dialogs, the
// caption, the undo and redo items; and the page tabs, which mirror the document's page
// order.

#include "app/MainForm.h"
#include "app/views/PageManagerView.h"

#include "app/FileAssociation.h"
#include "app/KeyboardReturn.h"
#include "app/KorvexApplication.h"
#include "document/Document.h"
#include "document/History.h"
#include "interaction/MouseInteraction.h"

#include <QApplication>
#include <QColorDialog>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>
#include <QPointer>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTimer>

namespace {

// Qt's filters from the "caption|patterns|caption|patterns" form; "*.*" means every file.
// A caption that already ends with its patterns in brackets is shown as it is.
QStringList NameFilters(const QString& filter)
{
    const QStringList parts = filter.split(u'|');
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString& caption = parts[i];
        QString patterns = parts[i + 1];
        if (caption.endsWith(u'(' + patterns + u')')) {
            filters << caption;
            continue;
        }
        patterns.replace(QStringLiteral("*.*"), QStringLiteral("*")).replace(u';', u' ');
        filters << QStringLiteral("%1 (%2)").arg(caption, patterns);
    }
    return filters;
}

// A proposed name may come from a text on the page: no folders, no control characters.
QString CleanFileName(const QString& name)
{
    QString clean;
    for (const QChar c : name)
        if (c != u'/' && c != u'\\' && c.category() != QChar::Other_Control)
            clean += c;
    clean = clean.trimmed();
    return clean.isEmpty() ? QStringLiteral("未命名") : clean;
}

// A file already named keeps its folder; any other proposal is only a name.
QString ProposedPath(const QString& proposed)
{
    const QFileInfo info(proposed);
    if (info.isAbsolute() && info.absoluteDir().exists())
        return info.absoluteDir().filePath(CleanFileName(info.fileName()));
    return CleanFileName(proposed);
}

// Messages and questions show no icon beside their text, as every window of the program;
// only the error boxes keep theirs, so that an error is not taken for a message.
constexpr QMessageBox::Icon kMessageIcon = QMessageBox::NoIcon;

// A message box opened once the current handler has returned, over the window that raised
// it (the dialog the user works in, else the main window), modal; when it has closed, that
// window has the keyboard back in the widget that had it, so Enter and Esc go on working in
// a dialog. onGone runs when it has closed, and again when it is deleted (also with its
// window, unclosed).
void ShowBox(QWidget* mainWindow, QMessageBox::Icon icon, const QString& text,
             const std::function<void()>& onGone)
{
    const TKeyboardReturn owner(mainWindow);
    QTimer::singleShot(0, mainWindow, [mainWindow, owner, icon, text, onGone] {
        auto* box = new QMessageBox(icon, QCoreApplication::applicationName(), text,
                                    QMessageBox::Ok, owner.Parent());
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setWindowModality(Qt::ApplicationModal);
        QObject::connect(box, &QDialog::finished, mainWindow, [owner] { owner.GiveBack(); });
        if (onGone) {
            QObject::connect(box, &QDialog::finished, mainWindow, onGone);
            QObject::connect(box, &QObject::destroyed, mainWindow, onGone);
        }
        box->show();
    });
}

// A question over the window the user works in; the button it was answered with (none
// when the box was closed otherwise).
QMessageBox::StandardButton Ask(QWidget* mainWindow, const QString& caption, const QString& text,
                                QMessageBox::StandardButtons buttons)
{
    return RunAndGiveKeyboardBack(mainWindow, [&](QWidget* parent) {
        QMessageBox box(kMessageIcon, caption, text, buttons, parent);
        box.exec();
        return box.standardButton(box.clickedButton());
    });
}

} // namespace

void TMainForm::ReportError(const QString& text)
{
    if (*FErrorBoxOpen)
        return;
    *FErrorBoxOpen = true;
    ShowBox(this, QMessageBox::Warning, text, [open = FErrorBoxOpen] { *open = false; });
}

void TMainForm::ShowMessage(const QString& text)
{
    ShowBox(this, kMessageIcon, text, nullptr);
}

void TMainForm::ShowError(const QString& text)
{
    ShowBox(this, QMessageBox::Critical, text, nullptr);
}

TAnswer TMainForm::AskYesNoCancel(const QString& text, const QString& caption)
{
    switch (Ask(this, caption, text, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel)) {
    case QMessageBox::Yes:
        return TAnswer::Yes;
    case QMessageBox::No:
        return TAnswer::No;
    default:
        return TAnswer::Cancel;
    }
}

bool TMainForm::AskOkCancel(const QString& text, const QString& caption)
{
    return Ask(this, caption, text, QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok;
}

std::optional<QString> TMainForm::AskText(const QString& caption, const QString& prompt,
                                          const QString& text)
{
    bool ok = false;
    const QString answer = RunAndGiveKeyboardBack(this, [&](QWidget* parent) {
        return QInputDialog::getText(parent, caption, prompt, QLineEdit::Normal, text, &ok);
    });
    if (!ok)
        return std::nullopt;
    return answer;
}

void TMainForm::ShowPageManager()
{
    TPageManagerForm form(Commands(), this);
    form.exec();
}

std::optional<QString> TMainForm::AskSaveFileName(const QString& proposed)
{
    return RunAndGiveKeyboardBack(this, [&](QWidget* parent) -> std::optional<QString> {
        QFileDialog dialog(parent);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setNameFilters(NameFilters(QString::fromUtf16(KorvexFileFilter)));
        dialog.setDefaultSuffix(QStringLiteral("kvx"));
        dialog.selectFile(ProposedPath(proposed));
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return std::nullopt;
        return dialog.selectedFiles().front();
    });
}

std::optional<QString> TMainForm::AskOpenFileName()
{
    const QString file = RunAndGiveKeyboardBack(this, [](QWidget* parent) {
        return QFileDialog::getOpenFileName(
            parent, {}, {},
            NameFilters(QString::fromUtf16(KorvexFileFilter)).join(QStringLiteral(";;")));
    });
    if (file.isEmpty())
        return std::nullopt;
    return file;
}

QString TMainForm::AssociationDataHome() const
{
    return XdgDataHome();
}

QString TMainForm::ProgramPath() const
{
    return QCoreApplication::applicationFilePath();
}

void TMainForm::SetCaption(const QString& text)
{
    setWindowTitle(text);
}

void TMainForm::HistoryChanged(bool canUndo, bool canRedo)
{
    // Undo also takes back a line or circle waiting for its second click.
    if (QAction* undo = Action(QStringLiteral("ID_EDIT_Undo")))
        undo->setEnabled(canUndo || (FMouse && FMouse->ConstructionWaiting()));
    if (QAction* redo = Action(QStringLiteral("ID_EDIT_REDO")))
        redo->setEnabled(canRedo);
}

void TMainForm::SyncUndoItems()
{
    if (FHistory)
        HistoryChanged(FHistory->CanUndo(), FHistory->CanRedo());
}

void TMainForm::BackupNote(const QString& note)
{
    LastBackupNote = note;
}

// --- the page tabs: they mirror the document's page order; filling them never switches
// pages

namespace {

// The tab bar reads "&" as a shortcut mark; page names keep it as a character.
QString TabText(const QString& name)
{
    return QString(name).replace(QLatin1Char('&'), QStringLiteral("&&"));
}

} // namespace

void TMainForm::PageNamesChanged(const TPageOrder& order)
{
    const QSignalBlocker quiet(TabSet1);
    while (TabSet1->count() > order.Count())
        TabSet1->removeTab(TabSet1->count() - 1);
    for (int i = 0; i < order.Count(); ++i) {
        if (i < TabSet1->count())
            TabSet1->setTabText(i, TabText(order.Name(i)));
        else
            TabSet1->addTab(TabText(order.Name(i)));
    }
    ActivePageChanged(order);
}

void TMainForm::ActivePageChanged(const TPageOrder& order)
{
    const QSignalBlocker quiet(TabSet1);
    if (order.ActiveIndex() >= 0)
        TabSet1->setCurrentIndex(order.ActiveIndex());
}

void TMainForm::TabSet1Change(int index)
{
    if (!FDocument)
        return;
    TPageOrder& order = FDocument->PageOrder();
    if (!doPageOnChange) {
        order.Activate(index);
        return;
    }
    // An unfinished line belongs to the page left.
    FMouse->ForgetFirstPoint();
    try {
        FDocument->SwitchPage(index);
    } catch (...) {
        // The page left is still the active one: its tab is selected again.
        ActivePageChanged(order);
        FContext.ReportError(CurrentExceptionText());
        return;
    }
    MenuItemVset();
}
