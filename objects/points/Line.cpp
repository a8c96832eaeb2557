/*
 * Draws a straight object between two stored ends, FVa and FVb, as a segment, a full line, a ray
 * or an arrow. Draw and Aminating both go through CreateLines. It takes the end at fraction pk of
 * the way, notes whether the drawn ends moved and keeps the bare segment in pv. ApplyLineType then
 * lengthens the ends or places the arrowhead cone, and the result goes into L, DotL and the pipe.
 * The arrowhead is made on first use, and its size is worked out from the pen width in pixels
 * again on every UpdateProperty and FollowScale. LineType, Reversed and ShowMask go into the
 * stored form.
 */
#include "objects/points/Line.h"

#include "model/Page.h"
#include "model/ViewContext.h"
#include "objects/points/TextOnObj.h"
#include "scene/GLLines.h"
#include "scene/GLPrimitives.h"

#include <cmath>
#include <numbers>

namespace {

// The line-type names FLineType is compared with; any other value draws with no extension and no
// arrow, like a segment.
const QString kSegment = QStringLiteral("线段");
const QString kLine = QStringLiteral("直线");
const QString kRayForward = QStringLiteral("射线→");
const QString kRayBackward = QStringLiteral("射线←");
const QString kArrowForward = QStringLiteral("箭头→");
const QString kArrowBackward = QStringLiteral("箭头←");
// How far rays and full lines reach beyond their defining points (world units).
constexpr float kExtension = 30.0f;
// Below this many pixels per unit an arrowhead would cover the line.
constexpr float kArrowMinPixPerUnit = 8.0f;
// What k() reports when both ends have the same x, so that no division by zero happens.
constexpr double kVerticalSlope = 1e12;

// Unit vector; the zero vector stays zero.
TVector3f Unit(const TVector3f& v)
{
    return v.normalized();
}

// w is set to 0 on both sides so only x, y and z are compared, with the same test SetEnd uses.
bool SameXYZ(const TVector3f& a, const TVector3f& b)
{
    return TShapeObj::SameVectorXYZ(TVector4f(a, 0), TVector4f(b, 0));
}

// Sets both nodes of a two-node line; unchanged nodes keep its geometry.
void PutEnds(TGLLines& line, const TVector3f& a, const TVector3f& b)
{
    // A new line, or one with another node count, gets a fresh two-node list, since SetNode can
    // only change nodes that already exist.
    if (line.Nodes().size() != 2) {
        line.SetNodes({{a}, {b}});
        return;
    }
    line.SetNode(0, a);
    line.SetNode(1, b);
}

// The pipe is compared exactly and rebuilt only when an end differs, because ClearNodes and
// AddNode rebuild it every time.
void PutEnds(TGLPipe& pipe, const TVector3f& a, const TVector3f& b)
{
    const auto& nodes = pipe.Nodes();
    const auto same = [](const TVector3f& u, const TVector3f& v) {
        return u.x() == v.x() && u.y() == v.y() && u.z() == v.z();
    };
    if (nodes.size() == 2 && same(nodes[0], a) && same(nodes[1], b))
        return;
    pipe.ClearNodes();
    pipe.AddNode(a);
    pipe.AddNode(b);
}

// Turns a node so that its local y axis points along the unit vector d.
void PointAlong(TGLBaseSceneObject& node, const TVector3f& d)
{
    // Crossing with the x axis gives a normal to d, but that cross is near zero when d lies along
    // x; then the y axis is used, e.g. d = (1,0,0) gives (0,0,1).
    TVector3f normal = TVector3f::crossProduct(d, TVector3f(1, 0, 0));
    if (normal.lengthSquared() < 1e-6f)
        normal = TVector3f::crossProduct(d, TVector3f(0, 1, 0));
    node.SetDirection(TVector4f(normal.normalized(), 0));
    node.SetUp(TVector4f(d, 0));
}

} // namespace

TDLine::TDLine(TPage* owner, const std::type_info& cls) : TDTrace(owner, cls)
{
    // Each new line takes the line type of the last object of its class on the page, or segment
    // for the first one.
    DefaultPointCount = 100;
    const auto* last = dynamic_cast<const TDLine*>(owner->LastObj(cls));
    FLineType = last ? last->FLineType : kSegment;
    L = CreateNewLine(0);
    DotL = CreateDotLine(0);
    CreatePipeLine(0);
    // Giving L two zero ends now lets every later PutEnds change the nodes in place.
    PutEnds(*L, {}, {});
    PipeNodesSet();
    UpdateArrowStyle();
}

TDLine::~TDLine()
{
    delete LineMask;
    delete FArrow;
}

TGLPipe* TDLine::Pipe()
{
    PipeDummy(); // makes the pipes
    return CreatePipeLine(0);
}

TGLCone* TDLine::Arrow()
{
    // Made on first use beside DotLDummy and ordered after the last scene group. It stays hidden
    // and unpickable until PlaceArrow decides, and takes the cached style.
    if (!FArrow) {
        FArrow = Own(new TGLCone(DotLDummy->Parent()));
        FArrow->PlaceAfter(*LastSceneGroup());
        FArrow->Visible = false;
        FArrow->Pickable = false;
        ApplyArrowStyle();
    }
    return FArrow;
}

// --- ends

void TDLine::SetEnd(TVector4f& end, const TVector4f& v)
{
    // An end that does not move leaves the label where it is.
    if (SameVectorXYZ(end, v))
        return;
    end = v;
    // A label not made yet is hidden.
    if (MadeLabel() && MadeLabel()->Visible())
        MadeLabel()->DrawOnLineLab();
}

void TDLine::SetVa(const TVector4f& v)
{
    SetEnd(FVa, v);
}

void TDLine::SetVb(const TVector4f& v)
{
    SetEnd(FVb, v);
}

void TDLine::Add_va(int AxyzIndex, double AValue)
{
    if (AxyzIndex >= 0 && AxyzIndex <= 2)
        Reset_va(AxyzIndex, FVa[AxyzIndex] + AValue);
}

void TDLine::Add_vb(int AxyzIndex, double AValue)
{
    if (AxyzIndex >= 0 && AxyzIndex <= 2)
        Reset_vb(AxyzIndex, FVb[AxyzIndex] + AValue);
}

void TDLine::Reset_va(int AxyzIndex, double AValue)
{
    if (AxyzIndex < 0 || AxyzIndex > 2)
        return;
    // The whole vector goes through SetVa, so the sameness test and label update apply; the value
    // is narrowed to float.
    TVector4f v = FVa;
    v[AxyzIndex] = float(AValue);
    SetVa(v);
}

void TDLine::Reset_vb(int AxyzIndex, double AValue)
{
    if (AxyzIndex < 0 || AxyzIndex > 2)
        return;
    TVector4f v = FVb;
    v[AxyzIndex] = float(AValue);
    SetVb(v);
}

// --- measures

TVector4f TDLine::DirectionUnNormal() const
{
    // Reversed flips only this direction; the ends, GetLength and k stay as they are.
    return Reversed ? Va() - Vb() : Vb() - Va();
}

TVector4f TDLine::Direction() const
{
    return TVector4f(Unit(DirectionUnNormal().toVector3D()), 0);
}

double TDLine::GetLength() const
{
    return (Vb() - Va()).toVector3D().length();
}

double TDLine::k() const
{
    // Worked in double, e.g. Va = (0,0), Vb = (2,1) gives 0.5; equal x gives 1e12 even when both
    // ends coincide.
    const double dx = double(FVb.x()) - FVa.x();
    return dx == 0 ? kVerticalSlope : (double(FVb.y()) - FVa.y()) / dx;
}

double TDLine::getAng() const
{
    // atan gives (-pi/2, pi/2), so negatives are moved up by pi, e.g. k = -1 gives -pi/4 and then
    // 3pi/4.
    if (FVb.x() == FVa.x())
        return std::numbers::pi / 2;
    const double angle = std::atan(k());
    return angle < 0 ? angle + std::numbers::pi : angle;
}

bool TDLine::PointOnLine(TDPoint*)
{
    return false;
}

void TDLine::Reverse()
{
    Reversed = !Reversed;
}

void TDLine::SetLineType(const QString& value)
{
    FLineType = value;
}

void TDLine::SetShowMask(bool value)
{
    FShowMask = value;
    DrawMask();
}

void TDLine::Assign(const TShapeObj& Source)
{
    // Only another TDLine passes on its line type; other sources set just the base part.
    TDTrace::Assign(Source);
    if (const auto* source = dynamic_cast<const TDLine*>(&Source))
        SetLineType(source->FLineType);
}

// --- drawing

void TDLine::DrawMask()
{
    // When off, the mask is hidden but kept for the next time it is switched on.
    if (!FShowMask) {
        if (LineMask)
            LineMask->Visible = false;
        return;
    }
    if (!LineMask) {
        LineMask = new TGLLines(CurrentDummy());
        LineMask->AntiAliased = true;
        LineMask->LineColor = ToVector(ColorFromRGB(128, 0, 0));
        LineMask->LineWidth = 2.0f;
        LineMask->SetNodesAspect(TGLLineNodesAspect::Invisible);
        LineMask->Pickable = false;
        LineMask->SetSplineMode(TGLLineSplineMode::Segments);
    }
    LineMask->Visible = true;
    const TVector3f d = Direction().toVector3D();
    // c is 80% of the way from Va to Vb, and p is a quarter unit across the line in the x-y plane.
    // The four nodes in Segments mode make two strokes 0.2 apart. For Va = (0,0,0) and Vb =
    // (10,0,0), the strokes run across x = 8 and x = 7.8. With Reversed, d flips and the second
    // stroke lands at 8.2.
    const TVector3f c = (Va() + 0.8f * (Vb() - Va())).toVector3D();
    const TVector3f p = Unit(TVector3f::crossProduct(d, TVector3f(0, 0, 1))) * 0.25f;
    const TVector3f back = -0.2f * d;
    LineMask->SetNodes({{c + p}, {c - p}, {c + p + back}, {c - p + back}});
}

void TDLine::PlaceArrow(TVector3f& a, TVector3f& b)
{
    // The arrow shows only on a visible, existing line longer than 0.01 whose view has at least 8
    // pixels per unit. The swap changes the caller's a and b, so a backward arrow's lines are
    // drawn from b to a.
    TGLCone& arrow = *Arrow();
    arrow.Visible = Visible() && Exists() && (b - a).length() > 0.01f &&
                    View().PixPerUnit() >= kArrowMinPixPerUnit;
    if (FLineType == kArrowBackward)
        std::swap(a, b);
    const TVector3f d = Unit(b - a);
    PointAlong(arrow, d);
    // The cone's tip lands where b was.
    b -= d * (arrow.Height() / 2);
    arrow.SetPosition(TVector4f(b, 1));
}

void TDLine::ApplyLineType(TVector3f& a, TVector3f& b)
{
    // Arrows are never lengthened; every other type hides an arrow made earlier.
    if (FLineType == kArrowForward || FLineType == kArrowBackward) {
        PlaceArrow(a, b);
        return;
    }
    if (FArrow)
        FArrow->Visible = false;
    // With a = (0,0,0) and b = (1,0,0), a full line runs from (-30,0,0) to (31,0,0); coinciding
    // ends give a zero vector and no extension.
    const TVector3f along = Unit(b - a) * kExtension;
    if (FLineType == kRayForward || FLineType == kLine)
        b += along;
    if (FLineType == kRayBackward || FLineType == kLine)
        a -= along;
}

void TDLine::CreateLines(double pk)
{
    const TVector4f va = Va();
    TVector3f a = va.toVector3D();
    // pk is the fraction drawn from Va, so 0.5 ends at the midpoint. LineChanged compares the ends
    // before extension, and is true on the first draw.
    TVector3f b = (va + float(pk) * (Vb() - va)).toVector3D();
    LineChanged = !FDrawn || !SameXYZ(a, FDrawnA) || !SameXYZ(b, FDrawnB);
    FDrawnA = a;
    FDrawnB = b;
    FDrawn = true;
    DrawMask();
    // Consumers of the nodes see the segment, not the drawn extension.
    pv = {TVector4f(a, 0), TVector4f(b, 0)};
    ApplyLineType(a, b);
    PutEnds(*L, a, b);
    PutEnds(*DotL, a, b);
    PipeNodesSet();
    // Unmade pipes are not built here but asked for when shown.
    if (PipesMade())
        PutEnds(*Pipe(), a, b);
    else
        MakePipesWhenShown();
    if (ShowText() && (LineChanged || Owner()->LabPositionChange))
        LabObj()->Draw();
}

void TDLine::Draw()
{
    // Uses the last animation fraction; UpdateProperty resets it to 1. The tail grows only for a
    // changed line outside a zoom, so zoom redraws add no copies.
    CreateLines(Aminatek);
    if (LineChanged && DrawTail && !View().ZoomMoving())
        ExtendTail();
}

void TDLine::ExtendTail()
{
    if (!Tail)
        CreateTail();
    const QVector4D colour = ToVector(PenColor(), 0.2f);
    // Each call adds the full Va–Vb segment as two nodes in the pen colour at alpha 0.2, whatever
    // fraction was drawn.
    Tail->AddNode(Va().toVector3D(), colour);
    Tail->AddNode(Vb().toVector3D(), colour);
}

void TDLine::Aminating(double pk, int)
{
    // Stored so a later Draw keeps the same fraction; the label shows only once pk has passed
    // LabK.
    Aminatek = pk;
    CreateLines(pk);
    if (TDTextOnObj* label = LabelInUse()) {
        label->Draw();
        label->SetVisible(Visible() && ShowText() && pk > LabK);
    }
}

void TDLine::UpdateArrowStyle()
{
    // unit is the world length of one pen width on screen. Pen width 2 at 40 pixels per unit gives
    // 0.05, so radius 0.12 and height 0.48.
    const float unit = float(PenWidth()) / View().PixPerUnit();
    FArrowRadius = 2.4f * unit;
    FArrowHeight = 9.6f * unit;
    FArrowColour = ToVector(singleColor ? PenColor() : EndPenColor);
    if (FArrow)
        ApplyArrowStyle();
}

void TDLine::ApplyArrowStyle()
{
    FArrow->SetBottomRadius(FArrowRadius);
    FArrow->SetHeight(FArrowHeight);
    FArrow->EditMaterial().FrontProperties.Diffuse = FArrowColour;
}

void TDLine::UpdateProperty()
{
    // DotL follows L. Pipes show only while the line is selected and visible. This can only hide
    // the arrow; PlaceArrow shows it at the next draw.
    TDTrace::UpdateProperty();
    Aminatek = 1.0;
    L->Visible = Visible() && Exists();
    DotL->Visible = L->Visible;
    SetPipesShown(Selected() && Visible());
    MakePipesWhenShown();
    if (FArrow)
        FArrow->Visible = FArrow->Visible && L->Visible && Exists();
    UpdateArrowStyle();
}

void TDLine::FollowScale()
{
    // Pixels per unit change with the scale, so the arrow size is worked out again.
    TDTrace::FollowScale();
    UpdateArrowStyle();
}

// --- stored form

void TDLine::XMLWrite(pugi::xml_node root)
{
    TDTrace::XMLWrite(root);
    WriteString(QStringLiteral("LineType"), FLineType);
    WriteBool(QStringLiteral("Reversed"), Reversed, false);
    WriteBool(QStringLiteral("ShowMask"), FShowMask, false);
}

void TDLine::PlaceLabel(TNameLabel& label)
{
    label.DrawOnLineLab();
}

void TDLine::DragLabel(TNameLabel& label, int mx, int my)
{
    label.CloseToLine(mx, my);
}

void TDLine::XMLRead()
{
    TDTrace::XMLRead();
    Reversed = ReadBool(QStringLiteral("Reversed"), false);
    // ShowMask goes through SetShowMask so the mask is drawn or hidden at once.
    SetLineType(ReadKey(QStringLiteral("LineType")));
    SetShowMask(ReadBool(QStringLiteral("ShowMask"), false));
}

void TDLine::ProjectThreeViews(TThreeViews& views) const
{
    const TVector4f& planes = views.Planes;
    // For the end (1,2,3) and planes (0,0,-5), the nodes are (0,2,3), (1,0,3) and (1,2,-5).
    for (const TVector4f& end : {FVa, FVb}) {
        views.LinesX->AddNode(TVector3f(planes.x(), end.y(), end.z()));
        views.LinesY->AddNode(TVector3f(end.x(), planes.y(), end.z()));
        views.LinesZ->AddNode(TVector3f(end.x(), end.y(), planes.z()));
    }
}
