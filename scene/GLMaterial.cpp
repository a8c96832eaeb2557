#include "scene/GLMaterial.h"

void TGLTexture::SetImage(const QImage& image)
{
    FPainter = {};
    FImage = image;
    ++FRevision;
}

void TGLTexture::SetPainter(std::function<void()> paint)
{
    FPainter = std::move(paint);
    ++FRevision;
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
