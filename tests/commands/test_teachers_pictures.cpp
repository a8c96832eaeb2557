// Pictures as teachers bring them keep showing: a worksheet inserted with "插入图片" shows
// after an undo of a later step, a redo, a copy and a reopen; pages of several worksheets or
// screenshots open, undo, redo and reopen with every picture drawn; a picture costs what it
// shows: decoded no larger than it is shown, once however many objects show it; a JPEG file
// is taken, inserted or pasted alike, exactly when every scan it needs arrived; and a picture
// on the clipboard is read as a picture file is, so what is pasted opens again drawn.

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
#include "support/JpegRows.h"
#include "support/PageObjects.h"
#include "support/PhotoDocuments.h"
#include "support/PngRows.h"
#include "support/Worksheets.h"

#include <QBuffer>
#include <QClipboard>
#include <QDataStream>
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

namespace {

// The JPEG file of a colourful picture of 400 x 300 pixels (a grey ramp under bands of colour,
// so that every component matters), Huffman coded with the compressor's parameters set by
// configure.
QByteArray ColourJpeg(const std::function<void(jpeg_compress_struct&)>& configure)
{
    return JpegOfRows(
        400, 300, 3, false,
        [](int y, JSAMPLE* row) {
            for (int x = 0; x < 400; ++x) {
                row[3 * x] = JSAMPLE((y / 30) % 2 ? 220 : x * 255 / 399);
                row[3 * x + 1] = JSAMPLE((x / 50) % 2 ? 40 : y * 255 / 299);
                row[3 * x + 2] = JSAMPLE((x + y) % 90 < 45 ? 200 : 20);
            }
        },
        configure);
}

// Offers bytes on the clipboard as the MIME type (the clipboard takes the data).
void Offer(const char* type, const QByteArray& bytes)
{
    auto* mime = new QMimeData;
    mime->setData(QString::fromLatin1(type), bytes);
    QGuiApplication::clipboard()->setMimeData(mime);
}

} // namespace

// A JPEG file the teacher brings is inserted or pasted exactly when every scan its picture
// needs arrived whole, whatever kind of file it is: a file lacking no more than its end
// marker, or with bytes after it, shows the very picture of the whole file; a file cut before
// its last scan or at half inserts and pastes nothing and says it is damaged. "插入图片" and
// "粘贴" of the same bytes (offered as image/jpeg) do the same. (An arithmetic-coded file is
// whole only with its end marker.)
TEST(TeachersPictures, AJpegFileIsTakenWhenEveryScanArrivedByInsertAndPasteAlike)
{
    static jpeg_scan_info componentScans[3];
    const struct {
        const char* what;
        std::function<void(jpeg_compress_struct&)> configure;
        qsizetype scans;
    } kinds[] = {
        {"baseline", [](jpeg_compress_struct&) {}, 1},
        {"progressive", [](jpeg_compress_struct& c) { jpeg_simple_progression(&c); }, 10},
        {"with restart markers", [](jpeg_compress_struct& c) { c.restart_interval = 3; }, 1},
        {"a sequential scan for each component",
         [](jpeg_compress_struct& c) {
             for (int i = 0; i < 3; ++i)
                 componentScans[i] = {1, {i, 0, 0, 0}, 0, 63, 0, 0};
             c.scan_info = componentScans;
             c.num_scans = 3;
         },
         3},
    };
    const auto lastScan = [](const QByteArray& jpeg) { return jpeg.lastIndexOf("\xFF\xDA"); };
    const struct {
        const char* what;
        std::function<QByteArray(const QByteArray&)> cut;
        bool whole;
    } cuts[] = {
        {"whole", [](const QByteArray& jpeg) { return jpeg; }, true},
        {"without its end marker", [](const QByteArray& jpeg) { return jpeg.chopped(2); }, true},
        {"with bytes after its end marker",
         [](const QByteArray& jpeg) {
             return jpeg + QByteArray(1, '\0') + "\xFF\xD8\xFF\xE0 left over";
         },
         true},
        {"cut before its last scan",
         [&](const QByteArray& jpeg) { return jpeg.left(lastScan(jpeg)); }, false},
        {"cut at half", [](const QByteArray& jpeg) { return jpeg.left(jpeg.size() / 2); }, false},
    };
    const QString damaged = QStringLiteral("JPEG: Premature end of JPEG file");
    QTemporaryDir dir;
    for (const auto& kind : kinds) {
        const QByteArray whole = ColourJpeg(kind.configure);
        ASSERT_EQ(whole.count("\xFF\xDA"), kind.scans) << kind.what;
        const QImage picture = TImgStr::DecodeJpeg(whole);
        for (const auto& cut : cuts) {
            SCOPED_TRACE(std::string(kind.what) + ", " + cut.what);
            const QByteArray bytes = cut.cut(whole);
            const QString name = dir.filePath(QStringLiteral("照片.jpg"));
            QFile file(name);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(bytes);
            file.close();
            THeadlessCommands inserted;
            inserted.Dialogs.PictureNames = {name};
            N6Click(inserted.Context);
            THeadlessCommands pasted;
            Offer("image/jpeg", bytes);
            PasteNClick(pasted.Context);
            for (THeadlessCommands* c : {&inserted, &pasted}) {
                const std::vector<const TDImg*> pictures = AllOf<const TDImg>(c->W.Page);
                if (!cut.whole) {
                    EXPECT_TRUE(pictures.empty());
                    continue;
                }
                ASSERT_EQ(pictures.size(), 1u);
                EXPECT_TRUE(pictures[0]->Picture() == picture) << "the whole file's picture";
                EXPECT_EQ(pictures[0]->PictureText(), CompressString(Base64Lines(bytes)))
                    << "its own bytes";
            }
            EXPECT_EQ(inserted.W.Ui.Messages.join('\n').toStdString(),
                      (cut.whole ? QString() : PictureLoadErrorText(name, damaged)).toStdString());
            EXPECT_EQ(
                pasted.W.Ui.ErrorBoxes.join('\n').toStdString(),
                (cut.whole ? QString() : QStringLiteral("无法粘贴：") + damaged).toStdString());
        }
    }

    // Cut short and closed again with an end marker: the scan cut runs into it, or (a file of
    // a sequential scan for each component) a component has no scan. Refused, by 插入图片 and
    // 粘贴 alike. A progressive file may end after any of its scans: closed before its last,
    // it is a whole file of fewer scans.
    for (const auto& kind : kinds) {
        const QByteArray whole = ColourJpeg(kind.configure);
        const bool progressive = kind.scans == 10;
        const struct {
            const char* what;
            QByteArray bytes;
            bool taken;
        } closed[] = {
            {"cut at half and closed", whole.left(whole.size() / 2) + "\xFF\xD9", false},
            {"cut before its last scan and closed", whole.left(lastScan(whole)) + "\xFF\xD9",
             progressive},
        };
        for (const auto& cut : closed) {
            SCOPED_TRACE(std::string(kind.what) + ", " + cut.what);
            const QString name = dir.filePath(QStringLiteral("照片.jpg"));
            QFile file(name);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(cut.bytes);
            file.close();
            THeadlessCommands inserted;
            inserted.Dialogs.PictureNames = {name};
            N6Click(inserted.Context);
            THeadlessCommands pasted;
            Offer("image/jpeg", cut.bytes);
            PasteNClick(pasted.Context);
            EXPECT_EQ(inserted.W.Page.Count(), cut.taken ? 1 : 0);
            EXPECT_EQ(pasted.W.Page.Count(), cut.taken ? 1 : 0);
            if (cut.taken)
                continue;
            ASSERT_EQ(inserted.W.Ui.Messages.size(), 1);
            EXPECT_TRUE(inserted.W.Ui.Messages[0].startsWith(
                PictureLoadErrorText(name, QStringLiteral("JPEG: "))))
                << inserted.W.Ui.Messages[0].toStdString();
            ASSERT_EQ(pasted.W.Ui.ErrorBoxes.size(), 1);
            EXPECT_TRUE(pasted.W.Ui.ErrorBoxes[0].startsWith(QStringLiteral("无法粘贴：JPEG: ")))
                << pasted.W.Ui.ErrorBoxes[0].toStdString();
        }
    }

    // An arithmetic-coded scan takes zeros past its data as it may at its true end: a file of
    // them is whole only with its end marker.
    const QByteArray arithmetic = ColourJpeg([](jpeg_compress_struct& c) { c.arith_code = TRUE; });
    for (const bool whole : {true, false}) {
        THeadlessCommands c;
        Offer("image/jpeg", whole ? arithmetic : arithmetic.chopped(2));
        PasteNClick(c.Context);
        EXPECT_EQ(c.W.Page.Count(), whole ? 1 : 0) << whole;
        EXPECT_EQ(c.W.Ui.ErrorBoxes.join('\n').toStdString(),
                  (whole ? QString() : QStringLiteral("无法粘贴：") + damaged).toStdString());
    }
    QGuiApplication::clipboard()->clear();
}

namespace {

// The header of a bitmap file of width x height pixels of 24 bits (its pixels follow it).
QByteArray BitmapHeader(int width, int height)
{
    QByteArray header;
    QDataStream out(&header, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    const quint32 rowBytes = quint32(width * 3 + 3) / 4 * 4;
    out.writeRawData("BM", 2);
    out << quint32(54 + rowBytes * quint32(height)) << quint32(0) << quint32(54);
    out << quint32(40) << qint32(width) << qint32(height) << quint16(1) << quint16(24) << quint32(0)
        << quint32(0) << qint32(2835) << qint32(2835) << quint32(0) << quint32(0);
    return header;
}

// Offers an image in hand on the clipboard, as this program's own "复制区域" does.
void OfferImage(const QImage& image)
{
    auto* mime = new QMimeData;
    mime->setImageData(image);
    QGuiApplication::clipboard()->setMimeData(mime);
}

} // namespace

// A picture of many pixels on the clipboard is read as a picture file is, checked against its
// budget before it is decoded: pasted, it is kept at the size a view draws of it (its JPEG
// text then holds what a read of the document draws, and its budget admits it) and shown at
// its own size, and it opens again drawn; one whose data is squeezed beyond the budget of its
// bytes, a JPEG beyond the budget of its picture text (as "插入图片" refuses the same bytes),
// or one that takes more memory read whole than a picture may, pastes nothing and says why.
TEST(TeachersPictures, APictureOfManyPixelsOnTheClipboardPastesAsAReadDrawsItOrSaysWhyNot)
{
    const auto flatGrey = [](int width, int height, int depth) {
        return PngOfRows(width, height, {.Channels = 1, .Depth = depth, .Level = 9},
                         [width, depth](int, unsigned char* row) {
                             std::fill_n(row, (width * depth + 7) / 8,
                                         static_cast<unsigned char>(200));
                         });
    };
    QImage flat(16384, 16384, QImage::Format_Mono);
    flat.setColorTable({qRgb(40, 80, 200), qRgb(230, 140, 30)});
    flat.fill(0);
    const QByteArray flatJpeg = FlatJpeg(16384, 4100);
    QTemporaryDir dir;
    const QString flatJpegFile = dir.filePath(QStringLiteral("平.jpg"));
    {
        QFile file(flatJpegFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(flatJpeg);
    }
    const struct {
        const char* what;
        std::function<void()> offer;
        QSize full;      // its size: shown at
        QSize kept;      // the size it is kept at
        QRgb colour;     // of its picture where a view draws it (dots: their average)
        QString refused; // the beginning of the error box when it pastes nothing
    } cases[] = {
        {"a flat PNG of 16384 x 3000 pixels",
         [&] { Offer("image/png", flatGrey(16384, 3000, 8)); },
         {16384, 3000},
         {4096, 750},
         qRgb(200, 200, 200),
         {}},
        {"a flat image in hand of 16384 x 16384 pixels",
         [&] { OfferImage(flat); },
         {16384, 16384},
         {4096, 4096},
         qRgb(40, 80, 200),
         {}},
        {"an RGBA PNG of 4500 x 300 pixels, half transparent",
         [] {
             Offer("image/png", PngOfRows(4500, 300, {.Channels = 4}, [](int, unsigned char* row) {
                       for (int x = 0; x < 4500; ++x) {
                           row[4 * x] = 250;
                           row[4 * x + 1] = 20;
                           row[4 * x + 2] = 20;
                           row[4 * x + 3] = 128;
                       }
                   }));
         },
         {4500, 300},
         {3938, 263},
         qRgba(126, 10, 10, 128),
         {}},
        {"a flat PNG of 16384 x 16384 pixels of one bit each",
         [&] { Offer("image/png", flatGrey(16384, 16384, 1)); },
         {},
         {},
         0,
         QStringLiteral("无法粘贴：the picture of 16384 x 16384 pixels is more than its ")},
        {"a bitmap of 9000 x 8000 pixels, read whole",
         [] { Offer("image/bmp", BitmapHeader(9000, 8000) + QByteArray(20000, '\x5A')); },
         {},
         {},
         0,
         QStringLiteral("无法粘贴：the picture of 9000 x 8000 pixels takes 275 MB to read, more "
                        "than 256 MB")},
        {"a flat PNG of 16384 x 4100 pixels, read whole",
         [&] { Offer("image/png", flatGrey(16384, 4100, 8)); },
         {},
         {},
         0,
         QStringLiteral("无法粘贴：the picture of 16384 x 4100 pixels takes 257 MB to read, more "
                        "than 256 MB")},
        // Another program offers its picture in several forms, its best first: when that
        // does not read, a smaller form of it (an icon, a bitmap) is not taken instead.
        {"that PNG offered first, a small bitmap after it",
         [&] {
             auto* mime = new QMimeData;
             mime->setData(QStringLiteral("image/png"), flatGrey(16384, 4100, 8));
             QImage small(256, 64, QImage::Format_RGB32);
             small.fill(Qt::darkGreen);
             QByteArray bmp;
             QBuffer buffer(&bmp);
             buffer.open(QIODevice::WriteOnly);
             small.save(&buffer, "BMP");
             mime->setData(QStringLiteral("image/bmp"), bmp);
             QGuiApplication::clipboard()->setMimeData(mime);
         },
         {},
         {},
         0,
         QStringLiteral("无法粘贴：the picture of 16384 x 4100 pixels takes 257 MB")},
        // Its bytes are held while it is read: with them, more than a picture read whole may
        // take.
        {"a bitmap of 8192 x 6000 pixels",
         [] {
             QByteArray bmp = BitmapHeader(8192, 6000);
             bmp.append(QByteArray(qsizetype(8192) * 3 * 6000, '\x5A'));
             Offer("image/bmp", bmp);
         },
         {},
         {},
         0,
         QStringLiteral("无法粘贴：the picture of 8192 x 6000 pixels takes 329 MB to read, more "
                        "than 256 MB")},
    };
    for (const auto& p : cases) {
        SCOPED_TRACE(p.what);
        THeadlessCommands c;
        p.offer();
        PasteNClick(c.Context);
        const std::vector<const TDImg*> pasted = AllOf<const TDImg>(c.W.Page);
        if (!p.refused.isEmpty()) {
            EXPECT_TRUE(pasted.empty());
            ASSERT_EQ(c.W.Ui.ErrorBoxes.size(), 1);
            EXPECT_TRUE(c.W.Ui.ErrorBoxes[0].startsWith(p.refused))
                << c.W.Ui.ErrorBoxes[0].toStdString();
            continue;
        }
        ASSERT_EQ(pasted.size(), 1u) << c.W.Ui.ErrorBoxes.join('\n').toStdString();
        const auto check = [&p](const TDImg& picture) {
            EXPECT_EQ(QSize(picture.TrueWidth, picture.TrueHeight), p.full);
            EXPECT_EQ(QSize(picture.Width, picture.Height), p.full) << "shown at its size";
            ASSERT_EQ(picture.Picture().size(), p.kept);
            const QRgb middle = picture.Picture()
                                    .convertToFormat(QImage::Format_ARGB32_Premultiplied)
                                    .pixel(p.kept.width() / 2, p.kept.height() / 2);
            for (int shift : {0, 8, 16, 24})
                EXPECT_NEAR(int(middle >> shift & 0xFF), int(p.colour >> shift & 0xFF), 3)
                    << std::hex << middle;
        };
        check(*pasted[0]);
        const QString file = dir.filePath(QStringLiteral("粘贴.kvx"));
        ASSERT_TRUE(c.W.Doc.Save(file));
        THeadlessCommands reopened;
        ASSERT_TRUE(reopened.W.Doc.LoadFromPage(file, true));
        ASSERT_EQ(Shown(reopened.W.Page), std::vector<QSize>{p.kept}) << "drawn, not 图片错误";
        check(*AllOf<const TDImg>(reopened.W.Page)[0]);
    }

    // The JPEG is refused as "插入图片" refuses its file, before it is decoded.
    THeadlessCommands inserted;
    inserted.Dialogs.PictureNames = {flatJpegFile};
    N6Click(inserted.Context);
    ASSERT_EQ(inserted.W.Ui.Messages.size(), 1);
    const QString why =
        inserted.W.Ui.Messages[0].mid(PictureLoadErrorText(flatJpegFile, QString()).size());
    EXPECT_TRUE(why.startsWith(QStringLiteral("the picture of 16384 x 4100 pixels is more than")))
        << why.toStdString();
    THeadlessCommands pasted;
    Offer("image/jpeg", flatJpeg);
    PasteNClick(pasted.Context);
    EXPECT_EQ(pasted.W.Page.Count(), 0);
    EXPECT_EQ(pasted.W.Ui.ErrorBoxes, QStringList{QStringLiteral("无法粘贴：") + why});
    QGuiApplication::clipboard()->clear();
}
