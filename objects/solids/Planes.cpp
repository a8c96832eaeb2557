/*
 * Builds the plane objects of a page: each gathers its corners into vList, and a shared drawer
 * turns them into a translucent face mesh, an outline, a dotted selection outline and an optional
 * centred text. TDPlaneDrawer's Draw asks the subclass for ComputeCorners and then runs
 * DrawPolygon. The mesh's frame-clock handler repeats this, but redraws only when the corners, the
 * eye in the face's frame, the colour, the opacity or the reversal differ from the last drawing.
 * TDPlaneNPoint takes its corners straight from a list of points, which it also keeps as an index
 * string. TDPlane instead gets a point P and a normal N from its subclass's ComputeFrame and lays
 * a rectangle of its four Scale extents in that frame; its subclasses build the plane through a
 * point perpendicular to a line, through two lines, or through a point and a line.
 */
#include "objects/solids/Planes.h"

#include "model/Page.h"
#include "model/ViewContext.h"
#include "model/ViewScene.h"
#include "objects/points/Line.h"
#include "objects/points/Point.h"
#include "scene/GLHUD.h"
#include "scene/GLLines.h"
#include "scene/GLMesh.h"

#include <algorithm>
#include <cmath>

namespace {

// $0080FF: an orange face.
constexpr TColor kPlaneBrush = 0x0080FF;
// The default opacity; DrawPolygon pushes a face of this opacity 0.2 - 0.2 / 5 = 0.16 behind its
// corners.
constexpr double kPlaneAlpha = 0.2;
// A face at or below this opacity is not shown.
constexpr double kHiddenAlpha = 0.05;
constexpr int kFaceFontSize = 20;
constexpr float kEdgeWidth = 2;
constexpr float kSelectWidth = 4;
constexpr std::uint16_t kSolidPattern = 0xFFFF;
constexpr std::uint16_t kDotPattern = 0x00FF;
const QVector4D kSelectedColour(1, 0, 0, 1);
const QVector4D kFocusedColour(0, 0.5f, 0, 1);
// Lines whose directions' cosine lies this close to 1 or -1 count as parallel.
constexpr double kParallelCosine = 0.01;
// Lines whose closest points lie closer than this meet.
constexpr double kMeetDistance = 0.01;
// A normal shorter than this gives no plane.
constexpr float kNoNormal = 1e-6f;

// The first of the candidates that is a direction.
std::optional<TVector3f> FirstNormal(std::initializer_list<TVector3f> candidates)
{
    // Candidates are tried in order, so callers list the preferred normal first and fallbacks
    // after; a candidate with a tiny or non-finite length is skipped, and if every one is skipped
    // no plane results.
    for (const TVector3f& n : candidates)
        if (n.length() > kNoNormal && std::isfinite(n.length()))
            return n.normalized();
    return std::nullopt;
}

TVector3f Cross(const TVector3f& a, const TVector3f& b)
{
    return TVector3f::crossProduct(a, b);
}

} // namespace

// --- TDPlaneDrawer

TDPlaneDrawer::TDPlaneDrawer(TPage* owner, const std::type_info& cls)
    : TShapeObj(owner, cls), EdgeLine(Own(new TGLLines(CurrentDummy()))),
      EdgeSelect(new TGLLines(CurrentDummy())), Mesh(Own(new TGLMesh(CurrentDummy())))
{
    BrushStyle = TBrushStyle::bsSolid;
    SetPenColor(clBlack);
    // Transparency blending, no culling and two-sided lighting let the face be seen through and
    // from either side.
    TGLMaterial& m = Mesh->EditMaterial();
    m.BlendingMode = TGLBlendingMode::Transparency;
    m.FaceCulling = TGLFaceCulling::NoCull;
    m.TwoSidedLighting = true;
    // Mesh is already made in the initializer list, so these setters reach its material:
    // SetBrushColor keeps the current diffuse opacity, and SetAlpha then replaces only that
    // opacity.
    SetBrushColor(kPlaneBrush);
    SetAlpha(kPlaneAlpha);
    TFont font = Font();
    font.Size = kFaceFontSize;
    SetFont(font);
    EdgeLine->AntiAliased = true;
    EdgeLine->LineWidth = kEdgeWidth;
    EdgeLine->SetNodesAspect(TGLLineNodesAspect::Invisible);
    EdgeLine->LinePattern = kSolidPattern;
    EdgeSelect->AntiAliased = true;
    EdgeSelect->LineColor = kSelectedColour;
    EdgeSelect->SetNodesAspect(TGLLineNodesAspect::Invisible);
    EdgeSelect->LineWidth = kSelectWidth;
    EdgeSelect->LinePattern = kDotPattern;
    EdgeSelect->Pickable = false;
    // The mesh's frame clock drives OnProgress, so the face follows moving points and a turning
    // view without an explicit Draw.
    Mesh->SetOnProgress([this](double dt, double t) { OnProgress(dt, t); });
    TDPlaneDrawer::UpdateProperty();
}

TDPlaneDrawer::~TDPlaneDrawer()
{
    delete Mesh; // with the face text
    delete EdgeLine;
    delete EdgeSelect;
}

bool TDPlaneDrawer::FaceShown() const
{
    // A face at 0.05 opacity or less counts as hidden even while visible and existing; SetVisible
    // repeats the same test.
    return Visible() && Exists() && Alpha() > kHiddenAlpha;
}

void TDPlaneDrawer::ApplyMeshColour()
{
    SetSceneObjectColor(*Mesh, BrushColor(), Alpha());
}

void TDPlaneDrawer::SetAlpha(double value)
{
    TShapeObj::SetAlpha(value);
    // Only the opacity of the diffuse colour changes; the colour itself stays.
    if (Mesh)
        Mesh->EditMaterial().FrontProperties.Diffuse.setW(float(value));
}

void TDPlaneDrawer::SetBrushColor(TColor value)
{
    TShapeObj::SetBrushColor(value);
    // Keeps the opacity already stored in the diffuse colour, so brush colour and alpha can be set
    // in either order.
    if (Mesh)
        Mesh->EditMaterial().FrontProperties.Diffuse =
            ToVector(value, Mesh->Material().FrontProperties.Diffuse.w());
}

void TDPlaneDrawer::SetFocused(bool value)
{
    TShapeObj::SetFocused(value);
    // Selection wins over focus: red when selected, green when only focused (Selected false, value
    // true), and red when neither, though the outline is then hidden.
    EdgeSelect->Visible = value || Selected();
    EdgeSelect->LineColor = Selected() ? kSelectedColour : value ? kFocusedColour : kSelectedColour;
}

void TDPlaneDrawer::SetVisible(bool value)
{
    // Tested with the new value before the base setter stores it, because FaceShown would still
    // read the old Visible; the face is touched only when visibility really changes.
    if (value != Visible())
        Mesh->Visible = value && Exists() && Alpha() > kHiddenAlpha;
    TShapeObj::SetVisible(value);
}

TVector3f TDPlaneDrawer::CenterPosition() const
{
    TVector3f sum;
    for (const TVector3f& c : vList)
        sum += c;
    // An empty list returns the untouched sum rather than dividing by zero.
    return vList.empty() ? sum : sum / float(vList.size());
}

TVector3f TDPlaneDrawer::NormalVector() const
{
    if (vList.size() < 3)
        return {1, 0, 0};
    // Only the first three corners count, so the normal's sign follows their order: reversing the
    // corners flips it.
    return Cross(vList[1] - vList[0], vList[2] - vList[0]).normalized();
}

bool TDPlaneDrawer::PlaneVertices(TVector4f& q1, TVector4f& q2, TVector4f& q3) const
{
    // The outputs get w = 0; with fewer than three corners they are left untouched.
    if (vList.size() < 3)
        return false;
    q1 = TVector4f(vList[0], 0);
    q2 = TVector4f(vList[1], 0);
    q3 = TVector4f(vList[2], 0);
    return true;
}

void TDPlaneDrawer::SetLabText(const QString& value)
{
    FLabText = value;
    // An empty text removes the label altogether, so XMLWrite then writes no LabText.
    if (value.isEmpty()) {
        delete Lab;
        Lab = nullptr;
        return;
    }
    if (!Lab) {
        // Made once, as a child of the mesh, which is why deleting Mesh in the destructor takes it
        // along; later calls only move it and change its text.
        Lab = new TGLAbsoluteHUDText(Mesh);
        Lab->Alignment = TGLTextAlignment::Center;
        Lab->Layout = TGLTextLayout::Center;
        Lab->Font = View().Parts().FontTextSONG;
    }
    Lab->SetPosition(TVector4f(CenterPosition(), 1));
    Lab->Text = value;
    Lab->Font.Color = ToQColor(Font().Color);
}

TDPlaneDrawer::TDrawnState TDPlaneDrawer::CurrentState() const
{
    // The eye as the face sees it: turning the view turns the face's frame, not the camera.
    const TGLCamera* camera = View().Parts().GLCamera1;
    // Kept in FDrawn by DrawPolygon and compared by OnProgress; the eye belongs to the state
    // because the face's push-back depends on where the camera stands.
    const TVector4f eye = camera ? Mesh->AbsoluteToLocal(camera->AbsolutePosition()) : TVector4f();
    return {vList, eye, BrushColor(), Alpha(), Reversed};
}

void TDPlaneDrawer::DrawPolygon()
{
    // Everything is cleared and FDrawn is recorded before the corner check, so fewer than three
    // corners leave nothing drawn, and OnProgress does not redraw on each tick while that state
    // holds.
    Mesh->ClearVertices();
    EdgeLine->ClearNodes();
    EdgeSelect->ClearNodes();
    EdgeLine->Visible = false;
    EdgeLine->Pickable = false;
    FDrawn = CurrentState();
    if (vList.size() < 3)
        return;
    // A reversed plane draws its corners the other way; the stored list stays as it is.
    std::vector<TVector3f> corners = vList;
    if (Reversed)
        std::ranges::reverse(corners);
    // The face lies behind its corners as seen from the camera, the farther the more
    // transparent it is, so lines on it stay visible.
    const double behind = 0.2 - Alpha() / 5;
    const QVector4D colour = ToVector(BrushColor(), float(Alpha()));
    std::vector<TGLMeshVertex> vertices;
    std::vector<TGLLinesNode> nodes;
    for (const TVector3f& c : corners) {
        const TVector3f pushed = Owner()->MoveSmallToDistance(c, *Mesh, behind);
        vertices.push_back({pushed, colour});
        // Face and outline share the pushed corners.
        nodes.push_back({pushed, {}});
    }
    if (Lab)
        Lab->SetPosition(TVector4f(CenterPosition(), 1));
    // Closes the outline back at the first corner, so four corners give five nodes.
    nodes.push_back({corners.front(), {}});
    const QVector4D pen = ToVector(PenColor());
    const QVector4D endPen = ToVector(EndPenColor);
    // With a gradient the nodes alternate pen and end pen: five nodes get pen, end, pen, end, pen.
    for (std::size_t i = 0; i < nodes.size(); ++i)
        nodes[i].Color = singleColor || i % 2 == 0 ? pen : endPen;
    EdgeLine->LineColor = pen;
    EdgeLine->SetUseNodeColorForLines(!singleColor);
    EdgeLine->LinePattern = PenStyle() == TPenStyle::psDot ? kDotPattern : kSolidPattern;
    Mesh->SetVertices(std::move(vertices));
    // The selection outline gets its copy before the nodes are moved into EdgeLine; swapping these
    // two lines would hand it a moved-from list.
    EdgeSelect->SetNodes(nodes);
    EdgeLine->SetNodes(std::move(nodes));
    // The outline shows and can be picked only when ShowEdgeLine is set and the plane is visible
    // and exists.
    const bool outline = ShowEdgeLine && Visible() && Exists();
    EdgeLine->Visible = outline;
    EdgeLine->Pickable = outline;
}

void TDPlaneDrawer::Draw()
{
    // Corners come first, because DrawPolygon reads vList and records the state it drew.
    ComputeCorners();
    DrawPolygon();
}

void TDPlaneDrawer::OnProgress(double, double)
{
    // The colour is reapplied on every tick, but the geometry is rebuilt only when CurrentState
    // differs from what was last drawn.
    ApplyMeshColour();
    ComputeCorners();
    if (CurrentState() != FDrawn)
        DrawPolygon();
}

void TDPlaneDrawer::Reverse()
{
    // Only the flag flips; the next tick sees a changed state and DrawPolygon reverses a copy of
    // the corners.
    Reversed = !Reversed;
}

void TDPlaneDrawer::UpdateProperty()
{
    // Colour and width are refreshed only while the face is shown; a hidden face keeps its old
    // ones until it shows again.
    const bool face = FaceShown();
    if (face) {
        ApplyMeshColour();
        EdgeLine->LineWidth = float(PenWidth());
    }
    Mesh->Visible = face;
    EdgeSelect->Visible = Selected() && Visible() && Exists();
    // The outline also needs three corners, as in DrawPolygon.
    EdgeLine->Visible = ShowEdgeLine && Visible() && Exists() && vList.size() >= 3;
    TShapeObj::UpdateProperty();
}

void TDPlaneDrawer::XMLWrite(pugi::xml_node root)
{
    TShapeObj::XMLWrite(root);
    WriteBool(QStringLiteral("ShowEdgeLine"), ShowEdgeLine, false);
    WriteBool(QStringLiteral("Reversed"), Reversed, false);
    // Written only while a label exists, that is, while its text is not empty.
    if (Lab)
        WriteString(QStringLiteral("LabText"), FLabText);
}

void TDPlaneDrawer::XMLRead()
{
    TShapeObj::XMLRead();
    ShowEdgeLine = ReadBool(QStringLiteral("ShowEdgeLine"), false);
    Reversed = ReadBool(QStringLiteral("Reversed"), false);
    // An empty value removes any label.
    SetLabText(ReadKey(QStringLiteral("LabText")));
}

// --- TDPlaneNPoint

TDPlaneNPoint::TDPlaneNPoint(TPage* owner, const std::type_info& cls) : TDPlaneDrawer(owner, cls)
{
    BrushStyle = TBrushStyle::bsSolid;
    SetBrushColor(kPlaneBrush);
}

TDPlaneNPoint::TDPlaneNPoint(TPage* owner, const QString& pPointerdata) : TDPlaneNPoint(owner)
{
    // The page parses the index string into PointD, and the name then follows the points.
    PointData = pPointerdata;
    Owner()->PointStringToArray(PointData, PointD);
    NameByPoints();
}

TDPlaneNPoint::TDPlaneNPoint(TPage* owner, const std::vector<TDPoint*>& points)
    : TDPlaneNPoint(owner, owner->PointArrayToString(points, QStringLiteral("-")))
{
}

TDPlaneNPoint::~TDPlaneNPoint() = default;

// Names the plane with this prefix followed by the text of each point still present, in order;
// UpdateProperty calls it again, so the name follows renamed or removed points.
void TDPlaneNPoint::NameByPoints()
{
    QString name = QStringLiteral("平面");
    for (const auto& p : PointD)
        if (p)
            name += p->Text();
    SetText(name);
}

void TDPlaneNPoint::AddPoint(TDPoint* Point)
{
    if (!Point)
        return;
    // Appends the point's index and a separator, then reparses the whole string into PointD; the
    // name is not updated here.
    PointData += QString::number(Point->Index()) + QLatin1Char('-');
    Owner()->PointStringToArray(PointData, PointD);
}

TShapeObj* TDPlaneNPoint::AddClone(TPage& page, double dx, double dy, double dz, bool)
{
    // Each valid point is cloned once with the offset; the new plane spans the clones in the same
    // order, and CloneObj keeps it.
    std::vector<TDPoint*> copies;
    for (const auto& p : PointD)
        if (Valid(p))
            copies.push_back(p->CloneOnce(page, dx, dy, dz));
    auto* copy = new TDPlaneNPoint(&page, copies);
    CloneObj.Reset(copy);
    return page.Add(copy);
}

TShapeObj* TDPlaneNPoint::AddTranslate(TPage& page, double dx, double dy, double dz, bool,
                                       TShapeObj* VectorA, TShapeObj* VectorB)
{
    std::vector<TDPoint*> copies;
    // Points whose translated copy is not a point are skipped, so the copy may have fewer corners.
    for (const auto& p : PointD) {
        if (!Valid(p))
            continue;
        if (auto* copy = dynamic_cast<TDPoint*>(
                page.AddTranslateObj(p.Get(), dx, dy, dz, false, VectorA, VectorB)))
            copies.push_back(copy);
    }
    return page.Add(new TDPlaneNPoint(&page, copies));
}

void TDPlaneNPoint::ComputeCorners()
{
    // Invalid points are skipped, so vList can hold fewer corners than PointD; fewer than three
    // draw nothing.
    vList.clear();
    for (const auto& p : PointD)
        if (Valid(p))
            vList.push_back(p->Position().toVector3D());
}

void TDPlaneNPoint::Reverse()
{
    // Reverses the point list itself and rewrites the string, which saves the order, then clears
    // the flag so DrawPolygon does not reverse the corners again.
    std::ranges::reverse(PointD);
    PointData = Owner()->PointArrayToString(PointD, QStringLiteral("-"));
    Reversed = false;
}

void TDPlaneNPoint::UpdateProperty()
{
    NameByPoints();
    TDPlaneDrawer::UpdateProperty();
}

bool TDPlaneNPoint::Valid()
{
    // Drops invalid points from the list for good and rewrites the string; the plane stays valid
    // only with at least three points.
    Owner()->DeleteUnValidFromList(PointD);
    PointData = Owner()->PointArrayToString(PointD, QStringLiteral("-"));
    return PointD.size() > 2;
}

void TDPlaneNPoint::XMLWrite(pugi::xml_node root)
{
    TDPlaneDrawer::XMLWrite(root);
    // Rebuilt from PointD so the saved order matches the current list, for example after Reverse.
    PointData = Owner()->PointArrayToString(PointD, QStringLiteral("-"));
    WriteString(QStringLiteral("PointData"), PointData);
}

void TDPlaneNPoint::XMLRead()
{
    TDPlaneDrawer::XMLRead();
    PointData = ReadKey(QStringLiteral("PointData"));
    Owner()->PointStringToArray(PointData, PointD);
}

// --- TDPlane

TDPlane::TDPlane(TPage* owner, const std::type_info& cls)
    : TDPlaneDrawer(owner, cls), Dummy(new TGLDummyCube(CurrentDummy()))
{
    BrushStyle = TBrushStyle::bsSolid;
    SetBrushColor(kPlaneBrush);
}

TDPlane::~TDPlane()
{
    delete Dummy;
}

void TDPlane::ComputeCorners()
{
    // Without a frame the corners are cleared, so DrawPolygon draws nothing.
    if (!ComputeFrame()) {
        vList.clear();
        return;
    }
    Dummy->SetPosition(TVector4f(0, 0, 0, 1));
    Dummy->SetDirection(TVector4f(N, 0));
    Dummy->SetPosition(TVector4f(P, 1));
    // Dummy and the mesh hang on the same group node, and the mesh's frame is that node's.
    const TMatrix4f frame = Dummy->LocalMatrix();
    // The rectangle spans -ScaleX0 to ScaleX1 and -ScaleY0 to ScaleY1, corners taken in turn
    // around it; ScaleX0 = ScaleX1 = 2 and ScaleY0 = ScaleY1 = 1 give a 4 by 2 rectangle centred
    // on P, while all-zero scales put the four corners on P.
    const float x0 = float(ScaleX0), x1 = float(ScaleX1), y0 = float(ScaleY0), y1 = float(ScaleY1);
    vList = {frame.map(TVector3f(x1, y1, 0)), frame.map(TVector3f(-x0, y1, 0)),
             frame.map(TVector3f(-x0, -y0, 0)), frame.map(TVector3f(x1, -y0, 0))};
}

void TDPlane::XMLWrite(pugi::xml_node root)
{
    TDPlaneDrawer::XMLWrite(root);
    WriteFloat(QStringLiteral("ScaleX0"), ScaleX0, 0);
    WriteFloat(QStringLiteral("ScaleX1"), ScaleX1, 0);
    WriteFloat(QStringLiteral("ScaleY0"), ScaleY0, 0);
    WriteFloat(QStringLiteral("ScaleY1"), ScaleY1, 0);
}

void TDPlane::XMLRead()
{
    TDPlaneDrawer::XMLRead();
    ScaleX0 = ReadFloat(QStringLiteral("ScaleX0"), 0);
    ScaleX1 = ReadFloat(QStringLiteral("ScaleX1"), 0);
    ScaleY0 = ReadFloat(QStringLiteral("ScaleY0"), 0);
    ScaleY1 = ReadFloat(QStringLiteral("ScaleY1"), 0);
}

// --- TDPlanePointChuiLine

TDPlanePointChuiLine::TDPlanePointChuiLine(TPage* owner, TDPoint* pPoint, TDLine* pLine,
                                           const std::type_info& cls)
    : TDPlane(owner, cls), FLine(pLine), FPoint(pPoint)
{
    // Named only when both parts are given.
    if (pPoint && pLine)
        SetText(QStringLiteral("平面") + pPoint->Text() + QLatin1Char('-') + pLine->Text());
}

bool TDPlanePointChuiLine::ComputeFrame()
{
    if (!Valid(FPoint) || !Valid(FLine))
        return false;
    // The line's direction is the normal and the point lies on the plane, so the plane passes
    // through the point perpendicular to the line; a line without a usable direction gives no
    // plane.
    const auto n = FirstNormal({FLine->Direction().toVector3D()});
    if (!n)
        return false;
    P = FPoint->Position().toVector3D();
    N = *n;
    return true;
}

bool TDPlanePointChuiLine::Valid()
{
    return TDPlane::Valid() && Valid(FPoint) && Valid(FLine);
}

void TDPlanePointChuiLine::XMLWrite(pugi::xml_node root)
{
    TDPlane::XMLWrite(root);
    WriteReference(QStringLiteral("Point"), FPoint.Get());
    WriteReference(QStringLiteral("Line"), FLine.Get());
}

void TDPlanePointChuiLine::XMLRead()
{
    TDPlane::XMLRead();
    FPoint.Reset(ReadPointerKey<TDPoint>(QStringLiteral("Point")));
    FLine.Reset(ReadPointerKey<TDLine>(QStringLiteral("Line")));
}

// --- TDPlaneLineLine

TDPlaneLineLine::TDPlaneLineLine(TPage* owner, TDLine* pLine1, TDLine* pLine2,
                                 const std::type_info& cls)
    : TDPlane(owner, cls), Line1(pLine1), Line2(pLine2)
{
    if (pLine1 && pLine2)
        SetText(QStringLiteral("平面") + pLine1->Text() + QLatin1Char('-') + pLine2->Text());
}

bool TDPlaneLineLine::IsPingxing(const TDLine& pLine1, const TDLine& pLine2)
{
    // Worked: a dot product of -0.995 lies 0.005 from -1, within 0.01, so the lines count as
    // parallel.
    const double c =
        TVector3f::dotProduct(pLine1.Direction().toVector3D(), pLine2.Direction().toVector3D());
    return std::abs(std::abs(c) - 1) <= kParallelCosine;
}

void TDPlaneLineLine::calculate(const TDLine& pLine1, const TDLine& pLine2, TVector3f& pv1,
                                TVector3f& pv2)
{
    const TVector3f p1 = pLine1.Va().toVector3D(), p2 = pLine2.Va().toVector3D();
    const TVector3f d1 = pLine1.Direction().toVector3D(), d2 = pLine2.Direction().toVector3D();
    // t1 and t2 are the parameters of the closest points along d1 and d2, each a triple product
    // over the squared length of d1 × d2; that length is zero for parallel lines, so ComputeFrame
    // tests IsPingxing first.
    const TVector3f a = Cross(d1, d2);
    const float aa = a.lengthSquared();
    const float t1 = TVector3f::dotProduct(Cross(p2 - p1, d2), a) / aa;
    const float t2 = TVector3f::dotProduct(Cross(p2 - p1, d1), a) / aa;
    pv1 = p1 + t1 * d1;
    pv2 = p2 + t2 * d2;
}

bool TDPlaneLineLine::HasIntersectPoint(const TDLine& pLine1, const TDLine& pLine2)
{
    TVector3f pv1, pv2;
    calculate(pLine1, pLine2, pv1, pv2);
    // Closest points less than 0.01 apart count as meeting.
    return (pv1 - pv2).length() < kMeetDistance;
}

bool TDPlaneLineLine::ComputeFrame()
{
    if (!Valid(Line1) || !Valid(Line2))
        return false;
    const TDLine& l1 = *Line1.Get();
    const TDLine& l2 = *Line2.Get();
    const TVector3f a1 = l1.Va().toVector3D(), b1 = l1.Vb().toVector3D();
    const TVector3f a2 = l2.Va().toVector3D(), b2 = l2.Vb().toVector3D();
    const TVector3f d1 = l1.Direction().toVector3D(), d2 = l2.Direction().toVector3D();
    // Stays empty for lines that are neither parallel nor meeting; the parallel test runs first
    // because calculate cannot take parallel lines.
    std::optional<TVector3f> n;
    if (IsPingxing(l1, l2))
        // Parallel lines: across from line 1 to line 2; coincident lines give no plane.
        n = FirstNormal({Cross(b2 - a1, d2), Cross(b2 - b1, d2), Cross(d1, d2)});
    else if (HasIntersectPoint(l1, l2))
        n = FirstNormal({Cross(d1, d2)});
    if (!n) // skew lines
        return false;
    // The plane is centred on the average of the four end points.
    P = (a1 + b1 + a2 + b2) / 4;
    N = *n;
    return true;
}

bool TDPlaneLineLine::Valid()
{
    return TDPlane::Valid() && Valid(Line1) && Valid(Line2);
}

void TDPlaneLineLine::XMLWrite(pugi::xml_node root)
{
    TDPlane::XMLWrite(root);
    WriteReference(QStringLiteral("Line1"), Line1.Get());
    WriteReference(QStringLiteral("Line2"), Line2.Get());
}

void TDPlaneLineLine::XMLRead()
{
    TDPlane::XMLRead();
    Line1.Reset(ReadPointerKey<TDLine>(QStringLiteral("Line1")));
    Line2.Reset(ReadPointerKey<TDLine>(QStringLiteral("Line2")));
}

// --- TDPlanePointLine

TDPlanePointLine::TDPlanePointLine(TPage* owner, TDPoint* pPoint, TDLine* pLine,
                                   const std::type_info& cls)
    : TDPlane(owner, cls), FLine(pLine), FPoint(pPoint)
{
    if (pPoint && pLine)
        SetText(QStringLiteral("平面") + pPoint->Text() + QLatin1Char('-') + pLine->Text());
}

bool TDPlanePointLine::ComputeFrame()
{
    if (!Valid(FPoint) || !Valid(FLine))
        return false;
    const TVector3f p = FPoint->Position().toVector3D();
    const TVector3f a = FLine->Va().toVector3D(), b = FLine->Vb().toVector3D();
    const TVector3f d = FLine->Direction().toVector3D();
    // A point on the line gives no plane.
    const auto n = FirstNormal({Cross(p - a, d), Cross(p - b, d)});
    if (!n)
        return false;
    // Centred on the average of the line's two ends and the point.
    P = (a + b + p) / 3;
    N = *n;
    return true;
}

bool TDPlanePointLine::Valid()
{
    return TDPlane::Valid() && Valid(FPoint) && Valid(FLine);
}

void TDPlanePointLine::XMLWrite(pugi::xml_node root)
{
    TDPlane::XMLWrite(root);
    WriteReference(QStringLiteral("Point"), FPoint.Get());
    WriteReference(QStringLiteral("Line"), FLine.Get());
}

void TDPlanePointLine::XMLRead()
{
    TDPlane::XMLRead();
    FPoint.Reset(ReadPointerKey<TDPoint>(QStringLiteral("Point")));
    FLine.Reset(ReadPointerKey<TDLine>(QStringLiteral("Line")));
}
