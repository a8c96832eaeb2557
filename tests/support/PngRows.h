#pragma once
// PNG file images made a row at a time with libpng, so that a picture of any size costs the
// memory of one row. Header-only, for the tests and the benchmarks.

#include <QByteArray>

#include <functional>
#include <vector>

#include <png.h>

// How a PNG file image is written.
struct TPngForm {
    int Channels = 3;        // 1: grey, 2: grey and alpha, 3: RGB, 4: RGBA
    int Depth = 8;           // bits a sample: 1 (grey only), 8 or 16 (big-endian)
    bool Interlaced = false; // Adam7
    int Level = 6;           // zlib's 0 to 9
};

// The PNG file image of width x height pixels in the form given; fill(y, row) gives row y its
// samples, packed as the form has them (a row is asked for once each pass of an interlaced
// one). Empty when libpng fails.
inline QByteArray PngOfRows(int width, int height, const TPngForm& form,
                            const std::function<void(int y, png_bytep row)>& fill)
{
    static constexpr int kColourTypes[] = {PNG_COLOR_TYPE_GRAY, PNG_COLOR_TYPE_GRAY_ALPHA,
                                           PNG_COLOR_TYPE_RGB, PNG_COLOR_TYPE_RGB_ALPHA};
    QByteArray png;
    std::vector<png_byte> row((std::size_t(width) * std::size_t(form.Channels * form.Depth) + 7) /
                              8);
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
    png_set_compression_level(writer, form.Level);
    png_set_IHDR(writer, info, png_uint_32(width), png_uint_32(height), form.Depth,
                 kColourTypes[form.Channels - 1],
                 form.Interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(writer, info);
    const int passes = png_set_interlace_handling(writer);
    for (int pass = 0; pass < passes; ++pass)
        for (int y = 0; y < height; ++y) {
            fill(y, row.data());
            png_write_row(writer, row.data());
        }
    png_write_end(writer, nullptr);
    png_destroy_write_struct(&writer, &info);
    return png;
}
