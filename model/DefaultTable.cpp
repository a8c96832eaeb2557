#include "model/DefaultTable.h"

namespace {

const QString WhiteBrushColor = QStringLiteral("16777215");

struct TDefault {
    QString key;
    QString text;
    // The text for panels, axes and lines, when it differs.
    const QString* whiteBrushText = nullptr;
};

const TDefault Defaults[] = {
    {QStringLiteral("D2D3"), QStringLiteral("2")},
    {QStringLiteral("AutoSize"), QStringLiteral("是")},
    {QStringLiteral("PointSize"), QStringLiteral("2")},
    {QStringLiteral("PenColor"), QStringLiteral("0")},
    {QStringLiteral("BrushColor"), QStringLiteral("8421504"), &WhiteBrushColor},
    {QStringLiteral("BrushStyle"), QStringLiteral("充满")},
    {QStringLiteral("FontColor"), QStringLiteral("0")},
    {QStringLiteral("Font.Size"), QStringLiteral("24")},
    {QStringLiteral("PenStyle"), QStringLiteral("psSolid")},
    {QStringLiteral("PenWidth"), QStringLiteral("2")},
    {QStringLiteral("FontName"), QStringLiteral("Times New Roman")},
    {QStringLiteral("Visible"), QStringLiteral("是")},
    {QStringLiteral("ShowText"), QStringLiteral("是")},
    {QStringLiteral("ShowTrace"), QStringLiteral("是")},
    {QStringLiteral("LineType"), QStringLiteral("线段")},
    {QStringLiteral("ImageIndex"), QStringLiteral("-1")},
    {QStringLiteral("DrawCross"), QStringLiteral("无")},
    {QStringLiteral("CenterAng"), QStringLiteral("360")},
    {QStringLiteral("Shape"), QStringLiteral("弓形")},
    {QStringLiteral("StarAng"), QStringLiteral("0")},
    {QStringLiteral("ShowPic"), QStringLiteral("否")},
    {QStringLiteral("ShowSelectedMark"), QStringLiteral("是")},
    {QStringLiteral("JiaoDianPosition"), QStringLiteral("在x轴")},
    {QStringLiteral("GridXY"), QStringLiteral("是")},
    {QStringLiteral("GridXZ"), QStringLiteral("否")},
    {QStringLiteral("GridYZ"), QStringLiteral("否")},
};

// Keys are compared exactly; the length first, which tells most keys apart.
template <class View>
const QString* Find(View key, bool whiteBrushObject)
{
    for (const TDefault& d : Defaults)
        if (d.key.size() == key.size() && d.key == key)
            return whiteBrushObject && d.whiteBrushText ? d.whiteBrushText : &d.text;
    return nullptr;
}

} // namespace

const QString* FindDefaultValue(QStringView key, bool whiteBrushObject)
{
    return Find(key, whiteBrushObject);
}

const QString* FindDefaultValue(QLatin1StringView key, bool whiteBrushObject)
{
    return Find(key, whiteBrushObject);
}

QString GetDefaultValue(const QString& key, bool whiteBrushObject)
{
    const QString* text = Find(QStringView(key), whiteBrushObject);
    return text ? *text : QString();
}

bool HasDefault(const QString& key)
{
    return Find(QStringView(key), false) != nullptr;
}
