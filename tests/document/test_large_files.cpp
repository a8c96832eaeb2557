// Files as large as a lesson of many photos makes them open again, and a file the program
// would write but could not open again is not written: the save is refused with the reason,
// and the old file stays as it was.

#include "codec/Compressor.h"
#include "document/PageFile.h"
#include "objects/pictures/Picture.h"
#include "objects/points/Point.h"
#include "support/FileBytes.h"
#include "support/HeadlessUi.h"
#include "support/PhotoDocuments.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Photos of 2400 x 1800 random pixels: 14 of them make a file of about 70 MB.
constexpr int kPhotoWidth = 2400;
constexpr int kPhotoHeight = 1800;
constexpr int kPhotos = 14;

void AddPoints(THeadlessWindow& w, int count)
{
    THistory::TSuspend off(w.History);
    for (int i = 0; i < count; ++i)
        w.Page.Add(new TDPoint(&w.Page, i % 400, i / 400, 0));
}

// A file the reader would refuse is not written: the save answers false with one error box
// that names the file and the reason, and leaves the old file (and nothing beside it).
void ExpectRefused(THeadlessWindow& w, const std::function<bool()>& save, const QString& file,
                   const QString& reason)
{
    QFile old(file);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    w.Ui.ErrorBoxes.clear();
    EXPECT_FALSE(save());
    EXPECT_TRUE(FileBytes(file) == "old");
    EXPECT_EQ(QDir(QFileInfo(file).path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QFileInfo(file).fileName()});
    ASSERT_EQ(w.Ui.ErrorBoxes.size(), 1);
    EXPECT_TRUE(w.Ui.ErrorBoxes[0].startsWith(QStringLiteral("无法保存文件\"%1\"：").arg(file)))
        << w.Ui.ErrorBoxes[0].toStdString();
    EXPECT_TRUE(w.Ui.ErrorBoxes[0].contains(reason)) << w.Ui.ErrorBoxes[0].toStdString();
}

} // namespace

// A document with a page of photos whose file is larger than 64 MiB (what every packed text,
// and the file, could once be): it saves, and every photo is there when it is opened again.
TEST(LargeFiles, ADocumentOfPhotosBeyondSixtyFourMebibytesSavesAndReopens)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("相册.kvx"));
    const QImage photo = RandomPicture(kPhotoWidth, kPhotoHeight);
    {
        THeadlessWindow w;
        w.Page.Add(new TDPoint(&w.Page, 1, 2, 0));
        w.Doc.PageOrder().Add(QStringLiteral("照片"));
        w.Doc.updatePage(QStringLiteral("照片"), PhotoPageText(photo, kPhotos));
        ASSERT_TRUE(w.Doc.Save(file)) << w.Ui.ErrorBoxes.join('\n').toStdString();
    }
    ASSERT_GT(QFileInfo(file).size(), InflateFloor);

    THeadlessWindow reopened;
    ASSERT_TRUE(reopened.Doc.LoadFromPage(file, true))
        << reopened.Ui.Messages.join('\n').toStdString();
    EXPECT_EQ(reopened.Page.Count(), 1);
    ASSERT_NO_THROW(reopened.Doc.SwitchPage(1));
    ASSERT_EQ(reopened.Page.Count(), kPhotos);
    for (TShapeObj* obj : reopened.Page.Objects()) {
        const auto* picture = dynamic_cast<const TDImg*>(obj);
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->Picture().size(), photo.size()) << obj->Text().toStdString();
    }
    EXPECT_TRUE(reopened.Ui.Messages.isEmpty());
}

// A page of 25,000 points copied until its 17 copies unpack to more than 64 MiB together,
// which is more than 8 times their file: reading would refuse the file, so it is not written,
// and the document stays modified.
TEST(LargeFiles, PagesThatTogetherUnpackPastTheBudgetOfTheirFileAreNotWritten)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("课件.kvx"));
    THeadlessWindow w;
    AddPoints(w, 25000);
    w.Doc.updatePage();
    for (int i = 2; i <= 17; ++i) {
        const QString name = QStringLiteral("第%1页").arg(i);
        w.Doc.CopyAsNewPage(QStringLiteral("第1页"), name);
        w.Doc.PageOrder().Add(name);
    }
    w.Doc.Modified = true;
    ExpectRefused(
        w, [&] { return w.Doc.Save(file); }, file,
        QStringLiteral("所有页面解压后超过 64 MB，保存后将无法打开"));
    EXPECT_TRUE(w.Doc.Modified);
}

// A page of more objects than a page read from a file may have is written neither as a
// document nor as a page file; with one object fewer it is.
TEST(LargeFiles, APageOfMoreObjectsThanAFileMayHoldIsNotWritten)
{
    QTemporaryDir dir;
    const QString document = dir.filePath(QStringLiteral("课件.kvx"));
    THeadlessWindow w;
    AddPoints(w, TPage::MaxObjects + 1);
    TPageFile pageFile(w.Page, w.History, w.Ui);
    ExpectRefused(
        w, [&] { return w.Doc.Save(document); }, document,
        QStringLiteral("页面“第1页”有 100001 个对象，超过一页能打开的 100000 个"));
    ExpectRefused(
        w, [&] { return pageFile.Save(document); }, document,
        QStringLiteral("页面有 100001 个对象，超过一页能打开的 100000 个"));

    w.Page.Items(w.Page.Count() - 1)->SetSelected(true);
    w.Page.DeleteSelected();
    w.Ui.ErrorBoxes.clear();
    EXPECT_TRUE(w.Doc.Save(document));
    EXPECT_TRUE(w.Ui.ErrorBoxes.isEmpty());
}
