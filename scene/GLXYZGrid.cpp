#include "scene/GLXYZGrid.h"

#include <algorithm>
#include <cmath>

namespace {

// More lines than this per axis cannot be told apart on any screen.
constexpr int MaxSamples = 2000;

std::vector<float> Samples(const TGLSamplingScale& s)
{
    std::vector<float> values;
    if (!std::isfinite(s.Min) || !std::isfinite(s.Max) || !std::isfinite(s.Step) ||
        s.Step <= 0.0f || s.Max < s.Min)
        return values;
    // The slack keeps Max itself when (Max - Min) / Step comes out a hair below an integer.
    const double intervals = std::floor((double(s.Max) - s.Min) / s.Step + 1e-4);
    const int count = int(std::min(intervals + 1.0, double(MaxSamples)));
    for (int i = 0; i < count; ++i)
        values.push_back(float(s.Min + double(s.Step) * i));
    return values;
}

// Lines parallel to axis `along` over its samples, one at each sample of axis `across`;
// the third coordinate is 0.
void AddFamily(std::vector<TGLPolyline>& lines, int along, const std::vector<float>& alongSamples,
               int across, const std::vector<float>& acrossSamples)
{
    if (alongSamples.empty())
        return;
    for (float c : acrossSamples) {
        QVector3D a, b;
        a[along] = alongSamples.front();
        b[along] = alongSamples.back();
        a[across] = b[across] = c;
        lines.push_back({{a, b}, {}, false});
    }
}

} // namespace

void TGLXYZGrid::SetXSamplingScale(const TGLSamplingScale& s)
{
    if (FX == s)
        return;
    FX = s;
    StructureChanged();
}

void TGLXYZGrid::SetYSamplingScale(const TGLSamplingScale& s)
{
    if (FY == s)
        return;
    FY = s;
    StructureChanged();
}

void TGLXYZGrid::SetZSamplingScale(const TGLSamplingScale& s)
{
    if (FZ == s)
        return;
    FZ = s;
    StructureChanged();
}

void TGLXYZGrid::SetParts(unsigned parts)
{
    if (FParts == parts)
        return;
    FParts = parts;
    StructureChanged();
}

void TGLXYZGrid::BuildGeometry(TGLGeometry& geometry) const
{
    struct TPlane {
        unsigned Part;
        int A, B; // the axes spanning it
    };
    static constexpr TPlane Planes[] = {{gpXY, 0, 1}, {gpXZ, 0, 2}, {gpYZ, 1, 2}};
    const std::vector<float> samples[3] = {Samples(FX), Samples(FY), Samples(FZ)};
    for (const TPlane& plane : Planes) {
        if (!(FParts & plane.Part))
            continue;
        AddFamily(geometry.Lines, plane.A, samples[plane.A], plane.B, samples[plane.B]);
        AddFamily(geometry.Lines, plane.B, samples[plane.B], plane.A, samples[plane.A]);
    }
}
