// Pages of pictures, headless (the page's passes, no rendering: bench_render draws them):
// - opening a page of 1,000 objects of one flat picture of 4096 x 4096 pixels (a file of
//   about 13 kB), each shown at its size: the picture is decoded once;
// - a click on a page of six different photos of 12 million pixels shown at 1000 x 750
//   (the property and draw passes a click runs), and an undo and a redo there (the page read
//   again), with the memory they leave behind;
// - twenty points added one by one on that page and on the same page without its photos:
//   the time of each (the snapshot it records) and the memory the twenty snapshots add;
// - opening ten different photos of 12 million pixels shown at 400 x 300: the peak resident
//   memory of the process that opens it;
// - opening pages of 10 and 100 objects that share one picture of 4096 x 4096 pixels with
//   transparent parts (a picture text and an opacity text): the same;
// - opening pages of 2,000, 20,000 and 40,000 distinct tiny pictures (icons, stamps): the
//   time per picture stays the same;
// - inserting a photo file of 12 million pixels: reading it, checking it whole, decoding it.
// Peak memory (peak_MB) is measured in a process of its own, forked when the document is
// written: what the benchmark process held then counts too (run one alone for the figure).

#include "codec/Compressor.h"
#include "codec/ImageUnit.h"
#include "codec/PictureStore.h"
#include "document/Document.h"
#include "document/History.h"
#include "objects/points/Point.h"
#include "support/FlatPictures.h"
#include "support/HeadlessUi.h"
#include "support/PhotoDocuments.h"
#include "support/TestObjects.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <fstream>
#include <string>

namespace {

// The peak resident memory of this process, in MB.
double PeakMB()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

// The resident memory of this process now, in MB.
double ResidentMB()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

// Writes a document of one page holding the plain page XML, packed; answers its path.
QString WriteDocument(const QTemporaryDir& dir, const QByteArray& pageXml)
{
    const QString file = dir.filePath(QStringLiteral("图片.kvx"));
    QFile out(file);
    if (out.open(QIODevice::WriteOnly))
        out.write(PackDocument({{{QStringLiteral("图片"), TPageText::FromPacked(CompressString(
                                                              Utf8ToCodePage936(pageXml)))}},
                                0}) +
                  "\r\n");
    return file;
}

void BM_OpenThousandObjectsOfOnePicture(benchmark::State& state)
{
    EnsureGuiApplication();
    QTemporaryDir dir;
    const QByteArray flat = CompressString(Base64Lines(FlatJpeg(4096, 4096)));
    const QString file = WriteDocument(
        dir, PictureRowXml(QList<QByteArray>(1000, flat), {4096, 4096}, {4096, 4096}));
    TPictureStore& store = TPictureStore::Instance();
    qint64 decodes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        store.Trim();
        THeadlessWindow w;
        decodes = store.Decodes();
        state.ResumeTiming();
        benchmark::DoNotOptimize(w.Doc.LoadFromPage(file, true));
        state.PauseTiming();
        decodes = store.Decodes() - decodes;
        if (w.Page.Count() != 1000)
            state.SkipWithError("the page did not open");
        state.ResumeTiming();
    }
    state.counters["file_bytes"] = double(QFileInfo(file).size());
    state.counters["decodes"] = double(decodes);
}
BENCHMARK(BM_OpenThousandObjectsOfOnePicture)->Unit(benchmark::kMillisecond)->Iterations(3);

// A photo of 4000 x 3000 pixels as a camera takes it: smooth shades with detail in every
// block of 8 x 8 pixels (about 3 MB as a JPEG).
QImage Photo(quint32 seed)
{
    QImage photo(4000, 3000, QImage::Format_RGB32);
    QRandomGenerator random(seed);
    for (int y = 0; y < photo.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(photo.scanLine(y));
        for (int x = 0; x < photo.width(); ++x) {
            const int detail = int(random.bounded(24));
            line[x] = qRgb((x / 16 + detail) % 256, (y / 12 + detail) % 256, (x + y) / 28 % 256);
        }
    }
    return photo;
}

// The picture texts of ten different photos, made once.
const QList<QByteArray>& PhotoTexts()
{
    static const QList<QByteArray> texts = [] {
        QList<QByteArray> photos;
        for (int i = 0; i < 10; ++i)
            photos << TImgStr::PicToJpegStr(Photo(quint32(i + 1)));
        return photos;
    }();
    return texts;
}

// The page of six (or photos) different photos of 12 million pixels, shown at 1000 x 750,
// opened.
struct TPhotoPage {
    explicit TPhotoPage(int photos = 6)
    {
        EnsureGuiApplication();
        w.Doc.LoadFromPage(WriteDocument(dir, PictureRowXml(PhotoTexts().mid(0, photos),
                                                            {4000, 3000}, {1000, 750})),
                           true);
    }
    QTemporaryDir dir;
    THeadlessWindow w;
};

void BM_ClickOnPhotoPage(benchmark::State& state)
{
    TPhotoPage p;
    for (auto _ : state) {
        p.w.Page.UpdateProperty();
        p.w.Page.Draw();
    }
    state.counters["shown_pixels"] = double(TPictureStore::Instance().ShownPixels());
}
BENCHMARK(BM_ClickOnPhotoPage)->Unit(benchmark::kMillisecond)->Iterations(100);

// One iteration is an undo and a redo; rss_added_MB: what ten of them left resident.
void BM_UndoOnPhotoPage(benchmark::State& state)
{
    TPhotoPage p;
    p.w.Page.Add(new TDPoint(&p.w.Page, 1, 1, 0));
    const qint64 decodes = TPictureStore::Instance().Decodes();
    // The first undo and redo read the page as snapshots hold it.
    p.w.History.Restore(-1);
    p.w.History.Restore(+1);
    const double before = ResidentMB();
    for (auto _ : state) {
        p.w.History.Restore(-1);
        p.w.History.Restore(+1);
    }
    state.counters["rss_added_MB"] = ResidentMB() - before;
    state.counters["decodes"] = double(TPictureStore::Instance().Decodes() - decodes);
    if (p.w.Page.Count() != 7)
        state.SkipWithError("the page is not as it was");
}
BENCHMARK(BM_UndoOnPhotoPage)->Unit(benchmark::kMillisecond)->Iterations(10);

// The argument is the number of photos on the page (0: the same page without pictures). One
// iteration adds a point, which records a snapshot; twenty of them fill the history.
// held_added_MB: the bytes of page text the history holds more after them (each block of
// bytes counted once however many snapshots share it); rss_added_MB: the resident memory
// they added.
void BM_PointOnPhotoPage(benchmark::State& state)
{
    TPhotoPage p(int(state.range(0)));
    const qint64 heldBefore = p.w.History.HeldBytes();
    const double before = ResidentMB();
    int added = 0;
    for (auto _ : state) {
        p.w.Page.Add(new TDPoint(&p.w.Page, added, 1, 0));
        ++added;
    }
    state.counters["rss_added_MB"] = ResidentMB() - before;
    state.counters["held_added_MB"] = double(p.w.History.HeldBytes() - heldBefore) / (1 << 20);
    if (p.w.History.Count() != THistory::MaxSnapshots)
        state.SkipWithError("the points did not record their snapshots");
}
BENCHMARK(BM_PointOnPhotoPage)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(THistory::MaxSnapshots)
    ->Arg(0)
    ->Arg(6);

// Opens the document in a process of its own and answers its peak resident memory (MB),
// the time the opening took (s) and the number of objects on the page opened.
std::array<double, 3> OpenAlone(const QString& file)
{
    std::array<double, 3> result{0, 0, 0};
    int pipe[2];
    if (::pipe(pipe) != 0)
        return result;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipe[0]);
        THeadlessWindow w;
        const auto start = std::chrono::steady_clock::now();
        w.Doc.LoadFromPage(file, true);
        const double took =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const double measured[] = {PeakMB(), took, double(w.Page.Count())};
        (void)!::write(pipe[1], measured, sizeof measured);
        ::_exit(0);
    }
    ::close(pipe[1]);
    (void)!::read(pipe[0], result.data(), sizeof(double) * result.size());
    ::close(pipe[0]);
    ::waitpid(child, nullptr, 0);
    return result;
}

// Ten different photos of 4000 x 3000 pixels shown at 400 x 300: the peak resident memory of
// opening their document alone.
void BM_OpenTenPhotosShownSmall(benchmark::State& state)
{
    EnsureGuiApplication();
    QTemporaryDir dir;
    const QString file = WriteDocument(dir, PictureRowXml(PhotoTexts(), {4000, 3000}, {400, 300}));
    std::array<double, 3> opened{};
    for (auto _ : state) {
        opened = OpenAlone(file);
        state.SetIterationTime(opened[1]);
    }
    if (opened[2] != 10)
        state.SkipWithError("the page did not open");
    state.counters["file_MB"] = double(QFileInfo(file).size()) / (1 << 20);
    state.counters["peak_MB"] = opened[0];
}
BENCHMARK(BM_OpenTenPhotosShownSmall)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1);

// The argument is the number of objects sharing the picture with transparent parts.
void BM_OpenOpacityPage(benchmark::State& state)
{
    EnsureGuiApplication();
    QTemporaryDir dir;
    const int count = int(state.range(0));
    constexpr int side = 4096;
    // A flat picture, opaque on its left half and half transparent on its right.
    QByteArray alpha(qsizetype(side) * side, char(255));
    for (int y = 0; y < side; ++y)
        std::fill_n(alpha.data() + qsizetype(y) * side + side / 2, side / 2, char(128));
    const QByteArray picture = CompressString(Base64Lines(FlatJpeg(side, side)));
    QByteArray xml = PictureRowXml(QList<QByteArray>(count, picture), {side, side}, {side, side});
    pugi::xml_document tree;
    TPage::ParseXml(xml, tree);
    const QByteArray alphaText = CompressString(alpha);
    for (pugi::xml_node img : tree.document_element().children("TDImg"))
        img.append_child("ImgAlpha").text().set(alphaText.constData());
    const QString file = WriteDocument(dir, TPage::XmlBytes(tree));
    alpha.clear();
    std::array<double, 3> opened{};
    for (auto _ : state) {
        opened = OpenAlone(file);
        state.SetIterationTime(opened[1]);
    }
    if (opened[2] != count)
        state.SkipWithError("the page did not open");
    const double peak = opened[0];
    state.counters["file_bytes"] = double(QFileInfo(file).size());
    state.counters["peak_MB"] = peak;
}
BENCHMARK(BM_OpenOpacityPage)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1)
    ->Arg(10)
    ->Arg(100);

// A photo file of 4000 x 3000 pixels inserted: its file read and checked whole (a file cut
// short is refused), and its picture decoded at the size it is shown at, as "插入图片" does.
void BM_InsertPhotoFile(benchmark::State& state)
{
    EnsureGuiApplication();
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("照片.jpg"));
    {
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly) || out.write(TImgStr::EncodeJpeg(Photo(1))) <= 0)
            state.SkipWithError("the photo was not written");
    }
    for (auto _ : state) {
        TPictureStore::Instance().Trim();
        QSize size;
        const QByteArray text = TImgStr::JpegFileToStr(file, &size);
        const TShownPictureRef shown = TPictureStore::Instance().Acquire(text, {}, size);
        benchmark::DoNotOptimize(shown->Image().constBits());
    }
    state.counters["file_MB"] = double(QFileInfo(file).size()) / (1 << 20);
}
BENCHMARK(BM_InsertPhotoFile)->Unit(benchmark::kMillisecond)->Iterations(5);

// The argument is the number of distinct pictures of 8 x 8 pixels on the page (each differs
// from the others in the number its JPEG image carries).
void BM_OpenDistinctTinyPictures(benchmark::State& state)
{
    EnsureGuiApplication();
    QTemporaryDir dir;
    const int count = int(state.range(0));
    const QString file =
        WriteDocument(dir, PictureRowXml(PaddedFlatTexts(8, 0, count), {8, 8}, {8, 8}));
    TPictureStore& store = TPictureStore::Instance();
    for (auto _ : state) {
        state.PauseTiming();
        store.Trim();
        THeadlessWindow w;
        state.ResumeTiming();
        benchmark::DoNotOptimize(w.Doc.LoadFromPage(file, true));
        state.PauseTiming();
        if (w.Page.Count() != count)
            state.SkipWithError("the page did not open");
        state.ResumeTiming();
    }
    state.counters["file_kB"] = double(QFileInfo(file).size()) / 1024;
}
BENCHMARK(BM_OpenDistinctTinyPictures)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Arg(2000)
    ->Arg(20000)
    ->Arg(40000);

} // namespace
