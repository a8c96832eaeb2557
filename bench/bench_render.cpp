// One frame of a turning 3D view of 1,000 objects (points and segments), drawn by the
// OpenGL renderer: the navigation step, the page's draw pass and the rendering.
// The empty page (Arg 0) gives the floor of a frame: clearing, the axes and grid, and
// reading the picture back. And the same frame of 2,000 and 10,000 points with their
// names shown: the names of the larger page do not all fit one label texture, and its
// frame must still cost about five times the smaller one's. And a frame of a zoom of the
// 1,000 objects, in which every ball follows the scale. And a frame after a change that
// touches no picture on pages of large pictures: 100 pictures of one 4096 x 4096 image, six
// pictures of different 12-megapixel photos; it costs about a frame of the empty page.
// Needs a display with OpenGL (test.sh runs the benchmarks under Xvfb with Mesa).

#include "app/GLSceneViewer.h"
#include "model/Page.h"
#include "model/SceneViewContext.h"
#include "objects/pictures/Picture.h"
#include "objects/points/Line2P.h"
#include "objects/points/Point.h"
#include "support/FlatPictures.h"

#include <QApplication>
#include <QImage>
#include <QSurfaceFormat>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <memory>

namespace {

QApplication& App()
{
    static int argc = 1;
    static char name[] = "bench_render";
    static char* argv[] = {name, nullptr};
    QSurfaceFormat::setDefaultFormat(TGLSceneViewer::WindowFormat());
    static QApplication app(argc, argv);
    return app;
}

// Half points on a spiral, half segments joining neighbours.
void FillPage(TPage& page, int objects)
{
    TDPoint* previous = nullptr;
    for (int i = 0; i < objects / 2; ++i) {
        const float t = float(i) * 0.05f;
        auto* point = new TDPoint(
            &page, TVector4f(std::cos(t) * t * 0.2f, std::sin(t) * t * 0.2f, t * 0.05f, 0));
        page.Add(point);
        if (previous)
            page.Add(new TDLine2P(&page, previous, point));
        previous = point;
    }
}

// Named points (each shows the name the page gave it) on a square grid around the origin.
void FillNamedPoints(TPage& page, int points)
{
    const int side = int(std::ceil(std::sqrt(double(points))));
    const float step = 16.0f / float(side);
    for (int i = 0; i < points; ++i)
        page.Add(new TDPoint(&page, -8.0f + step * float(i % side), -8.0f + step * float(i / side),
                             0.0));
}

// step: one navigation step of the measured frames.
void Frames(benchmark::State& state, const std::function<void(TPage&)>& fill,
            const std::function<void(TSceneViewContext&, std::size_t)>& step)
{
    App();
    TSceneViewContext view;
    TPage page(&view);
    view.SetPage(&page);
    fill(page);
    view.D2D3Switch(TD2D3ViewMode::vD3zUp);
    TGLSceneViewer viewer(view.Parts());
    viewer.resize(1024, 768);
    viewer.show();
    page.UpdateProperty();
    // The first frame paints the names and fills the label texture; the turning frames
    // after it are measured.
    page.Draw();
    viewer.grabFramebuffer();
    std::size_t frame = 0;
    for (auto _ : state) {
        step(view, frame++);
        page.Draw();
        benchmark::DoNotOptimize(viewer.grabFramebuffer());
    }
}

void TurnFrames(benchmark::State& state, const std::function<void(TPage&)>& fill)
{
    Frames(state, fill, [](TSceneViewContext& view, std::size_t) {
        view.RotateGlobal(QStringLiteral("左"), 1.0);
    });
}

void BM_TurningFrame(benchmark::State& state)
{
    TurnFrames(state, [&](TPage& page) { FillPage(page, int(state.range(0))); });
}
BENCHMARK(BM_TurningFrame)->Arg(0)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_TurningNamedPoints(benchmark::State& state)
{
    TurnFrames(state, [&](TPage& page) { FillNamedPoints(page, int(state.range(0))); });
}
BENCHMARK(BM_TurningNamedPoints)->Arg(2000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The first showing of a page of named points: the property pass that paints every name,
// and the first frame, which stores the names in the label texture. us_per_point stays
// the same at both sizes when showing grows with the page.
void BM_FirstFrameNamedPoints(benchmark::State& state)
{
    App();
    const int points = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        TSceneViewContext view;
        auto page = std::make_unique<TPage>(&view);
        view.SetPage(page.get());
        FillNamedPoints(*page, points);
        view.D2D3Switch(TD2D3ViewMode::vD2);
        auto viewer = std::make_unique<TGLSceneViewer>(view.Parts());
        viewer->resize(1024, 768);
        viewer->show();
        state.ResumeTiming();
        page->UpdateProperty();
        page->Draw();
        benchmark::DoNotOptimize(viewer->grabFramebuffer());
        state.PauseTiming();
        viewer.reset();
        page->DeleteALL();
        view.SetPage(nullptr);
        page.reset();
        state.ResumeTiming();
    }
    state.counters["us_per_point"] = benchmark::Counter(
        double(state.iterations()) * points,
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
}
BENCHMARK(BM_FirstFrameNamedPoints)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

// A frame of a held zoom button (16 ms at the start speed), six frames in and six out:
// every ball and arrow head follows the scale.
void BM_ZoomingFrame(benchmark::State& state)
{
    Frames(
        state, [&](TPage& page) { FillPage(page, int(state.range(0))); },
        [](TSceneViewContext& view, std::size_t frame) {
            view.RotateGlobal(frame / 6 % 2 == 0 ? QStringLiteral("放大") : QStringLiteral("缩小"),
                              10.0 * view.NavigationSpeed * 0.016);
        });
}
BENCHMARK(BM_ZoomingFrame)->Arg(1000)->Unit(benchmark::kMillisecond);

// Pixels no encoder or renderer can take short cuts through.
QImage NoisyImage(int width, int height, quint32 seed)
{
    QImage image(width, height, QImage::Format_RGB32);
    quint32 x = seed;
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<quint32*>(image.scanLine(y));
        for (int i = 0; i < width; ++i) {
            x = x * 1664525u + 1013904223u;
            line[i] = 0xff000000u | (x >> 8);
        }
    }
    return image;
}

// Arg 0: 100 pictures of one 4096 x 4096 image, shown at 82 x 82 pixels. Arg 1: six
// pictures of different photos of 4000 x 3000 pixels, shown at 300 x 225 pixels. Each
// frame moves a point (the change) and runs the page's property and draw passes, which
// set every picture's texture again.
void BM_PicturesFrame(benchmark::State& state)
{
    App();
    TSceneViewContext view;
    TPage page(&view);
    view.SetPage(&page);
    view.D2D3Switch(TD2D3ViewMode::vD2);
    const auto add = [&](int left, int top, const QImage& image, double scale) {
        auto* picture = new TDImg(&page, left, top, image);
        picture->kx = picture->ky = scale;
        page.Add(picture);
    };
    if (state.range(0) == 0) {
        const QImage image = NoisyImage(4096, 4096, 1);
        for (int i = 0; i < 100; ++i)
            add(10 + 100 * (i % 10), 10 + 75 * (i / 10), image, 0.02);
    } else {
        for (int i = 0; i < 6; ++i)
            add(10 + 330 * (i % 3), 10 + 250 * (i / 3), NoisyImage(4000, 3000, quint32(i + 1)),
                0.075);
    }
    auto* point = new TDPoint(&page, TVector4f(0, 0, 0, 0));
    page.Add(point);
    TGLSceneViewer viewer(view.Parts());
    viewer.resize(1024, 768);
    viewer.show();
    page.UpdateProperty();
    page.Draw();
    viewer.grabFramebuffer();
    std::size_t frame = 0;
    for (auto _ : state) {
        point->SetPosition(TVector4f(float(frame++ % 10) * 0.1f, 0, 0, 0));
        page.UpdateProperty();
        page.Draw();
        benchmark::DoNotOptimize(viewer.grabFramebuffer());
    }
}
BENCHMARK(BM_PicturesFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Pages of pictures as a document holds them, read (so each picture is decoded at the size
// it is shown at): arg 0, six different photos of 4000 x 3000 pixels shown at 1000 x 750
// pixels; arg 1, a page of about 13 kB packed of 1,000 objects of one flat picture of 4096 x
// 4096 pixels shown at 30 x 30. Each iteration is a click on the empty view: the page's
// property and draw passes and a frame. The time to read the page and draw its first frame
// is the counter open_ms.
// The page XML of pictures of the argument, made once.
const QByteArray& PicturePageXml(int kind)
{
    static const QByteArray photos = [] {
        QList<QByteArray> texts;
        for (int i = 0; i < 6; ++i)
            texts << TImgStr::PicToJpegStr(NoisyImage(4000, 3000, quint32(i + 1)));
        return PictureRowXml(texts, {4000, 3000}, {1000, 750});
    }();
    static const QByteArray copies =
        PictureRowXml(QList<QByteArray>(1000, CompressString(Base64Lines(FlatJpeg(4096, 4096)))),
                      {4096, 4096}, {30, 30});
    return kind == 0 ? photos : copies;
}

void BM_ReadPicturePageClick(benchmark::State& state)
{
    App();
    const QByteArray& xml = PicturePageXml(int(state.range(0)));
    TSceneViewContext view;
    TPage page(&view);
    view.SetPage(&page);
    view.D2D3Switch(TD2D3ViewMode::vD2);
    TGLSceneViewer viewer(view.Parts());
    viewer.resize(1024, 768);
    viewer.show();
    viewer.grabFramebuffer();
    const auto start = std::chrono::steady_clock::now();
    page.LoadPageFromXmlBytes(xml, true);
    viewer.grabFramebuffer();
    const double open =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (page.Count() != (state.range(0) == 0 ? 6 : 1000))
        state.SkipWithError("the page did not read");
    for (auto _ : state) {
        page.UpdateProperty();
        page.Draw();
        benchmark::DoNotOptimize(viewer.grabFramebuffer());
    }
    state.counters["open_ms"] = open;
    state.counters["uploads"] = viewer.TexturesUploaded();
}
BENCHMARK(BM_ReadPicturePageClick)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
