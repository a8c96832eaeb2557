// Pictures kept at what a view draws of them: shrunk, each pixel is the average of what it
// covers; a PNG of every form is kept so, and one cut short is refused.

#include "codec/ShrunkPicture.h"
#include "support/PngRows.h"

#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <random>

namespace {

// The largest difference of a channel between two pictures of one size, as premultiplied
// ARGB; -1 when their sizes differ.
int LargestDifference(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return -1;
    const QImage pa = a.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage pb = b.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    int largest = 0;
    for (int y = 0; y < pa.height(); ++y) {
        const auto* ra = reinterpret_cast<const QRgb*>(pa.constScanLine(y));
        const auto* rb = reinterpret_cast<const QRgb*>(pb.constScanLine(y));
        for (int x = 0; x < pa.width(); ++x)
            for (int shift : {0, 8, 16, 24})
                largest = std::max(
                    largest, std::abs(int(ra[x] >> shift & 0xFF) - int(rb[x] >> shift & 0xFF)));
    }
    return largest;
}

// The mean of each channel (alpha, red, green, blue) of a picture, as premultiplied ARGB.
std::array<double, 4> Means(const QImage& picture)
{
    const QImage p = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    std::array<double, 4> sums{};
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x) {
            const QRgb c = p.pixel(x, y);
            sums[0] += qAlpha(c);
            sums[1] += qRed(c);
            sums[2] += qGreen(c);
            sums[3] += qBlue(c);
        }
    for (double& sum : sums)
        sum /= double(p.width()) * p.height();
    return sums;
}

} // namespace

TEST(ShrunkPictures, AreKeptAtTheSizeAViewDrawsThem)
{
    const struct {
        QSize full, kept;
    } cases[] = {
        {{4096, 300}, {4096, 300}},     {{800, 600}, {800, 600}},   {{8000, 6000}, {4000, 3000}},
        {{16384, 16384}, {4096, 4096}}, {{4500, 300}, {3938, 263}}, {{16384, 3}, {4096, 1}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ShrunkSize(c.full), c.kept) << c.full.width() << " x " << c.full.height();
}

// Each pixel of a shrunk picture is the average of the parts of the pixels it covers: black and
// white columns of one pixel halved are grey throughout; noise shrunk to three quarters keeps
// its mean; a half transparent picture stays as transparent, its colour premultiplied.
TEST(ShrunkPictures, EachPixelIsTheAverageOfThePixelsItCovers)
{
    QImage stripes(8000, 40, QImage::Format_RGB32);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 8000; ++x)
            stripes.setPixel(x, y, x % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
    const QImage grey = ShrinkPicture(stripes);
    ASSERT_EQ(grey.size(), QSize(4000, 20));
    EXPECT_FALSE(grey.hasAlphaChannel());
    QImage expected(4000, 20, QImage::Format_RGB32);
    expected.fill(qRgb(128, 128, 128));
    EXPECT_EQ(LargestDifference(grey, expected), 0);

    QImage noise(5000, 300, QImage::Format_ARGB32);
    std::mt19937 random(7);
    for (int y = 0; y < noise.height(); ++y)
        for (int x = 0; x < noise.width(); ++x)
            noise.setPixel(x, y, random());
    const QImage shrunk = ShrinkPicture(noise);
    ASSERT_EQ(shrunk.size(), QSize(3750, 225));
    EXPECT_TRUE(shrunk.hasAlphaChannel());
    const std::array<double, 4> before = Means(noise), after = Means(shrunk);
    for (std::size_t c = 0; c < 4; ++c)
        EXPECT_NEAR(after[c], before[c], 0.5) << c;

    QImage half(4100, 10, QImage::Format_ARGB32);
    half.fill(qRgba(250, 20, 20, 128));
    const QRgb shrunkHalf = ShrinkPicture(half).pixel(100, 5);
    EXPECT_EQ(qAlpha(shrunkHalf), 128);
    EXPECT_EQ(shrunkHalf, qPremultiply(qRgba(250, 20, 20, 128)));
}

// A PNG of every form reads at its size and is kept at what a view draws of it, its colours
// as Qt's reader gives them; one cut short is refused.
TEST(ShrunkPictures, APngOfEveryFormIsKeptAsAViewDrawsItAndOneCutShortIsRefused)
{
    const struct {
        const char* what;
        TPngForm form;
    } forms[] = {
        {"grey", {.Channels = 1}},           {"grey of one bit", {.Channels = 1, .Depth = 1}},
        {"grey and alpha", {.Channels = 2}}, {"RGB", {.Channels = 3}},
        {"RGBA", {.Channels = 4}},           {"RGBA of 16 bits", {.Channels = 4, .Depth = 16}},
    };
    for (const auto& f : forms)
        for (const QSize size : {QSize(300, 200), QSize(4500, 100)}) {
            SCOPED_TRACE(std::string(f.what) + " " + std::to_string(size.width()));
            std::mt19937 random(11);
            const QByteArray png =
                PngOfRows(size.width(), size.height(), f.form, [&](int, unsigned char* row) {
                    const int bytes = (size.width() * f.form.Channels * f.form.Depth + 7) / 8;
                    for (int i = 0; i < bytes; ++i)
                        row[i] = static_cast<unsigned char>(random());
                });
            ASSERT_FALSE(png.isEmpty());
            const TShrunkPicture read = ReadShrunkPicture(png);
            EXPECT_EQ(read.Full, size);
            EXPECT_EQ(read.Image.size(), ShrunkSize(size));
            const QImage byQt = QImage::fromData(png, "PNG");
            ASSERT_EQ(byQt.size(), size);
            EXPECT_EQ(read.Image.hasAlphaChannel(), byQt.hasAlphaChannel());
            EXPECT_LE(LargestDifference(read.Image, ShrinkPicture(byQt)), 1);
            EXPECT_THROW(ReadShrunkPicture(png.left(png.size() / 2)), EPictureError)
                << "a PNG cut short was read";
        }
}
