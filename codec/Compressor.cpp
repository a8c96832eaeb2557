#include "codec/Compressor.h"

#include <QScopeGuard>

#include <zlib.h>

#include <algorithm>
#include <array>
#include <climits>
#include <memory>
#include <string>

namespace {

constexpr qsizetype LineLength = 76;
constexpr int CompressionLevel = 6;
constexpr uInt ReadSize = 16384;

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// The value of each character in Base64, or what else it is.
constexpr int Blank = -1;
constexpr int Padding = -2;
constexpr int NoDigit = -3;
constexpr std::array<signed char, 256> Base64Digits = [] {
    std::array<signed char, 256> digits{};
    digits.fill(NoDigit);
    const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (int i = 0; i < 64; ++i)
        digits[uchar(alphabet[i])] = static_cast<signed char>(i);
    for (char c : {' ', '\t', '\r', '\n', '\v', '\f'})
        digits[uchar(c)] = Blank;
    digits['='] = Padding;
    return digits;
}();

// A zlib inflate stream that is released on every path out, also when an error is thrown.
struct TInflateStream {
    z_stream z{};
    TInflateStream()
    {
        if (inflateInit(&z) != Z_OK)
            throw EPackedTextError("packed text: zlib could not start inflating");
    }
    ~TInflateStream() { inflateEnd(&z); }
    TInflateStream(const TInflateStream&) = delete;
    TInflateStream& operator=(const TInflateStream&) = delete;
};

[[noreturn]] void FailInflate(int rc, const z_stream& z)
{
    if (rc == Z_MEM_ERROR)
        throw EPackedTextError("packed text: out of memory while unpacking");
    std::string reason = z.msg ? z.msg : "no zlib stream";
    throw EPackedTextError("packed text holds a damaged zlib stream (" + reason + ")");
}

// Hands the next part of the input to zlib, whose counters are narrower than a byte array.
void Feed(z_stream& z, const char*& next, qsizetype& left)
{
    uInt part = uInt(std::min<qsizetype>(left, UINT_MAX));
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(next));
    z.avail_in = part;
    next += part;
    left -= part;
}

// Makes room for one more read. The result grows only as far as the stream really inflates,
// never from a size the input claims, and its capacity stays within one read of the cap.
char* NextRead(QByteArray& out, qsizetype maxSize)
{
    const qsizetype done = out.size();
    if (done + ReadSize > out.capacity())
        out.reserve(std::max(done + ReadSize, std::min(maxSize, out.capacity() * 2)));
    out.resize(done + ReadSize);
    return out.data() + done;
}

// Inflates the packed bytes; each part that comes out is handed to keep (at most ReadSize
// bytes at a time, as room it asks for) and the total is answered.
// done counts the bytes inflated so far, also when an error is thrown.
template <class Keep>
qsizetype InflateInto(const QByteArray& packed, qsizetype maxSize, Keep&& keep, qsizetype& done)
{
    TInflateStream stream;
    z_stream& z = stream.z;
    const char* next = packed.constData();
    qsizetype left = packed.size();
    qsizetype total = 0;
    for (int rc = Z_OK; rc != Z_STREAM_END;) {
        if (z.avail_in == 0 && left > 0)
            Feed(z, next, left);
        z.next_out = reinterpret_cast<Bytef*>(keep.Room(total));
        z.avail_out = ReadSize;
        rc = inflate(&z, Z_NO_FLUSH);
        total += ReadSize - z.avail_out;
        done = total;
        keep.Done(total);
        if (rc == Z_BUF_ERROR)
            throw EPackedTextError("packed text ends before its zlib stream does");
        if (rc != Z_OK && rc != Z_STREAM_END)
            FailInflate(rc, z);
        if (total > maxSize)
            throw EPackedTextTooBig(
                "packed text unpacks to more than " + std::to_string(maxSize) + " bytes", maxSize);
    }
    if (z.avail_in != 0 || left != 0)
        throw EPackedTextError("packed text has bytes after the end of its zlib stream");
    return total;
}

// Keeps the inflated bytes in a growing array.
struct TKeepAll {
    QByteArray& Out;
    qsizetype MaxSize;
    char* Room(qsizetype) { return NextRead(Out, MaxSize); }
    void Done(qsizetype total) { Out.truncate(total); }
};

// Throws the inflated bytes away, counting them.
struct TKeepNothing {
    char Scratch[ReadSize];
    char* Room(qsizetype) { return Scratch; }
    void Done(qsizetype) {}
};

// Hands the inflated bytes on as they come.
struct TKeepParts {
    const std::function<void(const char*, qsizetype)>& Take;
    char Scratch[ReadSize];
    qsizetype Handed = 0;
    char* Room(qsizetype) { return Scratch; }
    void Done(qsizetype total)
    {
        if (total > Handed)
            Take(Scratch, total - Handed);
        Handed = total;
    }
};

QByteArray Inflate(const QByteArray& packed, qsizetype maxSize, qsizetype& done)
{
    QByteArray out;
    // Room at once for twice the packed bytes, more than a text of pictures unpacks to: a
    // large one is then not copied as it grows.
    out.reserve(std::min(maxSize, packed.size() * 2) + ReadSize);
    InflateInto(packed, maxSize, TKeepAll{out, maxSize}, done);
    return out;
}

qsizetype CountInflated(const QByteArray& packed, qsizetype maxSize, qsizetype& done)
{
    auto scratch = std::make_unique<TKeepNothing>();
    return InflateInto(packed, maxSize, *scratch, done);
}

thread_local TSharedInflateFloor* SharedFloor = nullptr;

// Unpacks a text read from a file, whose zlib stream holds streamBytes, within its own
// budget (unpack(maxSize, done)): without a shared floor, that of its size; with one,
// InflateFactor times its size and what is left of the floor, which pays for what it
// unpacked beyond its own share (also when unpacking failed).
template <class Unpack>
auto WithinOwnBudget(qsizetype streamBytes, Unpack unpack)
{
    qsizetype done = 0;
    TSharedInflateFloor* floor = SharedFloor;
    if (!floor)
        return unpack(InflateBudget(streamBytes), done);
    const qsizetype own = InflateFactor * streamBytes;
    const auto charge = qScopeGuard([&] { floor->Charge(done - own); });
    return unpack(own + floor->Left(), done);
}

// The same for the zlib stream packed: unpack(packed, maxSize, done).
template <class Unpack>
auto WithinOwnBudget(const QByteArray& packed, Unpack unpack)
{
    return WithinOwnBudget(packed.size(), [&](qsizetype maxSize, qsizetype& done) {
        return unpack(packed, maxSize, done);
    });
}

// Unpacks nothing: counts the bytes it is told of.
qsizetype CountKnown(qsizetype unpacked, qsizetype maxSize, qsizetype& done)
{
    // As far as an unpacking would have gone before it stopped.
    done = std::min(unpacked, maxSize + ReadSize);
    if (unpacked > maxSize)
        throw EPackedTextTooBig(
            "packed text unpacks to more than " + std::to_string(maxSize) + " bytes", maxSize);
    return unpacked;
}

// The zlib stream a packed text holds; throws EPackedTextError for bad Base64 or no bytes.
QByteArray ZlibStream(const QByteArray& text)
{
    QByteArray packed = Base64Decode(text);
    if (packed.isEmpty())
        throw EPackedTextError("packed text is empty");
    return packed;
}

} // namespace

QByteArray Base64Lines(const QByteArray& bytes)
{
    const QByteArray text = bytes.toBase64();
    QByteArray out;
    out.reserve(text.size() + text.size() / LineLength * 2);
    for (qsizetype at = 0; at < text.size(); at += LineLength) {
        if (at > 0)
            out.append("\r\n");
        out.append(text.constData() + at, std::min(LineLength, text.size() - at));
    }
    return out;
}

QByteArray Base64Decode(const QByteArray& text)
{
    // Decoded in one pass, blanks skipped as they come. Strict Base64: the alphabet, and "="
    // only as the last one or two characters of a text whose length is a multiple of four
    // (without it, the bits of an incomplete last group are dropped).
    QByteArray out(text.size() / 4 * 3 + 3, Qt::Uninitialized);
    char* to = out.data();
    quint32 bits = 0;
    int held = 0;
    qsizetype characters = 0;
    qsizetype padding = 0;
    for (char c : text) {
        const int digit = Base64Digits[uchar(c)];
        if (digit == Blank)
            continue;
        ++characters;
        if (digit == Padding) {
            ++padding;
            continue;
        }
        if (digit < 0 || padding > 0)
            throw EPackedTextError("packed text is not valid Base64");
        bits = bits << 6 | quint32(digit);
        held += 6;
        if (held >= 8) {
            held -= 8;
            *to++ = char(bits >> held);
            bits &= (1u << held) - 1;
        }
    }
    if (padding > 2 || (padding > 0 && characters % 4 != 0))
        throw EPackedTextError("packed text is not valid Base64");
    out.truncate(to - out.constData());
    return out;
}

QByteArray CompressString(const QByteArray& data)
{
    uLongf size = compressBound(uLong(data.size()));
    QByteArray packed(qsizetype(size), Qt::Uninitialized);
    int rc = compress2(reinterpret_cast<Bytef*>(packed.data()), &size,
                       reinterpret_cast<const Bytef*>(data.constData()), uLong(data.size()),
                       CompressionLevel);
    if (rc != Z_OK)
        throw EPackedTextError("packed text: out of memory while packing");
    packed.truncate(qsizetype(size));
    return Base64Lines(packed);
}

qsizetype PackedStreamSize(const QByteArray& text)
{
    qsizetype characters = 0;
    qsizetype padding = 0;
    for (char c : text) {
        if (IsBlank(c))
            continue;
        ++characters;
        padding = c == '=' ? padding + 1 : 0;
    }
    return (characters - padding) * 3 / 4;
}

qsizetype PackedTextBudget(const QByteArray& text)
{
    return InflateBudget(PackedStreamSize(text));
}

TSharedInflateFloor::TSharedInflateFloor() : FOutermost(SharedFloor == nullptr)
{
    if (FOutermost)
        SharedFloor = this;
}

TSharedInflateFloor::~TSharedInflateFloor()
{
    if (FOutermost)
        SharedFloor = nullptr;
}

QByteArray DecompressString(const QByteArray& data, qsizetype maxSize)
{
    qsizetype done = 0;
    return Inflate(ZlibStream(data), maxSize, done);
}

QByteArray DecompressString(const QByteArray& data)
{
    return WithinOwnBudget(ZlibStream(data), Inflate);
}

qsizetype InflatedSize(const QByteArray& data, qsizetype maxSize)
{
    qsizetype done = 0;
    return CountInflated(ZlibStream(data), maxSize, done);
}

qsizetype DecompressParts(const QByteArray& data, qsizetype maxSize,
                          const std::function<void(const char*, qsizetype)>& take)
{
    qsizetype done = 0;
    auto keep = std::make_unique<TKeepParts>(TKeepParts{take, {}, 0});
    return InflateInto(ZlibStream(data), maxSize, *keep, done);
}

void CountUnpacked(qsizetype streamBytes, qsizetype unpacked)
{
    WithinOwnBudget(streamBytes, [unpacked](qsizetype maxSize, qsizetype& done) {
        return CountKnown(unpacked, maxSize, done);
    });
}

qsizetype InflatedSize(const QByteArray& data)
{
    return WithinOwnBudget(ZlibStream(data), CountInflated);
}
