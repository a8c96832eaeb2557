// Opening a page of many objects of one kind, as a file from outside may hold them, for
// the kinds whose reading once cost far more than their number: panels that looked for
// every other panel, controllers and formulas that searched the whole page for their
// animations and variables, measurements and curves that kept pictures and samples many
// times over. Each kind is opened at two sizes, four times apart; the counter us_per_object
// (opening, the property and draw passes and the snapshot opening takes, per object)
// stays about the same at both sizes while reading grows with the page, and grows about
// four times where something grows with the square of it.

#include "codec/CodePage.h"
#include "support/TestObjects.h"

#include <benchmark/benchmark.h>

#include <QByteArray>

#include <chrono>
#include <functional>

namespace {

using TClock = std::chrono::steady_clock;

QByteArray Number(int n)
{
    return QByteArray::number(n);
}

// The element of object i of a page of count objects of a kind (list indexes count from 0).
using TElement = std::function<QByteArray(int i, int count)>;

struct TKind {
    const char* Name;
    TElement Element;
    int Small; // the larger size is four times this
};

const TKind kKinds[] = {
    // Points, then segments joining neighbouring points.
    {"points_segments",
     [](int i, int count) {
         const int half = count / 2;
         if (i < half)
             return "<TDPoint x=\"" + Number(i % 100) + "\" y=\"" + Number(i / 100) +
                    "\" Text=\"P" + Number(i) + "\"/>";
         const int a = i - half;
         return "<TDLine2P StarPoint=\"" + Number(a) + "\" EndPoint=\"" + Number((a + 1) % half) +
                "\"/>";
     },
     500},
    // Controllers, each followed by the variable it drives.
    {"controllers_variables",
     [](int i, int) {
         if (i % 2 == 0)
             return QByteArray("<TDAminateCtrl/>");
         return "<TDVar AminateCtrl=\"" + Number(i - 1) + "\" VarName=\"v" + Number(i) +
                "\" MaxValue=\"5\" tMaxValue=\"1\"/>";
     },
     500},
    // One point and one controller, then animations of the point on the controller.
    {"animations",
     [](int i, int) {
         if (i == 0)
             return QByteArray("<TDPoint x=\"1\" y=\"1\"/>");
         if (i == 1)
             return QByteArray("<TDAminateCtrl/>");
         return QByteArray("<TDAminate AminateObjData=\"0-\" AminateCtrl=\"1\" MaxValue=\"0.2\"/>");
     },
     500},
    // Calculated values, each from the one before.
    {"calculated_values",
     [](int i, int) {
         const QByteArray formula = i == 0 ? QByteArray("1") : "c" + Number(i - 1) + "+1";
         return "<TDCaculate VarName=\"c" + Number(i) + "\" Formu=\"" + formula + "\"/>";
     },
     500},
    {"measurements", [](int i, int) { return "<TDMeasure VarName=\"m" + Number(i) + "\"/>"; }, 500},
    {"texts", [](int i, int) { return "<TDText Lines=\"text " + Number(i) + "\"/>"; }, 500},
    {"sine_graphs", [](int, int) { return QByteArray("<TDSin/>"); }, 500},
    {"implicit_curves",
     [](int i, int) {
         return "<TD2Edge Expression=\"x^2+y^2=" + Number(i % 9 + 1) +
                "\" xMinS=\"-10\" xMaxS=\"10\"/>";
     },
     50},
    {"cylinders", [](int, int) { return QByteArray("<TDCylinder/>"); }, 500},
    {"pictures", [](int, int) { return QByteArray("<TDImg/>"); }, 500},
};

// The page text as a file holds it, unpacked.
QByteArray PageText(const TKind& kind, int count)
{
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?><Korvex D2D3=\"2\">";
    for (int i = 0; i < count; ++i)
        xml += kind.Element(i, count);
    xml += "</Korvex>";
    return Utf8ToCodePage936(xml);
}

void BM_ReadKind(benchmark::State& state, const TKind& kind, int count)
{
    EnsureGuiApplication();
    const QByteArray text = PageText(kind, count);
    TTestPage t;
    // Once beforehand, so that what the first page of a process pays (fonts, pictures
    // painted once) is not counted.
    t.Page.LoadPagefromString(text, true, false);
    TClock::duration opening{};
    for (auto _ : state) {
        state.PauseTiming();
        t.Page.DeleteALL();
        state.ResumeTiming();
        const auto start = TClock::now();
        t.Page.LoadPagefromString(text, true, false);
        // Opening ends with the first snapshot of the page.
        benchmark::DoNotOptimize(t.Page.SavePageToXmlBytes());
        opening += TClock::now() - start;
    }
    state.counters["objects"] = t.Page.Count();
    state.counters["us_per_object"] =
        1e6 * std::chrono::duration<double>(opening).count() / double(state.iterations()) / count;
    state.SetItemsProcessed(state.iterations() * count);
}

[[maybe_unused]] const bool Registered = [] {
    for (const TKind& kind : kKinds)
        for (const int count : {kind.Small, 4 * kind.Small})
            benchmark::RegisterBenchmark(
                (std::string("BM_ReadKind/") + kind.Name + "/" + std::to_string(count)).c_str(),
                [&kind, count](benchmark::State& state) { BM_ReadKind(state, kind, count); })
                ->Unit(benchmark::kMillisecond);
    return true;
}();

} // namespace
