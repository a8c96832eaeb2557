// A drag step on a lesson page: one free point on which 200 constructed points of mixed
// kinds and 50 measurements depend. Each step moves the point and runs the page's draw
// pass (the constructions recompute, the measurements paint their changed texts),
// rendering excluded.

#include "objects/constructions/ConstructedPoints.h"
#include "objects/constructions/Intersections.h"
#include "objects/curves/Circle.h"
#include "objects/measures/Measurements.h"
#include "objects/points/Line2P.h"
#include "objects/points/Point.h"
#include "support/TestObjects.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

TVector4f P(float x, float y, float z = 0)
{
    return TVector4f(x, y, z, 0);
}

void BM_DragConstructions(benchmark::State& state)
{
    EnsureGuiApplication();
    const int points = int(state.range(0));
    const int measures = int(state.range(1));
    TTestPage t;
    auto* free = t.Add<TDPoint>(P(0, 0));
    // Fixed sources: a line, a circle and a plane's three points.
    auto* a = t.Add<TDPoint>(P(-6, -4));
    auto* b = t.Add<TDPoint>(P(6, -3));
    auto* fixedLine = t.Add<TDLine2P>(a, b);
    auto* o = t.Add<TDPoint>(P(4, 3));
    auto* fixedCircle = t.Add<TDCircle1P>(o, 2.0);
    auto* q1 = t.Add<TDPoint>(P(0, 0, -1));
    auto* q2 = t.Add<TDPoint>(P(1, 0, -1));
    auto* q3 = t.Add<TDPoint>(P(0, 1, -2));
    // Sources that hang on the free point: lines from it and a circle about it.
    std::vector<TDLine2P*> spokes;
    for (int i = 0; i < 8; ++i) {
        const float angle = float(i) * 0.785f;
        spokes.push_back(
            t.Add<TDLine2P>(free, t.Add<TDPoint>(P(5 * std::cos(angle), 5 * std::sin(angle)))));
    }
    auto* moving = t.Add<TDCircle1P>(free, 3.0);

    for (int i = 0; i < points; ++i) {
        TDLine2P* spoke = spokes[std::size_t(i) % spokes.size()];
        switch (i % 9) {
        case 0:
            t.Add<TDPointMiddle>(free, 0.1 * (i % 10), spoke->EndPoint());
            break;
        case 1:
            t.Add<TDPointTranslate>(free, 0.01 * i, 1.0, 0.0);
            break;
        case 2:
            t.Add<TDPointReflect>(fixedLine, free);
            break;
        case 3:
            t.Add<TDPointChuiZuToLine>(free, fixedLine);
            break;
        case 4:
            t.Add<TDPointChuiZuToFace>(free, q1, q2, q3);
            break;
        case 5:
            t.Add<TDPointLineLine>(spoke, 1, fixedLine);
            break;
        case 6:
            t.Add<TD2PointCircleLine>(moving, fixedLine, 1 + i % 2);
            break;
        case 7:
            t.Add<TDPointCircleQie>(free, 1 + i % 2, fixedCircle);
            break;
        default:
            t.Add<TD2PointCircleCircle>(moving, fixedCircle, 1 + i % 2);
            break;
        }
    }
    for (int i = 0; i < measures; ++i) {
        TDLine2P* spoke = spokes[std::size_t(i) % spokes.size()];
        switch (i % 5) {
        case 0:
            t.Add<TDd>(free, fixedLine);
            break;
        case 1:
            t.Add<TDAng>(spoke->EndPoint(), free, a);
            break;
        case 2:
            t.Add<TDMeasureLine>(spoke, MeasureKind::Slope);
            break;
        case 3:
            t.Add<TDxyz>(free, QStringLiteral("x"));
            break;
        default:
            t.Add<TDMeasureCircle>(moving, MeasureKind::Area);
            break;
        }
    }
    t.Page.UpdateProperty();
    t.Page.Draw();

    float x = 0;
    for (auto _ : state) {
        x = x > 1 ? 0 : x + 0.01f;
        free->SetPosition(P(x, 0.5f * x));
        t.Page.Draw();
    }
}
BENCHMARK(BM_DragConstructions)->Args({200, 50})->Unit(benchmark::kMillisecond);

} // namespace
