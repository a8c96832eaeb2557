// Documents and the undo history on large inputs: saving and opening a 20-page document
// (against the floor of inflating and parsing the same bytes), a snapshot and an undo of a
// page of 1,000 objects, how much 20 snapshots of a 10-page document share, and the
// snapshot of a page of 1,000 and 5,000 long texts that all have the same size and begin
// alike, after the first is deleted and after all are changed.

#include "codec/CodePage.h"
#include "codec/Compressor.h"
#include "objects/panels/Panel.h"
#include "objects/points/Line2P.h"
#include "objects/points/Point.h"
#include "support/HeadlessUi.h"

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include "support/TestObjects.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <set>

namespace {

// count objects on the live page: half points, half segments joining neighbours.
void FillPage(THeadlessWindow& w, int count, double offset)
{
    const int n = count / 2;
    std::vector<TDPoint*> points;
    for (int i = 0; i < n; ++i) {
        points.push_back(new TDPoint(&w.Page, offset + i % 50, i / 50, 0));
        w.Page.Add(points.back());
    }
    for (int i = 0; i < n; ++i)
        w.Page.Add(new TDLine2P(&w.Page, points[std::size_t(i)], points[std::size_t((i + 1) % n)]));
}

// A document of `pages` pages of `objects` objects each, the last page active and live.
void BuildDocument(THeadlessWindow& w, int pages, int objects)
{
    EnsureGuiApplication();
    w.History.DisableBackup();
    TPageOrder& order = w.Doc.PageOrder();
    order.Clear();
    for (int p = 0; p < pages; ++p) {
        const QString name = QStringLiteral("第%1页").arg(p + 1);
        order.Add(name);
        order.Activate(p);
        w.Page.DeleteALL();
        FillPage(w, objects, p);
        w.Doc.updatePage(name, w.Page.SavePageToString());
    }
    w.History.EnableBackup();
}

constexpr int DocumentPages = 20;
constexpr int ObjectsPerPage = 250;

// The benchmark document saved as a file in dir; answers its path.
QString SavedDocument(const QTemporaryDir& dir)
{
    const QString file = dir.filePath("doc.kvx");
    THeadlessWindow w;
    BuildDocument(w, DocumentPages, ObjectsPerPage);
    w.Doc.Save(file);
    return file;
}

void BM_SaveDocument(benchmark::State& state)
{
    QTemporaryDir dir;
    THeadlessWindow w;
    BuildDocument(w, DocumentPages, ObjectsPerPage);
    for (auto _ : state)
        benchmark::DoNotOptimize(w.Doc.Save(dir.filePath("doc.kvx")));
}
BENCHMARK(BM_SaveDocument)->Unit(benchmark::kMillisecond);

void BM_OpenDocument(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString file = SavedDocument(dir);
    THeadlessWindow w;
    for (auto _ : state)
        benchmark::DoNotOptimize(w.Doc.LoadFromPage(file, true));
}
BENCHMARK(BM_OpenDocument)->Unit(benchmark::kMillisecond);

// The floor of opening: inflating and parsing the document, and then its active page.
void BM_OpenDocumentFloor(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString file = SavedDocument(dir);
    QFile f(file);
    f.open(QIODevice::ReadOnly);
    const QByteArray packed = f.readAll();
    for (auto _ : state) {
        pugi::xml_document doc;
        const QByteArray xml = DecompressString(packed);
        doc.load_buffer(xml.constData(), std::size_t(xml.size()));
        const QByteArray page =
            DecompressString(doc.document_element().last_child().child_value("PageXMLString"));
        pugi::xml_document pageDoc;
        pageDoc.load_buffer(page.constData(), std::size_t(page.size()));
        benchmark::DoNotOptimize(pageDoc.document_element());
    }
}
BENCHMARK(BM_OpenDocumentFloor)->Unit(benchmark::kMillisecond);

void BM_Backup1000(benchmark::State& state)
{
    THeadlessWindow w;
    BuildDocument(w, 1, 1000);
    for (auto _ : state)
        w.History.Backup(QStringLiteral("备份"), true);
}
BENCHMARK(BM_Backup1000)->Unit(benchmark::kMillisecond);

// One undo and one redo a round: each reads the 1,000-object page back.
void BM_UndoRedo1000(benchmark::State& state)
{
    THeadlessWindow w;
    BuildDocument(w, 1, 1000);
    w.History.Clear();
    w.Page.Add(new TDPoint(&w.Page, 0.5, 0.5, 0));
    for (auto _ : state) {
        w.History.Restore(-1);
        w.History.Restore(+1);
    }
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_UndoRedo1000)->Unit(benchmark::kMillisecond);

// Switching back and forth between two pages of 500 objects: each switch stores the page
// left and reads the other one.
void BM_SwitchPages500(benchmark::State& state)
{
    THeadlessWindow w;
    BuildDocument(w, 2, 500);
    int next = 0;
    for (auto _ : state) {
        w.Doc.SwitchPage(next);
        next = 1 - next;
    }
}
BENCHMARK(BM_SwitchPages500)->Unit(benchmark::kMillisecond);

// 20 changes to the active page of a 10-page document. Reports the bytes of page text
// all snapshots hold, and the bytes actually stored once shared texts count once.
void BM_TwentySnapshotsOfTenPages(benchmark::State& state)
{
    double held = 0, stored = 0;
    for (auto _ : state) {
        THeadlessWindow w;
        BuildDocument(w, 10, 100);
        w.History.Clear();
        for (int i = 0; i < THistory::MaxSnapshots; ++i)
            w.Page.Add(new TDPoint(&w.Page, i, -1, 0));
        std::set<const void*> distinct;
        held = stored = 0;
        for (int s = 0; s < w.History.Count(); ++s)
            for (const TPageTab& page : w.History.Snapshots(s).Pages) {
                held += double(page.PageXMLString.HeldBytes());
                if (distinct.insert(page.PageXMLString.Storage()).second)
                    stored += double(page.PageXMLString.HeldBytes());
            }
    }
    state.counters["held_kB"] = held / 1024;
    state.counters["stored_kB"] = stored / 1024;
}
BENCHMARK(BM_TwentySnapshotsOfTenPages)->Unit(benchmark::kMillisecond)->Iterations(3);

// Exercise `number` of a set copied from one passage: 60 lines of 70 characters (4,200),
// all alike but for the exercise's number in the last line and, when changed, one word
// in the third last line. The texts of a set have the same size and begin alike: the hardest to
// tell apart by their bytes.
QStringList Exercise(int number, bool changed)
{
    QStringList lines;
    for (int i = 0; i < 59; ++i) {
        const QString thing =
            i == 57 && changed ? QStringLiteral("sphere") : QStringLiteral("circle");
        lines << QStringLiteral("%1. The point P moves on the %2 k; find the path of M.")
                     .arg(i + 1, 2, 10, QChar(u'0'))
                     .arg(thing)
                     .leftJustified(70, u'.');
    }
    lines << QStringLiteral("Exercise %1").arg(number, 5, 10, QChar(u'0')).leftJustified(70, u' ');
    return lines;
}

// A page of `count` exercises (the argument), its history cleared: the first snapshot.
void FillExercises(THeadlessWindow& w, int count)
{
    EnsureGuiApplication();
    {
        const THistory::TSuspend off(w.History);
        for (int i = 0; i < count; ++i)
            w.Page.Add(new TDText(&w.Page, 10, 10 + i, Exercise(i, false)));
    }
    w.History.Clear();
}

// The argument is the number of texts. One iteration deletes the first text of a page
// freshly filled and records the snapshot: every other text moves up in the page text.
void BM_DeleteFirstOfLongTexts(benchmark::State& state)
{
    const int count = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto w = std::make_unique<THeadlessWindow>();
        FillExercises(*w, count);
        state.ResumeTiming();
        w->Page.Items(0)->SetSelected(true);
        w->Page.DeleteSelected();
        w->History.Backup(QStringLiteral("删除选中对象"), true);
        state.PauseTiming();
        if (w->Page.Count() != count - 1 || w->History.Count() != 2)
            state.SkipWithError("the text was not deleted");
        w.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DeleteFirstOfLongTexts)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Arg(1000)
    ->Arg(5000);

// The argument is the number of texts. One iteration changes one word in every text (the
// same word, back and forth) and records the snapshot; forty of them, so that the history
// holds its twenty snapshots and frees the oldest, as in a long lesson.
void BM_ChangeAllLongTexts(benchmark::State& state)
{
    const int count = int(state.range(0));
    THeadlessWindow w;
    FillExercises(w, count);
    std::vector<QStringList> texts[2];
    for (int i = 0; i < count; ++i)
        for (int changed : {0, 1})
            texts[changed].push_back(Exercise(i, changed));
    int changed = 0;
    double snapshots = 0;
    for (auto _ : state) {
        changed = 1 - changed;
        for (int i = 0; i < count; ++i)
            static_cast<TDText*>(w.Page.Items(i))->SetLines(texts[changed][std::size_t(i)]);
        const auto start = std::chrono::steady_clock::now();
        w.History.Backup(QStringLiteral("修改文本"), true);
        snapshots +=
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
    }
    state.counters["snapshot_ms"] = snapshots / double(state.iterations());
    if (w.History.Count() != std::min<qint64>(state.iterations() + 1, THistory::MaxSnapshots))
        state.SkipWithError("the changes were not recorded");
}
BENCHMARK(BM_ChangeAllLongTexts)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(40)
    ->Arg(1000)
    ->Arg(5000);

} // namespace
