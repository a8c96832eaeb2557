// Pages of pictures through undo, redo and closing, in the real window: a lesson of three
// worksheets opened with Ctrl+O keeps them drawn while the teacher places 20 points and takes
// three back and puts them again, its history holding each picture text once (not once a
// step), and Ctrl+S and Ctrl+O show the same; after a lesson of pictures whose texts total
// more than the store keeps, "新建" leaves no more of them kept than that; a page of 20,000
// tiny pictures opens with a few looks at each.

#include "AppFixture.h"
#include "app/GLSceneViewer.h"
#include "app/MainForm.h"
#include "codec/CodePage.h"
#include "codec/Compressor.h"
#include "codec/PictureStore.h"
#include "document/Document.h"
#include "document/History.h"
#include "model/Page.h"
#include "objects/pictures/Picture.h"
#include "support/FlatPictures.h"
#include "support/PageObjects.h"
#include "support/PhotoDocuments.h"
#include "support/Worksheets.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdlib>

namespace {

// The main window with the teacher's answers scripted.
class TAnsweringForm : public TOpeningForm {
public:
    TAnswer AskYesNoCancel(const QString&, const QString&) override { return TAnswer::No; }
};

// What a part of the view shows: the paper white of a worksheet (the view's own background is
// cream), the pixels that are not white (its words and rules), and the red of the placeholder
// of a picture that cannot be shown.
struct TInk {
    int White = 0, NotWhite = 0, Red = 0;
};

TInk InkOf(const QImage& view, const QRect& part)
{
    TInk ink;
    for (int y = part.top(); y <= part.bottom(); ++y)
        for (int x = part.left(); x <= part.right(); ++x) {
            const QRgb c = view.pixel(x, y);
            ink.White += qRed(c) > 248 && qGreen(c) > 248 && qBlue(c) > 248;
            ink.NotWhite += qRed(c) < 230 || qGreen(c) < 230 || qBlue(c) < 230;
            ink.Red += qRed(c) > 180 && qGreen(c) < 90 && qBlue(c) < 90;
        }
    return ink;
}

class PictureUndoWindowTest : public ::testing::Test, private TWithApp {
protected:
    PictureUndoWindowTest()
    {
        TPictureStore::Instance().Trim();
        ShowActive(Form, {1200, 800});
    }
    ~PictureUndoWindowTest() override
    {
        CloseMessageBoxes();
        TPictureStore::Instance().Trim();
    }

    void Key(int key, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        SendKey(Form, key, mods);
        QCoreApplication::processEvents();
    }
    void Trigger(const char* name)
    {
        Form.Action(QString::fromLatin1(name))->trigger();
        QCoreApplication::processEvents();
    }
    void ClickWith(QAbstractButton* tool, QPoint at)
    {
        tool->click();
        SendMouseMove(Form.GLSceneViewer1(), at);
        QTest::mouseClick(&Form.GLSceneViewer1(), Qt::LeftButton, {}, at);
        QCoreApplication::processEvents();
    }
    QImage View(const QString& shot)
    {
        Form.GLSceneViewer1().update();
        return ViewShot(Form.GLSceneViewer1(), shot);
    }
    // Writes a lesson of one page whose pictures store the texts, each of trueSize pixels and
    // shown at shown pixels, side by side from (20, 20).
    void WriteLesson(const QList<QByteArray>& texts, QSize trueSize, QSize shown)
    {
        const TPageText page = TPageText::FromPacked(
            StoredPackedText(Utf8ToCodePage936(PictureRowXml(texts, trueSize, shown))));
        ASSERT_TRUE(WriteStoredDocument(File, {{{QStringLiteral("第1页"), page}}, 0}));
    }
    void Open()
    {
        Form.OpenName = File;
        Key(Qt::Key_O, Qt::ControlModifier);
        ASSERT_TRUE(MessageBoxTexts().isEmpty()) << MessageBoxTexts().join('\n').toStdString();
        ASSERT_EQ(Form.Document().FileName, File);
    }
    std::vector<const TDImg*> Pictures() { return AllOf<const TDImg>(Form.Page()); }

    QTemporaryDir Dir;
    QString File = Dir.filePath(QStringLiteral("练习.kvx"));
    TAnsweringForm Form;
};

} // namespace

TEST_F(PictureUndoWindowTest, ThreeWorksheetsStayDrawnThroughTwentyPointsUndoRedoAndReopen)
{
    // Three different worksheets of 8000 x 6000 pixels shown at 360 x 270 pixels each, at
    // (20, 20), (390, 20) and (760, 20).
    const QSize shown(360, 270);
    QList<QByteArray> texts;
    for (unsigned seed = 1; seed <= 3; ++seed)
        texts << WorksheetText(8000, 6000, seed);
    WriteLesson(texts, {8000, 6000}, shown);
    Open();
    ASSERT_EQ(Pictures().size(), 3u);
    const auto expectWorksheets = [&](const QString& shot) {
        SCOPED_TRACE(shot.toStdString());
        const QImage view = View(shot);
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            const TInk ink = InkOf(view, QRect(24 + 370 * i, 24, shown.width() - 8, 262));
            EXPECT_GT(ink.White, 352 * 262 / 2) << "its paper";
            EXPECT_GT(ink.NotWhite, 352 * 262 / 20) << "its rows of words";
            EXPECT_EQ(ink.Red, 0) << "no placeholder";
        }
        return view;
    };
    expectWorksheets(QStringLiteral("worksheets-opened"));

    // Twenty points in a row below them, each a step of its own.
    const qint64 heldBefore = Form.History().HeldBytes();
    for (int i = 0; i < 20; ++i)
        ClickWith(Form.PointBtn, {40 + 50 * i, 400 + 20 * (i % 3)});
    ASSERT_EQ(Form.Page().Count(), 3 + 20);
    expectWorksheets(QStringLiteral("worksheets-points"));
    // The snapshots of the twenty steps share the pictures' texts with the page.
    const qsizetype smallestText =
        std::ranges::min(texts, {}, [](const QByteArray& t) { return t.size(); }).size();
    EXPECT_LT(Form.History().HeldBytes() - heldBefore, smallestText);

    for (int i = 1; i <= 3; ++i) {
        Key(Qt::Key_Z, Qt::ControlModifier);
        ASSERT_EQ(Form.Page().Count(), 3 + 20 - i);
    }
    expectWorksheets(QStringLiteral("worksheets-undone"));
    for (int i = 1; i <= 3; ++i) {
        Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        ASSERT_EQ(Form.Page().Count(), 3 + 17 + i);
    }
    const QImage redone = expectWorksheets(QStringLiteral("worksheets-redone"));
    EXPECT_LT(Form.History().HeldBytes() - heldBefore, smallestText);

    Key(Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(MessageBoxTexts().isEmpty()) << MessageBoxTexts().join('\n').toStdString();
    Trigger("ID_FILE_NEW");
    ASSERT_EQ(Form.Page().Count(), 0);
    Open();
    ASSERT_EQ(Form.Page().Count(), 3 + 20);
    const QImage reopened = expectWorksheets(QStringLiteral("worksheets-reopened"));
    EXPECT_EQ(reopened, redone);
}

TEST_F(PictureUndoWindowTest, NewAfterALessonOfLargePictureTextsKeepsNoMoreThanTheStoreKeeps)
{
    // Twelve tiny pictures whose texts carry 3 MB each: 36 MB together.
    QList<QByteArray> texts;
    for (quint32 seed = 1; seed <= 12; ++seed)
        texts << LargeTextOfTinyPicture(3, seed);
    WriteLesson(texts, {8, 8}, {30, 30});
    const QImage empty = View(QStringLiteral("large-texts-before"));
    Open();
    ASSERT_EQ(Pictures().size(), 12u);
    for (const TDImg* picture : Pictures())
        ASSERT_NE(picture->Picture().cacheKey(), TDImg::ErrorPicture().cacheKey());

    Trigger("ID_FILE_NEW");
    EXPECT_TRUE(Form.Page().Objects().empty());
    EXPECT_LE(TPictureStore::Instance().KeptUnshownTextBytes(), TPictureStore::KeptTextBytes);
    // The view shows the empty page it showed before the lesson was opened.
    EXPECT_EQ(View(QStringLiteral("large-texts-closed")), empty);
}

TEST_F(PictureUndoWindowTest, APageOfTwentyThousandTinyPicturesOpensWithAFewLooksAtEach)
{
    constexpr int kPictures = 20000;
    // Distinct flat grey pictures of 8 x 8 pixels, 18 pixels apart from (20, 20).
    WriteLesson(PaddedFlatTexts(8, 0, kPictures), {8, 8}, {8, 8});
    const qint64 steps = TPictureStore::Instance().Steps();
    Open();
    EXPECT_LE(TPictureStore::Instance().Steps() - steps, 10 * kPictures);
    ASSERT_EQ(Pictures().size(), std::size_t(kPictures));
    const QImage view = View(QStringLiteral("tiny-pictures"));
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        const QColor c = view.pixelColor(24 + 18 * i, 24);
        EXPECT_LT(std::abs(c.red() - 128), 8);
        EXPECT_LT(std::abs(c.green() - 128), 8);
        EXPECT_LT(std::abs(c.blue() - 128), 8);
    }
}
