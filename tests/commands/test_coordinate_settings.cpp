// The coordinate settings: choosing the kind of axis system (one system however often,
// the polar kinds, deleting it), what the window reads on opening, and the grid boxes.

#include "commands/CoordinateSettings.h"
#include "document/History.h"
#include "model/SceneViewContext.h"
#include "objects/curves/Axes.h"
#include "support/HeadlessCommands.h"

#include <gtest/gtest.h>

namespace {

class CoordinateSettingsTest : public ::testing::Test {
protected:
    // Each test starts on a new project, so the page holds no axis system until a test sets one.
    CoordinateSettingsTest() { C.W.Doc.Newproject(); }
    // Returns the page's axis system, or null when there is none, which the loop below asserts
    // against before using it.
    TDAxe* Axe() { return C.W.Page.HasObj<TDAxe>(1, true); }
    // QList::value returns an empty string for an index out of range, so this yields an empty note
    // instead of failing when no note has been recorded.
    QString LastNote() const { return C.W.Ui.Notes.value(C.W.Ui.Notes.size() - 1); }
    THeadlessCommands C;
};

TEST_F(CoordinateSettingsTest, EachKindMakesOneSystemWithItsTypeAndNote)
{
    // Each case gives the kind and the grid flag passed in, then the expected type text, and
    // whether the Y axis and the grid end up visible.
    const struct {
        int type;
        bool showGrid;
        const char* text;
        bool yVisible;
        bool gridVisible;
    } cases[] = {
        {kByValue, true, "数坐标系", true, true},
        {kByDegree, true, "角度坐标系", true, true},
        {kByRadian, false, "弧度坐标系", true, false},
        {kNumberLine, true, "数轴", false, true},
        {kPolar, true, "极坐标系", false, false},
        {kPolar, false, "极坐标系无网格", false, false},
        {kByValue, true, "数坐标系", true, true},
    };
    // The cases run one after another on the same page, so each kind replaces the one before. The
    // counts of one TDAxe and three TD3X show that switching never adds a second system, and the
    // last row repeats the first to show a return to an earlier kind.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        SetCoordinateType(C.Context, c.type, c.showGrid, false);
        EXPECT_EQ(C.W.Page.ObjCount<TDAxe>(), 1);
        EXPECT_EQ(C.W.Page.ObjCount<TD3X>(), 3); // the three axes
        ASSERT_NE(Axe(), nullptr);
        EXPECT_EQ(Axe()->AxeType(), QString::fromUtf8(c.text));
        EXPECT_EQ(C.W.Page.HasObj<TD3Y>(1, false)->Visible(), c.yVisible);
        EXPECT_EQ(C.W.View.Parts().GLXYZGrid1->Visible, c.gridVisible);
        EXPECT_EQ(LastNote(), QStringLiteral("设置坐标系为“") + c.text + "”");
        // Reading the settings back gives the chosen type, as the window would read it on opening.
        EXPECT_EQ(ReadCoordinateSettings(C.Context).Type, c.type);
    }
    EXPECT_TRUE(C.W.Page.is2D());
}

TEST_F(CoordinateSettingsTest, DeletingTakesTheAxesAlongEvenWhenThereWasNone)
{
    // The note is captured so that deleting on a page without axes can be shown to record no step.
    const QString before = LastNote();
    SetCoordinateType(C.Context, kDeleteAxes, true, false);
    EXPECT_EQ(C.W.Page.Count(), 0);
    EXPECT_EQ(LastNote(), before) << "nothing to delete, no step";
    SetCoordinateType(C.Context, kByDegree, true, false);
    // The degree kind leaves ticks on, as read back.
    EXPECT_TRUE(ReadCoordinateSettings(C.Context).KeDu);
    SetCoordinateType(C.Context, kDeleteAxes, true, false);
    EXPECT_EQ(C.W.Page.Count(), 0);
    EXPECT_EQ(LastNote(), QStringLiteral("删除坐标系"));
}

TEST_F(CoordinateSettingsTest, GridBoxesAndTicks)
{
    SetCoordinateType(C.Context, kByValue, true, false);
    // The settings are read from the page, edited here as the boxes would be, and written back.
    TCoordinateSettings s = ReadCoordinateSettings(C.Context);
    // Unchecking "显示网格" while "画点时吸附网格" is checked keeps the grid, aligned.
    s.ShowGrid = false;
    s.AlignGrid = true;
    // ApplyGridBoxes writes into s: with alignment on, it sets ShowGrid back to true, and the
    // page's GridMode becomes "ShowAndAlign".
    ApplyGridBoxes(C.Context, s);
    EXPECT_TRUE(s.ShowGrid);
    EXPECT_EQ(C.W.Page.GridMode, QStringLiteral("ShowAndAlign"));
    s.AlignGrid = false;
    s.ShowGrid = false;
    // With both boxes off the mode is "Hide", and reading the settings again shows the grid off.
    ApplyGridBoxes(C.Context, s);
    EXPECT_EQ(C.W.Page.GridMode, QStringLiteral("Hide"));
    EXPECT_FALSE(ReadCoordinateSettings(C.Context).ShowGrid);

    s.KeDu = true;
    s.KeDuValue = true;
    // ApplyTicks carries both tick flags from s onto the axis system.
    ApplyTicks(C.Context, s);
    EXPECT_TRUE(Axe()->KeDuVisible);
    EXPECT_TRUE(Axe()->KeDuValueVisible);
    EXPECT_TRUE(ReadCoordinateSettings(C.Context).KeDuValue);
}

} // namespace
