/*
 * Computes the three angle measures from the directions of lines and the normals of plane objects,
 * and builds, places and stores the scene nodes of the angle mark. Each measure's DataValue calls
 * Ang and keeps the result in StoredValue; Ang yields not a number when a source is missing or
 * degenerate. Each measure's Draw first reasserts the degree unit through UpdateProperty, then
 * lets the base panel draw. The mark's UpdateProperty decides which of its five nodes show and how
 * they are coloured. Its Draw runs on every frame through the ring's progress handler and lays the
 * nodes in the plane of the three points, facing the camera; CloseTo turns a drag into a new
 * radius.
 */
#include "objects/measures/AngleMeasures.h"

#include "model/Page.h"
#include "model/ViewContext.h"
#include "objects/constructions/ConstructedPoints.h"
#include "objects/constructions/Geometry.h"
#include "objects/measures/Measurements.h"
#include "objects/points/Line.h"
#include "objects/points/Point.h"
#include "scene/GLCamera.h"
#include "scene/GLHUD.h"
#include "scene/GLLines.h"
#include "scene/GLMesh.h"
#include "scene/GLPrimitives.h"

#include <cmath>
#include <limits>
#include <numbers>

namespace {

// The value the measures return when they cannot be computed, so a missing or degenerate source
// reads as not a number rather than as 0.
constexpr double kNoValue = std::numeric_limits<double>::quiet_NaN();
// 65280: green.
constexpr TColor kMarkBrush = 65280;
constexpr double kFillOpacity = 0.7;
constexpr int kMarkFontSize = 24;
constexpr int kDiskSlices = 36;
// The square's side is the radius divided by this (its diagonal is about the radius).
constexpr double kSquareDivisor = 1.414;
// A drag lands this far outside the ring.
constexpr double kDragMargin = 0.02;
// Degrees per radian; the mark works in degrees for the disk angles and converts back to radians
// for the trigonometry.
constexpr double kRadToDeg = 180 / std::numbers::pi;

// "<" first "," second ">".
QString PairText(const QString& first, const QString& second)
{
    return u'<' + first + u',' + second + u'>';
}

// The unit normal of a plane object; nothing when it is no plane or a degenerate one.
std::optional<TVec3d> UnitNormal(const TShapeObj* face)
{
    // PlaneVertices fills three vertices of the plane, and the normal is taken from them.
    TVector4f q1, q2, q3;
    if (!face || !face->PlaneVertices(q1, q2, q3))
        return std::nullopt;
    return PlaneNormal(TVec3d(q1), TVec3d(q2), TVec3d(q3));
}

// The line's direction as drawn (reversed for a line marked reversed).
TVec3d LineDirection(const TDLine& line)
{
    return TVec3d(line.DirectionUnNormal());
}

// Shared behaviour of the three angle measures.
void SetUpAngleMeasure(TDMeasure& m, const QString& text, bool setDisplayText)
{
    // The same text serves as the object's text and as its variable name.
    m.UnitName = MeasureKind::Degree;
    m.SetText(text);
    if (setDisplayText)
        m.SetDisplayText(text);
    m.VarName = text;
    m.SetPenColor(clRed);
}

} // namespace

// Lines and planes have no orientation, so an obtuse angle is folded to its supplement: 120
// degrees (2.094 rad) gives pi - 2.094 = 1.047 rad, 60 degrees.
std::optional<double> AcuteAngle(const TVector4f& a, const TVector4f& b)
{
    const auto angle = AngleBetween(TVec3d(a), TVec3d(b));
    if (!angle)
        return std::nullopt;
    return *angle > std::numbers::pi / 2 ? std::numbers::pi - *angle : *angle;
}

// --- TDAng2L

TDAng2L::TDAng2L(TPage* owner, TDLine* pLine1, TDLine* pLine2, const std::type_info& cls)
    : TDMeasure(owner, cls), Line1(pLine1), Line2(pLine2)
{
    // Set before the check, so a measure built without lines, as reading from XML does, still has
    // the degree unit.
    UnitName = MeasureKind::Degree;
    if (pLine1 && pLine2)
        SetUpAngleMeasure(*this, PairText(pLine1->Text(), pLine2->Text()), true);
}

double TDAng2L::Ang() const
{
    const TDLine* a = Line1.Get();
    const TDLine* b = Line2.Get();
    if (!SourcesExist({a, b}))
        return kNoValue;
    // A direction of zero length makes AcuteAngle give nothing, which becomes not a number.
    return AcuteAngle(LineDirection(*a).ToVector4f(), LineDirection(*b).ToVector4f())
        .value_or(kNoValue);
}

double TDAng2L::DataValue() const
{
    // StoredValue is refreshed on every call, so it always holds the last computed angle.
    StoredValue = Ang();
    return StoredValue;
}

void TDAng2L::Draw()
{
    UpdateProperty();
    TDMeasure::Draw();
}

void TDAng2L::UpdateProperty()
{
    // Reasserted on every update, so the unit stays degrees whatever was read or set before.
    UnitName = MeasureKind::Degree;
    TDMeasure::UpdateProperty();
}

bool TDAng2L::Valid()
{
    return TDMeasure::Valid() && Valid(Line1) && Valid(Line2);
}

void TDAng2L::XMLWrite(pugi::xml_node root)
{
    TDMeasure::XMLWrite(root);
    // The references are written under the same keys XMLRead looks up, and ShowArc is written with
    // a default of true.
    WriteReference(QStringLiteral("Line2"), Line2.Get());
    WriteReference(QStringLiteral("Line1"), Line1.Get());
    WriteBool(QStringLiteral("ShowArc"), ShowArc, true);
}

void TDAng2L::XMLRead()
{
    TDMeasure::XMLRead();
    Line2.Reset(ReadPointerKey<TDLine>(QStringLiteral("Line2")));
    Line1.Reset(ReadPointerKey<TDLine>(QStringLiteral("Line1")));
    ShowArc = ReadBool(QStringLiteral("ShowArc"), true);
}

// --- TDAng2F

TDAng2F::TDAng2F(TPage* owner, TShapeObj* pFace1, TShapeObj* pFace2, const std::type_info& cls)
    : TDMeasure(owner, cls), Face1(pFace1), Face2(pFace2)
{
    UnitName = MeasureKind::Degree;
    if (pFace1 && pFace2)
        SetUpAngleMeasure(*this, PairText(pFace1->Text(), pFace2->Text()), true);
}

double TDAng2F::Ang() const
{
    // The angle between two planes is the acute angle between their normals: planes at right
    // angles have normals 90 degrees apart.
    if (!SourcesExist({Face1.Get(), Face2.Get()}))
        return kNoValue;
    const auto n1 = UnitNormal(Face1.Get());
    const auto n2 = UnitNormal(Face2.Get());
    if (!n1 || !n2)
        return kNoValue;
    return AcuteAngle(n1->ToVector4f(), n2->ToVector4f()).value_or(kNoValue);
}

double TDAng2F::DataValue() const
{
    StoredValue = Ang();
    return StoredValue;
}

void TDAng2F::Draw()
{
    UpdateProperty();
    TDMeasure::Draw();
}

void TDAng2F::UpdateProperty()
{
    UnitName = MeasureKind::Degree;
    TDMeasure::UpdateProperty();
}

bool TDAng2F::Valid()
{
    return TDMeasure::Valid() && Valid(Face1) && Valid(Face2);
}

void TDAng2F::XMLWrite(pugi::xml_node root)
{
    TDMeasure::XMLWrite(root);
    WriteReference(QStringLiteral("Face2"), Face2.Get());
    WriteReference(QStringLiteral("Face1"), Face1.Get());
}

void TDAng2F::XMLRead()
{
    TDMeasure::XMLRead();
    Face2.Reset(ReadPointerKey<TShapeObj>(QStringLiteral("Face2")));
    Face1.Reset(ReadPointerKey<TShapeObj>(QStringLiteral("Face1")));
}

// --- TDAngFL

TDAngFL::TDAngFL(TPage* owner, TShapeObj* pFace, TDLine* pLine, const std::type_info& cls)
    : TDMeasure(owner, cls), Face(pFace), Line(pLine)
{
    UnitName = MeasureKind::Degree;
    if (pFace && pLine) {
        // Here the line's name comes first in the text, no display text is set, and the variable
        // name is shown instead.
        SetUpAngleMeasure(*this, PairText(pLine->Text(), pFace->Text()), false);
        ShowVarName = true;
    }
}

double TDAngFL::Ang() const
{
    const TDLine* line = Line.Get();
    if (!SourcesExist({Face.Get(), line}))
        return kNoValue;
    const auto normal = UnitNormal(Face.Get());
    if (!normal)
        return kNoValue;
    const auto toNormal = AcuteAngle(normal->ToVector4f(), LineDirection(*line).ToVector4f());
    if (!toNormal)
        return kNoValue;
    // The angle with the plane complements the angle with its normal.
    return std::numbers::pi / 2 - *toNormal;
}

double TDAngFL::DataValue() const
{
    StoredValue = Ang();
    return StoredValue;
}

void TDAngFL::Draw()
{
    UpdateProperty();
    TDMeasure::Draw();
}

void TDAngFL::UpdateProperty()
{
    UnitName = MeasureKind::Degree;
    TDMeasure::UpdateProperty();
}

bool TDAngFL::Valid()
{
    return TDMeasure::Valid() && Valid(Face) && Valid(Line);
}

void TDAngFL::XMLWrite(pugi::xml_node root)
{
    TDMeasure::XMLWrite(root);
    WriteReference(QStringLiteral("Line"), Line.Get());
    WriteReference(QStringLiteral("Face"), Face.Get());
}

void TDAngFL::XMLRead()
{
    TDMeasure::XMLRead();
    Line.Reset(ReadPointerKey<TDLine>(QStringLiteral("Line")));
    Face.Reset(ReadPointerKey<TShapeObj>(QStringLiteral("Face")));
}

// --- TDAngLab

TDAngLab::TDAngLab(TPage* owner, TDPoint* pPoint1, TDPoint* pCenterPoint, TDPoint* pPoint3,
                   const std::type_info& cls)
    : TShapeObj(owner, cls), Point1(pPoint1), CenterPoint(pCenterPoint), Point3(pPoint3),
      Disk(Own(new TGLDisk(CurrentDummy()))), DiskFill(Own(new TGLDisk(CurrentDummy()))),
      EdgeLine(Own(new TGLLines(CurrentDummy()))), ZhiJiaoPolyGon(Own(owner->CreatePolyGon())),
      Lab(new TGLAbsoluteHUDText(CurrentDummy()))
{
    // Both disks are drawn with culling off, so the ring and sector show from either side of their
    // plane.
    for (TGLDisk* disk : {Disk, DiskFill}) {
        disk->SetSlices(kDiskSlices);
        disk->EditMaterial().FaceCulling = TGLFaceCulling::NoCull;
    }
    DiskFill->EditMaterial().BlendingMode = TGLBlendingMode::Transparency;
    // The ring's frame-clock handler redraws the mark, so it follows moving points and the camera
    // on every frame.
    Disk->SetOnProgress(
        [this](double deltaTime, double newTime) { OnProgress(deltaTime, newTime); });

    Lab->Font.Family = QStringLiteral("Times New Roman");
    Lab->Font.Color = Qt::black;
    Lab->Alignment = TGLTextAlignment::Center;
    Lab->Layout = TGLTextLayout::Center;
    Lab->Pickable = false;

    // The square stays hidden until the mark is switched to right-angle mode.
    ZhiJiaoPolyGon->Visible = false;
    EdgeLine->LineColor = ToVector(clRed);
    EdgeLine->AntiAliased = true;
    EdgeLine->LineWidth = 2;
    EdgeLine->SetNodesAspect(TGLLineNodesAspect::Invisible);

    TFont font = GetFont();
    font.Size = kMarkFontSize;
    font.Color = clBlack;
    SetFont(font);
    // Only a mark made from three points gets the default colours, text and first draw; a mark
    // made empty for reading keeps the defaults until XMLRead fills it.
    if (pPoint1 && pCenterPoint && pPoint3) {
        SetPenColor(clRed);
        SetBrushColor(kMarkBrush);
        BrushStyle = TBrushStyle::bsSolid;
        SetText(QStringLiteral("∠") + pPoint1->Text() + pCenterPoint->Text() + pPoint3->Text() +
                QStringLiteral("标记"));
        SetShowText(true);
        VarName = QStringLiteral("θ");
        UpdateProperty();
        Draw();
    }
}

TDAngLab::~TDAngLab()
{
    // The five nodes are deleted in the reverse order of their creation.
    delete Lab;
    delete ZhiJiaoPolyGon;
    delete EdgeLine;
    delete DiskFill;
    delete Disk;
}

std::optional<TVec3d> TDAngLab::EyePosition() const
{
    const TGLCamera* camera = View().Parts().GLCamera1;
    if (!camera)
        return std::nullopt;
    // The camera's absolute position is brought into the mark's local frame, where the point
    // positions live.
    const TVector4f eye =
        CurrentDummy()->AbsoluteToLocal(TVector4f(camera->AbsolutePosition().toVector3D(), 1));
    return TVec3d(eye);
}

bool TDAngLab::SourcesShown() const
{
    return SourcesExist({Point1.Get(), CenterPoint.Get(), Point3.Get()});
}

double TDAngLab::Ang() const
{
    const TDPoint* a = Point1.Get();
    const TDPoint* c = CenterPoint.Get();
    const TDPoint* b = Point3.Get();
    // A missing point or a side of zero length gives 0 rather than not a number.
    if (!a || !c || !b)
        return 0;
    const TVec3d centre(c->Position());
    return AngleBetween(TVec3d(a->Position()) - centre, TVec3d(b->Position()) - centre)
               .value_or(0) *
           kRadToDeg;
}

void TDAngLab::Draw()
{
    const TDPoint* a = Point1.Get();
    const TDPoint* c = CenterPoint.Get();
    const TDPoint* b = Point3.Get();
    if (!a || !c || !b)
        return;
    const TVec3d centre(c->Position());
    const auto u = (TVec3d(a->Position()) - centre).Unit();
    const auto v = (TVec3d(b->Position()) - centre).Unit();
    // u and v are the unit rays from the vertex toward Point1 and Point3; a side of zero length
    // leaves one empty and hides everything.
    const bool shown = Visible() && SourcesShown() && u && v;
    if (!shown) {
        Disk->Visible = DiskFill->Visible = EdgeLine->Visible = ZhiJiaoPolyGon->Visible = false;
        Lab->Visible = false;
        return;
    }
    // Run before the nodes are placed, because the label placement below depends on the
    // Lab->Visible it sets.
    UpdateProperty();
    // The plane of the angle: its normal, and the in-plane unit vector x across v such that
    // the ray to Point1 lies at the disk angle 90 + Ang (counter-clockwise from x).
    TVec3d normal = v->Cross(*u);
    // Parallel rays give a zero cross product.
    if (!normal.Unit()) {
        // A straight or null angle: any plane through v.
        const TVec3d helper = std::abs(v->z) < 0.9 ? TVec3d(0, 0, 1) : TVec3d(1, 0, 0);
        normal = helper - *v * helper.Dot(*v);
    }
    normal = *normal.Unit();
    // The mark faces the eye (its lit side); seen from the other side the sweep runs the
    // other way round from v.
    double turn = 1;
    // When the eye is behind the plane, the normal is flipped; that flips x too, so Point1 then
    // lies at 90 - Ang instead of 90 + Ang.
    if (const auto eye = EyePosition(); eye && normal.Dot(*eye - centre) < 0) {
        normal = normal * -1;
        turn = -1;
    }
    const TVec3d x = v->Cross(normal);
    const double ang = Ang();
    const double r = Radious;
    // The sector spans from v toward u. For Ang 60 with turn 1 it runs from 90 to 150 with its
    // middle at 120; with turn -1 it runs from 30 to 90 with its middle at 60.
    const double start = turn > 0 ? 90 : 90 - ang;
    const double half = (90 + turn * ang / 2) / kRadToDeg;
    // At a disk angle of 90 this vector is v itself, so half names the middle of the sector in the
    // same measure as start.
    const TVec3d bisector = x * std::cos(half) + *v * std::sin(half);

    if (ShowLab && Lab->Visible)
        Lab->SetPosition((centre + bisector * (r + LabelOffset)).ToVector4f(1));

    // In ring mode the ring spans r - 0.025 .. r + 0.025, or r + 0.06 when selected, and the fill
    // stops at the ring's inner edge. For r = 0.475: ring 0.45 .. 0.5 (0.535 selected), fill 0 ..
    // 0.45.
    if (!ZhiJiao) {
        for (TGLDisk* disk : {Disk, DiskFill}) {
            disk->SetPosition(centre.ToVector4f(1));
            disk->SetDirection(normal.ToVector4f(0));
            disk->SetUp(v->ToVector4f(0));
            disk->SetStartAngle(float(start));
            disk->SetSweepAngle(float(ang));
        }
        Disk->SetOuterRadius(float(r + (Selected() ? SelectedOuterWidth : RingHalfWidth)));
        Disk->SetInnerRadius(float(r - RingHalfWidth));
        DiskFill->SetOuterRadius(float(r - RingHalfWidth));
        DiskFill->SetInnerRadius(0);
        return;
    }
    // The square has corners at the vertex, at r / 1.414 along each ray and at r along the
    // bisector; the edge line traces only its two outer sides. With r = 0.475 each side is about
    // 0.336.
    const TVec3d k = centre + bisector * r;
    const TVec3d pa = centre + *u * (r / kSquareDivisor);
    const TVec3d pb = centre + *v * (r / kSquareDivisor);
    const QVector4D fill = ToVector(BrushColor(), float(kFillOpacity));
    ZhiJiaoPolyGon->SetVertices({{centre.ToVector4f().toVector3D(), fill},
                                 {pa.ToVector4f().toVector3D(), fill},
                                 {k.ToVector4f().toVector3D(), fill},
                                 {pb.ToVector4f().toVector3D(), fill}});
    EdgeLine->SetNodes({{pa.ToVector4f().toVector3D()},
                        {k.ToVector4f().toVector3D()},
                        {pb.ToVector4f().toVector3D()}});
    EdgeLine->LineWidth = float(PenWidth());
}

void TDAngLab::UpdateProperty()
{
    // The label shows only with ShowLab; the ring shows only outside right-angle mode. The filled
    // sector and the square also need a solid brush.
    const bool shown = Visible() && SourcesShown();
    Lab->Visible = ShowLab && shown;
    if (Lab->Visible) {
        Lab->Text = VarName;
        Lab->Font.Color = ToQColor(Font().Color);
        SetLabelFontSizeByScale(*Lab, Font().Size);
    }
    const bool solid = BrushStyle == TBrushStyle::bsSolid;
    Disk->Visible = !ZhiJiao && shown;
    SetSceneObjectColor(*Disk, PenColor(), Alpha());
    DiskFill->Visible = !ZhiJiao && shown && solid;
    SetSceneObjectColor(*DiskFill, BrushColor(), kFillOpacity);
    ZhiJiaoPolyGon->Visible = ZhiJiao && solid && shown;
    SetSceneObjectColor(*ZhiJiaoPolyGon, BrushColor(), kFillOpacity);
    EdgeLine->Visible = ZhiJiao && shown;
    EdgeLine->LineColor = ToVector(PenColor());
    TShapeObj::UpdateProperty();
}

// The three points are taken to absolute coordinates and the eye ray through the pixel is met with
// their plane. The hit is brought back to the local frame, and its distance from the vertex
// becomes the radius.
void TDAngLab::CloseTo(int x, int y)
{
    const TDPoint* a = Point1.Get();
    const TDPoint* c = CenterPoint.Get();
    const TDPoint* b = Point3.Get();
    if (!a || !c || !b)
        return;
    const TGLBaseSceneObject& frame = *CurrentDummy();
    const auto absolute = [&](const TDPoint* p) {
        return frame.LocalToAbsolute(TVector4f(p->Position().toVector3D(), 1));
    };
    const auto hit = EyeLineIntersetWithPlane(absolute(a), absolute(c), absolute(b), x, y);
    if (!hit)
        return;
    const TVector4f local = frame.AbsoluteToLocal(TVector4f(hit->toVector3D(), 1));
    // The margin puts the ring just beyond the cursor. A hit at distance 0.3 gives 0.32, which the
    // clamp below raises to 0.475.
    const double r = (TVec3d(local) - TVec3d(c->Position())).Length() + kDragMargin;
    // A step that is not finite is ignored.
    if (!std::isfinite(r))
        return;
    Radious = r < MinRadious ? MinRadious : r;
    UpdateProperty();
    Draw();
}

void TDAngLab::SetSelected(bool value)
{
    TShapeObj::SetSelected(value);
    // A redraw is needed because the ring's outer radius depends on the selection.
    Draw();
}

void TDAngLab::SetVisible(bool value)
{
    TShapeObj::SetVisible(value);
    // Only visibility changes here, so the properties are updated without placing the nodes again.
    UpdateProperty();
}

void TDAngLab::OnProgress(double, double)
{
    Draw();
}

bool TDAngLab::Valid()
{
    return TShapeObj::Valid() && Valid(Point1) && Valid(CenterPoint) && Valid(Point3);
}

void TDAngLab::XMLWrite(pugi::xml_node root)
{
    TShapeObj::XMLWrite(root);
    WriteReference(QStringLiteral("Point1"), Point1.Get());
    WriteReference(QStringLiteral("CenterPoint"), CenterPoint.Get());
    WriteReference(QStringLiteral("Point3"), Point3.Get());
    WriteBool(QStringLiteral("ShowLab"), ShowLab, true);
    WriteBool(QStringLiteral("ZhiJiao"), ZhiJiao, false);
    WriteFloat(QStringLiteral("Radious"), Radious, 0);
    WriteString(QStringLiteral("VarName"), VarName);
}

void TDAngLab::XMLRead()
{
    TShapeObj::XMLRead();
    Point1.Reset(ReadPointerKey<TDPoint>(QStringLiteral("Point1")));
    CenterPoint.Reset(ReadPointerKey<TDPoint>(QStringLiteral("CenterPoint")));
    Point3.Reset(ReadPointerKey<TDPoint>(QStringLiteral("Point3")));
    ShowLab = ReadBool(QStringLiteral("ShowLab"), true);
    ZhiJiao = ReadBool(QStringLiteral("ZhiJiao"), false);
    const double radius = ReadFloat(QStringLiteral("Radious"), 0);
    // A value that is not finite or is negative falls back to MinRadious. A stored 0 is kept as it
    // is, since the drag clamp does not apply to reading.
    Radious = std::isfinite(radius) && radius >= 0 ? radius : MinRadious;
    VarName = ReadKey(QStringLiteral("VarName"));
    // The sector takes its colour at once.
    SetSceneObjectColor(*DiskFill, BrushColor(), kFillOpacity);
}
