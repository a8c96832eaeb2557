#include "codec/ShrunkPicture.h"

#include <QBuffer>
#include <QImageReader>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include <png.h>

// libpng reports a fatal error through the error function, which must not return. Ours jumps
// back to the setjmp of the function that drives the library. Those functions hold no object
// with a destructor, so the jump skips no clean-up; the C++ side checks their answer and
// throws.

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

// --- PNG

struct TPngReader {
    png_structp png = nullptr;
    png_infop info = nullptr;
    const QByteArray* bytes = nullptr;
    qsizetype at = 0;
    char message[256] = {};
    int width = 0;
    int height = 0;
    bool interlaced = false;
    bool alpha = false;
    int row = 0;

    explicit TPngReader(const QByteArray& data);
    ~TPngReader() { png_destroy_read_struct(&png, &info, nullptr); }
    TPngReader(const TPngReader&) = delete;
    TPngReader& operator=(const TPngReader&) = delete;
};

void PngFail(png_structp png, png_const_charp message)
{
    auto* reader = static_cast<TPngReader*>(png_get_error_ptr(png));
    std::snprintf(reader->message, sizeof reader->message, "PNG: %s", message);
    png_longjmp(png, 1);
}

void PngQuiet(png_structp, png_const_charp) {}

void PngRead(png_structp png, png_bytep data, png_size_t size)
{
    auto* reader = static_cast<TPngReader*>(png_get_io_ptr(png));
    if (qsizetype(size) > reader->bytes->size() - reader->at)
        png_error(png, "Premature end of PNG file");
    std::memcpy(data, reader->bytes->constData() + reader->at, size);
    reader->at += qsizetype(size);
}

TPngReader::TPngReader(const QByteArray& data) : bytes(&data)
{
    png = png_create_read_struct(PNG_LIBPNG_VER_STRING, this, PngFail, PngQuiet);
    if (png)
        info = png_create_info_struct(png);
}

bool ReadPngHeader(TPngReader& r)
{
    if (setjmp(png_jmpbuf(r.png)))
        return false;
    png_set_read_fn(r.png, &r, PngRead);
    // Our own limit is checked from the header, with its reason.
    png_set_user_limits(r.png, PNG_UINT_31_MAX, PNG_UINT_31_MAX);
    png_read_info(r.png, r.info);
    r.width = int(png_get_image_width(r.png, r.info));
    r.height = int(png_get_image_height(r.png, r.info));
    r.interlaced = png_get_interlace_type(r.png, r.info) != PNG_INTERLACE_NONE;
    r.alpha = (png_get_color_type(r.png, r.info) & PNG_COLOR_MASK_ALPHA) != 0 ||
              png_get_valid(r.png, r.info, PNG_INFO_tRNS) != 0;
    return true;
}

// Reads the rows as 8-bit RGBA into rgba, each then given to the shrinker as premultiplied
// ARGB in line.
bool ReadPngRows(TPngReader& r, TAreaShrinker& shrinker, png_bytep rgba, QRgb* line)
{
    if (setjmp(png_jmpbuf(r.png)))
        return false;
    png_set_expand(r.png); // a palette, grey of fewer bits, a transparent colour
    png_set_scale_16(r.png);
    png_set_gray_to_rgb(r.png);
    if (!r.alpha)
        png_set_filler(r.png, 0xFF, PNG_FILLER_AFTER);
    png_read_update_info(r.png, r.info);
    if (png_get_rowbytes(r.png, r.info) != png_size_t(r.width) * 4)
        png_error(r.png, "unexpected row size");
    for (r.row = 0; r.row < r.height; ++r.row) {
        png_read_row(r.png, rgba, nullptr);
        for (int x = 0; x < r.width; ++x) {
            const png_bytep p = rgba + 4 * x;
            line[x] = qPremultiply(qRgba(p[0], p[1], p[2], p[3]));
        }
        shrinker.AddRow(line);
    }
    // What follows the last row (the end chunk) is not needed.
    return true;
}

bool IsPng(const QByteArray& bytes)
{
    return bytes.startsWith("\x89PNG\r\n\x1A\n");
}

// A PNG that is not interlaced, read a few rows at a time; none for an interlaced one.
std::optional<TShrunkPicture> ReadPngShrunk(const QByteArray& bytes)
{
    TPngReader reader(bytes);
    if (!reader.info)
        Refuse("not enough memory for the picture");
    if (!ReadPngHeader(reader))
        Refuse(reader.message);
    const QSize full(reader.width, reader.height);
    CheckSize(full);
    CheckCodedPixels(full, bytes.size());
    if (reader.interlaced)
        return std::nullopt;
    TAreaShrinker shrinker(full, ShrunkSize(full), reader.alpha);
    std::vector<png_byte> rgba(std::size_t(full.width()) * 4);
    std::vector<QRgb> line(std::size_t(full.width()));
    if (!ReadPngRows(reader, shrinker, rgba.data(), line.data()))
        Refuse(reader.message);
    return TShrunkPicture{shrinker.Image(), full};
}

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

QImage ReadWholeWithQt(QImageReader& reader)
{
    reader.setAllocationLimit(int(MaxWholeReadBytes >> 20));
    if (const QSize size = reader.size(); size.isValid()) {
        CheckSize(size);
        const QImage::Format format = reader.imageFormat();
        const int depth =
            format == QImage::Format_Invalid ? 32 : QImage::toPixelFormat(format).bitsPerPixel();
        const qint64 bytes = qint64(size.width()) * size.height() * std::max(depth, 8) / 8;
        if (bytes > MaxWholeReadBytes)
            Refuse("the picture of " + SizeText(size) + " takes " + std::to_string(bytes >> 20) +
                   " MB to read, more than " + std::to_string(MaxWholeReadBytes >> 20) + " MB");
    }
    QImage image = reader.read();
    if (image.isNull())
        Refuse(reader.errorString().toStdString());
    return image;
}

TShrunkPicture ReadShrunkPicture(const QByteArray& bytes)
{
    if (IsPng(bytes))
        if (std::optional<TShrunkPicture> read = ReadPngShrunk(bytes))
            return *read;
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    if (const QSize size = reader.size(); size.isValid()) {
        CheckSize(size);
        CheckCodedPixels(size, bytes.size());
    }
    const QImage whole = ReadWholeWithQt(reader);
    CheckCodedPixels(whole.size(), bytes.size());
    return {ShrinkPicture(whole), whole.size()};
}
