// The budget of decoded pixels of a picture text: 64 pixels for each byte of its zlib stream,
// and at least 16 Mi pixels. A picture with detail opens beyond the floor; a flat one that
// stores a few hundred bytes is refused from its header, before anything is decoded.

#include "codec/Compressor.h"
#include "codec/ImageUnit.h"
#include "support/FlatPictures.h"

#include <QImage>
#include <QRandomGenerator>

#include <gtest/gtest.h>

namespace {

// A picture of 8 x 8 blocks of random colours: about 32 pixels for each stored byte, as a
// drawing with much on it.
QImage Blocks(int width, int height)
{
    QImage picture(width, height, QImage::Format_RGB888);
    QRandomGenerator random(7);
    std::vector<QRgb> colours(std::size_t(width / 8 + 1));
    for (int y = 0; y < height; ++y) {
        if (y % 8 == 0)
            for (QRgb& c : colours)
                c = random.generate();
        uchar* line = picture.scanLine(y);
        for (int x = 0; x < width; ++x) {
            const QRgb c = colours[std::size_t(x / 8)];
            line[3 * x] = uchar(qRed(c));
            line[3 * x + 1] = uchar(qGreen(c));
            line[3 * x + 2] = uchar(qBlue(c));
        }
    }
    return picture;
}

QByteArray FlatText(int width, int height, int shade = 128)
{
    return CompressString(Base64Lines(FlatJpeg(width, height, shade)));
}

} // namespace

TEST(PixelBudget, APictureDecodesToItsShareOfItsStreamAndAtLeastTheFloor)
{
    ASSERT_EQ(PixelFloor, 4096 * 4096);
    const struct {
        const char* what;
        QByteArray text;
        QSize size;
        bool opens;
    } cases[] = {
        {"a flat picture of the floor", FlatText(4096, 4096), {4096, 4096}, true},
        {"a flat picture one row beyond it", FlatText(4096, 4097), {4096, 4097}, false},
        {"a picture with detail beyond it",
         TImgStr::PicToJpegStr(Blocks(4096, 4200)),
         {4096, 4200},
         true},
        {"a flat picture of 16384 x 16384", FlatPictureText(), {16384, 16384}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const qint64 stream = PackedStreamSize(c.text);
        EXPECT_EQ(PixelBudget(stream) >= qint64(c.size.width()) * c.size.height(), c.opens);
        if (c.opens) {
            EXPECT_EQ(TImgStr::JpegStrToPic(c.text).size(), c.size);
        } else {
            EXPECT_LT(stream, 4096) << "it stores next to nothing";
            EXPECT_THROW(TImgStr::JpegStrToPic(c.text), EPictureError);
        }
    }
    // A picture file the teacher chooses has no such budget.
    EXPECT_EQ(TImgStr::DecodeJpeg(FlatJpeg(4096, 4097)).size(), QSize(4096, 4097));
}

// Under a shared floor each picture may decode to its own share and to what the pictures
// before it left of the floor; a floor made while another lives shares the outer one.
TEST(PixelBudget, PicturesDecodedUnderASharedFloorShareIt)
{
    // Flat pictures of half the floor each, in other shades (the same text decodes once).
    const QByteArray half[] = {FlatText(2048, 4096, 100), FlatText(2048, 4096, 140),
                               FlatText(2048, 4096, 180)};
    const QByteArray detailed = TImgStr::PicToJpegStr(Blocks(1024, 1024));
    {
        const TSharedPixelFloor floor;
        EXPECT_EQ(TImgStr::JpegStrToPic(half[0]).size(), QSize(2048, 4096));
        EXPECT_LT(floor.Left(), PixelFloor / 2 + 64 * PackedStreamSize(half[0]) + 1);
        {
            const TSharedPixelFloor inner;
            EXPECT_EQ(TImgStr::JpegStrToPic(half[1]).size(), QSize(2048, 4096));
        }
        EXPECT_LT(floor.Left(), 64 * (PackedStreamSize(half[0]) + PackedStreamSize(half[1])) + 1);
        EXPECT_THROW(TImgStr::JpegStrToPic(half[2]), EPictureError);
        // A refused picture costs nothing of the floor; one within its own share needs none.
        const qint64 left = floor.Left();
        EXPECT_EQ(TImgStr::JpegStrToPic(detailed).size(), QSize(1024, 1024));
        EXPECT_EQ(floor.Left(), left);
    }
    EXPECT_EQ(TImgStr::JpegStrToPic(half[2]).size(), QSize(2048, 4096));
}

// With a pool, each picture's own share is also taken from what is left of the pool; the same
// text decodes once and costs once; a text refused for its budget goes into the memory, which
// refuses it at once in a later read whose budget would hold it, while a damaged text does not.
TEST(PixelBudget, APoolLimitsTheOwnSharesAndTheMemoryKeepsTheRefusals)
{
    const QByteArray flat = FlatText(4096, 4096);
    const QByteArray first = TImgStr::PicToJpegStr(Blocks(1024, 1024));
    const QByteArray second = TImgStr::PicToJpegStr(Blocks(1024, 1016));
    const QByteArray damaged = CompressString(Base64Lines("no JPEG image"));
    ASSERT_GT(64 * PackedStreamSize(second), 1024 * 1016) << "within its own share";
    const qint64 pool = 3 * 1024 * 512;
    TRefusedPictures refused;
    {
        const TSharedPixelFloor floor(&refused, pool);
        // The flat picture takes its own share from the pool and the rest of the floor.
        EXPECT_EQ(TImgStr::JpegStrToPic(flat).size(), QSize(4096, 4096));
        const qint64 flatShare = 64 * PackedStreamSize(flat);
        EXPECT_EQ(floor.PoolLeft(), pool - flatShare);
        EXPECT_EQ(floor.Left(), flatShare);
        const QImage image = TImgStr::JpegStrToPic(first);
        EXPECT_EQ(image.size(), QSize(1024, 1024));
        EXPECT_EQ(floor.PoolLeft(), pool - flatShare - 1024 * 1024);
        // Beyond what the pool and the floor have left, though within its own share.
        EXPECT_THROW(TImgStr::JpegStrToPic(second), EPictureError);
        EXPECT_THROW(TImgStr::JpegStrToPic(damaged), EPictureError);
        const qint64 left = floor.PoolLeft();
        EXPECT_EQ(TImgStr::JpegStrToPic(first).cacheKey(), image.cacheKey());
        EXPECT_EQ(floor.PoolLeft(), left);
    }
    EXPECT_TRUE(refused.Contains(second));
    EXPECT_FALSE(refused.Contains(first));
    EXPECT_FALSE(refused.Contains(damaged));
    {
        const TSharedPixelFloor floor(&refused);
        EXPECT_THROW(TImgStr::JpegStrToPic(second), EPictureError);
        EXPECT_EQ(TImgStr::JpegStrToPic(first).size(), QSize(1024, 1024));
    }
    const TSharedPixelFloor without;
    EXPECT_EQ(TImgStr::JpegStrToPic(second).size(), QSize(1024, 1016));
}
