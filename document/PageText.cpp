#include "document/PageText.h"

#include "codec/CodePage.h"
#include "codec/Compressor.h"

TPageText TPageText::FromPacked(const QByteArray& packed)
{
    TPageText text;
    if (!packed.isEmpty())
        text.FData = std::make_shared<const TData>(TData{{}, packed});
    return text;
}

TPageText TPageText::FromXml(const QByteArray& utf8)
{
    TPageText text;
    if (!utf8.isEmpty())
        text.FData = std::make_shared<const TData>(TData{utf8, {}});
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
    if (FData->Packed.isEmpty())
        FData->Packed = CompressString(Utf8ToCodePage936(FData->Xml));
    return FData->Packed;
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
