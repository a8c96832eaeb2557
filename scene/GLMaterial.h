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

// A texture image. Its revision changes with every change and is never the same for two
// different images. A renderer keeps what it makes of an image by the image (its cacheKey):
// nodes that share one QImage, or a node set again to the image it shows, cost one upload.
// The image may be left to a painter that runs only when the image is first asked for
// (labels that are never on screen are never painted). An image that can be made again
// (a label's text) may be let go by a renderer that keeps its own copy; it is made again,
// the same pixels under the same revision, when it is next asked for.
class TGLTexture {
public:
    const QImage& Image() const
    {
        RunPainter();
        if (FReleased) {
            FImage = FRemake();
            FReleased = false;
        }
        return FImage;
    }
    // remake, when given, paints the same image again (it is kept with the image).
    void SetImage(const QImage& image, std::function<QImage()> remake = {});
    // paint is run once, on the next Image() or Revision(), and is expected to call
    // SetImage; a later SetImage or SetPainter replaces it.
    void SetPainter(std::function<void()> paint);
    bool HasPainter() const { return bool(FPainter); }
    // Whether the image is not null; runs an owed painter, but does not make a let-go
    // image again.
    bool HasImage() const
    {
        RunPainter();
        return FReleased || !FImage.isNull();
    }
    // Lets the image go when it can be made again.
    void ReleaseImage() const
    {
        if (FRemake && !FImage.isNull()) {
            FImage = QImage();
            FReleased = true;
        }
    }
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

    mutable QImage FImage;
    mutable std::function<void()> FPainter;
    std::function<QImage()> FRemake;
    mutable bool FReleased = false;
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
