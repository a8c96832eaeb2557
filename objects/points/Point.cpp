/*
 * A page point drawn as a sphere p, with a name label LabObj and an optional trail Tail and
 * sprite. Every move goes through Move. Move places the sphere, the label and the trail, then
 * redraws objects that follow this point at once, such as two-point lines. Sphere colour and
 * radius depend on focus, selection and point size. The radius is given in pixels and turned into
 * world units through PixPerUnit, so FollowScale restyles it. Copies are recorded in CloneObj so
 * one copy command reuses them. XMLRead and XMLWrite keep the point's settings, falling back to
 * set defaults.
 */
#include "objects/points/Point.h"

#include "model/Page.h"
#include "model/ViewContext.h"
#include "objects/points/Line2P.h"
#include "objects/points/TextOnObj.h"
#include "scene/GLHUD.h"
#include "scene/GLLines.h"
#include "scene/GLPrimitives.h"

#include <algorithm>
#include <cmath>

namespace {

// Defaults for LabPos and the position in the stored form, given to both writing and reading.
const TVector4f kStoredLabPos(20, -20, 0, 1);
const TVector4f kStoredPosition(0, 0, 0, 1);
// A finer sphere than this shows no difference at point sizes.
constexpr int kMaxSphereDetail = 64;
// The smallest alpha a point stores: 0 reads back as the default 0.8.
constexpr double kSmallestStoredAlpha = 0.01;

// Slices and stacks of the sphere: 5 per unit of size, at least 10.
int SphereDetail(float pointSize)
{
    // Size 2 gives 10, size 3 gives 15, size 2.5 gives 12 after rounding, size 1 is raised to 10
    // and size 15 is capped at 64.
    const long detail = std::lrint(5.0f * pointSize); // halves to even
    return int(std::clamp(detail, 10L, long(kMaxSphereDetail)));
}

// How the sphere looks in a state: colour, alpha and radius in pixels.
struct TSphereStyle {
    QVector4D Colour;
    float Radius;
};

// Focus wins over selection. A focused point is green at alpha 0.6, at least 5 px, e.g. 7.5 px for
// size 3. A selected point is red at 1.8 times its size. Otherwise the brush colour is used at
// alpha 1.
TSphereStyle SphereStyle(bool focused, bool selected, TColor brush, float size)
{
    if (focused)
        return {QVector4D(0, 0.5f, 0, 0.6f), std::max(2.5f * size, 5.0f)};
    if (selected)
        return {QVector4D(1, 0, 0, 0.6f), 1.8f * size};
    return {ToVector(brush, 1.0f), 1.6f * size};
}

} // namespace

TDPoint::TDPoint(TPage* owner, const std::type_info& cls)
    : TShapeObj(owner, cls), DrawCross(QStringLiteral("无")), p(Own(new TGLSphere(CurrentDummy())))
{
    SetDisplayText(Text());
    SetPenWidth(2);
    // A new point takes its size from the last point of the same class on the page.
    if (const auto* last = dynamic_cast<const TDPoint*>(owner->LastObj(cls)))
        FPointSize = last->FPointSize;

    p->EditMaterial().BlendingMode = TGLBlendingMode::Transparency;
    p->EditMaterial().FaceCulling = TGLFaceCulling::NoCull;
    p->SetRadius(0.08f);
    p->SetSlices(10);
    p->SetStacks(10);
    p->SetOnProgress([this](double deltaTime, double newTime) { OnProgress(deltaTime, newTime); });

    // The brush keeps the sphere's current alpha, so SetAlpha comes after to set 0.8. Plain points
    // get green and every subclass gets the other colour.
    SetBrushColor(cls == typeid(TDPoint) ? clGreen : ColorFromRGB(255, 128, 0));
    SetAlpha(0.8);

    // The label is made before SetFont so the italic font reaches it too; a black page gets a
    // yellow label.
    LabObj = new TDTextOnObj(this, true, QString(), -1.0);
    LabObj->ParentObj.Reset(this);

    TFont font = GetFont();
    font.Name = QStringLiteral("Times New Roman");
    font.Size = 24;
    font.Italic = true;
    if (owner->BackGroundColor() == clBlack)
        font.Color = clYellow;
    SetFont(font);
    LabPos = TVector4f(0.43f, -0.15f, 0, 0);
    // With no name yet and no page being read, SetShowText gives the point one.
    SetShowText(true);
}

TDPoint::TDPoint(TPage* owner, double px, double py, double pz, const std::type_info& cls)
    : TDPoint(owner, cls)
{
    // The position is kept with w = 0; Move gives the sphere w = 1.
    SetPosition(TVector4f(float(px), float(py), float(pz), 0));
}

TDPoint::TDPoint(TPage* owner, const TVector4f& pv, const std::type_info& cls) : TDPoint(owner, cls)
{
    // This form also styles the sphere and draws the label at once.
    SetPosition(pv);
    UpdateProperty();
    Draw();
}

TDPoint::~TDPoint()
{
    delete GLHUDSprite;
    delete Tail;
    delete LabObj;
    delete p;
}

// --- accessors

void TDPoint::SetAlpha(double value)
{
    TShapeObj::SetAlpha(value);
    // Only the alpha changes; UpdateSphereStyle later replaces the whole colour.
    p->EditMaterial().FrontProperties.Diffuse.setW(float(value));
}

void TDPoint::SetFont(const TFont& value)
{
    TShapeObj::SetFont(value);
    // The label sets its parent's font while it is being made, before LabObj is set.
    if (LabObj)
        LabObj->SetFont(value);
}

void TDPoint::SetBrushColor(TColor value)
{
    TShapeObj::SetBrushColor(value);
    const float alpha = p->Material().FrontProperties.Diffuse.w();
    p->EditMaterial().FrontProperties.Diffuse = ToVector(value, alpha);
}

TFont TDPoint::GetFont() const
{
    // Once the label exists, its font is the point's font.
    return LabObj && LabObj->DLabel ? LabObj->DLabel->Font() : TShapeObj::GetFont();
}

void TDPoint::SetExists(bool value)
{
    // The sphere shows only while the point both exists and is visible, and the label also needs
    // ShowText.
    TShapeObj::SetExists(value);
    p->Visible = value && Visible();
    LabObj->SetVisible(p->Visible && ShowText());
}

void TDPoint::SetFocused(bool value)
{
    // Unchanged focus or selection skips restyling the sphere.
    if (value == Focused())
        return;
    TShapeObj::SetFocused(value);
    UpdateSphereStyle();
}

void TDPoint::SetSelected(bool value)
{
    if (value == Selected())
        return;
    TShapeObj::SetSelected(value);
    UpdateSphereStyle();
}

void TDPoint::SetShowText(bool value)
{
    TShapeObj::SetShowText(value);
    // While a page is read the stored name follows, so none is made up.
    if (value && Text().isEmpty() && !Owner()->Loading)
        SetText(Owner()->GiveName(QStringLiteral("A"), QStringLiteral("ABC")));
    SetPosition(FPosition);
    LabObj->SetVisible(value);
    if (value)
        LabObj->DLabel->SetPointLabel(Text());
}

void TDPoint::SetText(const QString& value)
{
    TShapeObj::SetText(value);
    SetDisplayText(value);
    if (LabObj)
        LabObj->DLabel->SetPointLabel(value);
}

void TDPoint::SetVisible(bool value)
{
    TShapeObj::SetVisible(value);
    // Sphere detail follows the point size at each visibility change.
    p->Visible = value && Exists();
    UpdateSphereDetail();
    LabObj->SetVisible(value && ShowText() && Exists());
}

void TDPoint::SetPointSize(float value)
{
    if (value == FPointSize)
        return;
    FPointSize = value;
    UpdateSphereStyle();
}

void TDPoint::SetShowPic(bool value)
{
    FShowPic = value;
    if (!value) {
        delete GLHUDSprite;
        GLHUDSprite = nullptr;
        return;
    }
    // The sprite is made once, pickable and textured, and dropped when pictures are turned off.
    if (!GLHUDSprite) {
        GLHUDSprite = Own(new TGLHUDSprite(CurrentDummy()));
        GLHUDSprite->Pickable = true;
        GLHUDSprite->EditMaterial().Texture.Enabled = true;
    }
    GLHUDSprite->Visible = true;
}

// --- position

void TDPoint::SetPosition(const TVector4f& v)
{
    // A plain SetPosition always places the label again.
    Move(v, true);
}

void TDPoint::Move(const TVector4f& v, bool placeLabel)
{
    // Compared exactly. An unchanged position only clears PositionModified, so no trail node is
    // added and no follower is redrawn.
    if (v.x() == FPosition.x() && v.y() == FPosition.y() && v.z() == FPosition.z()) {
        PositionModified = false;
        return;
    }
    FPosition = v;
    p->SetPosition(TVector4f(v.toVector3D(), 1.0f));
    if (placeLabel && ShowText())
        LabObj->Draw();
    // A trail node is added only while the point is visible and exists, in the brush colour at
    // alpha 0.8.
    if ((DrawTailAsLine || DrawTailAsPoint) && Visible() && Exists()) {
        if (!Tail)
            CreateTail();
        Tail->AddNode(v.toVector3D(), ToVector(BrushColor(), 0.8f));
    }
    PositionModified = true;
    DrawLinkedObjects();
}

void TDPoint::DrawLinkedObjects()
{
    // While a page is read its draw pass follows; redrawing here would make reading
    // quadratic in the page size. Only an object on the page has followers there (an
    // object on the page is built from objects on it), so a point being made, which is
    // moved to its place before it is added, does not look for any.
    if (Owner()->Loading || !Owner()->HasObj(this))
        return;
    // Every page object is asked on each move; a TDLine2P answers yes for its two ends, and its
    // Draw reads their new positions.
    for (TShapeObj* obj : Owner()->Objects())
        if (obj->FollowsPointAtOnce(*this))
            obj->Draw();
}

// --- copies

TDPoint* TDPoint::AddClonePoint(TPage& page, double dx, double dy, double dz)
{
    // The copy is always a plain TDPoint named with a prime, so "A" gives "A'". Assign sets the
    // same place and Add_dxyz then shifts it.
    auto* copy = new TDPoint(&page);
    copy->Assign(*this);
    copy->SetText(Text() + QLatin1Char('\''));
    copy->Add_dxyz(dx, dy, dz);
    CloneObj.Reset(copy);
    page.Add(copy);
    return copy;
}

TDPoint* TDPoint::CloneOnce(TPage& page, double dx, double dy, double dz)
{
    // An earlier copy still on the page is reused; a removed one gives a new copy.
    if (auto* earlier = dynamic_cast<TDPoint*>(page.HasObj(CloneObj.Get())))
        return earlier;
    return AddClonePoint(page, dx, dy, dz);
}

TShapeObj* TDPoint::AddClone(TPage& page, double dx, double dy, double dz, bool ConnectLine)
{
    // Unlike CloneOnce, this always makes a new copy and can join original and copy with a
    // segment.
    TDPoint* copy = AddClonePoint(page, dx, dy, dz);
    if (ConnectLine)
        page.Add(new TDLine2P(&page, this, copy));
    return copy;
}

namespace {
// Null until installed; AddTranslate then makes no copy and returns null.
TDPoint::TTranslatedPointMaker TranslatedPointMaker = nullptr;
} // namespace

void TDPoint::InstallTranslatedPointMaker(TTranslatedPointMaker maker)
{
    TranslatedPointMaker = maker;
}

TShapeObj* TDPoint::AddTranslate(TPage& page, double dx, double dy, double dz, bool ConnectLine,
                                 TShapeObj* VectorA, TShapeObj* VectorB)
{
    auto* copy = dynamic_cast<TDPoint*>(page.HasObj(CloneObj.Get()));
    if (!copy) {
        if (!TranslatedPointMaker)
            return nullptr;
        copy = TranslatedPointMaker(page, *this, dx, dy, dz, VectorA, VectorB);
        CloneObj.Reset(copy);
        page.Add(copy);
    }
    if (ConnectLine)
        page.Add(new TDLine2P(&page, this, copy));
    return copy;
}

void TDPoint::Add_dxyz(double ddx, double ddy, double ddz)
{
    // Goes through SetPosition, so the label, trail and followers all update.
    SetPosition(FPosition + TVector4f(float(ddx), float(ddy), float(ddz), 0));
}

void TDPoint::Reset_xyz(int AxyzIndex, double AValue)
{
    if (AxyzIndex < 0 || AxyzIndex > 2)
        return;
    // Writes the coordinate directly. The sphere and followers are not moved here; the point is
    // only marked as modified.
    FPosition[AxyzIndex] = float(AValue);
    PositionModified = true;
}

// --- drawing

void TDPoint::UpdateSphereStyle()
{
    const TSphereStyle style = SphereStyle(Focused(), Selected(), BrushColor(), FPointSize);
    p->EditMaterial().FrontProperties.Diffuse = style.Colour;
    // Size 2 unselected is 3.2 px, or 0.08 units at 40 pixels per unit.
    p->SetRadius(style.Radius / View().PixPerUnit());
}

void TDPoint::UpdateSphereDetail()
{
    const int detail = SphereDetail(FPointSize);
    p->SetSlices(detail);
    p->SetStacks(detail);
}

void TDPoint::CreateTail()
{
    // The line width equals the point size. UpdateProperty at the end applies the trail style
    // while the point shows.
    Tail = new TGLLines(CurrentDummy());
    Tail->AntiAliased = true;
    Tail->LineColor = ToVector(BrushColor());
    Tail->SetNodeColor(ToVector(BrushColor(), 0.5f));
    Tail->LineWidth = FPointSize;
    Tail->SetUseNodeColorForLines(true);
    Tail->SetNodesAspect(TGLLineNodesAspect::Invisible);
    Tail->Pickable = false;
    UpdateProperty();
}

void TDPoint::UpdateTailStyle()
{
    Tail->Visible = true;
    // Straight lines for line mode, otherwise a cubic spline. Point mode shows cubes 0.03 times
    // the size in half-transparent blue, replacing the node colour set at creation.
    Tail->SetSplineMode(DrawTailAsLine ? TGLLineSplineMode::Lines : TGLLineSplineMode::CubicSpline);
    Tail->SetNodesAspect(DrawTailAsPoint ? TGLLineNodesAspect::Cube
                                         : TGLLineNodesAspect::Invisible);
    if (DrawTailAsPoint) {
        Tail->SetNodeSize(0.03f * FPointSize);
        Tail->SetNodeColor(QVector4D(0, 0, 1, 0.5f));
    }
}

void TDPoint::Draw()
{
    // Only the label is drawn here; the sphere was placed by Move.
    LabObj->Draw();
}

void TDPoint::UpdateProperty()
{
    // The label is updated first, then the sphere's style, visibility and detail, then the trail
    // if there is one.
    LabObj->UpdateProperty();
    UpdateSphereStyle();
    p->Visible = Visible() && Exists();
    UpdateSphereDetail();
    if (Tail && Visible() && Exists())
        UpdateTailStyle();
}

void TDPoint::FollowScale()
{
    UpdateSphereStyle();
}

void TDPoint::OnProgress(double, double) {}

bool TDPoint::PointOnLine(TDLine*)
{
    return false;
}

void TDPoint::Assign(const TShapeObj& Source)
{
    TShapeObj::Assign(Source);
    const auto* source = dynamic_cast<const TDPoint*>(&Source);
    if (!source)
        return;
    DrawCross = source->DrawCross;
    // The position goes through SetPosition and the size through SetPointSize, so label and sphere
    // follow. ShowPic is copied as a flag only, with no sprite made.
    SetPosition(source->FPosition);
    ImageIndex = source->ImageIndex;
    SetPointSize(source->FPointSize);
    FShowPic = source->FShowPic;
}

// --- the label and the mouse

void TDPoint::PlaceLabel(TNameLabel& label)
{
    label.DrawOnPointLab();
}

void TDPoint::DragLabel(TNameLabel& label, int mx, int my)
{
    label.CloseToPoint(mx, my);
}

TObjectMenu TDPoint::PopupMenu() const
{
    // The two menu items toggle the trail flags DrawTailAsLine and DrawTailAsPoint.
    return {QStringLiteral("PopupMenuPoint"),
            {{QStringLiteral("轨迹跟踪(连线)"), DrawTailAsLine},
             {QStringLiteral("轨迹跟踪(点)"), DrawTailAsPoint}}};
}

bool TDPoint::ToggleLabelAt(int, int)
{
    // A click on the label flips it on or off and is always reported as handled.
    SetShowText(!ShowText());
    return true;
}

QString TDPoint::AddNote() const
{
    return QStringLiteral("添加点") + Text() + TextXiaBiao;
}

// --- stored form

double TDPoint::StoredAlpha() const
{
    const double stored = TShapeObj::StoredAlpha();
    // A fully transparent point is stored at 0.01 and so comes back nearly transparent.
    return stored == 0 ? kSmallestStoredAlpha : stored;
}

void TDPoint::XMLWrite(pugi::xml_node root)
{
    TShapeObj::XMLWrite(root);
    WriteString(QStringLiteral("DrawCross"), DrawCross);
    WriteVector4f(QStringLiteral("LabPos"), LabPos, kStoredLabPos);
    WriteVector4f(QString(), FPosition, kStoredPosition);
    WriteInteger(QStringLiteral("ImageIndex"), ImageIndex);
    // The point size is written against a default of 2.
    WriteFloat(QStringLiteral("PointSize"), FPointSize, 2);
    WriteBool(QStringLiteral("ShowPic"), FShowPic, false);
    WriteBool(QStringLiteral("DrawTailAsLine"), DrawTailAsLine, false);
    WriteBool(QStringLiteral("DrawTailAsPoint"), DrawTailAsPoint, false);
    WriteString(QStringLiteral("BrushStyle"), Owner()->Cnv.BrushStyleToStr(BrushStyle));
    WriteColor(QStringLiteral("BrushColor"), BrushColor(), clGreen);
}

void TDPoint::XMLRead()
{
    TShapeObj::XMLRead();
    DrawCross = ReadKey(QStringLiteral("DrawCross"));
    LabPos = ReadVector4f(QStringLiteral("LabPos"), kStoredLabPos);
    // The label is placed once, at the end.
    Move(ReadVector4f(QString(), kStoredPosition), false);
    // Move clears this when the read position equals the current one, so it is set again after the
    // read.
    PositionModified = true;
    BrushStyle = Owner()->Cnv.StrToBrushStyle(ReadKey(QStringLiteral("BrushStyle")));
    SetBrushColor(ReadColor(QStringLiteral("BrushColor"), clGreen));
    ImageIndex = ReadInteger(QStringLiteral("ImageIndex"), -1);
    // A size that is no finite number of at least 0 would give a sphere of no shape.
    const float size = float(ReadFloat(QStringLiteral("PointSize"), 2));
    // A size of -3 becomes 0, and NaN or infinity becomes 2.
    SetPointSize(std::isfinite(size) ? std::max(size, 0.0f) : 2.0f);
    SetShowPic(ReadBool(QStringLiteral("ShowPic"), false));
    DrawTailAsLine = ReadBool(QStringLiteral("DrawTailAsLine"), false);
    DrawTailAsPoint = ReadBool(QStringLiteral("DrawTailAsPoint"), false);
    // An alpha of 0 read back is taken as the default 0.8.
    if (Alpha() == 0)
        SetAlpha(0.8);
    // The label takes the read font and position in one pass at the end.
    LabObj->UpdateProperty();
}
