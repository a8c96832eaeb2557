// Saving and opening a large page through its packed text, against the floor of
// opening: inflating the same packed text and parsing the XML, with nothing built.

#include "codec/Compressor.h"
#include "objects/points/Line2P.h"
#include "objects/points/Point.h"
#include "support/TestObjects.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <chrono>
#include <map>

namespace {

using TClock = std::chrono::steady_clock;

constexpr int kObjects = 5000;

// count objects: half named points on a grid, half segments joining neighbouring points.
void AddPointsAndSegments(TTestPage& t, int count)
{
    const int n = count / 2;
    std::vector<TDPoint*> points;
    for (int i = 0; i < n; ++i) {
        auto* p = t.Add<TDPoint>(TVector4f(float(i % 100), float(i / 100), 0, 0));
        p->SetText(QStringLiteral("P%1").arg(i));
        points.push_back(p);
    }
    for (int i = 0; i < n; ++i)
        t.Add<TDLine2P>(points[std::size_t(i)], points[std::size_t((i + 1) % n)]);
}

// The packed text of a page of count objects, made once per size.
const QByteArray& PackedPage(int count = kObjects)
{
    static std::map<int, QByteArray> packed;
    auto& text = packed[count];
    if (text.isEmpty()) {
        EnsureGuiApplication();
        TTestPage t;
        AddPointsAndSegments(t, count);
        text = t.Page.SavePageToString();
    }
    return text;
}

double Seconds(TClock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

void BM_SavePage(benchmark::State& state)
{
    EnsureGuiApplication();
    TTestPage t;
    AddPointsAndSegments(t, kObjects);
    for (auto _ : state)
        benchmark::DoNotOptimize(t.Page.SavePageToString());
    state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_SavePage)->Unit(benchmark::kMillisecond);

// Inflating the packed text and parsing the XML, with nothing built.
void OpenFloor(const QByteArray& packed)
{
    const QByteArray xml = DecompressString(packed);
    pugi::xml_document doc;
    benchmark::DoNotOptimize(doc.load_buffer(xml.constData(), std::size_t(xml.size()),
                                             pugi::parse_default, pugi::encoding_utf8));
}

void BM_OpenFloor(benchmark::State& state)
{
    const QByteArray& packed = PackedPage();
    for (auto _ : state)
        OpenFloor(packed);
    state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_OpenFloor)->Unit(benchmark::kMillisecond);

// Opening into an emptied page with the view reset, as a page switch does, for pages of
// 5,000 and 20,000 objects (opening must grow with the page, no faster). The counter
// x_floor is the time of the opens divided by that of the floor, run once beside each
// open (outside the timing): this machine's speed drifts from one minute to the next,
// and the ratio of two runs made side by side drifts far less.
void BM_OpenPage(benchmark::State& state)
{
    const int objects = int(state.range(0));
    const QByteArray& packed = PackedPage(objects);
    TTestPage t;
    TClock::duration opening{};
    TClock::duration floor{};
    for (auto _ : state) {
        state.PauseTiming();
        t.Page.DeleteALL();
        const auto floorStart = TClock::now();
        OpenFloor(packed);
        floor += TClock::now() - floorStart;
        state.ResumeTiming();
        const auto start = TClock::now();
        t.Page.LoadPagefromString(packed, true, true);
        opening += TClock::now() - start;
    }
    state.counters["x_floor"] = Seconds(opening) / Seconds(floor);
    state.counters["floor_ms"] = 1000 * Seconds(floor) / double(state.iterations());
    state.SetItemsProcessed(state.iterations() * objects);
}
BENCHMARK(BM_OpenPage)->Arg(kObjects)->Arg(4 * kObjects)->Unit(benchmark::kMillisecond);

} // namespace
