#pragma once
// The commands of the "视图" menu that change the page's appearance: the background
// colours. The colour is stored with the page, so a change marks the document modified.

#include "commands/CommandRow.h"
#include "model/Types.h"

// The background colours of the menu.
inline constexpr TColor kCreamColor = 0xF0FBFF;
inline constexpr TColor kTealColor = 0x808000;

// The page's background colour, then the property pass.
void SetBackGroundColor(TCommandContext& context, TColor colour);
// The colour dialog on the current background; the colour is set only when confirmed.
void ChooseBackGroundColor(TCommandContext& context);

// "黑色", "白色", "奶黄色", "舒适绿", "自定义".
const TCommandRows& BackGroundColorRows();
