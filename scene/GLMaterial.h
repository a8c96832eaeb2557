#pragma once
// Materials of scene nodes and the named material library.

#include <QImage>
#include <QString>
#include <QVector4D>

#include <cstdint>
#include <functional>
#include <map>
#include <utility>

enum class TGLBlendingMode { Opaque, Transparency, Additive };
enum class TGLFaceCulling { Cull, NoCull };
enum class TGLPolygonMode { Fill, Lines, Points };
enum class TGLTextureMode { Modulate, Replace, Decal };

// Lighting properties of one side of a face (RGBA, 0..1).
struct TGLFaceProperties {
    QVector4D Diffuse{0.8f, 0.8f, 0.8f, 1.0f};
    QVector4D Ambient{0.2f, 0.2f, 0.2f, 1.0f};
    QVector4D Specular{0.0f, 0.0f, 0.0f, 1.0f};
    QVector4D Emission{0.0f, 0.0f, 0.0f, 1.0f};
    float Shininess = 0.0f;
};

// A texture image. Revision grows on every change so a renderer uploads it only then.
// The image may be left to a painter that runs only when the image is first asked for
// (labels that are never on screen are never painted).
class TGLTexture {
public:
    const QImage& Image() const
    {
        RunPainter();
        return FImage;
    }
    void SetImage(const QImage& image);
    // paint is run once, on the next Image() or Revision(), and is expected to call
    // SetImage; a later SetImage or SetPainter replaces it.
    void SetPainter(std::function<void()> paint);
    bool HasPainter() const { return bool(FPainter); }
    bool Enabled = false;
    TGLTextureMode TextureMode = TGLTextureMode::Modulate;
    // The colour of the top-left pixel is shown as transparent (labels rely on it).
    bool TopLeftTransparent = false;
    std::uint64_t Revision() const
    {
        RunPainter();
        return FRevision;
    }

private:
    void RunPainter() const
    {
        if (FPainter)
            std::exchange(FPainter, {})();
    }

    QImage FImage;
    mutable std::function<void()> FPainter;
    std::uint64_t FRevision = 0;
};

struct TGLMaterial {
    TGLFaceProperties FrontProperties;
    TGLFaceProperties BackProperties;
    TGLBlendingMode BlendingMode = TGLBlendingMode::Opaque;
    TGLFaceCulling FaceCulling = TGLFaceCulling::Cull;
    TGLPolygonMode PolygonMode = TGLPolygonMode::Fill;
    // Light both sides of a face (for open surfaces seen from behind).
    bool TwoSidedLighting = false;
    TGLTexture Texture;
    // When set, the renderer takes the material of that name from the library instead.
    QString LibMaterialName;

    // Sets the front diffuse colour's alpha and switches blending on below 1.
    void SetAlpha(float alpha);
};

// Named materials shared by nodes (controller knobs, buttons, ...).
class TGLMaterialLibrary {
public:
    TGLMaterial& Add(const QString& name);
    TGLMaterial* Find(const QString& name);
    const TGLMaterial* Find(const QString& name) const;

private:
    std::map<QString, TGLMaterial> FMaterials;
};
