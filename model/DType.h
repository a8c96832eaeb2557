#pragma once
// The page's value converter: the texts under which documents store booleans and
// pen and brush styles.

#include "model/Types.h"

#include <QString>

class TDType {
public:
    static QString BooleanToStr(bool value);
    static QString BrushStyleToStr(TBrushStyle style);
    // Unknown texts give the solid brush.
    static TBrushStyle StrToBrushStyle(const QString& text);
    // Styles without a text of their own give "实线".
    static QString PenStyleToStr(TPenStyle style);
    // Unknown texts give the solid pen.
    static TPenStyle StrToPenStyle(const QString& text);
};
