// Saves as the teacher makes them in the real window, read back by others and by the
// program: a long text of three lines typed in "编辑文字" and saved with Ctrl+S holds one
// CR LF between its lines (no CR CR LF, which a standard XML reader reads as two breaks)
// and opens again with its three lines on the screen; and a Ctrl+S while another program
// is saving the same document leaves that program's temporary file alone, with no box,
// and removes it once no save holds it any more; where locks cannot be had, Ctrl+S saves
// without one.

#include "AppFixture.h"
#include "app/GLSceneViewer.h"
#include "app/MainForm.h"
#include "app/views/TextDialogView.h"
#include "codec/CodePage.h"
#include "codec/Compressor.h"
#include "document/Document.h"
#include "document/PageFile.h"
#include "model/Page.h"
#include "objects/panels/Panel.h"
#include "objects/points/Point.h"
#include "support/HeadlessUi.h"
#include "support/PageObjects.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

#include <pugixml.hpp>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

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

// The page text of the first page of a document file, as it stands in the file: unpacked,
// its line ends as written.
QByteArray FirstPageText(const QString& file)
{
    QFile f(file);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    pugi::xml_document document;
    TPage::ParseXml(CodePage936ToUtf8(DecompressString(f.readAll())), document);
    for (pugi::xml_node tab : document.document_element().children()) {
        TPageTab read;
        read.XMLRead(tab);
        if (!read.PageXMLString.IsEmpty())
            return CodePage936ToUtf8(DecompressString(read.PageXMLString.Packed()));
    }
    return {};
}

// The text of the element Lines (a long text's lines) of a page text, with its raw bytes.
QByteArray LinesElement(const QByteArray& page)
{
    const qsizetype open = page.indexOf("<Lines>");
    const qsizetype close = page.indexOf("</Lines>");
    if (open < 0 || close < open)
        return {};
    return page.mid(open + 7, close - open - 7);
}

// The dark pixels in box of image.
int Ink(const QImage& image, const QRect& box)
{
    int ink = 0;
    const QRect inside = box & image.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            ink += c.red() < 90 && c.green() < 90 && c.blue() < 90;
        }
    return ink;
}

class SavesAsReadWindowTest : public ::testing::Test, private TWithApp {
protected:
    SavesAsReadWindowTest() { ShowActive(Form, {900, 700}); }
    ~SavesAsReadWindowTest() override
    {
        CloseMessageBoxes();
        CloseDialogsOver(Form);
    }

    TGLSceneViewer& View() { return Form.GLSceneViewer1(); }
    void Key(int key, Qt::KeyboardModifiers mods)
    {
        SendKey(Form, key, mods);
        QCoreApplication::processEvents();
    }
    void Click(QPoint at)
    {
        SendMouseMove(View(), at);
        QTest::mouseClick(&View(), Qt::LeftButton, {}, at);
    }
    QStringList Entries() const
    {
        return QDir(Dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System);
    }

    QTemporaryDir Dir;
    QString File = Dir.filePath(QStringLiteral("课件.kvx"));
    TAnsweringForm Form;
};

TEST_F(SavesAsReadWindowTest, ALongTextOfThreeLinesIsSavedWithOneCrLfPerBreakAndReopens)
{
    const QStringList lines = {
        QStringLiteral("Pythagoras: in a right triangle a^2 + b^2 = c^2, c the longest"),
        QStringLiteral("Example: a = 3 and b = 4 give c = 5, since 9 + 16 = 25 holds."),
        QStringLiteral("Try it yourself with a = 5 and b = 12 on the grid shown here."),
    };
    ASSERT_GT(lines.join("\r\n").size(), 100);
    const QPoint at(60, 60);
    const QImage empty = ViewShot(View(), "saves-as-read-empty");

    // The text tool: a click on the view opens "编辑文字", where the lines are typed.
    Form.TextBtn->click();
    WhenWindowUp(
        Form, "AddTextForm", false, [&] { Click(at); },
        [&](QWidget* view) {
            auto* memo = view->findChild<QPlainTextEdit*>(QStringLiteral("Memo1"));
            ASSERT_NE(memo, nullptr);
            memo->selectAll();
            for (int i = 0; i < lines.size(); ++i) {
                if (i > 0)
                    QTest::keyClick(memo, Qt::Key_Return);
                QTest::keyClicks(memo, lines[i]);
            }
            view->findChild<QPushButton*>(QStringLiteral("Button1"))->click();
        });
    std::vector<TDText*> texts = AllOf<TDText>(Form.Page());
    ASSERT_EQ(texts.size(), 1u);
    ASSERT_EQ(texts[0]->Lines(), lines);

    Form.SaveName = File;
    Key(Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(MessageBoxTexts().isEmpty());
    ASSERT_EQ(Form.Document().FileName, File);

    // In the file, one CR LF between the lines; a standard reader reads three lines.
    const QByteArray page = FirstPageText(File);
    const QByteArray element = LinesElement(page);
    ASSERT_FALSE(element.isEmpty()) << page.left(400).toStdString();
    EXPECT_FALSE(element.contains("\r\r\n")) << element.toPercentEncoding().toStdString();
    EXPECT_EQ(element.count("\r\n"), 2) << element.toPercentEncoding().toStdString();
    EXPECT_EQ(element.count('\n'), 2);
    QXmlStreamReader standard(page);
    while (!standard.atEnd() &&
           !(standard.isStartElement() && standard.name() == QLatin1String("Lines")))
        standard.readNext();
    const QString read = standard.readElementText();
    EXPECT_FALSE(standard.hasError()) << standard.errorString().toStdString();
    EXPECT_EQ(read.split(u'\n').join(" | ").toStdString(), lines.join(" | ").toStdString());

    // 新建 clears the page; Ctrl+O opens the file again: the three lines, on the screen.
    Form.Action(QStringLiteral("ID_FILE_NEW"))->trigger();
    QCoreApplication::processEvents();
    ASSERT_EQ(Form.Page().Count(), 0);
    Form.OpenName = File;
    Key(Qt::Key_O, Qt::ControlModifier);
    EXPECT_TRUE(MessageBoxTexts().isEmpty());
    ASSERT_EQ(Form.Document().FileName, File);
    texts = AllOf<TDText>(Form.Page());
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0]->Lines().join(" | ").toStdString(), lines.join(" | ").toStdString());
    View().update();
    const QImage shown = ViewShot(View(), "saves-as-read-long-text");
    // Three lines of dark letters where there were none: three bands of rows with ink.
    const QRect box(texts[0]->Left(), texts[0]->Top(), 500, 200);
    EXPECT_LT(Ink(empty, box), 20);
    EXPECT_GT(Ink(shown, box), 1000) << box.x() << "," << box.y();
    int bands = 0;
    bool inBand = false;
    for (int y = box.top(); y <= box.bottom(); ++y) {
        const bool ink = Ink(shown, QRect(box.left(), y, box.width(), 1)) > 0;
        bands += ink && !inBand;
        inBand = ink;
    }
    EXPECT_EQ(bands, 3);
}

// Another program's save of the same document, running while the teacher saves: a forked
// process makes a temporary file of the save's form beside the document and holds it
// locked until told to end.
class TOtherSave {
public:
    explicit TOtherSave(const QByteArray& path)
    {
        if (::pipe(FReady) != 0 || ::pipe(FEnd) != 0)
            return;
        std::fflush(nullptr);
        FChild = ::fork();
        if (FChild == 0) {
            // Only POSIX calls in the child of the window's process.
            ::close(FReady[0]);
            ::close(FEnd[1]);
            const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
            const bool held = fd >= 0 && ::write(fd, "half", 4) == 4 && ::flock(fd, LOCK_EX) == 0;
            const char state = held ? 'y' : 'n';
            if (::write(FReady[1], &state, 1) != 1 || !held)
                ::_exit(1);
            char end = 0;
            while (::read(FEnd[0], &end, 1) < 0 && errno == EINTR) {
            }
            ::_exit(0);
        }
        ::close(FReady[1]);
        ::close(FEnd[0]);
        char state = 0;
        FHeld = FChild > 0 && ::read(FReady[0], &state, 1) == 1 && state == 'y';
    }
    ~TOtherSave() { End(); }
    bool Held() const { return FHeld; }
    // The other save ends (its process is gone, and its lock with it) without removing its
    // file: as a save killed half-way.
    void End()
    {
        if (FChild <= 0)
            return;
        ::close(FEnd[1]);
        ::close(FReady[0]);
        int status = 0;
        ::waitpid(FChild, &status, 0);
        FChild = -1;
    }

private:
    int FReady[2] = {-1, -1};
    int FEnd[2] = {-1, -1};
    pid_t FChild = -1;
    bool FHeld = false;
};

TEST_F(SavesAsReadWindowTest, CtrlSLeavesAnotherProgramsRunningSaveAloneAndLaterRemovesIt)
{
    {
        THeadlessWindow writer;
        writer.Page.Add(new TDPoint(&writer.Page, 1, 1, 0));
        ASSERT_TRUE(writer.Doc.Save(File));
    }
    Form.OpenName = File;
    Key(Qt::Key_O, Qt::ControlModifier);
    ASSERT_EQ(Form.Document().FileName, File);
    ASSERT_EQ(Form.Page().Count(), 1);

    const QString other = Dir.filePath(QStringLiteral(".课件.kvx.korvex-save-Q7x2Lp"));
    TOtherSave running(QFile::encodeName(other));
    ASSERT_TRUE(running.Held());

    // A point added, Ctrl+S: no box, the change is in the file, the other save's file stays.
    Form.PointBtn->click();
    Click(ViewPixel(Form, -2, -1));
    ASSERT_EQ(Form.Page().Count(), 2);
    Key(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(MessageBoxTexts().join(" | ").toStdString(), "");
    EXPECT_FALSE(Form.Document().Modified);
    {
        THeadlessWindow reopened;
        ASSERT_TRUE(reopened.Doc.LoadFromPage(File, true));
        EXPECT_EQ(reopened.Page.Count(), 2);
    }
    EXPECT_TRUE(QFile::exists(other)) << "another program is still saving into it";
    EXPECT_EQ(Entries().size(), 2) << Entries().join(' ').toStdString();

    // That program ends without finishing; the next Ctrl+S removes what it left.
    running.End();
    Click(ViewPixel(Form, 2, 1));
    ASSERT_EQ(Form.Page().Count(), 3);
    Key(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(MessageBoxTexts().join(" | ").toStdString(), "");
    EXPECT_FALSE(QFile::exists(other));
    EXPECT_EQ(Entries().join(' ').toStdString(), "课件.kvx");
    THeadlessWindow reopened;
    ASSERT_TRUE(reopened.Doc.LoadFromPage(File, true));
    EXPECT_EQ(reopened.Page.Count(), 3);
}

// Where locks cannot be had (a network home folder whose lock service is down or missing),
// Ctrl+S saves without one, a new document through the save dialog and then over its file:
// no box, nothing left beside the file, and the file opens again to the same page.
TEST_F(SavesAsReadWindowTest, CtrlSSavesTheDocumentWholeWhereLocksCannotBeHad)
{
    const TFileLockForTest noLocks([](int, int) {
        errno = ENOLCK;
        return -1;
    });
    Form.PointBtn->click();
    Click(ViewPixel(Form, -2, -1));
    Click(ViewPixel(Form, 2, 1));
    ASSERT_EQ(Form.Page().Count(), 2);
    Form.SaveName = File;
    Key(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(MessageBoxTexts().join(" | ").toStdString(), "");
    ASSERT_EQ(Form.Document().FileName, File);
    EXPECT_FALSE(Form.Document().Modified);

    Click(ViewPixel(Form, 1, -2));
    ASSERT_EQ(Form.Page().Count(), 3);
    Key(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(MessageBoxTexts().join(" | ").toStdString(), "");
    EXPECT_FALSE(Form.Document().Modified);
    EXPECT_EQ(Entries().join(' ').toStdString(), "课件.kvx");
    const QByteArray page = Form.Page().SavePageToXmlBytes();
    View().update();
    const QImage saved = ViewShot(View(), "save-without-locks-saved");

    // 新建 clears the page; Ctrl+O opens the file again: the same page, drawn the same.
    Form.Action(QStringLiteral("ID_FILE_NEW"))->trigger();
    QCoreApplication::processEvents();
    ASSERT_EQ(Form.Page().Count(), 0);
    Form.OpenName = File;
    Key(Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(MessageBoxTexts().join(" | ").toStdString(), "");
    ASSERT_EQ(Form.Document().FileName, File);
    EXPECT_EQ(Form.Page().SavePageToXmlBytes().toStdString(), page.toStdString());
    View().update();
    const QImage reopened = ViewShot(View(), "save-without-locks-reopened");
    EXPECT_TRUE(reopened == saved);
}

} // namespace
