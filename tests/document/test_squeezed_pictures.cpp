// Pictures whose texts the packing of a file squeezes: a page of many flat pictures, each
// padded so that its own text earns the budget of its size, in copies that differ in a few
// bytes, packs about a thousand to one (by the packing of the page, or of the document when
// the page is stored unpacked). Opened, its pictures decode to no more pixels than the floor
// and 64 a byte of the file; the pictures refused then stay refused when the
// program reads its own text of the page (undo, redo, a page switch, a copy), and copies of
// one text decode once.

#include "codec/CodePage.h"
#include "codec/Compressor.h"
#include "codec/ImageUnit.h"
#include "objects/pictures/Picture.h"
#include "objects/points/Point.h"
#include "support/FlatPictures.h"
#include "support/HeadlessUi.h"
#include "support/PageObjects.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <zlib.h>

namespace {

// Flat pictures of 600 x 600 pixels, padded to earn about 550,000 pixels each: 120 of them
// would decode to 43 million pixels (130 MB), from a file of about 40 kB.
constexpr int kSide = 600;
constexpr int kPadding = 6000;
constexpr int kCopies = 120;

QString PictureName()
{
    return QStringLiteral("图片");
}

// The plain XML text of a page of the given picture texts, each shown at its size (so
// decoded at its size, where the budget lets it).
QByteArray PageOf(const QList<QByteArray>& texts)
{
    return PictureRowXml(texts, {kSide, kSide}, {kSide, kSide});
}

QByteArray Packed(const QByteArray& xml)
{
    return CompressString(Utf8ToCodePage936(xml));
}

// The packed text of the page in a zlib stream that only stores it, every picture's element
// padded to a multiple of 57 bytes (a line of 76 Base64 characters) and starting a line, in
// blocks of whole elements: the text repeats with the pictures, line by line, so that the
// packing of a document squeezes it as the packing of a page would.
QByteArray StoredAligned(const QByteArray& xml)
{
    pugi::xml_document tree;
    TPage::ParseXml(xml, tree);
    int n = 0;
    for (pugi::xml_node picture : tree.document_element().children("TDImg")) {
        picture.attribute("Text").set_value(
            (PictureName() + QString::number(1000 + n)).toUtf8().constData());
        picture.attribute("left").set_value(1000 + 40 * n++);
    }
    const QByteArray text = Utf8ToCodePage936(TPage::XmlBytes(tree));
    constexpr qsizetype line = 57;
    const auto spaces = [](qsizetype count) {
        return QByteArray((line - count % line) % line, ' ');
    };
    QByteArray stream("\x78\x01", 2), all, block;
    const auto flush = [&](bool last) {
        const qsizetype size = block.size();
        const char header[] = {char(last), char(size & 0xFF), char(size >> 8), char(~size & 0xFF),
                               char((~size >> 8) & 0xFF)};
        stream += QByteArray(header, 5) + block;
        all += block;
        block.clear();
    };
    const QByteArray start = "\t<TDImg ";
    qsizetype at = text.indexOf(start);
    block = text.left(at);
    block += spaces(stream.size() + 5 + block.size());
    const qsizetype end = text.lastIndexOf("</Korvex>");
    while (at < end) {
        qsizetype next = text.indexOf(start, at + 1);
        if (next < 0)
            next = end;
        QByteArray element = text.mid(at, next - at);
        element += spaces(element.size());
        if (block.size() + element.size() > 65535) {
            flush(false);
            block = spaces(5); // after the next block's header
        }
        block += element;
        at = next;
    }
    block += text.mid(end);
    flush(true);
    const uLong adler = adler32(adler32(0, nullptr, 0),
                                reinterpret_cast<const Bytef*>(all.constData()), uInt(all.size()));
    for (int shift = 24; shift >= 0; shift -= 8)
        stream += char((adler >> shift) & 0xFF);
    return Base64Lines(stream);
}

// A page of one point, as a file holds it.
QByteArray PointPage()
{
    THeadlessWindow scratch;
    scratch.Page.Add(new TDPoint(&scratch.Page, 1, 2, 0));
    return scratch.Page.SavePageToString();
}

void WriteFile(const QString& name, const QByteArray& bytes)
{
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes + "\r\n");
}

// Whether each picture of the live page shows its picture (not the placeholder).
std::vector<bool> Shown(const TPage& page)
{
    std::vector<bool> shown;
    for (const TDImg* picture : AllOf<const TDImg>(page))
        shown.push_back(picture->Picture().cacheKey() != TDImg::ErrorPicture().cacheKey());
    return shown;
}

// The size of the image each picture of the live page shows (the scale it was decoded at).
std::vector<QSize> Sizes(const TPage& page)
{
    std::vector<QSize> sizes;
    for (const TDImg* picture : AllOf<const TDImg>(page))
        sizes.push_back(picture->Picture().size());
    return sizes;
}

// The pixels the live page's pictures decoded to: each image once.
qint64 DecodedPixels(const TPage& page)
{
    QSet<qint64> images;
    qint64 pixels = 0;
    for (const TDImg* picture : AllOf<const TDImg>(page)) {
        const QImage& image = picture->Picture();
        if (image.cacheKey() != TDImg::ErrorPicture().cacheKey() &&
            !images.contains(image.cacheKey())) {
            images.insert(image.cacheKey());
            pixels += qint64(image.width()) * image.height();
        }
    }
    return pixels;
}

qsizetype CountOf(const std::vector<bool>& shown, bool value)
{
    return std::ranges::count(shown, value);
}

} // namespace

// The squeezed page as the one page of a page file, as the first or the second page of a
// document, or stored unpacked in a document: it opens (or is switched to) within the budget
// of its file, and every later reading of the page shows the same pictures.
TEST(SqueezedPictures, DecodeWithinTheBudgetOfTheFileAndReadTheSameAgain)
{
    const QByteArray page = PageOf(PaddedFlatTexts(kSide, kPadding, kCopies));
    const QList<QByteArray> sample = PaddedFlatTexts(kSide, kPadding, 1);
    ASSERT_GE(PixelFactor * PackedStreamSize(sample[0]), qint64(kSide) * kSide)
        << "each picture alone is within the budget of its own text";
    const struct {
        const char* what;
        QByteArray file;
        int page; // the squeezed page's index
    } cases[] = {
        {"a page file", Packed(page), 0},
        {"a document whose first page it is",
         PackDocument({{{PictureName(), TPageText::FromPacked(Packed(page))},
                        {QStringLiteral("点"), TPageText::FromPacked(PointPage())}},
                       0}),
         0},
        {"a document whose second page it is",
         PackDocument({{{QStringLiteral("点"), TPageText::FromPacked(PointPage())},
                        {PictureName(), TPageText::FromPacked(Packed(page))}},
                       0}),
         1},
        {"a document whose page is stored unpacked, which the document's packing squeezes",
         PackDocument({{{PictureName(), TPageText::FromPacked(StoredAligned(page))}}, 0}), 0},
    };
    QTemporaryDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString file = dir.filePath(QStringLiteral("课件.kvx"));
        WriteFile(file, c.file);
        const qint64 fileBytes = QFileInfo(file).size();
        ASSERT_LT(fileBytes, 64 << 10);

        THeadlessWindow w;
        ASSERT_TRUE(w.Doc.LoadFromPage(file, true)) << w.Ui.Messages.join('\n').toStdString();
        const auto reach = [&] {
            if (w.Doc.PageOrder().ActiveIndex() != c.page)
                w.Doc.SwitchPage(c.page);
            ASSERT_EQ(Shown(w.Page).size(), std::size_t(kCopies));
        };
        reach();
        const std::vector<bool> opened = Shown(w.Page);
        const std::vector<QSize> sizes = Sizes(w.Page);
        EXPECT_LE(DecodedPixels(w.Page), PixelFloor + PixelFactor * fileBytes);
        EXPECT_GT(CountOf(opened, true), 0);
        EXPECT_GT(CountOf(opened, false), kCopies / 3);
        EXPECT_TRUE(w.Ui.Messages.isEmpty()) << w.Ui.Messages.join('\n').toStdString();

        // Read again from the program's own text: undo (back to the document as opened: the
        // squeezed page again from the file's text when it was not the one opened), redo, a
        // switch to the other page and back.
        const std::vector<std::function<void()>> reads = {
            [&] {
                w.Page.Add(new TDPoint(&w.Page, 3, 4, 0));
                w.History.Restore(-1);
            },
            [&] { w.History.Restore(+1); },
            [&] {
                if (w.Doc.PageOrder().Count() > 1)
                    w.Doc.SwitchPage(1 - c.page);
            },
        };
        for (std::size_t r = 0; r < reads.size(); ++r) {
            SCOPED_TRACE(r);
            reads[r]();
            reach();
            EXPECT_EQ(Shown(w.Page), opened);
            EXPECT_TRUE(Sizes(w.Page) == sizes) << "each picture at the scale it opened at";
        }
        // A copy of a refused picture is refused too, as the page will read it; a copy of a
        // picture shown shows.
        for (const bool show : {false, true}) {
            const std::vector<bool> before = Shown(w.Page);
            const auto at = std::ranges::find(before, show) - before.begin();
            TShapeObj* picture = w.Page.HasObj<TDImg>(int(at) + 1, false);
            ASSERT_TRUE(picture);
            pugi::xml_document scratch;
            picture->XMLWrite(scratch.append_child("Korvex"));
            w.Page.ColoneObj(picture);
            picture->Node = pugi::xml_node();
            EXPECT_EQ(CountOf(Shown(w.Page), show), CountOf(before, show) + 1) << show;
        }
    }
}

// Copies of one text on a page its packing squeezes decode once, whatever their number: all
// show the one image, when the page is opened and after an undo.
TEST(SqueezedPictures, CopiesOfOneTextDecodeOnce)
{
    const QByteArray text = PaddedFlatTexts(kSide, kPadding, 1)[0];
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("课件.kvx"));
    WriteFile(file, PackDocument({{{PictureName(), TPageText::FromPacked(Packed(
                                                       PageOf(QList<QByteArray>(kCopies, text))))}},
                                  0}));
    THeadlessWindow w;
    ASSERT_TRUE(w.Doc.LoadFromPage(file, true));
    for (int read = 0; read < 2; ++read) {
        SCOPED_TRACE(read);
        EXPECT_EQ(Shown(w.Page), std::vector<bool>(kCopies, true));
        EXPECT_EQ(DecodedPixels(w.Page), qint64(kSide) * kSide);
        w.Page.Add(new TDPoint(&w.Page, 3, 4, 0));
        w.History.Restore(-1);
    }
}

// The pictures refused belong to the document opened: an open that fails leaves them refused
// on the page that stays, and a document opened next shows such a picture's text when its own
// budget holds it.
TEST(SqueezedPictures, TheRefusedPicturesAreThoseOfTheDocumentOpen)
{
    const QList<QByteArray> texts = PaddedFlatTexts(kSide, kPadding, kCopies);
    QTemporaryDir dir;
    const QString squeezed = dir.filePath(QStringLiteral("课件.kvx"));
    WriteFile(squeezed, Packed(PageOf(texts)));
    const QString broken = dir.filePath(QStringLiteral("坏.kvx"));
    WriteFile(
        broken,
        PackDocument({{{QStringLiteral("坏"),
                        TPageText::FromPacked(Packed(
                            R"(<Korvex D2D3="2"><TDPoint x="1" ImageIndex="zwei"/></Korvex>)"))}},
                      0}));
    THeadlessWindow w;
    ASSERT_TRUE(w.Doc.LoadFromPage(squeezed, true));
    const std::vector<bool> opened = Shown(w.Page);
    const auto refused = std::ranges::find(opened, false) - opened.begin();
    ASSERT_LT(refused, kCopies);

    EXPECT_FALSE(w.Doc.LoadFromPage(broken, true));
    EXPECT_EQ(Shown(w.Page), opened);

    const QString alone = dir.filePath(QStringLiteral("一张.kvx"));
    WriteFile(alone,
              PackDocument(
                  {{{PictureName(), TPageText::FromPacked(Packed(PageOf({texts[refused]})))}}, 0}));
    ASSERT_TRUE(w.Doc.LoadFromPage(alone, true));
    EXPECT_EQ(Shown(w.Page), std::vector<bool>{true});

    ASSERT_TRUE(w.Doc.LoadFromPage(squeezed, true));
    EXPECT_EQ(Shown(w.Page), opened);
}
