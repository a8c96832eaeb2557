// Packed text, the code page of stored texts, picture text and picture files.

#include "codec/CodePage.h"
#include "codec/Compressor.h"
#include "codec/ImageUnit.h"

#include <QBuffer>
#include <QFile>
#include <QImageWriter>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <random>

namespace {

QByteArray RandomBytes(qsizetype size)
{
    std::mt19937 random(7);
    QByteArray bytes(size, Qt::Uninitialized);
    for (char& b : bytes)
        b = char(random() & 0xFF);
    return bytes;
}

QByteArray PageText()
{
    return QByteArray(R"(<Page Name="第1页"><TDPoint x="1.5" y="-2" Color="255"/></Page>)")
        .repeated(400);
}

// The raw zlib stream inside a packed text.
QByteArray ZlibStream(const QByteArray& data)
{
    return Base64Decode(CompressString(data));
}

QImage TwoColourPicture(int width, int height)
{
    QImage pic(width, height, QImage::Format_RGB32);
    pic.fill(Qt::red);
    for (int y = 0; y < height; ++y)
        for (int x = width / 2; x < width; ++x)
            pic.setPixel(x, y, qRgb(0, 0, 255));
    return pic;
}

bool Near(QRgb a, QRgb b)
{
    const int tolerance = 24;
    return std::abs(qRed(a) - qRed(b)) <= tolerance &&
           std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

// A JPEG image whose frame header claims the given size.
QByteArray JpegClaimingSize(int width, int height)
{
    QByteArray jpeg = TImgStr::EncodeJpeg(TwoColourPicture(8, 8));
    const qsizetype frame = jpeg.indexOf("\xFF\xC0");
    const char size[] = {char(height >> 8), char(height), char(width >> 8), char(width)};
    jpeg.replace(frame + 5, 4, size, 4);
    return jpeg;
}

} // namespace

TEST(PackedText, RoundTripsAnyBytes)
{
    QByteArray allBytes;
    for (int b = 0; b < 256; ++b)
        allBytes.append(char(b));
    const QByteArray cases[] = {QByteArray(), QByteArray("a"), allBytes, RandomBytes(1 << 20),
                                PageText().repeated(50)};
    for (const QByteArray& data : cases)
        EXPECT_EQ(DecompressString(CompressString(data)), data) << "size " << data.size();
}

TEST(PackedText, IsBase64InLinesOf76CharactersJoinedByCrLf)
{
    const QByteArray packed = CompressString(RandomBytes(20000));
    EXPECT_TRUE(packed.startsWith("eJ")); // zlib header 78 9C: default level
    EXPECT_FALSE(packed.endsWith("\n"));
    const QList<QByteArray> lines = packed.split('\n');
    ASSERT_GT(lines.size(), 300);
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        ASSERT_EQ(lines[i].size(), 77) << "line " << i;
        ASSERT_TRUE(lines[i].endsWith('\r')) << "line " << i;
    }
    EXPECT_GT(lines.last().size(), 0);
    EXPECT_LE(lines.last().size(), 76);
    EXPECT_FALSE(lines.last().contains('\r'));
}

TEST(PackedText, LineBreaksAndWhiteSpaceDoNotMatter)
{
    const QByteArray data = PageText();
    const QByteArray packed = CompressString(data);
    const QByteArray variants[] = {
        QByteArray(packed).replace("\r\n", "\n"),
        packed + "\r\n",
        packed + "\n",
        QByteArray(packed).replace("\r\n", ""),
        "  " + QByteArray(packed).replace("\r\n", "\n\t") + " \n",
    };
    for (const QByteArray& text : variants)
        EXPECT_EQ(DecompressString(text), data) << text.left(100).toStdString();
}

TEST(PackedText, DamagedTextFailsWithItsReason)
{
    const QByteArray data = PageText();
    const QByteArray stream = ZlibStream(data);
    QByteArray badChecksum = stream;
    badChecksum[badChecksum.size() - 1] = char(badChecksum.back() ^ 1);
    struct Case {
        const char* name;
        QByteArray text;
        qsizetype cap;
        const char* reason;
    };
    const Case cases[] = {
        {"bad Base64", CompressString(data).insert(10, "*"), InflateFloor, "Base64"},
        {"Base64 of no zlib stream", QByteArray("plain words, not packed").toBase64(), InflateFloor,
         "header"},
        {"empty", "", InflateFloor, "empty"},
        {"only line breaks", "\r\n\r\n", InflateFloor, "empty"},
        {"truncated stream", Base64Lines(stream.chopped(10)), InflateFloor, "ends before"},
        {"bad checksum", Base64Lines(badChecksum), InflateFloor, "data check"},
        {"trailing garbage", Base64Lines(stream + "xyz"), InflateFloor, "after the end"},
        {"zip bomb over the cap", CompressString(QByteArray(1 << 20, '\0')), 65536,
         "more than 65536"},
    };
    for (const Case& c : cases) {
        try {
            DecompressString(c.text, c.cap);
            ADD_FAILURE() << c.name << ": no error";
        } catch (const EPackedTextError& e) {
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos)
                << c.name << ": " << e.what();
        }
    }
}

TEST(PackedText, CapAllowsExactlyItsSize)
{
    const QByteArray data = RandomBytes(40000);
    const QByteArray packed = CompressString(data);
    EXPECT_EQ(DecompressString(packed, 40000), data);
    EXPECT_THROW(DecompressString(packed, 39999), EPackedTextError);
}

TEST(CodePage936, ChineseTextRoundTripsThroughGbkBytes)
{
    const struct {
        QString text;
        QByteArray bytes;
    } cases[] = {
        {QStringLiteral("第1页"), "\xB5\xDA\x31\xD2\xB3"},
        {QStringLiteral("添加点"), "\xCC\xED\xBC\xD3\xB5\xE3"},
        {QStringLiteral("€"), "\x80"},
        {QStringLiteral("a<&>\"b\r\n"), "a<&>\"b\r\n"},
        {QString(), QByteArray()},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ToCodePage936(c.text), c.bytes) << c.text.toStdString();
        EXPECT_EQ(FromCodePage936(c.bytes), c.text) << c.text.toStdString();
    }
}

TEST(CodePage936, CharactersOutsideBecomeXmlReferences)
{
    const QString text = QStringLiteral("点😀한A");
    const QByteArray bytes = ToCodePage936(text);
    EXPECT_EQ(bytes, "\xB5\xE3&#128512;&#54620;A");

    // The reference reads back as the character wherever the callers put text in XML.
    const QByteArray xml = "<Page Name=\"" + bytes + "\">" + bytes + "</Page>";
    const QByteArray utf8 = FromCodePage936(xml).toUtf8();
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_buffer(utf8.constData(), size_t(utf8.size()), pugi::parse_default,
                                pugi::encoding_utf8));
    const pugi::xml_node page = doc.child("Page");
    EXPECT_EQ(QString::fromUtf8(page.attribute("Name").value()), text);
    EXPECT_EQ(QString::fromUtf8(page.child_value()), text);
}

TEST(CodePage936, InvalidBytesBecomeReplacementCharacters)
{
    const struct {
        QByteArray bytes;
        QString text;
    } cases[] = {
        {"\xFF", QStringLiteral("\uFFFD")},
        {"a\x81", QStringLiteral("a\uFFFD")},         // lead byte cut off at the end
        {"\x81 b", QStringLiteral("\uFFFD b")},       // lead byte without a trail byte
        {"\xFF\xB5\xE3", QStringLiteral("\uFFFD点")}, // resumes after the bad byte
        // ASCII between characters, and an ASCII byte that is a trail byte.
        {"x\xB5\xDA"
         "1\xD2\xB3yz\xB5\xE3",
         QStringLiteral("x第1页yz点")},
        {"ab\x81"
         "AB\xFF"
         "C",
         QStringLiteral("ab\u4E04B\uFFFDC")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FromCodePage936(c.bytes), c.text) << c.bytes.toHex().toStdString();
}

// Runs of ASCII are skipped eight bytes at a time: a character at any offset of a long
// run, and a run that ends at any offset, read the same.
TEST(CodePage936, CharactersAnywhereInLongAsciiRuns)
{
    const QByteArray ascii = "<TDPoint Text=\"abcdefghijklmnopqrstuvw\"/>";
    for (qsizetype at = 0; at <= ascii.size(); ++at) {
        const QByteArray bytes = ascii.left(at) + "\xB5\xE3" + ascii.mid(at);
        const QString text = QString::fromLatin1(ascii.left(at)) + QStringLiteral("点") +
                             QString::fromLatin1(ascii.mid(at));
        EXPECT_EQ(FromCodePage936(bytes), text) << at;
        EXPECT_EQ(FromCodePage936(ascii.left(at) + "\xFF"),
                  QString::fromLatin1(ascii.left(at)) + QStringLiteral("\uFFFD"))
            << at;
    }
}

// Two-byte characters are read from a table made once; after a byte that starts no
// character the converter reads the rest of the stretch itself. Both must agree on every
// pair, including the pairs that are no character.
TEST(CodePage936, EveryPairReadsAsTheConverterReadsIt)
{
    int differing = 0;
    for (int lead = 0x80; lead <= 0xFF; ++lead)
        for (int trail = 0x30; trail <= 0xFF; ++trail) {
            const QByteArray pair{char(lead), char(trail)};
            const QByteArray direct = CodePage936ToUtf8("x" + pair + "y");
            const QByteArray converted = CodePage936ToUtf8("\xFFx" + pair + "y");
            ASSERT_TRUE(converted.startsWith("\xEF\xBF\xBD"));
            if (direct != converted.mid(3) && ++differing < 5)
                ADD_FAILURE() << pair.toHex().toStdString();
        }
    EXPECT_EQ(differing, 0);
}

TEST(PictureText, RoundTripKeepsSizeAndColours)
{
    const QImage pic = TwoColourPicture(37, 23);
    const QByteArray text = TImgStr::PicToJpegStr(pic);

    // Stored layers: packed Base64 lines of a JPEG file image.
    const QByteArray base64 = DecompressString(text);
    EXPECT_TRUE(base64.startsWith("/9j/")); // FF D8 FF
    EXPECT_EQ(base64.split('\n').first().size(), 77);

    const QImage back = TImgStr::JpegStrToPic(text);
    EXPECT_EQ(back.size(), pic.size());
    EXPECT_TRUE(Near(back.pixel(4, 11), qRgb(255, 0, 0)));
    EXPECT_TRUE(Near(back.pixel(32, 11), qRgb(0, 0, 255)));
}

TEST(PictureText, TransparencyIsDrawnOnWhite)
{
    QImage pic(16, 16, QImage::Format_ARGB32);
    pic.fill(Qt::transparent);
    const QImage back = TImgStr::JpegStrToPic(TImgStr::PicToJpegStr(pic));
    EXPECT_TRUE(Near(back.pixel(8, 8), qRgb(255, 255, 255)));
}

// A red stroke on a transparent background: the JPEG text holds it on white, the opacity
// text gives the background back exactly and the stroke its colour.
TEST(PictureText, OpacityTakesTheWhiteOutAgain)
{
    QImage pic(40, 20, QImage::Format_ARGB32_Premultiplied);
    pic.fill(Qt::transparent);
    for (int x = 0; x < 40; ++x) {
        pic.setPixel(x, 9, qRgba(255, 0, 0, 255));
        pic.setPixel(x, 10, qRgba(128, 0, 0, 128)); // a half covered edge
    }
    EXPECT_TRUE(TImgStr::PicToAlphaStr(TwoColourPicture(8, 8)).isEmpty()) << "opaque";
    QImage opaque = TwoColourPicture(8, 8).convertToFormat(QImage::Format_ARGB32);
    EXPECT_TRUE(TImgStr::PicToAlphaStr(opaque).isEmpty()) << "an alpha channel, all opaque";

    const QByteArray alpha = TImgStr::PicToAlphaStr(pic);
    ASSERT_FALSE(alpha.isEmpty());
    const QImage back =
        TImgStr::AlphaStrToPic(TImgStr::JpegStrToPic(TImgStr::PicToJpegStr(pic)), alpha);
    ASSERT_EQ(back.size(), pic.size());
    for (int x = 0; x < 40; ++x) {
        EXPECT_EQ(back.pixel(x, 0), 0u) << "transparent";
        EXPECT_EQ(qAlpha(back.pixel(x, 9)), 255);
        EXPECT_GT(qRed(back.pixel(x, 9)), 230);
        EXPECT_LT(qGreen(back.pixel(x, 9)), 30);
        EXPECT_EQ(qAlpha(back.pixel(x, 10)), 128);
        EXPECT_LT(qGreen(back.pixel(x, 10)), 30) << "no white left in the edge";
    }

    // An opacity that is damaged or does not fit the picture.
    const QImage rgb = TImgStr::JpegStrToPic(TImgStr::PicToJpegStr(pic));
    const QByteArray bad[] = {QByteArray("not packed"), CompressString(QByteArray(799, 'x')),
                              CompressString(QByteArray(801, 'x'))};
    for (const QByteArray& text : bad)
        EXPECT_THROW(TImgStr::AlphaStrToPic(rgb, text), EPackedTextError);
}

TEST(PictureText, DamagedPicturesFailCleanly)
{
    const QByteArray good = TImgStr::EncodeJpeg(TwoColourPicture(8, 8));
    const QByteArray cases[] = {
        QByteArray(),  QByteArray("no JPEG at all"),   QByteArray("\xFF\xD8") + RandomBytes(300),
        good.left(20), JpegClaimingSize(20000, 20000), JpegClaimingSize(16385, 8),
    };
    for (const QByteArray& jpeg : cases) {
        EXPECT_THROW(TImgStr::DecodeJpeg(jpeg), EPictureError) << jpeg.toHex().toStdString();
        EXPECT_THROW(TImgStr::JpegStrToPic(CompressString(Base64Lines(jpeg))), EPictureError);
    }
    EXPECT_THROW(TImgStr::PicToJpegStr(QImage()), EPictureError);
}

// A picture of several scans is held as the coefficients of its whole picture until its last
// scan is read, whatever the scale it is decoded at: one whose coefficients take more than
// its CoefficientBudget is refused from its header, before anything is decoded, and one
// within it decodes. (Small files whose headers claim the size.)
TEST(PictureText, APictureOfSeveralScansIsRefusedWhenItsCoefficientsTakeTooMuch)
{
    const auto claiming = [](int side, bool progressive) {
        QImage grey(8, 8, QImage::Format_Grayscale8);
        grey.fill(100);
        QByteArray jpeg;
        {
            QBuffer buffer(&jpeg);
            buffer.open(QIODevice::WriteOnly);
            QImageWriter writer(&buffer, "jpeg");
            writer.setProgressiveScanWrite(progressive);
            writer.write(grey);
        }
        const qsizetype frame = jpeg.indexOf(progressive ? "\xFF\xC2" : "\xFF\xC0");
        const char size[] = {char(side >> 8), char(side), char(side >> 8), char(side)};
        jpeg.replace(frame + 5, 4, size, 4);
        return jpeg;
    };
    // Two bytes for each of the 64 coefficients of each block of 8 x 8 grey pixels: 512 MB.
    try {
        TImgStr::DecodeJpeg(claiming(16384, true), 1);
        ADD_FAILURE() << "decoded";
    } catch (const EPictureError& e) {
        EXPECT_STREQ(e.what(), "the picture of 16384 x 16384 pixels is stored in several scans, "
                               "and reading them takes 512 MB, more than 256 MB");
    }
    // A file of many bytes (a photo stores a byte for every few coefficients) may take more,
    // up to a ceiling.
    try {
        TImgStr::DecodeJpeg(claiming(16384, true) + QByteArray(8 << 20, '\0'), 1);
        ADD_FAILURE() << "decoded";
    } catch (const EPictureError& e) {
        EXPECT_STREQ(e.what(), "the picture of 16384 x 16384 pixels is stored in several scans, "
                               "and reading them takes 512 MB, more than 384 MB");
    }
    EXPECT_EQ(TImgStr::DecodeJpeg(claiming(4096, true), 1).size(), QSize(512, 512));
    EXPECT_EQ(TImgStr::DecodeJpeg(claiming(16384, false), 1).size(), QSize(2048, 2048))
        << "one scan";
}

TEST(PictureText, CutScanDataStillGivesTheWholePicture)
{
    QImage noise(64, 64, QImage::Format_RGB32);
    std::mt19937 random(3);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            noise.setPixel(x, y, random() & 0xFFFFFF);
    const QByteArray jpeg = TImgStr::EncodeJpeg(noise);
    EXPECT_EQ(TImgStr::DecodeJpeg(jpeg.left(jpeg.size() * 3 / 4)).size(), QSize(64, 64));
}

class PictureFiles : public ::testing::Test {
protected:
    QTemporaryDir dir;

    QString Write(const QString& name, const QByteArray& bytes)
    {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }
    QString Save(const QString& name, const char* format)
    {
        const QString path = dir.filePath(name);
        EXPECT_TRUE(TwoColourPicture(24, 16).save(path, format));
        return path;
    }
};

TEST_F(PictureFiles, AreToldByTheirEndingInAnyCase)
{
    const QByteArray jpeg = TImgStr::EncodeJpeg(TwoColourPicture(24, 16));
    const struct {
        QString path;
        bool read;
    } cases[] = {
        {Write("a.JPEG", jpeg), true},        {Write("b.jpg", jpeg), true},
        {Save("c.Bmp", "BMP"), true},         {Save("d.ico", "ICO"), true},
        {Write("e.gif", jpeg), false},        {Write("f.wmf", jpeg), false},
        {Write("g.emf", jpeg), false},        {Write("jpg", jpeg), false},
        {dir.filePath("missing.jpg"), false},
    };
    for (const auto& c : cases) {
        const std::optional<QImage> pic = TImgStr::LoadPictureFromFile(c.path);
        ASSERT_EQ(pic.has_value(), c.read) << c.path.toStdString();
        if (c.read) {
            EXPECT_EQ(pic->size(), QSize(24, 16)) << c.path.toStdString();
            EXPECT_TRUE(Near(pic->pixel(2, 8), qRgb(255, 0, 0))) << c.path.toStdString();
        }
    }
}

TEST_F(PictureFiles, DamagedFilesThrow)
{
    const QString cases[] = {
        Write("bad.jpg", "no JPEG at all"),
        Write("big.jpeg", JpegClaimingSize(20000, 20000)),
        Write("cut.jpg", TImgStr::EncodeJpeg(TwoColourPicture(24, 16)).chopped(40)),
        Write("bad.bmp", "BM and nothing of a bitmap"),
        Write("bad.ico", RandomBytes(64)),
    };
    for (const QString& path : cases)
        EXPECT_THROW(TImgStr::LoadPictureFromFile(path), EPictureError) << path.toStdString();
}
