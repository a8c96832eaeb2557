#include "codec/CodePage.h"

#include <QList>

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <optional>
#include <stdexcept>

namespace {

// One iconv conversion descriptor, closed on every path out.
class TConverter {
public:
    TConverter(const char* to, const char* from) : cd(iconv_open(to, from))
    {
        if (cd == iconv_t(-1))
            throw std::runtime_error("code page 936 conversion is not available");
    }
    ~TConverter() { iconv_close(cd); }
    TConverter(const TConverter&) = delete;
    TConverter& operator=(const TConverter&) = delete;

    // Converts what it can of [in, in + inLeft) and appends it to out; answers errno of the
    // stop (0 when everything was converted).
    int Convert(const char*& in, size_t& inLeft, QByteArray& out)
    {
        char buffer[4096];
        while (inLeft > 0) {
            char* next = buffer;
            size_t room = sizeof buffer;
            size_t rc = iconv(cd, const_cast<char**>(&in), &inLeft, &next, &room);
            out.append(buffer, next - buffer);
            if (rc == size_t(-1) && errno != E2BIG)
                return errno;
        }
        return 0;
    }

private:
    iconv_t cd;
};

// The length of the UTF-8 sequence that starts with lead (the input is valid UTF-8).
size_t Utf8Length(unsigned char lead)
{
    if (lead >= 0xF0)
        return 4;
    if (lead >= 0xE0)
        return 3;
    return lead >= 0xC0 ? 2 : 1;
}

// The two-byte characters of code page 936 (lead 0x81..0xFE, trail 0x40..0xFE) as UTF-8,
// converted once: a page holds many short stretches of Chinese text, and one converter
// call per stretch costs far more than a lookup. A pair the converter does not take as
// one character has length 0 and goes through the converter with its stretch.
class TPairTable {
public:
    static constexpr unsigned char FirstLead = 0x81, LastLead = 0xFE;
    static constexpr unsigned char FirstTrail = 0x40, LastTrail = 0xFE;

    TPairTable()
    {
        TConverter converter("UTF-8", "CP936");
        for (unsigned lead = FirstLead; lead <= LastLead; ++lead)
            for (unsigned trail = FirstTrail; trail <= LastTrail; ++trail) {
                const char pair[] = {char(lead), char(trail)};
                const char* in = pair;
                size_t left = sizeof pair;
                QByteArray out;
                if (converter.Convert(in, left, out) == 0 && out.size() <= 3 &&
                    Utf8Length(static_cast<unsigned char>(out.front())) == size_t(out.size())) {
                    TEntry& e = FEntries[Slot(lead, trail)];
                    e.Size = std::uint8_t(out.size());
                    std::copy(out.cbegin(), out.cend(), e.Bytes);
                }
            }
    }
    // Writes the character of the pair at data to out and answers its length in bytes,
    // or answers 0.
    int Put(const unsigned char* data, char* out) const
    {
        if (data[0] < FirstLead || data[0] > LastLead || data[1] < FirstTrail ||
            data[1] > LastTrail)
            return 0;
        const TEntry& e = FEntries[Slot(data[0], data[1])];
        std::memcpy(out, e.Bytes, sizeof e.Bytes);
        return e.Size;
    }

private:
    struct TEntry {
        char Bytes[3] = {};
        std::uint8_t Size = 0;
    };
    static std::size_t Slot(unsigned lead, unsigned trail)
    {
        return (lead - FirstLead) * (LastTrail - FirstTrail + 1) + (trail - FirstTrail);
    }
    TEntry FEntries[(LastLead - FirstLead + 1) * (LastTrail - FirstTrail + 1)];
};

// The index of the first byte >= 0x80 in data[from, size), or size. A page's text is
// nearly all ASCII: eight bytes are tested at a time.
qsizetype NextHighByte(const unsigned char* data, qsizetype from, qsizetype size)
{
    constexpr std::uint64_t HighBits = 0x8080808080808080u;
    while (from + 8 <= size) {
        std::uint64_t word;
        std::memcpy(&word, data + from, sizeof word);
        if (word & HighBits)
            break;
        from += 8;
    }
    while (from < size && data[from] < 0x80)
        ++from;
    return from;
}

} // namespace

QByteArray ToCodePage936(const QString& text)
{
    return Utf8ToCodePage936(text.toUtf8());
}

QByteArray Utf8ToCodePage936(const QByteArray& utf8)
{
    TConverter converter("CP936", "UTF-8");
    const char* in = utf8.constData();
    size_t left = size_t(utf8.size());
    QByteArray out;
    out.reserve(utf8.size());
    while (converter.Convert(in, left, out) != 0) {
        size_t length = std::min(Utf8Length(static_cast<unsigned char>(*in)), left);
        char32_t code = QString::fromUtf8(in, qsizetype(length)).toUcs4().value(0, 0xFFFD);
        out.append("&#" + QByteArray::number(uint(code)) + ';');
        in += length;
        left -= length;
    }
    return out;
}

QString FromCodePage936(const QByteArray& bytes)
{
    return QString::fromUtf8(CodePage936ToUtf8(bytes));
}

QByteArray CodePage936ToUtf8(const QByteArray& bytes)
{
    // ASCII bytes stand for themselves in both encodings and are never part of a
    // two-byte character unless they follow a lead byte (>= 0x80), so only the stretches
    // from a byte >= 0x80 up to the next pair of ASCII bytes go through the converter.
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype size = bytes.size();
    qsizetype at = NextHighByte(data, 0, size);
    if (at == size)
        return bytes;
    static const TPairTable pairs;
    std::optional<TConverter> converter;
    // Written through a pointer: an ASCII byte gives one byte and a pair at most three,
    // so what is left of the input never needs more than half as much again. Only the
    // converter, which appends, may need more.
    QByteArray utf8;
    qsizetype written = at;
    const auto makeRoom = [&] {
        utf8.resize(written + (size - at) + (size - at) / 2 + 1);
        return utf8.data();
    };
    char* out = makeRoom();
    std::memcpy(out, bytes.constData(), size_t(at));
    while (at < size) {
        qsizetype end = at + 1;
        while (end < size && !(data[end] < 0x80 && data[end - 1] < 0x80))
            ++end;
        // The stretch's leading two-byte characters from the table; the converter takes
        // the rest of the stretch from the first byte the table does not know. The code
        // page keeps no state between characters, so this gives the same text.
        while (at < end) {
            if (data[at] < 0x80) {
                out[written++] = char(data[at++]);
            } else if (const int n = at + 1 < end ? pairs.Put(data + at, out + written) : 0) {
                written += n;
                at += 2;
            } else {
                break;
            }
        }
        if (at < end) {
            if (!converter)
                converter.emplace("UTF-8", "CP936");
            utf8.resize(written);
            const char* in = bytes.constData() + at;
            size_t left = size_t(end - at);
            while (converter->Convert(in, left, utf8) != 0) {
                utf8.append("\xEF\xBF\xBD"); // U+FFFD for the byte that starts no character
                ++in;
                --left;
            }
            written = utf8.size();
            at = end;
            out = makeRoom();
        }
        end = NextHighByte(data, end, size);
        std::memcpy(out + written, bytes.constData() + at, size_t(end - at));
        written += end - at;
        at = end;
    }
    utf8.resize(written);
    return utf8;
}
