#pragma once
// JPEG file images made a row at a time with libjpeg, so that a picture of any size costs
// the memory of one row. Header-only, for the tests and the benchmarks.

#include <QByteArray>

#include <cstdlib>
#include <functional>
#include <vector>

#include <jpeglib.h>

// The JPEG file image of width x height pixels of components bytes each (1: grey, 3: RGB),
// at quality 75, arithmetic or Huffman coded; fill(y, row) gives row y its pixels. configure,
// when given, sets more of the compressor's parameters before it starts (a progression, a
// script of scans, restart markers, optimised Huffman tables).
inline QByteArray JpegOfRows(int width, int height, int components, bool arithmetic,
                             const std::function<void(int y, JSAMPLE* row)>& fill,
                             const std::function<void(jpeg_compress_struct&)>& configure = {})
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
    cinfo.input_components = components;
    cinfo.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&cinfo);
    cinfo.arith_code = arithmetic ? TRUE : FALSE;
    if (configure)
        configure(cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<JSAMPLE> row(std::size_t(width) * std::size_t(components));
    JSAMPROW rows[] = {row.data()};
    while (cinfo.next_scanline < cinfo.image_height) {
        fill(int(cinfo.next_scanline), row.data());
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    const QByteArray jpeg(reinterpret_cast<const char*>(buffer), qsizetype(size));
    std::free(buffer);
    return jpeg;
}
