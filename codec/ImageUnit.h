#pragma once
// Pictures as stored text, and pictures read from files.

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QString>

#include <algorithm>
#include <cstddef>
#include <optional>
#include <stdexcept>
#include <unordered_map>
#include <vector>

// A picture that cannot be encoded, decoded or read from its file; what() says why.
struct EPictureError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The largest width and height of a picture read from a document or a file.
constexpr int MaxPictureSide = 16384;

// The budgets of a picture text read from a document. A picture is decoded at the scale it is
// shown at (libjpeg's scaling by eighths, down to an eighth), so its decoded pixels are what
// the view can use; two budgets bound what a stored text may cost:
// - Decoded pixels (memory): a picture text may decode to PixelFactor pixels for each byte of
//   the zlib stream it holds (PackedStreamSize), and always to PixelFloor pixels. A picture
//   beyond it is decoded at a smaller scale, and refused only when even an eighth of it is
//   beyond it. A photo stores a byte for every few pixels and a drawing on white one for a
//   hundred or two, so both show whatever their size.
// - Coded pixels (the time to decode, which every scale spends on the whole picture): a text
//   may hold CodedPixelFactor pixels for each byte of its stream, and always CodedPixelFloor.
//   A flat picture of 16384 x 16384 pixels that packs into a few hundred bytes is refused
//   from its header, before anything is decoded.
constexpr qint64 PixelFloor = qint64(16) * 1024 * 1024;
constexpr qint64 PixelFactor = 64;
constexpr qint64 PixelBudget(qint64 streamBytes)
{
    return std::max(PixelFloor, PixelFactor * streamBytes);
}
constexpr qint64 CodedPixelFloor = qint64(64) * 1024 * 1024;
constexpr qint64 CodedPixelFactor = 4096;
constexpr qint64 CodedPixelBudget(qint64 streamBytes)
{
    return std::max(CodedPixelFloor, CodedPixelFactor * streamBytes);
}
// The largest width and height a picture is decoded to, whatever it is shown at: more than
// any screen shows of it, and a texture every renderer takes.
constexpr int MaxDecodedSide = 4096;
// The most memory the coefficients of a JPEG picture of several scans (a progressive one, or
// one of a scan for each component) may take: the library holds those of its whole picture
// until its last scan is read, at whatever scale it decodes (two bytes a coefficient, three
// to six bytes a pixel: a photo of 48 million pixels takes 144 MB with its colours at half
// resolution, 288 MB with them whole). CoefficientFactor bytes for each byte of the JPEG file
// image, at least CoefficientFloor and at most CoefficientCeiling: a photo stores a byte for
// a few of its coefficients, a file made to claim a large picture few.
constexpr qint64 CoefficientFloor = qint64(256) * 1024 * 1024;
constexpr qint64 CoefficientCeiling = qint64(384) * 1024 * 1024;
constexpr qint64 CoefficientFactor = 64;
constexpr qint64 CoefficientBudget(qint64 jpegBytes)
{
    return std::clamp(CoefficientFactor * jpegBytes, CoefficientFloor, CoefficientCeiling);
}
// The size libjpeg decodes a picture of the size to at eighths / 8 (rounded up), and its
// pixels.
QSize ScaledSize(QSize full, int eighths);
qint64 ScaledPixels(QSize full, int eighths);
// The smallest scale in eighths (1 to 8) at which a picture of the full size shows at the
// wanted size without enlarging, within MaxDecodedSide (an empty wanted size: an eighth).
int EighthsFor(QSize full, QSize wanted);

// The picture texts that page reads refused for their budget (more pixels, or more unpacked
// text, than they were given) or decoded smaller than they were shown for it, remembered by
// their size and a hash of their bytes, with the largest scale (in eighths) their budget let
// them decode at: 0 for a refused one. A page read that holds one refuses such a text at once,
// without unpacking or decoding it, and decodes a text limited so no larger: a picture as it
// was when its page came from a file, whose budget counts the file's bytes, reads the same
// when the program reads its own text of the page again (an undo, a page switch, a copy of
// the picture), where each picture counts only its own text.
class TRefusedPictures {
public:
    bool Contains(const QByteArray& text) const { return LimitOf(text) == 0; }
    void Add(const QByteArray& text) { Limit(text, 0); }
    // The largest scale the text may decode at: 8 for a text not remembered.
    int LimitOf(const QByteArray& text) const;
    // Remembers that the text may decode at no more than eighths / 8 of its size.
    void Limit(const QByteArray& text, int eighths);
    void Clear() { FTexts.clear(); }

private:
    struct TText {
        std::size_t Hash = 0;
        int Eighths = 0;
    };
    static std::size_t Hash(const QByteArray& text);
    // The texts of each size: a text of no size remembered is not hashed.
    std::unordered_map<qsizetype, std::vector<TText>> FTexts;
};

// No pool of pixels: each picture decodes within its own share and the floor.
constexpr qint64 NoPixelPool = -1;

// A picture text that may not decode to its picture's size: refused for its budget, unlike a
// damaged one.
struct EPictureBeyondBudget : EPictureError {
    using EPictureError::EPictureError;
};

// While one lives on a thread, the picture texts decoded there share one PixelFloor of decoded
// pixels and one CodedPixelFloor of coded pixels: each may take its own share of either (the
// factor times the bytes of its zlib stream), and beyond that only what the pictures before it
// left of the floor. A page read holds one, so that a small page of many pictures each made to
// cost the floor costs the floor once, not once per picture.
//
// A page read from a file's text gives it a pool: PixelFactor decoded pixels (and
// CodedPixelFactor coded ones) for each byte the page takes in the file. Each picture's own
// share is then also taken from what is left of the pool, so pictures whose texts the packing
// of the page or the document squeezed (repeated, or nearly so) share what the file stores of
// them instead of each counting its own text.
//
// A text counts once while it lives, however many pictures show it. With a memory of refused
// texts, a text in it is refused at once, and a text refused for its budget is added to it.
//
// One made while another lives shares the outer one (its floors, pools, memory and texts).
class TSharedPixelFloor {
public:
    // pool: the decoded pixels of the pool (PixelFactor for each byte), or NoPixelPool.
    explicit TSharedPixelFloor(TRefusedPictures* refused = nullptr, qint64 pool = NoPixelPool);
    ~TSharedPixelFloor();
    TSharedPixelFloor(const TSharedPixelFloor&) = delete;
    TSharedPixelFloor& operator=(const TSharedPixelFloor&) = delete;

    // The outermost one living on this thread; null while none lives.
    static TSharedPixelFloor* Current();
    // A number that names this floor among every floor the process made.
    quint64 Serial() const { return FSerial; }
    TRefusedPictures* Refused() const { return FRefused; }

    // What is left of the floor of decoded pixels.
    qint64 Left() const { return FDecoded.Left; }
    // What is left of the pool of decoded pixels; NoPixelPool without one.
    qint64 PoolLeft() const { return FDecoded.Pool; }
    // What is left of the floor of coded pixels.
    qint64 CodedLeft() const { return FCoded.Left; }
    // Takes more decoded pixels for a text counted already (its own share spent) from the
    // floor; false, taking nothing, when they do not fit.
    bool TakeMore(qint64 pixels);

private:
    friend class TImgStr;
    friend int AdmitScale(QSize full, qint64 streamBytes, int wish, int lowest);

    // What is left of a floor, and of a pool from which each text's own share is also taken.
    struct TAllowance {
        qint64 Left = 0;
        qint64 Pool = NoPixelPool;
        // Whether pixels of a text whose own share is own fit: that share (within what is left
        // of the pool) and then the floor.
        bool Fits(qint64 pixels, qint64 own) const;
        // Takes pixels that fit, from the share (and the pool) first.
        void Take(qint64 pixels, qint64 own);
    };

    TAllowance FDecoded;
    TAllowance FCoded;
    TRefusedPictures* FRefused = nullptr;
    QHash<QByteArray, QImage> FDecodedImages;
    quint64 FSerial = 0;
    bool FOutermost = false;
};

// The largest scale, from wish down to lowest (in eighths), at which a picture of the full
// size, from a picture text whose zlib stream holds streamBytes, fits its budgets: those of
// the TSharedPixelFloor living on this thread, which gives up what the picture takes, else
// those of its own text (PixelBudget, CodedPixelBudget). Throws EPictureBeyondBudget when its
// coded pixels do not fit, or its decoded pixels at no scale from wish to lowest do.
int AdmitScale(QSize full, qint64 streamBytes, int wish, int lowest = 1);

class TImgStr {
public:
    // The picture text: the picture as a JPEG file image, Base64 in 76-character lines, packed.
    static QByteArray PicToJpegStr(const QImage& Pic);
    // The picture of a picture text at its full size, 24-bit RGB. Throws EPackedTextError when
    // the text does not unpack (within its budget, PackedTextBudget), EPictureError when the
    // JPEG image is damaged, too large, or has more pixels than its budgets (PixelBudget and
    // CodedPixelBudget of the text's stream, or its shares and what is left of a
    // TSharedPixelFloor and its pools), or is in the floor's memory of refused texts.
    static QImage JpegStrToPic(const QByteArray& JpegStr);
    // The opacity of a picture that has transparent parts, which its JPEG picture text holds
    // drawn on white: one byte a pixel, row by row, packed. Empty for an opaque picture.
    static QByteArray PicToAlphaStr(const QImage& Pic);
    // The picture read from a JPEG picture text (OnWhite) with its opacity given back, the
    // white it was drawn on taken out again. Throws EPackedTextError when the text does not
    // unpack to one byte for every pixel. It may unpack to no more than that, whatever its
    // own size: an opacity packs far better than other text, and costs less than the
    // picture it belongs to, which the picture's size limit already bounds.
    static QImage AlphaStrToPic(const QImage& OnWhite, const QByteArray& AlphaStr);
    // The same for a picture decoded smaller than its full size (full): the opacity, stored at
    // the full size, is unpacked a row at a time and averaged down to the picture's size, so
    // it costs no more memory than the picture.
    static QImage AlphaStrToPic(const QImage& OnWhite, QSize full, const QByteArray& AlphaStr);
    // Reads a picture file told by its ending in any case: .bmp in its own pixel format, .ico
    // drawn on white and .jpg/.jpeg as 24-bit RGB. None when the file does not exist or has
    // another ending; also for .wmf and .emf, as no Windows metafile renderer is at hand.
    // Throws EPictureError for a damaged or too large picture (a bitmap or an icon is read
    // whole, within MaxWholeReadBytes: ReadWholeWithQt), and for a JPEG file cut short.
    static std::optional<QImage> LoadPictureFromFile(const QString& FileName);
    // The picture text of a JPEG file image the teacher brings (a file inserted, the
    // clipboard's image/jpeg): its bytes as they are (nothing is lost to encoding the picture
    // again), Base64 and packed, with the picture's size. Throws EPictureError when it holds
    // no JPEG picture, one larger than MaxPictureSide or beyond the budgets its text has when
    // read (EPictureBeyondBudget, told from its header before anything is decoded), or one cut
    // short: "JPEG: Premature end of JPEG file" when its data ends before every scan its
    // picture needs arrived whole (an interrupted copy). A file that lacks no more than its
    // end marker (FF D9) holds its whole picture, and what follows that marker is not read.
    // A picture text read from a document is not refused for being cut short: it shows what
    // it holds, completed in grey.
    static QByteArray JpegToStr(const QByteArray& jpeg, QSize* size = nullptr);
    // JpegToStr of the bytes of a JPEG file; also throws EPictureError when the file cannot be
    // read.
    static QByteArray JpegFileToStr(const QString& FileName, QSize* size = nullptr);

    // The JPEG file image of a picture at quality 75, 24-bit RGB; transparency is drawn on
    // white, and a picture with transparency keeps the colour of every pixel (no chroma
    // subsampling), so its thin lines keep their colour.
    static QByteArray EncodeJpeg(const QImage& pic);
    // The picture of a JPEG file image as 24-bit RGB, at eighths / 8 of its size (ScaledSize).
    // Throws EPictureError, also for a picture whose scans take more than its CoefficientBudget.
    static QImage DecodeJpeg(const QByteArray& jpeg, int eighths = 8);
    // The size of the picture a JPEG file image holds, from its header. Throws EPictureError
    // when it has none, or a picture larger than MaxPictureSide.
    static QSize JpegSize(const QByteArray& jpeg);
};

// Whether bytes are a JPEG file image (they begin with its start marker).
bool IsJpegImage(const QByteArray& bytes);

// The message text and caption that the window shows when a picture file cannot be loaded.
QString PictureLoadErrorText(const QString& fileName, const QString& message);
QString PictureLoadErrorCaption();
// Why a file cannot be inserted as a picture: a kind of picture file the program does not
// read; no such file.
QString UnreadablePictureKindText();
QString NoPictureFileText();
