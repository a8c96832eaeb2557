#pragma once
// PNG file images made a row at a time (zlib packs the rows as they come), so that a picture
// of any size costs the memory of one row. Header-only, for the tests and the benchmarks.

#include <QByteArray>
#include <QtEndian>

#include <zlib.h>

#include <functional>
#include <vector>

// How a PNG file image is written.
struct TPngForm {
    int Channels = 3; // 1: grey, 2: grey and alpha, 3: RGB, 4: RGBA
    int Depth = 8;    // bits a sample: 1 (grey only), 8 or 16 (big-endian)
    int Level = 6;    // zlib's 0 to 9
};

namespace png_rows {

inline void Chunk(QByteArray& png, const char* type, const QByteArray& data)
{
    uchar length[4];
    qToBigEndian(quint32(data.size()), length);
    png.append(reinterpret_cast<const char*>(length), 4);
    const QByteArray typed = QByteArray(type, 4) + data;
    png.append(typed);
    uchar crc[4];
    qToBigEndian(
        quint32(::crc32(::crc32(0, nullptr, 0), reinterpret_cast<const Bytef*>(typed.constData()),
                        uInt(typed.size()))),
        crc);
    png.append(reinterpret_cast<const char*>(crc), 4);
}

} // namespace png_rows

// The PNG file image of width x height pixels in the form given; fill(y, row) gives row y its
// samples, packed as the form has them. Empty when zlib fails.
inline QByteArray PngOfRows(int width, int height, const TPngForm& form,
                            const std::function<void(int y, unsigned char* row)>& fill)
{
    static constexpr uchar kColourTypes[] = {0, 4, 2, 6}; // grey, grey+alpha, RGB, RGBA
    const std::size_t rowBytes =
        (std::size_t(width) * std::size_t(form.Channels * form.Depth) + 7) / 8;
    QByteArray png("\x89PNG\r\n\x1A\n", 8);
    QByteArray header(13, '\0');
    qToBigEndian(quint32(width), header.data());
    qToBigEndian(quint32(height), header.data() + 4);
    header[8] = char(form.Depth);
    header[9] = char(kColourTypes[form.Channels - 1]);
    png_rows::Chunk(png, "IHDR", header); // deflate, adaptive filters, not interlaced

    z_stream z{};
    if (deflateInit(&z, form.Level) != Z_OK)
        return {};
    // Each row: its filter (none) and its samples.
    std::vector<unsigned char> row(rowBytes + 1, 0);
    std::vector<unsigned char> out(1 << 16);
    QByteArray data;
    bool ok = true;
    const auto pack = [&](int flush) {
        do {
            z.next_out = out.data();
            z.avail_out = uInt(out.size());
            if (deflate(&z, flush) == Z_STREAM_ERROR)
                ok = false;
            data.append(reinterpret_cast<const char*>(out.data()),
                        qsizetype(out.size() - z.avail_out));
        } while (ok && z.avail_out == 0);
    };
    for (int y = 0; y < height && ok; ++y) {
        fill(y, row.data() + 1);
        z.next_in = row.data();
        z.avail_in = uInt(row.size());
        pack(Z_NO_FLUSH);
        // A chunk of at most a few MB at a time.
        if (data.size() > (1 << 22)) {
            png_rows::Chunk(png, "IDAT", data);
            data.clear();
        }
    }
    pack(Z_FINISH);
    deflateEnd(&z);
    if (!ok)
        return {};
    png_rows::Chunk(png, "IDAT", data);
    png_rows::Chunk(png, "IEND", {});
    return png;
}
