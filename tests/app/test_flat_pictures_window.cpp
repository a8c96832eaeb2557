// A lesson of about a kilobyte whose page holds eight flat pictures of 16384 x 16384 pixels,
// with the teacher's own copies of it beside it, in the real window: Ctrl+O opens it at once
// and each picture shows "图片错误"; after a point is added, Ctrl+S writes every picture's
// stored text back unchanged and leaves the teacher's copies, and nothing else, beside it.
// A lesson whose flat pictures each earn the budget of their size, in copies the file's
// packing squeezes: Ctrl+O shows as many as the file's budget holds and "图片错误" for the
// others, and after an edit Ctrl+Z shows the same.

#include "AppFixture.h"
#include "app/GLSceneViewer.h"
#include "app/MainForm.h"
#include "codec/CodePage.h"
#include "codec/Compressor.h"
#include "model/Page.h"
#include "objects/pictures/Picture.h"
#include "support/FileBytes.h"
#include "support/FlatPictures.h"
#include "support/HeadlessUi.h"
#include "support/PageObjects.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The main window with the teacher's answers scripted.
class TAnsweringForm : public TOpeningForm {
public:
    TAnswer AskYesNoCancel(const QString&, const QString&) override { return TAnswer::No; }
};

class FlatPicturesWindowTest : public ::testing::Test, private TWithApp {
protected:
    FlatPicturesWindowTest() { ShowActive(Form, {800, 600}); }
    ~FlatPicturesWindowTest() override { CloseMessageBoxes(); }

    void Key(int key, Qt::KeyboardModifiers mods)
    {
        SendKey(Form, key, mods);
        QCoreApplication::processEvents();
    }
    static void Write(const QString& file, const QByteArray& bytes)
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    std::vector<const TDImg*> Pictures() { return AllOf<const TDImg>(Form.Page()); }

    QTemporaryDir Dir;
    QString File = Dir.filePath(QStringLiteral("课件.kvx"));
    TAnsweringForm Form;
};

// The grey pixels (of the shade of the flat pictures) in a rectangle of the view.
int Grey(const QImage& image, QRect rect)
{
    int grey = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x) {
            const QRgb c = image.pixel(x, y);
            grey += std::abs(qRed(c) - 128) < 8 && std::abs(qGreen(c) - 128) < 8 &&
                    std::abs(qBlue(c) - 128) < 8;
        }
    return grey;
}

// The red and the white pixels in a rectangle of the view.
std::pair<int, int> RedAndWhite(const QImage& image, QRect rect)
{
    int red = 0, white = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x) {
            const QRgb c = image.pixel(x, y);
            red += qRed(c) > 180 && qGreen(c) < 100 && qBlue(c) < 100;
            white += qRed(c) > 248 && qGreen(c) > 248 && qBlue(c) > 248;
        }
    return {red, white};
}

} // namespace

TEST_F(FlatPicturesWindowTest, OpensAtOnceShowingThePlaceholderAndSavesThePicturesUnchanged)
{
    {
        THeadlessWindow writer;
        writer.Doc.SetState(
            {{{QStringLiteral("第1页"), TPageText::FromPacked(FlatPicturePage())}}, 0});
        ASSERT_TRUE(writer.Doc.Save(File));
    }
    ASSERT_LT(FileBytes(File).size(), 2048);
    const QString backup = File + QStringLiteral(".backup");
    const QString old = File + QStringLiteral(".old001");
    Write(backup, FileBytes(File));
    Write(old, "an older lesson");

    Form.OpenName = File;
    Key(Qt::Key_O, Qt::ControlModifier);
    ASSERT_TRUE(MessageBoxTexts().isEmpty()) << MessageBoxTexts().join('\n').toStdString();
    ASSERT_EQ(Form.Document().FileName, File);
    ASSERT_EQ(Pictures().size(), 8u);
    for (const TDImg* picture : Pictures())
        EXPECT_EQ(picture->Picture().cacheKey(), TDImg::ErrorPicture().cacheKey());
    // Each placeholder stands at its place, 80 x 24 pixels from (20 + 90 i, 20): its red
    // frame and words on white.
    Form.GLSceneViewer1().update();
    const QImage view = ViewShot(Form.GLSceneViewer1(), QStringLiteral("flat-pictures"));
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        const auto [red, white] = RedAndWhite(view, QRect(20 + 90 * i, 20, 80, 24));
        EXPECT_GT(red, 100);
        EXPECT_GT(white, 600);
    }
    // Between them the view's own background, cream, not white.
    EXPECT_EQ(RedAndWhite(view, QRect(102, 20, 6, 24)), std::make_pair(0, 0));

    Form.PointBtn->click();
    const QPoint at = ViewPixel(Form, 0, -2);
    SendMouseMove(Form.GLSceneViewer1(), at);
    QTest::mouseClick(&Form.GLSceneViewer1(), Qt::LeftButton, {}, at);
    ASSERT_EQ(Form.Page().Count(), 9);
    Key(Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(MessageBoxTexts().isEmpty()) << MessageBoxTexts().join('\n').toStdString();
    EXPECT_FALSE(Form.Document().Modified);

    QStringList files = QDir(Dir.path()).entryList(QDir::Files | QDir::Hidden);
    files.sort();
    EXPECT_EQ(files.join(' ').toStdString(), "课件.kvx 课件.kvx.backup 课件.kvx.old001");
    EXPECT_EQ(FileBytes(old), "an older lesson");
    THeadlessWindow reopened;
    ASSERT_TRUE(reopened.Doc.LoadFromPage(File, true));
    ASSERT_EQ(reopened.Page.Count(), 9);
    for (int n = 1; n <= 8; ++n) {
        const TDImg* picture = reopened.Page.HasObj<TDImg>(n, false);
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->PictureText(), FlatPictureText());
        EXPECT_EQ(QSize(picture->TrueWidth, picture->TrueHeight), QSize(16384, 16384));
    }
}

TEST_F(FlatPicturesWindowTest, SqueezedPicturesShowTheSameAfterAnUndo)
{
    // 18 pictures of 4096 x 4096 pixels shown at 30 x 30 pixels each, 40 pixels apart from
    // (20, 20): each decodes small, but takes the time of all its pixels, and the file of a
    // few dozen kilobytes holds the time of some of them.
    constexpr int count = 18;
    const QByteArray page = CompressString(Utf8ToCodePage936(
        PictureRowXml(PaddedFlatTexts(4096, 16400, count), {4096, 4096}, {30, 30})));
    Write(File,
          PackDocument({{{QStringLiteral("第1页"), TPageText::FromPacked(page)}}, 0}) + "\r\n");
    ASSERT_LT(FileBytes(File).size(), 64 << 10);

    Form.OpenName = File;
    Key(Qt::Key_O, Qt::ControlModifier);
    ASSERT_TRUE(MessageBoxTexts().isEmpty()) << MessageBoxTexts().join('\n').toStdString();
    // Whether each picture shows grey; one that does not shows the placeholder's red.
    const auto shown = [this](const QString& shot) {
        Form.GLSceneViewer1().update();
        const QImage view = ViewShot(Form.GLSceneViewer1(), shot);
        std::vector<bool> grey;
        for (int i = 0; i < count; ++i) {
            SCOPED_TRACE(i);
            const QRect inside(22 + 40 * i, 22, 26, 26);
            grey.push_back(Grey(view, inside) > 600);
            if (!grey.back()) {
                EXPECT_GT(RedAndWhite(view, inside).first, 0);
            }
        }
        return grey;
    };
    const std::vector<bool> opened = shown(QStringLiteral("squeezed-pictures"));
    ASSERT_EQ(Pictures().size(), std::size_t(count));
    for (int i = 0; i < count; ++i)
        EXPECT_EQ(opened[std::size_t(i)], Pictures()[std::size_t(i)]->Picture().cacheKey() !=
                                              TDImg::ErrorPicture().cacheKey())
            << i;
    EXPECT_GT(std::ranges::count(opened, true), 0);
    EXPECT_GT(std::ranges::count(opened, false), 0);

    Form.PointBtn->click();
    const QPoint at = ViewPixel(Form, 0, -2);
    SendMouseMove(Form.GLSceneViewer1(), at);
    QTest::mouseClick(&Form.GLSceneViewer1(), Qt::LeftButton, {}, at);
    ASSERT_EQ(Form.Page().Count(), count + 1);
    Key(Qt::Key_Z, Qt::ControlModifier);
    ASSERT_EQ(Form.Page().Count(), count);
    EXPECT_EQ(shown(QStringLiteral("squeezed-pictures-undone")), opened);
}
