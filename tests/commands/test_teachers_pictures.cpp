// Pictures as teachers bring them keep showing: a worksheet inserted with "插入图片" shows
// after an undo of a later step, a redo, a copy and a reopen; pages of several worksheets or
// screenshots open, undo, redo and reopen with every picture drawn; and a picture costs what
// it shows: decoded no larger than it is shown, once however many objects show it.

#include "codec/PictureStore.h"
#include "commands/EditCommands.h"
#include "commands/FileCommands.h"
#include "dialogs/PictureDialog.h"
#include "document/Document.h"
#include "document/History.h"
#include "model/Page.h"
#include "objects/pictures/Picture.h"
#include "objects/points/Point.h"
#include "support/FlatPictures.h"
#include "support/HeadlessCommands.h"
#include "support/HeadlessDialogs.h"
#include "support/PageObjects.h"
#include "support/PhotoDocuments.h"
#include "support/Worksheets.h"

#include <QBuffer>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QImageWriter>
#include <QMimeData>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

// The sizes the pictures of the page show their images at; the placeholder's as (0, 0).
std::vector<QSize> Shown(const TPage& page)
{
    std::vector<QSize> sizes;
    for (const TDImg* picture : AllOf<const TDImg>(page))
        sizes.push_back(picture->Picture().cacheKey() == TDImg::ErrorPicture().cacheKey()
                            ? QSize(0, 0)
                            : picture->Picture().size());
    return sizes;
}

// The steps a teacher takes after placing pictures, each followed by the check: a point
// added and undone, redone, undone again; every picture mirrored and copied; the document
// saved and opened again.
void ThroughUndoRedoCopyAndReopen(THeadlessCommands& c, const QString& file,
                                  const std::function<void(const char*)>& check)
{
    TPage& page = c.W.Page;
    page.Add(new TDPoint(&page, 1, 1, 0));
    c.W.History.Restore(-1);
    check("undo of a later point");
    c.W.History.Restore(+1);
    check("redo");
    c.W.History.Restore(-1);
    page.UnSelectALL();
    for (TDImg* picture : AllOf<TDImg>(page)) {
        picture->MirrorU = true;
        picture->SetSelected(true);
    }
    CopyNClick(c.Context);
    check("mirrored and copied");
    ASSERT_TRUE(c.W.Doc.Save(file));
    THeadlessCommands reopened;
    ASSERT_TRUE(reopened.W.Doc.LoadFromPage(file, true));
    EXPECT_EQ(Shown(reopened.W.Page), Shown(page)) << "reopened";
}

} // namespace

// A worksheet of 8000 x 6000 pixels, a clean drawing that stores a byte for about 220
// pixels: inserted, it shows (at 4000 x 3000, the most the view uses), and so it does after
// every later step.
TEST(TeachersPictures, AnInsertedWorksheetShowsThroughUndoRedoCopyAndReopen)
{
    QTemporaryDir dir;
    const QString sheet = dir.filePath(QStringLiteral("练习.jpg"));
    ASSERT_TRUE(WriteWorksheet(sheet, 8000, 6000));
    THeadlessCommands c;
    c.Dialogs.PictureNames = {sheet};
    N6Click(c.Context);
    ASSERT_TRUE(c.W.Ui.Messages.isEmpty()) << c.W.Ui.Messages.join('\n').toStdString();
    ASSERT_EQ(Shown(c.W.Page), std::vector<QSize>{QSize(4000, 3000)});
    const TDImg* inserted = AllOf<const TDImg>(c.W.Page)[0];
    EXPECT_EQ(QSize(inserted->TrueWidth, inserted->TrueHeight), QSize(8000, 6000));
    // The file's own bytes are its picture text.
    QFile file(sheet);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = CompressString(Base64Lines(file.readAll()));
    EXPECT_EQ(inserted->PictureText(), text);

    ThroughUndoRedoCopyAndReopen(
        c, dir.filePath(QStringLiteral("练习.kvx")), [&](const char* step) {
            SCOPED_TRACE(step);
            for (const QSize& size : Shown(c.W.Page))
                EXPECT_EQ(size, QSize(4000, 3000));
            for (const TDImg* picture : AllOf<const TDImg>(c.W.Page))
                EXPECT_EQ(picture->PictureText(), text) << "the text as it was inserted";
        });
}

// Pages of several clean drawings shown at their size, as a document stores them: three
// worksheets of 4000 x 3000 pixels, ten different screenshots of 3840 x 2160. Every picture
// shows, those beyond what the page's budget holds at their size at a smaller scale, and
// each at the same scale after every later step.
TEST(TeachersPictures, PagesOfSeveralDrawingsShowEveryPictureThroughUndoRedoCopyAndReopen)
{
    const struct {
        const char* what;
        QSize size;
        int count;
    } pages[] = {
        {"three worksheets", {4000, 3000}, 3},
        {"ten screenshots", {3840, 2160}, 10},
    };
    for (const auto& p : pages) {
        SCOPED_TRACE(p.what);
        QList<QByteArray> texts;
        for (int i = 0; i < p.count; ++i)
            texts << WorksheetText(p.size.width(), p.size.height(), unsigned(i + 1));
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("课件.kvx"));
        {
            THeadlessWindow w;
            w.Page.LoadPageFromXmlBytes(PictureRowXml(texts, p.size, p.size), true);
            ASSERT_TRUE(w.Doc.Save(file));
        }
        THeadlessCommands c;
        ASSERT_TRUE(c.W.Doc.LoadFromPage(file, true));
        const std::vector<QSize> opened = Shown(c.W.Page);
        ASSERT_EQ(opened.size(), std::size_t(p.count));
        EXPECT_EQ(opened[0], p.size);
        for (const QSize& size : opened) {
            EXPECT_GT(size.width(), 0) << "shown, not refused";
            EXPECT_LE(size.width(), p.size.width());
        }
        ThroughUndoRedoCopyAndReopen(
            c, dir.filePath(QStringLiteral("再存.kvx")), [&](const char* step) {
                SCOPED_TRACE(step);
                const std::vector<QSize> now = Shown(c.W.Page);
                ASSERT_GE(now.size(), opened.size());
                EXPECT_EQ(std::vector<QSize>(now.begin(), now.begin() + p.count), opened);
                for (const QSize& size : now)
                    EXPECT_GT(size.width(), 0);
            });
    }
}

// A picture costs what it shows: ten different photos each shown at an eighth of their
// size decode to that size; a page of a thousand objects of one picture of 4096 x 4096
// pixels decodes it once, and not again when the page is read again; and shown larger, the
// picture is decoded again larger, once, for every object that shows it.
TEST(TeachersPictures, APictureIsDecodedOnceAtTheSizeItIsShownAt)
{
    TPictureStore& store = TPictureStore::Instance();
    store.Trim();
    QList<QByteArray> photos;
    for (int i = 0; i < 10; ++i)
        photos << TImgStr::PicToJpegStr(RandomPicture(1600, 1200, quint32(i + 1)));
    {
        THeadlessWindow w;
        w.Page.LoadPageFromXmlBytes(PictureRowXml(photos, {1600, 1200}, {200, 150}), true);
        for (const QSize& size : Shown(w.Page))
            EXPECT_EQ(size, QSize(200, 150));
        EXPECT_EQ(store.ShownPixels(), 10 * 200 * 150);
    }

    const QByteArray flat = CompressString(Base64Lines(FlatJpeg(4096, 4096)));
    const QByteArray page = PictureRowXml(QList<QByteArray>(1000, flat), {4096, 4096}, {400, 400});
    const qint64 decodes = store.Decodes();
    THeadlessWindow w;
    for (int read = 0; read < 2; ++read) {
        w.Page.DeleteALL();
        w.Page.LoadPageFromXmlBytes(page, true);
        const std::vector<const TDImg*> pictures = AllOf<const TDImg>(w.Page);
        ASSERT_EQ(pictures.size(), 1000u);
        for (const TDImg* picture : pictures)
            EXPECT_EQ(picture->Picture().cacheKey(), pictures[0]->Picture().cacheKey());
        EXPECT_EQ(pictures[0]->Picture().size(), QSize(512, 512));
        EXPECT_EQ(store.Decodes(), decodes + 1) << read;
    }

    // The view shows them four times as large: decoded again once, at half their size.
    w.View.Parts().GLCamera1->FocalLength = 2000;
    w.Page.UpdateProperty();
    EXPECT_EQ(store.Decodes(), decodes + 2);
    for (const TDImg* picture : AllOf<const TDImg>(w.Page))
        EXPECT_EQ(picture->Picture().size(), QSize(2048, 2048));
    w.Page.UpdateProperty();
    EXPECT_EQ(store.Decodes(), decodes + 2);
}

namespace {

// A worksheet's JPEG file cut short, as an interrupted copy leaves it.
struct TCutShortJpeg {
    const char* what;
    QByteArray jpeg;
    bool progressive;
    bool holdsWords; // it keeps the first rows of words
};

// A baseline and a progressive worksheet of 800 x 600 pixels, each cut right after the header
// of its first scan (no pixel data at all) and at half its length.
std::vector<TCutShortJpeg> CutShortJpegs()
{
    const QByteArray baseline = WorksheetJpeg(800, 600);
    QByteArray progressive;
    {
        QBuffer buffer(&progressive);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "jpeg");
        writer.setProgressiveScanWrite(true);
        writer.write(TImgStr::DecodeJpeg(baseline));
    }
    const auto afterScanHeader = [](const QByteArray& jpeg) {
        const qsizetype scan = jpeg.indexOf("\xFF\xDA");
        const int length = uchar(jpeg[scan + 2]) << 8 | uchar(jpeg[scan + 3]);
        return jpeg.left(scan + 2 + length);
    };
    return {
        {"baseline, after its scan header", afterScanHeader(baseline), false, false},
        {"baseline, at half", baseline.left(baseline.size() / 2), false, true},
        {"progressive, after its first scan header", afterScanHeader(progressive), true, false},
        {"progressive, at half", progressive.left(progressive.size() / 2), true, true},
    };
}

} // namespace

// A JPEG file cut short is damaged: inserted, it adds nothing and says so as any damaged JPEG
// does (the library would complete it in grey).
TEST(TeachersPictures, AJpegFileCutShortInsertsNothingAndSaysItIsDamaged)
{
    QTemporaryDir dir;
    THeadlessCommands c;
    for (const TCutShortJpeg& cut : CutShortJpegs()) {
        SCOPED_TRACE(cut.what);
        // A progressive picture's frame header (FF C2) is in what is left.
        ASSERT_EQ(cut.jpeg.contains("\xFF\xC2"), cut.progressive);
        const QString name = dir.filePath(QString::fromLatin1(cut.what) + ".jpg");
        QFile file(name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(cut.jpeg);
        file.close();
        c.W.Ui.Messages.clear();
        c.Dialogs.PictureNames = {name};
        N6Click(c.Context);
        EXPECT_EQ(c.W.Page.Count(), 0);
        ASSERT_EQ(c.W.Ui.Messages.size(), 1);
        EXPECT_EQ(c.W.Ui.Messages[0],
                  PictureLoadErrorText(name, QStringLiteral("JPEG: Premature end of JPEG file")));
    }
}

// A file that lacks no more than its own end marker (FF D9) holds its whole picture, as
// every picture viewer shows it: 插入图片 inserts it and says nothing.
TEST(TeachersPictures, AJpegFileWithoutItsEndMarkerInsertsWhole)
{
    QTemporaryDir dir;
    THeadlessCommands c;
    const QByteArray jpeg = WorksheetJpeg(800, 600);
    ASSERT_TRUE(jpeg.endsWith("\xFF\xD9"));
    const QString name = dir.filePath(QStringLiteral("no end marker.jpg"));
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(jpeg.left(jpeg.size() - 2));
    file.close();
    c.Dialogs.PictureNames = {name};
    N6Click(c.Context);
    EXPECT_TRUE(c.W.Ui.Messages.empty()) << c.W.Ui.Messages.value(0).toStdString();
    EXPECT_EQ(Shown(c.W.Page), std::vector<QSize>{QSize(800, 600)});
}

// The same bytes stored as a picture text in a document show what they hold, completed in
// grey: the document opens with the picture at its size, its words where the data reached.
TEST(TeachersPictures, AJpegCutShortStoredInADocumentShowsWhatItHolds)
{
    for (const TCutShortJpeg& cut : CutShortJpegs()) {
        SCOPED_TRACE(cut.what);
        THeadlessWindow w;
        w.Page.LoadPageFromXmlBytes(
            PictureRowXml({CompressString(Base64Lines(cut.jpeg))}, {800, 600}, {800, 600}), true);
        ASSERT_EQ(Shown(w.Page), std::vector<QSize>{QSize(800, 600)});
        const QImage shown = AllOf<const TDImg>(w.Page)[0]->Picture();
        int dark = 0;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 800; ++x)
                dark += qGray(shown.pixel(x, y)) < 100;
        EXPECT_EQ(dark > 1000, cut.holdsWords) << dark;
    }
}

// A picture file image on the clipboard (what another program copies) is read as a picture
// file is: a PNG pastes at its size; one larger than a picture may be, or damaged, pastes
// nothing and an error box says why.
TEST(TeachersPictures, APictureFileImageOnTheClipboardPastesOrSaysWhyNot)
{
    const auto png = [](QSize size) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return bytes;
    };
    const struct {
        const char* what;
        QByteArray bytes;
        QSize pasted;  // empty: nothing pasted
        QString error; // what the error box says
    } cases[] = {
        {"a PNG", png({300, 200}), {300, 200}, {}},
        {"a PNG too wide",
         png({MaxPictureSide + 1, 1}),
         {},
         QStringLiteral("无法粘贴：the picture of 16385 x 1 pixels is larger than 16384 x 16384")},
        {"a damaged PNG", png({300, 200}).left(40), {}, QStringLiteral("无法粘贴：")},
    };
    for (const auto& p : cases) {
        SCOPED_TRACE(p.what);
        THeadlessCommands c;
        auto* mime = new QMimeData;
        mime->setData(QStringLiteral("image/png"), p.bytes);
        QGuiApplication::clipboard()->setMimeData(mime);
        PasteNClick(c.Context);
        if (p.pasted.isEmpty()) {
            EXPECT_EQ(c.W.Page.Count(), 0);
            ASSERT_EQ(c.W.Ui.ErrorBoxes.size(), 1);
            EXPECT_TRUE(c.W.Ui.ErrorBoxes[0].startsWith(p.error))
                << c.W.Ui.ErrorBoxes[0].toStdString();
        } else {
            EXPECT_EQ(Shown(c.W.Page), std::vector<QSize>{p.pasted});
            EXPECT_TRUE(c.W.Ui.ErrorBoxes.isEmpty());
        }
    }
    QGuiApplication::clipboard()->clear();
}

// A worksheet of 4000 x 3000 pixels shrunk to 9 % (as "图片编辑" does) is decoded again at
// the size a reopen decodes it at, and the large image goes; while a copy shows it at its
// size, both keep the large image, until the copy is deleted.
TEST(TeachersPictures, AShrunkWorksheetIsDecodedAgainAsAReopenDecodesIt)
{
    TPictureStore& store = TPictureStore::Instance();
    store.Trim();
    QTemporaryDir dir;
    const QString sheet = dir.filePath(QStringLiteral("练习.jpg"));
    ASSERT_TRUE(WriteWorksheet(sheet, 4000, 3000));
    THeadlessCommands c;
    c.Dialogs.PictureNames = {sheet};
    N6Click(c.Context);
    ASSERT_EQ(Shown(c.W.Page), std::vector<QSize>{QSize(4000, 3000)});
    TDImg* picture = AllOf<TDImg>(c.W.Page)[0];
    const auto shrink = [&] {
        picture->kx = picture->ky = 0.09;
        picture->UpdateProperty();
        c.W.Page.Draw();
    };

    // A copy shows it at its size: the image is shared, and stays large.
    picture->SetSelected(true);
    CopyNClick(c.Context);
    ASSERT_EQ(AllOf<TDImg>(c.W.Page).size(), 2u);
    shrink();
    EXPECT_EQ(Shown(c.W.Page), (std::vector<QSize>{QSize(4000, 3000), QSize(4000, 3000)}));

    // Alone, it is decoded again smaller.
    TDImg* copy = AllOf<TDImg>(c.W.Page)[1];
    c.W.Page.UnSelectALL();
    copy->SetSelected(true);
    DeleteObjectClick(c.Context);
    ASSERT_EQ(AllOf<TDImg>(c.W.Page).size(), 1u);
    shrink();
    EXPECT_EQ(Shown(c.W.Page), std::vector<QSize>{QSize(500, 375)});
    EXPECT_EQ(store.ShownPixels(), 500 * 375) << "the large image let go";

    const QString file = dir.filePath(QStringLiteral("练习.kvx"));
    ASSERT_TRUE(c.W.Doc.Save(file));
    store.Trim();
    THeadlessCommands reopened;
    ASSERT_TRUE(reopened.W.Doc.LoadFromPage(file, true));
    EXPECT_EQ(Shown(reopened.W.Page), Shown(c.W.Page));
    EXPECT_EQ(AllOf<const TDImg>(reopened.W.Page)[0]->Picture(), picture->Picture());
}

// A worksheet of 4000 x 3000 pixels and its copy, shrunk to 9 % in "图片编辑" one after the
// other: every step draws both as a reopen draws them (saved, "新建", opened again). One
// shrunk, the other shown at its size: both share the large image. The large one deleted: the
// other is decoded as small as it is shown, and the delete undone brings back the large image.
// Both shrunk: both share the image a reopen decodes (500 x 375), and the large one goes.
TEST(TeachersPictures, AWorksheetAndItsCopyAreDrawnAsAReopenDrawsThemAsEachIsShrunk)
{
    TPictureStore& store = TPictureStore::Instance();
    store.Trim();
    QTemporaryDir dir;
    const QString sheet = dir.filePath(QStringLiteral("练习.jpg"));
    ASSERT_TRUE(WriteWorksheet(sheet, 4000, 3000));
    THeadlessCommands c;
    c.Dialogs.PictureNames = {sheet};
    N6Click(c.Context);
    AllOf<TDImg>(c.W.Page)[0]->SetSelected(true);
    CopyNClick(c.Context);
    ASSERT_EQ(AllOf<TDImg>(c.W.Page).size(), 2u);
    c.W.Page.UnSelectALL();

    const QSize large(4000, 3000), small(500, 375);
    // The k-th picture typed down to 9 % in its dialog, and 确定.
    const auto shrink = [&](int k) {
        THeadlessDialogServices services(c.W);
        TPictureDialog dialog(services);
        dialog.Show(AllOf<TDImg>(c.W.Page)[std::size_t(k)]);
        dialog.SetHorizontal(9);
        dialog.Ok();
    };
    const auto images = [&] {
        std::vector<QImage> shown;
        for (const TDImg* picture : AllOf<const TDImg>(c.W.Page))
            shown.push_back(picture->Picture());
        return shown;
    };
    // Both show one image of the size; saved and opened again (after "新建", with no other
    // object showing the worksheet), they show the very same pixels.
    const auto expectAsReopened = [&](QSize decoded) {
        const std::vector<QImage> shown = images();
        EXPECT_EQ(Shown(c.W.Page), std::vector<QSize>(2, decoded));
        EXPECT_EQ(store.ShownPixels(), qint64(decoded.width()) * decoded.height())
            << "one image, no other";
        const QString file = dir.filePath(QStringLiteral("练习.kvx"));
        ASSERT_TRUE(c.W.Doc.Save(file));
        FileNew(c.Context);
        ASSERT_EQ(c.W.Page.Count(), 0);
        store.Trim();
        ASSERT_TRUE(c.W.Doc.LoadFromPage(file, true));
        EXPECT_EQ(Shown(c.W.Page), std::vector<QSize>(2, decoded)) << "reopened";
        EXPECT_TRUE(images() == shown) << "the pixels a reopen draws";
    };

    {
        SCOPED_TRACE("the first shrunk, the copy shown at its size");
        shrink(0);
        expectAsReopened(large);
    }
    {
        SCOPED_TRACE("the copy deleted");
        AllOf<TDImg>(c.W.Page)[1]->SetSelected(true);
        DeleteObjectClick(c.Context);
        EXPECT_EQ(Shown(c.W.Page), std::vector<QSize>{small});
        EXPECT_EQ(store.ShownPixels(), small.width() * small.height()) << "the large image let go";
    }
    {
        SCOPED_TRACE("the delete undone");
        ID_EDIT_UndoClick(c.Context);
        expectAsReopened(large);
    }
    {
        SCOPED_TRACE("both shrunk");
        shrink(1);
        expectAsReopened(small);
    }
}

// A document of many megabytes of picture texts closed with "新建" leaves no more of its
// pictures behind than the store keeps of pictures no object shows: their texts count.
TEST(TeachersPictures, NewGivesBackThePictureTextsOfTheDocumentClosed)
{
    TPictureStore& store = TPictureStore::Instance();
    store.Trim();
    QList<QByteArray> texts;
    for (int i = 0; i < 12; ++i)
        texts << LargeTextOfTinyPicture(3, quint32(100 + i));
    THeadlessCommands c;
    c.W.Page.LoadPageFromXmlBytes(PictureRowXml(texts, {8, 8}, {8, 8}), true);
    ASSERT_EQ(Shown(c.W.Page), std::vector<QSize>(12, QSize(8, 8)));
    c.W.Page.Modified = false;
    c.W.Doc.Modified = false;
    FileNew(c.Context);
    EXPECT_EQ(c.W.Page.Count(), 0);
    EXPECT_LE(store.KeptUnshownTextBytes(), TPictureStore::KeptTextBytes);
    EXPECT_GT(store.KeptUnshownTextBytes(), 0) << "the ones shown last are kept";
    store.Trim();
}
