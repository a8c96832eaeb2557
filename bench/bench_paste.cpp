// Pictures pasted from the clipboard ("粘贴") and inserted from a file ("插入图片"), each in a
// process of its own, forked when the picture is made: the peak resident memory of the
// process (peak_MB), how far it rose above what the process held before the paste
// (above_MB), the CPU time the paste took (cpu_s) and the objects it added (added):
// - 0: a flat PNG of 16384 x 16384 grey pixels (about 300 kB) offered as image/png (refused
//   from its header: read whole, it would take 1 GB);
// - 1: an RGBA PNG of 16384 x 16384 pixels of flat colour whose opacity changes from row to
//   row (about 1 MB) offered as image/png (refused alike);
// - 2: a JPEG of 16384 x 16384 flat grey pixels, Huffman coded (about 1 MB), offered as
//   image/jpeg;
// - 3: the same JPEG inserted from its file;
// - 4: a worksheet of 8000 x 6000 pixels offered as image/png, as another program copies it;
// - 5: a progressive JPEG of 9000 x 9000 pixels of noise (its coefficients, held whole until
//   its last scan, take 243 MB, within what a picture of several scans may take) offered as
//   image/jpeg;
// - 6: a bitmap of 6400 x 4800 pixels (read whole by Qt: its pixels and its bytes, held
//   meanwhile, take 216 MB of the 256 MB a picture read whole may take) offered as image/bmp.

#include "codec/PictureStore.h"
#include "commands/EditCommands.h"
#include "support/HeadlessCommands.h"
#include "support/JpegRows.h"
#include "support/PngRows.h"
#include "support/TestObjects.h"
#include "support/Worksheets.h"

#include <QBuffer>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <random>
#include <string>

namespace {

// A value of /proc/self/status in MB.
double StatusMB(const char* key)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(key, 0) == 0)
            return std::stod(line.substr(std::string(key).size())) / 1024.0;
    return 0;
}

double CpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

constexpr int kSide = 16384;

QByteArray FlatPng()
{
    return PngOfRows(kSide, kSide, {.Channels = 1},
                     [](int, unsigned char* row) { std::fill_n(row, kSide, 200); });
}

QByteArray FadingRgbaPng()
{
    return PngOfRows(kSide, kSide, {.Channels = 4}, [](int y, unsigned char* row) {
        for (int x = 0; x < kSide; ++x) {
            row[4 * x] = 30;
            row[4 * x + 1] = 120;
            row[4 * x + 2] = 200;
            row[4 * x + 3] = static_cast<unsigned char>(y * 255 / (kSide - 1));
        }
    });
}

QByteArray FlatHuffmanJpeg()
{
    return JpegOfRows(
        kSide, kSide, 1, false, [](int, JSAMPLE* row) { std::fill_n(row, kSide, JSAMPLE(200)); },
        [](jpeg_compress_struct& c) { c.optimize_coding = TRUE; });
}

QByteArray ProgressiveNoiseJpeg()
{
    std::mt19937 random(5);
    return JpegOfRows(
        9000, 9000, 3, false,
        [&random](int, JSAMPLE* row) {
            for (int i = 0; i < 9000 * 3; ++i)
                row[i] = JSAMPLE(random() % 64 + 96);
        },
        [](jpeg_compress_struct& c) { jpeg_simple_progression(&c); });
}

QByteArray LargeBitmap()
{
    QImage image(6400, 4800, QImage::Format_RGB888);
    image.fill(qRgb(200, 120, 40));
    QByteArray bmp;
    QBuffer buffer(&bmp);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bmp;
}

QByteArray WorksheetPng()
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    TImgStr::DecodeJpeg(WorksheetJpeg(8000, 6000)).save(&buffer, "PNG", 80);
    return png;
}

// Runs paste (or the insertion of file) in a process of its own: its peak, its rise above what
// it held before, its CPU seconds and the objects added.
std::array<double, 4> PasteAlone(const QString& mimeType, const QByteArray& bytes,
                                 const QString& file)
{
    std::array<double, 4> result{0, 0, 0, 0};
    int pipe[2];
    if (::pipe(pipe) != 0)
        return result;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipe[0]);
        THeadlessCommands c;
        if (file.isEmpty()) {
            auto* mime = new QMimeData;
            mime->setData(mimeType, bytes);
            QGuiApplication::clipboard()->setMimeData(mime);
        } else {
            c.Dialogs.PictureNames = {file};
        }
        // The peak from now on.
        std::ofstream("/proc/self/clear_refs") << "5";
        const double before = StatusMB("VmRSS:");
        const double cpu = CpuSeconds();
        if (file.isEmpty())
            PasteNClick(c.Context);
        else
            N6Click(c.Context);
        const double measured[] = {StatusMB("VmHWM:"), StatusMB("VmHWM:") - before,
                                   CpuSeconds() - cpu, double(c.W.Page.Count())};
        (void)!::write(pipe[1], measured, sizeof measured);
        ::_exit(0);
    }
    ::close(pipe[1]);
    (void)!::read(pipe[0], result.data(), sizeof(double) * result.size());
    ::close(pipe[0]);
    ::waitpid(child, nullptr, 0);
    return result;
}

void BM_PastePictureAlone(benchmark::State& state)
{
    EnsureGuiApplication();
    QTemporaryDir dir;
    QString type = QStringLiteral("image/png");
    QString file;
    QByteArray bytes;
    switch (state.range(0)) {
    case 0:
        bytes = FlatPng();
        break;
    case 1:
        bytes = FadingRgbaPng();
        break;
    case 2:
        type = QStringLiteral("image/jpeg");
        bytes = FlatHuffmanJpeg();
        break;
    case 3: {
        file = dir.filePath(QStringLiteral("平.jpg"));
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly) || out.write(FlatHuffmanJpeg()) <= 0)
            state.SkipWithError("the file was not written");
        break;
    }
    case 4:
        bytes = WorksheetPng();
        break;
    case 5:
        type = QStringLiteral("image/jpeg");
        bytes = ProgressiveNoiseJpeg();
        break;
    default:
        type = QStringLiteral("image/bmp");
        bytes = LargeBitmap();
        break;
    }
    std::array<double, 4> pasted{};
    for (auto _ : state) {
        pasted = PasteAlone(type, bytes, file);
        state.SetIterationTime(pasted[2]);
    }
    state.counters["bytes_kB"] =
        double(file.isEmpty() ? bytes.size() : QFileInfo(file).size()) / 1024;
    state.counters["peak_MB"] = pasted[0];
    state.counters["above_MB"] = pasted[1];
    state.counters["cpu_s"] = pasted[2];
    state.counters["added"] = pasted[3];
}
BENCHMARK(BM_PastePictureAlone)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1)
    ->DenseRange(0, 6);

} // namespace
