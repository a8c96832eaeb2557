#pragma once
// Pictures that cost far more decoded than stored: a JPEG of one flat shade, arithmetic coded,
// takes about a hundred bytes whatever its size (16384 x 16384 pixels, 768 MB decoded, make
// a picture text of about 200 bytes), and pages of them. Made row by row, so making one
// costs no memory. Also flat pictures padded so that each earns a budget of its own, in
// copies that differ in a few bytes, which the packing of a page squeezes about a thousand
// to one. Header-only, for the tests and the benchmarks.

#include "codec/CodePage.h"
#include "codec/Compressor.h"
#include "model/Page.h"
#include "objects/pictures/Picture.h"
#include "support/HeadlessUi.h"
#include "support/JpegRows.h"
#include "support/PhotoDocuments.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QRandomGenerator>
#include <QSize>

#include <pugixml.hpp>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include <jpeglib.h>

// The JPEG file image of width x height grey pixels of one shade, arithmetic coded.
inline QByteArray FlatJpeg(int width, int height, int shade = 128)
{
    return JpegOfRows(width, height, 1, true, [shade, width](int, JSAMPLE* row) {
        std::fill_n(row, width, static_cast<JSAMPLE>(shade));
    });
}

// The picture text of a flat picture of 16384 x 16384 pixels, made once.
// The picture text of a picture of 8 x 8 pixels whose JPEG image carries about megabytes MB
// of comments (random bytes, different for every seed): a text that costs far more kept than
// its picture.
inline QByteArray LargeTextOfTinyPicture(int megabytes, quint32 seed)
{
    const QByteArray jpeg = FlatJpeg(8, 8);
    QByteArray comments;
    QRandomGenerator random(seed);
    constexpr int kSegment = 65532; // bytes of a comment segment, its length among them
    for (int i = 0; i < megabytes * 16; ++i) {
        QByteArray segment(kSegment, Qt::Uninitialized);
        segment[0] = char(0xFF);
        segment[1] = char(0xFE);
        segment[2] = char((kSegment - 2) >> 8);
        segment[3] = char((kSegment - 2) & 0xFF);
        random.fillRange(reinterpret_cast<quint32*>(segment.data() + 4), (kSegment - 4) / 4);
        comments += segment;
    }
    return StoredPackedText(Base64Lines(jpeg.left(2) + comments + jpeg.mid(2)));
}

inline const QByteArray& FlatPictureText()
{
    static const QByteArray text = CompressString(Base64Lines(FlatJpeg(16384, 16384)));
    return text;
}

// count picture texts of a flat picture of side x side pixels that differ in a few bytes each:
// its JPEG image carries, as a comment, padding random bytes (the same in every copy; a
// multiple of 4, at most 65500) and then the copy's number. The zlib stream of each text only
// stores the Base64 of its image, so each earns a budget of 64 pixels for each of about 4/3
// padding bytes, however flat its picture. Texts shorter than the 32 kB a zlib stream looks
// back (padding up to about 17 kB) are squeezed by the packing of a page of them about a
// thousand to one.
inline QList<QByteArray> PaddedFlatTexts(int side, int padding, int count)
{
    const QByteArray jpeg = FlatJpeg(side, side);
    QByteArray noise(padding, Qt::Uninitialized);
    QRandomGenerator(11).fillRange(reinterpret_cast<quint32*>(noise.data()), padding / 4);
    QList<QByteArray> texts;
    for (int i = 0; i < count; ++i) {
        const QByteArray comment = noise + QByteArray::number(i).rightJustified(8, '0');
        const int length = int(comment.size()) + 2;
        // After the start of image (FF D8), a comment segment (FF FE) of that length.
        const char marker[] = {char(0xFF), char(0xFE), char(length >> 8), char(length & 0xFF)};
        texts << StoredPackedText(
            Base64Lines(jpeg.left(2) + QByteArray(marker, 4) + comment + jpeg.mid(2)));
    }
    return texts;
}

// The plain XML text of a page of pictures that store the given texts, each as large as it
// says (trueSize), shown at shown pixels each, side by side from (20, 20).
inline QByteArray PictureRowXml(const QList<QByteArray>& texts, QSize trueSize, QSize shown)
{
    THeadlessWindow scratch;
    const THistory::TSuspend off(scratch.History);
    for (qsizetype i = 0; i < texts.size(); ++i)
        scratch.Page.Add(new TDImg(&scratch.Page, int(20 + i * (shown.width() + 10)), 20,
                                   QImage(8, 8, QImage::Format_RGB888)));
    pugi::xml_document tree;
    TPage::ParseXml(scratch.Page.SavePageToXmlBytes(), tree);
    qsizetype i = 0;
    for (pugi::xml_node picture : tree.document_element().children("TDImg")) {
        picture.attribute("TrueWidth").set_value(trueSize.width());
        picture.attribute("TrueHeight").set_value(trueSize.height());
        picture.attribute("kx").set_value(double(shown.width()) / trueSize.width());
        picture.attribute("ky").set_value(double(shown.height()) / trueSize.height());
        picture.child("Img").text().set(texts[i++].constData());
    }
    return TPage::XmlBytes(tree);
}

// The packed text, as a file holds it, of a page of eight flat pictures of 16384 x 16384
// pixels shown at 80 x 24 pixels each (the size of the placeholder of a picture that cannot
// be read): about a kilobyte.
inline QByteArray FlatPicturePage()
{
    return CompressString(Utf8ToCodePage936(
        PictureRowXml(QList<QByteArray>(8, FlatPictureText()), {16384, 16384}, {80, 24})));
}
