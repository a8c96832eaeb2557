/*
 * Base behaviour of every page object. A new object copies pen, brush and text settings from the
 * last object of its exact class on the page; with no such object, it takes a pen colour chosen by
 * the background. SetSelected and the destructor keep the selection flag and the owner's
 * SelectList in step. Most virtuals are empty defaults. The eye-ray routines turn a mouse pixel
 * into a ray from the camera and intersect it with a plane or a line. They answer nothing when the
 * ray is near parallel or the point is not finite.
 */
#include "ShapeObj.h"

#include "Page.h"
#include "ViewContext.h"
#include "scene/GLHUD.h"

#include <algorithm>
#include <cmath>

namespace {

// Below this |n.D| the eye ray counts as parallel to a plane (unit vectors).
constexpr float kParallelPlane = 1e-6f;
// Below this |u x D|^2 / |u|^2 the eye ray counts as parallel to a line.
constexpr float kParallelLine = 1e-10f;

bool IsFinite(const TVector3f& v)
{
    return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z());
}

std::optional<TVector4f> FinitePoint(const TVector3f& v)
{
    if (!IsFinite(v))
        return std::nullopt;
    return TVector4f(v, 1.0f);
}

} // namespace

TShapeObj::TShapeObj(TPage* owner, const std::type_info& cls) : FOwner(owner)
{
    Q_ASSERT(owner);
    // The buffer and camera are taken once here; the eye-ray routines use them later.
    TViewScene& parts = View().Parts();
    Bfr = &parts.Buffer;
    Camera = parts.GLCamera1;
    // The class comes in as a parameter because, during the base constructor, the dynamic type of
    // *this is still TShapeObj. When an earlier object is found, the font is left as it is.
    if (const TShapeObj* last = owner->LastObj(cls)) {
        FPenColor = last->FPenColor;
        FPenWidth = last->FPenWidth;
        BrushStyle = last->BrushStyle;
        FBrushColor = last->FBrushColor;
        FShowText = last->FShowText;
        return;
    }
    // With no earlier object of the class, the pen is yellow on a black background and black
    // otherwise, and the font colour follows it.
    FPenColor = owner->BackGroundColor() == clBlack ? clYellow : clBlack;
    FFont.Color = FPenColor;
}

TShapeObj::~TShapeObj()
{
    // An object freed before it was added may still be in the selection.
    if (FSelected)
        std::erase(FOwner->SelectList, this);
}

int TShapeObj::Index() const
{
    // Index may renumber the whole list after an insert or removal.
    return FOwner->IndexOf(this);
}

void TShapeObj::SetAlpha(double value)
{
    FAlpha = value;
}

void TShapeObj::SetFont(const TFont& value)
{
    FFont = value;
}

void TShapeObj::SetBrushColor(TColor value)
{
    FBrushColor = value;
}

QString TShapeObj::GetDisplayText() const
{
    return FDisplayText;
}

QString TShapeObj::GetText() const
{
    return FText;
}

TFont TShapeObj::GetFont() const
{
    return FFont;
}

void TShapeObj::SetDisplayText(const QString& value)
{
    FDisplayText = value;
}

void TShapeObj::SetExists(bool value)
{
    FExists = value;
}

void TShapeObj::SetFocused(bool value)
{
    FFocused = value;
}

void TShapeObj::SetPenColor(TColor value)
{
    FPenColor = value;
}

void TShapeObj::SetPenStyle(TPenStyle value)
{
    FPenStyle = value;
}

void TShapeObj::SetSelected(bool value)
{
    // Repeated calls with the same value do nothing, so SelectList never holds an object twice.
    if (value == FSelected)
        return;
    FSelected = value;
    // Selected is true exactly for the members of SelectList, so no search is needed
    // before appending.
    if (value)
        FOwner->SelectList.push_back(this);
    else
        std::erase(FOwner->SelectList, this);
}

void TShapeObj::SetShowText(bool value)
{
    FShowText = value;
}

void TShapeObj::SetText(const QString& value)
{
    FText = value;
}

void TShapeObj::SetVisible(bool value)
{
    FVisible = value;
}

void TShapeObj::Assign(const TShapeObj& Source)
{
    FText = Source.FText;
    FVisible = Source.FVisible;
    FShowText = Source.FShowText;
    ShowSelectedMark = Source.ShowSelectedMark;
    BrushStyle = Source.BrushStyle;
    SetBrushColor(Source.FBrushColor);
    FPenStyle = Source.FPenStyle;
    FPenColor = Source.FPenColor;
    FPenWidth = Source.FPenWidth;
}

void TShapeObj::CloseTo(int, int) {}

void TShapeObj::Draw() {}

TShapeObj* TShapeObj::Hit(int, int)
{
    return nullptr;
}

TShapeObj* TShapeObj::hit(int, int, int, int)
{
    return nullptr;
}

TShapeObj* TShapeObj::Ownered(TShapeObj* subObj)
{
    return subObj == this ? this : nullptr;
}

void TShapeObj::UnSelect()
{
    SetSelected(false);
}

void TShapeObj::UpdateProperty() {}

bool TShapeObj::Valid()
{
    return true;
}

void TShapeObj::XMLRead() {}

void TShapeObj::XMLWrite(pugi::xml_node root)
{
    // The node is named after the class and kept in Node.
    Node = root.append_child(ClassName());
}

QString TShapeObj::AddNote() const
{
    return QStringLiteral("添加对象") + Text();
}

bool TShapeObj::Valid(const TShapeObj* obj) const
{
    // Another object counts as valid only while it is on this object's own page.
    return FOwner->HasObj(obj) != nullptr;
}

void TShapeObj::CopyPropertyFromObj(const TShapeObj& SourseObj, bool sBrush, bool sPen, bool sFont)
{
    if (sPen) {
        FPenColor = SourseObj.FPenColor;
        FPenStyle = SourseObj.FPenStyle;
        FPenWidth = SourseObj.FPenWidth;
    }
    if (sBrush) {
        SetBrushColor(SourseObj.FBrushColor);
        BrushStyle = SourseObj.BrushStyle;
    }
    if (sFont)
        SetFont(SourseObj.GetFont());
}

void TShapeObj::SetSceneObjectColor(TGLBaseSceneObject& node, TColor colour, double alpha)
{
    TGLMaterial& m = node.Material;
    m.FrontProperties.Diffuse = ToVector(colour, float(alpha));
    m.BackProperties = m.FrontProperties;
}

void TShapeObj::SetLabelFontSizeByScale(TGLHUDText& pLab, int pFontSize)
{
    // The font size maps to a scale with 32 as 1: size 16 gives 0.5 and size 48 gives 1.5; z stays
    // 1.
    const float s = float(pFontSize) / 32.0f;
    pLab.SetScale(TVector3f(s, s, 1.0f));
}

bool TShapeObj::SameVectorXYZ(const TVector4f& a, const TVector4f& b)
{
    const TVector4f d = a - b;
    // Only x, y and z are compared, each within 0.001, and w is ignored: (1,2,3,1) and
    // (1.0005,2,3,0) match.
    return std::fabs(d.x()) < 0.001f && std::fabs(d.y()) < 0.001f && std::fabs(d.z()) < 0.001f;
}

std::optional<TVector4f> TShapeObj::EyeLineIntersetWithPlane(const TVector4f& AbsoluteP1,
                                                             const TVector4f& AbsoluteP2,
                                                             const TVector4f& AbsoluteP3, int mx,
                                                             int my) const
{
    const TVector3f p1 = AbsoluteP1.toVector3D();
    const TVector3f p2 = AbsoluteP2.toVector3D();
    const TVector3f p3 = AbsoluteP3.toVector3D();
    // The normal is the unit cross product of two edges of the triangle p1, p2, p3.
    const TVector3f n = TVector3f::crossProduct(p2 - p1, p3 - p2).normalized();
    const TVector3f e = Camera->AbsolutePosition().toVector3D();
    const TVector3f d = Bfr->ScreenToVector(float(mx), float(my));
    const float nd = TVector3f::dotProduct(n, d);
    if (std::fabs(nd) < kParallelPlane)
        return std::nullopt;
    // The ray e + t d meets the plane n·x = n·p2 at t = (n·p2 − n·e)/(n·d). For the plane z=0 with
    // n (0,0,1), eye (0,0,5) and d (0,0,−1): t = (0−5)/(−1) = 5, giving the point (0,0,0).
    const float t = (TVector3f::dotProduct(n, p2) - TVector3f::dotProduct(n, e)) / nd;
    return FinitePoint(e + t * d);
}

std::optional<TVector4f> TShapeObj::EyeLineIntersetWithVector(const TVector4f& vStar,
                                                              const TVector4f& vEnd, int mx,
                                                              int my) const
{
    const TVector3f a = vStar.toVector3D();
    const TVector3f u = vEnd.toVector3D() - a;
    const TVector3f e = Camera->AbsolutePosition().toVector3D();
    const TVector3f d = Bfr->ScreenToVector(float(mx), float(my));
    const TVector3f c = TVector3f::crossProduct(u, d);
    const float cc = c.lengthSquared();
    // The bound scales with |u|², so the parallel test does not depend on the length of the
    // segment.
    if (cc <= kParallelLine * u.lengthSquared())
        return std::nullopt;
    // s places on the line a + s u the point nearest the eye ray: s = ((e−a)×d)·(u×d)/|u×d|². With
    // a=(0,0,0), u=(1,0,0), eye (2,1,5) and d (0,0,−1): (e−a)×d = (−1,2,0), u×d = (0,1,0), so s =
    // 2 and the point is (2,0,0).
    const float s = TVector3f::dotProduct(TVector3f::crossProduct(e - a, d), c) / cc;
    return FinitePoint(a + s * u);
}

TViewContext& TShapeObj::View() const
{
    return FOwner->View();
}

TGLBaseSceneObject* TShapeObj::CurrentDummy() const
{
    return FOwner->CurrentDummy();
}

TGLBaseSceneObject* TShapeObj::CurrentDummyLine() const
{
    return FOwner->CurrentDummyLine();
}
