// The budget of a packed text read from a file: eight times the bytes of its zlib stream, and
// at least 64 MiB. Text that does not pack (a picture's) may unpack past 64 MiB; a text made
// to unpack to a thousand times its size is refused once it passes the floor.

#include "codec/Compressor.h"
#include "codec/ImageUnit.h"

#include <QImage>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>

namespace {

constexpr qsizetype MiB = qsizetype(1) << 20;

// size: a multiple of 4.
QByteArray RandomBytes(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator(11).fillRange(reinterpret_cast<quint32*>(bytes.data()), size / 4);
    return bytes;
}

} // namespace

TEST(InflateBudget, APackedTextUnpacksToEightTimesItsStreamAndAtLeastTheFloor)
{
    const QByteArray random = RandomBytes(10 * MiB);
    const struct {
        const char* what;
        QByteArray data;
        bool opens;
    } cases[] = {
        {"10 MiB that do not pack and 60 MiB that do: 70 MiB from a stream of 10 MiB",
         random + QByteArray(60 * MiB, '\0'), true},
        {"the same and 80 MiB that pack: 90 MiB from a stream of 10 MiB",
         random + QByteArray(80 * MiB, '\0'), false},
        {"70 MiB that pack to 70 kB", QByteArray(70 * MiB, '\0'), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray text = CompressString(c.data);
        const qsizetype stream = Base64Decode(text).size();
        EXPECT_EQ(PackedTextBudget(text), std::max(InflateFloor, 8 * stream));
        if (c.opens) {
            EXPECT_EQ(InflatedSize(text), c.data.size());
            EXPECT_EQ(DecompressString(text).size(), c.data.size());
            continue;
        }
        for (const auto& unpack : {std::function<void()>([&] { InflatedSize(text); }),
                                   std::function<void()>([&] { DecompressString(text); })}) {
            try {
                unpack();
                ADD_FAILURE() << "unpacked";
            } catch (const EPackedTextTooBig& e) {
                EXPECT_EQ(e.Cap, std::max(InflateFloor, 8 * stream));
            }
        }
    }
}

// The budget counts the bytes the Base64 characters stand for: line breaks, blanks and the
// padding of the last group do not count.
TEST(InflateBudget, CountsTheBytesOfTheStreamWithoutDecodingIt)
{
    const QByteArray stream = RandomBytes(9 * MiB + 4);
    for (qsizetype size : {9 * MiB, 9 * MiB + 1, 9 * MiB + 2}) {
        const QByteArray lines = Base64Lines(stream.left(size));
        for (const QByteArray& text : {lines, QByteArray(lines).replace("\r\n", "\n\t "),
                                       QByteArray(lines).replace("\r\n", "")})
            EXPECT_EQ(PackedTextBudget(text), 8 * size) << size;
    }
    EXPECT_EQ(PackedTextBudget(Base64Lines("abc")), InflateFloor);
}

// Strict Base64, whatever the blanks between the characters: "=" only as the last one or two
// characters of a text whose length is a multiple of four.
TEST(InflateBudget, Base64IsReadStrictly)
{
    const struct {
        QByteArray text;
        std::optional<QByteArray> bytes;
    } cases[] = {
        {"YWJj", QByteArray("abc")},
        {"YWI=", QByteArray("ab")},
        {"YQ==", QByteArray("a")},
        {" Y Q\r\n= =\n", QByteArray("a")},
        {"YWI", QByteArray("ab")}, // no padding: the bits of the last group are enough
        {"YQ", QByteArray("a")},
        {"Y", QByteArray()},
        {"", QByteArray()},
        {"YQ=", std::nullopt},   // padding, but not to a multiple of four
        {"YQ===", std::nullopt}, // three
        {"Y===", std::nullopt},
        {"YQ==YQ==", std::nullopt}, // characters after the padding
        {"YW=j", std::nullopt},
        {"YW*j", std::nullopt},
        {"YW-j", std::nullopt}, // the URL alphabet is not Base64 here
        {"YW\xC3\xA9j", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        if (c.bytes) {
            EXPECT_EQ(Base64Decode(c.text), *c.bytes);
        } else {
            EXPECT_THROW(Base64Decode(c.text), EPackedTextError);
        }
    }
}

// The opacity of a picture may unpack to one byte for each of its pixels, also beyond the
// floor: a picture with transparent parts that the program takes keeps them when read again.
TEST(InflateBudget, TheOpacityOfAPictureBeyondTheFloorIsReadBack)
{
    const int width = 16384;
    const int height = int(InflateFloor / width) + 1;
    QImage onWhite(width, height, QImage::Format_RGB32);
    onWhite.fill(Qt::white);
    QByteArray alpha(qsizetype(width) * height, char(255));
    alpha[0] = 0;
    const QImage back = TImgStr::AlphaStrToPic(onWhite, CompressString(alpha));
    ASSERT_EQ(back.size(), onWhite.size());
    EXPECT_EQ(qAlpha(back.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(back.pixel(1, 0)), 255);
    EXPECT_EQ(qAlpha(back.pixel(width - 1, height - 1)), 255);
}

// Under a shared floor each text may unpack to eight times its stream and to what the texts
// before it left of the floor; a floor made while another lives shares the outer one.
TEST(InflateBudget, TextsUnpackedUnderASharedFloorShareIt)
{
    const QByteArray blown = CompressString(QByteArray(40 * MiB, '\0'));
    const QByteArray random = CompressString(RandomBytes(2 * MiB));
    {
        const TSharedInflateFloor floor;
        EXPECT_EQ(DecompressString(blown).size(), 40 * MiB);
        EXPECT_LT(floor.Left(), 25 * MiB);
        {
            const TSharedInflateFloor inner;
            EXPECT_THROW(InflatedSize(blown), EPackedTextTooBig);
        }
        EXPECT_EQ(floor.Left(), 0) << "a text refused pays for what it unpacked";
        EXPECT_THROW(DecompressString(blown), EPackedTextTooBig);
        // A text within its own share needs nothing of the floor.
        EXPECT_EQ(DecompressString(random).size(), 2 * MiB);
    }
    EXPECT_EQ(DecompressString(blown).size(), 40 * MiB);
}
