#include "formula/Formula.h"

#include "formula/Substitution.h"

#include <QStringView>
#include <QVarLengthArray>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <list>
#include <numbers>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// A formula is evaluated in three steps: the text is normalised and checked, its numbers are
// read out and replaced by a slot character (the "shape" of the formula), and the shape is
// compiled into a small stack program that is run over the numbers. Curves evaluate the same
// formula for hundreds of sample values that differ only in their numbers, so the compiled
// programs are kept in a small cache keyed by the shape.

namespace {

constexpr int Decimals = 7;
constexpr int MaxNesting = 64;
// Each nesting level holds at most three pending operands (of +, * and ^).
constexpr int MaxStack = 3 * (MaxNesting + 1) + 1;
constexpr std::size_t CacheSize = 256;
constexpr QChar NumberSlot = u'#';
constexpr double PoleValue = 99999999; // TAN, CSC, COT, ... exactly at a pole
constexpr int MaxFactorial = 170;      // 171! is beyond the range of double

// --- the name table

using TFunction = double (*)(double a, bool& domainError);

double Quotient(double numerator, double denominator)
{
    return denominator == 0 ? PoleValue : numerator / denominator;
}

// m × (m − 1) × … × 2 with m := a rounded (halves to even); 1 for m ≤ 1.
double Factorial(double a)
{
    static const auto table = [] {
        std::array<double, MaxFactorial + 1> t{};
        for (int m = 0; m <= MaxFactorial; ++m) {
            double f = m <= 1 ? 1 : m;
            for (int k = m - 1; k >= 2; --k)
                f *= k;
            t[std::size_t(m)] = f;
        }
        return t;
    }();
    const double m = std::nearbyint(a);
    if (std::isnan(m) || m <= 1)
        return std::isnan(m) ? m : 1;
    return m > MaxFactorial ? std::numeric_limits<double>::infinity() : table[std::size_t(m)];
}

// A random integer r with 0 ≤ r < n, n := a rounded; 0 when n < 2.
double RandomBelow(double a)
{
    thread_local std::mt19937 engine{std::random_device{}()};
    const double n = std::nearbyint(a);
    if (!(n >= 2))
        return std::isnan(n) ? n : 0;
    const double u = std::generate_canonical<double, std::numeric_limits<double>::digits>(engine);
    return std::min(std::floor(u * n), n - 1);
}

struct TFormulaName {
    QStringView Name;
    TFunction Function; // null for a constant
    double Constant;
};

// Matched in this order at the current position, the first match wins: longer names that
// start with a shorter one come first (SQRT before SQR, EXP before E).
const TFormulaName Names[] = {
    {u"ARCTAN", [](double a, bool&) { return std::atan(a); }, 0},
    {u"ARCCOT",
     [](double a, bool&) { return std::abs(a) <= 1e-12 ? std::numbers::pi / 2 : std::atan(1 / a); },
     0},
    {u"ARCSIN",
     [](double a, bool& e) {
         e = !(a >= -1 && a <= 1);
         return std::asin(a);
     },
     0},
    {u"ROUND", [](double a, bool&) { return std::nearbyint(a); }, 0},
    {u"TRUNC", [](double a, bool&) { return std::trunc(a); }, 0},
    {u"ARCCOS",
     [](double a, bool& e) {
         e = !(a >= -1 && a <= 1);
         return std::acos(a);
     },
     0},
    {u"FACT", [](double a, bool&) { return Factorial(a); }, 0},
    {u"SQRT",
     [](double a, bool& e) {
         e = !(a >= 0);
         return std::sqrt(a);
     },
     0},
    {u"SQR", [](double a, bool&) { return a * a; }, 0},
    {u"ABS", [](double a, bool&) { return std::abs(a); }, 0},
    {u"EXP", [](double a, bool&) { return std::exp(a); }, 0},
    {u"SIGN", [](double a, bool&) { return double((a > 0) - (a < 0)); }, 0},
    {u"LN",
     [](double a, bool& e) {
         e = !(a > 0);
         return std::log(a);
     },
     0},
    {u"LG",
     [](double a, bool& e) {
         e = !(a > 0);
         return std::log10(a);
     },
     0},
    {u"TANH", [](double a, bool&) { return std::tanh(a); }, 0},
    {u"TAN", [](double a, bool&) { return Quotient(std::sin(a), std::cos(a)); }, 0},
    {u"CSC", [](double a, bool&) { return Quotient(1, std::sin(a)); }, 0},
    {u"COTH", [](double a, bool&) { return std::sinh(a) == 0 ? PoleValue : 1 / std::tanh(a); }, 0},
    {u"COT", [](double a, bool&) { return Quotient(std::cos(a), std::sin(a)); }, 0},
    {u"SEC", [](double a, bool&) { return Quotient(1, std::cos(a)); }, 0},
    {u"RANDOM", [](double a, bool&) { return RandomBelow(a); }, 0},
    {u"PI", nullptr, std::numbers::pi},
    {u"E", nullptr, std::numbers::e},
    {u"X", nullptr, 0},
    {u"SINH", [](double a, bool&) { return std::sinh(a); }, 0},
    {u"SIN", [](double a, bool&) { return std::sin(a); }, 0},
    {u"COSH", [](double a, bool&) { return std::cosh(a); }, 0},
    {u"COS", [](double a, bool&) { return std::cos(a); }, 0},
};

const TFormulaName* NameAt(QStringView s, qsizetype pos)
{
    const QStringView rest = s.sliced(pos);
    for (const TFormulaName& n : Names)
        if (rest.startsWith(n.Name))
            return &n;
    return nullptr;
}

// --- powers

bool IsInteger(double y)
{
    return std::isfinite(y) && y == std::trunc(y);
}

bool IsEvenInteger(double y)
{
    return y / 2 == std::trunc(y / 2);
}

bool IsOddInteger(double y)
{
    return std::abs(y / 2 - std::trunc(y / 2)) == 0.5;
}

// b^n for an integer n: repeated multiplication, the library power for large n.
double IntegerPower(double b, double n)
{
    constexpr double MaxRepeated = 64;
    const double count = std::abs(n);
    double r = 1;
    if (count <= MaxRepeated)
        for (int k = 0; k < int(count); ++k)
            r *= b;
    else
        r = std::pow(b, count);
    return n < 0 ? 1 / r : r;
}

// b^e for b ≥ 0.
double RealPower(double b, double e)
{
    if (IsInteger(e))
        return IntegerPower(b, e);
    return b == 0 ? 0 : std::exp(e * std::log(b));
}

enum class TNegativeBase { EvenNumerator, OddOverEven, Integer, OddRoot };

// How b^e is taken for b < 0, by the fraction that e is close to.
TNegativeBase ClassifyExponent(double e)
{
    // Integers well inside the exact range of k × e: the loops below would find the same.
    if (IsInteger(e) && std::abs(e) < 0x1p40)
        return IsEvenInteger(e) ? TNegativeBase::EvenNumerator : TNegativeBase::Integer;
    for (int k = 3; k <= 201; k += 2)
        if (IsEvenInteger(k * e))
            return TNegativeBase::EvenNumerator;
    for (int k = 2; k <= 200; k += 2)
        if (IsOddInteger(k * e))
            return TNegativeBase::OddOverEven;
    return std::abs(e) >= 1 && IsInteger(e) ? TNegativeBase::Integer : TNegativeBase::OddRoot;
}

double Power(double b, double e, bool& domainError)
{
    if (std::isnan(b) || std::isnan(e))
        return std::numeric_limits<double>::quiet_NaN();
    if (b >= 0)
        return RealPower(b, e);
    switch (ClassifyExponent(e)) {
    case TNegativeBase::EvenNumerator:
        return RealPower(-b, e);
    case TNegativeBase::OddOverEven:
        domainError = true;
        return b;
    case TNegativeBase::Integer:
        return IntegerPower(b, e);
    case TNegativeBase::OddRoot:
        break;
    }
    return -RealPower(-b, e);
}

// --- normalisation, checks and numbers

// Letters to upper case, "," to ".", blanks removed; "0" before a leading "-" or "."; one
// leading "+" dropped. With from, it receives for each character of the result the index in
// text of the character it comes from (an inserted "0" that of the character behind it).
std::u16string Normalise(QStringView text, std::vector<qsizetype>* from = nullptr)
{
    std::u16string s;
    s.reserve(std::size_t(text.size()) + 1);
    if (text.startsWith(u'-')) {
        s += u'0';
        if (from)
            from->push_back(0);
    }
    for (qsizetype k = 0; k < text.size(); ++k) {
        char16_t u = text[k].unicode();
        if (u == u' ')
            continue;
        if (u >= u'a' && u <= u'z')
            u = char16_t(u - u'a' + u'A');
        else if (u == u',')
            u = u'.';
        s += u;
        if (from)
            from->push_back(k);
    }
    if (s.starts_with(u'.')) {
        s.insert(s.begin(), u'0');
        if (from)
            from->insert(from->begin(), from->front());
    }
    if (s.starts_with(u'+')) {
        s.erase(0, 1);
        if (from)
            from->erase(from->begin());
    }
    return s;
}

bool IsOperator(QChar c)
{
    switch (c.unicode()) {
    case u'*':
    case u'+':
    case u',':
    case u'-':
    case u'.':
    case u'/':
    case u'^':
        return true;
    default:
        return false;
    }
}

// Balanced parentheses, no two operators in a row, no operator before ")" or at the end.
bool PassesPreChecks(QStringView s)
{
    if (s.isEmpty())
        return false;
    int open = 0;
    for (qsizetype i = 0; i < s.size(); ++i) {
        open += int(s[i] == u'(') - int(s[i] == u')');
        if (open < 0)
            return false;
        if (i + 1 < s.size() && IsOperator(s[i]) && (IsOperator(s[i + 1]) || s[i + 1] == u')'))
            return false;
    }
    return open == 0 && !IsOperator(s.back()) && s.back() != u'(';
}

bool IsNumberChar(QChar c)
{
    return c == u'.' || (c >= u'0' && c <= u'9');
}

// A number is digits and points, optionally followed by "E", any one character (a sign or a
// digit) and more digits and points.
qsizetype NumberEnd(QStringView s, qsizetype i)
{
    const auto skipDigits = [&] {
        while (i < s.size() && IsNumberChar(s[i]))
            ++i;
    };
    skipDigits();
    if (i < s.size() && s[i] == u'E') {
        i = std::min(i + 2, s.size());
        skipDigits();
    }
    return i;
}

// False for a text that is no decimal number in the range of double ("1.2.3", "2E").
bool ReadNumber(QStringView token, double& value)
{
    QVarLengthArray<char, 64> bytes(token.size());
    for (qsizetype i = 0; i < token.size(); ++i) {
        if (token[i].unicode() > 127)
            return false;
        bytes[i] = char(token[i].unicode());
    }
    const char* end = bytes.data() + bytes.size();
    const auto res = std::from_chars(bytes.data(), end, value);
    return res.ec == std::errc() && res.ptr == end;
}

// The shape of a normalised formula (each number replaced by NumberSlot) and its numbers.
struct TLexed {
    std::u16string Shape;
    QVarLengthArray<double, 16> Numbers;
};

bool Lex(QStringView s, TLexed& out)
{
    out.Shape.reserve(std::size_t(s.size()));
    for (qsizetype i = 0; i < s.size();) {
        if (s[i] == NumberSlot)
            return false;
        if (!IsNumberChar(s[i])) {
            out.Shape += s[i++].unicode();
            continue;
        }
        const qsizetype end = NumberEnd(s, i);
        double value = 0;
        if (!ReadNumber(s.sliced(i, end - i), value))
            return false;
        out.Numbers.append(value);
        out.Shape += NumberSlot.unicode();
        i = end;
    }
    return true;
}

// --- the compiled form

enum class TOp : std::uint8_t {
    Number,   // push the next number of the text
    Constant, // push Constant
    Negate,
    Add,
    Subtract,
    Multiply,
    Divide,
    Power,
    Call,    // apply Function to the top
    Discard, // drop the top (the factor that follows a constant)
};

struct TInstr {
    TOp Op;
    int Slot = 0;
    TFunction Function = nullptr;
    double Constant = 0;
};

struct TProgram {
    bool Valid = false;
    std::vector<TInstr> Code;
    int MaxDepth = 0;
};

struct TBinary {
    char16_t Symbol;
    TOp Op;
};

constexpr TBinary Additive[] = {{u'+', TOp::Add}, {u'-', TOp::Subtract}};
constexpr TBinary Multiplicative[] = {{u'*', TOp::Multiply}, {u'/', TOp::Divide}};
constexpr TBinary Exponent[] = {{u'^', TOp::Power}};

// Recursive descent over a shape:
//   expression := term { ("+" | "-") term }
//   term       := signed { ("*" | "/") signed }
//   signed     := ["-"] power            (-2^2 is -(2^2))
//   power      := factor { "^" factor }  (left to right: 2^3^2 is 64)
//   factor     := number | "(" expression ")" | function factor | constant [factor]
class TCompiler {
public:
    explicit TCompiler(QStringView shape) : Shape(shape) {}

    TProgram Compile()
    {
        TProgram p;
        p.Valid = Expression() && Pos == Shape.size() && MaxDepth <= MaxStack;
        if (p.Valid) {
            p.Code = std::move(Code);
            p.MaxDepth = MaxDepth;
        }
        return p;
    }

private:
    QChar Current() const { return Pos < Shape.size() ? Shape[Pos] : QChar(); }

    bool Take(QChar c)
    {
        if (Current() != c)
            return false;
        ++Pos;
        return true;
    }

    void Emit(TInstr instr, int depthChange)
    {
        Code.push_back(instr);
        Depth += depthChange;
        MaxDepth = std::max(MaxDepth, Depth);
    }

    bool Chain(bool (TCompiler::*operand)(), std::span<const TBinary> operators)
    {
        if (!(this->*operand)())
            return false;
        for (;;) {
            const auto op = std::find_if(operators.begin(), operators.end(),
                                         [&](const TBinary& b) { return Current() == b.Symbol; });
            if (op == operators.end())
                return true;
            ++Pos;
            if (!(this->*operand)())
                return false;
            Emit({op->Op}, -1);
        }
    }

    bool Expression() { return Chain(&TCompiler::Term, Additive); }
    bool Term() { return Chain(&TCompiler::Signed, Multiplicative); }
    bool Power() { return Chain(&TCompiler::Factor, Exponent); }

    bool Signed()
    {
        const bool negative = Take(u'-');
        if (!Power())
            return false;
        if (negative)
            Emit({TOp::Negate}, 0);
        return true;
    }

    bool Factor()
    {
        if (Nesting >= MaxNesting)
            return false;
        ++Nesting;
        const bool ok = FactorBody();
        --Nesting;
        return ok;
    }

    bool FactorBody()
    {
        if (Take(NumberSlot)) {
            Emit({TOp::Number, Slot++}, 1);
            return true;
        }
        if (Take(u'('))
            return Expression() && Take(u')');
        return Name();
    }

    bool StartsFactor() const
    {
        return Current() == NumberSlot || Current() == u'(' || NameAt(Shape, Pos);
    }

    // A function reads the next factor as its argument; a constant reads a following
    // factor too, if there is one, and drops it.
    bool Name()
    {
        const TFormulaName* name = NameAt(Shape, Pos);
        if (!name)
            return false;
        Pos += name->Name.size();
        if (name->Function) {
            if (!Factor())
                return false;
            Emit({TOp::Call, 0, name->Function}, 0);
            return true;
        }
        Emit({TOp::Constant, 0, nullptr, name->Constant}, 1);
        if (!StartsFactor())
            return true;
        if (!Factor())
            return false;
        Emit({TOp::Discard}, -1);
        return true;
    }

    QStringView Shape;
    qsizetype Pos = 0;
    int Nesting = 0;
    int Slot = 0;
    int Depth = 0;
    int MaxDepth = 0;
    std::vector<TInstr> Code;
};

// Pops b and replaces the top a by a op b.
bool ApplyBinary(TOp op, double& a, double b)
{
    bool domainError = false;
    switch (op) {
    case TOp::Add:
        a += b;
        break;
    case TOp::Subtract:
        a -= b;
        break;
    case TOp::Multiply:
        a *= b;
        break;
    case TOp::Divide:
        a /= b;
        break;
    default:
        a = Power(a, b, domainError);
    }
    return !domainError;
}

TFormulaStatus Run(const TProgram& program, const double* numbers, double& result)
{
    std::array<double, MaxStack> stack;
    int top = -1;
    for (const TInstr& instr : program.Code) {
        switch (instr.Op) {
        case TOp::Number:
            stack[++top] = numbers[instr.Slot];
            break;
        case TOp::Constant:
            stack[++top] = instr.Constant;
            break;
        case TOp::Negate:
            stack[top] = -stack[top];
            break;
        case TOp::Call: {
            bool domainError = false;
            stack[top] = instr.Function(stack[top], domainError);
            if (domainError)
                return TFormulaStatus::DomainError;
            break;
        }
        case TOp::Discard:
            --top;
            break;
        default:
            --top;
            if (!ApplyBinary(instr.Op, stack[top], stack[top + 1]))
                return TFormulaStatus::DomainError;
        }
    }
    result = stack[0];
    return TFormulaStatus::Ok;
}

// Compiled programs by shape, the most recently used first; the oldest is dropped when full.
class TProgramCache {
public:
    const TProgram& Find(const std::u16string& shape)
    {
        if (const auto it = Index.find(shape); it != Index.end()) {
            Entries.splice(Entries.begin(), Entries, it->second);
            return Entries.front().second;
        }
        Entries.emplace_front(shape, TCompiler(shape).Compile());
        Index.emplace(shape, Entries.begin());
        if (Entries.size() > CacheSize) {
            Index.erase(Entries.back().first);
            Entries.pop_back();
        }
        return Entries.front().second;
    }

private:
    using TEntries = std::list<std::pair<std::u16string, TProgram>>;
    TEntries Entries;
    std::unordered_map<std::u16string, TEntries::iterator> Index;
};

// Adds one unit in the last digit of a decimal text ("-0.0999" -> "-0.1000").
void RoundUpLastDigit(std::string& text)
{
    const std::size_t first = text.front() == '-' ? 1 : 0;
    for (std::size_t k = text.size(); k-- > first;) {
        if (text[k] == '.')
            continue;
        if (text[k] != '9') {
            ++text[k];
            return;
        }
        text[k] = '0';
    }
    text.insert(first, 1, '1');
}

// The value written with 7 decimals, halves away from zero, and read back. The decimals are
// those of the shortest text that reads back as the value, so 1.00000005 gives 1.0000001.
double RoundToDecimals(double value)
{
    // Below 1e4 the shortest text lies within 2e-5 of a unit of the 7th decimal from the
    // exact value, so away from a tie both round alike: the exact value is rounded by
    // arithmetic, and the division reads its decimal back with one rounding as the text is.
    constexpr double FastLimit = 1e4;
    constexpr double Scale = 1e7;
    constexpr double TieMargin = 1e-4;
    if (const double a = std::abs(value); a < FastLimit) {
        const double p = a * Scale;
        const double error = std::fma(a, Scale, -p); // p + error is exact
        const double whole = std::floor(p);
        const double fraction = (p - whole) + error;
        if (std::abs(fraction - 0.5) >= TieMargin) {
            const double units = fraction > 0.5 ? whole + 1 : whole;
            return units == 0 ? 0 : std::copysign(units / Scale, value);
        }
    }
    // 17 significant digits leave at most 6 decimals from here on.
    if (std::abs(value) >= 1e10)
        return value;
    char buf[400];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
    const std::string_view text(buf, std::size_t(res.ptr - buf));
    const auto point = text.find('.');
    if (point == std::string_view::npos || text.size() - point - 1 <= Decimals)
        return value;
    std::string kept(text.substr(0, point + 1 + Decimals));
    if (text[point + 1 + Decimals] >= '5')
        RoundUpLastDigit(kept);
    double rounded = 0;
    std::from_chars(kept.data(), kept.data() + kept.size(), rounded);
    return rounded + 0.0; // no -0
}

// --- values written into a text

// How a value is written into a formula (TFormulaText::ValueText): the sign, and the plain
// form or the exponent form with a negative or a positive exponent. A value of one form
// always takes the same place in the text, so a text written with one value of a form,
// compiled, serves every value of that form.
enum TWrittenForm { PlainForm, SmallForm, LargeForm, NegativeForms };

constexpr double PowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                  1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                  1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr int WrittenDigits = 15;
constexpr double LeastMantissa = 1e14; // 15 digits before the point
constexpr double MantissaLimit = 1e15;
// Within this much of a tie the rounding below leaves the decision to the written text.
constexpr double WrittenTieMargin = 1e-3;

// u rounded to 15 significant digits as its text reads back (the magnitude), with the form of
// that text; false where plain arithmetic cannot be sure of matching the text (close to a
// tie, or outside 1e-8 .. 1e15), and the caller writes the text.
bool WrittenValue(double u, double& magnitude, std::size_t& form)
{
    if (u == 0) { // also -0, written "0"
        magnitude = 0;
        form = PlainForm;
        return true;
    }
    const double a = std::abs(u);
    if (!(a >= 1e-8 && a < MantissaLimit))
        return false;
    // The decimal exponent e of a: a × 10^(14 − e) has 15 digits before the point. log10
    // may be one off next to a power of ten.
    int e = int(std::floor(std::log10(a)));
    for (int attempt = 0; attempt < 2; ++attempt) {
        const int k = WrittenDigits - 1 - e;
        if (k < 0 || k >= int(std::size(PowersOfTen)))
            return false;
        const double scale = PowersOfTen[k];
        const double p = a * scale;
        if (p < LeastMantissa) {
            --e;
            continue;
        }
        if (p >= MantissaLimit) {
            ++e;
            continue;
        }
        if (p == LeastMantissa)
            return false; // the exact product may lie just below
        // p + error is the exact product; the fraction of p is exact at this size.
        const double error = std::fma(a, scale, -p);
        const double whole = std::floor(p);
        const double fraction = (p - whole) + error;
        if (std::abs(fraction - 0.5) < WrittenTieMargin)
            return false;
        const double digits = fraction > 0.5 ? whole + 1 : whole;
        // digits / 10^k is the exact decimal of the text, divided with one rounding as the
        // text is read.
        magnitude = digits / scale;
        const int written = digits >= MantissaLimit ? e + 1 : e;
        form = (u < 0 ? NegativeForms : 0) + (written < -4               ? SmallForm
                                              : written >= WrittenDigits ? LargeForm
                                                                         : PlainForm);
        return true;
    }
    return false;
}

// Two different value texts of a form: the texts a formula is probed with.
QString ProbeText(std::size_t form, int digit)
{
    static const char* const Exponents[] = {"", "E-20", "E20"};
    const QString magnitude =
        QString::number(digit) + QLatin1String(Exponents[form % NegativeForms]);
    return form >= NegativeForms ? QStringLiteral("(-") + magnitude + u')' : magnitude;
}

double ProbeValue(std::size_t form, int digit)
{
    static const double Scales[] = {1, 1e-20, 1e20};
    return digit * Scales[form % NegativeForms];
}

} // namespace

TFormulaStatus EvalFormulaStatus(const QString& text, double& value)
{
    value = 0;
    const std::u16string s = Normalise(text);
    TLexed lexed;
    if (!PassesPreChecks(s) || !Lex(s, lexed))
        return TFormulaStatus::SyntaxError;
    thread_local TProgramCache cache;
    const TProgram& program = cache.Find(lexed.Shape);
    if (!program.Valid)
        return TFormulaStatus::SyntaxError;
    double result = 0;
    if (const auto status = Run(program, lexed.Numbers.data(), result);
        status != TFormulaStatus::Ok)
        return status;
    if (!std::isfinite(result))
        return TFormulaStatus::NotFinite;
    value = RoundToDecimals(result);
    return TFormulaStatus::Ok;
}

bool EvalFormula(const QString& text, double& value)
{
    return EvalFormulaStatus(text, value) == TFormulaStatus::Ok;
}

std::vector<TNameRead> NamesRead(QStringView text, const QStringList& variables)
{
    std::vector<qsizetype> from;
    const std::u16string normalised = Normalise(text, &from);
    const QStringView s(normalised.data(), qsizetype(normalised.size()));
    std::vector<std::u16string> names;
    names.reserve(std::size_t(variables.size()));
    for (const QString& v : variables)
        names.push_back(Normalise(v));
    std::vector<TNameRead> reads;
    for (qsizetype i = 0; i < s.size();) {
        const QChar c = s[i];
        if (IsNumberChar(c)) {
            i = NumberEnd(s, i);
            continue;
        }
        if (IsOperator(c) || c == u'(' || c == u')') {
            ++i;
            continue;
        }
        const QStringView rest = s.sliced(i);
        int variable = -1;
        qsizetype variableLength = 0;
        for (std::size_t k = 0; k < names.size(); ++k) {
            const QStringView name(names[k].data(), qsizetype(names[k].size()));
            if (name.size() > variableLength && rest.startsWith(name)) {
                variable = int(k);
                variableLength = name.size();
            }
        }
        const TFormulaName* known = NameAt(s, i);
        TNameRead read;
        qsizetype length = 1;
        if (variable >= 0 && (!known || known->Name.size() <= variableLength)) {
            read.Variable = variable;
            length = variableLength;
        } else if (known) {
            read.Known = known->Name;
            length = known->Name.size();
        }
        read.Start = from[std::size_t(i)];
        read.End = from[std::size_t(i + length - 1)] + 1;
        reads.push_back(read);
        i += length;
    }
    return reads;
}

// --- compiled formulas

// The program of one written form, or why there is none.
struct TCompiledFormula::TForm {
    enum class TKind {
        Compiled,
        SyntaxError, // not a formula whatever value is written in
        ByText,      // the value merges with its neighbours ("2@x"): written in for each value
    };
    TKind Kind = TKind::ByText;
    TProgram Program;
    std::vector<double> Numbers; // the numbers of the text; the value goes into Slots
    std::vector<std::size_t> Slots;
    std::vector<double> Work;
};

TCompiledFormula::TCompiledFormula(TTextOf textOf) : FTextOf(std::move(textOf)) {}
TCompiledFormula::TCompiledFormula(TCompiledFormula&&) noexcept = default;
TCompiledFormula& TCompiledFormula::operator=(TCompiledFormula&&) noexcept = default;
TCompiledFormula::~TCompiledFormula() = default;

TCompiledFormula TCompiledFormula::ForPlaceholder(const QString& text, const QString& placeholder)
{
    return TCompiledFormula([text, placeholder](const QString& valueText) {
        return placeholder.isEmpty() ? text : QString(text).replace(placeholder, valueText);
    });
}

TCompiledFormula TCompiledFormula::ForParam(const QString& text, const QString& name)
{
    return TCompiledFormula([text, name](const QString& valueText) {
        return TFormulaText::CaculateParamStr(text, name, valueText);
    });
}

TCompiledFormula TCompiledFormula::ForVariable(const QString& text, const QString& name)
{
    return TCompiledFormula([text, name](const QString& valueText) {
        return TFormulaText::SubstituteVariables(text, {{name, valueText}});
    });
}

// Compiles the text for values of one form. The text is written with two values; the
// numbers that differ are the value's slots, and a text whose value merges with its
// neighbours into another number is left to be written for each value.
void TCompiledFormula::CompileForm(std::size_t form)
{
    TForm& out = *(FForms[form] = std::make_unique<TForm>());
    const std::u16string s1 = Normalise(FTextOf(ProbeText(form, 1)));
    const std::u16string s2 = Normalise(FTextOf(ProbeText(form, 2)));
    const bool checked1 = PassesPreChecks(s1);
    if (checked1 != PassesPreChecks(s2))
        return;
    if (!checked1) {
        out.Kind = TForm::TKind::SyntaxError;
        return;
    }
    TLexed l1, l2;
    if (!Lex(s1, l1) || !Lex(s2, l2) || l1.Shape != l2.Shape ||
        l1.Numbers.size() != l2.Numbers.size())
        return;
    for (qsizetype i = 0; i < l1.Numbers.size(); ++i) {
        out.Numbers.push_back(l1.Numbers[i]);
        if (l1.Numbers[i] == l2.Numbers[i])
            continue;
        if (l1.Numbers[i] != ProbeValue(form, 1) || l2.Numbers[i] != ProbeValue(form, 2))
            return;
        out.Slots.push_back(std::size_t(i));
    }
    out.Program = TCompiler(l1.Shape).Compile();
    out.Kind = out.Program.Valid ? TForm::TKind::Compiled : TForm::TKind::SyntaxError;
    out.Work = out.Numbers;
}

TFormulaStatus TCompiledFormula::EvaluateText(double u, double& value) const
{
    return EvalFormulaStatus(FTextOf(TFormulaText::ValueText(u)), value);
}

TFormulaStatus TCompiledFormula::EvaluateStatus(double u, double& value)
{
    value = 0;
    double magnitude = 0;
    std::size_t form = 0;
    if (!WrittenValue(u, magnitude, form))
        return EvaluateText(u, value);
    if (!FForms[form])
        CompileForm(form);
    TForm& f = *FForms[form];
    switch (f.Kind) {
    case TForm::TKind::SyntaxError:
        return TFormulaStatus::SyntaxError;
    case TForm::TKind::ByText:
        return EvaluateText(u, value);
    case TForm::TKind::Compiled:
        break;
    }
    for (const std::size_t slot : f.Slots)
        f.Work[slot] = magnitude;
    double result = 0;
    if (const auto status = Run(f.Program, f.Work.data(), result); status != TFormulaStatus::Ok)
        return status;
    if (!std::isfinite(result))
        return TFormulaStatus::NotFinite;
    value = RoundToDecimals(result);
    return TFormulaStatus::Ok;
}
