#pragma once
// Numbers, integers and booleans as documents store them. The text never depends on
// the process locale, so a document reads the same on every machine.

#include <QString>

#include <cstddef>
#include <stdexcept>
#include <string_view>

// A stored or typed text that should be an integer and is none.
struct EConvertError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Up to 15 significant digits, "." as separator, trailing zeros dropped, "-0" as "0".
// Exponents (below 1E-4 and from 1E15 on) take the form "1.5E-7" / "1E15": a capital E,
// no plus sign, no leading zeros. Non-finite values give "NAN", "INF" and "-INF".
QString FloatToText(double value);
// Room for any text of FloatToChars and IntToChars.
constexpr std::size_t NumberTextRoom = 32;
// FloatToText's text, written to out (room for NumberTextRoom characters) without
// allocating; answers the end of the text.
char* FloatToChars(char* out, double value);
// Accepts surrounding blanks, "." or "," as separator and an exponent; every other text
// (empty, "nan", "inf", hexadecimal, trailing garbage, out of range) reads as 0.
double TextToFloat(const QString& text);
// The same for UTF-8 text as documents hold it (without converting ASCII text).
double TextToFloat(std::string_view utf8);

QString IntToText(int value);
// IntToText's text, written to out (room for NumberTextRoom characters); answers its end.
char* IntToChars(char* out, int value);
// A signed decimal 32-bit integer, surrounding blanks allowed; else EConvertError, whose
// text is NotAnIntegerText.
int TextToInt(const QString& text);
int TextToInt(std::string_view utf8);

// The one message of a typed or stored text that is no number, naming the text as it was:
// “abc”不是有效的数值; and of one that is no whole number: “abc”不是有效的整数.
QString NotANumberText(const QString& text);
QString NotAnIntegerText(const QString& text);

// Empty gives fallback; exactly "false" or "否" give false; any other text true.
bool TextToBool(const QString& text, bool fallback);
// The same rule on UTF-8 text.
bool TextToBool(std::string_view utf8, bool fallback);

// value rounded to decimals places (0 to 20), halves to even; non-finite values pass.
double RoundTo(double value, int decimals);
