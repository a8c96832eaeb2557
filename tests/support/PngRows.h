#pragma once
// PNG file images made a row at a time with libpng, so that a picture of any size costs the
// memory of one row. Header-only, for the tests and the benchmarks.

#include <QByteArray>

#include <functional>
#include <vector>

#include <png.h>

// The PNG file image of width x height pixels of channels bytes each (1: grey, 2: grey and
// alpha, 3: RGB, 4: RGBA), packed at level (zlib's 0 to 9); fill(y, row) gives row y its
// pixels. Empty when libpng fails.
inline QByteArray PngOfRows(int width, int height, int channels,
                            const std::function<void(int y, png_bytep row)>& fill, int level = 6)
{
    static constexpr int kColourTypes[] = {PNG_COLOR_TYPE_GRAY, PNG_COLOR_TYPE_GRAY_ALPHA,
                                           PNG_COLOR_TYPE_RGB, PNG_COLOR_TYPE_RGB_ALPHA};
    QByteArray png;
    std::vector<png_byte> row(std::size_t(width) * std::size_t(channels));
    png_structp writer = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = writer ? png_create_info_struct(writer) : nullptr;
    if (!info || setjmp(png_jmpbuf(writer))) {
        png_destroy_write_struct(&writer, &info);
        return {};
    }
    png_set_write_fn(
        writer, &png,
        [](png_structp p, png_bytep data, png_size_t size) {
            static_cast<QByteArray*>(png_get_io_ptr(p))
                ->append(reinterpret_cast<const char*>(data), qsizetype(size));
        },
        nullptr);
    png_set_compression_level(writer, level);
    png_set_IHDR(writer, info, png_uint_32(width), png_uint_32(height), 8,
                 kColourTypes[channels - 1], PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(writer, info);
    for (int y = 0; y < height; ++y) {
        fill(y, row.data());
        png_write_row(writer, row.data());
    }
    png_write_end(writer, nullptr);
    png_destroy_write_struct(&writer, &info);
    return png;
}
