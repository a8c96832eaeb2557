#include "app/GLSceneViewer.h"

#include "app/KorvexApplication.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QOpenGLContext>
#include <QPainter>
#include <QWheelEvent>

#include <GL/gl.h>

#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

// Geometry arrays go to GL as they are: tightly packed floats.
static_assert(sizeof(QVector2D) == 2 * sizeof(GLfloat));
static_assert(sizeof(QVector3D) == 3 * sizeof(GLfloat));
static_assert(sizeof(QVector4D) == 4 * sizeof(GLfloat));

namespace {

constexpr std::size_t kMaxLights = 8;
constexpr std::uint16_t kSolidPattern = 0xFFFF;

using TNodeList = std::vector<const TGLBaseSceneObject*>;

std::array<GLfloat, 4> Rgba(const QVector4D& v)
{
    return {v.x(), v.y(), v.z(), v.w()};
}

QColor ToColor(const QVector4D& v)
{
    return QColor::fromRgbF(v.x(), v.y(), v.z(), v.w());
}

void Enable(GLenum capability, bool on)
{
    on ? glEnable(capability) : glDisable(capability);
}

void LoadMatrix(GLenum mode, const QMatrix4x4& m)
{
    glMatrixMode(mode);
    glLoadMatrixf(m.constData());
}

// Keeps the GL state of a frame away from the next frame and from QPainter,
// also when a frame stops on an exception.
struct TGLStateGuard {
    TGLStateGuard()
    {
        glPushAttrib(GL_ALL_ATTRIB_BITS);
        glPushClientAttrib(GL_CLIENT_ALL_ATTRIB_BITS);
    }
    ~TGLStateGuard()
    {
        glPopClientAttrib();
        glPopAttrib();
    }
    TGLStateGuard(const TGLStateGuard&) = delete;
    TGLStateGuard& operator=(const TGLStateGuard&) = delete;
};

// The colour of the top-left pixel becomes fully transparent everywhere.
QImage WithTopLeftTransparent(const QImage& source)
{
    QImage image = source.convertToFormat(QImage::Format_ARGB32);
    if (image.isNull())
        return image;
    const QRgb key = image.pixel(0, 0) & RGB_MASK;
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if ((line[x] & RGB_MASK) == key)
                line[x] = key;
    }
    return image;
}

QImage DisplayImage(const TGLTexture& texture)
{
    return texture.TopLeftTransparent ? WithTopLeftTransparent(texture.Image()) : texture.Image();
}

bool HasImage(const TGLTexture& texture)
{
    return texture.Enabled && !texture.Image().isNull();
}

// Identifies the texture contents a drawable copy was made from.
struct TTextureStamp {
    const TGLTexture* Texture = nullptr;
    std::uint64_t Revision = 0;
    qint64 ImageKey = 0;
    bool TopLeftTransparent = false;
    bool operator==(const TTextureStamp&) const = default;
};

TTextureStamp StampOf(const TGLTexture& texture)
{
    return {&texture, texture.Revision(), texture.Image().cacheKey(), texture.TopLeftTransparent};
}

// Drawable copies of node textures (GL textures, converted images), one per node,
// rebuilt when the texture changes and dropped once their node is gone.
template <class T>
class TNodeTextureCache {
public:
    template <class Make>
    T& Get(const TGLBaseSceneObject& node, const TGLTexture& texture, Make make)
    {
        TEntry& entry = FEntries[node.Serial()];
        const TTextureStamp stamp = StampOf(texture);
        if (!entry.Built || entry.Stamp != stamp) {
            make(texture, entry.Value);
            entry.Stamp = stamp;
            entry.Built = true;
        }
        return entry.Value;
    }

    template <class Release>
    void DropGone(Release release)
    {
        std::erase_if(FEntries, [&](auto& item) {
            if (TGLBaseSceneObject::FindBySerial(item.first))
                return false;
            release(item.second.Value);
            return true;
        });
    }

    template <class Release>
    void Clear(Release release)
    {
        for (auto& item : FEntries)
            release(item.second.Value);
        FEntries.clear();
    }

private:
    struct TEntry {
        T Value{};
        TTextureStamp Stamp;
        bool Built = false;
    };
    std::unordered_map<std::uint64_t, TEntry> FEntries;
};

void UploadTexture(const TGLTexture& texture, GLuint& id)
{
    if (!id)
        glGenTextures(1, &id);
    // GL counts texture rows from the bottom.
    const QImage image = DisplayImage(texture).convertToFormat(QImage::Format_RGBA8888).mirrored();
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, image.width(), image.height(), 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, image.constBits());
}

void DeleteTexture(GLuint id)
{
    if (id)
        glDeleteTextures(1, &id);
}

// --- lights

void CollectLights(const TGLBaseSceneObject& node, std::vector<const TGLLightSource*>& lights)
{
    auto* light = dynamic_cast<const TGLLightSource*>(&node);
    if (light && light->Shining && lights.size() < kMaxLights)
        lights.push_back(light);
    for (const TGLBaseSceneObject* child : node.Children())
        CollectLights(*child, lights);
}

void SetupLight(GLenum id, const TGLLightSource& light, const QMatrix4x4& view)
{
    static constexpr GLfloat kOrigin[] = {0, 0, 0, 1};
    static constexpr GLfloat kAxis[] = {0, 0, 1};
    LoadMatrix(GL_MODELVIEW, view * light.AbsoluteMatrix());
    glLightfv(id, GL_POSITION, kOrigin);
    glLightfv(id, GL_SPOT_DIRECTION, kAxis);
    glLightf(id, GL_SPOT_CUTOFF, light.SpotCutOff);
    glLightfv(id, GL_AMBIENT, Rgba(light.Ambient).data());
    glLightfv(id, GL_DIFFUSE, Rgba(light.Diffuse).data());
    glLightfv(id, GL_SPECULAR, Rgba(light.Specular).data());
    glLightf(id, GL_CONSTANT_ATTENUATION, light.ConstAttenuation);
    glLightf(id, GL_LINEAR_ATTENUATION, light.LinearAttenuation);
    glLightf(id, GL_QUADRATIC_ATTENUATION, light.QuadraticAttenuation);
    glEnable(id);
}

void SetupLights(const TGLBaseSceneObject& root, const QMatrix4x4& view)
{
    std::vector<const TGLLightSource*> lights;
    CollectLights(root, lights);
    for (std::size_t i = 0; i < kMaxLights; ++i) {
        const GLenum id = GLenum(GL_LIGHT0 + i);
        if (i < lights.size())
            SetupLight(id, *lights[i], view);
        else
            glDisable(id);
    }
}

// --- materials

void ApplyFace(GLenum face, const TGLFaceProperties& p)
{
    glMaterialfv(face, GL_DIFFUSE, Rgba(p.Diffuse).data());
    glMaterialfv(face, GL_AMBIENT, Rgba(p.Ambient).data());
    glMaterialfv(face, GL_SPECULAR, Rgba(p.Specular).data());
    glMaterialfv(face, GL_EMISSION, Rgba(p.Emission).data());
    glMaterialf(face, GL_SHININESS, p.Shininess);
}

void ApplyBlending(TGLBlendingMode mode)
{
    const bool blend = mode != TGLBlendingMode::Opaque;
    Enable(GL_BLEND, blend);
    // Translucent faces must not hide what is drawn behind them later.
    glDepthMask(blend ? GL_FALSE : GL_TRUE);
    glBlendFunc(GL_SRC_ALPHA, mode == TGLBlendingMode::Additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
}

GLenum ToGL(TGLPolygonMode mode)
{
    static constexpr GLenum kModes[] = {GL_FILL, GL_LINE, GL_POINT};
    return kModes[int(mode)];
}

GLint ToGL(TGLTextureMode mode)
{
    static constexpr GLint kModes[] = {GL_MODULATE, GL_REPLACE, GL_DECAL};
    return kModes[int(mode)];
}

void ApplyMaterial(const TGLMaterial& m)
{
    ApplyFace(GL_FRONT, m.FrontProperties);
    ApplyFace(GL_BACK, m.BackProperties);
    ApplyBlending(m.BlendingMode);
    Enable(GL_CULL_FACE, m.FaceCulling == TGLFaceCulling::Cull);
    glPolygonMode(GL_FRONT_AND_BACK, ToGL(m.PolygonMode));
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, m.TwoSidedLighting ? 1 : 0);
}

const TGLMaterial& MaterialOf(const TGLBaseSceneObject& node, const TGLMaterialLibrary& library)
{
    if (!node.Material.LibMaterialName.isEmpty())
        if (const TGLMaterial* m = library.Find(node.Material.LibMaterialName))
            return *m;
    return node.Material;
}

// --- triangles and lines

// Draws triangles with normals; a texture id of 0 draws them untextured.
void DrawTriangles(const TGLGeometry& g, GLuint texture, TGLTextureMode mode)
{
    const std::size_t n = g.TrianglePositions.size();
    glEnable(GL_LIGHTING);
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, g.TrianglePositions.data());
    if (g.TriangleNormals.size() == n) {
        glEnableClientState(GL_NORMAL_ARRAY);
        glNormalPointer(GL_FLOAT, 0, g.TriangleNormals.data());
    }
    const bool coloured = g.TriangleColors.size() == n;
    Enable(GL_COLOR_MATERIAL, coloured);
    if (coloured) {
        glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
        glEnableClientState(GL_COLOR_ARRAY);
        glColorPointer(4, GL_FLOAT, 0, g.TriangleColors.data());
    }
    Enable(GL_TEXTURE_2D, texture != 0);
    Enable(GL_ALPHA_TEST, texture != 0);
    if (texture) {
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, ToGL(mode));
        glAlphaFunc(GL_GREATER, 0.0f);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glTexCoordPointer(2, GL_FLOAT, 0, g.TriangleTexCoords.data());
    }
    glDrawArrays(GL_TRIANGLES, 0, GLsizei(n));
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
}

struct TLineStyle {
    QVector4D Color;
    float Width = 1.0f;
    std::uint16_t Pattern = kSolidPattern;
    bool AntiAliased = false;
};

TLineStyle LineStyleOf(const TGLBaseSceneObject& node, const TGLMaterial& material)
{
    if (auto* lines = dynamic_cast<const TGLLines*>(&node))
        return {.Color = lines->LineColor,
                .Width = lines->LineWidth,
                .Pattern = lines->LinePattern,
                .AntiAliased = lines->AntiAliased};
    if (auto* grid = dynamic_cast<const TGLXYZGrid*>(&node))
        return {
            .Color = grid->LineColor, .Width = grid->LineWidth, .AntiAliased = grid->AntiAliased};
    return {.Color = material.FrontProperties.Diffuse};
}

void ApplyLineStyle(const TLineStyle& style)
{
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_ALPHA_TEST);
    glLineWidth(style.Width);
    Enable(GL_LINE_STIPPLE, style.Pattern != kSolidPattern);
    glLineStipple(1, style.Pattern);
    Enable(GL_LINE_SMOOTH, style.AntiAliased);
    if (style.AntiAliased) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
}

void DrawPolyline(const TGLPolyline& line, const QVector4D& color)
{
    const bool coloured = line.Colors.size() == line.Points.size();
    if (coloured) {
        glEnableClientState(GL_COLOR_ARRAY);
        glColorPointer(4, GL_FLOAT, 0, line.Colors.data());
    } else {
        glDisableClientState(GL_COLOR_ARRAY);
        glColor4fv(Rgba(color).data());
    }
    glVertexPointer(3, GL_FLOAT, 0, line.Points.data());
    glDrawArrays(line.Closed ? GL_LINE_LOOP : GL_LINE_STRIP, 0, GLsizei(line.Points.size()));
}

void DrawLines(const TGLGeometry& g, const TLineStyle& style)
{
    ApplyLineStyle(style);
    glEnableClientState(GL_VERTEX_ARRAY);
    for (const TGLPolyline& line : g.Lines)
        DrawPolyline(line, style.Color);
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
}

// --- screen-space nodes

bool IsScreenNode(const TGLBaseSceneObject& node)
{
    return dynamic_cast<const TGLHUDSprite*>(&node) || dynamic_cast<const TGLHUDText*>(&node);
}

QColor Modulated(const QColor& c, const QColor& m)
{
    return QColor::fromRgbF(c.redF() * m.redF(), c.greenF() * m.greenF(), c.blueF() * m.blueF(),
                            c.alphaF() * m.alphaF());
}

Qt::Alignment ToQt(TGLTextAlignment alignment)
{
    static constexpr Qt::AlignmentFlag kFlags[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
    return kFlags[int(alignment)];
}

// The top-left corner of a text box of the size, placed at the anchor (0, 0).
QPointF BoxCorner(const TGLHUDText& text, const QSizeF& size)
{
    static constexpr qreal kFactors[] = {0.0, 0.5, 1.0};
    return {-size.width() * kFactors[int(text.Alignment)],
            -size.height() * kFactors[int(text.Layout)]};
}

void PaintText(QPainter& painter, const TGLHUDText& text, const QPointF& anchor)
{
    if (text.Text.isEmpty())
        return;
    painter.save();
    painter.translate(anchor);
    painter.scale(text.Scale().x(), text.Scale().y());
    painter.setFont(text.Font.ToQFont());
    painter.setPen(Modulated(text.Font.Color, text.ModulateColor));
    const int flags = int(ToQt(text.Alignment));
    const QSizeF size = QFontMetricsF(painter.font(), painter.device())
                            .boundingRect(QRectF(), flags, text.Text)
                            .size();
    painter.drawText(QRectF(BoxCorner(text, size), size), flags, text.Text);
    painter.restore();
}

void PaintSprite(QPainter& painter, const TGLHUDSprite& sprite, const TGLMaterial& material,
                 const QImage* image)
{
    const QRectF rect = sprite.Rect();
    const QRectF box(-rect.width() / 2, -rect.height() / 2, rect.width(), rect.height());
    const QVector4D diffuse = material.FrontProperties.Diffuse;
    painter.save();
    painter.translate(rect.center());
    painter.rotate(-sprite.Rotation); // counter-clockwise on a y-down screen
    painter.setOpacity(diffuse.w());
    if (image)
        painter.drawImage(box, *image);
    else
        painter.fillRect(box, ToColor(diffuse));
    painter.restore();
}

} // namespace

// --- the renderer

class TGLSceneViewer::TRenderer {
public:
    explicit TRenderer(TViewScene& scene) : FScene(scene) {}

    // Draws the 3D scene; answers the visible screen-space nodes in tree order.
    TNodeList RenderScene();
    void PaintScreen(QPainter& painter, const TNodeList& nodes);
    // Frees the GL textures; the context must be current.
    void ReleaseTextures() { FTextures.Clear(DeleteTexture); }

private:
    void SetupFrame();
    void DrawTree(const TGLBaseSceneObject& node, TNodeList& screenNodes);
    void DrawNode(const TGLBaseSceneObject& node);
    GLuint TextureFor(const TGLBaseSceneObject& node, const TGLMaterial& material,
                      const TGLGeometry& g);
    void PaintScreenNode(QPainter& painter, const TGLBaseSceneObject& node);
    void PaintSpriteNode(QPainter& painter, const TGLHUDSprite& sprite);

    TViewScene& FScene;
    QMatrix4x4 FView;
    TNodeTextureCache<GLuint> FTextures;
    TNodeTextureCache<QImage> FSpriteImages;
};

TNodeList TGLSceneViewer::TRenderer::RenderScene()
{
    const QColor background = FScene.Buffer.BackgroundColor;
    glClearColor(background.redF(), background.greenF(), background.blueF(), 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    TNodeList screenNodes;
    if (!FScene.Buffer.Camera)
        return screenNodes;
    TGLStateGuard guard;
    SetupFrame();
    DrawTree(*FScene.GLScene1.Objects(), screenNodes);
    FTextures.DropGone(DeleteTexture);
    return screenNodes;
}

void TGLSceneViewer::TRenderer::SetupFrame()
{
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_NORMALIZE); // nodes may be scaled
    glEnable(GL_MULTISAMPLE);
    glShadeModel(GL_SMOOTH);
    LoadMatrix(GL_PROJECTION, FScene.Buffer.ProjectionMatrix());
    FView = FScene.Buffer.ViewMatrix();
    SetupLights(*FScene.GLScene1.Objects(), FView);
}

void TGLSceneViewer::TRenderer::DrawTree(const TGLBaseSceneObject& node, TNodeList& screenNodes)
{
    if (!node.Visible)
        return;
    if (IsScreenNode(node))
        screenNodes.push_back(&node);
    else
        DrawNode(node);
    for (const TGLBaseSceneObject* child : node.Children())
        DrawTree(*child, screenNodes);
}

void TGLSceneViewer::TRenderer::DrawNode(const TGLBaseSceneObject& node)
{
    const TGLGeometry& g = node.Geometry();
    if (g.Empty())
        return;
    const QMatrix4x4 model = node.AbsoluteMatrix();
    LoadMatrix(GL_MODELVIEW, FView * model);
    // A mirrored frame turns the winding of its faces around.
    glFrontFace(model.determinant() < 0 ? GL_CW : GL_CCW);
    const TGLMaterial& material = MaterialOf(node, FScene.GLMaterialLibrary1);
    ApplyMaterial(material);
    if (!g.TrianglePositions.empty()) {
        const GLuint texture = TextureFor(node, material, g);
        if (material.BlendingMode == TGLBlendingMode::Transparency &&
            material.FaceCulling == TGLFaceCulling::NoCull) {
            // A translucent body seen from all sides: its far faces first, then its near
            // ones over them, whatever the order of its triangles.
            glEnable(GL_CULL_FACE);
            glCullFace(GL_FRONT);
            DrawTriangles(g, texture, material.Texture.TextureMode);
            glCullFace(GL_BACK);
            DrawTriangles(g, texture, material.Texture.TextureMode);
            glDisable(GL_CULL_FACE);
        } else {
            DrawTriangles(g, texture, material.Texture.TextureMode);
        }
    }
    if (!g.Lines.empty())
        DrawLines(g, LineStyleOf(node, material));
}

GLuint TGLSceneViewer::TRenderer::TextureFor(const TGLBaseSceneObject& node,
                                             const TGLMaterial& material, const TGLGeometry& g)
{
    if (!HasImage(material.Texture) || g.TriangleTexCoords.size() != g.TrianglePositions.size())
        return 0;
    return FTextures.Get(node, material.Texture, UploadTexture);
}

void TGLSceneViewer::TRenderer::PaintScreen(QPainter& painter, const TNodeList& nodes)
{
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                           QPainter::SmoothPixmapTransform);
    for (const TGLBaseSceneObject* node : nodes)
        PaintScreenNode(painter, *node);
    FSpriteImages.DropGone([](const QImage&) {});
}

void TGLSceneViewer::TRenderer::PaintScreenNode(QPainter& painter, const TGLBaseSceneObject& node)
{
    if (auto* text = dynamic_cast<const TGLAbsoluteHUDText*>(&node)) {
        // Not drawn while its anchor is behind the eye.
        const auto anchor = FScene.Buffer.WorldToScreen(text->AbsolutePosition().toVector3D());
        if (anchor)
            PaintText(painter, *text, anchor->toPointF());
    } else if (auto* text = dynamic_cast<const TGLHUDText*>(&node)) {
        PaintText(painter, *text, text->Position().toPointF());
    } else if (auto* sprite = dynamic_cast<const TGLHUDSprite*>(&node)) {
        PaintSpriteNode(painter, *sprite);
    }
}

void TGLSceneViewer::TRenderer::PaintSpriteNode(QPainter& painter, const TGLHUDSprite& sprite)
{
    const TGLMaterial& material = MaterialOf(sprite, FScene.GLMaterialLibrary1);
    const QImage* image = nullptr;
    if (HasImage(material.Texture))
        image = &FSpriteImages.Get(sprite, material.Texture,
                                   [](const TGLTexture& t, QImage& out) { out = DisplayImage(t); });
    PaintSprite(painter, sprite, material, image);
}

// --- the widget

TGLSceneViewer::TGLSceneViewer(TViewScene& scene, QWidget* parent)
    : QOpenGLWidget(parent), FScene(scene), FRenderer(std::make_unique<TRenderer>(scene))
{
    setFormat(SurfaceFormat());
    setMouseTracking(true);
}

TGLSceneViewer::~TGLSceneViewer()
{
    // The context dies after this object; it must not call back into it.
    if (context())
        disconnect(context(), nullptr, this, nullptr);
    ReleaseGL();
}

QSurfaceFormat TGLSceneViewer::SurfaceFormat()
{
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setDepthBufferSize(24);
    format.setStencilBufferSize(8);
    format.setSamples(4);
    return format;
}

void TGLSceneViewer::initializeGL()
{
    // A new context comes when the widget moves to another window; the textures
    // of the old one go with it.
    connect(context(), &QOpenGLContext::aboutToBeDestroyed, this, &TGLSceneViewer::ReleaseGL,
            Qt::UniqueConnection);
}

void TGLSceneViewer::ReleaseGL()
{
    makeCurrent();
    FRenderer->ReleaseTextures();
    doneCurrent();
}

void TGLSceneViewer::paintGL()
{
    try {
        Render();
        FLastError.clear();
    } catch (...) {
        ReportRenderError(CurrentExceptionText());
    }
}

void TGLSceneViewer::Render()
{
    const TNodeList screenNodes = FRenderer->RenderScene();
    QPainter painter(this);
    FRenderer->PaintScreen(painter, screenNodes);
    if (OnOverlay)
        OnOverlay(painter);
}

void TGLSceneViewer::ReportRenderError(const QString& text)
{
    // The view repaints often; one report per distinct failure is enough.
    if (text == FLastError)
        return;
    FLastError = text;
    if (OnRenderError)
        OnRenderError(text);
    else
        qWarning("%s", qUtf8Printable(text));
}

void TGLSceneViewer::resizeEvent(QResizeEvent* event)
{
    FScene.Buffer.Width = event->size().width();
    FScene.Buffer.Height = event->size().height();
    QOpenGLWidget::resizeEvent(event);
    if (OnResize)
        OnResize(FScene.Buffer.Width, FScene.Buffer.Height);
}

void TGLSceneViewer::Forward(const TMouseHook& hook, const QMouseEvent& event)
{
    if (!hook)
        return;
    const QPoint p = event.position().toPoint();
    hook({.X = p.x(),
          .Y = p.y(),
          .Button = event.button(),
          .Buttons = event.buttons(),
          .Modifiers = event.modifiers()});
}

void TGLSceneViewer::mousePressEvent(QMouseEvent* event)
{
    Forward(OnMouseDown, *event);
}

void TGLSceneViewer::mouseMoveEvent(QMouseEvent* event)
{
    Forward(OnMouseMove, *event);
}

void TGLSceneViewer::mouseReleaseEvent(QMouseEvent* event)
{
    Forward(OnMouseUp, *event);
}

void TGLSceneViewer::wheelEvent(QWheelEvent* event)
{
    if (!OnMouseWheel)
        return;
    const QPoint p = event->position().toPoint();
    OnMouseWheel({.X = p.x(),
                  .Y = p.y(),
                  .Buttons = event->buttons(),
                  .Modifiers = event->modifiers(),
                  .WheelDelta = event->angleDelta().y()});
}
