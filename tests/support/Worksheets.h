#pragma once
// Pictures as teachers insert them: worksheets, screenshots and scanned pages are clean
// drawings on white, rows of dark words over ruled lines, whose picture text stores a byte
// for a hundred pixels and more (a worksheet of 8000 x 6000 pixels about 220). Made a row at
// a time, so making a large one costs no memory. Header-only, for the tests and the
// benchmarks.

#include "codec/Compressor.h"
#include "support/JpegRows.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <algorithm>
#include <random>
#include <vector>

// The JPEG file image of a worksheet of width x height pixels at quality 75: 60 rows of
// words (the same words for the same seed) over light blue rules.
inline QByteArray WorksheetJpeg(int width, int height, unsigned seed = 1)
{
    const int rowHeight = std::max(12, height / 60);
    const int margin = width / 20;
    std::vector<int> words; // start and end of each word of the row being drawn
    return JpegOfRows(width, height, 3, false, [&](int y, JSAMPLE* row) {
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
        std::fill_n(row, 3 * width, JSAMPLE(255));
        const auto paint = [row](int from, int to, int r, int g, int b) {
            for (int x = from; x < to; ++x) {
                row[3 * x] = JSAMPLE(r);
                row[3 * x + 1] = JSAMPLE(g);
                row[3 * x + 2] = JSAMPLE(b);
            }
        };
        if (in == rowHeight - 2)
            paint(margin, width - margin, 180, 180, 220);
        if (in > rowHeight / 3 && in < rowHeight / 3 + 3)
            for (std::size_t k = 0; k + 1 < words.size(); k += 2)
                paint(words[k], words[k + 1], 30, 30, 30);
    });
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
