#include "app/GLSceneViewer.h"

#include "app/KorvexApplication.h"

#include <QFontMetricsF>
#include <QHash>
#include <QMouseEvent>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QPainter>
#include <QQuaternion>
#include <QTransform>
#include <QWheelEvent>

#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <numbers>
#include <optional>
#include <tuple>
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
    return texture.Enabled && texture.HasImage();
}

// Identifies the texture contents a node was last shown with: a revision names one image.
struct TTextureStamp {
    const TGLTexture* Texture = nullptr;
    std::uint64_t Revision = 0;
    bool TopLeftTransparent = false;
    bool operator==(const TTextureStamp&) const = default;
};

TTextureStamp StampOf(const TGLTexture& texture)
{
    return {&texture, texture.Revision(), texture.TopLeftTransparent};
}

// Names the pixels a texture shows: its image's contents (the cacheKey, the same for every
// QImage that shares the data and changed by any change of the pixels) and whether the
// top-left colour is taken out.
struct TImageKey {
    qint64 CacheKey = 0;
    bool TopLeftTransparent = false;
    bool operator==(const TImageKey&) const = default;
};

struct TImageKeyHash {
    std::size_t operator()(const TImageKey& k) const
    {
        return std::hash<qint64>()(k.CacheKey) ^ std::size_t(k.TopLeftTransparent);
    }
};

TImageKey ImageKeyOf(const QImage& image, const TGLTexture& texture)
{
    return {image.cacheKey(), texture.TopLeftTransparent};
}

void DeleteTexture(GLuint id);

// GL textures of node images, one per distinct image however many nodes show it: a node
// whose texture takes a new revision of the same image takes the texture it had, and a node
// showing an image another node shows takes that one's texture. A texture is deleted at the
// end of the frame in which the last node showing its image went or turned to another
// image, so nodes replaced by new ones showing the same images (an undo) upload nothing.
class TSharedTextures {
public:
    // The texture of the node's image; upload(texture, id) fills a new texture id when no
    // node showed the image yet.
    template <class Upload>
    GLuint Get(const TGLBaseSceneObject& node, const TGLTexture& texture, Upload upload)
    {
        TUse& use = FNodes[node.Serial()];
        const TTextureStamp stamp = StampOf(texture);
        if (use.Shown && use.Stamp == stamp)
            return use.Shown->Id;
        const auto [entry, fresh] = FEntries.try_emplace(ImageKeyOf(texture.Image(), texture));
        if (fresh) {
            upload(texture, entry->second.Id);
            ++FUploads;
        }
        ++entry->second.Users;
        if (use.Shown)
            --use.Shown->Users;
        use = {stamp, &entry->second};
        return entry->second.Id;
    }
    // The node shows no image of these textures any more.
    void Forget(const TGLBaseSceneObject& node)
    {
        if (FNodes.empty())
            return;
        if (const auto it = FNodes.find(node.Serial()); it != FNodes.end()) {
            if (it->second.Shown)
                --it->second.Shown->Users;
            FNodes.erase(it);
        }
    }
    // Forgets the nodes that are gone and deletes the textures no node shows.
    void DropUnused()
    {
        std::erase_if(FNodes, [](auto& item) {
            if (TGLBaseSceneObject::FindBySerial(item.first))
                return false;
            if (item.second.Shown)
                --item.second.Shown->Users;
            return true;
        });
        std::erase_if(FEntries, [](const auto& item) {
            if (item.second.Users > 0)
                return false;
            DeleteTexture(item.second.Id);
            return true;
        });
    }
    void Clear()
    {
        for (const auto& item : FEntries)
            DeleteTexture(item.second.Id);
        FEntries.clear();
        FNodes.clear();
    }
    // How many textures were uploaded so far.
    int Uploads() const { return FUploads; }

private:
    struct TEntry {
        GLuint Id = 0;
        int Users = 0;
    };
    struct TUse {
        TTextureStamp Stamp;
        TEntry* Shown = nullptr;
    };
    std::unordered_map<TImageKey, TEntry, TImageKeyHash> FEntries;
    std::unordered_map<std::uint64_t, TUse> FNodes;
    int FUploads = 0;
};

// The image as a texture of this context may hold it: scaled down, keeping its shape, when
// it is larger than the largest texture.
QImage WithinTextureSize(const QImage& image)
{
    GLint largest = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
    if (largest <= 0 || (image.width() <= largest && image.height() <= largest))
        return image;
    return image.scaled(largest, largest, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

void NewTexture(const QImage& rgba, GLuint& id)
{
    if (!id)
        glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, rgba.width(), rgba.height(), 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, rgba.constBits());
}

// The texture of a textured body: its image's colours and opacities as they are, the rows
// from the bottom (as GL counts them).
void UploadTexture(const TGLTexture& texture, GLuint& id)
{
    NewTexture(WithinTextureSize(DisplayImage(texture))
                   .convertToFormat(QImage::Format_RGBA8888)
                   .mirrored(),
               id);
}

// The texture of a sprite too large for the texture pages: premultiplied as the pages are,
// the rows from the top.
void UploadSpriteTexture(const TGLTexture& texture, GLuint& id)
{
    NewTexture(WithinTextureSize(DisplayImage(texture))
                   .convertToFormat(QImage::Format_RGBA8888_Premultiplied),
               id);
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

// --- GL state, set only when it changes

// The fixed-function state the renderer touches, as last set within this frame. A frame
// starts with everything unknown: the first request of each piece of state issues it.
class TStateCache {
public:
    void Reset() { *this = TStateCache(); }

    void Set(GLenum capability, bool on)
    {
        const int slot = Slot(capability);
        if (FCaps[slot] == int(on))
            return;
        FCaps[slot] = int(on);
        Enable(capability, on);
    }
    void DepthMask(bool on)
    {
        if (Change(FDepthMask, int(on)))
            glDepthMask(on ? GL_TRUE : GL_FALSE);
    }
    void BlendFunc(GLenum src, GLenum dst)
    {
        const bool srcChanged = Change(FBlendSrc, int(src));
        const bool dstChanged = Change(FBlendDst, int(dst));
        if (srcChanged || dstChanged)
            glBlendFunc(src, dst);
    }
    void CullFace(GLenum face)
    {
        if (Change(FCullFace, int(face)))
            glCullFace(face);
    }
    void FrontFace(GLenum mode)
    {
        if (Change(FFrontFace, int(mode)))
            glFrontFace(mode);
    }
    void PolygonMode(GLenum mode)
    {
        if (Change(FPolygonMode, int(mode)))
            glPolygonMode(GL_FRONT_AND_BACK, mode);
    }
    void TwoSided(bool on)
    {
        if (Change(FTwoSided, int(on)))
            glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, on ? 1 : 0);
    }
    void LineWidth(float width)
    {
        if (FLineWidth != width) {
            FLineWidth = width;
            glLineWidth(width);
        }
    }
    void LineStipple(std::uint16_t pattern)
    {
        if (Change(FStipple, int(pattern)))
            glLineStipple(1, pattern);
    }
    void Material(GLenum face, const TGLFaceProperties& p)
    {
        std::optional<TGLFaceProperties>& known = face == GL_FRONT ? FFront : FBack;
        if (known && Same(*known, p))
            return;
        known = p;
        ApplyFace(face, p);
    }
    // Colour tracking overwrites the material's ambient and diffuse colours.
    void ForgetMaterials()
    {
        FFront.reset();
        FBack.reset();
    }
    void ModelView(const QMatrix4x4& m)
    {
        if (FModelViewKnown && FModelView == m)
            return;
        FModelView = m;
        FModelViewKnown = true;
        LoadMatrix(GL_MODELVIEW, m);
    }
    void ForgetModelView() { FModelViewKnown = false; }

private:
    static constexpr GLenum kCapabilities[] = {GL_BLEND,          GL_CULL_FACE,  GL_LIGHTING,
                                               GL_COLOR_MATERIAL, GL_TEXTURE_2D, GL_ALPHA_TEST,
                                               GL_LINE_STIPPLE,   GL_LINE_SMOOTH};
    static int Slot(GLenum capability)
    {
        for (int i = 0; i < int(std::size(kCapabilities)); ++i)
            if (kCapabilities[i] == capability)
                return i;
        Q_UNREACHABLE();
        return 0;
    }
    static bool Change(int& field, int value)
    {
        if (field == value)
            return false;
        field = value;
        return true;
    }
    static bool Same(const TGLFaceProperties& a, const TGLFaceProperties& b)
    {
        return a.Diffuse == b.Diffuse && a.Ambient == b.Ambient && a.Specular == b.Specular &&
               a.Emission == b.Emission && a.Shininess == b.Shininess;
    }

    std::array<int, std::size(kCapabilities)> FCaps{-1, -1, -1, -1, -1, -1, -1, -1};
    int FDepthMask = -1;
    int FBlendSrc = -1;
    int FBlendDst = -1;
    int FCullFace = -1;
    int FFrontFace = -1;
    int FPolygonMode = -1;
    int FTwoSided = -1;
    int FStipple = -1;
    float FLineWidth = -1.0f;
    std::optional<TGLFaceProperties> FFront;
    std::optional<TGLFaceProperties> FBack;
    QMatrix4x4 FModelView;
    bool FModelViewKnown = false;
};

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

void ApplyBlending(TStateCache& state, TGLBlendingMode mode)
{
    const bool blend = mode != TGLBlendingMode::Opaque;
    state.Set(GL_BLEND, blend);
    // Translucent faces must not hide what is drawn behind them later.
    state.DepthMask(!blend);
    state.BlendFunc(GL_SRC_ALPHA,
                    mode == TGLBlendingMode::Additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
}

void ApplyMaterial(TStateCache& state, const TGLMaterial& m)
{
    state.Material(GL_FRONT, m.FrontProperties);
    state.Material(GL_BACK, m.BackProperties);
    ApplyBlending(state, m.BlendingMode);
    state.Set(GL_CULL_FACE, m.FaceCulling == TGLFaceCulling::Cull);
    state.PolygonMode(ToGL(m.PolygonMode));
    state.TwoSided(m.TwoSidedLighting);
}

const TGLMaterial& MaterialOf(const TGLBaseSceneObject& node, const TGLMaterialLibrary& library)
{
    if (!node.Material().LibMaterialName.isEmpty())
        if (const TGLMaterial* m = library.Find(node.Material().LibMaterialName))
            return *m;
    return node.Material();
}

bool Translucent(const TGLMaterial& m)
{
    return m.BlendingMode != TGLBlendingMode::Opaque;
}

// --- triangle meshes in GL buffers

// Triangles uploaded once per build of their geometry: the arrays one after another in
// one vertex buffer, optionally drawn through an index buffer.
struct TGpuMesh {
    GLuint Vertices = 0;
    GLuint Indices = 0; // 0: drawn as the arrays stand
    GLsizei Count = 0;  // vertices, or indices when indexed
    std::uintptr_t NormalsAt = 0, ColorsAt = 0, TexCoordsAt = 0;
    bool Normals = false, Colors = false, TexCoords = false;
    int Stamp = -1;
};

// Uploads triangle arrays; with `indexed` the equal vertices are stored once.
void UploadMesh(QOpenGLFunctions& gl, const TGLGeometry& g, bool indexed, TGpuMesh& mesh)
{
    const std::size_t n = g.TrianglePositions.size();
    std::vector<QVector3D> positions, normals;
    std::vector<QVector4D> colors;
    std::vector<QVector2D> texCoords;
    std::vector<GLuint> indices;
    const bool hasNormals = g.TriangleNormals.size() == n;
    const bool hasColors = g.TriangleColors.size() == n;
    const bool hasTexCoords = g.TriangleTexCoords.size() == n;
    if (indexed) {
        struct TKey {
            std::array<float, 12> V;
            bool operator==(const TKey&) const = default;
        };
        struct THash {
            std::size_t operator()(const TKey& k) const
            {
                return qHashBits(k.V.data(), sizeof(float) * k.V.size());
            }
        };
        std::unordered_map<TKey, GLuint, THash> seen;
        for (std::size_t i = 0; i < n; ++i) {
            const QVector3D p = g.TrianglePositions[i];
            const QVector3D nm = hasNormals ? g.TriangleNormals[i] : QVector3D();
            const QVector2D t = hasTexCoords ? g.TriangleTexCoords[i] : QVector2D();
            const QVector4D c = hasColors ? g.TriangleColors[i] : QVector4D();
            const TKey key{{p.x(), p.y(), p.z(), nm.x(), nm.y(), nm.z(), t.x(), t.y(), c.x(), c.y(),
                            c.z(), c.w()}};
            const auto [at, added] = seen.try_emplace(key, GLuint(positions.size()));
            if (added) {
                positions.push_back(p);
                normals.push_back(nm);
                texCoords.push_back(t);
                colors.push_back(c);
            }
            indices.push_back(at->second);
        }
    }
    const auto& pos = indexed ? positions : g.TrianglePositions;
    const std::size_t vertices = pos.size();
    const std::size_t posBytes = vertices * sizeof(QVector3D);
    const std::size_t normalBytes = hasNormals ? vertices * sizeof(QVector3D) : 0;
    const std::size_t colorBytes = hasColors ? vertices * sizeof(QVector4D) : 0;
    const std::size_t texBytes = hasTexCoords ? vertices * sizeof(QVector2D) : 0;
    if (!mesh.Vertices)
        gl.glGenBuffers(1, &mesh.Vertices);
    gl.glBindBuffer(GL_ARRAY_BUFFER, mesh.Vertices);
    gl.glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(posBytes + normalBytes + colorBytes + texBytes),
                    nullptr, GL_STATIC_DRAW);
    std::uintptr_t at = 0;
    auto put = [&](const void* data, std::size_t bytes) {
        const std::uintptr_t start = at;
        if (bytes)
            gl.glBufferSubData(GL_ARRAY_BUFFER, GLintptr(at), GLsizeiptr(bytes), data);
        at += bytes;
        return start;
    };
    put(pos.data(), posBytes);
    mesh.NormalsAt = put(indexed ? normals.data() : g.TriangleNormals.data(), normalBytes);
    mesh.ColorsAt = put(indexed ? colors.data() : g.TriangleColors.data(), colorBytes);
    mesh.TexCoordsAt = put(indexed ? texCoords.data() : g.TriangleTexCoords.data(), texBytes);
    gl.glBindBuffer(GL_ARRAY_BUFFER, 0);
    mesh.Normals = hasNormals;
    mesh.Colors = hasColors;
    mesh.TexCoords = hasTexCoords;
    if (indexed) {
        if (!mesh.Indices)
            gl.glGenBuffers(1, &mesh.Indices);
        gl.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.Indices);
        gl.glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(GLuint)),
                        indices.data(), GL_STATIC_DRAW);
        gl.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
        mesh.Count = GLsizei(indices.size());
    } else {
        mesh.Count = GLsizei(n);
    }
}

void DeleteMesh(QOpenGLFunctions& gl, TGpuMesh& mesh)
{
    if (mesh.Vertices)
        gl.glDeleteBuffers(1, &mesh.Vertices);
    if (mesh.Indices)
        gl.glDeleteBuffers(1, &mesh.Indices);
    mesh = TGpuMesh();
}

// Draws a mesh lit; a texture id of 0 draws it untextured.
void DrawMesh(QOpenGLFunctions& gl, TStateCache& state, const TGpuMesh& mesh, GLuint texture,
              TGLTextureMode mode)
{
    state.Set(GL_LIGHTING, true);
    gl.glBindBuffer(GL_ARRAY_BUFFER, mesh.Vertices);
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, nullptr);
    if (mesh.Normals) {
        glEnableClientState(GL_NORMAL_ARRAY);
        glNormalPointer(GL_FLOAT, 0, reinterpret_cast<const void*>(mesh.NormalsAt));
    }
    state.Set(GL_COLOR_MATERIAL, mesh.Colors);
    if (mesh.Colors) {
        glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
        glEnableClientState(GL_COLOR_ARRAY);
        glColorPointer(4, GL_FLOAT, 0, reinterpret_cast<const void*>(mesh.ColorsAt));
    }
    const bool textured = texture != 0 && mesh.TexCoords;
    state.Set(GL_TEXTURE_2D, textured);
    state.Set(GL_ALPHA_TEST, textured);
    if (textured) {
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, ToGL(mode));
        glAlphaFunc(GL_GREATER, 0.0f);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glTexCoordPointer(2, GL_FLOAT, 0, reinterpret_cast<const void*>(mesh.TexCoordsAt));
    }
    if (mesh.Indices) {
        gl.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.Indices);
        glDrawElements(GL_TRIANGLES, mesh.Count, GL_UNSIGNED_INT, nullptr);
        gl.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    } else {
        glDrawArrays(GL_TRIANGLES, 0, mesh.Count);
    }
    if (mesh.Normals)
        glDisableClientState(GL_NORMAL_ARRAY);
    if (mesh.Colors) {
        // Colour tracking is on for this draw only. Left on, it would keep the next body's
        // material from taking its ambient and diffuse colours, and that body would show
        // the material set before it (a filled graph's orange on a grey point behind it).
        glDisableClientState(GL_COLOR_ARRAY);
        state.Set(GL_COLOR_MATERIAL, false);
        state.ForgetMaterials();
    }
    if (textured)
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    gl.glBindBuffer(GL_ARRAY_BUFFER, 0);
}

// --- spheres by their size on the screen

// A sphere's mesh is built ring by ring from its -y pole to its +y pole, and the faces of a
// ring all face the same way for an eye on that axis. A translucent sphere turned so that
// its +y pole faces the eye draws its far faces before its near ones in a single draw,
// which two culled draws (far faces, then near ones) would otherwise do. Being round, the
// sphere looks the same turned; a frame that stretches it keeps the two draws.

// How far a frame's axes may differ in length or direction (relative) and still count
// as keeping a sphere round.
constexpr float kRoundFrameTolerance = 1e-3f;
// The eye must stand this far outside the sphere (in radii) to turn it towards the eye.
constexpr float kEyeClearance = 1.01f;

// A sphere's outline may leave its true circle by this many pixels.
constexpr float kSphereTolerance = 0.25f;
// Fewer rings than these shade visibly coarser, however small the sphere.
constexpr int kMinSphereSlices = 8;
constexpr int kMinSphereStacks = 6;

// The slices and stacks that draw a sphere of this radius in pixels as well as its own
// (finer) ones would; its own when the radius is unknown or large.
std::pair<int, int> SphereDetail(const TGLSphere& sphere, float pixels)
{
    const int slices = sphere.Slices();
    const int stacks = sphere.Stacks();
    if (!(pixels > kSphereTolerance) || !std::isfinite(pixels))
        return {std::min(slices, kMinSphereSlices), std::min(stacks, kMinSphereStacks)};
    // A chord over the angle 2a leaves the circle by r (1 - cos a).
    const float a = std::acos(1.0f - kSphereTolerance / pixels);
    const int needSlices = int(std::ceil(std::numbers::pi_v<float> / a));
    const int needStacks = int(std::ceil(std::numbers::pi_v<float> / (2.0f * a)));
    return {std::clamp(needSlices, std::min(slices, kMinSphereSlices), slices),
            std::clamp(needStacks, std::min(stacks, kMinSphereStacks), stacks)};
}

// --- lines, gathered by style and drawn one call per style

struct TLineStyle {
    float Width = 1.0f;
    std::uint16_t Pattern = kSolidPattern;
    bool AntiAliased = false;
    TGLBlendingMode Blending = TGLBlendingMode::Opaque;
    bool operator==(const TLineStyle&) const = default;
};

// The lines of one style in scene coordinates: segment pairs when solid; dashed lines
// keep their runs (Runs: first vertex, count), so each dash pattern starts at its run.
struct TLineBatch {
    TLineStyle Style;
    std::vector<QVector3D> Points;
    std::vector<QVector4D> Colors;
    std::vector<std::pair<GLint, GLsizei>> Runs;
};

QVector4D LineColorOf(const TGLBaseSceneObject& node, const TGLMaterial& material)
{
    if (auto* lines = dynamic_cast<const TGLLines*>(&node))
        return lines->LineColor;
    if (auto* grid = dynamic_cast<const TGLXYZGrid*>(&node))
        return grid->LineColor;
    return material.FrontProperties.Diffuse;
}

TLineStyle LineStyleOf(const TGLBaseSceneObject& node, const TGLMaterial& material)
{
    TLineStyle style{.Blending = material.BlendingMode};
    if (auto* lines = dynamic_cast<const TGLLines*>(&node)) {
        style.Width = lines->LineWidth;
        style.Pattern = lines->LinePattern;
        style.AntiAliased = lines->AntiAliased;
    } else if (auto* grid = dynamic_cast<const TGLXYZGrid*>(&node)) {
        style.Width = grid->LineWidth;
        style.AntiAliased = grid->AntiAliased;
    }
    return style;
}

void AddPolyline(TLineBatch& batch, const TGLPolyline& line, const QVector4D& color,
                 const QMatrix4x4& model, bool identity)
{
    const std::size_t n = line.Points.size();
    if (n < 2)
        return;
    const bool coloured = line.Colors.size() == n;
    auto point = [&](std::size_t i) {
        return identity ? line.Points[i] : model.map(line.Points[i]);
    };
    auto colour = [&](std::size_t i) { return coloured ? line.Colors[i] : color; };
    const std::size_t end = line.Closed ? n + 1 : n;
    if (batch.Style.Pattern == kSolidPattern) {
        for (std::size_t i = 1; i < end; ++i) {
            batch.Points.push_back(point(i - 1));
            batch.Colors.push_back(colour(i - 1));
            batch.Points.push_back(point(i % n));
            batch.Colors.push_back(colour(i % n));
        }
        return;
    }
    const GLint first = GLint(batch.Points.size());
    for (std::size_t i = 0; i < end; ++i) {
        batch.Points.push_back(point(i % n));
        batch.Colors.push_back(colour(i % n));
    }
    batch.Runs.emplace_back(first, GLsizei(end));
}

void DrawLineBatch(TStateCache& state, const TLineBatch& batch)
{
    if (batch.Points.empty())
        return;
    const TLineStyle& style = batch.Style;
    ApplyBlending(state, style.Blending);
    state.Set(GL_LIGHTING, false);
    state.Set(GL_TEXTURE_2D, false);
    state.Set(GL_ALPHA_TEST, false);
    state.Set(GL_COLOR_MATERIAL, false);
    state.LineWidth(style.Width);
    state.Set(GL_LINE_STIPPLE, style.Pattern != kSolidPattern);
    if (style.Pattern != kSolidPattern)
        state.LineStipple(style.Pattern);
    state.Set(GL_LINE_SMOOTH, style.AntiAliased);
    if (style.AntiAliased) {
        state.Set(GL_BLEND, true);
        state.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, batch.Points.data());
    glColorPointer(4, GL_FLOAT, 0, batch.Colors.data());
    if (style.Pattern == kSolidPattern)
        glDrawArrays(GL_LINES, 0, GLsizei(batch.Points.size()));
    else
        for (const auto& [first, count] : batch.Runs)
            glDrawArrays(GL_LINE_STRIP, first, count);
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

// A sprite without an image: a rectangle of its colour.
void PaintSprite(QPainter& painter, const TGLHUDSprite& sprite, const TGLMaterial& material)
{
    const QRectF rect = sprite.Rect();
    const QRectF box(-rect.width() / 2, -rect.height() / 2, rect.width(), rect.height());
    const QVector4D diffuse = material.FrontProperties.Diffuse;
    painter.save();
    painter.translate(rect.center());
    painter.rotate(-sprite.Rotation); // counter-clockwise on a y-down screen
    painter.setOpacity(diffuse.w());
    painter.fillRect(box, ToColor(diffuse));
    painter.restore();
}

void OpenPainter(QOpenGLWidget& widget, std::optional<QPainter>& painter)
{
    painter.emplace(&widget);
    painter->setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                            QPainter::SmoothPixmapTransform);
}

// --- sprite images in texture pages

// The images of the screen sprites packed into textures (the pages of the atlas), so a run
// of sprites on one page is one draw. An image is stored once however many sprites show
// it (images are told apart by their pixels; an image already stored is known again by its
// cacheKey without being looked at), and only its visible part is stored (and drawn):
// smooth sampling outside it would read transparent pixels only. An image larger than the
// pages take (kLargestImage) is known by its size, before anything is made of it, and left
// to be drawn otherwise. Each part keeps a border of its own edge pixels, so filtering at
// its edges samples it as a texture of its own would (clamped). An image whose pixels are
// one colour at different opacities (a text) is stored as its opacity alone, a byte a
// texel, on a page of such masks, and drawn in its colour; other images keep their four
// bytes on colour pages.
// Pages are as wide as textures may be (up to kPageWidth) and grow in height as they fill,
// keeping what they hold; a full page of the largest height is followed by another. An
// image no sprite shows any more stays (a sprite may show it again) until the atlas is
// short of room while such images take much of it: then the pages are packed anew with
// the images still shown, copied from the pages themselves. A label's own image can be
// painted again, so it is let go once its copy is in a page. Growing and packing copy the
// texels from texture to texture where the context can (OpenGL 4.3 or ARB_copy_image);
// otherwise they read the pages back, which a software renderer does slowly (tens of
// nanoseconds a texel: a page of thousands of names took a second to grow).
class TSpriteAtlas {
public:
    enum class TFormat { Colour, Mask };
    struct TEntry {
        int Page = -1;
        QRect Slot; // the stored part with its border, in texels
        // The part of the image that is stored, at Slot's top-left + (1, 1): its visible
        // pixels with a margin of one transparent pixel where the image has one; empty
        // for an image without a visible pixel.
        QRect Part;
        QSize Image; // the whole image
        // A mask's colour (opaque); white for an image stored with its colours.
        QRgb Colour = 0xffffffff;
    };

    static constexpr int kPageWidth = 4096;
    static constexpr int kFirstHeight = 256;
    static constexpr int kLargestImage = 512;

    // Makes sure the image of every sprite that has one is in a page, but for images too
    // large for the atlas: those sprites are drawn otherwise (Find answers null).
    // A sprite whose texture keeps its revision is not looked at again.
    void Prepare(const std::vector<const TGLHUDSprite*>& sprites,
                 const TGLMaterialLibrary& library);
    const TEntry* Find(const TGLHUDSprite& sprite) const
    {
        const auto it = FSprites.find(sprite.Serial());
        return it == FSprites.end() || !it->second.Image ? nullptr : &it->second.Image->Entry;
    }
    GLuint Texture(int page) const { return FPages[std::size_t(page)].Texture; }
    QSize PageSize(int page) const { return {FPageWidth, FPages[std::size_t(page)].Height}; }
    // How many images were stored so far (moves when the pages are packed anew not counted).
    int Stored() const { return FStored; }
    void Release();
    // Whether pages may be copied between textures where the context can.
    void SetCopies(bool allowed)
    {
        FCopiesAllowed = allowed;
        FCopyImage.reset();
    }

private:
    // The pixels of an image as stored (hashed).
    struct TPixelsKey {
        quint64 A = 0, B = 0;
        int Width = 0, Height = 0;
        bool operator==(const TPixelsKey&) const = default;
    };
    struct TPixelsHash {
        std::size_t operator()(const TPixelsKey& k) const { return std::size_t(k.A); }
    };
    // The images known to show a stored image's pixels, the latest kKnownImages of them (a
    // label painted again brings a new image of the same pixels).
    static constexpr std::size_t kKnownImages = 4;
    struct TStored {
        TEntry Entry;
        int Users = 0;
        std::vector<TImageKey> Images;
    };
    struct TUse {
        TTextureStamp Stamp;
        TStored* Image = nullptr; // null: drawn on its own
    };
    struct TPage {
        GLuint Texture = 0;
        TFormat Format = TFormat::Colour;
        int Height = 0;
        // The shelf being filled: its top, its height and the first free column.
        int ShelfTop = 0, ShelfHeight = 0, ShelfX = 0;
    };

    static TPixelsKey KeyOf(const QImage& image);
    // The side of the largest image the pages take.
    int LargestImage() const { return std::min(kLargestImage, FPageWidth - 2); }
    void Show(const TGLHUDSprite& sprite, const TGLTexture& texture);
    // The stored image of the texture's image, stored now when it is new.
    TStored& Stored(const QImage& image, const TGLTexture& texture);
    static void Unuse(TUse& use);
    // Stores the image's visible part.
    void Store(const QImage& whole, TEntry& entry);
    // Room for a slot of the size on the last page of the format, or on a new one.
    void Allocate(TFormat format, QSize size, int& page, QRect& slot);
    int LastPage(TFormat format) const;
    static bool AllocateOn(TPage& page, int width, QSize size, QRect& slot);
    void AddPage(TFormat format, int height);
    // A new texture of the page's format, width and height, holding nothing yet.
    GLuint NewTexture(TFormat format, int height) const;
    void Grow(TPage& page, int height);
    // glCopyImageSubData of this context, or null when it has none.
    using TCopyImage = void(QOPENGLF_APIENTRYP)(GLuint, GLenum, GLint, GLint, GLint, GLint, GLuint,
                                                GLenum, GLint, GLint, GLint, GLint, GLsizei,
                                                GLsizei, GLsizei);
    TCopyImage CopyImage();
    // Packs the images still shown into new pages.
    void Compact();
    static QImage ReadPage(const TPage& page, int width);
    static void Upload(const TPage& page, const QRect& slot, const QImage& bordered);
    // The texels of the stored images: all, and those no sprite shows.
    std::pair<qint64, qint64> UsedAndStaleTexels() const;

    int FPageWidth = 0;
    int FMaxHeight = 0;
    std::optional<TCopyImage> FCopyImage; // looked up once a context
    bool FCopiesAllowed = true;
    std::vector<TPage> FPages;
    std::unordered_map<TPixelsKey, TStored, TPixelsHash> FImages;
    std::unordered_map<TImageKey, TStored*, TImageKeyHash> FKnown;
    std::unordered_map<std::uint64_t, TUse> FSprites;
    int FStored = 0;
};

// The rectangle of the pixels that are not fully transparent, grown by one pixel within
// the image; empty when every pixel is transparent.
QRect VisiblePart(const QImage& premultiplied)
{
    int left = premultiplied.width(), right = -1, top = premultiplied.height(), bottom = -1;
    for (int y = 0; y < premultiplied.height(); ++y) {
        const auto* line = reinterpret_cast<const quint32*>(premultiplied.constScanLine(y));
        for (int x = 0; x < premultiplied.width(); ++x)
            if (line[x] != 0) { // premultiplied: transparent is all zero
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    }
    if (right < 0)
        return {};
    return QRect(QPoint(left - 1, top - 1), QPoint(right + 1, bottom + 1))
        .intersected(premultiplied.rect());
}

// The one colour of a premultiplied image (RGBA8888) whose pixels all show it at some
// opacity, to within the rounding of premultiplying; none for an image of several colours.
std::optional<QRgb> OneColour(const QImage& premultiplied)
{
    // The most opaque pixel tells the colour most exactly.
    std::array<int, 4> strongest{0, 0, 0, 0}; // r, g, b, a
    for (int y = 0; y < premultiplied.height(); ++y) {
        const uchar* line = premultiplied.constScanLine(y);
        for (int x = 0; x < premultiplied.width(); ++x)
            if (line[4 * x + 3] > strongest[3])
                strongest = {line[4 * x], line[4 * x + 1], line[4 * x + 2], line[4 * x + 3]};
    }
    const int a = strongest[3];
    if (a == 0)
        return std::nullopt;
    std::array<int, 3> colour{};
    for (int c = 0; c < 3; ++c)
        colour[std::size_t(c)] = std::min(255, (strongest[std::size_t(c)] * 255 + a / 2) / a);
    for (int y = 0; y < premultiplied.height(); ++y) {
        const uchar* line = premultiplied.constScanLine(y);
        for (int x = 0; x < premultiplied.width(); ++x) {
            const int alpha = line[4 * x + 3];
            for (int c = 0; c < 3; ++c)
                if (std::abs(line[4 * x + c] - (colour[std::size_t(c)] * alpha + 127) / 255) > 1)
                    return std::nullopt;
        }
    }
    return qRgb(colour[0], colour[1], colour[2]);
}

// The opacities of an image (RGBA8888), a byte a pixel.
QImage Opacities(const QImage& premultiplied)
{
    QImage mask(premultiplied.size(), QImage::Format_Grayscale8);
    for (int y = 0; y < premultiplied.height(); ++y) {
        const uchar* from = premultiplied.constScanLine(y);
        uchar* to = mask.scanLine(y);
        for (int x = 0; x < premultiplied.width(); ++x)
            to[x] = from[4 * x + 3];
    }
    return mask;
}

// The image with a border of copies of its edge pixels.
template <class Texel>
QImage Bordered(const QImage& image)
{
    const int w = image.width(), h = image.height();
    QImage bordered(w + 2, h + 2, image.format());
    for (int y = 0; y < h + 2; ++y) {
        const auto* from =
            reinterpret_cast<const Texel*>(image.constScanLine(std::clamp(y - 1, 0, h - 1)));
        auto* to = reinterpret_cast<Texel*>(bordered.scanLine(y));
        for (int x = 0; x < w + 2; ++x)
            to[x] = from[std::clamp(x - 1, 0, w - 1)];
    }
    return bordered;
}

// GL's internal format and its pixel format for a page.
GLint InternalFormat(TSpriteAtlas::TFormat format)
{
    return format == TSpriteAtlas::TFormat::Mask ? GL_INTENSITY8 : GL_RGBA;
}
GLenum PixelFormat(TSpriteAtlas::TFormat format)
{
    return format == TSpriteAtlas::TFormat::Mask ? GL_LUMINANCE : GL_RGBA;
}
QImage::Format ImageFormat(TSpriteAtlas::TFormat format)
{
    return format == TSpriteAtlas::TFormat::Mask ? QImage::Format_Grayscale8
                                                 : QImage::Format_RGBA8888_Premultiplied;
}

void SetAtlasParameters()
{
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

void TSpriteAtlas::Prepare(const std::vector<const TGLHUDSprite*>& sprites,
                           const TGLMaterialLibrary& library)
{
    if (!FPageWidth) {
        GLint largest = kFirstHeight;
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
        FPageWidth = std::clamp(int(largest), kFirstHeight, kPageWidth);
        FMaxHeight = FPageWidth;
    }
    // Sprites that are gone no longer show their images.
    for (auto it = FSprites.begin(); it != FSprites.end();) {
        if (TGLBaseSceneObject::FindBySerial(it->first)) {
            ++it;
            continue;
        }
        Unuse(it->second);
        it = FSprites.erase(it);
    }
    // Rows of images and of pages are whole 32-bit words (QImage's scan lines).
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    for (const TGLHUDSprite* sprite : sprites) {
        const TGLTexture& texture = MaterialOf(*sprite, library).Texture;
        if (texture.Enabled && texture.HasImage()) {
            Show(*sprite, texture);
        } else if (const auto it = FSprites.find(sprite->Serial()); it != FSprites.end()) {
            Unuse(it->second);
            FSprites.erase(it);
        }
    }
}

TSpriteAtlas::TPixelsKey TSpriteAtlas::KeyOf(const QImage& image)
{
    const auto* bits = image.constBits();
    const auto bytes = std::size_t(image.sizeInBytes());
    return {quint64(qHashBits(bits, bytes, 0x5bd1e995u)),
            quint64(qHashBits(bits, bytes, 0x9e3779b9u)), image.width(), image.height()};
}

void TSpriteAtlas::Show(const TGLHUDSprite& sprite, const TGLTexture& texture)
{
    const TTextureStamp stamp = StampOf(texture);
    auto [use, fresh] = FSprites.try_emplace(sprite.Serial());
    if (!fresh && use->second.Stamp == stamp)
        return;
    Unuse(use->second);
    use->second.Stamp = stamp;
    const QImage& image = texture.Image();
    if (image.width() > LargestImage() || image.height() > LargestImage())
        return; // drawn on its own
    TStored& stored = Stored(image, texture);
    ++stored.Users;
    use->second.Image = &stored;
    texture.ReleaseImage();
}

TSpriteAtlas::TStored& TSpriteAtlas::Stored(const QImage& image, const TGLTexture& texture)
{
    const TImageKey known = ImageKeyOf(image, texture);
    if (const auto it = FKnown.find(known); it != FKnown.end())
        return *it->second;
    const QImage whole = (texture.TopLeftTransparent ? WithTopLeftTransparent(image) : image)
                             .convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    const TPixelsKey key = KeyOf(whole);
    auto stored = FImages.find(key);
    if (stored == FImages.end()) {
        TEntry entry;
        Store(whole, entry);
        stored = FImages.emplace(key, TStored{entry, 0, {}}).first;
    }
    std::vector<TImageKey>& images = stored->second.Images;
    if (images.size() == kKnownImages) {
        FKnown.erase(images.front());
        images.erase(images.begin());
    }
    images.push_back(known);
    FKnown.emplace(known, &stored->second);
    return stored->second;
}

void TSpriteAtlas::Unuse(TUse& use)
{
    if (use.Image)
        --use.Image->Users;
    use.Image = nullptr;
}

void TSpriteAtlas::Store(const QImage& whole, TEntry& entry)
{
    entry.Part = VisiblePart(whole);
    entry.Image = whole.size();
    if (entry.Part.isEmpty())
        return;
    const QImage part = whole.copy(entry.Part);
    const std::optional<QRgb> colour = OneColour(part);
    const TFormat format = colour ? TFormat::Mask : TFormat::Colour;
    const QImage bordered = colour ? Bordered<uchar>(Opacities(part)) : Bordered<quint32>(part);
    entry.Colour = colour.value_or(0xffffffff);
    Allocate(format, bordered.size(), entry.Page, entry.Slot);
    Upload(FPages[std::size_t(entry.Page)], entry.Slot, bordered);
    ++FStored;
}

int TSpriteAtlas::LastPage(TFormat format) const
{
    for (int i = int(FPages.size()) - 1; i >= 0; --i)
        if (FPages[std::size_t(i)].Format == format)
            return i;
    return -1;
}

void TSpriteAtlas::Allocate(TFormat format, QSize size, int& page, QRect& slot)
{
    page = LastPage(format);
    if (page < 0) {
        AddPage(format, kFirstHeight);
        page = int(FPages.size()) - 1;
    }
    if (AllocateOn(FPages[std::size_t(page)], FPageWidth, size, slot))
        return;
    // Short of room: pack the images still shown anew when those no sprite shows take a
    // quarter of the room used (so packing costs no more than storing them did); else
    // grow the last page of the format, or start a new one.
    if (const auto [used, stale] = UsedAndStaleTexels(); stale > 0 && stale * 4 >= used) {
        Compact();
        page = LastPage(format);
        if (page < 0) {
            AddPage(format, kFirstHeight);
            page = int(FPages.size()) - 1;
        }
    }
    while (!AllocateOn(FPages[std::size_t(page)], FPageWidth, size, slot)) {
        TPage& last = FPages[std::size_t(page)];
        if (last.Height < FMaxHeight) {
            Grow(last, std::min(last.Height * 2, FMaxHeight));
        } else {
            AddPage(format, kFirstHeight);
            page = int(FPages.size()) - 1;
        }
    }
}

bool TSpriteAtlas::AllocateOn(TPage& page, int width, QSize size, QRect& slot)
{
    if (size.width() > width)
        return false;
    if (page.ShelfX + size.width() > width) {
        page.ShelfTop += page.ShelfHeight;
        page.ShelfX = 0;
        page.ShelfHeight = 0;
    }
    if (page.ShelfTop + size.height() > page.Height)
        return false;
    slot = QRect(QPoint(page.ShelfX, page.ShelfTop), size);
    page.ShelfX += size.width();
    page.ShelfHeight = std::max(page.ShelfHeight, size.height());
    return true;
}

GLuint TSpriteAtlas::NewTexture(TFormat format, int height) const
{
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    SetAtlasParameters();
    glTexImage2D(GL_TEXTURE_2D, 0, InternalFormat(format), FPageWidth, height, 0,
                 PixelFormat(format), GL_UNSIGNED_BYTE, nullptr);
    return texture;
}

void TSpriteAtlas::AddPage(TFormat format, int height)
{
    TPage page;
    page.Format = format;
    page.Height = height;
    page.Texture = NewTexture(format, height);
    FPages.push_back(page);
}

TSpriteAtlas::TCopyImage TSpriteAtlas::CopyImage()
{
    if (!FCopyImage) {
        FCopyImage = nullptr;
        QOpenGLContext* context = QOpenGLContext::currentContext();
        if (FCopiesAllowed && context &&
            (context->format().version() >= qMakePair(4, 3) ||
             context->hasExtension(QByteArrayLiteral("GL_ARB_copy_image"))))
            FCopyImage =
                reinterpret_cast<TCopyImage>(context->getProcAddress("glCopyImageSubData"));
    }
    return *FCopyImage;
}

void TSpriteAtlas::Grow(TPage& page, int height)
{
    if (const TCopyImage copy = CopyImage()) {
        const GLuint grown = NewTexture(page.Format, height);
        copy(page.Texture, GL_TEXTURE_2D, 0, 0, 0, 0, grown, GL_TEXTURE_2D, 0, 0, 0, 0, FPageWidth,
             page.Height, 1);
        DeleteTexture(page.Texture);
        page.Texture = grown;
        page.Height = height;
        return;
    }
    const QImage kept = ReadPage(page, FPageWidth);
    page.Height = height;
    glBindTexture(GL_TEXTURE_2D, page.Texture);
    glTexImage2D(GL_TEXTURE_2D, 0, InternalFormat(page.Format), FPageWidth, height, 0,
                 PixelFormat(page.Format), GL_UNSIGNED_BYTE, nullptr);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kept.width(), kept.height(), PixelFormat(page.Format),
                    GL_UNSIGNED_BYTE, kept.constBits());
}

QImage TSpriteAtlas::ReadPage(const TPage& page, int width)
{
    QImage texels(width, page.Height, ImageFormat(page.Format));
    glBindTexture(GL_TEXTURE_2D, page.Texture);
    glGetTexImage(GL_TEXTURE_2D, 0, PixelFormat(page.Format), GL_UNSIGNED_BYTE, texels.bits());
    return texels;
}

void TSpriteAtlas::Upload(const TPage& page, const QRect& slot, const QImage& bordered)
{
    glBindTexture(GL_TEXTURE_2D, page.Texture);
    glTexSubImage2D(GL_TEXTURE_2D, 0, slot.x(), slot.y(), slot.width(), slot.height(),
                    PixelFormat(page.Format), GL_UNSIGNED_BYTE, bordered.constBits());
}

void TSpriteAtlas::Compact()
{
    // The images still shown, in the order they were stored (so sprites that came one
    // after another stay on one page), copied from the old pages (read back when the
    // context cannot copy between textures).
    const TCopyImage copy = CopyImage();
    const std::vector<TPage> oldPages = FPages;
    std::vector<QImage> old;
    if (!copy)
        for (const TPage& page : FPages)
            old.push_back(ReadPage(page, FPageWidth));
    std::erase_if(FImages, [this](const auto& item) {
        if (item.second.Users > 0)
            return false;
        for (const TImageKey& image : item.second.Images)
            FKnown.erase(image);
        return true;
    });
    std::vector<TEntry*> kept;
    for (auto& [key, stored] : FImages)
        if (stored.Entry.Page >= 0)
            kept.push_back(&stored.Entry);
    std::ranges::sort(kept, [](const TEntry* a, const TEntry* b) {
        return std::tuple(a->Page, a->Slot.y(), a->Slot.x()) <
               std::tuple(b->Page, b->Slot.y(), b->Slot.x());
    });
    FPages.clear();
    for (TEntry* entry : kept) {
        const TPage& from = oldPages[std::size_t(entry->Page)];
        const QRect slot = entry->Slot;
        Allocate(from.Format, slot.size(), entry->Page, entry->Slot);
        const TPage& to = FPages[std::size_t(entry->Page)];
        if (copy)
            copy(from.Texture, GL_TEXTURE_2D, 0, slot.x(), slot.y(), 0, to.Texture, GL_TEXTURE_2D,
                 0, entry->Slot.x(), entry->Slot.y(), 0, slot.width(), slot.height(), 1);
        else
            Upload(to, entry->Slot, old[std::size_t(&from - oldPages.data())].copy(slot));
    }
    for (const TPage& page : oldPages)
        DeleteTexture(page.Texture);
}

std::pair<qint64, qint64> TSpriteAtlas::UsedAndStaleTexels() const
{
    qint64 used = 0, stale = 0;
    for (const auto& [key, stored] : FImages) {
        const qint64 texels = qint64(stored.Entry.Slot.width()) * stored.Entry.Slot.height();
        used += texels;
        stale += stored.Users == 0 ? texels : 0;
    }
    return {used, stale};
}

void TSpriteAtlas::Release()
{
    for (const TPage& page : FPages)
        DeleteTexture(page.Texture);
    FPages.clear();
    FCopyImage.reset();
    FImages.clear();
    FKnown.clear();
    FSprites.clear();
}

// One corner of a sprite quad: window pixel, texel (0..1), premultiplied colour.
struct TSpriteVertex {
    float X, Y, U, V, R, G, B, A;
};

// What a sprite is drawn from: a texture (none: nothing to draw), the texels (0..1) that
// hold the stored part of its image, that part's place in the whole image, and the colour
// the texels are drawn in (a mask's colour; white for an image stored with its colours).
struct TSpriteSource {
    GLuint Texture = 0;
    float U0 = 0, V0 = 0, U1 = 1, V1 = 1;
    QRect Part{0, 0, 1, 1};
    QSize Image{1, 1};
    QRgb Colour = 0xffffffff;
};

// The sprite's image in a page of the atlas.
TSpriteSource AtlasSource(const TSpriteAtlas& atlas, const TSpriteAtlas::TEntry& entry)
{
    if (entry.Page < 0 || entry.Part.isEmpty())
        return {};
    const QSize page = atlas.PageSize(entry.Page);
    const float su = 1.0f / float(page.width()), sv = 1.0f / float(page.height());
    const float u0 = float(entry.Slot.x() + 1) * su, v0 = float(entry.Slot.y() + 1) * sv;
    return {atlas.Texture(entry.Page),
            u0,
            v0,
            u0 + float(entry.Part.width()) * su,
            v0 + float(entry.Part.height()) * sv,
            entry.Part,
            entry.Image,
            entry.Colour};
}

// A texture that holds the sprite's whole image.
TSpriteSource WholeSource(GLuint texture)
{
    TSpriteSource source;
    source.Texture = texture;
    return source;
}

void AddSpriteQuad(std::vector<TSpriteVertex>& quads, const TGLHUDSprite& sprite,
                   const TSpriteSource& source, float opacity)
{
    const QRectF rect = sprite.Rect();
    QTransform place;
    place.translate(rect.center().x(), rect.center().y());
    place.rotate(-sprite.Rotation); // counter-clockwise on a y-down screen
    // Mirrored within its box: each texel goes to the mirrored place.
    place.scale(sprite.MirrorU ? -1 : 1, sprite.MirrorV ? -1 : 1);
    // The stored part's place within the sprite's box, which shows the whole image.
    const qreal kx = rect.width() / source.Image.width();
    const qreal ky = rect.height() / source.Image.height();
    const qreal x0 = -rect.width() / 2 + source.Part.left() * kx;
    const qreal y0 = -rect.height() / 2 + source.Part.top() * ky;
    const qreal x1 = x0 + source.Part.width() * kx, y1 = y0 + source.Part.height() * ky;
    // Premultiplied: a mask's colour at the sprite's opacity; an image's own colours (white).
    const float red = float(qRed(source.Colour)) / 255.0f * opacity;
    const float green = float(qGreen(source.Colour)) / 255.0f * opacity;
    const float blue = float(qBlue(source.Colour)) / 255.0f * opacity;
    auto corner = [&](qreal x, qreal y, float u, float v) {
        const QPointF p = place.map(QPointF(x, y));
        return TSpriteVertex{float(p.x()), float(p.y()), u, v, red, green, blue, opacity};
    };
    const TSpriteVertex a = corner(x0, y0, source.U0, source.V0),
                        b = corner(x1, y0, source.U1, source.V0),
                        c = corner(x1, y1, source.U1, source.V1),
                        d = corner(x0, y1, source.U0, source.V1);
    quads.insert(quads.end(), {a, b, c, a, c, d});
}

// Draws sprite quads from a texture over the picture, as QPainter draws images: smooth,
// premultiplied, at window pixels.
void DrawSpriteQuads(const std::vector<TSpriteVertex>& quads, GLuint texture, QSize window)
{
    TGLStateGuard guard;
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    QMatrix4x4 ortho;
    ortho.ortho(0, float(window.width()), float(window.height()), 0, -1, 1);
    glLoadMatrixf(ortho.constData());
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glDisable(GL_CULL_FACE);
    glDisable(GL_COLOR_MATERIAL);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    // A transparent texel adds nothing: skipping it leaves the same picture.
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GREATER, 0.0f);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glVertexPointer(2, GL_FLOAT, sizeof(TSpriteVertex), &quads[0].X);
    glTexCoordPointer(2, GL_FLOAT, sizeof(TSpriteVertex), &quads[0].U);
    glColorPointer(4, GL_FLOAT, sizeof(TSpriteVertex), &quads[0].R);
    if (!quads.empty())
        glDrawArrays(GL_TRIANGLES, 0, GLsizei(quads.size()));
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}

// --- where the lines waiting to be drawn lie on the window

// A node's lines with more segments than this are known by their bounding box only, so
// testing a body against them stays cheap.
constexpr std::size_t kMaxTestedSegments = 64;

// The window area the waiting lines may touch: a box per line node, and for a node with
// few segments the segments themselves, each widened by its margin. A body whose
// window disc stays clear of all of them cannot share a pixel with any of them.
class TLineCover {
public:
    bool Empty() const { return !FAnywhere && FNodes.empty(); }
    void Clear()
    {
        FAnywhere = false;
        FNodes.clear();
        FSegments.clear();
        FAll = QRectF();
    }
    // Lines of unknown place (behind the eye) may touch anything.
    void AddAnywhere() { FAnywhere = true; }
    // A node's segments (pairs of window points), each reaching margin beyond its line.
    void AddNode(const std::vector<QPointF>& pairs, qreal margin)
    {
        if (pairs.empty())
            return;
        QRectF box(pairs.front(), QSizeF());
        for (const QPointF& p : pairs)
            box = box.united(QRectF(p, QSizeF()));
        box.adjust(-margin, -margin, margin, margin);
        FAll = FNodes.empty() ? box : FAll.united(box);
        const std::size_t segments = pairs.size() / 2;
        const bool exact = segments <= kMaxTestedSegments;
        FNodes.push_back({box, FSegments.size(), exact ? segments : 0, exact});
        if (exact)
            for (std::size_t i = 0; i + 1 < pairs.size(); i += 2)
                FSegments.push_back({pairs[i], pairs[i + 1], margin});
    }
    bool Touches(const QPointF& centre, qreal radius) const
    {
        if (FAnywhere)
            return true;
        const QRectF around(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
        if (FNodes.empty() || !FAll.intersects(around))
            return false;
        for (const TNode& node : FNodes) {
            if (!node.Box.intersects(around))
                continue;
            if (!node.Exact)
                return true;
            for (std::size_t i = node.First; i < node.First + node.Count; ++i)
                if (Near(FSegments[i], centre, radius))
                    return true;
        }
        return false;
    }

private:
    struct TSegment {
        QPointF A, B;
        qreal Margin;
    };
    struct TNode {
        QRectF Box;
        std::size_t First, Count;
        bool Exact;
    };
    static bool Near(const TSegment& s, const QPointF& p, qreal radius)
    {
        const QPointF d = s.B - s.A;
        const qreal length2 = QPointF::dotProduct(d, d);
        const qreal t =
            length2 > 0 ? std::clamp(QPointF::dotProduct(p - s.A, d) / length2, 0.0, 1.0) : 0.0;
        const QPointF off = p - (s.A + t * d);
        const qreal reach = radius + s.Margin;
        return QPointF::dotProduct(off, off) < reach * reach;
    }

    bool FAnywhere = false;
    QRectF FAll; // the union of the nodes' boxes
    std::vector<TNode> FNodes;
    std::vector<TSegment> FSegments;
};

} // namespace

// --- the renderer

// Pixels a body's edge may reach beyond its bounding ball (smoothing, multisampling).
constexpr qreal kBodyMargin = 2;

// Draws the scene in tree order, except that lines wait and are drawn together, one call
// per line style: before the next translucent body that may cover them on the screen
// (so it tints them as it did when drawn in order), or at the end. Opaque bodies and
// lines hide each other by depth whatever their order. Bodies stay in GL buffers until
// their geometry is built again; spheres share one buffer per detail, chosen by their
// size on the screen.
class TGLSceneViewer::TRenderer {
public:
    explicit TRenderer(TViewScene& scene) : FScene(scene) {}

    // Draws the 3D scene; answers the visible screen-space nodes in tree order.
    TNodeList RenderScene();
    // Paints the screen-space nodes over it: runs of sprites from the atlas or from the
    // texture of an image too large for it, the rest with a painter, opened on the widget
    // when first needed.
    void PaintScreen(QOpenGLWidget& widget, const TNodeList& nodes,
                     std::optional<QPainter>& painter);
    // Frees the GL objects; the context must be current.
    void ReleaseGL();
    int SpriteImagesStored() const { return FAtlas.Stored(); }
    int TexturesUploaded() const
    {
        return FTextures.Uploads() + FSpriteTextures.Uploads() + FAtlas.Stored();
    }
    void SetTextureCopies(bool allowed) { FAtlas.SetCopies(allowed); }

private:
    enum class TKind { Opaque, Translucent, Lines };
    struct TItem {
        TKind Kind;
        const TGLBaseSceneObject* Node;
        QMatrix4x4 Model;
        const TGLMaterial* Material;
        const TGLSphere* Sphere; // drawn from the shared sphere buffers
    };

    void SetupFrame();
    void Collect(const TGLBaseSceneObject& node, const QMatrix4x4& parent, TNodeList& screenNodes);
    void AddLines(const TGLBaseSceneObject& node, const QMatrix4x4& model,
                  const TGLMaterial& material, const TGLGeometry& g);
    void DrawBody(const TItem& body);
    void FlushLines();
    // The window disc a body may cover, as its centre and radius (null when unknown:
    // anywhere).
    std::optional<std::pair<QPointF, qreal>> ScreenBounds(const TItem& body) const;
    std::optional<QPointF> ToWindow(const QVector3D& world) const;
    const TGpuMesh& SphereMesh(const TGLSphere& sphere, const QMatrix4x4& modelView);
    // The sphere's model-view matrix (of the unit sphere) turned so that its +y pole faces
    // the eye; null when the frame does not keep it round or the eye is (nearly) inside.
    std::optional<QMatrix4x4> FacingEye(const QMatrix4x4& modelView) const;
    const TGpuMesh& NodeMesh(const TGLBaseSceneObject& node, const TGLGeometry& g);
    GLuint TextureFor(const TGLBaseSceneObject& node, const TGLMaterial& material);
    void DropGone();
    // A sprite's texture; null for a node drawn with the painter.
    std::optional<TSpriteSource> SpriteSource(const TGLBaseSceneObject& node);
    void PaintScreenNode(QPainter& painter, const TGLBaseSceneObject& node);
    void PaintSpriteNode(QPainter& painter, const TGLHUDSprite& sprite);

    TViewScene& FScene;
    QOpenGLFunctions* FGL = nullptr;
    QMatrix4x4 FView;
    QMatrix4x4 FProjection;
    TStateCache FState;
    std::vector<TItem> FItems;
    std::vector<TLineBatch> FLines;
    // Where the waiting lines lie on the window.
    TLineCover FWaiting;
    std::vector<QPointF> FWindowPairs; // scratch of AddLines
    std::unordered_map<std::uint64_t, TGpuMesh> FMeshes;
    std::map<std::pair<int, int>, TGpuMesh> FSpheres;
    // The textures of textured bodies, and of sprites too large for the atlas.
    TSharedTextures FTextures;
    TSharedTextures FSpriteTextures;
    TSpriteAtlas FAtlas;
};

TNodeList TGLSceneViewer::TRenderer::RenderScene()
{
    const QColor background = FScene.Buffer.BackgroundColor;
    glClearColor(background.redF(), background.greenF(), background.blueF(), 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    TNodeList screenNodes;
    if (!FScene.Buffer.Camera)
        return screenNodes;
    FGL = QOpenGLContext::currentContext()->functions();
    TGLStateGuard guard;
    SetupFrame();
    FItems.clear();
    FLines.clear();
    FWaiting.Clear();
    Collect(*FScene.GLScene1.Objects(), QMatrix4x4(), screenNodes);
    for (const TItem& item : FItems) {
        switch (item.Kind) {
        case TKind::Opaque:
            DrawBody(item);
            break;
        case TKind::Lines:
            AddLines(*item.Node, item.Model, *item.Material, item.Node->Geometry());
            break;
        case TKind::Translucent:
            if (!FWaiting.Empty()) {
                const auto bounds = ScreenBounds(item);
                if (!bounds || FWaiting.Touches(bounds->first, bounds->second))
                    FlushLines();
            }
            DrawBody(item);
            break;
        }
    }
    FlushLines();
    DropGone();
    return screenNodes;
}

void TGLSceneViewer::TRenderer::SetupFrame()
{
    FState.Reset();
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_NORMALIZE); // nodes may be scaled
    glEnable(GL_MULTISAMPLE);
    glShadeModel(GL_SMOOTH);
    FProjection = FScene.Buffer.ProjectionMatrix();
    LoadMatrix(GL_PROJECTION, FProjection);
    FView = FScene.Buffer.ViewMatrix();
    SetupLights(*FScene.GLScene1.Objects(), FView);
    FState.ForgetModelView();
}

void TGLSceneViewer::TRenderer::Collect(const TGLBaseSceneObject& node, const QMatrix4x4& parent,
                                        TNodeList& screenNodes)
{
    if (!node.Visible)
        return;
    const QMatrix4x4 model = parent * node.LocalMatrix();
    if (IsScreenNode(node)) {
        screenNodes.push_back(&node);
    } else {
        const TGLMaterial& material = MaterialOf(node, FScene.GLMaterialLibrary1);
        const TKind kind = Translucent(material) ? TKind::Translucent : TKind::Opaque;
        if (auto* sphere = dynamic_cast<const TGLSphere*>(&node)) {
            // Its own triangles are built only for picking.
            if (sphere->Radius() > 0.0f)
                FItems.push_back({kind, &node, model, &material, sphere});
        } else {
            const TGLGeometry& g = node.Geometry();
            if (!g.TrianglePositions.empty())
                FItems.push_back({kind, &node, model, &material, nullptr});
            if (!g.Lines.empty())
                FItems.push_back({TKind::Lines, &node, model, &material, nullptr});
        }
    }
    for (const TGLBaseSceneObject* child : node.Children())
        Collect(*child, model, screenNodes);
}

void TGLSceneViewer::TRenderer::AddLines(const TGLBaseSceneObject& node, const QMatrix4x4& model,
                                         const TGLMaterial& material, const TGLGeometry& g)
{
    const TLineStyle style = LineStyleOf(node, material);
    auto batch = std::ranges::find(FLines, style, &TLineBatch::Style);
    if (batch == FLines.end())
        batch = FLines.insert(FLines.end(),
                              TLineBatch{.Style = style, .Points = {}, .Colors = {}, .Runs = {}});
    const QVector4D colour = LineColorOf(node, material);
    const bool identity = model.isIdentity();
    const std::size_t first = batch->Points.size();
    for (const TGLPolyline& line : g.Lines)
        AddPolyline(*batch, line, colour, model, identity);
    // The segments on the window: pairs as they stand, strips (dashed) along their runs.
    FWindowPairs.clear();
    auto window = [&](std::size_t i) {
        const std::optional<QPointF> p = ToWindow(batch->Points[i]);
        if (!p) // behind the eye
            FWaiting.AddAnywhere();
        return p.value_or(QPointF());
    };
    if (style.Pattern == kSolidPattern) {
        for (std::size_t i = first; i < batch->Points.size(); ++i)
            FWindowPairs.push_back(window(i));
    } else {
        for (auto run = batch->Runs.rbegin();
             run != batch->Runs.rend() && std::size_t(run->first) >= first; ++run)
            for (GLsizei k = 1; k < run->second; ++k) {
                FWindowPairs.push_back(window(std::size_t(run->first + k - 1)));
                FWindowPairs.push_back(window(std::size_t(run->first + k)));
            }
    }
    // Wide and smoothed lines reach a little beyond their points.
    FWaiting.AddNode(FWindowPairs, style.Width / 2 + 2);
}

void TGLSceneViewer::TRenderer::FlushLines()
{
    if (FWaiting.Empty())
        return;
    FState.ModelView(FView);
    for (TLineBatch& batch : FLines) {
        DrawLineBatch(FState, batch);
        batch.Points.clear();
        batch.Colors.clear();
        batch.Runs.clear();
    }
    glDisableClientState(GL_VERTEX_ARRAY);
    FWaiting.Clear();
}

std::optional<QPointF> TGLSceneViewer::TRenderer::ToWindow(const QVector3D& world) const
{
    const QVector4D clip = FProjection * FView * QVector4D(world, 1.0f);
    if (clip.w() <= 1e-6f)
        return std::nullopt;
    const float w = float(FScene.Buffer.Width), h = float(FScene.Buffer.Height);
    return QPointF((clip.x() / clip.w() + 1.0f) / 2.0f * w,
                   (1.0f - clip.y() / clip.w()) / 2.0f * h);
}

std::optional<std::pair<QPointF, qreal>>
TGLSceneViewer::TRenderer::ScreenBounds(const TItem& body) const
{
    QVector3D centre;
    float radius = 0.0f;
    if (body.Sphere) {
        radius = body.Sphere->Radius();
    } else {
        const TGLGeometry& g = body.Node->Geometry();
        centre = g.BoundsCenter;
        radius = g.BoundsRadius;
    }
    const QMatrix4x4 modelView = FView * body.Model;
    const QVector3D eye = modelView.map(centre);
    const float r = radius * std::max({modelView.mapVector(QVector3D(1, 0, 0)).length(),
                                       modelView.mapVector(QVector3D(0, 1, 0)).length(),
                                       modelView.mapVector(QVector3D(0, 0, 1)).length()});
    const bool perspective = FProjection(3, 2) != 0.0f;
    const float depth = perspective ? -eye.z() : 1.0f;
    const float nearest = perspective ? depth - r : 1.0f;
    if (!(nearest > 1e-3f) || !std::isfinite(r))
        return std::nullopt;
    const std::optional<QPointF> at = ToWindow(body.Model.map(centre));
    if (!at)
        return std::nullopt;
    // Seen off the axis of the view, a ball's picture reaches further from its centre's
    // picture on the far side: by at most r (depth + off) / (depth (depth - r)).
    const float offX = perspective ? std::abs(eye.x()) : 0.0f;
    const float offY = perspective ? std::abs(eye.y()) : 0.0f;
    const float halfHeight = float(FScene.Buffer.Height) / 2.0f;
    const float halfWidth = float(FScene.Buffer.Width) / 2.0f;
    const qreal ry = r * FProjection(1, 1) * halfHeight * (depth + offY) / (depth * nearest);
    const qreal rx = r * FProjection(0, 0) * halfWidth * (depth + offX) / (depth * nearest);
    return std::pair(*at, std::max(rx, ry) + kBodyMargin);
}

void TGLSceneViewer::TRenderer::DrawBody(const TItem& body)
{
    const TGLMaterial& material = *body.Material;
    QMatrix4x4 modelView = FView * body.Model;
    // A mirrored frame turns the winding of its faces around.
    FState.FrontFace(body.Model.determinant() < 0 ? GL_CW : GL_CCW);
    ApplyMaterial(FState, material);
    const TGpuMesh* mesh = nullptr;
    if (body.Sphere) {
        mesh = &SphereMesh(*body.Sphere, modelView);
        const float r = body.Sphere->Radius();
        modelView.scale(r, r, r);
    } else {
        mesh = &NodeMesh(*body.Node, body.Node->Geometry());
    }
    FState.ModelView(modelView);
    const GLuint texture = TextureFor(*body.Node, material);
    const TGLTextureMode mode = material.Texture.TextureMode;
    const bool seenFromAllSides = material.BlendingMode == TGLBlendingMode::Transparency &&
                                  material.FaceCulling == TGLFaceCulling::NoCull;
    if (seenFromAllSides && body.Sphere) {
        if (const std::optional<QMatrix4x4> facing = FacingEye(modelView)) {
            // Its triangles run from the far pole to the near one: its far faces come
            // first, then its near ones, in one draw.
            FState.FrontFace(GL_CCW);
            FState.ModelView(*facing);
            DrawMesh(*FGL, FState, *mesh, texture, mode);
            return;
        }
    }
    if (seenFromAllSides) {
        // A translucent body seen from all sides: its far faces first, then its near
        // ones over them, whatever the order of its triangles.
        FState.Set(GL_CULL_FACE, true);
        FState.CullFace(GL_FRONT);
        DrawMesh(*FGL, FState, *mesh, texture, mode);
        FState.CullFace(GL_BACK);
        DrawMesh(*FGL, FState, *mesh, texture, mode);
        FState.Set(GL_CULL_FACE, false);
    } else {
        FState.CullFace(GL_BACK);
        DrawMesh(*FGL, FState, *mesh, texture, mode);
    }
}

std::optional<QMatrix4x4> TGLSceneViewer::TRenderer::FacingEye(const QMatrix4x4& modelView) const
{
    // Only a frame that keeps the sphere round may turn it.
    const QVector3D x = modelView.mapVector(QVector3D(1, 0, 0));
    const QVector3D y = modelView.mapVector(QVector3D(0, 1, 0));
    const QVector3D z = modelView.mapVector(QVector3D(0, 0, 1));
    const float scale = x.length();
    const float slack = kRoundFrameTolerance * scale * scale;
    if (!(scale > 0.0f) || !std::isfinite(scale) ||
        std::abs(y.lengthSquared() - scale * scale) > slack ||
        std::abs(z.lengthSquared() - scale * scale) > slack ||
        std::abs(QVector3D::dotProduct(x, y)) > slack ||
        std::abs(QVector3D::dotProduct(y, z)) > slack ||
        std::abs(QVector3D::dotProduct(z, x)) > slack)
        return std::nullopt;
    const QVector3D centre = modelView.map(QVector3D());
    const bool perspective = FProjection(3, 2) != 0.0f;
    QVector3D toEye(0, 0, 1);
    if (perspective) {
        // An eye within the sphere sees every face from behind; left as it is.
        if (!(centre.length() > scale * kEyeClearance))
            return std::nullopt;
        toEye = (-centre).normalized();
    }
    QMatrix4x4 facing;
    facing.translate(centre);
    facing.rotate(QQuaternion::rotationTo(QVector3D(0, 1, 0), toEye));
    facing.scale(scale);
    return facing;
}

const TGpuMesh& TGLSceneViewer::TRenderer::SphereMesh(const TGLSphere& sphere,
                                                      const QMatrix4x4& modelView)
{
    // The radius in pixels where the sphere stands: its largest axis in eye space over
    // the depth, through the projection's scale.
    const QVector3D centre = modelView.map(QVector3D());
    const float axis = std::max({modelView.mapVector(QVector3D(1, 0, 0)).length(),
                                 modelView.mapVector(QVector3D(0, 1, 0)).length(),
                                 modelView.mapVector(QVector3D(0, 0, 1)).length()});
    const float halfHeight = float(FScene.Buffer.Height) / 2.0f;
    const bool perspective = FProjection(3, 2) != 0.0f;
    const float depth = perspective ? -centre.z() : 1.0f;
    float pixels = 0.0f; // unknown: the sphere's own detail
    if (depth > 0.0f)
        pixels = sphere.Radius() * axis * FProjection(1, 1) * halfHeight / depth;
    const std::pair<int, int> detail =
        depth > 0.0f ? SphereDetail(sphere, pixels) : std::pair(sphere.Slices(), sphere.Stacks());
    TGpuMesh& mesh = FSpheres[detail];
    if (mesh.Stamp < 0) {
        TGLGeometry unit;
        AddSphereMesh(unit, QVector3D(), 1.0f, detail.first, detail.second, true);
        UploadMesh(*FGL, unit, true, mesh);
        mesh.Stamp = 0;
    }
    return mesh;
}

const TGpuMesh& TGLSceneViewer::TRenderer::NodeMesh(const TGLBaseSceneObject& node,
                                                    const TGLGeometry& g)
{
    TGpuMesh& mesh = FMeshes[node.Serial()];
    if (mesh.Stamp != node.GeometryBuilds()) {
        UploadMesh(*FGL, g, false, mesh);
        mesh.Stamp = node.GeometryBuilds();
    }
    return mesh;
}

GLuint TGLSceneViewer::TRenderer::TextureFor(const TGLBaseSceneObject& node,
                                             const TGLMaterial& material)
{
    if (!HasImage(material.Texture)) {
        FTextures.Forget(node);
        return 0;
    }
    return FTextures.Get(node, material.Texture, UploadTexture);
}

void TGLSceneViewer::TRenderer::DropGone()
{
    FTextures.DropUnused();
    for (auto it = FMeshes.begin(); it != FMeshes.end();) {
        if (TGLBaseSceneObject::FindBySerial(it->first)) {
            ++it;
            continue;
        }
        DeleteMesh(*FGL, it->second);
        it = FMeshes.erase(it);
    }
}

void TGLSceneViewer::TRenderer::ReleaseGL()
{
    FTextures.Clear();
    FSpriteTextures.Clear();
    FAtlas.Release();
    if (QOpenGLContext* context = QOpenGLContext::currentContext()) {
        QOpenGLFunctions* gl = context->functions();
        for (auto& item : FMeshes)
            DeleteMesh(*gl, item.second);
        for (auto& [detail, mesh] : FSpheres)
            DeleteMesh(*gl, mesh);
    }
    FMeshes.clear();
    FSpheres.clear();
}

void TGLSceneViewer::TRenderer::PaintScreen(QOpenGLWidget& widget, const TNodeList& nodes,
                                            std::optional<QPainter>& painter)
{
    std::vector<const TGLHUDSprite*> sprites;
    for (const TGLBaseSceneObject* node : nodes)
        if (auto* sprite = dynamic_cast<const TGLHUDSprite*>(node))
            sprites.push_back(sprite);
    if (!sprites.empty())
        FAtlas.Prepare(sprites, FScene.GLMaterialLibrary1);
    // What each node is drawn from, its textures made before the painter opens (which
    // keeps GL state of its own); null: with the painter.
    std::vector<std::optional<TSpriteSource>> sources;
    sources.reserve(nodes.size());
    for (const TGLBaseSceneObject* node : nodes)
        sources.push_back(SpriteSource(*node));
    FSpriteTextures.DropUnused();

    // A run of sprites from one texture is one draw; another texture or a node drawn
    // otherwise ends it.
    std::vector<TSpriteVertex> quads;
    GLuint texture = 0;
    auto flush = [&] {
        if (quads.empty())
            return;
        if (painter)
            painter->beginNativePainting();
        DrawSpriteQuads(quads, texture, widget.size());
        if (painter)
            painter->endNativePainting();
        quads.clear();
    };
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        if (const std::optional<TSpriteSource>& source = sources[i]) {
            if (!source->Texture) // nothing visible
                continue;
            if (source->Texture != texture) {
                flush();
                texture = source->Texture;
            }
            const auto& sprite = static_cast<const TGLHUDSprite&>(*nodes[i]);
            AddSpriteQuad(
                quads, sprite, *source,
                MaterialOf(sprite, FScene.GLMaterialLibrary1).FrontProperties.Diffuse.w());
            continue;
        }
        flush();
        if (!painter)
            OpenPainter(widget, painter);
        PaintScreenNode(*painter, *nodes[i]);
    }
    flush();
}

std::optional<TSpriteSource> TGLSceneViewer::TRenderer::SpriteSource(const TGLBaseSceneObject& node)
{
    auto* sprite = dynamic_cast<const TGLHUDSprite*>(&node);
    if (!sprite)
        return std::nullopt;
    const TGLMaterial& material = MaterialOf(*sprite, FScene.GLMaterialLibrary1);
    const bool image = HasImage(material.Texture);
    const TSpriteAtlas::TEntry* entry = image ? FAtlas.Find(*sprite) : nullptr;
    if (image && !entry) // too large for the atlas
        return WholeSource(FSpriteTextures.Get(*sprite, material.Texture, UploadSpriteTexture));
    FSpriteTextures.Forget(*sprite);
    if (!entry)
        return std::nullopt; // a rectangle of its colour
    return AtlasSource(FAtlas, *entry);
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
    PaintSprite(painter, sprite, MaterialOf(sprite, FScene.GLMaterialLibrary1));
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

QSurfaceFormat TGLSceneViewer::WindowFormat()
{
    QSurfaceFormat format = SurfaceFormat();
    format.setDepthBufferSize(0);
    format.setStencilBufferSize(0);
    format.setSamples(0);
    return format;
}

int TGLSceneViewer::SpriteImagesStored() const
{
    return FRenderer->SpriteImagesStored();
}

int TGLSceneViewer::TexturesUploaded() const
{
    return FRenderer->TexturesUploaded();
}

void TGLSceneViewer::SetTextureCopies(bool allowed)
{
    FRenderer->SetTextureCopies(allowed);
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
    FRenderer->ReleaseGL();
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
    std::optional<QPainter> painter;
    FRenderer->PaintScreen(*this, screenNodes, painter);
    if (OnOverlay) {
        if (!painter)
            OpenPainter(*this, painter);
        OnOverlay(*painter);
    }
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
