#include "codec/ShrunkPicture.h"

#include <QBuffer>
#include <QImageReader>

#include <algorithm>
#include <string>
#include <vector>

namespace {

[[noreturn]] void Refuse(const std::string& why)
{
    throw EPictureError(why);
}

std::string SizeText(QSize size)
{
    return std::to_string(size.width()) + " x " + std::to_string(size.height()) + " pixels";
}

void CheckSize(QSize size)
{
    if (size.width() > MaxPictureSide || size.height() > MaxPictureSide)
        Refuse("the picture of " + SizeText(size) + " is larger than " +
               std::to_string(MaxPictureSide) + " x " + std::to_string(MaxPictureSide));
}

// The work of decoding is that of its pixels: a picture file image may hold as many as a
// picture text of as many bytes may (a PNG packs one shade at most about a thousand pixels a
// byte).
void CheckCodedPixels(QSize size, qsizetype bytes)
{
    const qint64 budget = CodedPixelBudget(bytes);
    if (qint64(size.width()) * size.height() > budget)
        throw EPictureBeyondBudget("the picture of " + SizeText(size) + " is more than its " +
                                   std::to_string(bytes) + " bytes may hold (" +
                                   std::to_string(budget) + " pixels)");
}

// Shrinks a picture given a row at a time, top to bottom, as premultiplied ARGB: each pixel of
// the shrunk picture is the average of the parts of the pixels it covers. Along each side, in
// units of 1/(from x to) of it, a pixel of the picture covers `to` units and one of the shrunk
// picture `from`, so each pixel falls on one or two of the shrunk ones; it keeps the sums of
// the shrunk row being filled and of the next, and a row of sums across.
class TAreaShrinker {
public:
    TAreaShrinker(QSize from, QSize to, bool alpha)
        : FFrom(from), FTo(to),
          FImage(to, alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32),
          FColumns(Spans(from.width(), to.width())), FRows(Spans(from.height(), to.height())),
          FLine(std::size_t(to.width()) * 4), FSums{std::vector<quint64>(FLine.size()),
                                                    std::vector<quint64>(FLine.size())}
    {
        if (FImage.isNull())
            Refuse("not enough memory for the picture");
    }

    void AddRow(const QRgb* row)
    {
        std::ranges::fill(FLine, 0);
        for (int x = 0; x < FFrom.width(); ++x) {
            const TSpan& span = FColumns[std::size_t(x)];
            const QRgb p = row[x];
            const quint32 channels[] = {quint32(qAlpha(p)), quint32(qRed(p)), quint32(qGreen(p)),
                                        quint32(qBlue(p))};
            quint32* at = &FLine[std::size_t(span.To) * 4];
            for (int c = 0; c < 4; ++c)
                at[c] += channels[c] * span.First;
            if (span.Second)
                for (int c = 0; c < 4; ++c)
                    at[4 + c] += channels[c] * span.Second;
        }
        const TSpan& span = FRows[std::size_t(FAdded)];
        for (std::size_t i = 0; i < FLine.size(); ++i)
            FSums[0][i] += quint64(FLine[i]) * span.First;
        if (span.Second)
            for (std::size_t i = 0; i < FLine.size(); ++i)
                FSums[1][i] += quint64(FLine[i]) * span.Second;
        ++FAdded;
        if (qint64(FAdded) * FTo.height() >= qint64(FOut + 1) * FFrom.height())
            Finish();
    }

    const QImage& Image() const { return FImage; }

private:
    struct TSpan {
        int To = 0;         // the first shrunk pixel it falls on
        quint32 First = 0;  // the units on it
        quint32 Second = 0; // the units on the next
    };

    static std::vector<TSpan> Spans(int from, int to)
    {
        std::vector<TSpan> spans(static_cast<std::size_t>(from));
        for (int i = 0; i < from; ++i) {
            const qint64 start = qint64(i) * to;
            const int at = int(start / from);
            const qint64 first = std::min(start + to, qint64(at + 1) * from) - start;
            spans[std::size_t(i)] = {at, quint32(first), quint32(to - first)};
        }
        return spans;
    }

    // Writes the shrunk row being filled, and begins the next.
    void Finish()
    {
        const quint64 units = quint64(FFrom.width()) * quint64(FFrom.height());
        auto* out = reinterpret_cast<QRgb*>(FImage.scanLine(FOut));
        const std::vector<quint64>& sums = FSums[0];
        for (int x = 0; x < FTo.width(); ++x) {
            int v[4];
            for (int c = 0; c < 4; ++c)
                v[c] = int((sums[std::size_t(x) * 4 + c] + units / 2) / units);
            out[x] = qRgba(v[1], v[2], v[3], v[0]);
        }
        std::swap(FSums[0], FSums[1]);
        std::ranges::fill(FSums[1], 0);
        ++FOut;
    }

    QSize FFrom, FTo;
    QImage FImage;
    std::vector<TSpan> FColumns, FRows;
    std::vector<quint32> FLine;
    std::vector<quint64> FSums[2];
    int FAdded = 0; // rows given
    int FOut = 0;   // the shrunk row being filled
};

} // namespace

QSize ShrunkSize(QSize full)
{
    return ScaledSize(full, EighthsFor(full, full));
}

QImage ShrinkPicture(const QImage& picture)
{
    const QSize to = ShrunkSize(picture.size());
    if (picture.isNull() || to == picture.size())
        return picture;
    TAreaShrinker shrinker(picture.size(), to, picture.hasAlphaChannel());
    const bool asIs = picture.format() == QImage::Format_ARGB32_Premultiplied ||
                      picture.format() == QImage::Format_RGB32;
    // Other formats are converted a band of rows at a time.
    constexpr int kBand = 64;
    for (int y = 0; y < picture.height(); y += kBand) {
        const int rows = std::min(kBand, picture.height() - y);
        const QImage band = asIs ? QImage()
                                 : picture.copy(0, y, picture.width(), rows)
                                       .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        for (int i = 0; i < rows; ++i)
            shrinker.AddRow(reinterpret_cast<const QRgb*>(asIs ? picture.constScanLine(y + i)
                                                               : band.constScanLine(i)));
    }
    return shrinker.Image();
}

QImage ReadWholeWithQt(QImageReader& reader, qint64 held)
{
    if (const QSize size = reader.size(); size.isValid()) {
        CheckSize(size);
        // Reckoned at 32 bits a pixel whatever the file holds, as Qt's own limit reckons a
        // picture of grey or of a palette (it refuses one beyond it without saying why).
        const qint64 bytes = qint64(size.width()) * size.height() * 4 + held;
        constexpr qint64 kMB = 1024 * 1024;
        if (bytes > MaxWholeReadBytes)
            Refuse("the picture of " + SizeText(size) + " takes " +
                   std::to_string((bytes + kMB - 1) / kMB) + " MB to read, more than " +
                   std::to_string(MaxWholeReadBytes / kMB) + " MB");
    }
    // Qt's limit is the program's: it is raised for this read only.
    const int limit = QImageReader::allocationLimit();
    QImageReader::setAllocationLimit(int(MaxWholeReadBytes >> 20));
    QImage image = reader.read();
    QImageReader::setAllocationLimit(limit);
    if (image.isNull())
        Refuse(reader.errorString().toStdString());
    return image;
}

TShrunkPicture ReadShrunkPicture(const QByteArray& bytes)
{
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    if (const QSize size = reader.size(); size.isValid()) {
        CheckSize(size);
        CheckCodedPixels(size, bytes.size());
    }
    // The bytes are held while the picture is read.
    const QImage whole = ReadWholeWithQt(reader, bytes.size());
    CheckCodedPixels(whole.size(), bytes.size());
    return {ShrinkPicture(whole), whole.size()};
}
