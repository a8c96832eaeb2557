// The equation command on conics: one equation panel for every selected conic, in the
// order of the kinds (parabola by parameter, quadratic, ellipse, hyperbola), each showing
// its conic's equation.

#include "commands/ConstructionCommands.h"
#include "model/Page.h"
#include "objects/curves/Conics.h"
#include "objects/curves/FormulaPanel.h"
#include "support/HeadlessCommands.h"

#include <gtest/gtest.h>

TEST(EquationCommand, PanelsForEverySelectedConicInTheOrderOfTheKinds)
{
    THeadlessCommands c;
    TPage& page = c.W.Page;
    TShapeObj* selected[] = {
        page.Add(new TDShuangQiLine(&page)),
        page.Add(new TDTuoYuan(&page)),
        page.Add(new TDPaoWuLine(&page, 2, 3, 1)),
        page.Add(new TDParabola(&page, QString::fromUtf16(ConicText::Left), 1.5)),
    };
    page.Add(new TDTuoYuan(&page, 4, 2)); // not selected
    for (TShapeObj* conic : selected)
        conic->SetSelected(true);
    const int before = page.Count();

    ID_ADD_FUN_ExpressionClick(c.Context);
    ASSERT_EQ(page.Count(), before + 4);
    const char* texts[] = {"y^2=-3x", "2x^2+3x+1", "x^2/25+y^2/9=1", "x^2/9-y^2/16=1"};
    for (int i = 0; i < 4; ++i) {
        auto* panel = dynamic_cast<TDFunFx*>(page.Items(before + i));
        ASSERT_NE(panel, nullptr) << i;
        EXPECT_EQ(panel->DisplayText(), QString::fromUtf8(texts[i])) << i;
        EXPECT_EQ(panel->Text(), panel->FunLine->Text() + QStringLiteral("方程"));
    }
}
