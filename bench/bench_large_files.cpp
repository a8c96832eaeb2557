// A lesson of photos: saving and opening a document whose page of ten photos (2400 x 1800
// random pixels each) makes a file of about 50 MB, the page of photos active; opening a
// document of about a kilobyte whose page holds eight flat pictures of 16384 x 16384 pixels
// (6 GB decoded), and one whose page of 2,000 flat pictures, each padded to earn the budget
// of its 1180 x 1180 pixels, in copies that differ in a few bytes, packs into less than a
// megabyte (8 GB decoded), which must stay fast and small (peak memory: run one of these
// benchmarks alone under /usr/bin/time -v); and the Base64 decoding that every layer of
// packed text goes through, on 50 MB.

#include "codec/Compressor.h"
#include "codec/ImageUnit.h"
#include "support/FlatPictures.h"
#include "support/HeadlessUi.h"
#include "support/PhotoDocuments.h"
#include "support/TestObjects.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int Photos = 10;

// The document of photos saved by the program in dir; answers its path.
QString PhotoDocument(const QTemporaryDir& dir)
{
    EnsureGuiApplication();
    const QString file = dir.filePath(QStringLiteral("相册.kvx"));
    THeadlessWindow w;
    TDocumentState state{
        {{QStringLiteral("照片"), PhotoPageText(RandomPicture(2400, 1800), Photos)}}, 0};
    w.Doc.SetState(state);
    w.Doc.Save(file);
    return file;
}

void BM_SavePhotoDocument(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString file = PhotoDocument(dir);
    THeadlessWindow w;
    w.Doc.LoadFromPage(file, true);
    for (auto _ : state)
        benchmark::DoNotOptimize(w.Doc.Save(file));
    state.SetBytesProcessed(state.iterations() * QFileInfo(file).size());
}
BENCHMARK(BM_SavePhotoDocument)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_OpenPhotoDocument(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString file = PhotoDocument(dir);
    THeadlessWindow w;
    for (auto _ : state)
        benchmark::DoNotOptimize(w.Doc.LoadFromPage(file, true));
    state.SetBytesProcessed(state.iterations() * QFileInfo(file).size());
    // Every photo opens: none shows the placeholder of a picture that cannot be read.
    int shown = 0;
    for (const TShapeObj* obj : w.Page.Objects())
        if (const auto* photo = dynamic_cast<const TDImg*>(obj))
            shown += photo->Picture().size() == QSize(2400, 1800);
    state.counters["photos_shown"] = shown;
    if (shown != Photos)
        state.SkipWithError("a photo of the lesson did not open");
}
BENCHMARK(BM_OpenPhotoDocument)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_OpenFlatPictureDocument(benchmark::State& state)
{
    EnsureGuiApplication();
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("平铺图片.kvx"));
    {
        THeadlessWindow w;
        w.Doc.SetState({{{QStringLiteral("图片"), TPageText::FromPacked(FlatPicturePage())}}, 0});
        w.Doc.Save(file);
    }
    THeadlessWindow w;
    for (auto _ : state)
        benchmark::DoNotOptimize(w.Doc.LoadFromPage(file, true));
    state.counters["file_bytes"] = double(QFileInfo(file).size());
    state.counters["pictures"] = double(w.Page.Count());
}
BENCHMARK(BM_OpenFlatPictureDocument)->Unit(benchmark::kMillisecond)->Iterations(3);

// The argument is the number of pictures on the page.
void BM_OpenSqueezedPictureDocument(benchmark::State& state)
{
    EnsureGuiApplication();
    constexpr int side = 1180;
    const QList<QByteArray> texts = PaddedFlatTexts(side, 16000, int(state.range(0)));
    if (PixelFactor * PackedStreamSize(texts[0]) < qint64(side) * side)
        state.SkipWithError("a picture is beyond the budget of its own text");
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("重复图片.kvx"));
    {
        // Written without reading the page.
        const QByteArray page =
            CompressString(Utf8ToCodePage936(PictureRowXml(texts, {side, side}, {40, 40})));
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly) ||
            out.write(PackDocument({{{QStringLiteral("图片"), TPageText::FromPacked(page)}}, 0}) +
                      "\r\n") <= 0)
            state.SkipWithError("the document cannot be written");
    }
    THeadlessWindow w;
    for (auto _ : state)
        benchmark::DoNotOptimize(w.Doc.LoadFromPage(file, true));
    // Shown at 40 x 40 pixels, a picture decodes to an eighth of its size.
    qint64 pixels = 0, shown = 0;
    QSet<qint64> images;
    for (const TShapeObj* obj : w.Page.Objects())
        if (const auto* picture = dynamic_cast<const TDImg*>(obj); picture && picture->Shown()) {
            ++shown;
            if (!images.contains(picture->Picture().cacheKey())) {
                images.insert(picture->Picture().cacheKey());
                pixels += qint64(picture->Picture().width()) * picture->Picture().height();
            }
        }
    state.counters["file_bytes"] = double(QFileInfo(file).size());
    state.counters["pictures"] = double(w.Page.Count());
    state.counters["pictures_shown"] = double(shown);
    state.counters["decoded_pixels"] = double(pixels);
}
BENCHMARK(BM_OpenSqueezedPictureDocument)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Arg(200)
    ->Arg(2000);

void BM_Base64Decode(benchmark::State& state)
{
    const QByteArray text = Base64Lines(QByteArray(qsizetype(36) << 20, 'x'));
    for (auto _ : state)
        benchmark::DoNotOptimize(Base64Decode(text));
    state.SetBytesProcessed(state.iterations() * text.size());
}
BENCHMARK(BM_Base64Decode)->Unit(benchmark::kMillisecond);

} // namespace
