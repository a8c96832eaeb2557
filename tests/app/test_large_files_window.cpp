// A lesson of photos whose file is larger than 64 MiB, in the real window: Ctrl+O opens it,
// a photo inserted with "插入图片" joins it, Ctrl+S saves it without a message, and opened
// again with Ctrl+O the inserted photo and every photo of the page "照片" are there and shown.

#include "AppFixture.h"
#include "app/GLSceneViewer.h"
#include "app/MainForm.h"
#include "codec/Compressor.h"
#include "codec/ImageUnit.h"
#include "model/Page.h"
#include "objects/pictures/Picture.h"
#include "objects/points/Point.h"
#include "support/HeadlessUi.h"
#include "support/PageObjects.h"
#include "support/PhotoDocuments.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMessageBox>
#include <QSet>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>

#include <cstdlib>

namespace {

constexpr int kPhotos = 14;

// The main window with the teacher's answers scripted.
class TAnsweringForm : public TOpeningForm {
public:
    std::optional<QString> AskPictureFileName() override { return PictureName; }
    TAnswer AskYesNoCancel(const QString&, const QString&) override { return TAnswer::No; }

    QString PictureName;
};

class LargeFilesWindowTest : public ::testing::Test, private TWithApp {
protected:
    LargeFilesWindowTest() { ShowActive(Form, {800, 600}); }
    ~LargeFilesWindowTest() override { CloseMessageBoxes(); }

    // A key press as the keyboard delivers it, its events handled.
    void Key(int key, Qt::KeyboardModifiers mods)
    {
        SendKey(Form, key, mods);
        QCoreApplication::processEvents();
    }
    void ClickTab(int tab)
    {
        ::ClickTab(*Form.TabSet1, tab);
        QCoreApplication::processEvents();
    }
    QImage View()
    {
        QCoreApplication::processEvents();
        return Form.GLSceneViewer1().grabFramebuffer();
    }
    std::vector<const TDImg*> Pictures() { return AllOf<const TDImg>(Form.Page()); }

    QTemporaryDir Dir;
    QString File = Dir.filePath(QStringLiteral("相册.kvx"));
    TAnsweringForm Form;
};

bool Near(QRgb a, QRgb b)
{
    const int tolerance = 40;
    return std::abs(qRed(a) - qRed(b)) <= tolerance &&
           std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

// How many colours a square of the image around at shows.
int Colours(const QImage& image, QPoint at)
{
    QSet<QRgb> colours;
    for (int y = at.y() - 10; y <= at.y() + 10; ++y)
        for (int x = at.x() - 10; x <= at.x() + 10; ++x)
            colours.insert(image.pixel(x, y));
    return int(colours.size());
}

} // namespace

TEST_F(LargeFilesWindowTest, ALessonOfPhotosBeyondSixtyFourMebibytesOpensSavesAndReopens)
{
    const QImage photo = RandomPicture(2400, 1800);
    {
        THeadlessWindow first;
        first.Page.Add(new TDPoint(&first.Page, 1, 1, 0));
        const TDocumentState state{
            {{QStringLiteral("第1页"), TPageText::FromXml(first.Page.SavePageToXmlBytes())},
             {QStringLiteral("照片"), PhotoPageText(photo, kPhotos)}},
            0};
        ASSERT_TRUE(WriteStoredDocument(File, state));
    }
    ASSERT_GT(QFileInfo(File).size(), InflateFloor);
    // The photo the teacher inserts: red on the left, blue on the right.
    QImage inserted(200, 100, QImage::Format_RGB32);
    inserted.fill(Qt::red);
    for (int y = 0; y < 100; ++y)
        for (int x = 100; x < 200; ++x)
            inserted.setPixel(x, y, qRgb(0, 0, 255));
    Form.PictureName = Dir.filePath(QStringLiteral("插入.jpg"));
    {
        QFile jpeg(Form.PictureName);
        ASSERT_TRUE(jpeg.open(QIODevice::WriteOnly));
        jpeg.write(TImgStr::EncodeJpeg(inserted));
    }

    Form.OpenName = File;
    Key(Qt::Key_O, Qt::ControlModifier);
    ASSERT_TRUE(MessageBoxTexts().isEmpty()) << MessageBoxTexts().join('\n').toStdString();
    ASSERT_EQ(Form.Document().FileName, File);
    ASSERT_EQ(Form.TabSet1->count(), 2);

    Form.Action(QStringLiteral("N6"))->trigger();
    ASSERT_EQ(Pictures().size(), 1u);
    Key(Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(MessageBoxTexts().isEmpty()) << MessageBoxTexts().join('\n').toStdString();
    EXPECT_FALSE(Form.Document().Modified);
    EXPECT_GT(QFileInfo(File).size(), InflateFloor);

    // Opened again: first a new lesson, so that nothing of the one saved is left in the window.
    Form.Action(QStringLiteral("ID_FILE_NEW"))->trigger();
    ASSERT_EQ(Form.Page().Count(), 0);
    Key(Qt::Key_O, Qt::ControlModifier);
    ASSERT_TRUE(MessageBoxTexts().isEmpty()) << MessageBoxTexts().join('\n').toStdString();
    ASSERT_EQ(Form.TabSet1->count(), 2);
    ASSERT_EQ(Pictures().size(), 1u);
    EXPECT_EQ(Pictures()[0]->Picture().size(), inserted.size());
    // Inserted with its top-left corner at (20, 20) of the view.
    QImage image = View();
    KeepShot(image, "large-file-inserted-photo");
    EXPECT_TRUE(Near(image.pixel(70, 70), qRgb(255, 0, 0))) << std::hex << image.pixel(70, 70);
    EXPECT_TRUE(Near(image.pixel(170, 70), qRgb(0, 0, 255))) << std::hex << image.pixel(170, 70);

    ClickTab(1);
    ASSERT_EQ(Form.Document().PageOrder().ActiveIndex(), 1);
    ASSERT_EQ(Pictures().size(), std::size_t(kPhotos));
    for (const TDImg* picture : Pictures())
        EXPECT_EQ(picture->Picture().size(), photo.size());
    image = View();
    KeepShot(image, "large-file-photos");
    // The view shows the photo's random pixels, not a background or the placeholder.
    EXPECT_GT(Colours(image, QPoint(400, 300)), 200);
    EXPECT_TRUE(MessageBoxTexts().isEmpty());
}
