// The store of decoded pictures: the scale a picture is decoded at for the size it is shown
// at, its opacity averaged down with it, and the pictures it keeps while no object shows them.

#include "codec/Compressor.h"
#include "codec/ImageUnit.h"
#include "codec/PictureStore.h"
#include "support/FlatPictures.h"
#include "support/Worksheets.h"

#include <QImage>
#include <QPainter>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

TEST(PictureStore, APictureIsDecodedAtTheSmallestScaleThatShowsItAtItsSizeOnScreen)
{
    const struct {
        QSize full, wanted;
        int eighths;
        QSize decoded;
    } cases[] = {
        {{4000, 3000}, {400, 300}, 1, {500, 375}},
        {{4000, 3000}, {501, 300}, 2, {1000, 750}},
        {{4000, 3000}, {1600, 1200}, 4, {2000, 1500}},
        {{4000, 3000}, {4000, 3000}, 8, {4000, 3000}},
        {{4000, 3000}, {9000, 9000}, 8, {4000, 3000}}, // never enlarged
        {{4001, 3001}, {4001, 3001}, 8, {4001, 3001}},
        // No larger than the view can use, whatever it is shown at.
        {{8000, 6000}, {8000, 6000}, 4, {4000, 3000}},
        {{16384, 16384}, {16384, 16384}, 2, {4096, 4096}},
        // Not shown (scaled to nothing, or hidden): an eighth.
        {{4000, 3000}, {0, 0}, 1, {500, 375}},
        {{4000, 3000}, {-1, -1}, 1, {500, 375}},
        {{5, 3}, {1, 1}, 1, {1, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.full.width() << "x" << c.full.height() << " at "
                                        << c.wanted.width() << "x" << c.wanted.height());
        EXPECT_EQ(EighthsFor(c.full, c.wanted), c.eighths);
        EXPECT_EQ(ScaledSize(c.full, c.eighths), c.decoded);
    }
    // libjpeg decodes to that size.
    const QByteArray jpeg = FlatJpeg(4001, 3001);
    for (int eighths = 1; eighths <= 8; ++eighths)
        EXPECT_EQ(TImgStr::DecodeJpeg(jpeg, eighths).size(),
                  ScaledSize(QSize(4001, 3001), eighths));
}

// A picture with transparent parts decoded at an eighth of its size: its opacity, stored at
// the full size, is averaged over the pixels each decoded pixel covers, and the white it was
// stored on is taken out again.
TEST(PictureStore, AnOpacityIsAveragedDownWithItsPicture)
{
    QImage picture(800, 400, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.fillRect(400, 0, 400, 400, Qt::red);                // opaque red on the right
    painter.fillRect(200, 0, 200, 400, QColor(0, 0, 255, 128)); // half blue in between
    painter.fillRect(196, 0, 8, 400, QColor(0, 255, 0));        // an opaque line, 8 wide
    painter.end();
    const QByteArray text = TImgStr::PicToJpegStr(picture);
    const QByteArray alpha = TImgStr::PicToAlphaStr(picture);
    ASSERT_FALSE(alpha.isEmpty());

    TPictureStore& store = TPictureStore::Instance();
    const TShownPictureRef shown = store.Acquire(text, alpha, {100, 50});
    const QImage& image = shown->Image();
    ASSERT_EQ(image.size(), QSize(100, 50));
    ASSERT_TRUE(image.hasAlphaChannel());
    const struct {
        int x;
        int alpha;
        QRgb colour; // unpremultiplied, where it shows
    } columns[] = {
        {10, 0, 0},
        {24, 128, qRgb(0, 255, 0)}, // 196 .. 199 of 192 .. 199: half the line, half nothing
        {25, 191, 0},               // 200 .. 203 green, 204 .. 207 half blue
        {35, 128, qRgb(0, 0, 255)},
        {80, 255, qRgb(255, 0, 0)},
    };
    for (const auto& c : columns) {
        SCOPED_TRACE(c.x);
        const QColor colour = image.pixelColor(c.x, 25);
        EXPECT_NEAR(colour.alpha(), c.alpha, 3);
        if (c.colour) {
            EXPECT_NEAR(colour.red(), qRed(c.colour), 40);
            EXPECT_NEAR(colour.green(), qGreen(c.colour), 40);
            EXPECT_NEAR(colour.blue(), qBlue(c.colour), 40);
        }
    }
    // At its full size, as every picture with an opacity read before.
    const QImage full = store.Acquire(text, alpha, {800, 400})->Image();
    EXPECT_EQ(full.size(), QSize(800, 400));
    EXPECT_EQ(
        full.pixel(10, 10),
        TImgStr::AlphaStrToPic(TImgStr::DecodeJpeg(Base64Decode(DecompressString(text))), alpha)
            .pixel(10, 10));
}

// Pictures no object shows are kept (an undo shows them again without decoding them), the
// ones shown last longest, until they take more than KeptPixels: then the least recently
// shown is let go.
TEST(PictureStore, KeepsThePicturesShownLastWithinItsMemory)
{
    TPictureStore& store = TPictureStore::Instance();
    store.Trim();
    static_assert(TPictureStore::KeptPixels == 2 * 4096 * 4096);
    QByteArray texts[4];
    for (int i = 0; i < 4; ++i)
        texts[i] = CompressString(Base64Lines(FlatJpeg(4096, 4096, 60 + 40 * i)));
    const QSize full(4096, 4096);
    const auto decodesOf = [&](int i) {
        const qint64 before = store.Decodes();
        EXPECT_EQ(store.Acquire(texts[i], {}, full)->Image().size(), full);
        return store.Decodes() - before;
    };
    EXPECT_EQ(decodesOf(0), 1);
    EXPECT_EQ(decodesOf(0), 0) << "kept while no object shows it";
    EXPECT_EQ(decodesOf(1), 1);
    EXPECT_EQ(decodesOf(2), 1);
    EXPECT_EQ(store.KeptUnshownPixels(), 3 * qint64(4096) * 4096)
        << "let go only when another is decoded";
    EXPECT_EQ(decodesOf(3), 1);
    EXPECT_EQ(decodesOf(2), 0);
    EXPECT_EQ(decodesOf(1), 0);
    EXPECT_EQ(decodesOf(0), 1) << "shown longest ago, let go";
    EXPECT_EQ(decodesOf(3), 1) << "let go as 0 was decoded again";
    // What an object shows stays, however much it is.
    const TShownPictureRef shown[] = {store.Acquire(texts[0], {}, full),
                                      store.Acquire(texts[1], {}, full),
                                      store.Acquire(texts[2], {}, full)};
    EXPECT_EQ(store.ShownPixels(), 3 * qint64(4096) * 4096);
    store.Trim();
    EXPECT_EQ(store.ShownPixels(), 3 * qint64(4096) * 4096);
    EXPECT_EQ(store.KeptUnshownPixels(), 0);
}

// A picture the store lets go is freed with its image, also after objects showed it.
TEST(PictureStore, APictureLetGoIsFreed)
{
    TPictureStore& store = TPictureStore::Instance();
    store.Trim();
    QImage image;
    {
        const TShownPictureRef shown = store.Acquire(WorksheetText(400, 300), {}, {400, 300});
        const TShownPictureRef again = shown;
        image = shown->Image();
        EXPECT_FALSE(image.isDetached()) << "shared with the store";
    }
    EXPECT_FALSE(image.isDetached()) << "kept";
    store.Trim();
    EXPECT_TRUE(image.isDetached()) << "freed";
}

// A document of many texts that do not decode (a fuzzed one) leaves no more of them behind
// than the store keeps; each is refused again at once.
TEST(PictureStore, KeepsNoMoreTextsThanItMayWhenNoneDecodes)
{
    TPictureStore& store = TPictureStore::Instance();
    store.Trim();
    for (int i = 0; i < 3 * TPictureStore::KeptTexts; ++i) {
        const QByteArray damaged =
            CompressString(Base64Lines("no JPEG image " + QByteArray::number(i)));
        EXPECT_THROW(store.Acquire(damaged, {}, {10, 10}), EPictureError);
    }
    EXPECT_LE(store.Size(), TPictureStore::KeptTexts + 1);
}

// Pictures no object shows are kept within KeptTextBytes of their texts too: texts of many
// megabytes of tiny pictures (a photo document shown small takes little memory decoded,
// and much kept as text) are let go, the least recently shown first.
TEST(PictureStore, KeepsThePicturesShownLastWithinTheBytesOfTheirTexts)
{
    TPictureStore& store = TPictureStore::Instance();
    store.Trim();
    static_assert(TPictureStore::KeptTextBytes == qint64(32) * 1024 * 1024);
    constexpr int kTexts = 12; // of about 7 MiB each
    QByteArray last[2];
    qint64 bytes = 0;
    for (int i = 0; i < kTexts; ++i) {
        const QByteArray text = LargeTextOfTinyPicture(4, quint32(i + 1));
        bytes = text.size();
        EXPECT_EQ(store.Acquire(text, {}, {8, 8})->Image().size(), QSize(8, 8));
        last[0] = last[1];
        last[1] = text;
    }
    ASSERT_GT(bytes, 4 << 20);
    EXPECT_LE(store.Size(), TPictureStore::KeptTextBytes / bytes + 1)
        << "let go when another is read";
    EXPECT_GE(store.Size(), TPictureStore::KeptTextBytes / bytes - 1);
    EXPECT_LE(store.KeptUnshownTextBytes(), TPictureStore::KeptTextBytes + bytes);
    // The ones shown last are kept.
    const qint64 decodes = store.Decodes();
    for (const QByteArray& text : last)
        store.Acquire(text, {}, {8, 8});
    EXPECT_EQ(store.Decodes(), decodes);
    store.Trim();
}

// The store's bookkeeping costs the same for every picture however many it holds: pages of
// 20,000 distinct pictures opened one after the other, and closed, look at each picture a
// few times, not at every other one for each.
TEST(PictureStore, ItsBookkeepingLooksAtEachPictureAFewTimes)
{
    TPictureStore& store = TPictureStore::Instance();
    store.Trim();
    constexpr int kPictures = 20000;
    const QList<QByteArray> texts = PaddedFlatTexts(8, 0, 2 * kPictures);
    const qint64 steps = store.Steps();
    for (int page = 0; page < 2; ++page) {
        std::vector<TShownPictureRef> shown;
        for (int i = 0; i < kPictures; ++i)
            shown.push_back(store.Acquire(texts[page * kPictures + i], {}, {8, 8}));
        EXPECT_EQ(store.ShownPixels(), 64 * kPictures);
        for (int i = 0; i < kPictures; ++i)
            store.Rescale(shown[i], {8, 8});
    }
    EXPECT_LE(store.Size(), kPictures + TPictureStore::KeptTexts + 1);
    EXPECT_LE(store.Steps() - steps, 10 * kPictures);
    store.Trim();
}

// A picture one object shows smaller is decoded again smaller only once it is shown at half
// the size it was decoded for or less: drawn at more than half it loses no line, and a zoom
// out decodes it a few times, not once an eighth.
TEST(PictureStore, APictureShownSmallerIsDecodedAgainAtHalfItsSizeOrLess)
{
    TPictureStore& store = TPictureStore::Instance();
    store.Trim();
    const QSize full(4000, 3000);
    TShownPictureRef shown = store.Acquire(WorksheetText(4000, 3000), {}, full);
    const struct {
        QSize wanted;
        QSize decoded;
    } steps[] = {
        {{2600, 1950}, {4000, 3000}}, // five eighths: drawn at 65 %
        {{2000, 1500}, {2000, 1500}}, // half
        {{1100, 825}, {2000, 1500}},  // three eighths of the full size, more than half of 2000
        {{360, 270}, {500, 375}},     // 9 %: as a reopen decodes it
        {{1600, 1200}, {2000, 1500}}, // shown larger again: decoded larger
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(testing::Message() << step.wanted.width());
        store.Rescale(shown, step.wanted);
        EXPECT_EQ(shown->Image().size(), step.decoded);
    }
}

// A picture several objects show is decoded for the largest size one of them shows it at, by
// the same half rule: shrunk by one while another shows it large, it keeps the large image;
// shrunk by all, it is decoded for the largest of them; an object that lets it go counts no
// more from the next time the size of another is told. A copy of a reference is one more
// object showing it at that size.
TEST(PictureStore, APictureSeveralObjectsShowIsDecodedForTheLargestOfThem)
{
    TPictureStore& store = TPictureStore::Instance();
    store.Trim();
    const QSize full(4000, 3000), shrunk(360, 270);
    TShownPictureRef a = store.Acquire(WorksheetText(4000, 3000), {}, full);
    TShownPictureRef b = store.Acquire(a->Text(), {}, full);
    std::optional<TShownPictureRef> c;
    ASSERT_EQ(a.get(), b.get());
    const struct {
        const char* what;
        std::function<void()> step;
        QSize decoded;
    } steps[] = {
        {"a shrunk", [&] { store.Rescale(a, shrunk); }, {4000, 3000}},
        {"b shrunk", [&] { store.Rescale(b, shrunk); }, {500, 375}},
        {"b shown at 40 %",
         [&] {
             store.Rescale(b, {1600, 1200});
         },
         {2000, 1500}},
        {"a shown at its size", [&] { store.Rescale(a, full); }, {4000, 3000}},
        {"a shrunk again", [&] { store.Rescale(a, shrunk); }, {2000, 1500}},
        {"b shown at 65 %",
         [&] {
             store.Rescale(b, {2600, 1950});
         },
         {3000, 2250}},
        {"b copied, then shrunk",
         [&] {
             c.emplace(b);
             store.Rescale(b, shrunk);
         },
         {3000, 2250}},
        {"the copy let go", [&] { c.reset(); }, {3000, 2250}},
        {"a shown again", [&] { store.Rescale(a, shrunk); }, {500, 375}},
        {"b let go", [&] { b.reset(); }, {500, 375}},
        {"a shown at its size again", [&] { store.Rescale(a, full); }, {4000, 3000}},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.what);
        s.step();
        EXPECT_EQ(a->Image().size(), s.decoded);
        EXPECT_EQ(store.ShownPixels(), qint64(s.decoded.width()) * s.decoded.height());
    }
}
