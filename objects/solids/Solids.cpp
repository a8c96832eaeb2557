/*
 * Builds page solids on scene nodes, plus a pyramid mesh of their own. Each TDSolid owns a group
 * node that carries position and turn. A subclass constructor then creates its shape node and wire
 * twin through CreateNodes, which runs SetUpNodes to apply material, roll and zoom. UpdateProperty
 * first lets TDSolid refresh material and, for a bound solid, position; then each subclass pushes
 * its sizes to both nodes. Binding to a point is kept up through LiveRefer by the frame-clock
 * handler OnProgress and by Draw, while TDBall uses one sphere node with no group node or twin.
 */
#include "objects/solids/Solids.h"

#include "model/Page.h"
#include "objects/points/Point.h"
#include "scene/GLPrimitives.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace {

// The pyramid's corners are laid out with this value of pi.
constexpr double kPyramidPi = 3.1415926;
constexpr double kSolidAlpha = 0.95;
constexpr double kRoundAlpha = 0.9;
// The colours of new solids: red, green, blue, purple, lime, yellow, fuchsia, sky blue.
constexpr TColor kSolidColours[] = {0x0000FF, 0x008000, 0xFF0000, 0x800080,
                                    0x00FF00, 0x00FFFF, 0xFF00FF, 0xF0CAA6};
// A second solid stands at a random whole x and z in this range.
constexpr int kStartLow = -9;
constexpr int kStartHigh = 8;
// A bound solid within this distance of its target (in x, y and z) is not moved.
constexpr float kFollowTolerance = 0.001f;
// A duplicate made through the stored form stands this far from its original on each axis.
constexpr float kDuplicateShift = 0.4f;
constexpr int kCylinderSlices = 60;
constexpr int kAnnulusSlices = 40;
constexpr int kSphereMinSlices = 30;
// The sphere node's own bound on slices and stacks.
constexpr int kSphereMaxSlices = 128;
// The library's polyhedra have unit size.
constexpr float kPolyhedronSize = 4.5f;
// The twin of a cylinder stands just outside it.
constexpr float kTwinGap = 0.001f;
const QVector4D kWireRed(1, 0, 0, 1);
const QVector4D kFocusedAmbient(0.1f, 0.1f, 0.1f, 1);
const QVector4D kPlainAmbient(0.2f, 0.2f, 0.2f, 1);
// The ball's colour (1, 0.5, 0, 0.8): $0080FF.
const QVector4D kBallColour(1, 0.5f, 0, 0.8f);
constexpr double kBallAlpha = 0.8;
constexpr float kBallRadius = 2;
constexpr int kBallSlices = 36;
// The ball's sphere lies just inside its circles.
constexpr double kBallInset = 0.01;
const TVector4f kStoredOrigin(0, 0, 0, 1);

// One generator for the whole program, seeded once from the system's random device on first use,
// so successive solids draw different colours and places.
std::mt19937& Generator()
{
    static std::mt19937 generator{std::random_device{}()};
    return generator;
}

// Both ends are included: RandomInt(0, 7) picks one of the 8 colours, and the start range gives 18
// possible values on each axis.
int RandomInt(int low, int high)
{
    return std::uniform_int_distribution<int>(low, high)(Generator());
}

// Only x, y and z are compared; positions that differ only in w count as near.
bool Near(const TVector4f& a, const TVector4f& b)
{
    return std::abs(a.x() - b.x()) < kFollowTolerance &&
           std::abs(a.y() - b.y()) < kFollowTolerance && std::abs(a.z() - b.z()) < kFollowTolerance;
}

// The radius of the circle through the base corners, from half the base edge: a / sin(pi / n). For
// n = 4 and a = 1 this gives 1 / sin(45°) ≈ 1.414.
double PyramidRadius(double a, int n)
{
    return a / std::sin(kPyramidPi / n);
}

// Reports whether the value differed, so a setter given the value it already holds skips the mesh
// rebuild.
template <class T>
bool Change(T& field, const T& value)
{
    if (field == value)
        return false;
    field = value;
    return true;
}

} // namespace

// --- TGLLengZhui

void TGLLengZhui::SetBaseN(int value)
{
    // Only the upper bound is applied; a count below 3 is kept, leaves the radius as it was, and
    // makes BuildList draw nothing.
    value = std::min(value, MaxBaseN);
    if (!Change(FBaseN, value))
        return;
    // Keeps Radius tied to BaseA for the new corner count; with n = 5 and a = 1 the radius becomes
    // 1 / sin(36°) ≈ 1.701.
    if (FBaseN >= 3)
        FRadius = float(PyramidRadius(FBaseA, FBaseN));
    StructureChanged();
}

void TGLLengZhui::SetBaseA(float value)
{
    if (!Change(FBaseA, value))
        return;
    if (FBaseN >= 3)
        FRadius = float(PyramidRadius(FBaseA, FBaseN));
    StructureChanged();
}

void TGLLengZhui::SetRadius(float value)
{
    if (!Change(FRadius, value))
        return;
    // The inverse of PyramidRadius, so BaseA and Radius agree whichever is set last: radius 2 with
    // 4 corners gives a = 2·sin(45°) ≈ 1.414.
    if (FBaseN >= 3)
        FBaseA = float(std::sin(kPyramidPi / FBaseN) * FRadius);
    StructureChanged();
}

void TGLLengZhui::SetHeight(float value)
{
    if (Change(FHeight, value))
        StructureChanged();
}

TVector3f TGLLengZhui::Vertex(int i) const
{
    if (i == 0)
        return {0, FHeight, 0};
    // Corner i lies at angle 2πi/n, measured from +z towards +x, so corner n closes the full turn
    // on +z; with n = 4, corner 1 is at (Radius, 0, 0).
    const double theta = 2 * i * kPyramidPi / FBaseN;
    return {float(FRadius * std::sin(theta)), 0, float(FRadius * std::cos(theta))};
}

void TGLLengZhui::BuildList(TGLGeometry& g) const
{
    if (FBaseN < 3)
        return;
    const int n = FBaseN;
    // The sides: apex, corner i + 1, corner i + 2, with the plane normal in this order.
    for (int i = 0; i < n; ++i)
        g.AddTriangle(Vertex(0), Vertex(i + 1), Vertex((i + 1) % n + 1));
    // The base through corners n, n - 1, ..., 1, facing down.
    const TVector3f normal = QVector3D::normal(Vertex(1), Vertex(3), Vertex(2));
    // A fan from corner n gives n − 2 triangles; for n = 5 they are (5, 4, 3), (5, 3, 2) and (5,
    // 2, 1), all with the one normal computed above, which needs at least three corners.
    for (int i = n - 1; i >= 2; --i)
        g.AddTriangle(Vertex(n), Vertex(i), Vertex(i - 1), normal, normal, normal);
}

// --- TDSolid

TDSolid::TDSolid(TPage* owner, const std::type_info& cls)
    : TShapeObj(owner, cls), DummyJin(new TGLDummyCube(CurrentDummy()))
{
    // Only the stored alpha is set; there is no shape node yet, and SetUpNodes later colours Obj
    // with this alpha.
    TShapeObj::SetAlpha(kSolidAlpha);
    SetBrushColor(kSolidColours[RandomInt(0, 7)]);
    // The count comes from the owner page; when it reports any solid, this start is replaced by a
    // random spot that keeps y at 0.
    SetPosition(TVector4f(0, 0, 0, 0));
    if (owner->ObjCount<TDSolid>() > 0) {
        const int x = RandomInt(kStartLow, kStartHigh);
        const int z = RandomInt(kStartLow, kStartHigh);
        SetPosition(TVector4f(float(x), 0, float(z), 0));
    }
    // The frame clock calls the group node's progress handler on each tick, and this forwards it
    // to OnProgress. The capture of this is tied to DummyJin, which the destructor deletes.
    DummyJin->SetOnProgress([this](double dt, double t) { OnProgress(dt, t); });
    // Orients the group node for the page's view mode with the current turn angle, 0 for a new
    // solid.
    ApplyTurn();
}

TDSolid::~TDSolid()
{
    delete DummyJin; // with Obj, ObjSelect and any other child
}

void TDSolid::SetUpNodes()
{
    // The twin stays hidden until SetSelected shows it.
    ObjSelect->Visible = false;
    ObjSelect->Pickable = false; // a click on the twin finds the solid's own node
    // Transparency blending with no face culling lets the back faces show through an alpha below
    // 1, such as 0.95 or 0.9.
    Obj->EditMaterial().BlendingMode = TGLBlendingMode::Transparency;
    Obj->EditMaterial().FaceCulling = TGLFaceCulling::NoCull;
    // The inner faces, seen through the translucent outer ones, are lit too.
    Obj->EditMaterial().TwoSidedLighting = true;
    SetSceneObjectColor(*Obj, BrushColor(), Alpha());
    ObjSelect->EditMaterial().PolygonMode = TGLPolygonMode::Lines;
    // Both methods skip null nodes, so earlier calls only stored roll and zoom; these are now
    // applied to the new nodes.
    ApplyRoll();
    SetScale(FScale);
}

void TDSolid::SetPosition(const TVector4f& value)
{
    FPosition = value;
    // The position goes to the group node, so Obj and its twin move together.
    DummyJin->SetPosition(value);
}

void TDSolid::SetScale(const TVector3f& value)
{
    FScale = value;
    // Zoom goes to the shape nodes, not the group node, so it never scales the position.
    for (TGLBaseSceneObject* node : {Obj, ObjSelect})
        if (node)
            node->SetScale(value);
}

void TDSolid::SetRollAng(int value)
{
    FRollAng = value;
    ApplyRoll();
}

void TDSolid::SetTurnAng(int value)
{
    FTurnAng = value;
    ApplyTurn();
}

void TDSolid::ApplyTurn()
{
    // The local y axis along the world's up axis of the view mode, then the turn about it.
    if (Owner()->YUp) {
        DummyJin->SetDirection(TVector4f(0, 0, 1, 0));
        DummyJin->SetUp(TVector4f(0, 1, 0, 0));
    } else {
        DummyJin->SetDirection(TVector4f(0, 1, 0, 0));
        DummyJin->SetUp(TVector4f(0, 0, 1, 0));
    }
    // Direction and up are set anew before turning, so FTurnAng is an absolute angle rather than
    // added to the previous turn.
    DummyJin->Turn(float(FTurnAng));
}

void TDSolid::ApplyRoll()
{
    for (TGLBaseSceneObject* node : {Obj, ObjSelect}) {
        if (!node)
            continue;
        // The same reset as in ApplyTurn: each roll starts from a fixed frame about the node's own
        // z axis, so repeated calls do not add up.
        node->SetDirection(TVector4f(0, 0, 1, 0));
        node->SetUp(TVector4f(0, 1, 0, 0));
        node->Roll(float(FRollAng));
    }
}

void TDSolid::SetAlpha(double value)
{
    TShapeObj::SetAlpha(value);
    if (Obj)
        Obj->EditMaterial().FrontProperties.Diffuse.setW(float(value));
}

void TDSolid::SetFocused(bool value)
{
    TShapeObj::SetFocused(value);
    if (Obj)
        Obj->EditMaterial().FrontProperties.Ambient = value ? kFocusedAmbient : kPlainAmbient;
}

void TDSolid::SetSelected(bool value)
{
    TShapeObj::SetSelected(value);
    if (ObjSelect)
        ObjSelect->Visible = value;
}

void TDSolid::SetVisible(bool value)
{
    TShapeObj::SetVisible(value);
    // Hiding the group node hides the shape and the twin under it.
    DummyJin->Visible = value;
}

TDPoint* TDSolid::LiveRefer()
{
    // A free solid has no point to follow, whatever FRefer still holds.
    if (AbsoluteXYZ)
        return nullptr;
    if (TDPoint* point = FRefer.Get(); point && Valid(point))
        return point;
    // The point is gone (or never resolved): the solid stays where it is, as a free solid.
    FRefer.Reset();
    AbsoluteXYZ = true;
    // The freed solid's offset takes its current absolute position.
    dPosition = FPosition;
    return nullptr;
}

void TDSolid::UpdateProperty()
{
    TShapeObj::UpdateProperty();
    // Blending, colour and the twin's red wire look are set again on every update, after the base
    // class update and before the position.
    Obj->EditMaterial().BlendingMode = TGLBlendingMode::Transparency;
    SetSceneObjectColor(*Obj, BrushColor(), Alpha());
    ObjSelect->EditMaterial().FrontProperties.Diffuse = kWireRed;
    ObjSelect->EditMaterial().BackProperties.Diffuse = kWireRed;
    ObjSelect->EditMaterial().PolygonMode = TGLPolygonMode::Lines;
    // A point at (1, 2, 0) with dPosition (0, 1, 0) places the solid at (1, 3, 0); LiveRefer may
    // instead free the solid here.
    if (TDPoint* point = LiveRefer())
        SetPosition(point->Position() + dPosition);
}

void TDSolid::Draw()
{
    // A free solid changes its nodes only through the setters.
    if (!AbsoluteXYZ)
        UpdateProperty();
}

void TDSolid::MoveDuplicateAside()
{
    // Shifting dPosition as well keeps a bound duplicate apart: an offset of (1, 0, 0) becomes
    // (1.4, 0.4, 0.4), so the next follow step does not put it back on the original.
    SetPosition(FPosition + TVector4f(kDuplicateShift, kDuplicateShift, kDuplicateShift, 0));
    dPosition += TVector4f(kDuplicateShift, kDuplicateShift, kDuplicateShift, 0);
}

void TDSolid::OnProgress(double, double)
{
    TDPoint* point = LiveRefer();
    if (!point)
        return;
    const TVector4f target = point->Position() + dPosition;
    // The group node moves only when some axis is off by 0.001 or more, so a solid whose point
    // stays put is not set again every tick.
    if (!Near(FPosition, target))
        SetPosition(target);
}

void TDSolid::XMLWrite(pugi::xml_node root)
{
    TShapeObj::XMLWrite(root);
    // Run first so a deleted point is dropped and the solid is written as free, with AbsoluteXYZ
    // and the Refer entry in agreement.
    LiveRefer();
    WriteBool(QStringLiteral("AbsoluteXYZ"), AbsoluteXYZ, true);
    WriteVector4f(QStringLiteral("dPosition"), dPosition, kStoredOrigin);
    WriteVector4f(QStringLiteral("Position"), FPosition, kStoredOrigin);
    WriteFloat(QStringLiteral("TurnAng"), FTurnAng, 0);
    WriteFloat(QStringLiteral("RollAng"), FRollAng, 0);
    WriteVector3f(QStringLiteral("FScale"), FScale, TVector3f(1, 1, 1));
    if (!AbsoluteXYZ)
        WriteReference(QStringLiteral("Refer"), Refer());
}

void TDSolid::XMLRead()
{
    TShapeObj::XMLRead();
    // Roll and turn go through their setters, so the nodes take them while reading.
    SetRollAng(ReadInteger(QStringLiteral("RollAng"), 0));
    SetTurnAng(ReadInteger(QStringLiteral("TurnAng"), 0));
    AbsoluteXYZ = ReadBool(QStringLiteral("AbsoluteXYZ"), true);
    SetScale(ReadVector3f(QStringLiteral("FScale"), TVector3f(1, 1, 1)));
    // A reference is read only for a bound solid; if it comes back null, LiveRefer later frees the
    // solid at its read position.
    if (!AbsoluteXYZ)
        SetRefer(ReadPointerKey<TDPoint>(QStringLiteral("Refer")));
    // For a bound solid this is only a start; the next update replaces it with point plus the
    // offset read below.
    SetPosition(ReadVector4f(QStringLiteral("Position"), kStoredOrigin));
    dPosition = ReadVector4f(QStringLiteral("dPosition"), kStoredOrigin);
}

// --- TDCube

TDCube::TDCube(TPage* owner, const std::type_info& cls) : TDSolid(owner, cls)
{
    // Box and BoxSelect are typed pointers to the same nodes Obj and ObjSelect hold.
    std::tie(Box, BoxSelect) = CreateNodes<TGLCube>();
    SetText(QStringLiteral("长方体"));
}

void TDCube::UpdateProperty()
{
    TDSolid::UpdateProperty();
    for (TGLCube* box : {Box, BoxSelect}) {
        // Width, height and depth come from w, h and L, and the twin gets the same size so its
        // wire traces the box's edges.
        box->SetCubeWidth(w);
        box->SetCubeHeight(h);
        box->SetCubeDepth(L);
    }
}

void TDCube::XMLWrite(pugi::xml_node root)
{
    TDSolid::XMLWrite(root);
    WriteFloat(QStringLiteral("h"), h, 3);
    WriteFloat(QStringLiteral("L"), L, 3);
    WriteFloat(QStringLiteral("w"), w, 3);
}

void TDCube::XMLRead()
{
    TDSolid::XMLRead();
    h = float(ReadFloat(QStringLiteral("h"), 3));
    L = float(ReadFloat(QStringLiteral("L"), 3));
    w = float(ReadFloat(QStringLiteral("w"), 3));
}

// --- TDCylinder

TDCylinder::TDCylinder(TPage* owner, const std::type_info& cls) : TDSolid(owner, cls)
{
    std::tie(Cylinder, CylinderSelect) = CreateNodes<TGLCylinder>();
    // Unlike the other solids, the main cylinder culls faces again after SetUpNodes turned culling
    // off.
    Cylinder->EditMaterial().FaceCulling = TGLFaceCulling::Cull;
    Cylinder->SetSlices(kCylinderSlices);
    // The twin draws only the sides, with radii set 0.001 larger in UpdateProperty.
    CylinderSelect->SetParts(cySides);
    SetText(QStringLiteral("圆柱（锥）"));
}

TDCylinder::TDCylinder(TPage* owner, float pTopR, float pBottomR, float ph) : TDCylinder(owner)
{
    topR = pTopR;
    bottomR = pBottomR;
    h = ph;
    // The sizes are set after the delegated constructor has built the nodes, then pushed to them
    // at once.
    UpdateProperty();
}

void TDCylinder::UpdateProperty()
{
    TDSolid::UpdateProperty();
    Cylinder->SetTopRadius(topR);
    Cylinder->SetBottomRadius(bottomR);
    Cylinder->SetHeight(h);
    CylinderSelect->SetTopRadius(topR + kTwinGap);
    CylinderSelect->SetBottomRadius(bottomR + kTwinGap);
    CylinderSelect->SetHeight(h);
}

void TDCylinder::XMLWrite(pugi::xml_node root)
{
    TDSolid::XMLWrite(root);
    WriteFloat(QStringLiteral("topR"), topR, 0);
    WriteFloat(QStringLiteral("bottomR"), bottomR, 2);
    WriteFloat(QStringLiteral("h"), h, 3);
}

void TDCylinder::XMLRead()
{
    TDSolid::XMLRead();
    h = float(ReadFloat(QStringLiteral("h"), 3));
    bottomR = float(ReadFloat(QStringLiteral("bottomR"), 2));
    topR = float(ReadFloat(QStringLiteral("topR"), 0));
}

// --- TDAnnulus

TDAnnulus::TDAnnulus(TPage* owner, const std::type_info& cls) : TDSolid(owner, cls)
{
    std::tie(Annulus, AnnulusSelect) = CreateNodes<TGLAnnulus>();
    Annulus->SetSlices(kAnnulusSlices);
    Annulus->SetStacks(kAnnulusSlices);
    SetAlpha(kRoundAlpha);
    SetText(QStringLiteral("空心圆柱(台)"));
}

void TDAnnulus::UpdateProperty()
{
    TDSolid::UpdateProperty();
    for (TGLAnnulus* node : {Annulus, AnnulusSelect}) {
        node->SetHeight(h);
        node->SetTopInnerRadius(TopInR);
        node->SetTopRadius(TopOutR);
        node->SetBottomInnerRadius(BottomInR);
        node->SetBottomRadius(BottomOutR);
    }
    // The twin keeps a single stack, so its wire has no rings between the rims, unlike the main
    // node's 40 stacks.
    AnnulusSelect->SetStacks(1);
}

void TDAnnulus::XMLWrite(pugi::xml_node root)
{
    TDSolid::XMLWrite(root);
    WriteFloat(QStringLiteral("BottomInR"), BottomInR, 0.5);
    WriteFloat(QStringLiteral("BottomOutR"), BottomOutR, 1);
    WriteFloat(QStringLiteral("TopInR"), TopInR, 0.5);
    WriteFloat(QStringLiteral("TopOutR"), TopOutR, 1);
    WriteFloat(QStringLiteral("h"), h, 3);
}

void TDAnnulus::XMLRead()
{
    TDSolid::XMLRead();
    h = float(ReadFloat(QStringLiteral("h"), 3));
    BottomInR = float(ReadFloat(QStringLiteral("BottomInR"), 0.5));
    BottomOutR = float(ReadFloat(QStringLiteral("BottomOutR"), 1));
    TopInR = float(ReadFloat(QStringLiteral("TopInR"), 0.5));
    TopOutR = float(ReadFloat(QStringLiteral("TopOutR"), 1));
}

// --- TDSphere

TDSphere::TDSphere(TPage* owner, const std::type_info& cls) : TDSolid(owner, cls)
{
    std::tie(Sphere, SphereSelect) = CreateNodes<TGLSphere>();
    for (TGLSphere* node : {Sphere, SphereSelect}) {
        // Both start at the least tessellation; UpdateProperty adapts it to the radius.
        node->SetSlices(kSphereMinSlices);
        node->SetStacks(kSphereMinSlices);
    }
    SetAlpha(kRoundAlpha);
    SetText(QStringLiteral("球"));
}

int TDSphere::Tessellation(double radius)
{
    // The negated test also sends NaN to 30. For r = 2 the count is 20, raised to 30; r = 5 gives
    // 50; r = 20 gives 200, bounded to 128.
    const double n = std::nearbyint(radius / 0.1);
    if (!(n > kSphereMinSlices))
        return kSphereMinSlices;
    return int(std::min(n, double(kSphereMaxSlices)));
}

void TDSphere::UpdateProperty()
{
    TDSolid::UpdateProperty();
    const int n = Tessellation(r);
    for (TGLSphere* node : {Sphere, SphereSelect}) {
        node->SetRadius(r);
        node->SetSlices(n);
        node->SetStacks(n);
    }
}

void TDSphere::XMLWrite(pugi::xml_node root)
{
    TDSolid::XMLWrite(root);
    WriteFloat(QStringLiteral("r"), r, 2);
}

void TDSphere::XMLRead()
{
    TDSolid::XMLRead();
    r = float(ReadFloat(QStringLiteral("r"), 2));
}

// --- TDFace12, TDFace20

TDFace12::TDFace12(TPage* owner, const std::type_info& cls) : TDSolid(owner, cls)
{
    // Only Obj and ObjSelect hold these nodes; there are no typed pointers.
    CreateNodes<TGLDodecahedron>();
    SetAlpha(kRoundAlpha);
    // Reaches TDFace12::SetScale, which multiplies the zoom by the polyhedron size.
    SetScale(TVector3f(1, 1, 1));
    SetText(owner->GiveName(QStringLiteral("正十二面体"), QStringLiteral("A1A2A3")));
}

void TDFace12::SetScale(const TVector3f& value)
{
    TDSolid::SetScale(value);
    for (TGLBaseSceneObject* node : {Obj, ObjSelect})
        if (node)
            node->SetScale(value * kPolyhedronSize);
}

void TDFace12::XMLWrite(pugi::xml_node root)
{
    TDSolid::XMLWrite(root);
    // Scale() is the stored zoom, so the zoom is written and not the node size.
    WriteVector3f(QStringLiteral("Scale"), Scale(), TVector3f(0, 0, 0));
}

void TDFace12::XMLRead()
{
    TDSolid::XMLRead();
    SetScale(ReadVector3f(QStringLiteral("Scale"), TVector3f(0, 0, 0)));
}

TDFace20::TDFace20(TPage* owner, const std::type_info& cls) : TDSolid(owner, cls)
{
    CreateNodes<TGLIcosahedron>();
    SetAlpha(kRoundAlpha);
    SetScale(TVector3f(1, 1, 1));
    SetText(owner->GiveName(QStringLiteral("正二十面体"), QStringLiteral("A1A2A3")));
}

void TDFace20::SetScale(const TVector3f& value)
{
    TDSolid::SetScale(value);
    for (TGLBaseSceneObject* node : {Obj, ObjSelect})
        if (node)
            node->SetScale(value * kPolyhedronSize);
}

void TDFace20::XMLWrite(pugi::xml_node root)
{
    TDSolid::XMLWrite(root);
    WriteVector3f(QStringLiteral("Scale"), Scale(), TVector3f(0, 0, 0));
}

void TDFace20::XMLRead()
{
    TDSolid::XMLRead();
    SetScale(ReadVector3f(QStringLiteral("Scale"), TVector3f(0, 0, 0)));
}

// --- TDLengZhui

TDLengZhui::TDLengZhui(TPage* owner, const std::type_info& cls) : TDSolid(owner, cls)
{
    std::tie(Pyramid, PyramidSelect) = CreateNodes<TGLLengZhui>();
    // The twin gets red lines here already; UpdateProperty sets its diffuse again through TDSolid.
    PyramidSelect->EditMaterial().PolygonMode = TGLPolygonMode::Lines;
    PyramidSelect->EditMaterial().FrontProperties.Diffuse = kWireRed;
    SetText(QStringLiteral("棱锥"));
}

void TDLengZhui::UpdateProperty()
{
    TDSolid::UpdateProperty();
    for (TGLLengZhui* node : {Pyramid, PyramidSelect}) {
        // Corner count first, then half-edge: both setters recompute the radius, and with n
        // already set the half-edge is converted with the new count.
        node->SetBaseN(n);
        node->SetBaseA(a);
        node->SetHeight(h);
    }
}

void TDLengZhui::XMLWrite(pugi::xml_node root)
{
    TDSolid::XMLWrite(root);
    WriteFloat(QStringLiteral("h"), h, 3);
    WriteInteger(QStringLiteral("n"), n);
    WriteFloat(QStringLiteral("a"), a, 3);
}

void TDLengZhui::XMLRead()
{
    TDSolid::XMLRead();
    h = float(ReadFloat(QStringLiteral("h"), 3));
    n = ReadInteger(QStringLiteral("n"), 3);
    a = float(ReadFloat(QStringLiteral("a"), 3));
}

// --- TDBall

TDBall::TDBall(TPage* owner, const std::type_info& cls)
    : TShapeObj(owner, cls), Sphere(Own(new TGLSphere(CurrentDummy())))
{
    Sphere->EditMaterial().BlendingMode = TGLBlendingMode::Transparency;
    Sphere->SetRadius(kBallRadius);
    Sphere->SetSlices(kBallSlices);
    Sphere->SetStacks(kBallSlices);
    Sphere->EditMaterial().FrontProperties.Diffuse = kBallColour;
    TShapeObj::SetAlpha(kBallAlpha);
    // The brush colour comes from the ball colour's components scaled by 255 and rounded: 1, 0.5
    // and 0 give 255, 128 and 0, since 127.5 rounds to even under the default rounding mode.
    SetBrushColor(ColorFromRGB(int(std::nearbyint(255 * kBallColour.x())),
                               int(std::nearbyint(255 * kBallColour.y())),
                               int(std::nearbyint(255 * kBallColour.z()))));
    SetText(owner->GiveName(QStringLiteral("球表面"), QStringLiteral("A1A2A3")));
}

TDBall::TDBall(TPage* owner, double AR, const TVector4f& APosition) : TDBall(owner)
{
    // R and Position are only stored here; they reach the sphere node at the next UpdateProperty.
    R = AR;
    Position = APosition;
}

TDBall::~TDBall()
{
    delete Sphere;
}

void TDBall::UpdateProperty()
{
    Sphere->SetPosition(Position);
    Sphere->SetRadius(float(R - kBallInset));
    TGLMaterial& m = Sphere->EditMaterial();
    // A selected ball has an ambient term in the brush colour; otherwise the ambient term is
    // black.
    m.FrontProperties.Ambient = Selected() ? ToVector(BrushColor()) : QVector4D(0, 0, 0, 1);
    m.FrontProperties.Diffuse = ToVector(BrushColor(), float(Alpha()));
    // The back face copies the front diffuse, so the inside looks the same through the transparent
    // surface.
    m.BackProperties.Diffuse = m.FrontProperties.Diffuse;
    Sphere->Visible = Visible();
    TShapeObj::UpdateProperty();
}

void TDBall::XMLWrite(pugi::xml_node root)
{
    TShapeObj::XMLWrite(root);
    WriteFloat(QStringLiteral("r"), R, 0);
    WriteVector4f(QStringLiteral("Position"), Position, kStoredOrigin);
}

void TDBall::XMLRead()
{
    TShapeObj::XMLRead();
    R = ReadFloat(QStringLiteral("r"), 0);
    Position = ReadVector4f(QStringLiteral("Position"), kStoredOrigin);
}
