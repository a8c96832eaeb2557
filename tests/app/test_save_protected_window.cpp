// A lesson whose file is write-protected, in the real window: Ctrl+S and 是 on closing
// bring up the error box "没有写入权限" and leave the file's bytes as they were, the window
// stays open, and 另存为 saves the lesson under another name.

#include "AppFixture.h"
#include "app/GLSceneViewer.h"
#include "app/MainForm.h"
#include "model/Page.h"
#include "objects/points/Point.h"
#include "support/FileBytes.h"
#include "support/HeadlessUi.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>

#include <cstdlib>

#include <sys/stat.h>

namespace {

// The main window with the teacher's answers scripted.
class TAnsweringForm : public TMainForm {
public:
    std::optional<QString> AskOpenFileName() override { return OpenName; }
    std::optional<QString> AskSaveFileName(const QString&) override { return SaveName; }
    TAnswer AskYesNoCancel(const QString&, const QString&) override { return TAnswer::Yes; }

    QString OpenName;
    std::optional<QString> SaveName;
};

class SaveProtectedWindowTest : public ::testing::Test, private TWithApp {
protected:
    SaveProtectedWindowTest() { ShowActive(Form, {800, 600}); }
    ~SaveProtectedWindowTest() override
    {
        CloseBoxes();
        ::chmod(QFile::encodeName(File).constData(), 0644);
    }

    // A key press as the keyboard delivers it, its events handled.
    void Key(int key, Qt::KeyboardModifiers mods)
    {
        SendKey(Form, key, mods);
        QCoreApplication::processEvents();
    }
    static void CloseBoxes()
    {
        CloseMessageBoxes();
        QCoreApplication::processEvents();
    }
    void Shot(const char* name)
    {
        if (std::getenv("KORVEX_SHOTS"))
            for (QWidget* w : QApplication::topLevelWidgets())
                if (qobject_cast<QMessageBox*>(w) && w->isVisible())
                    KeepShot(w->grab().toImage(), name);
    }

    QTemporaryDir Dir;
    QString File = Dir.filePath(QStringLiteral("课件.kvx"));
    TAnsweringForm Form;
};

} // namespace

TEST_F(SaveProtectedWindowTest, CtrlSAndClosingSayNoWritePermissionAndSaveAsWorks)
{
    {
        THeadlessWindow writer;
        writer.Page.Add(new TDPoint(&writer.Page, 1, 1, 0));
        ASSERT_TRUE(writer.Doc.Save(File));
    }
    ASSERT_EQ(::chmod(QFile::encodeName(File).constData(), 0444), 0);
    const QByteArray before = FileBytes(File);
    Form.OpenName = File;
    Key(Qt::Key_O, Qt::ControlModifier);
    ASSERT_EQ(Form.Document().FileName, File);

    Form.PointBtn->click();
    const QPoint at = ViewPixel(Form, -2, -1);
    SendMouseMove(Form.GLSceneViewer1(), at);
    QTest::mouseClick(&Form.GLSceneViewer1(), Qt::LeftButton, {}, at);
    ASSERT_EQ(Form.Page().Count(), 2);

    Key(Qt::Key_S, Qt::ControlModifier);
    QStringList boxes = MessageBoxTexts();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].contains(QStringLiteral("没有写入权限"))) << boxes[0].toStdString();
    Shot("save-write-protected");
    EXPECT_EQ(FileBytes(File), before);
    EXPECT_TRUE(Form.Document().Modified);
    CloseBoxes();

    // 是 on closing saves, which fails: the window stays open with the lesson.
    EXPECT_FALSE(Form.close());
    EXPECT_TRUE(Form.isVisible());
    EXPECT_TRUE(Form.HasDocument());
    boxes = MessageBoxTexts();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].contains(QStringLiteral("没有写入权限")));
    EXPECT_EQ(FileBytes(File), before);
    CloseBoxes();

    const QString other = Dir.filePath(QStringLiteral("课件副本.kvx"));
    Form.SaveName = other;
    Form.Action(QStringLiteral("ID_FILE_SAVEAS"))->trigger();
    EXPECT_TRUE(MessageBoxTexts().isEmpty());
    EXPECT_EQ(Form.Document().FileName, other);
    EXPECT_EQ(FileBytes(File), before);
    THeadlessWindow reopened;
    ASSERT_TRUE(reopened.Doc.LoadFromPage(other, true));
    EXPECT_EQ(reopened.Page.Count(), 2);
}
