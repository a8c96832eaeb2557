// What the object model asks of the main window: message boxes, the file dialogs, the
// caption, the undo and redo items and the page tab strip.

#include "app/MainForm.h"

#include "app/FileAssociation.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QSignalBlocker>
#include <QTabBar>

namespace {

// Qt's filters from the "caption|patterns|caption|patterns" form; "*.*" means every file.
QStringList NameFilters(const QString& filter)
{
    const QStringList parts = filter.split(u'|');
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(QStringLiteral("*.*"), QStringLiteral("*")).replace(u';', u' ');
        filters << QStringLiteral("%1 (%2)").arg(parts[i], patterns);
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

} // namespace

void TMainForm::ShowMessage(const QString& text)
{
    FContext.ShowMessage(text);
}

TAnswer TMainForm::AskYesNoCancel(const QString& text, const QString& caption)
{
    switch (QMessageBox::question(this, caption, text,
                                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel)) {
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
    return QMessageBox::question(this, caption, text, QMessageBox::Ok | QMessageBox::Cancel) ==
           QMessageBox::Ok;
}

std::optional<QString> TMainForm::AskSaveFileName(const QString& proposed)
{
    QFileDialog dialog(this);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(NameFilters(QString::fromUtf16(KorvexFileFilter)));
    dialog.setDefaultSuffix(QStringLiteral("kvx"));
    dialog.selectFile(ProposedPath(proposed));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().front();
}

std::optional<QString> TMainForm::AskOpenFileName()
{
    const QString file = QFileDialog::getOpenFileName(
        this, {}, {}, NameFilters(QString::fromUtf16(KorvexFileFilter)).join(QStringLiteral(";;")));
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
    if (QAction* undo = Action(QStringLiteral("ID_EDIT_Undo")))
        undo->setEnabled(canUndo);
    if (QAction* redo = Action(QStringLiteral("ID_EDIT_REDO")))
        redo->setEnabled(canRedo);
}

void TMainForm::BackupNote(const QString& note)
{
    LastBackupNote = note;
}

// --- the page tab strip; changes made here never switch pages

int TMainForm::TabCount() const
{
    return TabSet1->count();
}

QString TMainForm::TabCaption(int index) const
{
    // The tab bar reads "&" as a shortcut mark; page names keep it as a character.
    return TabSet1->tabText(index).replace(QStringLiteral("&&"), QStringLiteral("&"));
}

int TMainForm::TabIndex() const
{
    return TabSet1->currentIndex();
}

void TMainForm::SetTabIndex(int index)
{
    if (TabSet1->count() == 0)
        return;
    const QSignalBlocker quiet(TabSet1);
    TabSet1->setCurrentIndex(index >= 0 && index < TabSet1->count() ? index : 0);
}

void TMainForm::ClearTabs()
{
    const QSignalBlocker quiet(TabSet1);
    while (TabSet1->count() > 0)
        TabSet1->removeTab(0);
}

void TMainForm::AddTab(const QString& caption)
{
    const QSignalBlocker quiet(TabSet1);
    TabSet1->addTab(QString(caption).replace(QLatin1Char('&'), QStringLiteral("&&")));
}
