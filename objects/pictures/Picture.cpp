#include "objects/pictures/Picture.h"

#include "codec/ImageUnit.h"
#include "model/Page.h"
#include "model/ViewContext.h"
#include "model/ViewScene.h"
#include "objects/points/Point.h"
#include "objects/solids/Planes.h"
#include "scene/GLCamera.h"
#include "scene/GLHUD.h"
#include "scene/GLLines.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <exception>

void TGLPictureQuad::SetSize(float w, float h)
{
    if (w == FWidth && h == FHeight)
        return;
    FWidth = w;
    FHeight = h;
    StructureChanged();
}

void TGLPictureQuad::SetMirror(bool u, bool v)
{
    if (u == FMirrorU && v == FMirrorV)
        return;
    FMirrorU = u;
    FMirrorV = v;
    StructureChanged();
}

void TGLPictureQuad::BuildGeometry(TGLGeometry& g) const
{
    const float w = FWidth / 2, h = FHeight / 2;
    const QVector3D a(-w, -h, 0), b(w, -h, 0), c(w, h, 0), d(-w, h, 0);
    const QVector3D n(0, 0, 1);
    g.AddTriangle(a, b, c, n, n, n);
    g.AddTriangle(a, c, d, n, n, n);
    // Texture rows count from the bottom.
    const float u0 = FMirrorU ? 1 : 0, u1 = 1 - u0;
    const float v0 = FMirrorV ? 1 : 0, v1 = 1 - v0;
    g.TriangleTexCoords = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v0}, {u1, v1}, {u0, v1}};
}

namespace {

// A stored picture text shorter than this is no picture.
constexpr int kMinPictureText = 30;
// A bound point's offset counts in 1/54 of a world unit (the pixels of a unit at the
// original zoom).
constexpr double kOffsetUnit = 54.0;
// The focal length at which a picture shows at its own size.
constexpr double kNaturalFocalLength = 500.0;
const QVector4D kSelectColor(1, 0, 0, 1);
constexpr float kSelectWidth = 2.0f;
// The placeholder of a picture that cannot be read.
constexpr int kErrorWidth = 80;
constexpr int kErrorHeight = 24;

// The characters PackedLines takes out.
bool IsBreak(char c)
{
    return c == '\r' || c == '\n' || c == ' ' || c == '\t';
}

// Whether any of the n bytes at p is one of them: eight bytes at a time, which are looked at
// one by one only when one of them is below 33 (subtracting 33 from each sets the high bit
// of such a byte that did not have it).
bool AnyBreak(const char* p, qsizetype n)
{
    constexpr std::uint64_t ones = 0x0101010101010101u;
    constexpr std::uint64_t highs = 0x8080808080808080u;
    qsizetype i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t w;
        std::memcpy(&w, p + i, 8);
        if (((w - ones * 33) & ~w & highs) != 0 && std::any_of(p + i, p + i + 8, IsBreak))
            return true;
    }
    return std::any_of(p + i, p + n, IsBreak);
}

// Whether text is in the written form of a packed text (PackedLines).
bool InPackedLines(const QByteArray& text)
{
    constexpr qsizetype kLineEnd = 76;
    const char* const data = text.constData();
    const qsizetype size = text.size();
    if (size > 0 && (data[size - 1] == '\r' || data[size - 1] == '\n'))
        return false;
    for (qsizetype line = 0; line < size; line += kLineEnd + 2) {
        const qsizetype end = std::min(size, line + kLineEnd);
        if (AnyBreak(data + line, end - line))
            return false;
        if (end < size && (data[end] != '\r' || end + 1 >= size || data[end + 1] != '\n'))
            return false;
    }
    return true;
}

// A packed text in its written form, 76 characters a line separated by CR LF, whatever
// line breaks reading the page left in it (so reading and writing again keeps it). A text in
// that form already is the same bytes.
QByteArray PackedLines(const QByteArray& text)
{
    if (InPackedLines(text))
        return text;
    QByteArray plain = text;
    plain.removeIf([](char c) { return c == '\r' || c == '\n' || c == ' ' || c == '\t'; });
    QByteArray lines;
    constexpr int kLine = 76;
    for (qsizetype i = 0; i < plain.size(); i += kLine) {
        if (i)
            lines += "\r\n";
        lines += plain.mid(i, kLine);
    }
    return lines;
}

// The picture of an image the program has in hand, stored as a JPEG picture text made of
// it. The placeholder (a picture that could not be read) is encoded once for all, and an
// image that makes several pictures in a row (a page built in code) once for them.
TShownPictureRef Adopted(const QImage& image)
{
    static const QByteArray errorText = TImgStr::PicToJpegStr(TDImg::ErrorPicture());
    static qint64 lastKey = 0;
    static QByteArray lastText, lastAlpha;
    if (image.cacheKey() == TDImg::ErrorPicture().cacheKey())
        return TPictureStore::Instance().Adopt(errorText, {}, image);
    if (image.cacheKey() != lastKey) {
        lastText = TImgStr::PicToJpegStr(image);
        lastAlpha = TImgStr::PicToAlphaStr(image);
        lastKey = image.cacheKey();
    }
    return TPictureStore::Instance().Adopt(lastText, lastAlpha, image);
}

// Halves to even; a size beyond any screen is clamped.
int RoundInt(double v)
{
    return std::isfinite(v) ? int(std::lrint(std::clamp(v, -1e6, 1e6))) : 0;
}

} // namespace

TDImg::TDImg(TPage* owner, const std::type_info& cls)
    : TDPanel(owner, cls), GLHUDSprite(Own(new TGLHUDSprite(CurrentDummy())))
{
    GLHUDSprite->Pickable = true;
    GLHUDSprite->EditMaterial().Texture.Enabled = true;
    GLHUDSprite->EditMaterial().Texture.TextureMode = TGLTextureMode::Modulate;
    GLHUDSprite->EditMaterial().FrontProperties.Diffuse = QVector4D(1, 1, 1, 1);
    GLHUDSprite->SetOnProgress(
        [this](double deltaTime, double newTime) { OnProgress(deltaTime, newTime); });
    L->Visible = false;
}

TDImg::TDImg(TPage* owner, int pLeft, int pTop, const QImage& fPicture)
    : TDImg(owner, pLeft, pTop, Adopted(fPicture))
{
}

TDImg::TDImg(TPage* owner, int pLeft, int pTop, TShownPictureRef shown) : TDImg(owner)
{
    SetLeft(pLeft);
    SetTop(pTop);
    SetText(owner->GiveName(QStringLiteral("图片"), QStringLiteral("A1A2A3")));
    FShown = std::move(shown);
    if (FShown) {
        FPictureText = FShown->Text();
        FAlphaText = FShown->Alpha();
        TrueWidth = FShown->FullSize().width();
        TrueHeight = FShown->FullSize().height();
    }
    kx = ky = 1.0;
    UpdateProperty();
}

TDImg::~TDImg()
{
    delete GLHUDSprite;
    delete GLPlane; // and its frame
}

const QImage& TDImg::ErrorPicture()
{
    // Painted once: every picture that cannot be read shares it (and its stored text).
    static const QImage shared = [] {
        QImage image(kErrorWidth, kErrorHeight, QImage::Format_RGB888);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setPen(Qt::red);
        painter.drawRect(0, 0, kErrorWidth - 1, kErrorHeight - 1);
        painter.drawText(QPoint(5, 5 + painter.fontMetrics().ascent()), QStringLiteral("图片错误"));
        return image;
    }();
    return shared;
}

const QImage& TDImg::Picture() const
{
    return FShown ? FShown->Image() : ErrorPicture();
}

QSize TDImg::ShownSize() const
{
    const double f = FocalLength();
    return {RoundInt(TrueWidth * kx * f / kNaturalFocalLength),
            RoundInt(TrueHeight * ky * f / kNaturalFocalLength)};
}

void TDImg::UpdateTexture()
{
    const QImage& shown = Picture();
    if (shown.cacheKey() != FTextureKey) {
        FTextureKey = shown.cacheKey();
        GLHUDSprite->EditMaterial().Texture.SetImage(shown);
        if (GLPlane)
            GLPlane->EditMaterial().Texture.SetImage(shown);
    }
    GLHUDSprite->MirrorU = MirrorU;
    GLHUDSprite->MirrorV = MirrorV;
    if (GLPlane)
        GLPlane->SetMirror(MirrorU, MirrorV);
}

void TDImg::SetBindObj(TShapeObj* obj)
{
    if (obj && !dynamic_cast<TDPoint*>(obj) && !dynamic_cast<TDPlaneDrawer*>(obj))
        return;
    FBindObj.Reset(obj);
}

bool TDImg::BoundToPlane() const
{
    return Valid(FBindObj) && dynamic_cast<TDPlaneDrawer*>(FBindObj.Get());
}

TShapeObj* TDImg::BoundPoint() const
{
    return Valid(FBindObj) ? dynamic_cast<TDPoint*>(FBindObj.Get()) : nullptr;
}

double TDImg::FocalLength() const
{
    const TGLCamera* camera = View().Parts().GLCamera1;
    return camera ? camera->FocalLength : kNaturalFocalLength;
}

void TDImg::SetVisible(bool value)
{
    TDPanel::SetVisible(value);
    L->Visible = false;
    Draw();
}

void TDImg::SetExists(bool value)
{
    TDPanel::SetExists(value);
    Draw();
}

void TDImg::SetSelected(bool value)
{
    TDPanel::SetSelected(value);
    if (SelectLine)
        SelectLine->Visible = value && BoundToPlane();
}

void TDImg::CreatePlane()
{
    if (GLPlane)
        return;
    GLPlane = Own(new TGLPictureQuad(CurrentDummy()));
    GLPlane->Pickable = true;
    TGLMaterial& m = GLPlane->EditMaterial();
    m.Texture.Enabled = true;
    m.Texture.TextureMode = TGLTextureMode::Modulate;
    m.FrontProperties.Diffuse = QVector4D(1, 1, 1, 1);
    m.BackProperties.Diffuse = QVector4D(1, 1, 1, 1);
    m.FaceCulling = TGLFaceCulling::NoCull;
    m.TwoSidedLighting = true;
    SelectLine = Own(new TGLLines(GLPlane));
    SelectLine->LineColor = kSelectColor;
    SelectLine->LineWidth = kSelectWidth;
    SelectLine->SetNodesAspect(TGLLineNodesAspect::Invisible);
    SelectLine->Pickable = false;
    SelectLine->Visible = false;
    GLPlane->EditMaterial().Texture.SetImage(Picture());
    UpdateTexture();
}

void TDImg::UpdateProperty()
{
    const QSize shown = ShownSize();
    Width = shown.width();
    Height = shown.height();
    L->Visible = false;
    // The store learns the size this picture is shown at: shown larger than it was decoded
    // for, or smaller by every picture showing the same text, it is decoded again for the
    // largest of them (each of those pictures takes the new image at its next pass).
    if (FShown)
        TPictureStore::Instance().Rescale(FShown, shown);
    UpdateTexture();
    if (BoundToPlane()) {
        GLHUDSprite->Visible = false;
        CreatePlane();
        const auto* plane = static_cast<TDPlaneDrawer*>(FBindObj.Get());
        SizePlane();
        GLPlane->SetPosition(TVector4f(plane->CenterPosition(), 1));
        GLPlane->SetDirection(TVector4f(plane->NormalVector(), 0));
        return;
    }
    GLHUDSprite->SetSize(float(std::max(Width, 0)), float(std::max(Height, 0)));
    GLHUDSprite->SetPosition(float(Left() + Width / 2.0), float(Top() + Height / 2.0), 0);
    if (GLPlane)
        GLPlane->Visible = false;
}

void TDImg::SizePlane()
{
    const double ppu = std::max<double>(View().PixPerUnit(), 1e-6);
    GLPlane->SetSize(float(Width / ppu), float(Height / ppu));
}

void TDImg::FollowScale()
{
    if (BoundToPlane() && GLPlane)
        SizePlane();
}

void TDImg::Draw()
{
    const bool shown = Visible() && Exists();
    L->Visible = false;
    if (BoundToPlane()) {
        CreatePlane();
        const auto* plane = static_cast<TDPlaneDrawer*>(FBindObj.Get());
        GLPlane->SetPosition(TVector4f(plane->CenterPosition(), 1));
        GLPlane->Visible = shown;
        GLHUDSprite->Visible = false;
        const float w = GLPlane->Width() / 2, h = GLPlane->Height() / 2;
        SelectLine->ClearNodes();
        for (const auto& [x, y] : {std::pair{-w, -h}, {w, -h}, {w, h}, {-w, h}, {-w, -h}})
            SelectLine->AddNode(TVector3f(x, y, 0.01f));
        SelectLine->Visible = Selected();
        return;
    }
    if (GLPlane) {
        GLPlane->Visible = false;
        SelectLine->Visible = false;
    }
    if (TShapeObj* point = BoundPoint()) {
        int mx = 0, my = 0;
        const TVector4f at = static_cast<TDPoint*>(point)->p->AbsolutePosition();
        if (View().WordToScreen(at, mx, my)) {
            const double ppu = View().PixPerUnit();
            SetTop(RoundInt(dy * ppu / kOffsetUnit) + my);
            SetLeft(RoundInt(dx * ppu / kOffsetUnit) + mx);
        }
        GLHUDSprite->Visible = shown;
        UpdateProperty();
        return;
    }
    GLHUDSprite->Visible = shown;
}

void TDImg::OnProgress(double /*deltaTime*/, double /*newTime*/)
{
    if (!Valid(FBindObj))
        return;
    Draw();
    UpdateProperty();
}

TShapeObj* TDImg::Hit(int x, int y)
{
    if (BoundToPlane())
        return Visible() && FBindObj->Hit(x, y) ? this : nullptr;
    return TDPanel::Hit(x, y);
}

TShapeObj* TDImg::hit(int lx, int ly, int rx, int ry)
{
    if (BoundToPlane())
        return nullptr;
    return TDPanel::hit(lx, ly, rx, ry);
}

bool TDImg::Valid()
{
    return TDPanel::Valid() && !Picture().isNull();
}

void TDImg::XMLRead()
{
    TDPanel::XMLRead();
    TrueWidth = ReadInteger(QStringLiteral("TrueWidth"), -1);
    TrueHeight = ReadInteger(QStringLiteral("TrueHeight"), -1);
    kx = ReadFloat(QStringLiteral("kx"), 0);
    ky = ReadFloat(QStringLiteral("ky"), 0);
    dx = ReadInteger(QStringLiteral("dx"), -1);
    dy = ReadInteger(QStringLiteral("dy"), -1);
    SetBindObj(ReadPointerKey<TShapeObj>(QStringLiteral("BindObj")));
    MirrorU = ReadBool(QStringLiteral("MirrorU"), false);
    MirrorV = ReadBool(QStringLiteral("MirrorV"), false);
    // Kept as read, also when it cannot be decoded: the document loses nothing.
    FPictureText = PackedLines(ReadLatin1(QStringLiteral("Img")));
    FAlphaText = PackedLines(ReadLatin1(QStringLiteral("ImgAlpha")));
    FShown.reset();
    if (FPictureText.size() > kMinPictureText) {
        try {
            // Decoded for the size it is shown at (the page's focal length is set by now).
            FShown = TPictureStore::Instance().Acquire(FPictureText, FAlphaText, ShownSize());
            // The same texts: every object showing them, and the snapshots of their pages,
            // hold one copy.
            FPictureText = FShown->Text();
            FAlphaText = FShown->Alpha();
        } catch (const std::exception&) {
            FShown.reset();
        }
    }
    UpdateTexture();
}

void TDImg::XMLWrite(pugi::xml_node root)
{
    TDPanel::XMLWrite(root);
    WriteInteger(QStringLiteral("TrueWidth"), TrueWidth);
    WriteInteger(QStringLiteral("TrueHeight"), TrueHeight);
    WriteReference(QStringLiteral("BindObj"), FBindObj.Get());
    WriteFloat(QStringLiteral("kx"), kx, 0);
    WriteFloat(QStringLiteral("ky"), ky, 0);
    WriteInteger(QStringLiteral("dx"), dx);
    WriteInteger(QStringLiteral("dy"), dy);
    WriteBool(QStringLiteral("MirrorU"), MirrorU, false);
    WriteBool(QStringLiteral("MirrorV"), MirrorV, false);
    WriteLatin1(QStringLiteral("Img"), FPictureText);
    if (!FAlphaText.isEmpty())
        WriteLatin1(QStringLiteral("ImgAlpha"), FAlphaText);
}
