#pragma once
// Pictures that cost far more decoded than stored: a JPEG of one flat shade, arithmetic coded,
// takes about a hundred bytes whatever its size (16384 x 16384 pixels, 768 MB decoded, make
// a picture text of about 200 bytes), and pages of them. Made row by row, so making one
// costs no memory. Header-only, for the tests and the benchmarks.

#include "codec/CodePage.h"
#include "codec/Compressor.h"
#include "model/Page.h"
#include "objects/pictures/Picture.h"
#include "support/HeadlessUi.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QSize>

#include <pugixml.hpp>

#include <cstdlib>
#include <vector>

#include <jpeglib.h>

// The JPEG file image of width x height grey pixels of one shade, arithmetic coded.
inline QByteArray FlatJpeg(int width, int height)
{
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr errors{};
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = JDIMENSION(width);
    cinfo.image_height = JDIMENSION(height);
    cinfo.input_components = 1;
    cinfo.in_color_space = JCS_GRAYSCALE;
    jpeg_set_defaults(&cinfo);
    cinfo.arith_code = TRUE;
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<JSAMPLE> row(std::size_t(width), JSAMPLE(128));
    JSAMPROW rows[] = {row.data()};
    while (cinfo.next_scanline < cinfo.image_height)
        jpeg_write_scanlines(&cinfo, rows, 1);
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    const QByteArray jpeg(reinterpret_cast<const char*>(buffer), qsizetype(size));
    std::free(buffer);
    return jpeg;
}

// The picture text of a flat picture of 16384 x 16384 pixels, made once.
inline const QByteArray& FlatPictureText()
{
    static const QByteArray text = CompressString(Base64Lines(FlatJpeg(16384, 16384)));
    return text;
}

// The plain XML text of a page of pictures that store the given texts, each as large as it
// says (trueSize), shown at shown pixels each, side by side from (20, 20).
inline QByteArray PictureRowXml(const QList<QByteArray>& texts, QSize trueSize, QSize shown)
{
    THeadlessWindow scratch;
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
