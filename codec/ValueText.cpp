#include "codec/ValueText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>

namespace {

constexpr int SignificantDigits = 15;

char* Append(char* out, std::string_view text)
{
    return std::copy(text.begin(), text.end(), out);
}

char* Repeat(char* out, char c, int count)
{
    return std::fill_n(out, std::max(count, 0), c);
}

} // namespace

char* FloatToChars(char* out, double value)
{
    if (std::isnan(value))
        return Append(out, "NAN");
    if (std::isinf(value))
        return Append(out, value < 0 ? "-INF" : "INF");
    // Whole numbers of up to 15 digits are exact: their digits as they are. (-0 gives 0.)
    if (std::abs(value) < 1e15 && std::trunc(value) == value)
        return std::to_chars(out, out + NumberTextRoom, static_cast<long long>(value)).ptr;
    // "-d.dddddddddddddde-ddd": the value rounded to 15 significant digits.
    char scientific[NumberTextRoom];
    const char* end = std::to_chars(scientific, scientific + sizeof scientific, value,
                                    std::chars_format::scientific, SignificantDigits - 1)
                          .ptr;
    const char* at = scientific;
    if (*at == '-') {
        *out++ = '-';
        ++at;
    }
    // The digits without the point and without trailing zeros (the first is no zero).
    char digits[SignificantDigits];
    int count = 0;
    for (; *at != 'e'; ++at)
        if (*at != '.')
            digits[count++] = *at;
    while (digits[count - 1] == '0')
        --count;
    ++at;
    const bool negativeExponent = *at == '-';
    if (*at == '-' || *at == '+')
        ++at;
    int exponent = 0;
    std::from_chars(at, end, exponent);
    if (negativeExponent)
        exponent = -exponent;

    const std::string_view all(digits, std::size_t(count));
    if (exponent < -4 || exponent >= SignificantDigits) {
        // 1.5E-7, 1E15
        *out++ = all[0];
        if (count > 1) {
            *out++ = '.';
            out = Append(out, all.substr(1));
        }
        *out++ = 'E';
        return std::to_chars(out, out + 8, exponent).ptr;
    }
    if (exponent < 0) {
        // 0.00015
        out = Append(out, "0.");
        out = Repeat(out, '0', -exponent - 1);
        return Append(out, all);
    }
    // 1500, 1.5
    const auto whole = std::size_t(exponent) + 1;
    if (all.size() <= whole)
        return Repeat(Append(out, all), '0', int(whole - all.size()));
    out = Append(out, all.substr(0, whole));
    *out++ = '.';
    return Append(out, all.substr(whole));
}

QString FloatToText(double value)
{
    char text[NumberTextRoom];
    const char* end = FloatToChars(text, value);
    return QString::fromLatin1(text, end - text);
}

namespace {

template <class C>
bool IsDigit(C c)
{
    return c >= u'0' && c <= u'9';
}

// Steps over the digits at at; answers how many there were.
template <class View>
qsizetype SkipDigits(View t, qsizetype& at)
{
    const qsizetype from = at;
    while (at < qsizetype(t.size()) && IsDigit(t[at]))
        ++at;
    return at - from;
}

template <class View>
void SkipSign(View t, qsizetype& at)
{
    if (at < qsizetype(t.size()) && (t[at] == u'+' || t[at] == u'-'))
        ++at;
}

// [+-]?([0-9]+([.,][0-9]*)?|[.,][0-9]+)([eE][+-]?[0-9]+)? and nothing else.
template <class View>
bool IsFloatText(View t)
{
    const auto size = qsizetype(t.size());
    qsizetype at = 0;
    SkipSign(t, at);
    const qsizetype whole = SkipDigits(t, at);
    if (at < size && (t[at] == u'.' || t[at] == u',')) {
        ++at;
        if (SkipDigits(t, at) == 0 && whole == 0)
            return false;
    } else if (whole == 0) {
        return false;
    }
    if (at < size && (t[at] == u'e' || t[at] == u'E')) {
        ++at;
        SkipSign(t, at);
        if (SkipDigits(t, at) == 0)
            return false;
    }
    return at == size;
}

// [+-]?[0-9]+ and nothing else.
template <class View>
bool IsIntegerText(View t)
{
    qsizetype at = 0;
    SkipSign(t, at);
    return SkipDigits(t, at) > 0 && at == qsizetype(t.size());
}

// The blanks QString::trimmed removes, as far as they are ASCII.
bool IsAsciiBlank(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// utf8 without surrounding blanks when it is ASCII; nullopt when it holds other
// characters (they take the QString path, which knows every blank).
std::optional<std::string_view> TrimmedAscii(std::string_view utf8)
{
    for (char c : utf8)
        if (static_cast<unsigned char>(c) >= 0x80)
            return std::nullopt;
    while (!utf8.empty() && IsAsciiBlank(utf8.front()))
        utf8.remove_prefix(1);
    while (!utf8.empty() && IsAsciiBlank(utf8.back()))
        utf8.remove_suffix(1);
    return utf8;
}

// Longer number texts take the QString path.
constexpr std::size_t kShortNumber = 64;

// A number text of at most 15 digits without an exponent (nearly every stored number),
// worked out directly: the digits as an integer are exact in a double, and so is a power
// of ten up to 1E22, so one division gives the correctly rounded value, as parsing does.
// t has passed IsFloatText.
std::optional<double> ShortDecimal(std::string_view t)
{
    constexpr int MaxDigits = 15;
    static constexpr double PowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                             1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    bool negative = false;
    std::size_t at = 0;
    if (t[0] == '+' || t[0] == '-') {
        negative = t[0] == '-';
        at = 1;
    }
    std::int64_t digits = 0;
    int count = 0, decimals = 0;
    bool point = false;
    for (; at < t.size(); ++at) {
        const char c = t[at];
        if (c == '.' || c == ',') {
            point = true;
        } else if (c >= '0' && c <= '9') {
            if (++count > MaxDigits)
                return std::nullopt;
            digits = digits * 10 + (c - '0');
            decimals += point ? 1 : 0;
        } else {
            return std::nullopt; // an exponent
        }
    }
    const double value = double(digits) / PowersOfTen[decimals];
    return negative ? -value : value;
}

} // namespace

double TextToFloat(const QString& text)
{
    QString t = text.trimmed();
    if (!IsFloatText(QStringView(t)))
        return 0;
    t.replace(u',', u'.');
    if (t.startsWith(u'+'))
        t.remove(0, 1);
    const QByteArray bytes = t.toLatin1();
    double value = 0;
    const auto res = std::from_chars(bytes.constData(), bytes.constData() + bytes.size(), value);
    return res.ec == std::errc() ? value : 0;
}

double TextToFloat(std::string_view utf8)
{
    const auto t = TrimmedAscii(utf8);
    if (!t || t->size() > kShortNumber)
        return TextToFloat(QString::fromUtf8(utf8.data(), qsizetype(utf8.size())));
    if (!IsFloatText(*t))
        return 0;
    if (const auto exact = ShortDecimal(*t))
        return *exact;
    char bytes[kShortNumber];
    std::size_t size = 0;
    for (char c : *t)
        if (size > 0 || c != '+')
            bytes[size++] = c == ',' ? '.' : c;
    double value = 0;
    const auto res = std::from_chars(bytes, bytes + size, value);
    return res.ec == std::errc() ? value : 0;
}

QString IntToText(int value)
{
    return QString::number(value);
}

char* IntToChars(char* out, int value)
{
    return std::to_chars(out, out + NumberTextRoom, value).ptr;
}

int TextToInt(const QString& text)
{
    QString t = text.trimmed();
    int value = 0;
    if (IsIntegerText(QStringView(t))) {
        if (t.startsWith(u'+'))
            t.remove(0, 1);
        const QByteArray bytes = t.toLatin1();
        const auto res =
            std::from_chars(bytes.constData(), bytes.constData() + bytes.size(), value);
        if (res.ec == std::errc())
            return value;
    }
    throw EConvertError(NotAnIntegerText(text).toStdString());
}

int TextToInt(std::string_view utf8)
{
    if (const auto t = TrimmedAscii(utf8); t && IsIntegerText(*t)) {
        const char* first = t->data() + (t->front() == '+' ? 1 : 0);
        int value = 0;
        const auto res = std::from_chars(first, t->data() + t->size(), value);
        if (res.ec == std::errc())
            return value;
    }
    // The error names the text as the QString form does.
    return TextToInt(QString::fromUtf8(utf8.data(), qsizetype(utf8.size())));
}

QString NotANumberText(const QString& text)
{
    return QStringLiteral("“%1”不是有效的数值").arg(text);
}

QString NotAnIntegerText(const QString& text)
{
    return QStringLiteral("“%1”不是有效的整数").arg(text);
}

bool TextToBool(const QString& text, bool fallback)
{
    if (text.isEmpty())
        return fallback;
    return text != QStringLiteral("false") && text != QStringLiteral("否");
}

bool TextToBool(std::string_view utf8, bool fallback)
{
    if (utf8.empty())
        return fallback;
    // "否" in UTF-8.
    return utf8 != "false" && utf8 != "\xE5\x90\xA6";
}

double RoundTo(double value, int decimals)
{
    if (!std::isfinite(value))
        return value;
    // The powers of ten up to 1e20 are exact in long double.
    static constexpr long double kPowersOfTen[] = {1e0L,  1e1L,  1e2L,  1e3L,  1e4L,  1e5L,  1e6L,
                                                   1e7L,  1e8L,  1e9L,  1e10L, 1e11L, 1e12L, 1e13L,
                                                   1e14L, 1e15L, 1e16L, 1e17L, 1e18L, 1e19L, 1e20L};
    const long double scale = kPowersOfTen[std::clamp(decimals, 0, 20)];
    // rint rounds halves to even under the default rounding mode, as nearbyint does, but
    // compiles to one instruction (it may raise the inexact flag, which nothing reads).
    const long double rounded = std::rint(value * scale) / scale;
    return std::isfinite(rounded) ? double(rounded) : value;
}
