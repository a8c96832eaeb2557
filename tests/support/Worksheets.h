#pragma once
// Pictures as teachers insert them: worksheets, screenshots and scanned pages are clean
// drawings on white, rows of dark words over ruled lines, whose picture text stores a byte
// for a hundred pixels and more (a worksheet of 8000 x 6000 pixels about 220). Made row by
// row with libjpeg, so making a large one costs no memory. Header-only, for the tests and
// the benchmarks.

#include "codec/Compressor.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cstdlib>
#include <random>
#include <vector>

#include <jpeglib.h>

// The JPEG file image of a worksheet of width x height pixels at quality 75: 60 rows of
// words (the same words for the same seed) over light blue rules.
inline QByteArray WorksheetJpeg(int width, int height, unsigned seed = 1)
{
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr errors{};
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = JDIMENSION(width);
    cinfo.image_height = JDIMENSION(height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 75, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<JSAMPLE> row(std::size_t(width) * 3);
    const int rowHeight = std::max(12, height / 60);
    const int margin = width / 20;
    std::vector<int> words; // start and end of each word of the row being drawn
    for (int y = 0; y < height; ++y) {
        const int band = y / rowHeight, in = y % rowHeight;
        if (in == 0) {
            words.clear();
            std::mt19937 random(seed * 7919u + unsigned(band));
            for (int x = margin; x < width - margin;) {
                const int length = 20 + int(random() % 120);
                words.push_back(x);
                words.push_back(std::min(x + length, width - margin));
                x += length + 15 + int(random() % 30);
            }
        }
        std::fill(row.begin(), row.end(), JSAMPLE(255));
        const auto paint = [&row](int from, int to, int r, int g, int b) {
            for (int x = from; x < to; ++x) {
                row[std::size_t(3 * x)] = JSAMPLE(r);
                row[std::size_t(3 * x + 1)] = JSAMPLE(g);
                row[std::size_t(3 * x + 2)] = JSAMPLE(b);
            }
        };
        if (in == rowHeight - 2)
            paint(margin, width - margin, 180, 180, 220);
        if (in > rowHeight / 3 && in < rowHeight / 3 + 3)
            for (std::size_t k = 0; k + 1 < words.size(); k += 2)
                paint(words[k], words[k + 1], 30, 30, 30);
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    const QByteArray jpeg(reinterpret_cast<const char*>(buffer), qsizetype(size));
    std::free(buffer);
    return jpeg;
}

// The picture text of a worksheet, as a document stores it.
inline QByteArray WorksheetText(int width, int height, unsigned seed = 1)
{
    return CompressString(Base64Lines(WorksheetJpeg(width, height, seed)));
}

// Writes a worksheet's JPEG file; false when it cannot be written.
inline bool WriteWorksheet(const QString& file, int width, int height, unsigned seed = 1)
{
    QFile out(file);
    return out.open(QIODevice::WriteOnly) && out.write(WorksheetJpeg(width, height, seed)) > 0;
}
