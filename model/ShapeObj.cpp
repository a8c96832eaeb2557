/*
 * Implements the shared behaviour of page objects: construction that takes the style from the
 * page's last object of the same class, selection kept in step with the page's SelectList, default
 * answers for the virtual operations, reading and writing the common keys, and the geometry that
 * meets the eye ray with a plane or a line. Every Read and Write helper goes through Values(), a
 * value layer built on each call over Node with the page's BaseIndex, ReadIndex, LongValues and
 * writer. Each helper that takes a fallback also reports its key and fallback to an active
 * TDefaultRecorder. XMLRead reads the keys XMLWrite writes, with the same defaults.
 */
#include "model/ShapeObj.h"

#include "codec/ValueText.h"
#include "model/DType.h"
#include "model/DefaultRecorder.h"
#include "model/Page.h"
#include "model/PageWriter.h"
#include "model/ViewContext.h"
#include "model/XmlValues.h"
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
    // False when any component is NaN or infinite.
    return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z());
}

// Turns a computed point into a point with w = 1, or nothing when a huge t or s made it
// non-finite.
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
    // Bfr and Camera are taken from the page's view here, once, at construction.
    TViewScene& parts = View().Parts();
    Bfr = &parts.Buffer;
    Camera = parts.GLCamera1;
    // With a previous object of class cls, the pen, brush and ShowText are copied and the font
    // keeps its default.
    if (const TShapeObj* last = owner->LastObj(cls)) {
        FPenColor = last->FPenColor;
        FPenWidth = last->FPenWidth;
        BrushStyle = last->BrushStyle;
        FBrushColor = last->FBrushColor;
        FShowText = last->FShowText;
        return;
    }
    // Otherwise the pen contrasts with the background, yellow on black and black on anything else,
    // and the font colour follows the pen.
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
    // Asks the owner page.
    return FOwner->IndexOf(this);
}

void TShapeObj::SetAlpha(double value)
{
    FAlpha = value;
}

void TShapeObj::SetFont(const TFont& value)
{
    FFont = value;
    // ReadFont also clamps the size, so every font set through here keeps a clamped size.
    FFont.Size = ClampFontSize(value.Size);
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
    // Returning on an unchanged value is what keeps SelectList free of duplicates.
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
    // Only an object already on the page's list tells the page the old and new text, before FText
    // changes.
    if (FListed)
        FOwner->TextChanged(FText, value);
    FText = value;
}

void TShapeObj::SetVisible(bool value)
{
    FVisible = value;
}

void TShapeObj::Assign(const TShapeObj& Source)
{
    // Copies the text, visibility, ShowText, the selection mark, the brush and the pen. Alpha,
    // font and display text are not copied. The brush colour goes through the virtual setter; the
    // pen fields are set directly.
    if (FListed)
        FOwner->TextChanged(FText, Source.FText);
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

// The base object has no scene nodes, so drawing, hit tests and property updates do nothing.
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
    // The base answers subObj only when it is this object.
    return subObj == this ? this : nullptr;
}

void TShapeObj::UnSelect()
{
    SetSelected(false);
}

void TShapeObj::UpdateProperty() {}

bool TShapeObj::Valid()
{
    // The base refers to no other object, so it is always valid.
    return true;
}

void TShapeObj::XMLRead()
{
    // A "FVisible" key marks an older document, and visibility is then read from it instead of
    // "Visible". The other fallbacks here are the same ones XMLWrite passes.
    const bool older = !ReadKey(QStringLiteral("FVisible")).isEmpty();
    SetVisible(ReadBool(older ? QStringLiteral("FVisible") : QStringLiteral("Visible"), true));
    SetShowText(ReadBool(QStringLiteral("ShowText"), true));
    ShowSelectedMark = ReadBool(QStringLiteral("ShowSelectedMark"), true);
    BrushStyle = TDType::StrToBrushStyle(ReadKey(QStringLiteral("BrushStyle")));
    SetBrushColor(ReadColor(QStringLiteral("BrushColor"), clGreen));
    SetPenStyle(TDType::StrToPenStyle(ReadKey(QStringLiteral("PenStyle"))));
    SetPenColor(ReadColor(QStringLiteral("PenColor"), clBlack));
    SetPenWidth(ReadFloat(QStringLiteral("PenWidth"), 2));
    SetAlpha(ReadFloat(QStringLiteral("Alpha"), 0.8));
    ReadFont();
    // The text is set last, through SetText, so an object already on the page's list reports the
    // change to its page.
    SetText(ReadKey(QStringLiteral("Text")));
}

void TShapeObj::ReadFont()
{
    // Starting from GetFont keeps every TFont field other than the five read here. A missing size
    // reads as 24 and is clamped.
    TFont font = GetFont();
    font.Name = ReadKey(QStringLiteral("FontName"));
    font.Size = ClampFontSize(ReadInteger(QStringLiteral("FontSize"), 24));
    font.Color = ReadColor(QStringLiteral("FontColor"), clBlack);
    // The styles are those stored: a style is written only when it is on, so a key that is
    // not there means the style is off, whatever the object's constructor chose (a point's
    // name made upright stays upright when the page is read again).
    font.Bold = ReadBool(QStringLiteral("FontBold"), false);
    font.Italic = ReadBool(QStringLiteral("FontXie"), false);
    SetFont(font);
}

void TShapeObj::XMLWrite(pugi::xml_node root)
{
    // With a page writer, the writer opens the element and Node is cleared; Values then passes the
    // writer on whenever it writes this object. Without one, a child element named by ClassName is
    // appended and becomes Node.
    if (FOwner->Writer) {
        FOwner->Writer->Begin(this, ClassName());
        Node = pugi::xml_node();
    } else {
        Node = root.append_child(ClassName());
    }
    // Text, the font name and the font size are written without a fallback.
    WriteString(QStringLiteral("Text"), Text());
    WriteBool(QStringLiteral("Visible"), Visible(), true);
    WriteBool(QStringLiteral("ShowText"), ShowText(), true);
    WriteBool(QStringLiteral("ShowSelectedMark"), ShowSelectedMark, true);
    WriteColor(QStringLiteral("BrushColor"), BrushColor(), clGreen);
    WriteString(QStringLiteral("BrushStyle"), TDType::BrushStyleToStr(BrushStyle));
    WriteFloat(QStringLiteral("Alpha"), StoredAlpha(), 0.8);
    WriteString(QStringLiteral("PenStyle"), TDType::PenStyleToStr(PenStyle()));
    WriteColor(QStringLiteral("PenColor"), PenColor(), clBlack);
    WriteFloat(QStringLiteral("PenWidth"), PenWidth(), 2);
    const TFont font = GetFont();
    WriteString(QStringLiteral("FontName"), font.Name);
    WriteInteger(QStringLiteral("FontSize"), font.Size);
    // The colour as it is, also a system colour such as clWindowText (a negative
    // number), so that reading gives back the same colour.
    WriteColor(QStringLiteral("FontColor"), font.Color, clBlack);
    WriteBool(QStringLiteral("FontBold"), font.Bold, false);
    WriteBool(QStringLiteral("FontXie"), font.Italic, false);
}

double TShapeObj::StoredAlpha() const
{
    // For example, 0.456 is written as 0.46.
    return RoundTo(Alpha(), 2);
}

QString TShapeObj::AddNote() const
{
    // A fixed prefix followed by the object's text.
    return QStringLiteral("添加对象") + Text();
}

TShapeObj* TShapeObj::AddClone(TPage&, double, double, double, bool)
{
    return nullptr;
}

TShapeObj* TShapeObj::AddTranslate(TPage&, double, double, double, bool, TShapeObj*, TShapeObj*)
{
    return nullptr;
}

TShapeObj* TShapeObj::HasCloneObj(const std::type_info& CloneType, double pAng, double pk) const
{
    // Scans the page list in order. typeid compares the dynamic class exactly, so subclasses of
    // CloneType never match.
    for (TShapeObj* obj : FOwner->Objects())
        if (typeid(*obj) == CloneType && obj->IsRotatedImageOf(*this, pAng, pk))
            return obj;
    return nullptr;
}

bool TShapeObj::FollowsPointAtOnce(const TShapeObj&) const
{
    return false;
}

void TShapeObj::PlaceLabel(TNameLabel&) {}

void TShapeObj::DragLabel(TNameLabel&, int, int) {}

bool TShapeObj::MoveByPixels(int, int)
{
    return false;
}

TObjectMenu TShapeObj::PopupMenu() const
{
    return {QStringLiteral("PopupMenuEmpty"), {}};
}

bool TShapeObj::ToggleLabelAt(int, int)
{
    return false;
}

TXmlValues TShapeObj::Values() const
{
    TPageWriter* writer = FOwner->Writer;
    // Built fresh on each call, so it always uses the page's current indices. The writer is passed
    // only when it writes this object; otherwise it is null.
    return TXmlValues{Node,
                      DefaultBrushIsWhite(),
                      FOwner->BaseIndex,
                      FOwner->ReadIndex,
                      writer && writer->Writes(this) ? writer : nullptr,
                      FOwner->LongValues};
}

QString TShapeObj::ReadKey(const QString& key) const
{
    return Values().ReadKey(key);
}

QByteArray TShapeObj::ReadLatin1(const QString& key) const
{
    return Values().ReadLatin1(key);
}

namespace {

// What a test's recorder notes of the defaults a class gives (model/DefaultRecorder.h).
void Note(const TShapeObj& obj, const QString& key, bool writing, double fallback)
{
    // Does nothing unless a recorder is active.
    if (TDefaultRecorder* recorder = TDefaultRecorder::Active())
        recorder->Note(obj, key, writing, fallback);
}

template <class V>
void NoteVector(const TShapeObj& obj, const QString& key, bool writing, const V& fallback, int n)
{
    // Each of the first n components is reported under key followed by x, y, z or a. For key "Pos"
    // and n = 3 the keys are Posx, Posy and Posz. n must be at most 4.
    static const char* const Components[] = {"x", "y", "z", "a"};
    if (TDefaultRecorder::Active())
        for (int i = 0; i < n; ++i)
            Note(obj, key + QLatin1String(Components[i]), writing, fallback[i]);
}

} // namespace

bool TShapeObj::ReadBool(const QString& key, bool fallback) const
{
    // Each read with a fallback first reports its key and fallback, then reads through Values.
    Note(*this, key, false, fallback);
    return Values().ReadBool(key, fallback);
}

int TShapeObj::ReadInteger(const QString& key, int fallback) const
{
    Note(*this, key, false, fallback);
    return Values().ReadInteger(key, fallback);
}

TColor TShapeObj::ReadColor(const QString& key, TColor fallback) const
{
    Note(*this, key, false, fallback);
    return Values().ReadColor(key, fallback);
}

double TShapeObj::ReadFloat(const QString& key, double fallback) const
{
    Note(*this, key, false, fallback);
    return Values().ReadFloat(key, fallback);
}

TVector3f TShapeObj::ReadVector3f(const QString& key, const TVector3f& fallback) const
{
    NoteVector(*this, key, false, fallback, 3);
    return Values().ReadVector3f(key, fallback);
}

TVector4f TShapeObj::ReadVector4f(const QString& key, const TVector4f& fallback) const
{
    NoteVector(*this, key, false, fallback, 4);
    return Values().ReadVector4f(key, fallback);
}

TShapeObj* TShapeObj::ReadPointerObj(const QString& key) const
{
    const auto index = Values().ReadReference(key);
    // A key with no reference gives null without asking the page. ObjectAt resolves the index;
    // ReadPointerKey adds the class check.
    return index ? FOwner->ObjectAt<TShapeObj>(*index) : nullptr;
}

void TShapeObj::WriteString(const QString& name, const QString& value)
{
    Values().WriteString(name, value);
}

void TShapeObj::WriteLatin1(const QString& name, const QByteArray& value)
{
    Values().WriteLatin1(name, value);
}

void TShapeObj::WriteInteger(const QString& name, int value)
{
    Values().WriteInteger(name, value);
}

void TShapeObj::WriteBool(const QString& name, bool value, bool fallback)
{
    Note(*this, name, true, fallback);
    Values().WriteBool(name, value, fallback);
}

void TShapeObj::WriteColor(const QString& name, TColor value, TColor fallback)
{
    Note(*this, name, true, fallback);
    Values().WriteColor(name, value, fallback);
}

void TShapeObj::WriteFloat(const QString& name, double value, double fallback)
{
    Note(*this, name, true, fallback);
    Values().WriteFloat(name, value, fallback);
}

void TShapeObj::WriteVector3f(const QString& name, const TVector3f& value,
                              const TVector3f& fallback)
{
    NoteVector(*this, name, true, fallback, 3);
    Values().WriteVector3f(name, value, fallback);
}

void TShapeObj::WriteVector4f(const QString& name, const TVector4f& value,
                              const TVector4f& fallback)
{
    NoteVector(*this, name, true, fallback, 4);
    Values().WriteVector4f(name, value, fallback);
}

void TShapeObj::WriteReference(const QString& name, const TShapeObj* obj)
{
    // The current list index is written as it is, with no BaseIndex added.
    if (FOwner->HasObj(obj))
        WriteInteger(name, obj->Index());
}

bool TShapeObj::Valid(const TShapeObj* obj) const
{
    // HasObj answers a pointer; null means obj is not on the page.
    return FOwner->HasObj(obj) != nullptr;
}

void TShapeObj::CopyPropertyFromObj(const TShapeObj& SourseObj, bool sBrush, bool sPen, bool sFont)
{
    // Each flag copies one group on its own. The brush colour goes through the virtual setter, and
    // the font goes through SetFont, which clamps its size.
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
    TGLMaterial& m = node.EditMaterial();
    // The alpha becomes the alpha of the diffuse colour. The back faces get the same properties as
    // the front.
    m.FrontProperties.Diffuse = ToVector(colour, float(alpha));
    m.BackProperties = m.FrontProperties;
}

void TShapeObj::SetLabelFontSizeByScale(TGLHUDText& pLab, int pFontSize)
{
    // Scales against a base size of 32: font size 16 gives 0.5 on x and y, while z stays 1.
    const float s = float(pFontSize) / 32.0f;
    pLab.SetScale(TVector3f(s, s, 1.0f));
}

bool TShapeObj::SameVectorXYZ(const TVector4f& a, const TVector4f& b)
{
    const TVector4f d = a - b;
    // Compares x, y and z each within 0.001 and ignores w, so (1, 2, 3) and (1.0005, 2, 3) count
    // as the same.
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
    // The normal comes from the edges p1→p2 and p2→p3. Collinear points give no usable normal, and
    // such a plane answers nothing.
    const TVector3f n = TVector3f::crossProduct(p2 - p1, p3 - p2).normalized();
    const TVector3f e = Camera->AbsolutePosition().toVector3D();
    const TVector3f d = Bfr->ScreenToVector(float(mx), float(my));
    const float nd = TVector3f::dotProduct(n, d);
    if (std::fabs(nd) < kParallelPlane)
        return std::nullopt;
    // t solves n·(e + t·d) = n·p2. Its sign is not checked, so a plane behind the camera still
    // gives a point.
    const float t = (TVector3f::dotProduct(n, p2) - TVector3f::dotProduct(n, e)) / nd;
    return FinitePoint(e + t * d);
}

std::optional<TVector4f> TShapeObj::EyeLineIntersetWithVector(const TVector4f& vStar,
                                                              const TVector4f& vEnd, int mx,
                                                              int my) const
{
    const TVector3f a = vStar.toVector3D();
    // vStar equal to vEnd makes u zero, so cc is 0 and nothing is answered.
    const TVector3f u = vEnd.toVector3D() - a;
    const TVector3f e = Camera->AbsolutePosition().toVector3D();
    const TVector3f d = Bfr->ScreenToVector(float(mx), float(my));
    const TVector3f c = TVector3f::crossProduct(u, d);
    const float cc = c.lengthSquared();
    // The bound scales with |u|², so the test does not depend on the segment's length.
    if (cc <= kParallelLine * u.lengthSquared())
        return std::nullopt;
    // The closest point on a + s·u to the eye ray: s = ((e − a) × d)·c / |c|². s is not limited to
    // [0, 1], so the point may lie beyond vStar or vEnd.
    const float s = TVector3f::dotProduct(TVector3f::crossProduct(e - a, d), c) / cc;
    return FinitePoint(a + s * u);
}

TViewContext& TShapeObj::View() const
{
    return FOwner->View();
}

TGLBaseSceneObject* TShapeObj::CurrentDummy() const
{
    // The group nodes come from the page on each call.
    return FOwner->CurrentDummy();
}

TGLBaseSceneObject* TShapeObj::CurrentDummyLine() const
{
    return FOwner->CurrentDummyLine();
}
