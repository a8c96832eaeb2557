// Every formula field of every dialog refuses a text that the evaluator cannot read: the
// commit names the text in one message, the dialog stays open with its input, and the page
// is left exactly as it was stored (no object, no undo step, nothing modified). A formula
// that reads is accepted whether or not it has a value somewhere ("ln(x)", "1/x"); it may
// name π, e, the page's variables and measurements, and, in a curve, the curve's own free
// variable.

#include "dialogs/CircleDialog.h"
#include "dialogs/CurveDialog.h"
#include "dialogs/FormulaDialogs.h"
#include "document/History.h"
#include "objects/animation/AminateCtrl.h"
#include "objects/calculus/Intervals.h"
#include "objects/constructions/SpacePoints.h"
#include "objects/curves/Circle.h"
#include "objects/panels/Caculate.h"
#include "objects/points/Point.h"
#include "support/HeadlessDialogs.h"

#include <gtest/gtest.h>

#include <functional>
#include <string_view>

namespace {

// A stored page with a variable a, a calculated value k and one circle of each kind, with a
// computed point and an interval to edit.
struct TFormulaPage : THeadlessDialogPage {
    TFormulaPage()
    {
        W.Doc.Newproject();
        W.View.D2D3Switch(TD2D3ViewMode::vD2);
        auto* o = Add<TDPoint>(0.0, 0.0, 0.0);
        auto* p = Add<TDPoint>(2.0, 0.0, 0.0);
        auto* q = Add<TDPoint>(0.0, 2.0, 0.0);
        Add<TDVar>(Add<TDAminateCtrl>(), QStringLiteral("a"));
        Add<TDCaculate>(QStringLiteral("k"), QStringLiteral("2"), 2);
        Circle1 = Add<TDCircle1P>(o, 1.0);
        Circle1->RStr = QStringLiteral("1");
        Circle2 = Add<TDCircle2P>(o, p);
        Circle3 = Add<TDCircle3P>(o, p, q);
        Circle3->DefaultCenterAng = false;
        Computed =
            Add<TDPointCaculate>(QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("0"));
        Interval = Add<TDInEqu>();
        Store();
    }

    TDCircle1P* Circle1;
    TDCircle2P* Circle2;
    TDCircle3P* Circle3;
    TDPointCaculate* Computed;
    TDInEqu* Interval;
};

// What a commit did with a formula typed into one field.
struct TCommitted {
    bool Accepted = false;
    bool Open = false;
    QString Field; // the field's text after the commit
};

// One formula field: its free variable (the letter a formula uses for it; "a", the page's
// variable, where the field has none) and a commit with text typed into it, every other
// field valid.
struct TFormulaField {
    const char* Name;
    const char* Letter;
    std::function<TCommitted(TFormulaPage&, const QString&)> Commit;
};

template <class D>
TCommitted Result(bool accepted, const D& d, const TTextFieldPtr& field)
{
    return {accepted, !d.Closed(), field->Text};
}

// A new curve of kind with its example 1, then text typed into the field that pick names.
std::function<TCommitted(TFormulaPage&, const QString&)>
Curve(TCurveKind kind, TTextFieldPtr TCurveDialogState::*pick)
{
    return [kind, pick](TFormulaPage& f, const QString& text) {
        TCurveDialog d(f.Services);
        d.showCurve(nullptr);
        d.SelectKind(kind);
        d.Example(1);
        const TTextFieldPtr field = d.State.*pick;
        field->SetText(text);
        return Result(d.Commit(), d, field);
    };
}

// A new y = f(x) graph of x^2 whose range has text as its lower (or upper) bound.
std::function<TCommitted(TFormulaPage&, const QString&)> RangeBound(bool lower)
{
    return [lower](TFormulaPage& f, const QString& text) {
        TCurveDialog d(f.Services);
        d.showCurve(nullptr);
        d.State.Edity->SetText(QStringLiteral("x^2"));
        d.State.EditselfVar->SetText(lower ? text + QStringLiteral("<x<5")
                                           : QStringLiteral("-5<x<") + text);
        const bool accepted = d.Commit();
        return TCommitted{accepted, !d.Closed(), lower ? d.GetMinS() : d.GetMaxS()};
    };
}

// The circle of f that pick chooses, opened, with text typed into field; "确定" or "应用".
template <class T>
std::function<TCommitted(TFormulaPage&, const QString&)>
Circle(T* TFormulaPage::*circle, TTextFieldPtr TCircleDialogState::*pick, bool close)
{
    return [=](TFormulaPage& f, const QString& text) {
        TCircleDialog d(f.Services);
        d.ShowCircle(f.*circle);
        d.SetCenterAngAuto(false);
        const TTextFieldPtr field = d.State.*pick;
        field->SetText(text);
        return Result(d.Commit(close), d, field);
    };
}

std::function<TCommitted(TFormulaPage&, const QString&)>
ComputedPoint(TTextFieldPtr TComputedPointState::*pick, bool create)
{
    return [=](TFormulaPage& f, const QString& text) {
        TComputedPointDialog d(f.Services);
        d.ShowCaculatePoint(create ? nullptr : f.Computed);
        const TTextFieldPtr field = d.State.*pick;
        field->SetText(text);
        return Result(d.Commit(), d, field);
    };
}

std::function<TCommitted(TFormulaPage&, const QString&)>
Interval(TTextFieldPtr TIntervalState::*pick, bool create)
{
    return [=](TFormulaPage& f, const QString& text) {
        TIntervalDialog d(f.Services);
        d.Show(create ? nullptr : f.Interval);
        const TTextFieldPtr field = d.State.*pick;
        field->SetText(text);
        return Result(d.Commit(), d, field);
    };
}

std::function<TCommitted(TFormulaPage&, const QString&)> CalculatedValue()
{
    return [](TFormulaPage& f, const QString& text) {
        TCurveDialog d(f.Services);
        d.ShowCaculate(nullptr);
        d.State.EditVarName->SetText(QStringLiteral("s"));
        d.State.EditFormu->SetText(text);
        return Result(d.Commit(), d, d.State.EditFormu);
    };
}

const std::vector<TFormulaField>& Fields()
{
    using S = TCurveDialogState;
    using C = TCircleDialogState;
    using P = TComputedPointState;
    using I = TIntervalState;
    using F = TFormulaPage;
    static const std::vector<TFormulaField> fields{
        {"y=f(x)", "x", Curve(TCurveKind::YofX, &S::Edity)},
        {"x=f(y)", "y", Curve(TCurveKind::XofY, &S::Edity)},
        {"ρ=f(θ)", "θ", Curve(TCurveKind::Polar, &S::Edity)},
        {"parametric 2D, x", "θ", Curve(TCurveKind::Parametric2D, &S::Editx)},
        {"parametric 2D, y", "θ", Curve(TCurveKind::Parametric2D, &S::Edity)},
        {"parametric 3D, x", "t", Curve(TCurveKind::Parametric3D, &S::Editx)},
        {"parametric 3D, y", "t", Curve(TCurveKind::Parametric3D, &S::Edity)},
        {"parametric 3D, z", "t", Curve(TCurveKind::Parametric3D, &S::Editz)},
        {"implicit f(x,y)", "y", Curve(TCurveKind::Implicit, &S::EditFxy)},
        {"range, lower bound", "a", RangeBound(true)},
        {"range, upper bound", "a", RangeBound(false)},
        {"计算", "a", CalculatedValue()},
        {"circle, r", "a", Circle(&F::Circle1, &C::EditFormuR, true)},
        {"circle, r by 应用", "a", Circle(&F::Circle1, &C::EditFormuR, false)},
        {"circle, central angle", "a", Circle(&F::Circle1, &C::EditCenterAng, true)},
        {"circle, start angle", "a", Circle(&F::Circle1, &C::EditStarAng, true)},
        {"circle, inner radius", "a", Circle(&F::Circle1, &C::EditInnerRadius, true)},
        {"two-point circle, turn angle", "a", Circle(&F::Circle2, &C::TurnAngEdit, true)},
        {"three-point circle, central angle", "a", Circle(&F::Circle3, &C::EditCenterAng, true)},
        {"new computed point, x", "a", ComputedPoint(&P::Editx, true)},
        {"computed point, y", "a", ComputedPoint(&P::Edity, false)},
        {"computed point, z", "a", ComputedPoint(&P::Editz, false)},
        {"new interval, left bound", "a", Interval(&I::x1Edit, true)},
        {"interval, right bound", "a", Interval(&I::x2Edit, false)},
    };
    return fields;
}

// %1 stands for the field's free variable.
const char* const kReadable[] = {
    "2%1+1", "ln(%1)",    "1/%1",  "sqrt(%1)-1",   "(%1+1)(%1-1)", "π*%1",
    "e^%1",  "k*%1^(-2)", "-%1^2", "abs(sin(%1))", "2π",           "%1/(%1-%1)",
};
const char* const kUnreadable[] = {
    "%1^*2+", "abc", "sin(%1", "%1)+1", "2*-%1", "1.2.3+%1", "2#%1", "%1..5",
};

QString Typed(const char* formula, const char* letter)
{
    return QString::fromUtf8(formula).arg(QString::fromUtf8(letter));
}

QString NotAFormula(const QString& text)
{
    return QStringLiteral("“") + text + QStringLiteral("”不是有效的公式");
}

// Deeper than the evaluator reads.
QString Nested(const char* letter)
{
    return QString(70, u'(') + QString::fromUtf8(letter) + QString(70, u')');
}

} // namespace

TEST(FormulaFields, EachFieldRefusesWhatDoesNotReadAndTakesWhatDoes)
{
    for (const TFormulaField& field : Fields()) {
        QStringList unreadable;
        for (const char* formula : kUnreadable)
            unreadable << Typed(formula, field.Letter);
        unreadable << Nested(field.Letter);
        for (const QString& text : unreadable) {
            SCOPED_TRACE(std::string(field.Name) + ": " + text.toStdString());
            TFormulaPage f;
            const QByteArray stored = f.W.Page.SavePageToString();
            const int steps = f.W.History.Count();
            const TCommitted c = field.Commit(f, text);
            EXPECT_FALSE(c.Accepted);
            EXPECT_TRUE(c.Open);
            EXPECT_EQ(c.Field, text) << "the input stays";
            EXPECT_EQ(f.W.Ui.Messages, QStringList{NotAFormula(text)});
            EXPECT_EQ(f.W.Page.SavePageToString(), stored);
            EXPECT_EQ(f.W.History.Count(), steps);
            EXPECT_FALSE(f.W.Doc.Modified);
            EXPECT_FALSE(f.W.Page.Modified);
        }
        for (const char* formula : kReadable) {
            const QString text = Typed(formula, field.Letter);
            SCOPED_TRACE(std::string(field.Name) + ": " + text.toStdString());
            TFormulaPage f;
            const TCommitted c = field.Commit(f, text);
            EXPECT_TRUE(c.Accepted);
            EXPECT_EQ(c.Open, std::string_view(field.Name).ends_with("应用")) << "应用 stays open";
            EXPECT_EQ(f.W.Ui.Messages, QStringList());
        }
    }
}

// A curve reads its formulas with its own free variable: the letter of its kind (x for
// y = f(x), y for x = f(y), x and y for an implicit curve) or the range's variable.
TEST(FormulaFields, ACurveFormulaReadsWithItsOwnFreeVariableOnly)
{
    const struct {
        TCurveKind Kind;
        const char* Range;
        const char* Formula;
        bool Readable;
    } cases[] = {
        {TCurveKind::YofX, "-5<x<5", "t^2", false},
        {TCurveKind::YofX, "-5<t<5", "t^2", false}, // the graph is sampled over x
        {TCurveKind::XofY, "-5<y<5", "y^2+1", true},
        {TCurveKind::Polar, "0<θ<2π", "2θ", true},
        {TCurveKind::Polar, "0<θ<2π", "2t", false},
        {TCurveKind::Parametric2D, "0<s<1", "s^2", true},
        {TCurveKind::Parametric2D, "0<s<1", "θ^2", false},
        {TCurveKind::Implicit, "-10<x<10", "x^2+y^2=4", true},
        {TCurveKind::Implicit, "-10<x<10", "x^2+y^2=4=", false},
        {TCurveKind::Implicit, "-10<x<10", "t^2+y^2=4", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Formula);
        TFormulaPage f;
        TCurveDialog d(f.Services);
        d.showCurve(nullptr);
        d.SelectKind(c.Kind);
        d.Example(1);
        d.State.EditselfVar->SetText(QString::fromUtf8(c.Range));
        const QString formula = QString::fromUtf8(c.Formula);
        (c.Kind == TCurveKind::Implicit ? d.State.EditFxy : d.State.Edity)->SetText(formula);
        if (c.Kind == TCurveKind::Parametric2D)
            d.State.Editx->SetText(QStringLiteral("1"));
        EXPECT_EQ(d.Commit(), c.Readable);
        EXPECT_EQ(f.W.Ui.Messages, c.Readable ? QStringList() : QStringList{NotAFormula(formula)});
    }
}

// The checks the dialogs had come first: an empty field keeps its own message, and the
// formula is read once they pass; a field the commit does not use is not read.
TEST(FormulaFields, TheEarlierChecksComeFirstAndUnusedFieldsAreNotRead)
{
    TFormulaPage f;
    TCurveDialog curve(f.Services);
    curve.showCurve(nullptr);
    curve.State.Edity->SetText(QStringLiteral("x^*2+"));
    curve.State.EditselfVar->SetText(QString());
    EXPECT_FALSE(curve.Commit());
    curve.State.EditselfVar->SetText(QStringLiteral("-5<x<5"));
    EXPECT_FALSE(curve.Commit());
    EXPECT_EQ(f.W.Ui.Messages,
              QStringList({QStringLiteral("未输入自变量取值范围"), NotAFormula("x^*2+")}));
    // The x field of y = f(x) is not used.
    curve.State.Edity->SetText(QStringLiteral("x^2"));
    curve.State.Editx->SetText(QStringLiteral("x^*2+"));
    EXPECT_TRUE(curve.Commit());

    TCircleDialog circle(f.Services);
    circle.ShowCircle(f.Circle3);
    circle.SetCenterAngAuto(false);
    circle.State.EditCenterAng->SetText(QStringLiteral("abc"));
    circle.State.EditStarAng->SetText(QString());
    f.W.Ui.Messages.clear();
    EXPECT_FALSE(circle.Commit(true));
    circle.State.EditStarAng->SetText(QStringLiteral("0"));
    EXPECT_FALSE(circle.Commit(true));
    EXPECT_EQ(f.W.Ui.Messages, QStringList({QStringLiteral("未输入起点角"), NotAFormula("abc")}));
    circle.SetCenterAngAuto(true);
    EXPECT_TRUE(circle.Commit(true)) << "an automatic central angle is not read";

    TIntervalDialog interval(f.Services);
    interval.Show(nullptr);
    interval.State.LeftInfinite = true;
    interval.State.x1Edit->SetText(QStringLiteral("abc"));
    EXPECT_TRUE(interval.Commit()) << "an infinite bound is not read";
}
