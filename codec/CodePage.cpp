#include "codec/CodePage.h"

#include <QList>

#include <iconv.h>

#include <algorithm>
#include <cerrno>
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
    qsizetype at = 0;
    while (at < size && data[at] < 0x80)
        ++at;
    if (at == size)
        return bytes;
    TConverter converter("UTF-8", "CP936");
    QByteArray utf8;
    utf8.reserve(size + size / 2);
    utf8.append(bytes.constData(), at);
    while (at < size) {
        qsizetype end = at + 1;
        while (end < size && !(data[end] < 0x80 && data[end - 1] < 0x80))
            ++end;
        const char* in = bytes.constData() + at;
        size_t left = size_t(end - at);
        while (converter.Convert(in, left, utf8) != 0) {
            utf8.append("\xEF\xBF\xBD"); // U+FFFD for the byte that starts no character
            ++in;
            --left;
        }
        at = end;
        while (end < size && data[end] < 0x80)
            ++end;
        utf8.append(bytes.constData() + at, end - at);
        at = end;
    }
    return utf8;
}
