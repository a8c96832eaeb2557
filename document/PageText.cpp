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
        text.FData = std::make_shared<const TData>(TData{utf8, objects, {}});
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

const QByteArray& TPageText::Xml() const
{
    static const QByteArray none;
    return FData ? FData->Xml : none;
}

const QByteArray& TPageText::Packed() const
{
    static const QByteArray none;
    if (!FData)
        return none;
    if (FData->Packed.isEmpty()) {
        const QByteArray plain = Utf8ToCodePage936(FData->Xml);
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
        return a.Xml() == b.Xml();
    return a.Packed() == b.Packed();
}

qsizetype TPageText::HeldBytes() const
{
    return FData ? FData->Xml.size() + FData->Packed.size() : 0;
}
