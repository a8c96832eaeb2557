#include "scene/GLMaterial.h"

#include <atomic>

namespace {

// Revisions are counted for all textures together, so one names one image.
std::uint64_t NextRevision()
{
    static std::atomic<std::uint64_t> last{0};
    return ++last;
}

} // namespace

void TGLTexture::SetImage(const QImage& image, std::function<QImage()> remake)
{
    FPainter = {};
    FImage = image;
    FRemake = std::move(remake);
    FReleased = false;
    FRevision = NextRevision();
}

void TGLTexture::SetPainter(std::function<void()> paint)
{
    // The painter gives the next image; one let go is not made again for it.
    FPainter = std::move(paint);
    FRemake = {};
    FReleased = false;
    FRevision = NextRevision();
}

void TGLMaterial::SetAlpha(float alpha)
{
    FrontProperties.Diffuse.setW(alpha);
    if (alpha < 1.0f && BlendingMode == TGLBlendingMode::Opaque)
        BlendingMode = TGLBlendingMode::Transparency;
}

TGLMaterial& TGLMaterialLibrary::Add(const QString& name)
{
    return FMaterials[name];
}

TGLMaterial* TGLMaterialLibrary::Find(const QString& name)
{
    auto it = FMaterials.find(name);
    return it == FMaterials.end() ? nullptr : &it->second;
}

const TGLMaterial* TGLMaterialLibrary::Find(const QString& name) const
{
    auto it = FMaterials.find(name);
    return it == FMaterials.end() ? nullptr : &it->second;
}
