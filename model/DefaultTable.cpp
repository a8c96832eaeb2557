#include "model/DefaultTable.h"

#include <algorithm>
#include <iterator>

namespace {

struct TDefault {
    QStringView key;
    QStringView text;
};

constexpr TDefault Defaults[] = {
    {u"D2D3", u"2"},
    {u"AutoSize", u"是"},
    {u"PointSize", u"2"},
    {u"PenColor", u"0"},
    {u"BrushColor", u"8421504"},
    {u"BrushStyle", u"充满"},
    {u"FontColor", u"0"},
    {u"Font.Size", u"24"},
    {u"PenStyle", u"psSolid"},
    {u"PenWidth", u"2"},
    {u"FontName", u"Times New Roman"},
    {u"Visible", u"是"},
    {u"ShowText", u"是"},
    {u"ShowTrace", u"是"},
    {u"LineType", u"线段"},
    {u"ImageIndex", u"-1"},
    {u"DrawCross", u"无"},
    {u"CenterAng", u"360"},
    {u"Shape", u"弓形"},
    {u"StarAng", u"0"},
    {u"ShowPic", u"否"},
    {u"ShowSelectedMark", u"是"},
    {u"JiaoDianPosition", u"在x轴"},
    {u"GridXY", u"是"},
    {u"GridXZ", u"否"},
    {u"GridYZ", u"否"},
};

const TDefault* Find(const QString& key)
{
    const auto it = std::find_if(std::begin(Defaults), std::end(Defaults),
                                 [&](const TDefault& d) { return key == d.key; });
    return it == std::end(Defaults) ? nullptr : it;
}

} // namespace

QString GetDefaultValue(const QString& key, bool whiteBrushObject)
{
    if (whiteBrushObject && key == u"BrushColor")
        return QStringLiteral("16777215");
    const TDefault* d = Find(key);
    return d ? d->text.toString() : QString();
}

bool HasDefault(const QString& key)
{
    return Find(key) != nullptr;
}
