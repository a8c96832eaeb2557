#include "commands/CoordinateSettings.h"

#include "commands/DialogHost.h"
#include "document/History.h"
#include "model/Page.h"
#include "model/SceneViewContext.h"
#include "objects/curves/Axes.h"

#include <typeinfo>

namespace {

const char* const kTypeTexts[] = {"数轴", "数坐标系", "角度坐标系", "弧度坐标系"};

template <class T>
T* FirstExact(TPage& page)
{
    for (TShapeObj* obj : page.Objects())
        if (typeid(*obj) == typeid(T))
            return static_cast<T*>(obj);
    return nullptr;
}

template <class T>
T* FirstOrNew(TPage& page, TDAxe* axe)
{
    if (T* axis = FirstExact<T>(page))
        return axis;
    auto* axis = new T(&page, axe);
    page.Add(axis);
    return axis;
}

void To2D(TCommandContext& context)
{
    context.Page().D2D3 = 2;
    context.View().D2D3Switch(TD2D3ViewMode::vD2);
}

} // namespace

void SetCoordinateType(TCommandContext& context, int type, bool showGrid, bool alignGrid)
{
    if (!context.HasDocument())
        return;
    TPage& page = context.Page();
    TSceneViewContext& view = context.View();
    THistory& history = context.History();
    QString typeText;
    {
        THistory::TSuspend suspend(history);
        view.Parts().GLXYZGrid1->Visible = (showGrid || alignGrid) && type < kPolar;
        view.PixPerUnitCaculate();
        TDAxe* axe = page.HasObj<TDAxe>(1, true);
        if (!axe) {
            axe = new TDAxe(&page);
            page.Add(axe);
        }
        axe->SetVisible(true);
        TD3X* x = FirstOrNew<TD3X>(page, axe);
        TD3X* y = FirstOrNew<TD3Y>(page, axe);
        TD3X* z = FirstOrNew<TD3Z>(page, axe);
        for (TD3X* axis : {x, y, z})
            axis->SetShowText(true);
        x->SetAxisVa(TVector4f(-6.5f, 0, 0, 0));
        x->SetAxisVb(TVector4f(6.7f, 0, 0, 0));
        switch (type) {
        case kByDegree:
        case kByRadian:
            y->SetVisible(true);
            axe->KeDuVisible = true;
            axe->KeDuValueVisible = true;
            break;
        case kNumberLine:
            y->SetVisible(false);
            To2D(context);
            break;
        case kPolar:
            y->SetVisible(false);
            x->SetShowText(false);
            x->SetAxisVa(TVector4f(0, 0, 0, 0));
            x->SetAxisVb(TVector4f(11, 0, 0, 0));
            To2D(context);
            break;
        case kDeleteAxes:
            page.UnSelectALL();
            axe->SetSelected(true);
            page.DeleteSelected();
            page.UpdateProperty();
            page.Draw();
            break;
        default:
            y->SetVisible(true);
            break;
        }
        if (type != kDeleteAxes) {
            typeText =
                type == kPolar
                    ? (showGrid ? QStringLiteral("极坐标系") : QStringLiteral("极坐标系无网格"))
                    : QString::fromUtf8(
                          kTypeTexts[type == kNumberLine ? 0 : std::clamp(type, 1, 3)]);
            axe->SetAxeType(typeText);
            axe->SetShowJiZuoBiaoGrid(type == kPolar && showGrid);
            for (TD3X* axis : {x, y, z})
                axis->CreateLabel(true);
            view.ViewerSet(page.D2D3, true);
            page.UpdateProperty();
            page.Draw();
        }
    }
    history.Backup(type == kDeleteAxes
                       ? QStringLiteral("删除坐标系")
                       : QStringLiteral("设置坐标系为“") + typeText + QStringLiteral("”"),
                   true);
    context.Dialogs().RefreshMenus();
}

TCoordinateSettings ReadCoordinateSettings(const TCommandContext& context)
{
    TCoordinateSettings s;
    if (!context.HasDocument())
        return s;
    const TPage& page = context.Page();
    s.D2D3 = page.is2D() ? 0 : page.YUp ? 1 : 2;
    s.LeftHanded = page.isLeftAxe;
    s.ShowGrid = page.GridMode != QLatin1String("Hide");
    s.AlignGrid = page.GridMode == QLatin1String("ShowAndAlign");
    auto readType = [&s](const TDAxe& axe) {
        const QString t = axe.AxeType();
        if (t == QStringLiteral("数轴"))
            s.Type = kNumberLine;
        else if (t == QStringLiteral("数坐标系"))
            s.Type = kByValue;
        else if (t == QStringLiteral("角度坐标系"))
            s.Type = kByDegree;
        else if (t == QStringLiteral("弧度坐标系"))
            s.Type = kByRadian;
        else if (t == QStringLiteral("极坐标系") || t == QStringLiteral("极坐标系无网格"))
            s.Type = kPolar;
    };
    // The axes may stand in front of their system in the list: the first axis line's
    // system decides.
    for (TShapeObj* obj : page.Objects()) {
        if (auto* axis = dynamic_cast<TD3X*>(obj)) {
            if (TDAxe* axe = axis->AXE.Get()) {
                readType(*axe);
                s.KeDu = axe->KeDuVisible;
                s.KeDuValue = axe->KeDuValueVisible;
            }
            break;
        }
        if (auto* axe = dynamic_cast<TDAxe*>(obj))
            readType(*axe);
    }
    return s;
}

void ApplyGridBoxes(TCommandContext& context, TCoordinateSettings& s)
{
    if (!context.HasDocument())
        return;
    if (s.Type == kPolar) {
        SetCoordinateType(context, kPolar, s.ShowGrid, s.AlignGrid);
        return;
    }
    if (s.AlignGrid) {
        s.ShowGrid = true;
        context.View().ApplyGridMode(QStringLiteral("ShowAndAlign"));
    } else {
        context.View().ApplyGridMode(s.ShowGrid ? QStringLiteral("Show") : QStringLiteral("Hide"));
    }
    context.Page().Draw();
}

void ApplyTicks(TCommandContext& context, const TCoordinateSettings& s)
{
    if (!context.HasDocument())
        return;
    TPage& page = context.Page();
    int n = 0;
    for (TShapeObj* obj : page.Objects()) {
        auto* axis = dynamic_cast<TD3X*>(obj);
        if (!axis)
            continue;
        if (TDAxe* axe = axis->AXE.Get()) {
            axe->KeDuVisible = s.KeDu;
            axe->KeDuValueVisible = s.KeDuValue;
        }
        axis->CreateLabel(true);
        axis->UpdateProperty();
        if (++n == 3)
            break;
    }
    page.MarkModified();
    page.Draw();
}
