#include "document/PageText.h"

#include "codec/CodePage.h"
#include "codec/Compressor.h"

#include <string>

TPageText TPageText::FromPacked(const QByteArray& packed)
{
    TPageText text;
    if (!packed.isEmpty())
        text.FData = std::make_shared<const TData>(TData{{}, -1, packed});
    return text;
}

TPageText TPageText::FromXml(const QByteArray& utf8, int objects)
{
    TPageText text;
    if (!utf8.isEmpty())
        text.FData = std::make_shared<const TData>(TData{{utf8, {}}, objects, {}});
    return text;
}

TPageText TPageText::FromXml(TPageXml xml, int objects, const TPageText& previous)
{
    TPageText text;
    if (xml.Text.isEmpty())
        return text;
    if (previous.HasXml()) {
        const std::vector<TXmlPiece>& before = previous.FData->Xml.Pieces;
        for (std::size_t i = 0; i < xml.Pieces.size(); ++i) {
            TXmlPiece& piece = xml.Pieces[i];
            // Most long texts stay where they were.
            if (i < before.size() && SameBytes(before[i].Value, piece.Value)) {
                piece.Value = before[i].Value;
                continue;
            }
            for (const TXmlPiece& old : before)
                if (SameBytes(old.Value, piece.Value)) {
                    piece.Value = old.Value;
                    break;
                }
        }
    }
    text.FData = std::make_shared<const TData>(TData{std::move(xml), objects, {}});
    return text;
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
