// Drags in the real main window, on documents opened from files: a point slides along its
// segment and the view shows it where it went; the file saved afterwards holds the new
// place, and closing the window after a drag asks to save it. Set KORVEX_SHOTS to a
// folder to keep the pictures.

#include "AppFixture.h"
#include "app/GLSceneViewer.h"
#include "app/MainForm.h"
#include "document/Document.h"
#include "model/Page.h"
#include "objects/constructions/ConstructedPoints.h"
#include "objects/points/Line2P.h"
#include "objects/points/Point.h"
#include "support/HeadlessUi.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

namespace {

// The main window with the user's answers scripted.
class TScriptedForm : public TMainForm {
public:
    std::optional<QString> AskOpenFileName() override { return OpenName; }
    TAnswer AskYesNoCancel(const QString& text, const QString& caption) override
    {
        Questions << caption + ": " + text;
        return Answer;
    }

    QString OpenName;
    TAnswer Answer = TAnswer::Cancel;
    QStringList Questions;
};

class DragWindowTest : public ::testing::Test, private TWithApp {
protected:
    DragWindowTest() { ShowActive(Form, {800, 600}); }

    // Writes a document of one plane page that build fills, and opens it as the user does.
    void OpenLesson(const std::function<void(TPage&)>& build)
    {
        File = Dir.filePath("lesson.kvx");
        {
            THeadlessWindow writer;
            writer.View.D2D3Switch(TD2D3ViewMode::vD2);
            build(writer.Page);
            ASSERT_TRUE(writer.Doc.Save(File));
        }
        Form.OpenName = File;
        Form.Action("ID_FILE_OPEN")->trigger();
        QCoreApplication::processEvents();
        ASSERT_EQ(Form.Document().FileName, File);
        ASSERT_FALSE(Form.Document().Modified);
    }
    // The page as the file on disk holds it.
    template <class T>
    T* Saved(THeadlessWindow& reader, const char* name)
    {
        EXPECT_TRUE(reader.Doc.LoadFromPage(File, true));
        return reader.Page.HasObj<T>(QLatin1String(name));
    }

    TGLSceneViewer& View() { return Form.GLSceneViewer1(); }
    TPage& Page() { return Form.Page(); }
    QPoint Pixel(float x, float y) { return ViewPixel(Form, x, y); }
    void MoveTo(QPoint at, Qt::MouseButtons held = {}) { SendMouseMove(View(), at, held); }
    // The press, the steps and the release of a drag, with no repaint in between: what
    // the view shows afterwards is what the drag itself asked for.
    void Drag(QPoint from, QPoint to)
    {
        if (!Form.SelectBtn->isChecked())
            Form.SelectBtn->click();
        MoveTo(from);
        QTest::mousePress(&View(), Qt::LeftButton, {}, from);
        MoveTo(from, Qt::LeftButton);
        MoveTo((from + to) / 2, Qt::LeftButton);
        MoveTo(to, Qt::LeftButton);
        QTest::mouseRelease(&View(), Qt::LeftButton, {}, to);
    }
    QImage Shot(const char* name) { return ViewShot(View(), name); }

    QTemporaryDir Dir;
    QString File;
    TScriptedForm Form;
};

TEST_F(DragWindowTest, APointSlidesAlongItsSegmentPastTheEndAndIsSavedThere)
{
    OpenLesson([](TPage& page) {
        auto* a = new TDPoint(&page, TVector4f(-2, 0, 0, 1));
        page.Add(a);
        auto* b = new TDPoint(&page, TVector4f(2, 0, 0, 1));
        page.Add(b);
        auto* ab = new TDLine2P(&page, a, b);
        page.Add(ab);
        page.Add(new TDPointOnLine(&page, ab)); // C, in the middle
    });
    auto* c = Page().HasObj<TDPointOnLine>(QLatin1String("C"));
    ASSERT_NE(c, nullptr);
    const QImage before = Shot("drag_before");
    ASSERT_GT(NameInk(before, Pixel(0, 0)), 10) << "C in the middle";
    ASSERT_EQ(NameInk(before, Pixel(4, 0)), 0);

    Drag(Pixel(0, 0), Pixel(4, 0.5f));
    const QImage after = Shot("drag_after");
    EXPECT_NEAR(c->k, 1.5, 0.01) << "past the end B";
    EXPECT_NEAR(c->Position().x(), 4, 0.02);
    EXPECT_EQ(c->Position().y(), 0);
    EXPECT_GT(NameInk(after, Pixel(4, 0)), 10) << "C shown where it went";
    EXPECT_EQ(NameInk(after, Pixel(0, 0)), 0);
    EXPECT_NE(after.pixelColor(Pixel(4, 0)), before.pixelColor(Pixel(4, 0))) << "its dot";
    EXPECT_TRUE(Form.Document().Modified);

    Form.Action("ID_FILE_SAVE")->trigger();
    EXPECT_FALSE(Form.Document().Modified);
    THeadlessWindow reader;
    const auto* saved = Saved<TDPointOnLine>(reader, "C");
    ASSERT_NE(saved, nullptr);
    EXPECT_NEAR(saved->k, 1.5, 0.01);
}

TEST_F(DragWindowTest, ClosingAfterADragAsksAndYesWritesTheNewPlace)
{
    OpenLesson([](TPage& page) { page.Add(new TDPoint(&page, TVector4f(1, 1, 0, 1))); });
    Drag(Pixel(1, 1), Pixel(3, -2));
    Form.Answer = TAnswer::Yes;
    EXPECT_TRUE(Form.close());
    EXPECT_EQ(Form.Questions, QStringList{"保存项目: 是否保存当前项目？"});

    THeadlessWindow reader;
    const TDPoint* a = Saved<TDPoint>(reader, "A");
    ASSERT_NE(a, nullptr);
    EXPECT_NEAR(a->Position().x(), 3, 0.02);
    EXPECT_NEAR(a->Position().y(), -2, 0.02);
}

} // namespace
