#pragma once
// Replacing named values in formula texts by numbers before evaluation (core/Formula.h).
// A name is replaced only where it stands as a token: between delimiters ( ) * + - / ^ or the
// ends of the text, or right behind a number, where a "*" is inserted ("2a" -> "2*3"). A
// missing "*" is inserted also between ")(" and between a number and "(". The names of a
// page are matched case-sensitively; the variables a formula is sampled over are replaced
// in any letter case and wherever the evaluator would read them (SubstituteVariables).
// Positions are 0-based.

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

struct TFormulaParam {
    QString Name;
    double Value;
};

// Names a formula may use, found by their text: a page's variables, indexed once for all
// the formulas of a pass. Each name has the number it was added as (from 0); of equal
// names the first one added stands. A text is searched with one look-up per position and
// distinct length of a name, however many names there are.
class TFormulaNames {
public:
    // Adds a name under the next number; an empty name, or one added already, takes the
    // number but is never found.
    void Add(const QString& name);
    // The number of the first name added equal to the text; -1 when none.
    int Find(QStringView text) const;
    // The distinct lengths of the names, longest first.
    const std::vector<qsizetype>& Lengths() const { return FLengths; }

private:
    struct THash {
        using is_transparent = void;
        std::size_t operator()(std::u16string_view text) const
        {
            return std::hash<std::u16string_view>()(text);
        }
    };
    std::unordered_map<std::u16string, int, THash, std::equal_to<>> FNumbers;
    std::vector<qsizetype> FLengths;
    int FCount = 0;
};

class TFormulaText {
public:
    // The name of the circle constant in formulas; callers substitute it with the page's
    // variables, first in the list.
    static const QString PiName;

    // Up to 15 significant digits, "." as separator, exponent form for very small or large
    // values ("1E-7"); a negative value in parentheses ("(-2)"). A value that is not finite
    // gives "?", which no formula accepts, so such a value never reaches a result.
    static QString ValueText(double value);

    // Replaces every token paramName of expression by paramValue (as ValueText for the
    // double form).
    static QString CaculateParamStr(const QString& expression, const QString& paramName,
                                    double paramValue);
    static QString CaculateParamStr(const QString& expression, const QString& paramName,
                                    const QString& paramValue);
    // Replaces every occurrence of paramName, without token tests (for placeholders that are
    // no page variables).
    static QString CaculateParamStrNoCheck(const QString& expression, const QString& paramName,
                                           double paramValue);
    // Replaces the tokens of all names in one pass over expression: at each position the
    // longest name that is a token there wins, and inserted values are never scanned again
    // (a name "E" leaves the "1E-7" of another value alone). Empty names are skipped.
    static QString SubstituteAll(const QString& expression, const QList<TFormulaParam>& params);
    // SubstituteAll for the names of an index, in the order they were added: value(n) gives
    // the value of the name numbered n, asked only where that name stands as a token, once
    // per text; nullopt leaves the name out, as if it were not in the list.
    static QString SubstituteAll(const QString& expression, const TFormulaNames& names,
                                 const std::function<std::optional<double>(int)>& value);
    // Some name of the index is a token of expression (ExpressionUsesParam for each).
    static bool ExpressionUsesAny(const QString& expression, const TFormulaNames& names);

    // The variables a formula is sampled over (a curve's own variable) replaced by texts
    // wherever the evaluator would read them, so that what is typed is what is drawn: where
    // a name stands as a token (as CaculateParamStr, with the "*" it inserts), its letters in
    // any case ("2X" is 2x), and where the evaluator comes to it as a name (NamesRead: "sinx"
    // is sin x, where the evaluator alone would read its constant X). Where such a name is
    // no token its text is put in parentheses, so that it never runs into what follows it
    // ("x2" stays no formula). Of several names the longest that stands at a place is
    // replaced; empty names are skipped.
    static QString SubstituteVariables(const QString& expression,
                                       const QList<std::pair<QString, QString>>& variables);
    // SubstituteVariables would replace one of names somewhere in expression.
    static bool ReadsVariable(const QString& expression, const QStringList& names);

    // The name at index is a token: a delimiter or the start before it and a delimiter or the
    // end after it, or PreIsNumber.
    static bool isParam(const QString& s, const QString& paramName, qsizetype index);
    // The name at index follows a number ("2a", "(x+1)a") and is followed by a delimiter or
    // the end.
    static bool PreIsNumber(const QString& s, const QString& paramName, qsizetype index);
    // The name at index follows a delimiter or the start and is followed by "(".
    static bool NextIsKeHao(const QString& s, const QString& paramName, qsizetype index);
    // The "(" at index follows a number of digits only ("2(").
    static bool KeHaoPreIsNumber(const QString& s, qsizetype index);
    // Some token of expression is name; false when either is empty.
    static bool ExpressionUsesParam(const QString& expression, const QString& name);
};
