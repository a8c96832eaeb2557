// The commands that open the interval, integral-region, ruled-surface, computed-point and
// solid-of-revolution dialogs.

#include "commands/CalculusCommands.h"
#include "commands/ConstructionCommands.h"
#include "support/HeadlessCommands.h"

#include <gtest/gtest.h>

TEST(CalculusCommands, OpenTheirDialogToCreateAndNothingWithoutADocument)
{
    THeadlessCommands c;
    const TCommandRow* rows[] = {&IntervalRow(), &IntegralRegionRow(), &RuledSurfaceRow(),
                                 &ComputedPointRow(), &RevolutionRow()};
    // With a document open, each of the five rows opens its own dialog once with a null object,
    // the create case.
    for (const TCommandRow* row : rows)
        row->Handler(c.Context);
    const auto& d = c.Dialogs;
    EXPECT_EQ(d.IntervalDialogs, std::vector<TDInEqu*>{nullptr});
    EXPECT_EQ(d.IntegralRegionDialogs, std::vector<TDPlaneJiFen*>{nullptr});
    EXPECT_EQ(d.RuledSurfaceDialogs, std::vector<TDPlaneCurve*>{nullptr});
    EXPECT_EQ(d.ComputedPointDialogs, std::vector<TDPointCaculate*>{nullptr});
    EXPECT_EQ(d.RevolutionDialogs, std::vector<TDRotateCube*>{nullptr});

    // After the document is freed the same handlers open nothing, so all five lists together still
    // hold five entries.
    c.FreeDocument();
    for (const TCommandRow* row : rows)
        row->Handler(c.Context);
    EXPECT_EQ(d.IntervalDialogs.size() + d.IntegralRegionDialogs.size() +
                  d.RuledSurfaceDialogs.size() + d.ComputedPointDialogs.size() +
                  d.RevolutionDialogs.size(),
              5u);
}

TEST(CalculusCommands, TheCoordinateMenuOffersTheIntervalAndTheIntegralMark)
{
    QStringList enabled;
    // Only rows that have a handler and lack the kLater flag count as offered.
    for (const TCommandRow& row : AxeMenuRows())
        if (row.Handler && !(row.Flags & kLater))
            enabled << QString::fromUtf8(row.Text);
    EXPECT_TRUE(enabled.contains("不等式、区间"));
    EXPECT_TRUE(enabled.contains("积分标记"));
}
