/*
 * Shows equations as screen text in two panels. TDPanelFormu rebuilds up to three child text lines
 * of a TD2Curve under its label L in UpdatePanel. LabReAlign then places and scales those lines
 * from the panel's font size and derives the panel's Width and Height from them. TDFunFx holds one
 * object in FunLine and turns its current geometry into an equation by trying the kEquations
 * formatters in order; Draw, UpdateProperty and the label's frame-clock callback each refresh the
 * text. The helpers format numbers either rounded to two decimals or in the general format, with a
 * leading sign where a term follows.
 */
#include "objects/curves/FormulaPanel.h"

#include "model/Page.h"
#include "model/ViewContext.h"
#include "objects/curves/Circle.h"
#include "objects/curves/Conics.h"
#include "objects/curves/Curve.h"
#include "objects/curves/ElementaryGraphs.h"
#include "objects/points/Line.h"
#include "scene/GLHUD.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>
#include <optional>
#include <typeinfo>
#include <utility>

namespace {

int RoundEven(double v)
{
    // Under the default rounding mode, halves go to the even integer: 2.5 gives 2 and 187.5 gives
    // 188.
    return int(std::nearbyint(v));
}

const QString kNoEquation = QStringLiteral("方程不存在");

// v to 2 decimals in the general number format (never "-0").
QString Rounded(double v)
{
    // Rounding first and then adding 0.0 turns -0 into 0: -0.001 rounds to -0.0 and prints "0",
    // while 2.346 prints "2.35".
    return QString::number(std::round(v * 100) / 100 + 0.0, 'g', 15);
}

// "+2" or "-2": a coordinate with the sign that follows the letter in "(x-2)".
QString Signed(double v)
{
    const QString text = Rounded(v);
    // A centre x of 2 is passed as -2 and gives "(x-2)"; a centre of -3 gives "+3".
    return text.startsWith(QLatin1Char('-')) ? text : QLatin1Char('+') + text;
}

QString LineEquation(const TDLine& line)
{
    if (!line.Exists())
        return kNoEquation;
    const TVector4f a = line.Va();
    const TVector4f d = line.DirectionUnNormal();
    // A vertical line has no slope form.
    if (std::fabs(d.x()) < 1e-9)
        return QStringLiteral("x=") + Rounded(a.x());
    // Slope and intercept from the exact ends; each is rounded only for the text.
    const double k = double(d.y()) / d.x();
    // The intercept is rounded before its sign is tested, so 0.003 gives no term. For example, a
    // line through (1,3) with direction (2,4) has k = 2 and b = 1, giving "y=2x+1"; b = -1 carries
    // its own sign, giving "y=2x-1".
    const double b = std::round((a.y() - k * a.x()) * 100) / 100 + 0.0;
    const QString head = QStringLiteral("y=") + Rounded(k) + QLatin1Char('x');
    if (b > 0)
        return head + QLatin1Char('+') + Rounded(b);
    return b == 0 ? head : head + Rounded(b);
}

QString CircleEquation(const TDCircle& circle)
{
    if (!circle.Exists())
        return kNoEquation;
    // Centre (2, -3) with radius 5 gives "(x-2)^2+(y+3)^2=5^2".
    return QStringLiteral("(x") + Signed(-circle.Position.x()) + QStringLiteral(")^2+(y") +
           Signed(-circle.Position.y()) + QStringLiteral(")^2=") + Rounded(circle.R) +
           QStringLiteral("^2");
}

// A number in the general format, up to 15 significant digits.
QString General(double v)
{
    return QString::number(v + 0.0, 'g', 15);
}

// A factor in front of a letter: "" for 1, "-" for -1, else the number.
QString Factor(double v)
{
    // The comparison is exact, so 0.999 prints as a factor.
    return v == 1 ? QString() : v == -1 ? QStringLiteral("-") : General(v);
}

// "+30" or "-30": a term that follows another.
QString Term(double v)
{
    // Term(30) is "+30" and Term(-30) is "-30".
    return v < 0 ? General(v) : QLatin1Char('+') + General(v);
}

// The equation of one kind of object, or nothing when the object is of another kind.
using TEquation = std::optional<QString> (*)(const TDTrace&);

template <class T>
std::optional<QString> EquationOf(const TDTrace& object, QString (*text)(const T&))
{
    // A subclass of T matches too, unlike the exact test in TrigEquation.
    const auto* typed = dynamic_cast<const T*>(&object);
    return typed ? std::optional(text(*typed)) : std::nullopt;
}

// "y=2Sin(3x+30)": the trigonometric graphs, told apart by their exact class.
std::optional<QString> TrigEquation(const TDTrace& object)
{
    static const std::pair<const std::type_info*, const char*> kFunctions[] = {
        {&typeid(TDSin), "Sin("},
        {&typeid(TDCos), "Cos("},
        {&typeid(TDTan), "tan("},
        {&typeid(TDCtg), "cot("},
    };
    for (const auto& [cls, function] : kFunctions) {
        // Only the four exact classes match; TDTriAngFun itself and further subclasses give
        // nothing here.
        if (typeid(object) != *cls)
            continue;
        const auto& graph = static_cast<const TDTriAngFun&>(object);
        // A = 2, w = 3 and x0 = 30 give "y=2Sin(3x+30)"; the phase is printed in degrees, as
        // stored.
        const QString phase = graph.x0 == 0 ? QString() : Term(graph.x0);
        return QStringLiteral("y=") + Factor(graph.A) + QString::fromLatin1(function) +
               Factor(graph.w) + QLatin1Char('x') + phase + QLatin1Char(')');
    }
    return std::nullopt;
}

QString ExpEquation(const TDExpLine& g)
{
    return QStringLiteral("y=") + General(g.a) + QStringLiteral("^x");
}

QString LogEquation(const TDLogLine& g)
{
    return QStringLiteral("y=log(") + General(g.a) + QStringLiteral(",x)");
}

QString PowerEquation(const TDMiExpLine& g)
{
    return QStringLiteral("y=x^") + General(g.a);
}

// The conics know their own equations; the bare base has none.
std::optional<QString> ConicEquation(const TDTrace& object)
{
    const auto* conic = dynamic_cast<const TDYuanZhuiCurve*>(&object);
    // The conic's own EquationText may also give nothing, which passes the object on to the next
    // formatter.
    return conic ? conic->EquationText() : std::nullopt;
}

// Tried in this order; the first kind that matches gives the text.
const TEquation kEquations[] = {
    [](const TDTrace& o) { return EquationOf<TDLine>(o, LineEquation); },
    [](const TDTrace& o) { return EquationOf<TDCircle>(o, CircleEquation); },
    ConicEquation,
    TrigEquation,
    [](const TDTrace& o) { return EquationOf<TDExpLine>(o, ExpEquation); },
    [](const TDTrace& o) { return EquationOf<TDLogLine>(o, LogEquation); },
    [](const TDTrace& o) { return EquationOf<TDMiExpLine>(o, PowerEquation); },
};

} // namespace

TDPanelFormu::TDPanelFormu(TPage* owner, const std::type_info& cls) : TDPanel(owner, cls)
{
    // Font size 24 makes LabReAlign scale every line by 24/32 = 0.75.
    SetText(owner->GiveName(QStringLiteral("函数式"), QStringLiteral("A1A2A3")));
    TFont font = GetFont();
    font.Size = 24;
    font.Name = QStringLiteral("Times New Roman");
    SetFont(font);
}

// Only a curve still pointing at this panel is cleared, so a curve that now holds another panel
// keeps it.
TDPanelFormu::~TDPanelFormu()
{
    // The curve may already be gone in a deletion cascade: the handle then answers null.
    if (TD2Curve* curve = DCurve.Get(); curve && curve->FunPanel == this)
        curve->FunPanel.Reset();
}

bool TDPanelFormu::Valid()
{
    return TDPanel::Valid() && Valid(DCurve);
}

void TDPanelFormu::UpdateProperty()
{
    L->Font = View().Parts().FontRoman;
    LabReAlign();
}

void TDPanelFormu::UpdatePanel(int pLabNum, TD2Curve* ADCurve)
{
    DCurve.Reset(ADCurve);
    // Out-of-range counts are clamped: 5 lays out three lines and -1 lays out none.
    LabNum = std::clamp(pLabNum, 0, 3);
    L->DeleteChildren();
    LabKeHao = LabY = LabZ = LabFanWei = nullptr;
    if (LabNum == 0 || !ADCurve)
        return;
    const TViewScene& parts = View().Parts();
    L->Font = parts.FontRoman;
    L->SetPosition(float(Left()), float(Top()), 0);
    // The one-line form carries the range itself; the multi-line forms put it on a line of its
    // own.
    L->Text = ADCurve->CurveEquationText(QLatin1Char('x'), ShowFanWei && LabNum == 1);
    if (LabNum >= 2) {
        // The brace uses the larger roman font and is stretched in LabReAlign to span the lines.
        LabKeHao = LabCreate(L, QStringLiteral("{"));
        LabKeHao->Font = parts.FontRomanBig;
        LabY = LabCreate(L, ADCurve->CurveEquationText(QLatin1Char('y'), false));
        LabFanWei = LabCreate(L, QLatin1Char('(') + ADCurve->GetRangeText() + QLatin1Char(')'));
        for (TGLHUDText* line : {LabY, LabFanWei})
            line->Font = L->Font;
    }
    if (LabNum == 3) {
        LabZ = LabCreate(L, ADCurve->CurveEquationText(QLatin1Char('z'), false));
        LabZ->Font = L->Font;
    }
    LabReAlign();
}

int TDPanelFormu::TextWidth(const TGLHUDText* line) const
{
    // Measured with the line's unscaled font and rounded to a whole pixel count.
    return RoundEven(QFontMetricsF(line->Font.ToQFont()).horizontalAdvance(line->Text));
}

void TDPanelFormu::PlaceLine(TGLHUDText* line, double dx, double dy)
{
    line->Font.Color = ToQColor(GetFont().Color);
    line->SetScale(L->Scale());
    line->SetPosition(float(Left() + dx), float(Top() + dy), 0);
}

void TDPanelFormu::LabReAlign()
{
    if (LabNum == 0)
        return;
    const double s = GetFont().Size;
    const float k = float(s / 32);
    L->Font.Color = ToQColor(GetFont().Color);
    L->SetScale(TVector3f(k, k, 1));
    L->Visible = Visible();
    double height = L->Font.CharHeight;
    int width = TextWidth(L);
    // The line pitch scales the font's character height like the text: size 24 and height 40 give
    // 30.
    const double pitch = s * L->Font.CharHeight / 32;
    L->SetPosition(float(Left()), float(Top()), 0);
    if (LabNum >= 2) {
        // The brace is stretched 1.4 times for two lines and 2.1 times for three.
        const double braceHeight = LabNum == 3 ? 2.1 : 1.4;
        LabKeHao->Font.Color = ToQColor(GetFont().Color);
        LabKeHao->SetScale(TVector3f(0.8f * k, float(braceHeight) * k, 0));
        // The brace stands at the panel's corner, the equations right of it.
        LabKeHao->SetPosition(float(Left()), float(Top()), 0);
        // The first line moves half a pitch right to clear the brace.
        L->SetPosition(float(Left() + pitch / 2), float(Top()), 0);
        PlaceLine(LabY, pitch / 2, pitch);
        // The rows are y at one pitch, z at two, and the range at two pitches for two lines or
        // three pitches for three.
        PlaceLine(LabFanWei, pitch / 4, LabNum == 3 ? 3 * pitch : 2 * pitch);
        LabFanWei->Visible = ShowFanWei;
        // The height counts the y and range lines even when the range is hidden; the width ignores
        // the range line.
        height += 2 * LabY->Font.CharHeight;
        width = std::max(width, TextWidth(LabY));
    }
    if (LabNum == 3) {
        PlaceLine(LabZ, pitch / 2, 2 * pitch);
        width = std::max(width, TextWidth(LabZ));
        height += LabZ->Font.CharHeight;
    }
    Height = RoundEven(s * height / 32);
    // Width and height are scaled like the text, and the width gets a further factor of 2.5: size
    // 24 and text width 100 give 0.75 * 100 * 2.5 = 187.5, rounded to 188.
    Width = RoundEven(s * width * 2.5 / 32);
}

void TDPanelFormu::XMLWrite(pugi::xml_node root)
{
    TDPanel::XMLWrite(root);
    WriteBool(QStringLiteral("ShowAsValue"), ShowAsValue, false);
    WriteBool(QStringLiteral("ShowFanWei"), ShowFanWei, false);
}

void TDPanelFormu::XMLRead()
{
    TDPanel::XMLRead();
    ShowAsValue = ReadBool(QStringLiteral("ShowAsValue"), false);
    ShowFanWei = ReadBool(QStringLiteral("ShowFanWei"), false);
}

// --- equation panel

TDFunFx::TDFunFx(TPage* owner, const std::type_info& cls) : TDPanel(owner, cls)
{
    ImageIndex = -1;
    TFont font = GetFont();
    font.Size = 24;
    font.Name = QStringLiteral("Times New Roman");
    SetFont(font);
    L->Font = View().Parts().FontRoman;
    // The label's frame-clock callback keeps the equation current between draw passes.
    L->SetOnProgress([this](double deltaTime, double newTime) { OnProgress(deltaTime, newTime); });
}

TDFunFx::TDFunFx(TPage* owner, TDTrace* pLine) : TDFunFx(owner)
{
    FunLine.Reset(pLine);
    // Named after the object, with the word for equation appended.
    SetText(pLine->Text() + QStringLiteral("方程"));
}

bool TDFunFx::Valid()
{
    return TDPanel::Valid() && Valid(FunLine);
}

void TDFunFx::UpdateDisplayText()
{
    const TDTrace* object = FunLine.Get();
    // With no object, the text stays as it was.
    if (!object)
        return;
    // The first formatter that recognises the object wins; an object that none recognises keeps
    // its previous text.
    for (TEquation equation : kEquations)
        if (const auto text = equation(*object)) {
            SetDisplayText(*text);
            return;
        }
}

void TDFunFx::Draw()
{
    UpdateDisplayText();
    // The shown text follows the object in every pass (a dragged end moves the line
    // without a property pass); the panel's size follows a changed text.
    if (L->Text != DisplayText())
        TDPanel::UpdateProperty();
}

void TDFunFx::UpdateProperty()
{
    UpdateDisplayText();
    // Unlike Draw, UpdateProperty copies the text and redoes the panel even when the text is
    // unchanged.
    L->Text = DisplayText();
    TDPanel::UpdateProperty();
}

void TDFunFx::OnProgress(double, double)
{
    UpdateDisplayText();
    L->Text = DisplayText();
    // Only x follows the panel's Left; y and z are kept.
    L->SetPosition(float(Left()), L->Position().y(), L->Position().z());
}

void TDFunFx::XMLWrite(pugi::xml_node root)
{
    TDPanel::XMLWrite(root);
    WriteReference(QStringLiteral("FunLine"), FunLine.Get());
}

void TDFunFx::XMLRead()
{
    TDPanel::XMLRead();
    FunLine.Reset(ReadPointerKey<TDTrace>(QStringLiteral("FunLine")));
}
