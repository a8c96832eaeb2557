#pragma once
// Pages of photos as large as a lesson of many photos makes them, made cheaply for the tests
// of large files: a picture of random pixels (which no packing makes smaller) is encoded
// once and its picture object stored many times, and the page of them is packed without
// compressing (a zlib stream of stored blocks, which reads as any other), so that only the
// program itself packs at full effort. Header-only, for the model's and the window tests.

#include "codec/CodePage.h"
#include "codec/Compressor.h"
#include "document/Document.h"
#include "document/PageText.h"
#include "model/Page.h"
#include "objects/pictures/Picture.h"
#include "support/HeadlessUi.h"

#include <QFile>
#include <QImage>
#include <QRandomGenerator>

#include <pugixml.hpp>
#include <zlib.h>

// A picture of random pixels, the same for the same seed.
inline QImage RandomPicture(int width, int height, quint32 seed = 1)
{
    QImage picture(width, height, QImage::Format_RGB32);
    QRandomGenerator random(seed);
    for (int y = 0; y < height; ++y)
        random.fillRange(reinterpret_cast<quint32*>(picture.scanLine(y)), qsizetype(width));
    return picture;
}

// The packed text of bytes in a zlib stream that only stores them.
inline QByteArray StoredPackedText(const QByteArray& bytes)
{
    uLongf size = compressBound(uLong(bytes.size()));
    QByteArray stream(qsizetype(size), Qt::Uninitialized);
    if (compress2(reinterpret_cast<Bytef*>(stream.data()), &size,
                  reinterpret_cast<const Bytef*>(bytes.constData()), uLong(bytes.size()),
                  Z_NO_COMPRESSION) != Z_OK)
        return {};
    stream.truncate(qsizetype(size));
    return Base64Lines(stream);
}

// The packed text, as a file holds it, of a page of count picture objects "照片1", "照片2", ...
// that all show picture.
inline TPageText PhotoPageText(const QImage& picture, int count)
{
    THeadlessWindow scratch;
    scratch.Page.Add(new TDImg(&scratch.Page, 10, 10, picture));
    pugi::xml_document tree;
    TPage::ParseXml(scratch.Page.SavePageToXmlBytes(), tree);
    pugi::xml_node root = tree.document_element();
    for (int i = 1; i < count; ++i)
        root.append_copy(root.first_child());
    int number = 0;
    for (pugi::xml_node photo : root.children())
        photo.attribute("Text").set_value(
            QStringLiteral("照片%1").arg(++number).toUtf8().constData());
    return TPageText::FromPacked(StoredPackedText(Utf8ToCodePage936(TPage::XmlBytes(tree))));
}

// Writes the document file of state packed without compressing, as a file of a lesson of
// photos the program saved; false when it cannot be written.
inline bool WriteStoredDocument(const QString& file, const TDocumentState& state)
{
    pugi::xml_document tree;
    WriteDocumentTree(state, tree);
    QFile out(file);
    return out.open(QIODevice::WriteOnly) &&
           out.write(StoredPackedText(Utf8ToCodePage936(TPage::XmlBytes(tree))) + "\r\n") > 0;
}
