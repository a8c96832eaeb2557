#include "codec/PictureStore.h"

#include "codec/Compressor.h"

#include <algorithm>

namespace {

qint64 PixelsAt(QSize full, int eighths)
{
    const QSize at = ScaledSize(full, eighths);
    return qint64(at.width()) * at.height();
}

[[noreturn]] void RefuseFor(const std::string& why)
{
    throw EPictureBeyondBudget("the picture is more than its stored text may decode to (" + why +
                               ")");
}

void Remember(const QByteArray& text)
{
    if (TSharedPixelFloor* floor = TSharedPixelFloor::Current(); floor && floor->Refused())
        floor->Refused()->Add(text);
}

} // namespace

std::size_t TPictureStore::TKeyHash::operator()(const TKey& key) const
{
    return qHash(key.Text, 0) ^ (qHash(key.Alpha, 0) * 0x9e3779b97f4a7c15ULL);
}

TPictureStore& TPictureStore::Instance()
{
    thread_local TPictureStore store;
    return store;
}

TShownPictureRef TPictureStore::Find(const QByteArray& text, const QByteArray& alpha)
{
    const TKey key{text, alpha};
    if (const auto it = FIndex.find(key); it != FIndex.end()) {
        FPictures.splice(FPictures.begin(), FPictures, it->second);
        return *it->second;
    }
    auto picture = std::make_shared<TShownPicture>();
    picture->FText = text;
    picture->FAlpha = alpha;
    FPictures.push_front(picture);
    FIndex.emplace(key, FPictures.begin());
    // Texts that never decode are kept as few as pictures.
    Evict();
    return picture;
}

void TPictureStore::ReadHeader(TShownPicture& picture, QByteArray& jpeg)
{
    if (picture.FFull.isValid())
        return;
    try {
        const QByteArray base64 = DecompressString(picture.FText);
        picture.FUnpacked = base64.size();
        jpeg = Base64Decode(base64);
        picture.FFull = TImgStr::JpegSize(jpeg);
        picture.FStream = PackedStreamSize(picture.FText);
    } catch (const EPackedTextTooBig&) {
        throw; // beyond the budget of this reading, not damaged
    } catch (const std::exception& e) {
        picture.FDamaged = e.what();
        throw EPictureError(e.what());
    }
}

void TPictureStore::ChargeUnpacking(TShownPicture& picture)
{
    if (picture.FUnpacked < 0) { // a text the program made: counted as it unpacks
        picture.FUnpacked = InflatedSize(picture.FText);
        return;
    }
    const qsizetype own = InflateFactor * picture.FStream;
    TSharedInflateFloor* floor = TSharedInflateFloor::Current();
    const qsizetype allowed = floor ? own + floor->Left() : InflateBudget(picture.FStream);
    if (picture.FUnpacked > allowed)
        throw EPackedTextTooBig(
            "packed text unpacks to more than " + std::to_string(allowed) + " bytes", allowed);
    if (floor)
        floor->Charge(picture.FUnpacked - own);
}

int TPictureStore::ScaleInReading(TShownPicture& picture, TSharedPixelFloor& floor, int wanted)
{
    const QSize full = picture.FFull;
    if (picture.FRead == floor.Serial()) {
        // Shown again in the same reading: counted already, and larger only with what is
        // left of the floor.
        int eighths = picture.FReadEighths;
        const int limit = floor.Refused() ? floor.Refused()->LimitOf(picture.FText) : 8;
        for (int larger = std::min(wanted, limit); larger > eighths; --larger) {
            const qint64 more = PixelsAt(full, larger) - PixelsAt(full, eighths);
            if (floor.Fits(more, 0)) {
                floor.Take(more, 0);
                picture.FReadEighths = eighths = larger;
                break;
            }
        }
        return eighths;
    }
    const qint64 coded = qint64(full.width()) * full.height();
    if (!floor.FitsCoded(coded, picture.FStream))
        RefuseFor("its pixels take too long to decode");
    const qint64 own = PixelFactor * picture.FStream;
    // No larger than an earlier reading of the page let it (the page read from its file).
    const int limit = floor.Refused() ? floor.Refused()->LimitOf(picture.FText) : 8;
    for (int eighths = std::min(wanted, limit); eighths >= 1; --eighths) {
        const qint64 pixels = PixelsAt(full, eighths);
        if (floor.Fits(pixels, own)) {
            floor.TakeCoded(coded, picture.FStream);
            floor.Take(pixels, own);
            picture.FRead = floor.Serial();
            picture.FReadEighths = eighths;
            if (eighths < wanted && floor.Refused())
                floor.Refused()->Limit(picture.FText, eighths);
            return eighths;
        }
    }
    RefuseFor("even an eighth of it is too large");
}

void TPictureStore::Decode(TShownPicture& picture, int eighths, QByteArray jpeg)
{
    if (jpeg.isEmpty()) // unpacked before, within its budget
        jpeg = Base64Decode(picture.FUnpacked < 0
                                ? DecompressString(picture.FText)
                                : DecompressString(picture.FText, picture.FUnpacked));
    QImage image = TImgStr::DecodeJpeg(jpeg, eighths);
    jpeg.clear();
    if (!picture.FAlpha.isEmpty()) {
        try {
            image = TImgStr::AlphaStrToPic(image, picture.FFull, picture.FAlpha);
        } catch (const std::exception&) {
            // The picture shows on white, as it is stored.
        }
    }
    picture.FImage = image;
    picture.FEighths = eighths;
    ++FDecodes;
    Evict();
}

TShownPictureRef TPictureStore::Acquire(const QByteArray& text, const QByteArray& alpha,
                                        QSize wanted)
{
    TSharedPixelFloor* floor = TSharedPixelFloor::Current();
    if (floor && floor->Refused() && floor->Refused()->Contains(text))
        throw EPictureBeyondBudget("the picture's stored text was refused before for its budget");
    TShownPictureRef picture = Find(text, alpha);
    if (picture->FDamaged)
        throw EPictureError(*picture->FDamaged);
    try {
        // Counted already in this reading (another object showing the same texts).
        const bool counted = floor && picture->FRead == floor->Serial();
        QByteArray jpeg;
        if (!picture->FFull.isValid())
            ReadHeader(*picture, jpeg);
        else if (!counted)
            ChargeUnpacking(*picture);
        const QSize full = picture->FFull;
        const int wish = EighthsFor(full, wanted);
        int eighths = 0;
        if (floor) {
            eighths = ScaleInReading(*picture, *floor, wish);
        } else {
            const qint64 coded = qint64(full.width()) * full.height();
            if (coded > CodedPixelBudget(picture->FStream))
                RefuseFor("its pixels take too long to decode");
            for (eighths = wish;
                 eighths >= 1 && PixelsAt(full, eighths) > PixelBudget(picture->FStream);)
                --eighths;
            if (eighths < 1)
                RefuseFor("even an eighth of it is too large");
        }
        picture->FWish = counted ? std::max(picture->FWish, wish) : wish;
        // A larger image another object shows stays: it costs nothing more.
        const bool sharedLarger = picture->FEighths > eighths && picture.use_count() > 2;
        if (picture->FImage.isNull() || (picture->FEighths != eighths && !sharedLarger))
            Decode(*picture, eighths, std::move(jpeg));
    } catch (const EPictureBeyondBudget&) {
        Remember(text);
        throw;
    } catch (const EPackedTextTooBig&) {
        Remember(text);
        throw;
    } catch (const EPictureError& e) {
        picture->FDamaged = e.what();
        throw;
    } catch (const EPackedTextError& e) {
        picture->FDamaged = e.what();
        throw;
    }
    return picture;
}

TShownPictureRef TPictureStore::Adopt(const QByteArray& text, const QByteArray& alpha,
                                      const QImage& image)
{
    TShownPictureRef picture = Find(text, alpha);
    picture->FDamaged.reset();
    picture->FFull = image.size();
    picture->FStream = PackedStreamSize(text);
    if (!picture->FImage.isNull() && picture->FEighths == 8)
        return picture;
    const int eighths = EighthsFor(image.size(), image.size());
    picture->FImage = eighths == 8 ? image
                                   : image.scaled(ScaledSize(image.size(), eighths),
                                                  Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    picture->FEighths = eighths;
    picture->FWish = eighths;
    Evict();
    return picture;
}

bool TPictureStore::Enlarge(TShownPicture& picture, QSize wanted)
{
    if (TSharedPixelFloor::Current() || picture.FImage.isNull() || picture.FDamaged)
        return false;
    const QSize full = picture.FFull;
    const int wish = EighthsFor(full, wanted);
    if (wish <= picture.FWish || wish <= picture.FEighths)
        return false;
    picture.FWish = wish;
    const qint64 now = qint64(picture.FImage.width()) * picture.FImage.height();
    const qint64 others = ShownPixels() - now;
    int eighths = wish;
    while (eighths > picture.FEighths && (PixelsAt(full, eighths) > PixelBudget(picture.FStream) ||
                                          others + PixelsAt(full, eighths) > ShownPixelsCap))
        --eighths;
    if (eighths <= picture.FEighths)
        return false;
    try {
        Decode(picture, eighths, {});
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

qint64 TPictureStore::ShownPixels() const
{
    qint64 pixels = 0;
    for (const TShownPictureRef& picture : FPictures)
        if (Shown(picture))
            pixels += qint64(picture->FImage.width()) * picture->FImage.height();
    return pixels;
}

qint64 TPictureStore::KeptUnshownPixels() const
{
    qint64 pixels = 0;
    for (const TShownPictureRef& picture : FPictures)
        if (!Shown(picture))
            pixels += qint64(picture->FImage.width()) * picture->FImage.height();
    return pixels;
}

void TPictureStore::Evict()
{
    // Texts that did not decode are kept too (KeptTexts at most): read again, they fail at
    // once.
    qint64 kept = 0;
    int count = 0;
    for (auto it = FPictures.begin(); it != FPictures.end();) {
        const TShownPictureRef& picture = *it;
        if (Shown(picture)) {
            ++it;
            continue;
        }
        const qint64 pixels = qint64(picture->FImage.width()) * picture->FImage.height();
        if (kept + pixels > KeptPixels || count >= KeptTexts) {
            FIndex.erase(TKey{picture->FText, picture->FAlpha});
            it = FPictures.erase(it);
            continue;
        }
        kept += pixels;
        ++count;
        ++it;
    }
}

void TPictureStore::Trim()
{
    for (auto it = FPictures.begin(); it != FPictures.end();) {
        if (Shown(*it)) {
            ++it;
            continue;
        }
        FIndex.erase(TKey{(*it)->FText, (*it)->FAlpha});
        it = FPictures.erase(it);
    }
}
