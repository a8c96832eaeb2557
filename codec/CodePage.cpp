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
    TConverter converter("UTF-8", "CP936");
    const char* in = bytes.constData();
    size_t left = size_t(bytes.size());
    QByteArray utf8;
    utf8.reserve(bytes.size() * 3 / 2);
    while (converter.Convert(in, left, utf8) != 0) {
        utf8.append("\xEF\xBF\xBD"); // U+FFFD for the byte that starts no character
        ++in;
        --left;
    }
    return utf8;
}
