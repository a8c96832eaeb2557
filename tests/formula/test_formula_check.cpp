// Whether a typed text is a formula: once the page's names and the free variables are written
// in, the evaluator must read it, and read no name that nobody defined.

#include "formula/FormulaCheck.h"

#include <gtest/gtest.h>

namespace {

TEST(FormulaCheck, AFormulaReadsOnlyNamesSomebodyDefined)
{
    const struct {
        const char* text;
        QStringList names; // of the page
        QStringList free;  // the object's own variables
        bool reads;
    } cases[] = {
        // The free variable wherever the evaluator reads it.
        {"sinx", {}, {"x"}, true},
        {"X^2", {}, {"x"}, true},
        {"exp(x)+e", {}, {"x"}, true},
        {"X^2+Y^2-4", {}, {"x", "y"}, true},
        {"sinθ", {}, {"θ"}, true},
        // The evaluator's X where x is no variable: a name nobody defined.
        {"x^2", {}, {"y"}, false},
        {"x", {}, {}, false},
        {"2*x+1", {"a"}, {}, false},
        {"sinx", {"x"}, {}, false}, // a page variable is written in only as a token
        {"2x", {"x"}, {}, true},
        // Where the variable runs into a neighbour the text is no formula.
        {"x2", {}, {"x"}, false},
        {"xsinx", {}, {"x"}, false},
        // The evaluator's own readings of known names stay.
        {"sin2+pi2", {}, {}, true},
        {"e7+1", {}, {}, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormulaReads(QString::fromUtf8(c.text), c.names, c.free), c.reads) << c.text;
}

} // namespace
