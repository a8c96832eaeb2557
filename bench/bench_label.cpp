// Painting the name labels of a page: 1,000 labels given new names, and the same names
// given again, which must not paint at all.

#include "model/Label.h"
#include "support/TestObjects.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int LabelCount = 1000;

struct TLabelPage {
    TLabelPage()
    {
        for (int i = 0; i < LabelCount; ++i)
            Labels.push_back(std::make_unique<TDLabel>(&Owner, true));
    }
    // Names P<i + round>': every round gives each label a name it did not have.
    void Name(int round)
    {
        for (int i = 0; i < LabelCount; ++i)
            Labels[std::size_t(i)]->SetPointLabel(QStringLiteral("P%1'").arg(i + round));
    }
    int Paints() const
    {
        int n = 0;
        for (const auto& label : Labels)
            n += label->PaintCount();
        return n;
    }

    TTestPage t;
    TShapeObj Owner{&t.Page};
    std::vector<std::unique_ptr<TDLabel>> Labels;
};

void BM_PaintNewNames(benchmark::State& state)
{
    EnsureGuiApplication();
    TLabelPage page;
    int round = 0;
    for (auto _ : state)
        page.Name(++round);
    state.SetItemsProcessed(state.iterations() * LabelCount);
}
BENCHMARK(BM_PaintNewNames)->Unit(benchmark::kMillisecond);

void BM_SetSameNames(benchmark::State& state)
{
    EnsureGuiApplication();
    TLabelPage page;
    page.Name(0);
    const int painted = page.Paints();
    for (auto _ : state)
        page.Name(0);
    if (page.Paints() != painted)
        state.SkipWithError("labels painted again for unchanged names");
    state.SetItemsProcessed(state.iterations() * LabelCount);
}
BENCHMARK(BM_SetSameNames)->Unit(benchmark::kMicrosecond);

} // namespace
