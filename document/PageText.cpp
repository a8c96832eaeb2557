#include "document/PageText.h"

#include "codec/CodePage.h"
#include "codec/Compressor.h"

#include <QHashFunctions>

#include <optional>
#include <string>
#include <unordered_map>

namespace {

constexpr std::size_t kNoHash = 0;
constexpr std::size_t kNone = std::size_t(-1);

// A hash of a long text's bytes (never kNoHash).
std::size_t HashOf(const QByteArray& bytes)
{
    const std::size_t hash =
        qHashBits(bytes.constData(), std::size_t(bytes.size()), QHashSeed::globalSeed());
    return hash == kNoHash ? 1 : hash;
}

// The long texts of a page text, looked up by their bytes: by size, and among several of one
// size by hash. A hash is worked out when first needed and kept in the text's hashes, so a
// long text (which the next snapshots share) is hashed once.
class TLongTextIndex {
public:
    TLongTextIndex(const std::vector<TXmlPiece>& pieces, std::vector<std::size_t>& hashes)
        : FPieces(pieces), FHashes(hashes)
    {
        for (std::size_t i = 0; i < pieces.size(); ++i)
            FBySize[pieces[i].Value.size()].Pieces.push_back(i);
    }

    // The first of the long texts that holds the bytes of value, or kNone. hash: the hash of
    // value, worked out here when it is needed and still kNoHash.
    std::size_t Find(const QByteArray& value, std::size_t& hash)
    {
        const auto found = FBySize.find(value.size());
        if (found == FBySize.end())
            return kNone;
        TSize& size = found->second;
        if (size.Pieces.size() == 1)
            return SameBytes(FPieces[size.Pieces.front()].Value, value) ? size.Pieces.front()
                                                                        : kNone;
        if (size.First.empty()) {
            // Each hash's texts chained in the order of the text, the first in First.
            size.Next.assign(size.Pieces.size(), kNone);
            for (std::size_t k = size.Pieces.size(); k-- > 0;) {
                const auto [first, added] = size.First.try_emplace(Hash(size.Pieces[k]), k);
                if (!added) {
                    size.Next[k] = first->second;
                    first->second = k;
                }
            }
        }
        if (hash == kNoHash)
            hash = HashOf(value);
        const auto first = size.First.find(hash);
        for (std::size_t k = first == size.First.end() ? kNone : first->second; k != kNone;
             k = size.Next[k])
            if (SameBytes(FPieces[size.Pieces[k]].Value, value))
                return size.Pieces[k];
        return kNone;
    }

private:
    std::size_t Hash(std::size_t piece)
    {
        if (FHashes[piece] == kNoHash)
            FHashes[piece] = HashOf(FPieces[piece].Value);
        return FHashes[piece];
    }

    // The long texts of one size, in the order of the text; once hashed, the first of each
    // hash and the next of the same hash (indices into Pieces).
    struct TSize {
        std::vector<std::size_t> Pieces;
        std::unordered_map<std::size_t, std::size_t> First;
        std::vector<std::size_t> Next;
    };
    const std::vector<TXmlPiece>& FPieces;
    std::vector<std::size_t>& FHashes;
    std::unordered_map<qsizetype, TSize> FBySize;
};

} // namespace

TPageText TPageText::FromPacked(const QByteArray& packed)
{
    TPageText text;
    if (!packed.isEmpty())
        text.FData = std::make_shared<const TData>(TData{{}, -1, packed, -1, -1, {}});
    return text;
}

TPageText TPageText::FromXml(const QByteArray& utf8, int objects)
{
    TPageText text;
    if (!utf8.isEmpty())
        text.FData = std::make_shared<const TData>(TData{{utf8, {}}, objects, {}, -1, -1, {}});
    return text;
}

TPageText TPageText::FromXml(TPageXml xml, int objects, const TPageText& previous)
{
    TPageText text;
    if (xml.Text.isEmpty())
        return text;
    std::vector<std::size_t> hashes(xml.Pieces.size(), kNoHash);
    if (previous.HasXml())
        ShareLongTexts(xml.Pieces, hashes, *previous.FData);
    text.FData = std::make_shared<const TData>(
        TData{std::move(xml), objects, {}, -1, -1, std::move(hashes)});
    return text;
}

void TPageText::ShareLongTexts(std::vector<TXmlPiece>& pieces, std::vector<std::size_t>& hashes,
                               const TData& previous)
{
    const std::vector<TXmlPiece>& before = previous.Xml.Pieces;
    // Which long text of previous each one is (kNone: none); the index of previous's long
    // texts is made only when one is not where it was.
    std::vector<std::size_t> taken(pieces.size(), kNone);
    std::optional<TLongTextIndex> index;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        TXmlPiece& piece = pieces[i];
        // Most long texts stay where they were.
        if (i < before.size() && SameBytes(before[i].Value, piece.Value)) {
            taken[i] = i;
        } else {
            if (!index)
                index.emplace(before, previous.Hashes);
            taken[i] = index->Find(piece.Value, hashes[i]);
        }
        if (taken[i] != kNone)
            piece.Value = before[taken[i]].Value;
    }
    // A long text taken keeps its hash, when it has been worked out (here or before).
    for (std::size_t i = 0; i < pieces.size(); ++i)
        if (taken[i] != kNone && hashes[i] == kNoHash)
            hashes[i] = previous.Hashes[taken[i]];
}

TPageText TPageText::WithFileBytes(qsizetype fileBytes) const
{
    TPageText text;
    if (FData) {
        TData data = *FData;
        data.FileBytes = fileBytes;
        text.FData = std::make_shared<const TData>(std::move(data));
    }
    return text;
}

bool TPageText::IsEmpty() const
{
    return !FData;
}

QByteArray TPageText::Xml() const
{
    return FData ? FData->Xml.Spliced() : QByteArray();
}

const TPageXml& TPageText::PageXml() const
{
    static const TPageXml none;
    return FData ? FData->Xml : none;
}

const QByteArray& TPageText::Packed() const
{
    static const QByteArray none;
    if (!FData)
        return none;
    if (FData->Packed.isEmpty()) {
        const QByteArray plain = Utf8ToCodePage936(FData->Xml.Spliced());
        FData->Packed = CompressString(plain);
        FData->Unpacked = plain.size();
    }
    return FData->Packed;
}

qsizetype TPageText::UnpackedSize(qsizetype maxSize) const
{
    if (!FData)
        return 0;
    if (FData->Unpacked < 0 && HasXml())
        Packed();
    if (FData->Unpacked < 0)
        FData->Unpacked = InflatedSize(FData->Packed, maxSize);
    if (FData->Unpacked > maxSize)
        throw EPackedTextTooBig(
            "page text unpacks to more than " + std::to_string(maxSize) + " bytes", maxSize);
    return FData->Unpacked;
}

bool operator==(const TPageText& a, const TPageText& b)
{
    if (a.FData == b.FData)
        return true;
    if (a.IsEmpty() || b.IsEmpty())
        return false;
    if (a.HasXml() && b.HasXml())
        return a.FData->Xml == b.FData->Xml;
    return a.Packed() == b.Packed();
}

qsizetype TPageText::HeldBytes() const
{
    qsizetype held = 0;
    ForEachBlock([&held](const void*, qsizetype bytes) { held += bytes; });
    return held;
}

void TPageText::ForEachBlock(
    const std::function<void(const void* storage, qsizetype bytes)>& f) const
{
    if (!FData)
        return;
    f(FData.get(), FData->Xml.Text.size() + FData->Packed.size());
    for (const TXmlPiece& piece : FData->Xml.Pieces)
        f(piece.Value.constData(), piece.Value.size());
}
