#include "codec/PictureStore.h"

#include "codec/Compressor.h"

#include <algorithm>
#include <utility>

namespace {

qint64 PixelsOf(const QImage& image)
{
    return qint64(image.width()) * image.height();
}

// The pixels a picture's image takes.
qint64 PixelsOf(const TShownPicture& picture)
{
    return PixelsOf(picture.Image());
}

// The bytes of a picture's texts.
qint64 TextBytes(const TShownPicture& picture)
{
    return picture.Text().size() + picture.Alpha().size();
}

void Remember(const QByteArray& text)
{
    if (TSharedPixelFloor* floor = TSharedPixelFloor::Current(); floor && floor->Refused())
        floor->Refused()->Add(text);
}

} // namespace

int TShownPicture::Largest() const
{
    for (int eighths = int(FShowings.size()) - 1; eighths > 0; --eighths)
        if (FShowings[std::size_t(eighths)] > 0)
            return eighths;
    return 0;
}

TShownPictureRef::TShownPictureRef(std::shared_ptr<TShownPicture> picture, int eighths)
    : FPicture(std::move(picture)), FEighths(eighths)
{
    if (FPicture)
        ++FPicture->FShowings[std::size_t(FEighths)];
}

TShownPictureRef::TShownPictureRef(const TShownPictureRef& other)
    : TShownPictureRef(other.FPicture, other.FEighths)
{
}

TShownPictureRef::TShownPictureRef(TShownPictureRef&& other) noexcept
    : FPicture(std::move(other.FPicture)), FEighths(std::exchange(other.FEighths, 0))
{
}

TShownPictureRef& TShownPictureRef::operator=(TShownPictureRef other) noexcept
{
    std::swap(FPicture, other.FPicture);
    std::swap(FEighths, other.FEighths);
    return *this;
}

TShownPictureRef::~TShownPictureRef()
{
    // Counted no more before the handle goes (the last one tells the store).
    if (FPicture)
        --FPicture->FShowings[std::size_t(FEighths)];
}

void TShownPictureRef::ShowAt(int eighths)
{
    --FPicture->FShowings[std::size_t(FEighths)];
    FEighths = std::clamp(eighths, 0, int(FPicture->FShowings.size()) - 1);
    ++FPicture->FShowings[std::size_t(FEighths)];
}

std::size_t TPictureStore::TKeyHash::operator()(const TKey& key) const
{
    return qHash(key.Text, 0) ^ (qHash(key.Alpha, 0) * 0x9e3779b97f4a7c15ULL);
}

TPictureStore& TPictureStore::Instance()
{
    thread_local TPictureStore store;
    return store;
}

TPictureStore::~TPictureStore()
{
    // Pictures objects still show outlive the store; their handles no longer report to it.
    for (const TList* list : {&FShownList, &FKept})
        for (const auto& picture : *list)
            picture->FStore = nullptr;
}

TShownPicture& TPictureStore::Find(const QByteArray& text, const QByteArray& alpha, bool& added)
{
    const TKey key{text, alpha};
    added = false;
    if (const auto it = FIndex.find(key); it != FIndex.end())
        return *it->second;
    auto picture = std::make_shared<TShownPicture>();
    picture->FText = text;
    picture->FAlpha = alpha;
    picture->FStore = this;
    FKept.push_front(picture);
    picture->FAt = FKept.begin();
    FKeptBytes += TextBytes(*picture);
    FIndex.emplace(key, picture.get());
    added = true;
    return *picture;
}

std::shared_ptr<TShownPicture> TPictureStore::Show(TShownPicture& picture)
{
    if (std::shared_ptr<TShownPicture> shown = picture.FHandle.lock())
        return shown;
    ++FSteps;
    FShownList.splice(FShownList.end(), FKept, picture.FAt);
    picture.FShown = true;
    FKeptPixels -= PixelsOf(picture);
    FKeptBytes -= TextBytes(picture);
    FShownPixels += PixelsOf(picture);
    // The handle keeps the picture while it lives, and tells the store when it goes. It lets
    // go of the picture then: the handle's weak references (the picture's own among them)
    // keep the deleter, which would otherwise keep the picture for ever.
    std::shared_ptr<TShownPicture> shown(&picture, [owner = *picture.FAt](TShownPicture*) mutable {
        const std::shared_ptr<TShownPicture> kept = std::move(owner);
        if (kept && kept->FStore)
            kept->FStore->Unshow(*kept);
    });
    picture.FHandle = shown;
    return shown;
}

void TPictureStore::Unshow(TShownPicture& picture)
{
    if (!picture.FShown)
        return;
    ++FSteps;
    FKept.splice(FKept.begin(), FShownList, picture.FAt);
    picture.FShown = false;
    FShownPixels -= PixelsOf(picture);
    FKeptPixels += PixelsOf(picture);
    FKeptBytes += TextBytes(picture);
}

void TPictureStore::SetImage(TShownPicture& picture, QImage image, int eighths)
{
    (picture.FShown ? FShownPixels : FKeptPixels) += PixelsOf(image) - PixelsOf(picture);
    picture.FImage = std::move(image);
    picture.FEighths = eighths;
}

void TPictureStore::ReadHeader(TShownPicture& picture, QByteArray& jpeg)
{
    const QByteArray base64 = DecompressString(picture.FText);
    picture.FUnpacked = base64.size();
    jpeg = Base64Decode(base64);
    picture.FFull = TImgStr::JpegSize(jpeg);
    picture.FStream = PackedStreamSize(picture.FText);
}

void TPictureStore::ChargeUnpacking(TShownPicture& picture)
{
    if (picture.FUnpacked < 0) // a text the program made: counted as it unpacks
        picture.FUnpacked = InflatedSize(picture.FText);
    else
        CountUnpacked(picture.FStream, picture.FUnpacked);
}

int TPictureStore::ScaleInReading(TShownPicture& picture, TSharedPixelFloor& floor, int wanted,
                                  int limit)
{
    const QSize full = picture.FFull;
    if (picture.FRead == floor.Serial()) {
        // Shown again in the same reading: counted already, and larger only with what is
        // left of the floor.
        for (int larger = std::min(wanted, limit); larger > picture.FReadEighths; --larger)
            if (floor.TakeMore(ScaledPixels(full, larger) -
                               ScaledPixels(full, picture.FReadEighths))) {
                picture.FReadEighths = larger;
                break;
            }
        return picture.FReadEighths;
    }
    // No larger than an earlier reading of the page let it (the page read from its file).
    const int eighths = AdmitScale(full, picture.FStream, std::min(wanted, limit));
    picture.FRead = floor.Serial();
    picture.FReadEighths = eighths;
    if (eighths < wanted && floor.Refused())
        floor.Refused()->Limit(picture.FText, eighths);
    return eighths;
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
    SetImage(picture, std::move(image), eighths);
    ++FDecodes;
    Evict();
}

TShownPictureRef TPictureStore::Acquire(const QByteArray& text, const QByteArray& alpha,
                                        QSize wanted)
{
    TSharedPixelFloor* floor = TSharedPixelFloor::Current();
    const int limit = floor && floor->Refused() ? floor->Refused()->LimitOf(text) : 8;
    if (limit == 0)
        throw EPictureBeyondBudget("the picture's stored text was refused before for its budget");
    bool added = false;
    TShownPictureRef picture(Show(Find(text, alpha, added)), 0);
    if (added) // texts that never decode are kept as few as pictures
        Evict();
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
        picture.ShowAt(wish);
        const int eighths = floor ? ScaleInReading(*picture, *floor, wish, limit)
                                  : AdmitScale(full, picture->FStream, wish);
        picture->FWish = counted ? std::max(picture->FWish, wish) : wish;
        // A larger image another object shows stays: it costs nothing more.
        const bool sharedLarger = picture->FEighths > eighths && picture.use_count() > 1;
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
    bool added = false;
    const int eighths = EighthsFor(image.size(), image.size());
    TShownPictureRef picture(Show(Find(text, alpha, added)), eighths);
    picture->FDamaged.reset();
    picture->FFull = image.size();
    picture->FStream = PackedStreamSize(text);
    if (!picture->FImage.isNull() && picture->FEighths == 8)
        return picture;
    SetImage(*picture,
             eighths == 8 ? image
                          : image.scaled(ScaledSize(image.size(), eighths), Qt::IgnoreAspectRatio,
                                         Qt::SmoothTransformation),
             eighths);
    picture->FWish = eighths;
    Evict();
    return picture;
}

bool TPictureStore::Rescale(TShownPictureRef& shown, QSize wanted)
{
    if (!shown)
        return false;
    TShownPicture& picture = *shown;
    const QSize full = picture.FFull;
    shown.ShowAt(EighthsFor(full, wanted));
    if (TSharedPixelFloor::Current() || picture.FImage.isNull() || picture.FDamaged)
        return false;
    // Decided for the largest size an object shows it at.
    const int wish = picture.Largest();
    if (wish * 2 <= picture.FEighths) {
        // Shown at half the size it was decoded for or less, by every object showing it:
        // decoded as reading it now would. (Drawn at more than half, it loses no line; and a
        // zoom out over a page of photos decodes each of them at most three times.)
        picture.FWish = wish;
        try {
            Decode(picture, wish, {});
        } catch (const std::exception&) {
            return false;
        }
        return true;
    }
    if (wish <= picture.FWish || wish <= picture.FEighths)
        return false;
    picture.FWish = wish;
    const qint64 others = FShownPixels - PixelsOf(picture);
    int eighths = wish;
    while (eighths > picture.FEighths &&
           (ScaledPixels(full, eighths) > PixelBudget(picture.FStream) ||
            others + ScaledPixels(full, eighths) > ShownPixelsCap))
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
    return FShownPixels;
}

qint64 TPictureStore::KeptUnshownPixels() const
{
    return FKeptPixels;
}

void TPictureStore::Evict(qint64 keptPixels, int keptTexts, qint64 keptBytes)
{
    while (!FKept.empty() && (FKeptPixels > keptPixels || FKept.size() > std::size_t(keptTexts) ||
                              FKeptBytes > keptBytes)) {
        const TShownPicture& picture = *FKept.back();
        ++FSteps;
        FKeptPixels -= PixelsOf(picture);
        FKeptBytes -= TextBytes(picture);
        FIndex.erase(TKey{picture.FText, picture.FAlpha});
        FKept.pop_back();
    }
}

void TPictureStore::Trim()
{
    Evict(0, 0, 0);
}
