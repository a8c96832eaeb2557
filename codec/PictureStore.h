#pragma once
// Pictures decoded from their stored texts. Each distinct picture text with its opacity text
// is decoded once, to one image that every picture object (and every copy, and the objects
// an undo makes again) showing it shares, and so one texture in the view.
//
// A picture is decoded at the scale it is shown at: libjpeg scales by eighths while it
// decodes, down to an eighth, so a photo of 12 million pixels shown at 400 x 300 costs what
// 500 x 375 pixels cost, and is decoded again larger when the view shows it larger. Read from
// a document (while a TSharedPixelFloor lives), a picture also keeps within the budgets of
// the reading: when its scale does not fit them it is decoded smaller, and refused only when
// even an eighth of it does not fit.
//
// The store keeps the pictures no object shows any more, up to KeptPixels pixels and
// KeptTextBytes bytes of their texts, the ones shown last kept longest: an undo, a redo or a
// switch back to a page shows its pictures again without decoding them.
//
// The objects showing a picture share one handle to it; the store learns when the last of
// them lets it go, so its bookkeeping takes the same few steps for each picture however many
// it holds. Each object's own reference (TShownPictureRef) also tells the picture the scale
// that object shows it at, so that the picture is decoded for the largest of them: every
// object showing it is drawn as a reopen draws it.

#include "codec/ImageUnit.h"

#include <QByteArray>
#include <QImage>
#include <QSize>

#include <array>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

class TPictureStore;
class TShownPictureRef;

// One picture text with its opacity text, and the image the store decoded it to.
class TShownPicture {
public:
    // The picture at the scale it was decoded at (ScaledSize of FullSize), with its
    // transparent parts when it has an opacity; the same image for every object showing it
    // until it is decoded anew at another scale.
    const QImage& Image() const { return FImage; }
    // The picture's own size, from its header.
    QSize FullSize() const { return FFull; }
    // The scale it was decoded at, in eighths.
    int Eighths() const { return FEighths; }
    const QByteArray& Text() const { return FText; }
    const QByteArray& Alpha() const { return FAlpha; }

private:
    friend class TPictureStore;
    friend class TShownPictureRef;

    // The largest scale an object shows the picture at, in eighths; 0 while none does.
    int Largest() const;

    QByteArray FText;
    QByteArray FAlpha;
    QSize FFull;
    qint64 FStream = 0;       // bytes of the text's zlib stream
    qsizetype FUnpacked = -1; // bytes it unpacks to; -1 until known
    QImage FImage;
    int FEighths = 0;
    // The reading (a floor's serial) that counted the picture last, and at what scale.
    quint64 FRead = 0;
    int FReadEighths = 0;
    // The scale the view asked for when the picture was last decided on (in eighths): only a
    // view that shows it larger than that decodes it again, not a budget that decoded it
    // smaller, and a refused enlargement is not tried again on every pass.
    int FWish = 0;
    // Why the text does not decode, once it was found not to.
    std::optional<std::string> FDamaged;
    // The store's bookkeeping: the store that holds the picture (null once it is gone), the
    // handle the objects showing it share (expired while none does), whether one does, and
    // the picture's place in the store's list of shown or of kept pictures.
    TPictureStore* FStore = nullptr;
    std::weak_ptr<TShownPicture> FHandle;
    bool FShown = false;
    std::list<std::shared_ptr<TShownPicture>>::iterator FAt;
    // How many objects show the picture at each scale (in eighths; 0: not told yet).
    std::array<int, 9> FShowings{};
};

// One object's reference to the picture it shows: the picture, shared by every object showing
// it (shown while one reference lives), and the scale this object shows it at. A copy is one
// more object showing the picture at that scale.
class TShownPictureRef {
public:
    TShownPictureRef() = default;
    TShownPictureRef(const TShownPictureRef& other);
    TShownPictureRef(TShownPictureRef&& other) noexcept;
    TShownPictureRef& operator=(TShownPictureRef other) noexcept;
    ~TShownPictureRef();

    TShownPicture* get() const { return FPicture.get(); }
    TShownPicture* operator->() const { return FPicture.get(); }
    TShownPicture& operator*() const { return *FPicture; }
    explicit operator bool() const { return bool(FPicture); }
    void reset() { *this = TShownPictureRef(); }
    // How many references to the picture live: the objects showing it.
    long use_count() const { return FPicture.use_count(); }

private:
    friend class TPictureStore;

    TShownPictureRef(std::shared_ptr<TShownPicture> picture, int eighths);
    // This object now shows the picture at eighths / 8 of its size.
    void ShowAt(int eighths);

    std::shared_ptr<TShownPicture> FPicture;
    int FEighths = 0;
};

class TPictureStore {
public:
    // The store of this thread.
    static TPictureStore& Instance();

    TPictureStore() = default;
    ~TPictureStore();
    TPictureStore(const TPictureStore&) = delete;
    TPictureStore& operator=(const TPictureStore&) = delete;

    // The pictures kept while no object shows them.
    static constexpr qint64 KeptPixels = qint64(32) * 1024 * 1024;
    // And up to so many bytes of their texts: a photo shown small decodes to little and keeps
    // megabytes of text (a page of six photos of 12 million pixels about 20 MB).
    static constexpr qint64 KeptTextBytes = qint64(32) * 1024 * 1024;
    // The pixels the pictures objects show may take together before one is decoded larger.
    static constexpr qint64 ShownPixelsCap = qint64(64) * 1024 * 1024;

    // The picture of the texts, decoded to be shown at the wanted size (EighthsFor): within
    // the budgets of the reading when a TSharedPixelFloor lives (where the text counts once,
    // however many objects show it), otherwise within the budgets of its own text. Throws
    // EPictureBeyondBudget when it is refused for a budget (the floor's memory of refused
    // texts then keeps it), EPictureError or EPackedTextError when the text is damaged.
    TShownPictureRef Acquire(const QByteArray& text, const QByteArray& alpha, QSize wanted);
    // The picture the program has in hand, stored as the texts (an inserted or pasted one):
    // shown as it is, or made smaller when it is larger than MaxDecodedSide.
    TShownPictureRef Adopt(const QByteArray& text, const QByteArray& alpha, const QImage& image);
    // The object of the reference now shows its picture at the wanted size: the picture is
    // decoded again for the largest size an object shows it at, when that changed since it
    // was decided on: larger when it is shown larger (the view zoomed, the picture was scaled
    // up), within the budget of its own text and while the pictures objects show take no more
    // than ShownPixelsCap together; smaller, as reading it would decode it, when every object
    // showing it shows it at half its decoded size or less (a large image drawn much smaller
    // loses its thin lines), letting the large image go. An object that no longer shows it
    // (deleted, or its page read anew) counts no more. The object's size counts during a
    // reading too, but the reading decides the scale itself. Answers whether the image changed.
    bool Rescale(TShownPictureRef& shown, QSize wanted);

    // The decoded pixels of the pictures that objects show, each once.
    qint64 ShownPixels() const;
    // The decoded pixels of the pictures kept without being shown.
    qint64 KeptUnshownPixels() const;
    // The bytes of the texts kept without being shown.
    qint64 KeptUnshownTextBytes() const { return FKeptBytes; }
    // How many times a picture text was decoded (tests and benchmarks count them).
    qint64 Decodes() const { return FDecodes; }
    // How many times its bookkeeping looked at a stored picture (tests count them).
    qint64 Steps() const { return FSteps; }
    // How many texts the store holds: those shown, and those kept.
    qsizetype Size() const { return qsizetype(FShownList.size() + FKept.size()); }
    // The most texts kept while no object shows them (texts that do not decode among them).
    static constexpr int KeptTexts = 256;
    // Forgets every picture no object shows.
    void Trim();
    // Forgets the pictures no object shows beyond what it keeps (KeptPixels, KeptTexts,
    // KeptTextBytes); the store itself does so only when it reads a text or decodes.
    void KeepWithinBounds() { Evict(); }

private:
    struct TKey {
        QByteArray Text;
        QByteArray Alpha;
        bool operator==(const TKey&) const = default;
    };
    struct TKeyHash {
        std::size_t operator()(const TKey& key) const;
    };
    // The pictures, each owned by the store in one of its two lists.
    using TList = std::list<std::shared_ptr<TShownPicture>>;

    // The picture of the texts, made (unshown) when the store has none; added tells which.
    TShownPicture& Find(const QByteArray& text, const QByteArray& alpha, bool& added);
    // The handle of the picture, shared by every object showing it.
    std::shared_ptr<TShownPicture> Show(TShownPicture& picture);
    // The last handle of the picture went: it is kept, as the one shown last.
    void Unshow(TShownPicture& picture);
    // Gives the picture its image, counting its pixels where it is.
    void SetImage(TShownPicture& picture, QImage image, int eighths);
    // Reads the picture's size from its header, once.
    void ReadHeader(TShownPicture& picture, QByteArray& jpeg);
    // Charges the unpacking floor of the reading (or the text's own budget) as unpacking the
    // text again would: a picture reads the same whether the store has seen its text or not.
    static void ChargeUnpacking(TShownPicture& picture);
    // The scale the picture is decoded at in the reading of the floor, taken from its budgets,
    // no larger than limit (what the floor's memory allows the text).
    int ScaleInReading(TShownPicture& picture, TSharedPixelFloor& floor, int wanted, int limit);
    void Decode(TShownPicture& picture, int eighths, QByteArray jpeg);
    // Forgets pictures no object shows, the least recently shown first, beyond keptPixels
    // pixels, keptTexts texts or keptBytes bytes of texts (texts that did not decode are kept
    // too: read again, they fail at once).
    void Evict(qint64 keptPixels = KeptPixels, int keptTexts = KeptTexts,
               qint64 keptBytes = KeptTextBytes);

    TList FShownList;
    TList FKept; // the one shown last first
    std::unordered_map<TKey, TShownPicture*, TKeyHash> FIndex;
    qint64 FShownPixels = 0;
    qint64 FKeptPixels = 0;
    qint64 FKeptBytes = 0;
    qint64 FDecodes = 0;
    qint64 FSteps = 0;
};
