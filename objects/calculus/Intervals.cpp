/*
 * Builds and maintains the interval mark the header describes. The constructor creates a polyline
 * and two ring disks, each with a white inner disk as its first child. Draw calls UpdateProperty
 * every frame, so the ends, evaluated from their formula texts, follow the page's variables.
 * UpdateProperty rebuilds the bracket nodes from nothing, places and colours the rings, and pushes
 * the text from GetDisplayText to the listed panel. A drag is split between TakePress, which
 * records the starting pixel, and CloseTo, which turns pixel motion into world units through the
 * view's pixels per unit.
 */
#include "objects/calculus/Intervals.h"

#include "codec/ValueText.h"
#include "model/Page.h"
#include "model/ViewContext.h"
#include "objects/curves/Axes.h"
#include "objects/panels/Caculate.h"
#include "objects/panels/Panel.h"
#include "scene/GLLines.h"
#include "scene/GLPrimitives.h"

#include <cmath>
#include <random>

namespace {

// Z offset that puts the bracket and the rings just in front of the plane z = 0.
constexpr float kDepth = 0.001f;
// A finite end's vertical stroke stops this high above the axis instead of reaching y = 0.
constexpr float kFootY = 0.05f;
constexpr float kRingRadius = 0.07f;
constexpr float kInnerRadius = 0.04f;
constexpr int kRingSlices = 60;
constexpr double kShortestArm = 1.0;
constexpr int kFontSize = 24;
const QString kIntervalFont = QStringLiteral("楷体");
const QString kInequalityFont = QStringLiteral("Times New Roman");

// Returns one of 0.8, 0.9, ..., 1.3, because the distribution includes both bounds and tenth runs
// from 0 to 5; tenth = 3 gives 1.1.
double RandomHeight()
{
    // Seeded once and shared by every mark, so each call continues one random sequence.
    static std::mt19937 generator{std::random_device{}()};
    std::uniform_int_distribution<int> tenth(0, 5);
    return 0.8 + tenth(generator) / 10.0;
}

} // namespace

// Relations are compared by string equality with this symbol, so any other text counts as an open
// end.
const QString TDInEqu::kClosed = QStringLiteral("≤");

TDInEqu::TDInEqu(TPage* owner, const std::type_info& cls)
    : TShapeObj(owner, cls), Line(Own(new TGLLines(CurrentDummy())))
{
    Line->AntiAliased = true;
    Line->LineColor = ToVector(PenColor());
    Line->LineWidth = 2.0f;
    Line->SetNodesAspect(TGLLineNodesAspect::Invisible);
    Line->SetNodeSize(0.1f);
    // Each new mark starts at a random height from 0.8 to 1.3, which XMLRead replaces for a loaded
    // page.
    HeightValue = RandomHeight();
    SetText(owner->GiveName(QStringLiteral("区间图形标记"), QStringLiteral("A1A2A3")));
    RingL1 = MakeRing();
    RingR1 = MakeRing();
    // The inner disk is the first child that MakeRing gave the ring, so these casts need MakeRing
    // to have run first.
    RingL2 = static_cast<TGLDisk*>(RingL1->Children().front());
    RingR2 = static_cast<TGLDisk*>(RingR1->Children().front());
    TFont font = GetFont();
    font.Size = kFontSize;
    SetFont(font);
}

// UpdateProperty later recolours the outer disk with the pen colour and toggles the inner white
// one, so a closed end shows a filled ring and an open end a hollow one.
TGLDisk* TDInEqu::MakeRing()
{
    auto* ring = Own(new TGLDisk(CurrentDummy()));
    ring->SetSlices(kRingSlices);
    ring->SetOuterRadius(kRingRadius);
    ring->SetDirection(TVector4f(0, 0, 1, 0));
    ring->EditMaterial().FaceCulling = TGLFaceCulling::NoCull;
    SetSceneObjectColor(*ring, clBlack, 1.0);
    auto* inner = Own(new TGLDisk(ring));
    inner->SetSlices(kRingSlices);
    inner->SetOuterRadius(kInnerRadius);
    inner->SetDirection(TVector4f(0, 0, 1, 0));
    inner->EditMaterial().FaceCulling = TGLFaceCulling::NoCull;
    // Just in front of the ring, so the hollow shows from the 2D view.
    inner->SetPosition(0, 0, kDepth);
    SetSceneObjectColor(*inner, clWhite, 1.0);
    return ring;
}

TDInEqu::~TDInEqu()
{
    // Only the polyline and the two outer rings are deleted here; the inner disks hang under the
    // rings.
    delete Line;
    delete RingL1;
    delete RingR1;
}

void TDInEqu::attachAxe(TDAxe*) {}

TDPanel* TDInEqu::ListedPanel() const
{
    TDPanel* panel = DispPanel.Get();
    // A panel that fails Valid counts as absent, so UpdateProperty skips it and XMLWrite writes a
    // null reference.
    return panel && Valid(panel) ? panel : nullptr;
}

// Returns 0 for an empty text, a formula that fails to evaluate, or an infinite or NaN result, so
// the bracket always gets finite coordinates.
double TDInEqu::EvalEnd(const QString& text) const
{
    double value = 0;
    if (text.isEmpty() || !TDCaculate::CaculateALLParam(*Owner(), text, value) ||
        !std::isfinite(value))
        return 0;
    return value;
}

void TDInEqu::UpdateProperty()
{
    // Nodes are rebuilt from nothing on each call; otherwise they would pile up every frame.
    Line->ClearNodes();
    const float h = float(HeightValue);
    const float w = float(WidthValue);
    // With both ends infinite no node is added, and x1 and x2 keep their last values.
    if (LeftInfinite && RightInfinite) {
        RingL1->Visible = false;
        RingR1->Visible = false;
        RingL2->Visible = false;
        RingR2->Visible = false;
    } else {
        x1 = EvalEnd(x1Str);
        x2 = EvalEnd(x2Str);
        const float a = float(x1);
        const float b = float(x2);
        // A left arm starts w to the left of the right end: with x2 = 3, w = 4.5 and h = 0.8 the
        // nodes are (-1.5, 0.8), (3, 0.8) and (3, 0.05).
        if (LeftInfinite) {
            Line->AddNode(TVector3f(b - w, h, kDepth));
        } else {
            // Two finite ends -2 and 3 give the bracket (-2, 0.05), (-2, 0.8), (3, 0.8), (3,
            // 0.05).
            Line->AddNode(TVector3f(a, kFootY, kDepth));
            Line->AddNode(TVector3f(a, h, kDepth));
        }
        if (RightInfinite) {
            Line->AddNode(TVector3f(a + w, h, kDepth));
        } else {
            Line->AddNode(TVector3f(b, h, kDepth));
            Line->AddNode(TVector3f(b, kFootY, kDepth));
        }
        Line->LineColor = ToVector(PenColor());
        SetSceneObjectColor(*RingL1, PenColor(), 1.0);
        SetSceneObjectColor(*RingR1, PenColor(), 1.0);
        RingL1->Visible = !LeftInfinite;
        RingR1->Visible = !RightInfinite;
        RingL1->SetPosition(a, 0, kDepth);
        RingR1->SetPosition(b, 0, kDepth);
        // The white inner disk shows for an open end and leaves a hollow ring; a closed end shows
        // the ring filled in the pen colour.
        RingL2->Visible = InEquL != kClosed;
        RingR2->Visible = InEquR != kClosed;
    }
    Line->SetNodesAspect(Selected() ? TGLLineNodesAspect::Cube : TGLLineNodesAspect::Invisible);
    // The panel first takes the pen colour and the new text and is updated; its font is then read
    // back, only the face is changed according to QiJian, and the panel is updated again.
    if (TDPanel* panel = ListedPanel()) {
        TFont font = panel->GetFont();
        font.Color = PenColor();
        panel->SetFont(font);
        panel->SetDisplayText(GetDisplayText());
        panel->UpdateProperty();
        font = panel->GetFont();
        font.Name = QiJian ? kIntervalFont : kInequalityFont;
        panel->SetFont(font);
        panel->UpdateProperty();
    }
}

void TDInEqu::Draw()
{
    UpdateProperty();
    TShapeObj::Draw();
}

// With ShowAsValue the values are x1 and x2 from the last UpdateProperty. With ends "-2" and "3",
// InEquL "≤" and InEquR "<", the interval form is "[-2,3)" and the inequality form "-2≤x<3"; an
// infinite left end gives "(-∞,3)" or "x<3".
QString TDInEqu::GetDisplayText() const
{
    const QString a = ShowAsValue ? FloatToText(RoundTo(x1, 2)) : x1Str;
    const QString b = ShowAsValue ? FloatToText(RoundTo(x2, 2)) : x2Str;
    if (QiJian) {
        QString left = LeftInfinite        ? QStringLiteral("(-∞,")
                       : InEquL == kClosed ? QStringLiteral("[") + a + QStringLiteral(",")
                                           : QStringLiteral("(") + a + QStringLiteral(",");
        QString right = RightInfinite       ? QStringLiteral("∞)")
                        : InEquR == kClosed ? b + QStringLiteral("]")
                                            : b + QStringLiteral(")");
        return left + right;
    }
    if (LeftInfinite && RightInfinite)
        return QStringLiteral("x∈R");
    QString text = LeftInfinite ? QStringLiteral("x") : a + InEquL + QStringLiteral("x");
    if (!RightInfinite)
        text += InEquR + b;
    return text;
}

TShapeObj::TPressAnswer TDInEqu::TakePress(int x, int y, bool)
{
    FDragX = x;
    FDragY = y;
    return TPressAnswer::Ignored;
}

void TDInEqu::CloseTo(int mx, int my)
{
    const double ppu = View().PixPerUnit();
    // A zero, negative or NaN scale would make the divisions below meaningless, so the drag is
    // ignored.
    if (!(ppu > 0))
        return;
    // Height changes by one world unit for each ppu pixels of vertical motion, opposite in sign to
    // the change in screen y.
    HeightValue -= (my - FDragY) / ppu;
    FDragY = my;
    const double d = (mx - FDragX) / ppu;
    // Only an infinite end's arm stretches: rightward motion lengthens a right arm and leftward
    // motion a left one. With ppu = 50 and a 25-pixel drag to the right on a right arm, d = 0.5
    // and the width goes from 4.5 to 5.0.
    const double width = RightInfinite  ? WidthValue + d
                         : LeftInfinite ? WidthValue - d
                                        : WidthValue;
    if (width >= kShortestArm) {
        WidthValue = width;
        FDragX = mx;
    } else {
        // FDragX is not advanced here, so the arm grows again only once the mouse comes back past
        // the held pixel.
        WidthValue = kShortestArm;
    }
    UpdateProperty();
}

void TDInEqu::XMLWrite(pugi::xml_node root)
{
    TShapeObj::XMLWrite(root);
    WriteString(QStringLiteral("x1Str"), x1Str);
    WriteString(QStringLiteral("x2Str"), x2Str);
    WriteString(QStringLiteral("InEquL"), InEquL);
    WriteString(QStringLiteral("InEquR"), InEquR);
    WriteBool(QStringLiteral("LeftInfinite"), LeftInfinite, false);
    WriteBool(QStringLiteral("RightInfinite"), RightInfinite, false);
    WriteFloat(QStringLiteral("HeightValue"), HeightValue, 0);
    WriteFloat(QStringLiteral("widthValue"), WidthValue, 0);
    WriteBool(QStringLiteral("ShowAsValue"), ShowAsValue, false);
    // The text form survives a save; older pages without the key read the inequality form.
    WriteBool(QStringLiteral("QiJian"), QiJian, false);
    WriteReference(QStringLiteral("Axe"), AXE.Get());
    WriteReference(QStringLiteral("DispPanel"), ListedPanel());
}

void TDInEqu::XMLRead()
{
    TShapeObj::XMLRead();
    x1Str = ReadKey(QStringLiteral("x1Str"));
    x2Str = ReadKey(QStringLiteral("x2Str"));
    InEquL = ReadKey(QStringLiteral("InEquL"));
    InEquR = ReadKey(QStringLiteral("InEquR"));
    LeftInfinite = ReadBool(QStringLiteral("LeftInfinite"), false);
    RightInfinite = ReadBool(QStringLiteral("RightInfinite"), false);
    AXE.Reset(ReadPointerKey<TDAxe>(QStringLiteral("Axe")));
    // A page without the key reads 0, replacing the constructor's random height.
    HeightValue = ReadFloat(QStringLiteral("HeightValue"), 0);
    WidthValue = ReadFloat(QStringLiteral("WidthValue"), 0);
    DispPanel.Reset(ReadPointerKey<TDPanel>(QStringLiteral("DispPanel")));
    ShowAsValue = ReadBool(QStringLiteral("ShowAsValue"), false);
    QiJian = ReadBool(QStringLiteral("QiJian"), false);
}
