// Pictures as teachers bring them, in the real window: a worksheet of 8000 x 6000 pixels
// inserted with "插入图片" is drawn, and stays drawn after the undo of a later point, a redo,
// "复制到..." and Ctrl+S and Ctrl+O; a worksheet pasted from the clipboard stays drawn after
// an undo, and so does one pasted as a PNG file image; a file the program does not take as a
// picture (a JPEG file cut short among them) inserts nothing and says why; a worksheet
// shrunk to 9 % in "图片编辑" is drawn at once as a reopen draws it, and so are a worksheet
// and its copy both shrunk; a picture of 16384 x 16384 pixels pasted with Ctrl+V is drawn, and
// drawn again after Ctrl+S and Ctrl+O; a JPEG cut short pastes nothing and says so, one
// lacking only its end marker pastes and opens again drawn.

#include "AppFixture.h"
#include "app/GLSceneViewer.h"
#include "app/MainForm.h"
#include "app/views/PictureDialogView.h"
#include "codec/ImageUnit.h"
#include "model/Page.h"
#include "objects/pictures/Picture.h"
#include "support/PageObjects.h"
#include "support/Worksheets.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QImageWriter>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>

namespace {

// The main window with the teacher's answers scripted.
class TAnsweringForm : public TOpeningForm {
public:
    std::optional<QString> AskPictureFileName() override { return PictureName; }
    std::optional<QString> AskSaveFileName(const QString&) override { return SaveName; }
    TAnswer AskYesNoCancel(const QString&, const QString&) override { return TAnswer::No; }

    QString PictureName;
    QString SaveName;
};

// What a part of the view shows of a worksheet: its white, its dark words, and the red of
// the placeholder of a picture that cannot be read.
struct TInk {
    int White = 0, Dark = 0, Red = 0;
};

TInk InkOf(const QImage& view, const QRect& part)
{
    TInk ink;
    for (int y = part.top(); y <= part.bottom(); ++y)
        for (int x = part.left(); x <= part.right(); ++x) {
            const QRgb c = view.pixel(x, y);
            if (qRed(c) > 230 && qGreen(c) > 230 && qBlue(c) > 230)
                ++ink.White;
            else if (qRed(c) < 140 && qGreen(c) < 140 && qBlue(c) < 140)
                ++ink.Dark;
            else if (qRed(c) > 180 && qGreen(c) < 90 && qBlue(c) < 90)
                ++ink.Red;
        }
    return ink;
}

class TeachersPicturesWindowTest : public ::testing::Test, private TWithApp {
protected:
    TeachersPicturesWindowTest() { ShowActive(Form, {800, 600}); }
    ~TeachersPicturesWindowTest() override { CloseMessageBoxes(); }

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
    // Clicks the view at a window pixel with the tool of the button.
    void ClickWith(QAbstractButton* tool, QPoint at)
    {
        tool->click();
        SendMouseMove(Form.GLSceneViewer1(), at);
        QTest::mouseClick(&Form.GLSceneViewer1(), Qt::LeftButton, {}, at);
        QCoreApplication::processEvents();
    }
    QImage View(const char* shot)
    {
        Form.GLSceneViewer1().update();
        return ViewShot(Form.GLSceneViewer1(), QString::fromLatin1(shot));
    }
    // The worksheet inserted at (20, 20) and shown at its size covers the view: its left
    // margin (400 pixels) white, its first rows of words (from 400 pixels in, 33 pixels
    // down, every 100 pixels; a copy lies 5 pixels further) dark.
    void ExpectWorksheet(const char* shot)
    {
        SCOPED_TRACE(shot);
        const QImage view = View(shot);
        ASSERT_GE(view.height(), 450);
        const TInk margin = InkOf(view, QRect(30, 30, 350, 400));
        EXPECT_GT(margin.White, 350 * 400 * 9 / 10);
        EXPECT_EQ(margin.Red, 0) << "no placeholder";
        const TInk words = InkOf(view, QRect(430, 44, 300, 20));
        EXPECT_GT(words.Dark, 300) << "the first row of words";
        const TInk next = InkOf(view, QRect(430, 144, 300, 20));
        EXPECT_GT(next.Dark, 300) << "the second row of words";
    }
    std::vector<const TDImg*> Pictures() { return AllOf<const TDImg>(Form.Page()); }
    // Ctrl+S (the save dialog answered with name), 新建, Ctrl+O of that file: the page has the
    // pictures again.
    void SaveNewAndReopen(const QString& name, std::size_t pictures)
    {
        Form.SaveName = Dir.filePath(name);
        Key(Qt::Key_S, Qt::ControlModifier);
        ASSERT_TRUE(MessageBoxTexts().isEmpty()) << MessageBoxTexts().join('\n').toStdString();
        Trigger("ID_FILE_NEW");
        ASSERT_EQ(Form.Page().Count(), 0);
        Form.OpenName = Form.SaveName;
        Key(Qt::Key_O, Qt::ControlModifier);
        ASSERT_EQ(Pictures().size(), pictures);
    }

    QTemporaryDir Dir;
    TAnsweringForm Form;
};

} // namespace

TEST_F(TeachersPicturesWindowTest, AnInsertedWorksheetStaysDrawnThroughUndoRedoCopyAndReopen)
{
    Form.PictureName = Dir.filePath(QStringLiteral("练习.jpg"));
    ASSERT_TRUE(WriteWorksheet(Form.PictureName, 8000, 6000));
    Trigger("N6");
    ASSERT_TRUE(MessageBoxTexts().isEmpty()) << MessageBoxTexts().join('\n').toStdString();
    ASSERT_EQ(Pictures().size(), 1u);
    ExpectWorksheet("worksheet-inserted");

    // A point placed on it, then taken back and put again.
    ClickWith(Form.PointBtn, {600, 400});
    ASSERT_EQ(Form.Page().Count(), 2);
    Key(Qt::Key_Z, Qt::ControlModifier);
    ASSERT_EQ(Form.Page().Count(), 1);
    ExpectWorksheet("worksheet-undone");
    Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_EQ(Form.Page().Count(), 2);
    ExpectWorksheet("worksheet-redone");

    // Copied beside itself.
    ClickWith(Form.SelectBtn, {200, 300});
    ASSERT_TRUE(Pictures()[0]->Selected());
    Trigger("CopyN");
    ASSERT_EQ(Pictures().size(), 2u);
    ExpectWorksheet("worksheet-copied");
    for (const TDImg* picture : Pictures())
        EXPECT_EQ(picture->Picture().size(), QSize(4000, 3000));

    // Saved, a new lesson, and opened again.
    ASSERT_NO_FATAL_FAILURE(SaveNewAndReopen(QStringLiteral("练习.kvx"), 2));
    ExpectWorksheet("worksheet-reopened");
}

namespace {

// The pixels of a part of the view that are not white: a worksheet's words and rules.
int InkIn(const QImage& view, const QRect& part)
{
    int ink = 0;
    for (int y = part.top(); y <= part.bottom(); ++y)
        for (int x = part.left(); x <= part.right(); ++x) {
            const QRgb c = view.pixel(x, y);
            ink += qRed(c) < 230 || qGreen(c) < 230 || qBlue(c) < 230;
        }
    return ink;
}

} // namespace

TEST_F(TeachersPicturesWindowTest, AWorksheetShrunkInItsDialogIsDrawnAsAReopenDrawsIt)
{
    Form.PictureName = Dir.filePath(QStringLiteral("练习.jpg"));
    ASSERT_TRUE(WriteWorksheet(Form.PictureName, 4000, 3000));
    Trigger("N6");
    ASSERT_EQ(Pictures().size(), 1u);

    // "属性" of the picture, and its horizontal scale typed as 9 (the ratio locked).
    ClickWith(Form.SelectBtn, {200, 300});
    Trigger("N88");
    auto* dialog = Form.findChild<TPictureDialogView*>();
    ASSERT_TRUE(dialog);
    dialog->SpinEdit1->setFocus();
    QTest::keyClick(dialog->SpinEdit1, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(dialog->SpinEdit1, QStringLiteral("9"));
    QCoreApplication::processEvents();
    ASSERT_EQ(dialog->SpinEdit2->value(), 9);
    ASSERT_EQ(QSize(Pictures()[0]->Width, Pictures()[0]->Height), QSize(360, 270));
    dialog->close();
    ClickWith(Form.SelectBtn, {700, 500}); // nothing selected
    // Inside the picture at (20, 20), off its frame.
    const QRect inside(24, 24, 352, 262);
    const int shrunk = InkIn(View("worksheet-shrunk"), inside);

    // "保存", "新建" and "打开" from the menu (the dialog had the keyboard last).
    Form.SaveName = Dir.filePath(QStringLiteral("练习.kvx"));
    Trigger("ID_FILE_SAVE");
    ASSERT_TRUE(MessageBoxTexts().isEmpty()) << MessageBoxTexts().join('\n').toStdString();
    Trigger("ID_FILE_NEW");
    ASSERT_TRUE(Pictures().empty());
    Form.OpenName = Form.SaveName;
    Trigger("ID_FILE_OPEN");
    ASSERT_EQ(Pictures().size(), 1u);
    const int reopened = InkIn(View("worksheet-shrunk-reopened"), inside);
    EXPECT_GT(reopened, 352 * 262 / 10) << "its rows of words";
    EXPECT_NEAR(shrunk, reopened, reopened / 50) << "every line drawn at once";
}

TEST_F(TeachersPicturesWindowTest, AFileThatIsNoPictureInsertsNothingAndSaysWhy)
{
    QImage green(60, 40, QImage::Format_RGB32);
    green.fill(Qt::green);
    const QString png = Dir.filePath(QStringLiteral("绿.png"));
    ASSERT_TRUE(green.save(png));
    const QString damaged = Dir.filePath(QStringLiteral("坏.jpg"));
    {
        QFile file(damaged);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a picture");
    }
    // A worksheet's JPEG file cut at half its length, as an interrupted copy leaves it.
    const QString cut = Dir.filePath(QStringLiteral("半.jpg"));
    {
        const QByteArray jpeg = WorksheetJpeg(800, 600);
        QFile file(cut);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(jpeg.left(jpeg.size() / 2));
    }
    for (const QString& file : {png, damaged, cut}) {
        SCOPED_TRACE(file.toStdString());
        Form.PictureName = file;
        Trigger("N6");
        EXPECT_TRUE(Pictures().empty());
        const QStringList texts = MessageBoxTexts();
        ASSERT_EQ(texts.size(), 1);
        EXPECT_TRUE(texts[0].startsWith(QStringLiteral("装载图象文件") + file))
            << texts[0].toStdString();
        CloseMessageBoxes();
        QCoreApplication::processEvents();
    }
}

namespace {

// The lines a part of the view shows of a worksheet: the runs of pixels that are not white
// down each of its columns, counted over the columns. Shrunk to 9 %, a worksheet's rows of
// words and rules are a pixel or two high: each is a run where a column crosses it, and a
// worksheet drawn from an image much larger than it is shown loses about half of them.
int LineRunsIn(const QImage& view, const QRect& part)
{
    int runs = 0;
    for (int x = part.left(); x <= part.right(); ++x) {
        bool inLine = false;
        for (int y = part.top(); y <= part.bottom(); ++y) {
            const bool now = qGray(view.pixel(x, y)) < 230;
            runs += now && !inLine;
            inLine = now;
        }
    }
    return runs;
}

} // namespace

// Pasting takes the system clipboard, which window tests running side by side share: ctest
// runs the Clipboard fixtures one at a time.
class ClipboardTeachersPicturesWindowTest : public TeachersPicturesWindowTest {};

TEST_F(ClipboardTeachersPicturesWindowTest, APastedWorksheetStaysDrawnAfterAnUndo)
{
    QApplication::clipboard()->setImage(TImgStr::DecodeJpeg(WorksheetJpeg(8000, 6000)));
    // Pasted where the view was last clicked: its top-left corner.
    ClickWith(Form.SelectBtn, {20, 20});
    Trigger("PasteN");
    ASSERT_EQ(Pictures().size(), 1u);
    ExpectWorksheet("worksheet-pasted");
    ClickWith(Form.PointBtn, {600, 400});
    ASSERT_EQ(Form.Page().Count(), 2);
    Key(Qt::Key_Z, Qt::ControlModifier);
    ASSERT_EQ(Form.Page().Count(), 1);
    ExpectWorksheet("worksheet-pasted-undone");
    QApplication::clipboard()->clear();
}

// What another program copies of a large picture: only its PNG file image (image/png), here
// of a worksheet of 8000 x 6000 pixels. Pasted, it is drawn as the same picture inserted from
// a file is, and stays drawn after an undo of a later point, a redo, Ctrl+S and Ctrl+O.
TEST_F(ClipboardTeachersPicturesWindowTest, APastedPngOfAWorksheetStaysDrawnThroughSaveAndReopen)
{
    QByteArray png;
    {
        QBuffer buffer(&png);
        ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
        // Little packing effort: the test makes it, not the program.
        ASSERT_TRUE(TImgStr::DecodeJpeg(WorksheetJpeg(8000, 6000)).save(&buffer, "PNG", 80));
    }
    auto* mime = new QMimeData;
    mime->setData(QStringLiteral("image/png"), png);
    QApplication::clipboard()->setMimeData(mime);
    ClickWith(Form.SelectBtn, {20, 20});
    Trigger("PasteN");
    ASSERT_TRUE(MessageBoxTexts().isEmpty()) << MessageBoxTexts().join('\n').toStdString();
    ASSERT_EQ(Pictures().size(), 1u);
    EXPECT_EQ(QSize(Pictures()[0]->TrueWidth, Pictures()[0]->TrueHeight), QSize(8000, 6000));
    ExpectWorksheet("png-pasted");

    ClickWith(Form.PointBtn, {600, 400});
    ASSERT_EQ(Form.Page().Count(), 2);
    Key(Qt::Key_Z, Qt::ControlModifier);
    ASSERT_EQ(Form.Page().Count(), 1);
    ExpectWorksheet("png-pasted-undone");
    Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_EQ(Form.Page().Count(), 2);
    ExpectWorksheet("png-pasted-redone");

    ASSERT_NO_FATAL_FAILURE(SaveNewAndReopen(QStringLiteral("粘贴.kvx"), 1));
    ExpectWorksheet("png-pasted-reopened");
    QApplication::clipboard()->clear();
}

namespace {

// A picture of 16384 x 16384 pixels in bands of 256 rows, blue and orange by turns: an image
// of one bit a pixel, put on the clipboard as an image in hand (as this program's own
// "复制区域" puts one).
QImage Bands()
{
    QImage bands(16384, 16384, QImage::Format_Mono);
    bands.setColorTable({qRgb(40, 80, 200), qRgb(230, 140, 30)});
    for (int y = 0; y < bands.height(); ++y)
        std::memset(bands.scanLine(y), y / 256 % 2 ? 0xFF : 0, std::size_t(bands.bytesPerLine()));
    return bands;
}

// The pixels of a part of the view near a colour.
int PixelsNear(const QImage& view, const QRect& part, QRgb colour)
{
    int near = 0;
    for (int y = part.top(); y <= part.bottom(); ++y)
        for (int x = part.left(); x <= part.right(); ++x) {
            const QRgb c = view.pixel(x, y);
            near += std::abs(qRed(c) - qRed(colour)) < 12 &&
                    std::abs(qGreen(c) - qGreen(colour)) < 12 &&
                    std::abs(qBlue(c) - qBlue(colour)) < 12;
        }
    return near;
}

} // namespace

// A picture of 16384 x 16384 pixels copied, pasted with Ctrl+V at the view's top-left corner:
// drawn at its size (its first bands, blue over orange, fill the view), and drawn so again
// after Ctrl+S, "新建" and Ctrl+O (the picture kept at its size, a flat picture in a picture
// text of a few kilobytes, was refused by the read for its budget and showed "图片错误").
TEST_F(ClipboardTeachersPicturesWindowTest, APastedPictureOfManyPixelsIsDrawnAndOpensAgainDrawn)
{
    QApplication::clipboard()->setImage(Bands());
    ClickWith(Form.SelectBtn, {20, 20});
    Key(Qt::Key_V, Qt::ControlModifier);
    ASSERT_TRUE(MessageBoxTexts().isEmpty()) << MessageBoxTexts().join('\n').toStdString();
    ASSERT_EQ(Pictures().size(), 1u);
    EXPECT_EQ(QSize(Pictures()[0]->TrueWidth, Pictures()[0]->TrueHeight), QSize(16384, 16384));
    const auto expectBands = [&](const char* shot) {
        SCOPED_TRACE(shot);
        const QImage view = View(shot);
        ASSERT_GE(view.height(), 480);
        // The first band from 20 to 276 pixels down, the second below it.
        const QRect first(30, 40, 700, 210), second(30, 300, 700, 170);
        EXPECT_GT(PixelsNear(view, first, qRgb(40, 80, 200)),
                  first.width() * first.height() * 9 / 10);
        EXPECT_GT(PixelsNear(view, second, qRgb(230, 140, 30)),
                  second.width() * second.height() * 9 / 10);
        EXPECT_EQ(InkOf(view, QRect(30, 30, 700, 440)).Red, 0) << "no placeholder";
    };
    expectBands("picture-of-many-pixels-pasted");

    ASSERT_NO_FATAL_FAILURE(SaveNewAndReopen(QStringLiteral("粘贴.kvx"), 1));
    expectBands("picture-of-many-pixels-reopened");
    QApplication::clipboard()->clear();
}

// A worksheet's progressive JPEG offered as image/jpeg: cut at half, "粘贴" pastes nothing and
// an error box says the file is damaged, as "插入图片" says of it; lacking no more than its
// end marker, it pastes and is drawn, and drawn again after Ctrl+S, "新建" and Ctrl+O.
TEST_F(ClipboardTeachersPicturesWindowTest, AJpegPastedIsRefusedCutShortAndDrawnWhole)
{
    QByteArray progressive;
    {
        QBuffer buffer(&progressive);
        ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
        QImageWriter writer(&buffer, "jpeg");
        writer.setProgressiveScanWrite(true);
        ASSERT_TRUE(writer.write(TImgStr::DecodeJpeg(WorksheetJpeg(800, 600))));
    }
    ASSERT_TRUE(progressive.endsWith("\xFF\xD9"));
    const auto offer = [](const QByteArray& jpeg) {
        auto* mime = new QMimeData;
        mime->setData(QStringLiteral("image/jpeg"), jpeg);
        QApplication::clipboard()->setMimeData(mime);
    };
    ClickWith(Form.SelectBtn, {20, 20});
    offer(progressive.left(progressive.size() / 2));
    Trigger("PasteN");
    EXPECT_EQ(MessageBoxTexts(),
              QStringList{QStringLiteral("无法粘贴：JPEG: Premature end of JPEG file")});
    CloseMessageBoxes();
    QCoreApplication::processEvents();
    EXPECT_TRUE(Pictures().empty());
    // (The axes cross in a few dark pixels.)
    EXPECT_LT(InkOf(View("jpeg-cut-short-pasted"), QRect(30, 30, 700, 440)).Dark, 20)
        << "nothing drawn";

    offer(progressive.chopped(2));
    Trigger("PasteN");
    ASSERT_TRUE(MessageBoxTexts().isEmpty()) << MessageBoxTexts().join('\n').toStdString();
    ASSERT_EQ(Pictures().size(), 1u);
    // Rows of words every 12 pixels from the left margin (40 pixels) on.
    const auto expectWords = [&](const char* shot) {
        SCOPED_TRACE(shot);
        const TInk ink = InkOf(View(shot), QRect(70, 30, 600, 440));
        EXPECT_GT(ink.Dark, 600 * 440 / 20) << "its rows of words";
        EXPECT_EQ(ink.Red, 0) << "no placeholder";
    };
    expectWords("jpeg-without-end-marker-pasted");

    ASSERT_NO_FATAL_FAILURE(SaveNewAndReopen(QStringLiteral("粘贴.kvx"), 1));
    expectWords("jpeg-without-end-marker-reopened");
    QApplication::clipboard()->clear();
}

// A worksheet copied with Ctrl+C (beside itself; Ctrl+V then finds no picture on the
// clipboard), each copy shrunk to 9 % in "图片编辑" and the copy dragged aside: both are drawn
// with every line, as Ctrl+S, "新建" and Ctrl+O draw them.
TEST_F(ClipboardTeachersPicturesWindowTest,
       BothCopiesOfAWorksheetShrunkInTheirDialogsAreDrawnAsAReopenDrawsThem)
{
    QApplication::clipboard()->clear();
    Form.PictureName = Dir.filePath(QStringLiteral("练习.jpg"));
    ASSERT_TRUE(WriteWorksheet(Form.PictureName, 4000, 3000));
    Trigger("N6");
    ASSERT_EQ(Pictures().size(), 1u);
    ClickWith(Form.SelectBtn, {200, 300});
    Key(Qt::Key_C, Qt::ControlModifier);
    Key(Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(Pictures().size(), 2u);

    // "属性" of the picture under the mouse, its horizontal scale typed as 9 (the ratio
    // locked), and "确定".
    const auto shrinkAt = [&](QPoint at) {
        ClickWith(Form.SelectBtn, at);
        Trigger("N88");
        TPictureDialogView* dialog = nullptr;
        for (TPictureDialogView* view : Form.findChildren<TPictureDialogView*>())
            if (view->isVisible())
                dialog = view;
        ASSERT_TRUE(dialog);
        dialog->SpinEdit1->setFocus();
        QTest::keyClick(dialog->SpinEdit1, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(dialog->SpinEdit1, QStringLiteral("9"));
        QCoreApplication::processEvents();
        ASSERT_EQ(dialog->SpinEdit2->value(), 9);
        // 确定 may delete the view: it is watched through a guarded pointer from here on.
        const QPointer<TPictureDialogView> watched(dialog);
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("BitBtnOk")),
                          Qt::LeftButton);
        QCoreApplication::processEvents();
        ASSERT_TRUE(!watched || !watched->isVisible());
    };
    shrinkAt({200, 150});
    // The other still covers the view beyond the first.
    shrinkAt({600, 400});
    for (const TDImg* picture : Pictures())
        ASSERT_EQ(QSize(picture->Width, picture->Height), QSize(360, 270));

    // The one under (200, 150) dragged 360 pixels to the right, beside the other.
    ClickWith(Form.SelectBtn, {700, 500}); // nothing selected
    const QPoint from(200, 150), to(560, 150);
    SendMouseMove(Form.GLSceneViewer1(), from);
    QTest::mousePress(&Form.GLSceneViewer1(), Qt::LeftButton, {}, from);
    SendMouseMove(Form.GLSceneViewer1(), from, Qt::LeftButton);
    SendMouseMove(Form.GLSceneViewer1(), (from + to) / 2, Qt::LeftButton);
    SendMouseMove(Form.GLSceneViewer1(), to, Qt::LeftButton);
    QTest::mouseRelease(&Form.GLSceneViewer1(), Qt::LeftButton, {}, to);
    QCoreApplication::processEvents();
    ClickWith(Form.SelectBtn, {700, 500}); // nothing selected
    std::vector<QRect> insides;
    for (const TDImg* picture : Pictures())
        insides.emplace_back(picture->Left() + 4, picture->Top() + 4, 352, 262);
    ASSERT_FALSE(insides[0].intersects(insides[1]));
    const QImage shrunk = View("worksheets-shrunk");

    ASSERT_NO_FATAL_FAILURE(SaveNewAndReopen(QStringLiteral("练习.kvx"), 2));
    const QImage reopened = View("worksheets-shrunk-reopened");
    for (const QRect& inside : insides) {
        SCOPED_TRACE(testing::Message() << "at " << inside.left() << ", " << inside.top());
        const int runs = LineRunsIn(reopened, inside);
        EXPECT_GT(runs, inside.width() * 25) << "its rows of words and rules";
        EXPECT_NEAR(LineRunsIn(shrunk, inside), runs, runs / 50) << "every line drawn at once";
    }
}
