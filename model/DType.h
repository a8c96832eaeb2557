#pragma once
// The page's value converter: the texts under which documents store booleans and
// pen and brush styles.

#include "model/Types.h"

#include <QString>

#include <string_view>

class TDType {
public:
    static QString BooleanToStr(bool value);
    // The same text in UTF-8.
    static std::string_view BooleanToUtf8(bool value);
    static QString BrushStyleToStr(TBrushStyle style);
    // Unknown texts give the solid brush.
    static TBrushStyle StrToBrushStyle(const QString& text);
    // Styles without a text of their own give "实线".
    static QString PenStyleToStr(TPenStyle style);
    // Unknown texts give the solid pen.
    static TPenStyle StrToPenStyle(const QString& text);
};
