#include "formula/Substitution.h"

#include "codec/ValueText.h"
#include "formula/Formula.h"

#include <QStringView>

#include <algorithm>
#include <cmath>
#include <optional>
#include <unordered_map>
#include <utility>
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

// How a name of some length at the start of rest stands there, given what was written
// before it (out): as no token, as a token, or as a token before "(" (which takes a "*"
// behind its value). Behind a number it always stands as a token, with a "*" before it.
struct TTokenAt {
    bool Token = false;
    bool StarBefore = false;
    bool StarAfter = false;
};

TTokenAt TokenAt(QStringView out, QStringView rest, qsizetype length)
{
    if (PreIsNumberAt(out, rest, length))
        return {true, true, rest.size() > length && rest[length] == u'('};
    if (NextIsKeHaoAt(out, rest, length))
        return {true, false, true};
    return {IsParamAt(out, rest, length), false, false};
}

void AppendReplacement(QString& out, const TTokenAt& token, const QString& replacement)
{
    if (token.StarBefore)
        out += u'*';
    out += replacement;
    if (token.StarAfter)
        out += u'*';
}

// Replaces the first of names (longest first) that is a token at the start of rest, appending
// to out; returns the length of the name replaced, 0 when none is.
qsizetype ReplaceNameAt(QString& out, QStringView rest, std::vector<TNameText>& names)
{
    for (TNameText& n : names) {
        const qsizetype length = n.Name.size();
        if (rest.front() != n.Name.front() || !rest.startsWith(n.Name))
            continue;
        if (const TTokenAt token = TokenAt(out, rest, length); token.Token) {
            AppendReplacement(out, token, n.Replacement());
            return length;
        }
    }
    return 0;
}

// One pass over expression; the tests see what has been written so far, so the result for a
// single name is that of replacing in place while scanning on after each inserted value.
// replaceAt(out, rest) replaces a name at the start of rest and answers its length (0: none).
template <class ReplaceAt>
QString Scan(QStringView expression, qsizetype reserve, ReplaceAt replaceAt)
{
    QString out;
    out.reserve(expression.size() + reserve);
    for (qsizetype i = 0; i < expression.size();) {
        const QStringView rest = expression.sliced(i);
        if (rest.startsWith(u")(")) {
            out += u")*(";
            i += 2;
        } else if (rest.front() == u'(') {
            out += KeHaoPreIsNumberAt(out) ? QStringView(u"*(") : QStringView(u"(");
            ++i;
        } else if (const qsizetype length = replaceAt(out, rest)) {
            i += length;
        } else {
            out += rest.front();
            ++i;
        }
    }
    return out;
}

QString Substitute(QStringView expression, std::vector<TNameText> names)
{
    std::erase_if(names, [](const TNameText& n) { return n.Name.isEmpty(); });
    std::stable_sort(names.begin(), names.end(), [](const TNameText& a, const TNameText& b) {
        return a.Name.size() > b.Name.size();
    });
    return Scan(expression, 16 * qsizetype(names.size()), [&names](QString& out, QStringView rest) {
        return ReplaceNameAt(out, rest, names);
    });
}

std::u16string_view View(QStringView text)
{
    return {reinterpret_cast<const char16_t*>(text.utf16()), std::size_t(text.size())};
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

void TFormulaNames::Add(const QString& name)
{
    const int number = FCount++;
    if (name.isEmpty() || !FNumbers.emplace(std::u16string(View(name)), number).second)
        return;
    const auto at = std::ranges::lower_bound(FLengths, name.size(), std::greater<>());
    if (at == FLengths.end() || *at != name.size())
        FLengths.insert(at, name.size());
}

int TFormulaNames::Find(QStringView text) const
{
    const auto it = FNumbers.find(View(text));
    return it == FNumbers.end() ? -1 : it->second;
}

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

QString TFormulaText::SubstituteAll(const QString& expression, const TFormulaNames& names,
                                    const std::function<std::optional<double>(int)>& value)
{
    // The values asked for in this text, by number (nullopt: left out).
    std::unordered_map<int, std::optional<QString>> texts;
    const auto textOf = [&](int number) -> const std::optional<QString>& {
        auto it = texts.find(number);
        if (it == texts.end()) {
            const std::optional<double> v = value(number);
            it = texts.emplace(number, v ? std::optional<QString>(ValueText(*v)) : std::nullopt)
                     .first;
        }
        return it->second;
    };
    return Scan(expression, 16, [&](QString& out, QStringView rest) -> qsizetype {
        for (const qsizetype length : names.Lengths()) {
            if (length > rest.size())
                continue;
            const int number = names.Find(rest.first(length));
            if (number < 0)
                continue;
            const TTokenAt token = TokenAt(out, rest, length);
            if (!token.Token)
                continue;
            // A name left out is tried no further, as if it were not in the list.
            if (const std::optional<QString>& text = textOf(number)) {
                AppendReplacement(out, token, *text);
                return length;
            }
        }
        return 0;
    });
}

bool TFormulaText::ExpressionUsesAny(const QString& expression, const TFormulaNames& names)
{
    for (qsizetype i = 0; i < expression.size(); ++i)
        for (const qsizetype length : names.Lengths())
            if (length <= expression.size() - i &&
                names.Find(QStringView(expression).sliced(i, length)) >= 0 &&
                IsParamAt(QStringView(expression).first(i), QStringView(expression).sliced(i),
                          length))
                return true;
    return false;
}

namespace {

// Whether text starts with name, letters a to z matched in either case (as the evaluator
// reads them).
bool StartsWithAnyCase(QStringView text, QStringView name)
{
    if (name.isEmpty() || text.size() < name.size())
        return false;
    const auto fold = [](char16_t c) {
        return c >= u'a' && c <= u'z' ? char16_t(c - u'a' + u'A') : c;
    };
    for (qsizetype k = 0; k < name.size(); ++k)
        if (fold(text[k].unicode()) != fold(name[k].unicode()))
            return false;
    return true;
}

// Replaces the variables of names where SubstituteVariables does; text(k) gives the
// replacement of names[k], asked for each place, and a null text only notes the place.
template <class TextOf>
QString ReplaceVariables(const QString& expression, const QStringList& names, TextOf text)
{
    // Where the evaluator comes to a variable: its place, length and index.
    std::unordered_map<qsizetype, std::pair<qsizetype, int>> read;
    for (const TNameRead& r : NamesRead(expression, names))
        if (r.Variable >= 0)
            read.emplace(r.Start, std::pair(r.End - r.Start, r.Variable));
    // The names by length, longest first, for the token test.
    std::vector<int> order;
    for (int k = 0; k < names.size(); ++k)
        if (!names[k].isEmpty())
            order.push_back(k);
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return names[a].size() > names[b].size(); });
    return Scan(expression, 16, [&](QString& out, QStringView rest) -> qsizetype {
        const qsizetype at = expression.size() - rest.size();
        if (const auto it = read.find(at); it != read.end()) {
            const auto [length, k] = it->second;
            const TTokenAt token = TokenAt(out, rest, length);
            if (token.Token)
                AppendReplacement(out, token, text(k));
            else
                out += u'(' + text(k) + u')';
            return length;
        }
        for (const int k : order) {
            const qsizetype length = names[k].size();
            if (!StartsWithAnyCase(rest, names[k]))
                continue;
            if (const TTokenAt token = TokenAt(out, rest, length); token.Token) {
                AppendReplacement(out, token, text(k));
                return length;
            }
        }
        return 0;
    });
}

} // namespace

QString TFormulaText::SubstituteVariables(const QString& expression,
                                          const QList<std::pair<QString, QString>>& variables)
{
    QStringList names;
    for (const auto& v : variables)
        names << v.first;
    return ReplaceVariables(expression, names, [&](int k) { return variables[k].second; });
}

bool TFormulaText::ReadsVariable(const QString& expression, const QStringList& names)
{
    bool found = false;
    ReplaceVariables(expression, names, [&](int) {
        found = true;
        return QString();
    });
    return found;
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
