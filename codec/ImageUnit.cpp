#include "codec/ImageUnit.h"

#include "codec/Compressor.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <jpeglib.h>

// libjpeg reports a fatal error through error_exit, which must not return. Ours jumps back to
// the setjmp of the function that drives the library. Those functions hold no object with a
// destructor, so the jump skips no clean-up; the C++ side checks their answer and throws.

namespace {

constexpr int JpegQuality = 75;
// More scans than any real progressive JPEG has; crafted files with thousands of tiny scans
// would otherwise take minutes to decode.
constexpr int MaxJpegScans = 1000;

struct TJpegErrors {
    jpeg_error_mgr mgr{};
    std::jmp_buf jump{};
    char message[JMSG_LENGTH_MAX] = {};
};

[[noreturn]] void JumpBack(j_common_ptr cinfo)
{
    std::longjmp(reinterpret_cast<TJpegErrors*>(cinfo->err)->jump, 1);
}

void JpegErrorExit(j_common_ptr cinfo)
{
    (*cinfo->err->format_message)(cinfo, reinterpret_cast<TJpegErrors*>(cinfo->err)->message);
    JumpBack(cinfo);
}

// Warnings are about corrupt data the library has worked around (a cut-off file is completed
// in grey): the picture is used, as picture viewers do, and nothing is printed.
void JpegQuiet(j_common_ptr, int) {}

void LimitScans(j_common_ptr cinfo)
{
    auto* reader = reinterpret_cast<j_decompress_ptr>(cinfo);
    if (reader->input_scan_number <= MaxJpegScans)
        return;
    std::snprintf(reinterpret_cast<TJpegErrors*>(cinfo->err)->message, JMSG_LENGTH_MAX,
                  "more than %d scans", MaxJpegScans);
    JumpBack(cinfo);
}

void InitErrors(TJpegErrors& errors)
{
    jpeg_std_error(&errors.mgr);
    errors.mgr.error_exit = JpegErrorExit;
    errors.mgr.emit_message = JpegQuiet;
}

[[noreturn]] void Fail(const TJpegErrors& errors)
{
    throw EPictureError(std::string("JPEG: ") + errors.message);
}

struct TJpegWriter {
    TJpegErrors errors;
    jpeg_compress_struct cinfo{};
    unsigned char* buffer = nullptr;
    unsigned long size = 0;

    TJpegWriter()
    {
        InitErrors(errors);
        cinfo.err = &errors.mgr;
    }
    ~TJpegWriter()
    {
        jpeg_destroy_compress(&cinfo);
        std::free(buffer);
    }
    TJpegWriter(const TJpegWriter&) = delete;
    TJpegWriter& operator=(const TJpegWriter&) = delete;
};

struct TJpegReader {
    TJpegErrors errors;
    jpeg_decompress_struct cinfo{};
    jpeg_progress_mgr progress{};

    TJpegReader()
    {
        InitErrors(errors);
        cinfo.err = &errors.mgr;
        progress.progress_monitor = LimitScans;
    }
    ~TJpegReader() { jpeg_destroy_decompress(&cinfo); }
    TJpegReader(const TJpegReader&) = delete;
    TJpegReader& operator=(const TJpegReader&) = delete;
};

// fullColour keeps the colour of every pixel (no chroma subsampling): thin coloured lines on
// white keep their colour.
bool WriteJpeg(TJpegWriter& w, const QImage& rgb, bool fullColour)
{
    if (setjmp(w.errors.jump))
        return false;
    jpeg_create_compress(&w.cinfo);
    jpeg_mem_dest(&w.cinfo, &w.buffer, &w.size);
    w.cinfo.image_width = JDIMENSION(rgb.width());
    w.cinfo.image_height = JDIMENSION(rgb.height());
    w.cinfo.input_components = 3;
    w.cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&w.cinfo);
    jpeg_set_quality(&w.cinfo, JpegQuality, TRUE);
    if (fullColour)
        for (int c = 0; c < w.cinfo.num_components; ++c)
            w.cinfo.comp_info[c].h_samp_factor = w.cinfo.comp_info[c].v_samp_factor = 1;
    jpeg_start_compress(&w.cinfo, TRUE);
    while (w.cinfo.next_scanline < w.cinfo.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(rgb.constScanLine(int(w.cinfo.next_scanline)));
        jpeg_write_scanlines(&w.cinfo, &row, 1);
    }
    jpeg_finish_compress(&w.cinfo);
    return true;
}

bool ReadJpegHeader(TJpegReader& r, const QByteArray& jpeg)
{
    if (setjmp(r.errors.jump))
        return false;
    jpeg_create_decompress(&r.cinfo);
    r.cinfo.progress = &r.progress;
    jpeg_mem_src(&r.cinfo, reinterpret_cast<const unsigned char*>(jpeg.constData()),
                 static_cast<unsigned long>(jpeg.size()));
    jpeg_read_header(&r.cinfo, TRUE);
    bool cmyk = r.cinfo.jpeg_color_space == JCS_CMYK || r.cinfo.jpeg_color_space == JCS_YCCK;
    r.cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
    return true;
}

// CMYK JPEG files come from Adobe programs, which store the inks inverted.
void CmykToRgb(const JSAMPLE* cmyk, uchar* rgb, JDIMENSION width)
{
    for (JDIMENSION x = 0; x < width; ++x, cmyk += 4, rgb += 3) {
        for (int c = 0; c < 3; ++c)
            rgb[c] = uchar(cmyk[c] * cmyk[3] / 255);
    }
}

bool ReadJpegPixels(TJpegReader& r, QImage& image)
{
    if (setjmp(r.errors.jump))
        return false;
    jpeg_start_decompress(&r.cinfo);
    JSAMPARRAY cmyk = nullptr;
    if (r.cinfo.out_color_space == JCS_CMYK)
        cmyk = (*r.cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&r.cinfo), JPOOL_IMAGE,
                                            r.cinfo.output_width * 4, 1);
    while (r.cinfo.output_scanline < r.cinfo.output_height) {
        uchar* line = image.scanLine(int(r.cinfo.output_scanline));
        JSAMPROW row = cmyk ? cmyk[0] : line;
        jpeg_read_scanlines(&r.cinfo, &row, 1);
        if (cmyk)
            CmykToRgb(cmyk[0], line, r.cinfo.output_width);
    }
    jpeg_finish_decompress(&r.cinfo);
    return true;
}

void CheckPictureSize(qint64 width, qint64 height)
{
    if (width <= MaxPictureSide && height <= MaxPictureSide)
        return;
    throw EPictureError("the picture of " + std::to_string(width) + " x " + std::to_string(height) +
                        " pixels is larger than " + std::to_string(MaxPictureSide) + " x " +
                        std::to_string(MaxPictureSide));
}

QImage OnWhite(const QImage& pic)
{
    QImage out(pic.size(), QImage::Format_RGB32);
    out.fill(Qt::white);
    QPainter painter(&out);
    painter.drawImage(0, 0, pic);
    painter.end();
    return out.convertToFormat(QImage::Format_RGB888);
}

QImage ReadWithQt(const QString& fileName, const char* format)
{
    QImageReader reader(fileName, format);
    reader.setAutoDetectImageFormat(false);
    reader.setAllocationLimit(MaxPictureSide / 1024 * MaxPictureSide / 1024 * 4);
    if (reader.size().isValid())
        CheckPictureSize(reader.size().width(), reader.size().height());
    QImage image = reader.read();
    if (image.isNull())
        throw EPictureError(reader.errorString().toStdString());
    return image;
}

QByteArray ReadFile(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EPictureError(file.errorString().toStdString());
    return file.readAll();
}

thread_local TSharedPixelFloor* SharedPixelFloor = nullptr;

// A picture text that may not decode to its picture's size: refused for its budget, unlike
// a damaged one.
struct EBeyondBudget : EPictureError {
    using EPictureError::EPictureError;
};

[[noreturn]] void Refuse(qint64 width, qint64 height, qint64 allowed)
{
    throw EBeyondBudget("the picture of " + std::to_string(width) + " x " + std::to_string(height) +
                        " pixels is more than its stored text may decode to (" +
                        std::to_string(allowed) + " pixels)");
}

// Admits a picture of width x height pixels decoded from a picture text whose own share is
// own: without a shared floor within PixelBudget, with one as the floor admits it. Throws
// EPictureError beyond that.
void AdmitPixels(qint64 width, qint64 height, qint64 own)
{
    if (TSharedPixelFloor* floor = SharedPixelFloor) {
        floor->Admit(width, height, own);
        return;
    }
    const qint64 allowed = std::max(PixelFloor, own);
    if (width * height > allowed)
        Refuse(width, height, allowed);
}

// The picture of a JPEG file image; with a share (not negative) of pixels, only when
// AdmitPixels admits its size, before anything is decoded.
QImage Decode(const QByteArray& jpeg, qint64 share)
{
    TJpegReader reader;
    if (!ReadJpegHeader(reader, jpeg))
        Fail(reader.errors);
    CheckPictureSize(reader.cinfo.image_width, reader.cinfo.image_height);
    if (share >= 0)
        AdmitPixels(reader.cinfo.image_width, reader.cinfo.image_height, share);
    QImage image(int(reader.cinfo.image_width), int(reader.cinfo.image_height),
                 QImage::Format_RGB888);
    if (image.isNull())
        throw EPictureError("not enough memory for the picture");
    if (!ReadJpegPixels(reader, image))
        Fail(reader.errors);
    return image;
}

} // namespace

QByteArray TImgStr::EncodeJpeg(const QImage& pic)
{
    if (pic.isNull())
        throw EPictureError("an empty picture cannot be saved as JPEG");
    const QImage rgb =
        pic.hasAlphaChannel() ? OnWhite(pic) : pic.convertToFormat(QImage::Format_RGB888);
    TJpegWriter writer;
    if (!WriteJpeg(writer, rgb, pic.hasAlphaChannel()))
        Fail(writer.errors);
    return QByteArray(reinterpret_cast<const char*>(writer.buffer), qsizetype(writer.size));
}

bool TRefusedPictures::Contains(const QByteArray& text) const
{
    const auto it = FHashes.find(text.size());
    return it != FHashes.end() && std::ranges::find(it->second, Hash(text)) != it->second.end();
}

void TRefusedPictures::Add(const QByteArray& text)
{
    if (!Contains(text))
        FHashes[text.size()].push_back(Hash(text));
}

std::size_t TRefusedPictures::Hash(const QByteArray& text)
{
    return qHash(text, 0);
}

TSharedPixelFloor::TSharedPixelFloor(TRefusedPictures* refused, qint64 pool)
    : FPool(pool), FRefused(refused), FOutermost(SharedPixelFloor == nullptr)
{
    if (FOutermost)
        SharedPixelFloor = this;
}

TSharedPixelFloor::~TSharedPixelFloor()
{
    if (FOutermost)
        SharedPixelFloor = nullptr;
}

void TSharedPixelFloor::Admit(qint64 width, qint64 height, qint64 own)
{
    const qint64 share = FPool == NoPixelPool ? own : std::min(own, FPool);
    const qint64 pixels = width * height;
    if (pixels > share + FLeft)
        Refuse(width, height, share + FLeft);
    const qint64 fromShare = std::min(pixels, share);
    if (FPool != NoPixelPool)
        FPool -= fromShare;
    FLeft -= pixels - fromShare;
}

QImage TImgStr::DecodeJpeg(const QByteArray& jpeg)
{
    return Decode(jpeg, -1);
}

QByteArray TImgStr::PicToJpegStr(const QImage& Pic)
{
    return CompressString(Base64Lines(EncodeJpeg(Pic)));
}

QImage TImgStr::JpegStrToPic(const QByteArray& JpegStr)
{
    const auto decode = [&JpegStr] {
        const qint64 share = PixelFactor * PackedStreamSize(JpegStr);
        return Decode(Base64Decode(DecompressString(JpegStr)), share);
    };
    TSharedPixelFloor* floor = SharedPixelFloor;
    if (!floor)
        return decode();
    if (floor->FRefused && floor->FRefused->Contains(JpegStr))
        throw EPictureError("the picture's stored text was refused before for its budget");
    if (const auto it = floor->FDecoded.constFind(JpegStr); it != floor->FDecoded.cend())
        return *it;
    const auto remember = [floor, &JpegStr] {
        if (floor->FRefused)
            floor->FRefused->Add(JpegStr);
    };
    try {
        QImage image = decode();
        floor->FDecoded.insert(JpegStr, image);
        return image;
    } catch (const EBeyondBudget&) {
        remember();
        throw;
    } catch (const EPackedTextTooBig&) {
        remember();
        throw;
    }
}

QByteArray TImgStr::PicToAlphaStr(const QImage& Pic)
{
    if (Pic.isNull() || !Pic.hasAlphaChannel())
        return {};
    const QImage argb = Pic.convertToFormat(QImage::Format_ARGB32);
    QByteArray alpha(qsizetype(argb.width()) * argb.height(), Qt::Uninitialized);
    bool opaque = true;
    char* out = alpha.data();
    for (int y = 0; y < argb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x) {
            const int a = qAlpha(line[x]);
            opaque = opaque && a == 255;
            *out++ = char(a);
        }
    }
    return opaque ? QByteArray() : CompressString(alpha);
}

QImage TImgStr::AlphaStrToPic(const QImage& OnWhite, const QByteArray& AlphaStr)
{
    const qsizetype pixels = qsizetype(OnWhite.width()) * OnWhite.height();
    if (pixels == 0)
        throw EPackedTextError("no opacity for a picture of this size");
    const QByteArray alpha = DecompressString(AlphaStr, pixels);
    if (alpha.size() != pixels)
        throw EPackedTextError("the opacity does not match the picture's size");
    const QImage rgb = OnWhite.convertToFormat(QImage::Format_RGB32);
    QImage image(rgb.size(), QImage::Format_ARGB32_Premultiplied);
    const auto* in = reinterpret_cast<const uchar*>(alpha.constData());
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* from = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        auto* to = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < rgb.width(); ++x) {
            const int a = *in++;
            // Drawn on white, a channel c of opacity a became c + 255 - a (premultiplied).
            const auto channel = [a](int v) { return std::clamp(v + a - 255, 0, a); };
            to[x] =
                qRgba(channel(qRed(from[x])), channel(qGreen(from[x])), channel(qBlue(from[x])), a);
        }
    }
    return image;
}

std::optional<QImage> TImgStr::LoadPictureFromFile(const QString& FileName)
{
    const QFileInfo info(FileName);
    if (!info.isFile())
        return std::nullopt;
    const QString ending = info.suffix().toLower();
    if (ending == QLatin1String("bmp"))
        return ReadWithQt(FileName, "bmp");
    if (ending == QLatin1String("ico"))
        return OnWhite(ReadWithQt(FileName, "ico"));
    if (ending == QLatin1String("jpg") || ending == QLatin1String("jpeg"))
        return DecodeJpeg(ReadFile(FileName));
    return std::nullopt; // .wmf, .emf and every other ending
}

QString PictureLoadErrorText(const QString& fileName, const QString& message)
{
    return QStringLiteral("装载图象文件") + fileName + QStringLiteral("出错:") + message;
}

QString PictureLoadErrorCaption()
{
    return QStringLiteral("程序跳出");
}
