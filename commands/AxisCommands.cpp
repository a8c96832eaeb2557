/*
 * Maps each axis kind to its stored type text and its settings index through one table. It applies
 * kinds, tick flags and font sizes to the page's axis system and its x, y and z axes. SetAxeKind
 * finds or creates the system and axes and sets the shared defaults, then the per-kind visibility
 * and dimension. It then writes the type, rebuilds the labels and resets the view before taking a
 * snapshot. The menu rows bind each handler to its kind or font tag.
 */
#include "commands/AxisCommands.h"

#include "document/History.h"
#include "model/Page.h"
#include "model/SceneViewContext.h"
#include "objects/curves/Axes.h"
#include "objects/points/TextOnObj.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

// One row per kind holds the text the system stores and the settings window's index; both polar
// kinds share index 4.
struct TKindEntry {
    TAxeKind Kind;
    const char16_t* Text;
    int Index;
};

const TKindEntry kKinds[] = {
    {TAxeKind::NumberLine, u"数轴", 0},   {TAxeKind::Numbers, u"数坐标系", 1},
    {TAxeKind::Degree, u"角度坐标系", 2}, {TAxeKind::Radian, u"弧度坐标系", 3},
    {TAxeKind::Polar, u"极坐标系", 4},    {TAxeKind::PolarNoGrid, u"极坐标系无网格", 4},
};

const TKindEntry& Entry(TAxeKind kind)
{
    // The found row is dereferenced without an end check, so every TAxeKind value needs a row in
    // kKinds.
    return *std::ranges::find(kKinds, kind, &TKindEntry::Kind);
}

// The x axis's ends of the cartesian kinds and of the polar kinds, in world units.
const TVector4f kXVa(-6.5f, 0, 0, 0);
const TVector4f kXVb(6.7f, 0, 0, 0);
const TVector4f kPolarVa(0, 0, 0, 0);
const TVector4f kPolarVb(11, 0, 0, 0);

// A tenth larger or smaller per step.
constexpr double kFontStep = 0.1;

// The page's first object of exactly class T, or a new one of the system appended.
template <class T>
T* AxisOf(TPage& page, TDAxe* axe)
{
    if (T* axis = page.HasObj<T>(1, false))
        return axis;
    return static_cast<T*>(page.Add(new T(&page, axe)));
}

TCommandHandler Kind(TAxeKind kind)
{
    return [kind](TCommandContext& c) { SetAxeKind(c, kind); };
}

TCommandHandler FontSize(int tag)
{
    return [tag](TCommandContext& c) { SetAxeFontSize(c, tag); };
}

void ResizeFont(TShapeObj& object, int tag)
{
    TFont font = object.GetFont();
    // Tags 1 and -1 scale by a tenth and round to a whole size: size 10 with tag 1 gives 11, and
    // size 12 with tag -1 gives 10.8, so 11. Any other tag, including 0, becomes the size itself.
    font.Size =
        tag == 1 || tag == -1 ? int(std::nearbyint(font.Size * (1 + tag * kFontStep))) : tag;
    object.SetFont(font);
    object.UpdateProperty();
}

} // namespace

QString AxeKindText(TAxeKind kind)
{
    return QString::fromUtf16(Entry(kind).Text);
}

std::optional<TAxeKind> AxeKindOf(const QString& text)
{
    // Compares with the stored texts, not the menu labels: "数坐标系" gives Numbers, while the menu
    // text "数值坐标系" gives none.
    for (const TKindEntry& e : kKinds)
        if (text == QStringView(e.Text))
            return e.Kind;
    return std::nullopt;
}

int AxeKindIndex(TAxeKind kind)
{
    return Entry(kind).Index;
}

std::optional<TAxeKind> AxeKindOfIndex(int index, bool showGrid)
{
    // Index 4 names two kinds, so showGrid decides before the table is searched; the loop alone
    // would return Polar, its first row with 4. Example: (4, false) gives PolarNoGrid, (2, either)
    // gives Degree, and 5 gives none.
    if (index == AxeKindIndex(TAxeKind::Polar))
        return showGrid ? TAxeKind::Polar : TAxeKind::PolarNoGrid;
    for (const TKindEntry& e : kKinds)
        if (e.Index == index)
            return e.Kind;
    return std::nullopt;
}

TDAxe* SetAxeKind(TCommandContext& context, TAxeKind kind)
{
    if (!context.HasDocument())
        return nullptr;
    TPage& page = context.Page();
    THistory& history = context.History();
    // Snapshots are turned off while the system and axes change; the Backup at the end records the
    // kind's snapshot.
    history.DisableBackup();
    context.View().PixPerUnitCaculate();

    auto* axe = page.HasObj<TDAxe>(1, true);
    if (!axe)
        axe = static_cast<TDAxe*>(page.Add(new TDAxe(&page)));
    axe->SetVisible(true);
    TD3X* x = AxisOf<TD3X>(page, axe);
    TD3Y* y = AxisOf<TD3Y>(page, axe);
    TD3Z* z = AxisOf<TD3Z>(page, axe);
    for (TD3X* axis : {x, static_cast<TD3X*>(y), static_cast<TD3X*>(z)})
        axis->SetShowText(true);
    // The cartesian ends are set for every kind; the polar case replaces them below.
    x->SetAxisVa(kXVa);
    x->SetAxisVb(kXVb);

    // Only Numbers leaves page.D2D3 as it was, so a three-dimensional page stays so; every other
    // kind forces 2. Degree and Radian also switch the tick marks and tick values on, while
    // NumberLine and the polar kinds hide the y axis.
    switch (kind) {
    case TAxeKind::Degree:
    case TAxeKind::Radian:
        y->SetVisible(true);
        page.D2D3 = 2;
        axe->KeDuVisible = true;
        axe->KeDuValueVisible = true;
        break;
    case TAxeKind::NumberLine:
        y->SetVisible(false);
        page.D2D3 = 2;
        break;
    case TAxeKind::Polar:
    case TAxeKind::PolarNoGrid:
        y->SetVisible(false);
        // Turns off again, for the x axis only, the text the loop above switched on.
        x->SetShowText(false);
        x->SetAxisVa(kPolarVa);
        x->SetAxisVb(kPolarVb);
        page.D2D3 = 2;
        break;
    case TAxeKind::Numbers:
        y->SetVisible(true);
        break;
    }

    z->DrawLabel();
    const QString text = AxeKindText(kind);
    // Writing the type rebuilds the polar grid.
    axe->SetAxeType(text);
    // Labels are rebuilt only after the ends, visibility and type are written.
    for (TD3X* axis : {x, static_cast<TD3X*>(y), static_cast<TD3X*>(z)})
        axis->CreateLabel(true);
    context.View().ViewerSet(page.D2D3, true);
    page.UpdateProperty();
    page.Draw();
    history.Backup(QStringLiteral("设置坐标系为“") + text + QStringLiteral("”"), true);
    return axe;
}

void ToggleKeDu(TCommandContext& context, bool values)
{
    if (!context.HasDocument())
        return;
    TPage& page = context.Page();
    const TD3X* first = page.HasObj<TD3X>(1, true);
    if (!first || !first->AXE)
        return;
    // Returns a reference to the chosen flag, so the same code reads and writes either the tick
    // marks or the tick values.
    const auto flag = [values](TDAxe& axe) -> bool& {
        return values ? axe.KeDuValueVisible : axe.KeDuVisible;
    };
    // The new state inverts the first axis line's system and is then written to all three, so
    // mixed flags end equal: if the first is false and another true, both become true.
    const bool state = !flag(*first->AXE.Get());
    // Walks the first three axis lines; one without a system is skipped.
    for (int i = 1; i <= 3; ++i) {
        TD3X* axis = page.HasObj<TD3X>(i, true);
        if (!axis || !axis->AXE)
            continue;
        flag(*axis->AXE.Get()) = state;
        axis->CreateLabel(true);
        axis->UpdateProperty();
    }
    // The flags are stored with the page: closing must ask to save them.
    page.MarkModified();
    page.Draw();
}

void SetAxeFontSize(TCommandContext& context, int tag)
{
    if (!context.HasDocument())
        return;
    TPage& page = context.Page();
    bool changed = false;
    for (TShapeObj* object : page.Objects())
        if (dynamic_cast<TDAxe*>(object) || dynamic_cast<TD3X*>(object)) {
            ResizeFont(*object, tag);
            changed = true;
        }
    // The page is marked modified only when some font changed, yet it is drawn in either case.
    if (changed)
        page.MarkModified();
    page.Draw();
}

const TCommandRows& AxeKindRows()
{
    static const TCommandRows rows{
        {"数轴", "AxeShuZhuN", "", Kind(TAxeKind::NumberLine)},
        {"数值坐标系", "AxeNumberN", "", Kind(TAxeKind::Numbers)},
        {"角度坐标系", "AxeAngN", "", Kind(TAxeKind::Degree)},
        {"弧度坐标系", "AxeHuDuN", "", Kind(TAxeKind::Radian)},
    };
    return rows;
}

const TCommandRows& PolarKindRows()
{
    static const TCommandRows rows{
        {"显示网格", "JiZuoBiaoShowGridN", "", Kind(TAxeKind::Polar)},
        {"不显示网格", "JiZuoBiaoNoShowGridN", "", Kind(TAxeKind::PolarNoGrid)},
    };
    return rows;
}

const TCommandRows& KeDuRows()
{
    static const TCommandRows rows{
        {"隐藏/显示刻度", "N2", "", [](TCommandContext& c) { ToggleKeDu(c, false); }},
        {"隐藏/显示刻度值", "N98", "", [](TCommandContext& c) { ToggleKeDu(c, true); }},
    };
    return rows;
}

const TCommandRows& AxeFontStepRows()
{
    static const TCommandRows rows{
        {"加大字号", "AxeFontAddN", "", FontSize(1)},
        {"减小字号", "AxeFontReduceN", "", FontSize(-1)},
    };
    return rows;
}

const TCommandRows& AxeFontSizeRows()
{
    static const TCommandRows rows = [] {
        struct TSize {
            const char* Text;
            const char* Name;
        };
        static const TSize kSizes[] = {
            {"8", "AxeFont8N"},   {"9", "AxeFont9N"},   {"10", "AxeFont10N"}, {"12", "AxeFont12N"},
            {"14", "AxeFont14N"}, {"16", "AxeFont16N"}, {"20", "AxeFont20N"}, {"24", "AxeFont24N"},
            {"28", "AxeFont28N"}, {"32", "AxeFont32N"}, {"36", "AxeFont36N"},
        };
        TCommandRows all;
        for (const TSize& size : kSizes)
            all.push_back({size.Text, size.Name, "", FontSize(QByteArray(size.Text).toInt())});
        return all;
    }();
    return rows;
}
