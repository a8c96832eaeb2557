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

// The budget of decoded pixels of a picture text. Its size is in the JPEG header, so a
// picture beyond its budget is refused before anything is decoded. A picture text may
// decode to PixelFactor pixels for each byte of the zlib stream it holds (PackedStreamSize),
// and always to PixelFloor pixels: a photo stores a byte for every few pixels and a drawing
// on white one for a few dozen, so either opens whatever its size, while a flat picture of
// 16384 x 16384 pixels (768 MB decoded) that packs into a few hundred bytes does not.
constexpr qint64 PixelFloor = qint64(16) * 1024 * 1024;
constexpr qint64 PixelFactor = 64;
constexpr qint64 PixelBudget(qint64 streamBytes)
{
    return std::max(PixelFloor, PixelFactor * streamBytes);
}
// The picture texts that page reads refused for their budget (more pixels, or more unpacked
// text, than they were given), remembered by their size and a hash of their bytes. A page
// read that holds one refuses such a text at once, without unpacking or decoding it: a
// picture refused when its page came from a file, whose budget counts the file's bytes, stays
// refused when the program reads its own text of the page again (an undo, a page switch, a
// copy of the picture), where each picture counts only its own text.
class TRefusedPictures {
public:
    bool Contains(const QByteArray& text) const;
    void Add(const QByteArray& text);
    void Clear() { FHashes.clear(); }

private:
    static std::size_t Hash(const QByteArray& text);
    // The hashes of the texts of each size: a text of no size remembered is not hashed.
    std::unordered_map<qsizetype, std::vector<std::size_t>> FHashes;
};

// No pool of pixels: each picture decodes within its own share and the floor.
constexpr qint64 NoPixelPool = -1;

// While one lives on a thread, the picture texts decoded there share one PixelFloor: each may
// decode to PixelFactor times the bytes of its zlib stream, and beyond that only to what the
// pictures before it left of the floor. A page read holds one, so that a small page of many
// pictures each made to decode to the floor costs the floor once, not once per picture.
//
// A page read from a file's text gives it a pool: PixelFactor pixels for each byte the page
// takes in the file. Each picture's own share is then also taken from what is left of the
// pool, so pictures whose texts the packing of the page or the document squeezed (repeated,
// or nearly so) share what the file stores of them instead of each counting its own text.
//
// Texts that are the same decode once while it lives: the pictures share the image, and its
// pixels count once. With a memory of refused texts, a text in it is refused at once, and a
// text refused for its budget is added to it.
//
// One made while another lives shares the outer one (its floor, pool, memory and images).
class TSharedPixelFloor {
public:
    explicit TSharedPixelFloor(TRefusedPictures* refused = nullptr, qint64 pool = NoPixelPool);
    ~TSharedPixelFloor();
    TSharedPixelFloor(const TSharedPixelFloor&) = delete;
    TSharedPixelFloor& operator=(const TSharedPixelFloor&) = delete;

    // What is left of the floor.
    qint64 Left() const { return FLeft; }
    // What is left of the pool; NoPixelPool without one.
    qint64 PoolLeft() const { return FPool; }
    // Admits width x height pixels of a picture text whose own share is own, taking them from
    // that share (within what is left of the pool) and then from the floor. Throws
    // EPictureError beyond that.
    void Admit(qint64 width, qint64 height, qint64 own);

private:
    friend class TImgStr;

    qint64 FLeft = PixelFloor;
    qint64 FPool = NoPixelPool;
    TRefusedPictures* FRefused = nullptr;
    QHash<QByteArray, QImage> FDecoded;
    bool FOutermost = false;
};

class TImgStr {
public:
    // The picture text: the picture as a JPEG file image, Base64 in 76-character lines, packed.
    static QByteArray PicToJpegStr(const QImage& Pic);
    // The picture of a picture text, 24-bit RGB. Throws EPackedTextError when the text does not
    // unpack (within its budget, PackedTextBudget), EPictureError when the JPEG image is
    // damaged, too large, or has more pixels than its budget (PixelBudget of the text's
    // stream, or its share and what is left of a TSharedPixelFloor and its pool), or is in
    // the floor's memory of refused texts.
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
    // Reads a picture file told by its ending in any case: .bmp in its own pixel format, .ico
    // drawn on white and .jpg/.jpeg as 24-bit RGB. None when the file does not exist or has
    // another ending; also for .wmf and .emf, as no Windows metafile renderer is at hand.
    // Throws EPictureError for a damaged or too large picture.
    static std::optional<QImage> LoadPictureFromFile(const QString& FileName);

    // The JPEG file image of a picture at quality 75, 24-bit RGB; transparency is drawn on
    // white, and a picture with transparency keeps the colour of every pixel (no chroma
    // subsampling), so its thin lines keep their colour.
    static QByteArray EncodeJpeg(const QImage& pic);
    // The picture of a JPEG file image as 24-bit RGB. Throws EPictureError.
    static QImage DecodeJpeg(const QByteArray& jpeg);
};

// The message text and caption that the window shows when a picture file cannot be loaded.
QString PictureLoadErrorText(const QString& fileName, const QString& message);
QString PictureLoadErrorCaption();
