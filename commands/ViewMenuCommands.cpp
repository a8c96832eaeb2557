/*
 * Background-colour commands of the view menu: each row's handler sets a fixed colour, or asks the
 * dialog host for one starting from the current colour. Setting a colour stores it on the page,
 * marks the document modified and reruns the property pass.
 */
#include "commands/ViewMenuCommands.h"

#include "commands/DialogHost.h"
#include "model/Page.h"

namespace {

TCommandHandler Colour(TColor colour)
{
    return [colour](TCommandContext& c) { SetBackGroundColor(c, colour); };
}

} // namespace

void SetBackGroundColor(TCommandContext& context, TColor colour)
{
    if (!context.HasDocument())
        return;
    TPage& page = context.Page();
    page.SetBackGroundColor(colour);
    page.MarkModified();
    page.UpdateProperty();
}

void ChooseBackGroundColor(TCommandContext& context)
{
    if (!context.HasDocument())
        return;
    TPage& page = context.Page();
    // A cancelled dialog changes nothing but still reruns the property pass.
    if (const auto colour = context.Dialogs().AskColor(page.BackGroundColor()))
        SetBackGroundColor(context, *colour);
    else
        page.UpdateProperty();
}

const TCommandRows& BackGroundColorRows()
{
    static const TCommandRows rows{
        {"黑色", "N186", "", Colour(clBlack)},         {"白色", "N194", "", Colour(clWhite)},
        {"奶黄色", "N195", "", Colour(kCreamColor)},   {"舒适绿", "N196", "", Colour(kTealColor)},
        {"自定义", "N198", "", ChooseBackGroundColor},
    };
    return rows;
}
