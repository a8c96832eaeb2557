#pragma once
// Packed text: the zlib stream of some bytes, written as Base64 in lines of 76 characters.
// Documents, pages, templates and pictures are stored this way; every packed text read from
// a file is outside input, so unpacking checks everything and keeps its memory bounded.

#include <QByteArray>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>

// A packed text that cannot be unpacked: bad Base64, no zlib stream, a damaged or truncated
// stream, or more inflated bytes than the caller allows.
struct EPackedTextError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A packed text that would unpack to more bytes than the caller allows (Cap).
struct EPackedTextTooBig : EPackedTextError {
    EPackedTextTooBig(const std::string& what, qsizetype cap) : EPackedTextError(what), Cap(cap) {}
    qsizetype Cap;
};

// The budgets of unpacked text. A packed text read from a file may unpack to InflateFactor
// times the bytes of its zlib stream, and always to InflateFloor bytes: a document of
// pictures unpacks to about its own size at every layer (a JPEG image does not pack), the
// program's own pages to a few dozen times their size, within the floor; a text made to
// unpack to thousands of times its size is refused once it passes its budget, after work
// in proportion to its size.
constexpr qsizetype InflateFloor = qsizetype(64) * 1024 * 1024;
constexpr qsizetype InflateFactor = 8;
// The most bytes a source of the given size read from a file (a zlib stream, or the whole
// file) may unpack to.
constexpr qsizetype InflateBudget(qsizetype bytes)
{
    return std::max(InflateFloor, InflateFactor * bytes);
}
// While one lives on a thread, the packed texts unpacked there within their own budget share
// one InflateFloor: each may unpack to InflateFactor times the bytes of its zlib stream, and
// beyond that only to what the texts before it left of the floor. A page read holds one, so
// that a small page of many small texts each made to unpack to the floor costs the floor
// once, not once per text. One made while another lives shares the outer one's floor.
class TSharedInflateFloor {
public:
    TSharedInflateFloor();
    ~TSharedInflateFloor();
    TSharedInflateFloor(const TSharedInflateFloor&) = delete;
    TSharedInflateFloor& operator=(const TSharedInflateFloor&) = delete;

    // What is left of the floor.
    qsizetype Left() const { return FLeft; }
    // Takes bytes unpacked beyond a text's own share from the floor.
    void Charge(qsizetype bytes)
    {
        FLeft = std::max<qsizetype>(0, FLeft - std::max<qsizetype>(0, bytes));
    }

private:
    qsizetype FLeft = InflateFloor;
    bool FOutermost = false;
};

// The bytes of the zlib stream a packed text holds, counted without decoding it (white
// space and the padding do not count); meaningful only for a text that decodes.
qsizetype PackedStreamSize(const QByteArray& text);
// The budget of a packed text: InflateBudget of the bytes of its zlib stream (PackedStreamSize).
qsizetype PackedTextBudget(const QByteArray& text);

// Base64 of bytes, broken into lines of 76 characters joined by CR LF (no break at the end).
QByteArray Base64Lines(const QByteArray& bytes);
// The reverse of Base64Lines: white space anywhere is ignored, anything else that is not
// strict Base64 throws EPackedTextError.
QByteArray Base64Decode(const QByteArray& text);

// Compresses data at zlib level 6 and writes it as Base64 lines.
QByteArray CompressString(const QByteArray& data);
// Gives back the bytes that CompressString packed; throws EPackedTextError on any damage or
// when the bytes would exceed maxSize. Without maxSize, the text's own budget
// (PackedTextBudget) applies, as to every packed text read from a file, or, while a
// TSharedInflateFloor lives, InflateFactor times its zlib stream and what is left of the floor.
QByteArray DecompressString(const QByteArray& data, qsizetype maxSize);
QByteArray DecompressString(const QByteArray& data);
// The number of bytes a packed text inflates to, found without keeping them (memory stays
// small); throws EPackedTextError as DecompressString does, also past maxSize (without it,
// past the text's own budget).
qsizetype InflatedSize(const QByteArray& data, qsizetype maxSize);
qsizetype InflatedSize(const QByteArray& data);
// Counts a packed text whose zlib stream holds streamBytes, unpacked before to unpacked
// bytes, as unpacking it again within its own budget would (DecompressString without a
// maxSize): taking from a TSharedInflateFloor what it takes beyond its own share, throwing
// EPackedTextTooBig beyond its budget, without unpacking anything.
void CountUnpacked(qsizetype streamBytes, qsizetype unpacked);
// Unpacks a packed text a part at a time, handing each part to take in order, without keeping
// the whole; answers the number of bytes. Throws EPackedTextError as DecompressString does,
// also past maxSize.
qsizetype DecompressParts(const QByteArray& data, qsizetype maxSize,
                          const std::function<void(const char* bytes, qsizetype size)>& take);
