#include "objects/points/TextOnObj.h"

#include "model/Page.h"
#include "model/ViewContext.h"
#include "objects/points/Line.h"
#include "objects/points/Point.h"
#include "objects/points/Trace.h"

#include <cmath>
#include <limits>

namespace {

// How far a label may stand from its anchor: world units for points and lines,
// pixels for curves.
constexpr float MaxPointOffset = 0.8f;
constexpr float MaxLineOffset = 0.5f;
constexpr float MaxCurveOffset = 30.0f;

// v (x, y, z) shortened to maxLength when longer; the fourth component 0.
TVector4f Shortened(const TVector4f& v, float maxLength)
{
    TVector3f d = v.toVector3D();
    if (d.length() > maxLength)
        d = d.normalized() * maxLength;
    return TVector4f(d, 0.0f);
}

// v without its part along normal. The eye ray meets a plane only up to the rounding of
// the intersection; an offset from a point of the plane taken back into it keeps a label
// dragged on a 2D page at z 0.
TVector4f IntoPlane(const TVector4f& v, const TVector3f& normal)
{
    const TVector3f n = normal.normalized();
    const TVector3f d = v.toVector3D();
    return TVector4f(d - n * TVector3f::dotProduct(d, n), v.w());
}

TVector4f AsPoint(const TVector4f& v)
{
    return TVector4f(v.toVector3D(), 1.0f);
}

bool IsFinite(const TVector4f& v)
{
    return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z());
}

// The frame the curve's samples are given in: that of its line pieces.
const TGLBaseSceneObject& SampleFrame(const TDTrace& trace)
{
    const auto& pieces = trace.LineDummy->Children();
    return pieces.empty() ? *trace.LineDummy : *pieces.front();
}

} // namespace

TDTextOnObj::TDTextOnObj(TPage* owner, const std::type_info& cls)
    : TShapeObj(owner, cls), DLabel(new TDLabel(this, true)), FHUD(true)
{
}

TDTextOnObj::TDTextOnObj(TShapeObj* pTrace, bool AHUD, const QString& /*pText*/, double /*ak*/,
                         const std::type_info& cls)
    : TDTextOnObj(pTrace->Owner(), cls)
{
    FHUD = AHUD;
    ParentObj.Reset(pTrace);
    StyleParent(*pTrace);
    UpdateProperty();
}

void TDTextOnObj::StyleParent(TShapeObj& parent)
{
    // The parent may still be being constructed: only its base part is touched.
    TFont font = parent.TShapeObj::GetFont();
    font.Name = QStringLiteral("Times New Roman");
    font.Size = 24;
    parent.TShapeObj::SetFont(font);
    parent.TShapeObj::SetPenColor(clBlack);
}

TDTextOnObj* TDTextOnObj::MadeLate(TShapeObj& parent, bool onBlack)
{
    // No page object is of the interface's type, so the new label copies no style from
    // the labels on the page list now.
    auto* label = new TDTextOnObj(parent.Owner(), typeid(TNameLabel));
    label->ParentObj.Reset(&parent);
    // The pen and font colour the base constructor takes from the background then.
    const TColor pen = onBlack ? clYellow : clBlack;
    label->TShapeObj::SetPenColor(pen);
    TFont font = label->TShapeObj::GetFont();
    font.Color = pen;
    label->TShapeObj::SetFont(font);
    label->DLabel->SetFont(font);
    // The first constructor placed nothing: a parent made without its label shows no name.
    return label;
}

TDTextOnObj::~TDTextOnObj()
{
    delete DLabel;
}

void TDTextOnObj::Draw()
{
    if (TShapeObj* parent = ParentObj.Get())
        parent->PlaceLabel(*this);
}

void TDTextOnObj::UpdateProperty()
{
    Draw();
}

void TDTextOnObj::CloseTo(int mx, int my)
{
    if (TShapeObj* parent = ParentObj.Get())
        parent->DragLabel(*this, mx, my);
    Owner()->MarkModified();
}

TShapeObj* TDTextOnObj::Hit(int x, int y)
{
    return DLabel->Hit(x, y);
}

void TDTextOnObj::XMLRead()
{
    TShapeObj::XMLRead();
    ParentObj.Reset(ReadPointerKey<TShapeObj>(QStringLiteral("ParentObj")));
    SetDisplayText(ReadKey(QStringLiteral("DisplayText")));
    // Shown only while the parent is.
    SetVisible(Visible());
}

void TDTextOnObj::XMLWrite(pugi::xml_node root)
{
    TShapeObj::XMLWrite(root);
    WriteReference(QStringLiteral("ParentObj"), ParentObj.Get());
    WriteString(QStringLiteral("DisplayText"), DisplayText());
}

bool TDTextOnObj::Valid()
{
    return Valid(ParentObj);
}

void TDTextOnObj::SetFont(const TFont& value)
{
    TShapeObj::SetFont(value);
    DLabel->SetFont(value);
}

void TDTextOnObj::SetDisplayText(const QString& value)
{
    TShapeObj::SetDisplayText(value);
    DLabel->SetPointLabel(value);
}

void TDTextOnObj::SetSelected(bool) {}

void TDTextOnObj::SetVisible(bool value)
{
    TShapeObj::SetVisible(value);
    const TShapeObj* parent = ParentObj.Get();
    DLabel->SetVisible(value && (!parent || parent->Visible()));
}

void TDTextOnObj::SetPickable(bool value)
{
    FPickable = value;
    DLabel->GLSprite()->Pickable = value;
}

void TDTextOnObj::DrawOnPointLab()
{
    auto* point = dynamic_cast<TDPoint*>(ParentObj.Get());
    if (point && point->ShowText())
        PlaceAtPoint(*point);
}

void TDTextOnObj::PlaceAtPoint(TDPoint& point)
{
    FPointPosition = point.Position();
    point.LabPos = Shortened(point.LabPos, MaxPointOffset);
    FLabePosition = FPointPosition + point.LabPos;
    UpdateLabelPosition(FLabePosition, false);
}

void TDTextOnObj::DrawOnLineLab()
{
    auto* line = dynamic_cast<TDLine*>(ParentObj.Get());
    if (!line || !line->ShowText())
        return;
    va = line->Va();
    vb = line->Vb();
    Labk = line->LabK;
    const TVector4f anchor = va + float(Labk) * line->DirectionUnNormal();
    UpdateLabelPosition(anchor + line->LabPos, false);
}

void TDTextOnObj::DrawOnTraceLab()
{
    auto* trace = dynamic_cast<TDTrace*>(ParentObj.Get());
    if (!trace || !trace->ShowText())
        return;
    const double k = trace->LabK;
    const std::size_t n = trace->pv.size();
    if (!(k >= 0.0 && k < 1.0) || n < 2)
        return;
    // k < 1, so the rounded sample (halves to even) is at most the last one.
    const auto sample = std::size_t(std::lrint(k * double(n - 1)));
    int sx = 0, sy = 0;
    const TVector4f anchor = SampleFrame(*trace).LocalToAbsolute(AsPoint(trace->pv[sample]));
    if (!View().WordToScreen(anchor, sx, sy))
        return;
    UpdateLabelPosition(
        TVector4f(float(sx) + trace->LabPos.x(), float(sy) + trace->LabPos.y(), 0, 0), true);
}

void TDTextOnObj::UpdateLabelPosition(const TVector4f& APosition, bool isHUDPosition)
{
    if (isHUDPosition) {
        DLabel->SetPosition(APosition);
        return;
    }
    const TVector4f absolute = CurrentDummy()->LocalToAbsolute(AsPoint(APosition));
    int mx = 0, my = 0;
    if (View().WordToScreen(absolute, mx, my))
        DLabel->SetPosition(TVector4f(float(mx), float(my), 0, 0));
}

double TDTextOnObj::GetK(const TVector4f& P, const TVector4f& A, const TVector4f& B)
{
    const TVector4f d = B - A;
    int axis = 0;
    for (int i = 1; i < 3; ++i)
        if (std::fabs(d[i]) > std::fabs(d[axis]))
            axis = i;
    if (d[axis] == 0.0f)
        return 0.0;
    return double(P[axis] - A[axis]) / double(d[axis]);
}

TVector4f TDTextOnObj::CameraPosition() const
{
    TViewScene& parts = View().Parts();
    return parts.GLDummy3D->AbsoluteToLocal(AsPoint(parts.GLCamera1->AbsolutePosition()));
}

void TDTextOnObj::CloseToPoint(int mx, int my)
{
    auto* parent = dynamic_cast<TDPoint*>(ParentObj.Get());
    if (!parent)
        return;
    TDPoint& point = *parent;
    const TVector4f normal(CameraPosition().toVector3D(), 0.0f);
    const auto hit = View().ScreenVectorIntersectWithPlane(mx, my, point.Position(), normal, false);
    if (!hit)
        return;
    point.LabPos =
        Shortened(IntoPlane(*hit - point.Position(), normal.toVector3D()), MaxPointOffset);
    PlaceAtPoint(point);
}

void TDTextOnObj::CloseToLine(int mx, int my)
{
    auto* parent = dynamic_cast<TDLine*>(ParentObj.Get());
    if (!parent)
        return;
    TDLine& line = *parent;
    const TVector3f d = line.Direction().toVector3D();
    const TVector3f c = CameraPosition().toVector3D();
    // The plane that holds the line and faces the camera.
    const TVector3f normal = TVector3f::crossProduct(d, TVector3f::crossProduct(c, d));
    const TVector4f start = line.Va();
    const auto hit =
        View().ScreenVectorIntersectWithPlane(mx, my, start, TVector4f(normal, 0.0f), false);
    if (!hit)
        return;
    const TVector3f along = d * TVector3f::dotProduct(hit->toVector3D() - start.toVector3D(), d);
    const TVector4f foot(start.toVector3D() + along, 0.0f);
    line.LabK = GetK(foot, start, line.Vb());
    line.LabPos = Shortened(IntoPlane(*hit - foot, normal), MaxLineOffset);
    UpdateLabelPosition(foot + line.LabPos, false);
}

void TDTextOnObj::CloseToTrace(int mx, int my)
{
    auto* parent = dynamic_cast<TDTrace*>(ParentObj.Get());
    if (!parent)
        return;
    TDTrace& trace = *parent;
    const std::size_t n = trace.pv.size();
    if (n < 2)
        return;
    const TGLBaseSceneObject& frame = SampleFrame(trace);
    double best = std::numeric_limits<double>::infinity();
    std::size_t nearest = n;
    TVector4f offset;
    for (std::size_t i = 0; i < n; ++i) {
        int sx = 0, sy = 0;
        if (!IsFinite(trace.pv[i]) ||
            !View().WordToScreen(frame.LocalToAbsolute(AsPoint(trace.pv[i])), sx, sy))
            continue;
        const double dx = double(mx) - sx;
        const double dy = double(my) - sy;
        if (dx * dx + dy * dy < best) {
            best = dx * dx + dy * dy;
            nearest = i;
            offset = TVector4f(float(dx), float(dy), 0, 0);
        }
    }
    if (nearest == n)
        return;
    const double last = double(n - 1);
    trace.LabK = nearest + 1 == n ? 1.0 - 0.25 / last : double(nearest) / last;
    trace.LabPos = Shortened(offset, MaxCurveOffset);
    DrawOnTraceLab();
}
