#pragma once
// Pictures the teacher brings as images (pasted from the clipboard, a bitmap or an icon
// inserted), kept at the size a view draws them: no view decodes more than MaxDecodedSide
// pixels a side of a picture, so a larger one is shrunk to that once it is read (whole by Qt,
// within MaxWholeReadBytes), each pixel the average of those it covers. Its picture text then holds
// what a read of the document draws, and the budgets a read gives that text admit it: a picture of
// 16384 x 16384 pixels kept at its size in a JPEG text of a few kilobytes (a flat one) would be
// refused for them.
//
// JPEG file images are not read here: their own bytes are their picture text
// (TImgStr::JpegToStr), decoded by eighths at the size a view shows them.

#include "codec/ImageUnit.h"

#include <QByteArray>
#include <QImage>
#include <QSize>

class QImageReader;

// The most a picture file image read whole by Qt may take decoded: an 8000 x 6000 photo takes
// 192 MB; a picture of 16384 x 16384 pixels 1 GB.
constexpr qint64 MaxWholeReadBytes = qint64(256) * 1024 * 1024;

// The size a picture of the full size is kept at: the size a JPEG picture text of that size
// decodes to when shown at its size (by eighths, at most MaxDecodedSide a side; the full size
// itself when it is no larger).
QSize ShrunkSize(QSize full);

// The picture in hand at ShrunkSize of its size; the picture itself when that is its size. It
// has an alpha channel when the picture has one. Costs the memory of the picture it makes and
// a few rows.
QImage ShrinkPicture(const QImage& picture);

// A picture read shrunk, and its own size.
struct TShrunkPicture {
    QImage Image; // at ShrunkSize(Full)
    QSize Full;
};

// Reads a picture file image of any kind Qt reads, told by its bytes (a PNG, a BMP, a GIF,
// ...; not a JPEG, see above), shrunk once it is read. Checked from its header before it is
// decoded: at most MaxPictureSide a side, and its pixels within CodedPixelBudget of its bytes
// (the work of decoding; a picture file image squeezed far beyond what pictures pack to is
// refused, EPictureBeyondBudget). It is read whole by Qt, and refused when that takes more
// than MaxWholeReadBytes with its bytes. Throws EPictureError when it is refused, damaged or cut
// short.
TShrunkPicture ReadShrunkPicture(const QByteArray& bytes);

// Reads the picture of the reader whole: at most MaxPictureSide a side, and MaxWholeReadBytes
// decoded together with the bytes held besides (held: the file image read from, when it is
// in memory). Qt's own limit, which would refuse an 8000 x 6000 photo, is raised to it for
// the read. Throws EPictureError.
QImage ReadWholeWithQt(QImageReader& reader, qint64 held = 0);
