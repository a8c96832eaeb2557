/*
 * Converts booleans and pen and brush styles to and from the texts that documents store them
 * under. Two templates search small constant tables of style-text rows from the front. TextOf
 * returns the first matching row's text for a style, else a fallback. StyleOf returns the first
 * matching row's style for a text, else a fallback style.
 */
#include "model/DType.h"

#include <algorithm>
#include <iterator>
#include <string>

namespace {

template <class Style>
struct TStyleText {
    Style style;
    const char16_t* text;
};

constexpr TStyleText<TBrushStyle> BrushTexts[] = {
    {TBrushStyle::bsClear, u"无填充"},
    {TBrushStyle::bsBDiagonal, u"斜线"},
    {TBrushStyle::bsDiagCross, u"网格"},
};

// The first row of a style gives its text; "虚线" is an older spelling that reads as dash.
constexpr TStyleText<TPenStyle> PenTexts[] = {
    {TPenStyle::psSolid, u"psSolid"},
    {TPenStyle::psDash, u"psDash"},
    {TPenStyle::psDot, u"psDot"},
    {TPenStyle::psDash, u"虚线"},
};

// The texts are constants: the string refers to them instead of copying them.
template <class Style, size_t N>
QString TextOf(const TStyleText<Style> (&table)[N], Style style, const char16_t* fallback)
{
    const auto it = std::find_if(std::begin(table), std::end(table),
                                 [&](const auto& row) { return row.style == style; });
    // A style with no row, such as bsSolid, gets the fallback: BrushStyleToStr(bsSolid) gives
    // "充满", which StrToBrushStyle does not find and so maps back to bsSolid.
    const char16_t* text = it == std::end(table) ? fallback : it->text;
    // The length is counted up to the literal's terminating null.
    return QString::fromRawData(reinterpret_cast<const QChar*>(text),
                                qsizetype(std::char_traits<char16_t>::length(text)));
}

template <class Style, size_t N>
Style StyleOf(const TStyleText<Style> (&table)[N], const QString& text, Style fallback)
{
    const auto it = std::find_if(std::begin(table), std::end(table),
                                 [&](const auto& row) { return text == QStringView(row.text); });
    return it == std::end(table) ? fallback : it->style;
}

} // namespace

QString TDType::BooleanToStr(bool value)
{
    return value ? QStringLiteral("是") : QStringLiteral("否");
}

std::string_view TDType::BooleanToUtf8(bool value)
{
    // Both views refer to string literals, which live as long as the program.
    return value ? "是" : "否";
}

QString TDType::BrushStyleToStr(TBrushStyle style)
{
    return TextOf(BrushTexts, style, u"充满");
}

TBrushStyle TDType::StrToBrushStyle(const QString& text)
{
    return StyleOf(BrushTexts, text, TBrushStyle::bsSolid);
}

QString TDType::PenStyleToStr(TPenStyle style)
{
    return TextOf(PenTexts, style, u"实线");
}

TPenStyle TDType::StrToPenStyle(const QString& text)
{
    return StyleOf(PenTexts, text, TPenStyle::psSolid);
}
