/*
 * Tests the value texts the model stores: numbers, integers, booleans and references, the brush
 * and pen style names, the table of defaults, and TXmlValues, which reads and writes the values of
 * one pugixml element. Write tests check the stored form first: an attribute, a child element, or
 * nothing when the value equals what reading the absent key gives. They then read the value back.
 * Reads through a TAttributeIndex are checked against reads of the same element without one,
 * including keys whose characters are shared or change in place. One test changes the default
 * QLocale and sets it back to C before it ends.
 */
#include "codec/ValueText.h"
#include "model/DType.h"
#include "model/DefaultTable.h"
#include "model/XmlValues.h"

#include <algorithm>

#include <gtest/gtest.h>

#include <QLocale>

#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <string_view>

namespace {

// Non-finite inputs: FloatToText writes them as NAN and -INF, and RoundTo hands them back
// unchanged.
constexpr double Inf = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// --- number, integer and boolean texts

TEST(ValueText, FloatToTextIsShortestWithin15Digits)
{
    // A comma locale must not leak into stored numbers.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // The cases fix the rule: at most 15 significant digits with trailing zeros dropped, fixed
    // notation from 1E-4 up to below 1E15 and E notation outside that range, no plus sign in the
    // exponent, and -0 written as 0.
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {0.1, "0.1"},
        {2, "2"},
        {-2.5, "-2.5"},
        {-0.0, "0"},
        {1.0 / 3, "0.333333333333333"},
        {0.0001, "0.0001"},
        {0.00001, "1E-5"},
        {1e-7, "1E-7"},
        {-1.5e-7, "-1.5E-7"},
        {1e14, "100000000000000"},
        {999999999999999, "999999999999999"},
        {1e15, "1E15"},
        {123456789012345678.0, "1.23456789012346E17"},
        {NaN, "NAN"},
        {-Inf, "-INF"},
        // Rounding to 15 digits moves the exponent: into the fixed range, out of it.
        {9.999999999999999e-05, "0.0001"},
        {999999999999999.9, "1E15"},
        {-123456789012345.0, "-123456789012345"},
        {12345678901234.5, "12345678901234.5"},
        {1500, "1500"},
        {0.00012, "0.00012"},
        // A single-precision coordinate as it is stored.
        {double(-0.15f), "-0.150000005960464"},
        {1e-300, "1E-300"},
        {1.5e300, "1.5E300"},
        {-1.23456789012346e-300, "-1.23456789012346E-300"},
        {1.7976931348623157e308, "1.79769313486232E308"},
        {5e-324, "4.94065645841247E-324"},
    };
    // Each value goes through both writers; FloatToChars returns how many characters it put into a
    // buffer of NumberTextRoom, and that text must equal the QString form.
    for (const auto& c : cases) {
        EXPECT_EQ(FloatToText(c.value), QString::fromLatin1(c.text)) << c.text;
        char text[NumberTextRoom];
        EXPECT_EQ(std::string_view(text, FloatToChars(text, c.value)), c.text);
    }
    // EXPECT failures do not end the test, so this line always runs and later tests see the C
    // locale again.
    QLocale::setDefault(QLocale::c());
}

TEST(ValueText, IntToCharsGivesTheTextOfIntToText)
{
    // INT_MIN has the longest text, 11 characters with its sign, so it also checks that
    // NumberTextRoom is big enough.
    for (int v : {0, 7, -12, INT_MAX, INT_MIN}) {
        char text[NumberTextRoom];
        EXPECT_EQ(std::string_view(text, IntToChars(text, v)), IntToText(v).toStdString()) << v;
    }
}

TEST(ValueText, FloatTextReadsBackWithin15Digits)
{
    // 15 digits cannot give every double back exactly: 1/3 is written 0.333333333333333, about
    // 3E-16 off, so the check allows a relative error of 1E-14.
    for (double v : {0.1, 1e-7, 1e15, 123456789012345678.0, -2.5e-300, 1.0 / 3, 6.02214076e23}) {
        const double back = TextToFloat(FloatToText(v));
        EXPECT_NEAR(back, v, std::abs(v) * 1e-14) << FloatToText(v).toStdString();
    }
}

// Both '.' and ',' work as the decimal point, blanks around the number are dropped and a leading
// '+' is allowed. Everything else reads as 0 and does not throw: empty text, the words nan and
// inf, hex forms, trailing junk, a grouping comma before a point, an out-of-range exponent, and a
// sign set apart by a blank.
TEST(ValueText, TextToFloatAcceptsOnlyDecimalNumbers)
{
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"1.5", 1.5}, {"1,5", 1.5},   {" 2 ", 2},      {"+3", 3},    {"-.5", -0.5},
        {"5.", 5},    {"1E-7", 1e-7}, {"2e3", 2000},   {"", 0},      {"  ", 0},
        {"nan", 0},   {"inf", 0},     {"infinity", 0}, {"0x10", 0},  {"0x1p3", 0},
        {"1e", 0},    {"1.5x", 0},    {"1.000,5", 0},  {"1e999", 0}, {"- 1", 0},
    };
    // The quotes in the failure message make leading and trailing blanks visible.
    for (const auto& c : cases)
        EXPECT_EQ(TextToFloat(QString::fromLatin1(c.text)), c.value) << '"' << c.text << '"';
}

TEST(ValueText, TextToIntAcceptsSigned32BitDecimals)
{
    // The minimum is written as -2147483647 - 1 because the literal 2147483648 does not fit an
    // int, so the plain negative literal would not be an int.
    const struct {
        const char* text;
        int value;
    } valid[] = {{"5", 5},
                 {"-12", -12},
                 {"+7", 7},
                 {" 3 ", 3},
                 {"2147483647", 2147483647},
                 {"-2147483648", -2147483647 - 1}};
    for (const auto& c : valid)
        EXPECT_EQ(TextToInt(QString::fromLatin1(c.text)), c.value) << c.text;

    // Unlike TextToFloat, bad integer texts throw EConvertError instead of giving 0: empty text,
    // letters, a fraction, one past either limit, hex, an inner blank and a doubled sign.
    for (const char* text : {"", "abc", "1.5", "2147483648", "-2147483649", "0x10", "1 2", "--1"})
        EXPECT_THROW(TextToInt(QString::fromLatin1(text)), EConvertError) << '"' << text << '"';
}

// Documents hand their texts over as UTF-8: every text reads as its QString does, also
// with blanks that are not ASCII, a comma, a sign, and texts too long for a number.
TEST(ValueText, Utf8TextsReadAsTheirStrings)
{
    // Texts of 82 and 71 characters, longer than any number text, check that the UTF-8 and QString
    // readers still agree at that length.
    const std::string longNumber = "1." + std::string(80, '5');
    const std::string longBlanks = std::string(70, ' ') + "7";
    // Texts such as "\x1f" "1" are split because a hex escape takes every hex digit after it, so
    // "\x1f1" would be a single character; "\xFF" is never valid UTF-8.
    for (const std::string text : {"1.5",
                                   " \t2,5\r\n",
                                   "+3",
                                   "-0",
                                   "1E-7",
                                   "",
                                   "\x1f"
                                   "1",
                                   "1\x1f",
                                   "\xE3\x80\x80"
                                   "4",
                                   "4\xC2\xA0",
                                   "\xC2\x85"
                                   "6",
                                   "\xE7\xBA\xA2",
                                   "\xFF"
                                   "1",
                                   "+-1",
                                   "2147483648",
                                   "12a",
                                   "-2147483648",
                                   "\v9\f",
                                   longNumber.c_str(),
                                   longBlanks.c_str()}) {
        SCOPED_TRACE(text);
        // The explicit size keeps the string to the bytes of text, whatever they hold.
        const QString string = QString::fromUtf8(text.data(), qsizetype(text.size()));
        EXPECT_EQ(TextToFloat(std::string_view(text)), TextToFloat(string));
        // The error messages are compared as well as the values: the message quotes the text, so a
        // different decoding of the same bytes would show up here.
        std::string utf8Error, stringError;
        int utf8Value = 0, stringValue = 0;
        try {
            utf8Value = TextToInt(std::string_view(text));
        } catch (const EConvertError& e) {
            utf8Error = e.what();
        }
        try {
            stringValue = TextToInt(string);
        } catch (const EConvertError& e) {
            stringError = e.what();
        }
        EXPECT_EQ(utf8Value, stringValue);
        EXPECT_EQ(utf8Error, stringError);
    }
}

// Short decimals are worked out without the general parser: every one must give the
// same double, bit for bit (the general parser is what the QString form uses).
TEST(ValueText, ShortDecimalsReadExactlyAsTheGeneralParserReadsThem)
{
    // A fixed seed gives the same 20000 texts on every run, so a failure can be reproduced.
    std::mt19937_64 random(7);
    for (int i = 0; i < 20000; ++i) {
        // Example: a random number 123456 with digits 4 is cut to "1234"; numbers below 10^15 keep
        // every text within 15 digits.
        const int digits = 1 + int(random() % 15);
        std::string text = std::to_string(random() % 1000000000000000ull);
        text.resize(std::min<std::size_t>(text.size(), std::size_t(digits)));
        // A point position equal to the length inserts nothing, so plain integers are tested too;
        // position 0 gives texts like ".1234".
        const std::size_t point = random() % (text.size() + 1);
        if (point < text.size())
            text.insert(point, 1, random() % 2 ? '.' : ',');
        if (random() % 3 == 0)
            text.insert(0, 1, random() % 2 ? '-' : '+');
        SCOPED_TRACE(text);
        // memcmp compares the bits, so -0.0 against 0.0, from texts like "-0", counts as a
        // mismatch, which == would not catch; ASSERT stops at the first mismatch.
        const double fast = TextToFloat(std::string_view(text));
        const double general = TextToFloat(QString::fromStdString(text));
        ASSERT_EQ(std::memcmp(&fast, &general, sizeof fast), 0) << fast << " " << general;
    }
}

TEST(ValueText, ConversionErrorNamesTheText)
{
    try {
        // FAIL only runs if no exception was thrown; the message must quote the rejected text.
        TextToInt(QStringLiteral("红"));
        FAIL() << "no EConvertError";
    } catch (const EConvertError& e) {
        EXPECT_STREQ(e.what(), "“红”不是有效的整数");
    }
}

TEST(ValueText, TextToBoolIsFalseOnlyForTwoExactTexts)
{
    // Empty text gives the default passed in; after that only the exact texts "false" and "否" are
    // false, so "False", "FALSE" and "0" read as true.
    EXPECT_TRUE(TextToBool(QString(), true));
    EXPECT_FALSE(TextToBool(QString(), false));
    for (const char* falseText : {"false", "否"})
        EXPECT_FALSE(TextToBool(QString::fromUtf8(falseText), true)) << falseText;
    for (const char* trueText : {"False", "FALSE", "0", "是", "x"})
        EXPECT_TRUE(TextToBool(QString::fromUtf8(trueText), false)) << trueText;
}

TEST(ValueText, RoundToHalvesToEven)
{
    // Ties go to the even digit: 2.5 gives 2, 3.5 gives 4, 0.125 gives 0.12 and 0.375 gives 0.38.
    // Values are also kept as they are when there are more decimals than a double can hold, as
    // with 25 decimals, or at 1e300 with 20 decimals.
    const struct {
        double value;
        int decimals;
        double rounded;
    } cases[] = {
        {2.5, 0, 2},        {3.5, 0, 4},       {-2.5, 0, -2}, {0.125, 2, 0.12},
        {0.375, 2, 0.38},   {0.79999, 2, 0.8}, {0.8, 2, 0.8}, {1.23456, 25, 1.23456},
        {1e300, 20, 1e300},
    };
    // EXPECT_DOUBLE_EQ allows a few units in the last place, because 0.12 and 0.38 have no exact
    // double.
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(RoundTo(c.value, c.decimals), c.rounded) << c.value << " " << c.decimals;
    EXPECT_TRUE(std::isnan(RoundTo(NaN, 2)));
    EXPECT_EQ(RoundTo(-Inf, 2), -Inf);
}

// --- the converter and the table of defaults

TEST(DType, StyleTexts)
{
    // BooleanToUtf8 must give the UTF-8 of the same texts BooleanToStr gives.
    EXPECT_EQ(TDType::BooleanToStr(true), QStringLiteral("是"));
    EXPECT_EQ(TDType::BooleanToStr(false), QStringLiteral("否"));
    for (bool b : {true, false})
        EXPECT_EQ(TDType::BooleanToUtf8(b), TDType::BooleanToStr(b).toStdString());

    // bsHorizontal is written with the same text as bsSolid, so the two cannot be told apart on
    // reading.
    const std::pair<TBrushStyle, QString> brushes[] = {
        {TBrushStyle::bsSolid, QStringLiteral("充满")},
        {TBrushStyle::bsClear, QStringLiteral("无填充")},
        {TBrushStyle::bsBDiagonal, QStringLiteral("斜线")},
        {TBrushStyle::bsDiagCross, QStringLiteral("网格")},
        {TBrushStyle::bsHorizontal, QStringLiteral("充满")},
    };
    for (const auto& [style, text] : brushes)
        EXPECT_EQ(TDType::BrushStyleToStr(style), text);
    // Only entries 1 to 3 are read back; an unknown text such as "x" reads as bsSolid.
    for (const auto& [style, text] : {brushes[1], brushes[2], brushes[3]})
        EXPECT_EQ(TDType::StrToBrushStyle(text), style);
    EXPECT_EQ(TDType::StrToBrushStyle(QStringLiteral("x")), TBrushStyle::bsSolid);

    // psSolid, psDash and psDot are written as their enum names, while psDashDot is written with a
    // text that reads back as psSolid.
    const std::pair<TPenStyle, QString> pens[] = {
        {TPenStyle::psSolid, QStringLiteral("psSolid")},
        {TPenStyle::psDash, QStringLiteral("psDash")},
        {TPenStyle::psDot, QStringLiteral("psDot")},
        {TPenStyle::psDashDot, QStringLiteral("实线")},
    };
    for (const auto& [style, text] : pens)
        EXPECT_EQ(TDType::PenStyleToStr(style), text);
    // StrToPenStyle accepts both the Chinese texts and the enum names; "psDashDot" itself reads as
    // psSolid.
    const std::pair<QString, TPenStyle> penTexts[] = {
        {QStringLiteral("虚线"), TPenStyle::psDash},
        {QStringLiteral("psDash"), TPenStyle::psDash},
        {QStringLiteral("psDot"), TPenStyle::psDot},
        {QStringLiteral("实线"), TPenStyle::psSolid},
        {QStringLiteral("psDashDot"), TPenStyle::psSolid},
    };
    for (const auto& [text, style] : penTexts)
        EXPECT_EQ(TDType::StrToPenStyle(text), style) << text.toStdString();
}

TEST(DefaultTable, KeysAreExactAndBrushColourDependsOnTheObject)
{
    // The second argument picks the BrushColor default: true gives 16777215 and false gives
    // 8421504; other keys ignore it.
    EXPECT_EQ(GetDefaultValue(QStringLiteral("BrushColor"), true), QStringLiteral("16777215"));
    EXPECT_EQ(GetDefaultValue(QStringLiteral("BrushColor"), false), QStringLiteral("8421504"));
    EXPECT_EQ(GetDefaultValue(QStringLiteral("Font.Size"), false), QStringLiteral("24"));
    EXPECT_EQ(GetDefaultValue(QStringLiteral("JiaoDianPosition"), false), QStringLiteral("在x轴"));
    // Keys must match exactly: "FontSize" is not "Font.Size" and "fontname" is not found. An
    // unlisted key has no default and gives empty text.
    for (const char* unlisted : {"FontSize", "fontname", "Alpha", ""}) {
        EXPECT_FALSE(HasDefault(QString::fromLatin1(unlisted))) << unlisted;
        EXPECT_TRUE(GetDefaultValue(QString::fromLatin1(unlisted), true).isEmpty());
    }
}

// --- values in an element

// The same values read through an index of their element.
TXmlValues Through(TXmlValues values, TAttributeIndex& index)
{
    // The copy shares the node; the caller must keep index alive as long as the returned values
    // use it.
    values.Index = &index;
    return values;
}

class XmlValuesTest : public ::testing::Test {
protected:
    pugi::xml_document doc;
    // Each test starts with one empty TDPoint element.
    TXmlValues values{doc.append_child("TDPoint")};

    const char* Attr(const char* name) const { return values.Node.attribute(name).value(); }
    bool Has(const char* name) const
    {
        // A value can live in an attribute or in a child element of the same name, so both count.
        return values.Node.attribute(name) || values.Node.child(name);
    }
};

TEST_F(XmlValuesTest, LongStringsBecomeElementsAndRewritingSwitchesForm)
{
    // 100 characters are stored as an attribute and 101 as a child element; the 100 名 take 300
    // bytes in UTF-8 and still stay an attribute, so the limit is not counted in bytes.
    const QString attr(100, u'名'), element(101, u'名');
    values.WriteString(QStringLiteral("Text"), attr);
    EXPECT_TRUE(values.Node.attribute("Text"));
    EXPECT_EQ(values.ReadKey(QStringLiteral("Text")), attr);

    values.WriteString(QStringLiteral("Text"), element);
    EXPECT_FALSE(values.Node.attribute("Text"));
    // Lookup ignores case: "text" finds the child element written as "Text".
    EXPECT_EQ(values.ReadKey(QStringLiteral("text")), element);

    values.WriteString(QStringLiteral("TEXT"), QStringLiteral("A"));
    EXPECT_FALSE(values.Node.child("Text"));
    // Writing a short value under another case removes the child element and leaves exactly one
    // attribute, so no second copy of the key remains.
    EXPECT_EQ(std::distance(values.Node.attributes_begin(), values.Node.attributes_end()), 1);
    EXPECT_EQ(values.ReadKey(QStringLiteral("Text")), QStringLiteral("A"));
}

TEST_F(XmlValuesTest, ValuesSurviveSavingAndParsing)
{
    const QString longText = QString(120, u'x') + QStringLiteral("中文 & <tag>");
    values.WriteString(QStringLiteral("PicText"), longText);
    values.WriteFloat(QStringLiteral("Alpha"), 0.35, 0.8);
    values.WriteColor(QStringLiteral("PenColor"), 255, 0);

    std::ostringstream out;
    // A real save and parse: the '&' and '<' in the long text must be escaped in the child element
    // and come back intact.
    doc.save(out);
    pugi::xml_document back;
    ASSERT_TRUE(back.load_string(out.str().c_str()));
    const TXmlValues read{back.first_child()};
    EXPECT_EQ(read.ReadKey(QStringLiteral("PicText")), longText);
    // Exact equality holds because 0.35 survives 15 significant digits.
    EXPECT_EQ(read.ReadFloat(QStringLiteral("Alpha"), 0.8), 0.35);
    EXPECT_EQ(read.ReadColor(QStringLiteral("PenColor"), 0), 255);
}

TEST_F(XmlValuesTest, BrushColourIsOmittedOnlyForTheTableDefault)
{
    // The class default 32768 does not matter for a listed key.
    values.WriteColor(QStringLiteral("BrushColor"), 32768, 32768);
    // For a key in the table the class default, the third argument, is ignored: 32768 equals it
    // yet is stored.
    EXPECT_STREQ(Attr("BrushColor"), "32768");
    EXPECT_EQ(values.ReadColor(QStringLiteral("BrushColor"), 0), 32768);

    values.WriteColor(QStringLiteral("BrushColor"), 8421504, 32768);
    // 8421504 is the table default for this kind of object, so it is omitted, and reading the
    // absent key gives 8421504 even though 32768 is passed as the default.
    EXPECT_FALSE(Has("BrushColor"));
    EXPECT_EQ(values.ReadColor(QStringLiteral("BrushColor"), 32768), 8421504);

    // Built with true, this element gets the table default 16777215 for BrushColor instead.
    TXmlValues panel{doc.append_child("TDPanel"), true};
    panel.WriteColor(QStringLiteral("BrushColor"), 16777215, 32768);
    EXPECT_FALSE(panel.Node.attribute("BrushColor"));
    EXPECT_EQ(panel.ReadColor(QStringLiteral("BrushColor"), 32768), 16777215);
}

TEST_F(XmlValuesTest, OmissionFollowsWhatReadingTheAbsentKeyGives)
{
    // ShowTrace is in the table and an absent ShowTrace reads as true, so writing false is stored
    // as "否" even when the class default is false, and writing true is dropped.
    values.WriteBool(QStringLiteral("ShowTrace"), false, false);
    EXPECT_STREQ(Attr("ShowTrace"), "否");
    EXPECT_FALSE(values.ReadBool(QStringLiteral("ShowTrace"), true));
    values.WriteBool(QStringLiteral("ShowTrace"), true, false);
    EXPECT_FALSE(Has("ShowTrace"));
    EXPECT_TRUE(values.ReadBool(QStringLiteral("ShowTrace"), false));

    // PenWidth works the same way: 0 is stored despite the class default 2, and 2 is dropped
    // because an absent PenWidth reads as 2.
    values.WriteFloat(QStringLiteral("PenWidth"), 0, 2);
    EXPECT_STREQ(Attr("PenWidth"), "0");
    EXPECT_EQ(values.ReadFloat(QStringLiteral("PenWidth"), 2), 0);
    values.WriteFloat(QStringLiteral("PenWidth"), 2, 0);
    EXPECT_FALSE(Has("PenWidth"));

    // Unlisted keys: the class default decides, except for strings and integers.
    values.WriteBool(QStringLiteral("FontBold"), false, false);
    values.WriteFloat(QStringLiteral("Alpha"), 0.8, 0.8);
    values.WriteColor(QStringLiteral("FillColor"), 5, 5);
    // An empty string is not stored either, so the element has no attributes after these four
    // writes.
    values.WriteString(QStringLiteral("Formula"), QString());
    EXPECT_EQ(std::distance(values.Node.attributes_begin(), values.Node.attributes_end()), 0);
    // WriteInteger takes no default: 24 is stored while -1 is dropped, and an absent ImageIndex
    // reads as -1 even when the caller passes 0.
    values.WriteInteger(QStringLiteral("FontSize"), 24);
    values.WriteInteger(QStringLiteral("ImageIndex"), -1);
    EXPECT_STREQ(Attr("FontSize"), "24");
    EXPECT_FALSE(Has("ImageIndex"));
    EXPECT_EQ(values.ReadInteger(QStringLiteral("ImageIndex"), 0), -1);
}

TEST_F(XmlValuesTest, LookupIgnoresCaseAndEmptyAttributes)
{
    // An empty attribute counts as absent: FontName falls back to its table default, and Formula
    // goes on to the child element FORMULA.
    values.Node.append_attribute("width") = "3.5";
    values.Node.append_attribute("FontName") = "";
    values.Node.append_attribute("Formula") = "";
    values.Node.append_child("FORMULA").text() = "x^2";
    EXPECT_EQ(values.ReadFloat(QStringLiteral("Width"), 0), 3.5);
    EXPECT_EQ(values.ReadKey(QStringLiteral("FontName")), QStringLiteral("Times New Roman"));
    EXPECT_EQ(values.ReadKey(QStringLiteral("Formula")), QStringLiteral("x^2"));
    EXPECT_EQ(values.ReadKey(QStringLiteral("Missing")), QString());
}

// Reading through the element's index answers exactly what searching the element does,
// also for a first attribute that is empty and a second one of the same name, and for
// keys outside ASCII; a write makes the index stale.
TEST_F(XmlValuesTest, TheIndexOfAnElementReadsAsTheElementItself)
{
    // The element holds a case-only duplicate after an empty attribute, a key outside ASCII, keys
    // that extend "Text" and "Pos", and the vector forms Pos_y and Posz, so prefix and vector
    // lookups are compared too.
    values.Node.append_attribute("width") = "3.5";
    values.Node.append_attribute("Formula") = "";
    values.Node.append_attribute("formula") = "y";
    values.Node.append_child("FORMULA").text() = "x^2";
    values.Node.append_attribute("名字") = "甲";
    values.Node.append_attribute("Textx") = "1";
    values.Node.append_attribute("POS_Y") = " 2,5 ";
    values.Node.append_attribute("Posz") = "3";
    TAttributeIndex index(values.Node);
    // The index lives on this stack frame, which outlives indexed.
    TXmlValues indexed = Through(values, index);
    // "W", "Pos" and "Text" are prefixes of stored names and must not match them through the
    // index.
    for (const char* key : {"Width", "WIDTH", "Formula", "formula", "名字", "Text", "Textx",
                            "Missing", "FontName", "W", "Pos", "pos", "PointSize"}) {
        SCOPED_TRACE(key);
        const QString k = QString::fromUtf8(key);
        EXPECT_EQ(indexed.ReadKey(k), values.ReadKey(k));
        EXPECT_EQ(indexed.ReadFloat(k, 9), values.ReadFloat(k, 9));
        EXPECT_EQ(indexed.ReadBool(k, false), values.ReadBool(k, false));
        EXPECT_EQ(indexed.ReadVector4f(k, QVector4D(1, 2, 3, 4)),
                  values.ReadVector4f(k, QVector4D(1, 2, 3, 4)));
    }
    indexed.WriteString(QStringLiteral("Width"), QStringLiteral("7"));
    // A write through the values marks the index stale, and the next read still gives the new
    // value "7".
    EXPECT_TRUE(index.Stale);
    EXPECT_EQ(indexed.ReadKey(QStringLiteral("width")), QStringLiteral("7"));
}

// Keys given as literals are found through a number their name gets when first looked
// up; an index files an element's attributes under the numbers known when it is made.
// Reads through it must be those of the element itself: for a name numbered after the
// index was made, for names written in another case or twice, for an empty attribute
// before a child element, and after the index moved to another element.
TEST_F(XmlValuesTest, LiteralKeysReadThroughTheIndexAsTheElementItself)
{
    // fromRawData keeps the QString pointing at the literal's own characters without copying them,
    // which is what lookups keyed by character address see.
    const auto literal = [](const char16_t* text) {
        return QString::fromRawData(reinterpret_cast<const QChar*>(text),
                                    qsizetype(std::char_traits<char16_t>::length(text)));
    };
    // FreshKeyOfThisTest is used by no other test, so its name is first numbered after the index
    // below is built.
    const QString keys[] = {literal(u"Width"),   literal(u"formula"),
                            literal(u"Posx"),    literal(u"FreshKeyOfThisTest"),
                            literal(u"Missing"), literal(u"Pos")};
    values.Node.append_attribute("width") = "3.5";
    values.Node.append_attribute("Formula") = "";
    values.Node.append_child("FORMULA").text() = "x^2";
    // Two attributes differ only in case; the first one, POSX, is the one that counts when
    // reading.
    values.Node.append_attribute("POSX") = "5";
    values.Node.append_attribute("Posx") = "1";
    values.Node.append_attribute("freshkeyofthistest") = "8";
    pugi::xml_node other = doc.append_child("TDLine");
    other.append_attribute("Width") = "2";
    other.append_attribute("Posy") = "4";
    // A second element for moving the index to later.
    TXmlValues plainOther{other};

    TAttributeIndex index(values.Node);
    TXmlValues indexed = Through(values, index);
    // Each key, as the literal and as a copy that is none, reads through the index as the
    // copy reads from the element itself.
    const auto readAlike = [&](const TXmlValues& through, const TXmlValues& plain) {
        for (const QString& key : keys) {
            SCOPED_TRACE(key.toStdString());
            // copy owns fresh storage, so it cannot match anything remembered for the literal's
            // address.
            const QString copy = QString(key.constData(), key.size());
            EXPECT_EQ(through.ReadKey(key), plain.ReadKey(copy));
            EXPECT_EQ(through.ReadKey(copy), plain.ReadKey(copy));
            EXPECT_EQ(through.ReadVector4f(key, QVector4D(1, 2, 3, 4)),
                      plain.ReadVector4f(copy, QVector4D(1, 2, 3, 4)));
        }
    };
    // The first pass reads names numbered after the index was made.
    for (int pass = 0; pass < 2; ++pass) {
        readAlike(indexed, values);
        index.Reset(values.Node);
    }
    // Worked results: the key found case-insensitively gives 8, the empty Formula attribute gives
    // way to the child element's x^2, and POSX, first in document order, gives 5 over Posx's 1.
    EXPECT_EQ(indexed.ReadFloat(literal(u"FreshKeyOfThisTest"), 0), 8);
    EXPECT_EQ(indexed.ReadKey(literal(u"Formula")), QStringLiteral("x^2"));
    EXPECT_EQ(indexed.ReadFloat(literal(u"Posx"), 0), 5);

    // After moving to the other element, reads must see that element's Width of 2 and nothing of
    // the first element.
    index.Reset(other);
    readAlike(Through(plainOther, index), plainOther);
}

// What a lookup works out from a key is kept by where the key's characters lie (string
// literals); characters that change in place must still be read as what they now say.
TEST_F(XmlValuesTest, KeysWhoseCharactersChangeInPlaceReadAsTheirNewText)
{
    values.Node.append_attribute("Width") = "3.5";
    values.Node.append_attribute("Posx") = "1";
    values.Node.append_attribute("Pos_z") = "2";
    TAttributeIndex index(values.Node);
    TXmlValues indexed = Through(values, index);
    // One buffer holds every key in turn, so each raw QString has the same address while its text
    // changes; the longest key, FontName, needs 8 of the 16 places.
    char16_t buffer[16] = {};
    // Repeating "Pos" and "Width", with "Widt" in between, checks that a result remembered for the
    // buffer is not reused once the text has changed; writing "Pos" over "Widt" leaves the 't'
    // behind, so only the given length tells them apart.
    for (const char* key : {"Width", "Pos", "Posx", "Widt", "Pos", "FontName", "Width"}) {
        SCOPED_TRACE(key);
        const QString text = QString::fromUtf8(key);
        std::copy(text.utf16(), text.utf16() + text.size(), buffer);
        const QString raw =
            QString::fromRawData(reinterpret_cast<const QChar*>(buffer), text.size());
        for (const TXmlValues* v : {&values, &indexed}) {
            EXPECT_EQ(v->ReadKey(raw), values.ReadKey(text));
            EXPECT_EQ(v->ReadFloat(raw, 9), values.ReadFloat(text, 9));
            EXPECT_EQ(v->ReadVector3f(raw, QVector3D(7, 8, 9)),
                      values.ReadVector3f(text, QVector3D(7, 8, 9)));
        }
    }
}

TEST_F(XmlValuesTest, StoredTextsThatAreNoValues)
{
    values.Node.append_attribute("X") = "abc";
    values.Node.append_attribute("Empty") = "";
    values.Node.append_attribute("Flag") = "False";
    // ReadFloat follows TextToFloat, so "abc" gives 0, while an empty attribute counts as absent
    // and gives the default 7.
    EXPECT_EQ(values.ReadFloat(QStringLiteral("X"), 7), 0);
    EXPECT_EQ(values.ReadFloat(QStringLiteral("Empty"), 7), 7);
    EXPECT_EQ(values.ReadInteger(QStringLiteral("Empty"), 7), 7);
    // ReadInteger and ReadColor throw on the same text instead of falling back.
    EXPECT_THROW(values.ReadInteger(QStringLiteral("X"), 7), EConvertError);
    EXPECT_THROW(values.ReadColor(QStringLiteral("X"), 7), EConvertError);
    // "False" is not one of the two false texts, so it reads as true.
    EXPECT_TRUE(values.ReadBool(QStringLiteral("Flag"), false));
}

// Texts read often are kept with what they read as: thousands of different texts, texts
// that differ in one character or only in length, and texts past the kept length must
// each read as themselves, as must a text that is no integer read twice.
TEST_F(XmlValuesTest, ManyDifferentTextsEachReadAsThemselves)
{
    const QString key = QStringLiteral("Value");
    // The attribute is removed and added again, so the same element holds a new text on each call.
    const auto store = [&](const QByteArray& text) {
        values.Node.remove_attribute("Value");
        values.Node.append_attribute("Value") = text.constData();
    };
    // 5000 float texts and 5000 integer texts read in turn under one key; each must read as
    // itself, not as a text read before.
    for (int i = 0; i < 5000; ++i) {
        const QByteArray number = QByteArray::number(i) + ".5";
        store(number);
        ASSERT_EQ(values.ReadFloat(key, -1), i + 0.5) << i;
        ASSERT_EQ(values.ReadKey(key), QString::fromLatin1(number)) << i;
        store(QByteArray::number(i));
        ASSERT_EQ(values.ReadInteger(key, -1), i) << i;
    }
    for (int length = 20; length <= 30; ++length) {
        const QByteArray digits(length, '1');
        // Example for length 20: nineteen 1s after the first have index 10 replaced, so the second
        // text differs from the first only in its twelfth character.
        for (const QByteArray& text : {digits, "1" + digits.mid(1).replace(length / 2, 1, "2")}) {
            store(text);
            EXPECT_EQ(values.ReadKey(key), QString::fromLatin1(text)) << length;
            EXPECT_EQ(values.ReadFloat(key, -1), text.toDouble()) << length;
        }
    }
    store("12x");
    EXPECT_THROW(values.ReadInteger(key, 7), EConvertError);
    // A text that is no integer must throw again on the second read; a failure may not be
    // remembered as a value.
    EXPECT_THROW(values.ReadInteger(key, 7), EConvertError);
}

TEST_F(XmlValuesTest, VectorsUseThePlainOrTheUnderscoreForm)
{
    const QVector4D defaults(1, 2, 3, 4);
    // The components are stored as LabPosx and so on; only x differs from its default, so LabPosy
    // and LabPosa are omitted.
    values.WriteVector4f(QStringLiteral("LabPos"), QVector4D(0.5f, 2, -1, 4), defaults);
    EXPECT_STREQ(Attr("LabPosx"), "0.5");
    EXPECT_FALSE(Has("LabPosy"));
    EXPECT_FALSE(Has("LabPosa"));
    EXPECT_EQ(values.ReadVector4f(QStringLiteral("LabPos"), defaults), QVector4D(0.5f, 2, -1, 4));

    // One underscore key switches all four components to that form.
    values.Node.append_attribute("LabPos_y") = "9";
    // Once any underscore key exists, every component is read in that form: x, z and the fourth
    // fall back to their defaults even though LabPosx=0.5 is stored.
    EXPECT_EQ(values.ReadVector4f(QStringLiteral("LabPos"), defaults), QVector4D(1, 9, 3, 4));
    EXPECT_EQ(values.ReadVector3f(QStringLiteral("LabPos"), QVector3D(1, 2, 3)),
              QVector3D(1, 9, 3));

    // Writing drops the underscore form, which would otherwise win on reading.
    values.WriteVector3f(QStringLiteral("labpos"), QVector3D(7, 8, 9), QVector3D());
    EXPECT_FALSE(Has("LabPos_y"));
    EXPECT_EQ(values.ReadVector3f(QStringLiteral("LabPos"), QVector3D()), QVector3D(7, 8, 9));
}

TEST_F(XmlValuesTest, ReferencesAreShiftedByTheBaseIndex)
{
    values.BaseIndex = 5;
    values.Node.append_attribute("None") = "-1";
    values.Node.append_attribute("Ref") = "2";
    values.Node.append_attribute("Bad") = "p2";
    // -1 and a missing key mean no reference; any other value gets BaseIndex added, so 2 gives 7.
    EXPECT_EQ(values.ReadReference(QStringLiteral("None")), std::nullopt);
    EXPECT_EQ(values.ReadReference(QStringLiteral("Missing")), std::nullopt);
    EXPECT_EQ(values.ReadReference(QStringLiteral("Ref")), 7);
    EXPECT_THROW(values.ReadReference(QStringLiteral("Bad")), EConvertError);
    values.Node.attribute("Ref") = "2147483647";
    // 2147483647 plus 5 does not fit an int, and the read gives no reference.
    EXPECT_EQ(values.ReadReference(QStringLiteral("Ref")), std::nullopt);

    values.BaseIndex = 3;
    // Each entry is also shifted: 2 and 0 plus 3 give 5 and 3.
    EXPECT_EQ(values.IndexList(QStringLiteral("2-0-")), (std::vector<int>{5, 3}));
}

TEST(IndexList, ParsesClosedDecimalEntries)
{
    // An entry counts only if it is all decimal digits closed by '-'. Entries with a letter, sign
    // or blank, a number too large for an int, empty entries, and a trailing entry without '-' are
    // all skipped.
    const struct {
        const char* text;
        std::vector<int> indexes;
    } cases[] = {
        {"0-3-7-", {0, 3, 7}},
        {"2-0-", {2, 0}},
        {"", {}},
        {"--", {}},
        {"a-1-", {1}},
        {"1-+2- 3-4a-", {1}},
        {"1-99999999999-2-", {1, 2}},
        {"3-4", {3}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseIndexList(QString::fromLatin1(c.text)), c.indexes) << c.text;
    // Empty text and negative numbers give no reference; 0 is a valid one.
    EXPECT_EQ(ReferenceIndex(QString()), std::nullopt);
    EXPECT_EQ(ReferenceIndex(QStringLiteral("-3")), std::nullopt);
    EXPECT_EQ(ReferenceIndex(QStringLiteral("0")), 0);
}

} // namespace
