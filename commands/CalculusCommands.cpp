/*
 * Five commands open the calculus dialogs with null, so each starts a new object, and they do
 * nothing without a document. Five accessors pair each command with its menu text and object name.
 */
#include "commands/CalculusCommands.h"

#include "commands/DialogHost.h"

void ShowInterval(TCommandContext& context)
{
    if (context.HasDocument())
        context.Dialogs().ShowIntervalDialog(nullptr);
}

void ShowIntegralRegion(TCommandContext& context)
{
    if (context.HasDocument())
        context.Dialogs().ShowIntegralRegionDialog(nullptr);
}

void ShowRuledSurface(TCommandContext& context)
{
    if (context.HasDocument())
        context.Dialogs().ShowRuledSurfaceDialog(nullptr);
}

void ShowComputedPoint(TCommandContext& context)
{
    if (context.HasDocument())
        context.Dialogs().ShowComputedPointDialog(nullptr);
}

void ShowRevolution(TCommandContext& context)
{
    if (context.HasDocument())
        context.Dialogs().ShowRevolutionDialog(nullptr);
}

const TCommandRow& IntervalRow()
{
    // The row is built once, on the first call, and returned by reference, so each menu that lists
    // it shares this one object.
    static const TCommandRow row{"不等式、区间", "N62", "", ShowInterval};
    return row;
}

const TCommandRow& IntegralRegionRow()
{
    static const TCommandRow row{"积分标记", "N36", "", ShowIntegralRegion};
    return row;
}

const TCommandRow& RuledSurfaceRow()
{
    static const TCommandRow row{"创建曲面", "N162", "", ShowRuledSurface};
    return row;
}

const TCommandRow& ComputedPointRow()
{
    // The animation button menu lists this row as well.
    static const TCommandRow row{"动态点（变量控制）", "N59", "", ShowComputedPoint};
    return row;
}

const TCommandRow& RevolutionRow()
{
    static const TCommandRow row{"生成旋转体", "N47", "", ShowRevolution};
    return row;
}
