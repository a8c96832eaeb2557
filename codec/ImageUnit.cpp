#include "codec/ImageUnit.h"

#include "codec/Compressor.h"
#include "codec/ShrunkPicture.h"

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
// After jpeglib.h, which it needs.
#include <jerror.h>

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
    // The file must hold its whole picture (a file inserted or pasted): one cut short fails.
    bool whole = false;
    // The data ended before the library was done with it (it then reads an end marker).
    bool ended = false;
    // The components the scans read so far code (bit i: component i), and the last scan noted.
    unsigned scanned = 0;
    int noted = 0;
};

[[noreturn]] void JumpBack(j_common_ptr cinfo)
{
    std::longjmp(reinterpret_cast<TJpegErrors*>(cinfo->err)->jump, 1);
}

// The message of a file cut short: "Premature end of JPEG file".
void SayCutShort(j_common_ptr cinfo)
{
    cinfo->err->msg_code = JWRN_JPEG_EOF;
    (*cinfo->err->format_message)(cinfo, reinterpret_cast<TJpegErrors*>(cinfo->err)->message);
}

void JpegErrorExit(j_common_ptr cinfo)
{
    auto* errors = reinterpret_cast<TJpegErrors*>(cinfo->err);
    // A whole file whose data ended fails for that, whatever failed then (a marker cut in two).
    if (errors->whole && errors->ended)
        SayCutShort(cinfo);
    else
        (*cinfo->err->format_message)(cinfo, errors->message);
    JumpBack(cinfo);
}

// Warnings are about corrupt data the library has worked around (a cut-off file is completed
// in grey): the picture is used, as picture viewers do, and nothing is printed.
void JpegQuiet(j_common_ptr, int) {}

// A file that must hold its whole picture is damaged when its data ends before its picture
// does (an interrupted copy): the library would complete it in grey. Its data ending (where
// the library reads an end marker instead) is that only when picture data is missing, which
// the reading itself shows: once the data ended, anything the library works around (a scan
// that runs into the end, a restart marker missing, a code that does not decode) means that
// it needed more. Before that, a scan whose data runs into a marker or misses a restart
// marker lacks data too (a file cut short and closed again). An arithmetic-coded scan takes
// zeros past its data, as it may at its true end, so an arithmetic-coded file whose data ends
// before its end marker cannot be told from one cut short, and counts as one. A Huffman-coded
// file whose data ends after its last scan may still lack later scans: AllScansArrived
// judges that once the scans are read.
void JpegWholeOnly(j_common_ptr cinfo, int level)
{
    auto* errors = reinterpret_cast<TJpegErrors*>(cinfo->err);
    if (level >= 0)
        return;
    if (cinfo->err->msg_code != JWRN_JPEG_EOF) {
        const int code = cinfo->err->msg_code;
        if (errors->ended || code == JWRN_HIT_MARKER || code == JWRN_MUST_RESYNC)
            JpegErrorExit(cinfo);
        return;
    }
    errors->ended = true;
    if (cinfo->is_decompressor && reinterpret_cast<j_decompress_ptr>(cinfo)->arith_code)
        JpegErrorExit(cinfo);
}

// Notes the components of the scan the library reads, once a scan.
void NoteScan(const jpeg_decompress_struct& cinfo, TJpegErrors& errors)
{
    if (cinfo.input_scan_number == errors.noted)
        return;
    errors.noted = cinfo.input_scan_number;
    for (int i = 0; i < cinfo.comps_in_scan; ++i)
        errors.scanned |= 1u << cinfo.cur_comp_info[i]->component_index;
}

// Whether every scan the frame needs arrived. A sequential frame codes each component in one
// scan: each must have been read, with its end marker or without. A progressive frame may end
// after any scan, each adding to what the scans before it gave, so with its end marker it is
// whole, and without it only when nothing more could follow: every coefficient of every
// component has all its bits. (The scans read ran to their end: a scan cut short fails while
// it is read.)
bool AllScansArrived(const jpeg_decompress_struct& cinfo, const TJpegErrors& errors)
{
    if (!cinfo.progressive_mode)
        return errors.scanned == (1u << cinfo.num_components) - 1;
    for (int c = 0; c < cinfo.num_components; ++c)
        for (int k = 0; k < DCTSIZE2; ++k)
            if (cinfo.coef_bits[c][k] != 0)
                return false;
    return true;
}

// Called by the library as it reads: notes each scan, and refuses a file of more scans than
// any real one has.
void WatchScans(j_common_ptr cinfo)
{
    auto* reader = reinterpret_cast<j_decompress_ptr>(cinfo);
    auto* errors = reinterpret_cast<TJpegErrors*>(cinfo->err);
    if (reader->input_scan_number > MaxJpegScans) {
        std::snprintf(errors->message, JMSG_LENGTH_MAX, "more than %d scans", MaxJpegScans);
        JumpBack(cinfo);
    }
    NoteScan(*reader, *errors);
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
    // What the coefficients of a file of several scans take while it is read (0 for one scan).
    qint64 coefficientBytes = 0;

    explicit TJpegReader(bool whole = false)
    {
        InitErrors(errors);
        errors.whole = whole;
        if (whole)
            errors.mgr.emit_message = JpegWholeOnly;
        cinfo.err = &errors.mgr;
        progress.progress_monitor = WatchScans;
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
    NoteScan(r.cinfo, r.errors);
    bool cmyk = r.cinfo.jpeg_color_space == JCS_CMYK || r.cinfo.jpeg_color_space == JCS_YCCK;
    r.cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
    // A file of several scans (progressive, or a scan for each component) is held as the
    // coefficients of its whole picture until its last scan is read, whatever the scale.
    r.coefficientBytes = 0;
    if (jpeg_has_multiple_scans(&r.cinfo))
        for (int c = 0; c < r.cinfo.num_components; ++c) {
            const jpeg_component_info& component = r.cinfo.comp_info[c];
            const auto roundUp = [](JDIMENSION blocks, int factor) {
                return (qint64(blocks) + factor - 1) / factor * factor;
            };
            r.coefficientBytes += roundUp(component.width_in_blocks, component.h_samp_factor) *
                                  roundUp(component.height_in_blocks, component.v_samp_factor) *
                                  qint64(sizeof(JBLOCK));
        }
    return true;
}

// Sets the scale the picture is decoded at and works out the size it decodes to.
bool ScaleTo(TJpegReader& r, int eighths)
{
    if (setjmp(r.errors.jump))
        return false;
    r.cinfo.scale_num = unsigned(std::clamp(eighths, 1, 8));
    r.cinfo.scale_denom = 8;
    jpeg_calc_output_dimensions(&r.cinfo);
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
    // (A file of several scans read them all before its first row; a file of one, whose data
    // may end only now, codes every component in it.)
    if (r.errors.whole && (r.errors.ended || !r.cinfo.progressive_mode) &&
        !AllScansArrived(r.cinfo, r.errors)) {
        SayCutShort(reinterpret_cast<j_common_ptr>(&r.cinfo));
        return false;
    }
    jpeg_finish_decompress(&r.cinfo);
    return true;
}

void CheckDecodeMemory(const TJpegReader& r, qsizetype jpegBytes)
{
    const qint64 budget = CoefficientBudget(jpegBytes);
    if (r.coefficientBytes <= budget)
        return;
    throw EPictureError("the picture of " + std::to_string(r.cinfo.image_width) + " x " +
                        std::to_string(r.cinfo.image_height) +
                        " pixels is stored in several scans, and reading them takes " +
                        std::to_string(r.coefficientBytes >> 20) + " MB, more than " +
                        std::to_string(budget >> 20) + " MB");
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
    return ReadWholeWithQt(reader);
}

QByteArray ReadFile(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EPictureError(file.errorString().toStdString());
    return file.readAll();
}

thread_local TSharedPixelFloor* SharedPixelFloor = nullptr;

[[noreturn]] void Refuse(qint64 width, qint64 height, qint64 allowed)
{
    throw EPictureBeyondBudget("the picture of " + std::to_string(width) + " x " +
                               std::to_string(height) +
                               " pixels is more than its stored text may decode to (" +
                               std::to_string(allowed) + " pixels)");
}

// The picture of a JPEG file image at eighths / 8 of its size; with a stream size (not
// negative), only when AdmitScale admits its full size, before anything is decoded. whole:
// a file cut short is damaged, not completed in grey.
QImage Decode(const QByteArray& jpeg, int eighths, qint64 stream, bool whole = false)
{
    TJpegReader reader(whole);
    if (!ReadJpegHeader(reader, jpeg))
        Fail(reader.errors);
    CheckPictureSize(reader.cinfo.image_width, reader.cinfo.image_height);
    if (stream >= 0)
        AdmitScale({int(reader.cinfo.image_width), int(reader.cinfo.image_height)}, stream, 8, 8);
    CheckDecodeMemory(reader, jpeg.size());
    if (!ScaleTo(reader, eighths))
        Fail(reader.errors);
    QImage image(int(reader.cinfo.output_width), int(reader.cinfo.output_height),
                 QImage::Format_RGB888);
    if (image.isNull())
        throw EPictureError("not enough memory for the picture");
    if (!ReadJpegPixels(reader, image))
        Fail(reader.errors);
    return image;
}

// The size of the picture from the header of a JPEG file image (whole: a file cut short in
// its header fails as one).
QSize HeaderSize(const QByteArray& jpeg, bool whole)
{
    TJpegReader reader(whole);
    if (!ReadJpegHeader(reader, jpeg))
        Fail(reader.errors);
    CheckPictureSize(reader.cinfo.image_width, reader.cinfo.image_height);
    return {int(reader.cinfo.image_width), int(reader.cinfo.image_height)};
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

int TRefusedPictures::LimitOf(const QByteArray& text) const
{
    const auto it = FTexts.find(text.size());
    if (it == FTexts.end())
        return 8;
    const std::size_t hash = Hash(text);
    const auto found = std::ranges::find(it->second, hash, &TText::Hash);
    return found == it->second.end() ? 8 : found->Eighths;
}

void TRefusedPictures::Limit(const QByteArray& text, int eighths)
{
    std::vector<TText>& texts = FTexts[text.size()];
    const std::size_t hash = Hash(text);
    const auto found = std::ranges::find(texts, hash, &TText::Hash);
    if (found == texts.end())
        texts.push_back({hash, eighths});
    else
        found->Eighths = std::min(found->Eighths, eighths);
}

std::size_t TRefusedPictures::Hash(const QByteArray& text)
{
    return qHash(text, 0);
}

TSharedPixelFloor::TSharedPixelFloor(TRefusedPictures* refused, qint64 pool)
    : FDecoded{PixelFloor, pool}, FCoded{CodedPixelFloor,
                                         pool == NoPixelPool
                                             ? NoPixelPool
                                             : pool / PixelFactor * CodedPixelFactor},
      FRefused(refused), FOutermost(SharedPixelFloor == nullptr)
{
    static quint64 serials = 0;
    FSerial = ++serials;
    if (FOutermost)
        SharedPixelFloor = this;
}

TSharedPixelFloor::~TSharedPixelFloor()
{
    if (FOutermost)
        SharedPixelFloor = nullptr;
}

TSharedPixelFloor* TSharedPixelFloor::Current()
{
    return SharedPixelFloor;
}

bool TSharedPixelFloor::TAllowance::Fits(qint64 pixels, qint64 own) const
{
    const qint64 share = Pool == NoPixelPool ? own : std::min(own, Pool);
    return pixels <= share + Left;
}

void TSharedPixelFloor::TAllowance::Take(qint64 pixels, qint64 own)
{
    const qint64 fromShare = std::min(pixels, Pool == NoPixelPool ? own : std::min(own, Pool));
    if (Pool != NoPixelPool)
        Pool -= fromShare;
    Left = std::max<qint64>(0, Left - (pixels - fromShare));
}

bool TSharedPixelFloor::TakeMore(qint64 pixels)
{
    if (!FDecoded.Fits(pixels, 0))
        return false;
    FDecoded.Take(pixels, 0);
    return true;
}

int AdmitScale(QSize full, qint64 streamBytes, int wish, int lowest)
{
    const qint64 coded = qint64(full.width()) * full.height();
    const qint64 own = PixelFactor * streamBytes;
    const qint64 codedOwn = CodedPixelFactor * streamBytes;
    TSharedPixelFloor* floor = SharedPixelFloor;
    if (floor ? !floor->FCoded.Fits(coded, codedOwn) : coded > CodedPixelBudget(streamBytes))
        Refuse(full.width(), full.height(),
               floor ? codedOwn + floor->FCoded.Left : CodedPixelBudget(streamBytes));
    for (int eighths = wish; eighths >= lowest; --eighths) {
        const qint64 pixels = ScaledPixels(full, eighths);
        if (!floor && pixels <= PixelBudget(streamBytes))
            return eighths;
        if (floor && floor->FDecoded.Fits(pixels, own)) {
            // A refused picture costs nothing of either floor.
            floor->FCoded.Take(coded, codedOwn);
            floor->FDecoded.Take(pixels, own);
            return eighths;
        }
    }
    Refuse(full.width(), full.height(),
           floor ? own + floor->FDecoded.Left : PixelBudget(streamBytes));
}

QSize ScaledSize(QSize full, int eighths)
{
    const int e = std::clamp(eighths, 1, 8);
    return {(full.width() * e + 7) / 8, (full.height() * e + 7) / 8};
}

qint64 ScaledPixels(QSize full, int eighths)
{
    const QSize at = ScaledSize(full, eighths);
    return qint64(at.width()) * at.height();
}

int EighthsFor(QSize full, QSize wanted)
{
    const int w = std::min(std::max(wanted.width(), 1), MaxDecodedSide);
    const int h = std::min(std::max(wanted.height(), 1), MaxDecodedSide);
    int e = 1;
    while (e < 8) {
        const QSize at = ScaledSize(full, e);
        if (at.width() >= w && at.height() >= h)
            break;
        const QSize next = ScaledSize(full, e + 1);
        if (next.width() > MaxDecodedSide || next.height() > MaxDecodedSide)
            break;
        ++e;
    }
    return e;
}

QImage TImgStr::DecodeJpeg(const QByteArray& jpeg, int eighths)
{
    return Decode(jpeg, eighths, -1);
}

QSize TImgStr::JpegSize(const QByteArray& jpeg)
{
    return HeaderSize(jpeg, false);
}

QByteArray TImgStr::PicToJpegStr(const QImage& Pic)
{
    return CompressString(Base64Lines(EncodeJpeg(Pic)));
}

QImage TImgStr::JpegStrToPic(const QByteArray& JpegStr)
{
    const auto decode = [&JpegStr] {
        return Decode(Base64Decode(DecompressString(JpegStr)), 8, PackedStreamSize(JpegStr));
    };
    TSharedPixelFloor* floor = SharedPixelFloor;
    if (!floor)
        return decode();
    if (floor->FRefused && floor->FRefused->Contains(JpegStr))
        throw EPictureError("the picture's stored text was refused before for its budget");
    if (const auto it = floor->FDecodedImages.constFind(JpegStr);
        it != floor->FDecodedImages.cend())
        return *it;
    const auto remember = [floor, &JpegStr] {
        if (floor->FRefused)
            floor->FRefused->Add(JpegStr);
    };
    try {
        QImage image = decode();
        floor->FDecodedImages.insert(JpegStr, image);
        return image;
    } catch (const EPictureBeyondBudget&) {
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
    return AlphaStrToPic(OnWhite, OnWhite.size(), AlphaStr);
}

QImage TImgStr::AlphaStrToPic(const QImage& OnWhite, QSize full, const QByteArray& AlphaStr)
{
    const qsizetype pixels = qsizetype(full.width()) * full.height();
    const int width = OnWhite.width(), height = OnWhite.height();
    if (pixels == 0 || width == 0 || height == 0 || width > full.width() || height > full.height())
        throw EPackedTextError("no opacity for a picture of this size");
    // Read a row at a time in 24-bit RGB, as pictures are decoded, without a copy of them.
    const QImage rgb = OnWhite.format() == QImage::Format_RGB888
                           ? OnWhite
                           : OnWhite.convertToFormat(QImage::Format_RGB888);
    QImage image(rgb.size(), QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        throw EPictureError("not enough memory for the picture");
    // The stored opacities are averaged over the stored pixels each pixel of the picture
    // covers: column x of a stored row falls on column x * width / full width.
    std::vector<int> column(std::size_t(full.width()));
    std::vector<quint32> columnCount(std::size_t(width), 0);
    for (int x = 0; x < full.width(); ++x) {
        column[std::size_t(x)] = int(qint64(x) * width / full.width());
        ++columnCount[std::size_t(column[std::size_t(x)])];
    }
    std::vector<quint64> sums(std::size_t(width), 0);
    int rowsSummed = 0; // stored rows in sums
    int at = 0;         // the picture's row they fall on
    const auto finish = [&] {
        const uchar* from = rgb.constScanLine(at);
        auto* to = reinterpret_cast<QRgb*>(image.scanLine(at));
        for (int x = 0; x < width; ++x, from += 3) {
            const quint64 count = quint64(columnCount[std::size_t(x)]) * quint64(rowsSummed);
            const int a = int((sums[std::size_t(x)] + count / 2) / count);
            // Drawn on white, a channel c of opacity a became c + 255 - a (premultiplied).
            const auto channel = [a](int v) { return std::clamp(v + a - 255, 0, a); };
            to[x] = qRgba(channel(from[0]), channel(from[1]), channel(from[2]), a);
        }
        std::ranges::fill(sums, 0);
        rowsSummed = 0;
    };
    qsizetype taken = 0;
    const qsizetype unpacked =
        DecompressParts(AlphaStr, pixels, [&](const char* bytes, qsizetype size) {
            for (qsizetype i = 0; i < size && taken < pixels; ++i, ++taken) {
                const int x = int(taken % full.width());
                const int y = int(taken / full.width());
                if (x == 0) {
                    const int row = int(qint64(y) * height / full.height());
                    if (row != at && rowsSummed > 0)
                        finish();
                    at = row;
                    ++rowsSummed;
                }
                sums[std::size_t(column[std::size_t(x)])] += uchar(bytes[i]);
            }
        });
    if (unpacked != pixels)
        throw EPackedTextError("the opacity does not match the picture's size");
    finish();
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
        return Decode(ReadFile(FileName), 8, -1, true);
    return std::nullopt; // .wmf, .emf and every other ending
}

namespace {

// Larger than any photo: what a file of the JPEG pixels of the largest picture takes.
constexpr qint64 kMaxJpegBytes = qint64(MaxPictureSide) * MaxPictureSide;
const char* const kJpegTooLarge = "the file is larger than a picture may be";

} // namespace

QByteArray TImgStr::JpegToStr(const QByteArray& jpeg, QSize* size)
{
    if (jpeg.size() > kMaxJpegBytes)
        throw EPictureError(kJpegTooLarge);
    const QSize full = HeaderSize(jpeg, true);
    QByteArray text = CompressString(Base64Lines(jpeg));
    // Refused for the budgets of its text as a read of the text refuses it (its coded pixels,
    // or its pixels even at an eighth), before anything is decoded.
    AdmitScale(full, PackedStreamSize(text), 1);
    // Decoded whole once, at an eighth (what costs is reading its data, not the pixels), so
    // that a file cut short is refused before it becomes a picture text: stored in a document,
    // it would show grey where its data ends.
    Decode(jpeg, 1, -1, true);
    if (size)
        *size = full;
    return text;
}

QByteArray TImgStr::JpegFileToStr(const QString& FileName, QSize* size)
{
    const QFileInfo info(FileName);
    if (!info.isFile())
        throw EPictureError("no such file");
    // Not read at all.
    if (info.size() > kMaxJpegBytes)
        throw EPictureError(kJpegTooLarge);
    return JpegToStr(ReadFile(FileName), size);
}

bool IsJpegImage(const QByteArray& bytes)
{
    return bytes.startsWith("\xFF\xD8\xFF");
}

QString PictureLoadErrorText(const QString& fileName, const QString& message)
{
    return QStringLiteral("装载图象文件") + fileName + QStringLiteral("出错:") + message;
}

QString PictureLoadErrorCaption()
{
    return QStringLiteral("程序跳出");
}

QString UnreadablePictureKindText()
{
    return QStringLiteral("不能读取这种图片文件，请选择 JPG、JPEG、BMP 或 ICO 文件");
}

QString NoPictureFileText()
{
    return QStringLiteral("文件不存在");
}
