// Qt's own windows speak the program's language, as the teacher meets them from the menus:
// the buttons of the save question, the file dialogs' labels and buttons, the colour
// dialog, and the error box of a save that failed. Skipped where Qt's Chinese texts are not
// installed (the program then runs with Qt's English texts).
//
// With KORVEX_SHOTS naming a folder, each window is saved there for a look.

#include "AppFixture.h"
#include "app/MainForm.h"
#include "document/Document.h"
#include "model/Page.h"
#include "objects/points/Point.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QTreeView>

#include <cstdlib>
#include <functional>

namespace {

// A text for the teacher in Chinese: Chinese characters, and no English word (an
// accelerator such as "(&Y)" is no word).
bool Chinese(QString text)
{
    text.remove(QRegularExpression(QStringLiteral("\\(&.\\)|&")));
    static const QRegularExpression word(QStringLiteral("[A-Za-z]{2,}"));
    static const QRegularExpression han(QStringLiteral("\\p{Han}"));
    return text.contains(han) && !text.contains(word);
}

// The texts of the buttons of a button box or a message box.
QStringList ButtonTexts(const QList<QAbstractButton*>& buttons)
{
    QStringList texts;
    for (const QAbstractButton* b : buttons)
        texts << b->text();
    return texts;
}

class LanguageWindowTest : public ::testing::Test, private TWithApp {
protected:
    void SetUp() override
    {
        if (!KorvexTestApp().QtTranslated())
            GTEST_SKIP() << "Qt's Chinese texts (qtbase_zh_CN.qm) are not installed";
        Form.resize(900, 640);
        Form.show();
        QApplication::setActiveWindow(&Form);
        QCoreApplication::processEvents();
    }
    void TearDown() override
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<QMessageBox*>(w))
                w->close();
    }

    static void Shot(QWidget& widget, const QString& name)
    {
        if (const char* dir = std::getenv("KORVEX_SHOTS"))
            widget.grab().save(QString::fromUtf8(dir) + u'/' + name + ".png");
    }

    // Runs check on the first shown window of type T once its modal loop runs; check must
    // close it.
    template <class T>
    void WhenShown(std::function<void(T*)> check)
    {
        QTimer::singleShot(0, &Form, [this, check] {
            if (QThread::currentThread()->loopLevel() == 0) {
                WhenShown(check);
                return;
            }
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* window = qobject_cast<T*>(w); window && window->isVisible()) {
                    QCoreApplication::processEvents();
                    check(window);
                    return;
                }
            ADD_FAILURE() << "no window shown";
        });
    }

    // A folder with a folder, a document and a text file in it, for the file dialogs.
    void FillFolder()
    {
        ASSERT_TRUE(QDir(Folder.path()).mkdir(QStringLiteral("第一单元")));
        QFile file(Folder.filePath(QStringLiteral("课件.kvx")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x\r\n");
        QFile other(Folder.filePath(QStringLiteral("讲义.txt")));
        ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    }

    void ChangePage()
    {
        Form.Page().Add(new TDPoint(&Form.Page(), 1, 1, 0));
        ASSERT_TRUE(Form.Document().Modified);
    }

    QTemporaryDir Folder;
    TMainForm Form;
};

} // namespace

TEST_F(LanguageWindowTest, TheSaveQuestionAnswersInChinese)
{
    ChangePage();
    QStringList buttons;
    WhenShown<QMessageBox>([&](QMessageBox* box) {
        buttons = ButtonTexts(box->buttons());
        Shot(*box, QStringLiteral("language-question"));
        box->button(QMessageBox::Cancel)->click();
    });
    Form.Action(QStringLiteral("ID_FILE_NEW"))->trigger();
    EXPECT_EQ(buttons.size(), 3);
    for (const QString& text : buttons)
        EXPECT_TRUE(Chinese(text)) << text.toStdString();
    EXPECT_EQ(Form.Page().Count(), 1) << "Cancel keeps the page";
}

// The labels and buttons of Qt's own file dialog (the one the program shows where the
// desktop offers none) and its colour dialog.
TEST_F(LanguageWindowTest, FileAndColourDialogsSpeakChinese)
{
    const struct {
        const char* Action;
        const char* Shot;
    } fileDialogs[] = {{"ID_FILE_OPEN", "language-open"}, {"ID_FILE_SAVEAS", "language-save"}};
    FillFolder();
    for (const auto& d : fileDialogs) {
        SCOPED_TRACE(d.Action);
        QStringList texts;
        WhenShown<QFileDialog>([&](QFileDialog* dialog) {
            texts << dialog->windowTitle();
            for (const char* name : {"lookInLabel", "fileNameLabel", "fileTypeLabel"})
                if (auto* label = dialog->findChild<QLabel*>(QLatin1String(name)))
                    texts << label->text();
            if (auto* box = dialog->findChild<QDialogButtonBox*>())
                texts << ButtonTexts(box->buttons());
            // A folder's entries: their kinds in words. (Their dates and sizes follow the
            // system's locale, which is the machine's.)
            dialog->setDirectory(Folder.path());
            const auto* list = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
            ASSERT_NE(list, nullptr);
            for (int i = 0; i < 200 && list->model()->rowCount(list->rootIndex()) < 2; ++i)
                QTest::qWait(10);
            QTest::qWait(50);
            EXPECT_EQ(list->model()->rowCount(list->rootIndex()), 2)
                << "a text file is no document";
            for (int row = 0; row < 2; ++row)
                texts << list->model()->index(row, 2, list->rootIndex()).data().toString();
            // Each kind of file once, its patterns once.
            if (auto* kinds = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"))) {
                QStringList items;
                for (int i = 0; i < kinds->count(); ++i)
                    items << kinds->itemText(i);
                EXPECT_EQ(items, QStringList({QStringLiteral("Korvex文件(*.kvx)"),
                                              QStringLiteral("所有文件 (*)")}));
            }
            Shot(*dialog, QString::fromUtf8(d.Shot));
            dialog->reject();
        });
        Form.Action(QString::fromUtf8(d.Action))->trigger();
        EXPECT_EQ(texts.size(), 8) << texts.join(u'|').toStdString();
        for (const QString& text : texts)
            EXPECT_TRUE(Chinese(text)) << text.toStdString();
    }

    QStringList texts;
    WhenShown<QColorDialog>([&](QColorDialog* dialog) {
        texts << dialog->windowTitle();
        for (const QPushButton* button : dialog->findChildren<QPushButton*>())
            if (button->isVisible() && !button->text().isEmpty())
                texts << button->text();
        // (The field of the colour's HTML name keeps the name "HTML".)
        for (const QLabel* label : dialog->findChildren<QLabel*>())
            if (label->isVisible() && !label->text().trimmed().isEmpty() &&
                !label->text().startsWith(QLatin1String("HTML")))
                texts << label->text();
        Shot(*dialog, QStringLiteral("language-colour"));
        dialog->reject();
    });
    Form.Action(QStringLiteral("N198"))->trigger(); // 背景颜色 → 自定义
    ASSERT_GE(texts.size(), 3) << texts.join(u'|').toStdString();
    for (const QString& text : texts)
        EXPECT_TRUE(Chinese(text)) << text.toStdString();
}

// A save into a folder that is gone: an error box, with the error icon, that names the
// file and says why in Chinese; its button too.
TEST_F(LanguageWindowTest, AFailedSaveSaysWhyInAnErrorBox)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("已删除/课件.kvx"));
    ChangePage();
    Form.Document().FileName = file;
    Form.Action(QStringLiteral("ID_FILE_SAVE"))->trigger();
    QCoreApplication::processEvents();
    QMessageBox* box = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* shown = qobject_cast<QMessageBox*>(w); shown && shown->isVisible())
            box = shown;
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->icon(), QMessageBox::Critical);
    EXPECT_EQ(box->text(), "无法保存文件\"" + file + "\"：文件夹不存在");
    ASSERT_EQ(box->buttons().size(), 1);
    EXPECT_TRUE(Chinese(box->buttons()[0]->text())) << box->buttons()[0]->text().toStdString();
    Shot(*box, QStringLiteral("language-save-failed"));
    EXPECT_TRUE(Form.Document().Modified) << "nothing was saved";
}
