#include "formula/Substitution.h"

#include "codec/ValueText.h"

#include <QStringView>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace {

bool IsDelimiter(QChar c)
{
    switch (c.unicode()) {
    case u'(':
    case u')':
    case u'*':
    case u'+':
    case u'-':
    case u'/':
    case u'^':
        return true;
    default:
        return false;
    }
}

bool IsDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// The token tests look at the text before a position (left) and the text from it on
// (right), so that a scan can test what it has written so far against the rest of its input.

bool DelimiterOrStartBefore(QStringView left)
{
    return left.isEmpty() || IsDelimiter(left.back());
}

bool DelimiterOrEndAfter(QStringView right, qsizetype length)
{
    return right.size() <= length || IsDelimiter(right[length]);
}

// Every character of left before its last one, back to the nearest delimiter, is a digit
// (or a point, when points are allowed).
bool DigitsBefore(QStringView left, bool pointsAllowed)
{
    for (qsizetype k = left.size() - 2; k >= 0 && !IsDelimiter(left[k]); --k)
        if (!IsDigit(left[k]) && !(pointsAllowed && left[k] == u'.'))
            return false;
    return true;
}

bool PreIsNumberAt(QStringView left, QStringView right, qsizetype length)
{
    return !left.isEmpty() && (IsDigit(left.back()) || left.back() == u')') &&
           DelimiterOrEndAfter(right, length) && DigitsBefore(left, true);
}

bool NextIsKeHaoAt(QStringView left, QStringView right, qsizetype length)
{
    return DelimiterOrStartBefore(left) && right.size() > length && right[length] == u'(';
}

bool IsParamAt(QStringView left, QStringView right, qsizetype length)
{
    return (DelimiterOrStartBefore(left) && DelimiterOrEndAfter(right, length)) ||
           PreIsNumberAt(left, right, length);
}

bool KeHaoPreIsNumberAt(QStringView left)
{
    return !left.isEmpty() && IsDigit(left.back()) && DigitsBefore(left, false);
}

// A name and its replacement; a value is written as text only where the name is replaced.
struct TNameText {
    QString Name;
    double Value = 0;
    std::optional<QString> Text;

    const QString& Replacement()
    {
        if (!Text)
            Text = TFormulaText::ValueText(Value);
        return *Text;
    }
};

// Replaces the first of names (longest first) that is a token at the start of rest, appending
// to out; returns the length of the name replaced, 0 when none is.
qsizetype ReplaceNameAt(QString& out, QStringView rest, std::vector<TNameText>& names)
{
    for (TNameText& n : names) {
        const qsizetype length = n.Name.size();
        if (rest.front() != n.Name.front() || !rest.startsWith(n.Name))
            continue;
        // Behind a number the name is always a token: the "*" makes it one for the tests below.
        if (PreIsNumberAt(out, rest, length))
            out += u'*';
        if (NextIsKeHaoAt(out, rest, length)) {
            out += n.Replacement();
            out += u'*';
            return length;
        }
        if (IsParamAt(out, rest, length)) {
            out += n.Replacement();
            return length;
        }
    }
    return 0;
}

// One pass over expression; the tests see what has been written so far, so the result for a
// single name is that of replacing in place while scanning on after each inserted value.
QString Substitute(QStringView expression, std::vector<TNameText> names)
{
    std::erase_if(names, [](const TNameText& n) { return n.Name.isEmpty(); });
    std::stable_sort(names.begin(), names.end(), [](const TNameText& a, const TNameText& b) {
        return a.Name.size() > b.Name.size();
    });
    QString out;
    out.reserve(expression.size() + 16 * qsizetype(names.size()));
    for (qsizetype i = 0; i < expression.size();) {
        const QStringView rest = expression.sliced(i);
        if (rest.startsWith(u")(")) {
            out += u")*(";
            i += 2;
        } else if (rest.front() == u'(') {
            out += KeHaoPreIsNumberAt(out) ? QStringView(u"*(") : QStringView(u"(");
            ++i;
        } else if (const qsizetype length = ReplaceNameAt(out, rest, names)) {
            i += length;
        } else {
            out += rest.front();
            ++i;
        }
    }
    return out;
}

// The text before index and the text from index on; false when index is outside s.
bool SplitAt(const QString& s, qsizetype index, QStringView& left, QStringView& right)
{
    if (index < 0 || index > s.size())
        return false;
    left = QStringView(s).first(index);
    right = QStringView(s).sliced(index);
    return true;
}

} // namespace

const QString TFormulaText::PiName = QStringLiteral("π");

QString TFormulaText::ValueText(double value)
{
    if (!std::isfinite(value))
        return QStringLiteral("?");
    const QString text = FloatToText(value);
    return text.startsWith(u'-') ? u'(' + text + u')' : text;
}

QString TFormulaText::CaculateParamStr(const QString& expression, const QString& paramName,
                                       double paramValue)
{
    return CaculateParamStr(expression, paramName, ValueText(paramValue));
}

QString TFormulaText::CaculateParamStr(const QString& expression, const QString& paramName,
                                       const QString& paramValue)
{
    return Substitute(expression, {{paramName, 0, paramValue}});
}

QString TFormulaText::CaculateParamStrNoCheck(const QString& expression, const QString& paramName,
                                              double paramValue)
{
    if (paramName.isEmpty())
        return expression;
    return QString(expression).replace(paramName, ValueText(paramValue));
}

QString TFormulaText::SubstituteAll(const QString& expression, const QList<TFormulaParam>& params)
{
    std::vector<TNameText> names;
    names.reserve(std::size_t(params.size()));
    for (const TFormulaParam& p : params)
        names.push_back({p.Name, p.Value, std::nullopt});
    return Substitute(expression, std::move(names));
}

bool TFormulaText::isParam(const QString& s, const QString& paramName, qsizetype index)
{
    QStringView left, right;
    return SplitAt(s, index, left, right) && IsParamAt(left, right, paramName.size());
}

bool TFormulaText::PreIsNumber(const QString& s, const QString& paramName, qsizetype index)
{
    QStringView left, right;
    return SplitAt(s, index, left, right) && PreIsNumberAt(left, right, paramName.size());
}

bool TFormulaText::NextIsKeHao(const QString& s, const QString& paramName, qsizetype index)
{
    QStringView left, right;
    return SplitAt(s, index, left, right) && NextIsKeHaoAt(left, right, paramName.size());
}

bool TFormulaText::KeHaoPreIsNumber(const QString& s, qsizetype index)
{
    QStringView left, right;
    return SplitAt(s, index, left, right) && KeHaoPreIsNumberAt(left);
}

bool TFormulaText::ExpressionUsesParam(const QString& expression, const QString& name)
{
    if (expression.isEmpty() || name.isEmpty())
        return false;
    for (qsizetype i = expression.indexOf(name); i >= 0; i = expression.indexOf(name, i + 1))
        if (isParam(expression, name, i))
            return true;
    return false;
}
