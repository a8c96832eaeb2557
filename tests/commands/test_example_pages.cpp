// The example pages: each one loads into the live page without a message, holds what its
// lesson needs, and stores and reads back unchanged; a selection replaces the page and
// closing records one undo step; a text that cannot be read leaves the page alone.

#include "codec/CodePage.h"
#include "codec/Compressor.h"
#include "commands/ExamplePages.h"
#include "commands/ExampleWindow.h"
#include "document/History.h"
#include "objects/animation/Aminate.h"
#include "objects/animation/AminateCtrl.h"
#include "objects/animation/AminateMore.h"
#include "objects/animation/Button.h"
#include "objects/calculus/Integrals.h"
#include "objects/calculus/Intervals.h"
#include "objects/constructions/ConstructedLines.h"
#include "objects/constructions/ConstructedPoints.h"
#include "objects/constructions/Intersections.h"
#include "objects/constructions/SpaceLines.h"
#include "objects/constructions/SpacePoints.h"
#include "objects/curves/Axes.h"
#include "objects/curves/Circle.h"
#include "objects/curves/Conics.h"
#include "objects/curves/Curve.h"
#include "objects/curves/FormulaPanel.h"
#include "objects/measures/AngleMeasures.h"
#include "objects/measures/Measurements.h"
#include "objects/panels/Caculate.h"
#include "objects/panels/Panel.h"
#include "objects/pictures/Picture.h"
#include "objects/points/Line2P.h"
#include "objects/points/Point.h"
#include "objects/solids/Planes.h"
#include "objects/solids/Revolution.h"
#include "support/HeadlessCommands.h"

#include <gtest/gtest.h>

#include <typeinfo>

namespace {

// Checks the example pages as the example window loads them into the live page. TCounts tallies
// how many objects of each exact class a page holds, plus whether it is a plane (2) or space (3)
// page. Count fills it and operator<< prints it when a comparison fails. The main test selects
// every page, checks that no message or error was raised, compares its tally with a table, stores
// it, clears it, reads it back and compares both the XML and the tally again. The other tests
// check the tab list, one undo note per close, and that unreadable or unknown pages leave the live
// page as it was. Every counter starts at zero and D2D3 at 2, so a case with no D2D3 entry expects
// a plane page.
struct TCounts {
    int Points = 0, Segments = 0, Polygons = 0, Graphs = 0, Panels = 0, Axes = 0, Texts = 0;
    int Revolutions = 0, Circles = 0, Controllers = 0, Vars = 0, Growths = 0;
    int Computed = 0, Buttons = 0, Regions = 0, Translated = 0, Middles = 0, Circles1P = 0;
    int Ellipses = 0, Lengths = 0, TraceRuns = 0, Tangents = 0;
    int Turns = 0, Crossings = 0, Marks = 0, MarkPanels = 0, Springs = 0, Feet = 0;
    int Reflections = 0, AngleMarks = 0, Coordinates = 0, Pictures = 0, Calculated = 0;
    int Moves = 0, Blends = 0, ShowHides = 0, PlanesOn2Lines = 0, Parallels = 0, Angles = 0;
    int Rotated = 0, OnLines = 0;
    // Defaults to 2 so the plane pages in the table need not name it; only the space pages set 3.
    int D2D3 = 2;
    // The defaulted comparison checks every field, so a page with one extra object of any counted
    // class fails the whole comparison.
    bool operator==(const TCounts&) const = default;
};

// Lets EXPECT_EQ print a tally field by field on failure, so the message names the counter that
// differs instead of showing raw bytes.
std::ostream& operator<<(std::ostream& os, const TCounts& c)
{
    return os << "points " << c.Points << ", segments " << c.Segments << ", polygons " << c.Polygons
              << ", graphs " << c.Graphs << ", panels " << c.Panels << ", axes " << c.Axes
              << ", texts " << c.Texts << ", revolutions " << c.Revolutions << ", circles "
              << c.Circles << ", controllers " << c.Controllers << ", variables " << c.Vars
              << ", growths " << c.Growths << ", computed points " << c.Computed << ", buttons "
              << c.Buttons << ", regions " << c.Regions << ", translated points " << c.Translated
              << ", midpoints " << c.Middles << ", circles on a centre " << c.Circles1P
              << ", ellipses " << c.Ellipses << ", lengths " << c.Lengths << ", trace runs "
              << c.TraceRuns << ", tangent points " << c.Tangents << ", rotations " << c.Turns
              << ", curve crossings " << c.Crossings << ", interval marks " << c.Marks
              << ", their panels " << c.MarkPanels << ", springs " << c.Springs
              << ", perpendicular feet " << c.Feet << ", reflected points " << c.Reflections
              << ", angle marks " << c.AngleMarks << ", coordinates " << c.Coordinates
              << ", pictures " << c.Pictures << ", calculated values " << c.Calculated << ", moves "
              << c.Moves << ", colour runs " << c.Blends << ", show/hide buttons " << c.ShowHides
              << ", planes on two lines " << c.PlanesOn2Lines << ", parallels " << c.Parallels
              << ", angles " << c.Angles << ", rotated points " << c.Rotated << ", points on lines "
              << c.OnLines << ", " << c.D2D3 << "D";
}

// Tallies by exact dynamic class. An object whose class derives from a listed one counts only
// under its own class, and only if that class is listed, so each object adds to at most one
// counter.
TCounts Count(const TPage& page)
{
    TCounts c;
    for (TShapeObj* obj : page.Objects()) {
        // typeid on the dereferenced pointer yields the object's runtime class, because TShapeObj
        // is used polymorphically throughout; a null entry in Objects() would not be allowed here.
        const std::type_info& t = typeid(*obj);
        // Each comparison is a bool that adds 0 or 1, so a point that is not exactly TDPoint
        // leaves Points unchanged.
        c.Points += t == typeid(TDPoint);
        c.Segments += t == typeid(TDLine2P);
        c.Polygons += t == typeid(TDPlaneNPoint);
        c.Graphs += t == typeid(TD2Curve);
        c.Panels += t == typeid(TDPanelFormu);
        c.Axes += t == typeid(TDAxe);
        c.Texts += t == typeid(TDText);
        // Both ways of building a solid of revolution share one counter.
        c.Revolutions += t == typeid(TDRotateCubeByPoints) || t == typeid(TDRotateCubeByTrace);
        c.Circles += t == typeid(TDCircleRotate);
        c.Controllers += t == typeid(TDAminateCtrl);
        c.Vars += t == typeid(TDVar);
        c.Growths += t == typeid(TDAminateRotateCube);
        c.Computed += t == typeid(TDPointCaculate);
        c.Buttons += t == typeid(TDButtonValue);
        c.Regions += t == typeid(TDPlaneJiFen);
        c.Translated += t == typeid(TDPointTranslate);
        c.Middles += t == typeid(TDPointMiddle);
        c.Circles1P += t == typeid(TDCircle1P);
        c.Ellipses += t == typeid(TDTuoYuan);
        c.Lengths += t == typeid(TDMeasureLine);
        c.TraceRuns += t == typeid(TDAminateTrace);
        c.Tangents += t == typeid(TDPointCircleQie);
        c.Turns += t == typeid(TDAminateRotate);
        c.Crossings += t == typeid(TDPoint2Trace);
        c.Marks += t == typeid(TDInEqu);
        // Only objects of exactly TDPanel land here; formula panels are TDPanelFormu and are
        // tallied as Panels above.
        c.MarkPanels += t == typeid(TDPanel);
        c.Springs += t == typeid(TDSpring);
        c.Feet += t == typeid(TDPointChuiZuToLine);
        c.Reflections += t == typeid(TDPointReflect);
        c.AngleMarks += t == typeid(TDAngLab);
        c.Coordinates += t == typeid(TDxyz);
        c.Pictures += t == typeid(TDImg);
        c.Calculated += t == typeid(TDCaculate);
        c.Moves += t == typeid(TDAminateMove);
        c.Blends += t == typeid(TDAminateColor);
        c.ShowHides += t == typeid(TDButtonVisible);
        c.PlanesOn2Lines += t == typeid(TDPlaneLineLine);
        c.Parallels += t == typeid(TDLinePingXing);
        c.Angles += t == typeid(TDAng);
        c.Rotated += t == typeid(TDPointRotate);
        c.OnLines += t == typeid(TDPointOnLine);
    }
    // Read from the page rather than counted, so a page that loads as plane instead of space fails
    // the same equality as a missing object.
    c.D2D3 = page.D2D3;
    return c;
}

// The page's XML.
QString Xml(const QByteArray& packed)
{
    // A stored page is packed and held in code page 936, so it is unpacked and converted to UTF-8
    // before decoding. This gives text that can be compared and printed readably.
    return QString::fromUtf8(CodePage936ToUtf8(DecompressString(packed)));
}

// Each test starts from a fresh project, so objects left over from an earlier test cannot change
// the counts.
class ExamplePagesTest : public ::testing::Test {
protected:
    ExamplePagesTest() { C.W.Doc.Newproject(); }
    THeadlessCommands C;
};

// The table is keyed by tab caption and page name, because the same name can stand in two tabs
// with different pages.
TEST_F(ExamplePagesTest, EveryPageLoadsHoldsItsLessonAndReadsBackUnchanged)
{
    const struct {
        const char* tab;
        const char* name;
        TCounts counts;
    } cases[] = {
        {"初中代数", "抛物线", {.Graphs = 1, .Panels = 1, .Axes = 1}},
        {"高中代数三角",
         "余弦曲线",
         {.Graphs = 1, .Panels = 1, .Axes = 1, .Texts = 1, .Controllers = 1, .Vars = 1}},
        {"高中代数三角",
         "抛物线",
         {.Graphs = 1,
          .Panels = 1,
          .Axes = 1,
          .Controllers = 1,
          .Vars = 1,
          .Computed = 1,
          .Buttons = 2}},
        {"高中代数三角",
         "正弦曲线",
         {.Graphs = 1,
          .Panels = 1,
          .Axes = 1,
          .Texts = 1,
          .Controllers = 1,
          .Vars = 1,
          .Computed = 1,
          .Pictures = 1}},
        {"高中代数三角",
         "正弦型函数",
         {.Graphs = 1,
          .Panels = 1,
          .Axes = 1,
          .Texts = 1,
          .Controllers = 3,
          .Vars = 3,
          .Buttons = 3}},
        {"高中代数三角",
         "角概念推广(正角)",
         {.Points = 1,
          .Segments = 1,
          .Graphs = 1,
          .Panels = 1,
          .Axes = 1,
          .Texts = 1,
          .Controllers = 1,
          .Vars = 2,
          .Computed = 1,
          .Buttons = 12}},
        {"高中代数三角",
         "角概念推广(负角)",
         {.Points = 1,
          .Segments = 1,
          .Graphs = 1,
          .Panels = 1,
          .Axes = 1,
          .Texts = 1,
          .Controllers = 1,
          .Vars = 2,
          .Computed = 1,
          .Buttons = 12}},
        {"其它",
         "活塞运动",
         {.Points = 1,
          .Segments = 6,
          .Polygons = 1,
          .Texts = 1,
          .Controllers = 1,
          .Vars = 1,
          .Computed = 2,
          .Translated = 4,
          .Circles1P = 1}},
        {"其它",
         "单摆",
         {.Points = 2,
          .Segments = 2,
          .Graphs = 1,
          .Panels = 1,
          .Texts = 1,
          .Controllers = 1,
          .Vars = 1,
          .Computed = 1,
          .Middles = 1}},
        {"高中代数三角",
         "椭圆",
         {.Points = 3,
          .Segments = 2,
          .Axes = 1,
          .Texts = 1,
          .Controllers = 1,
          .Ellipses = 1,
          .Lengths = 2,
          .TraceRuns = 1,
          .Pictures = 1,
          .Calculated = 1}},
        {"初中几何",
         "圆的切线",
         {.Points = 1,
          .Segments = 5,
          .Texts = 1,
          .Controllers = 1,
          .Vars = 1,
          .Computed = 1,
          .Circles1P = 1,
          .Tangents = 2}},
        {"初中几何",
         "线动成面",
         {.Points = 2,
          .Segments = 4,
          .Polygons = 1,
          .Texts = 1,
          .Controllers = 1,
          .Vars = 1,
          .Computed = 2}},
        {"初中几何",
         "面动成体",
         {.Points = 4,
          .Segments = 12,
          .Polygons = 6,
          .Texts = 1,
          .Controllers = 1,
          .Vars = 1,
          .Computed = 4,
          .D2D3 = 3}},
        {"高中几何",
         "圆环的形成",
         {.Points = 2,
          .Segments = 1,
          .Graphs = 2,
          .Panels = 2,
          .Texts = 1,
          .Revolutions = 2,
          .Controllers = 1,
          .Growths = 2,
          .D2D3 = 3}},
        {"高中代数三角", "正切曲线", {.Graphs = 1, .Panels = 1, .Axes = 1, .Texts = 1}},
        {"高中代数三角", "余切曲线", {.Graphs = 1, .Panels = 1, .Axes = 1, .Texts = 1}},
        {"高中代数三角", "反正弦曲线", {.Graphs = 1, .Panels = 1, .Axes = 1, .Texts = 1}},
        {"高中代数三角", "反余弦曲线", {.Graphs = 1, .Panels = 1, .Axes = 1, .Texts = 1}},
        {"高中几何", "正方体", {.Points = 8, .Segments = 12, .Polygons = 6, .D2D3 = 3}},
        {"高中几何",
         "圆柱的形成",
         {.Points = 4,
          .Segments = 4,
          .Texts = 1,
          .Revolutions = 1,
          .Circles = 2,
          .Controllers = 1,
          .Growths = 1,
          .Turns = 1,
          .D2D3 = 3}},
        {"高中几何",
         "圆锥的形成",
         {.Points = 3,
          .Segments = 3,
          .Texts = 1,
          .Revolutions = 1,
          .Circles = 1,
          .Controllers = 1,
          .Growths = 1,
          .Turns = 1,
          .D2D3 = 3}},
        {"高中几何",
         "圆台的形成",
         {.Points = 4,
          .Segments = 4,
          .Texts = 1,
          .Revolutions = 1,
          .Circles = 2,
          .Controllers = 1,
          .Growths = 1,
          .D2D3 = 3}},
        {"高中几何",
         "球体的形成",
         {.Points = 2,
          .Segments = 1,
          .Graphs = 1,
          .Panels = 1,
          .Texts = 1,
          .Revolutions = 1,
          .Controllers = 1,
          .Growths = 1,
          .D2D3 = 3}},
        {"高中几何",
         "曲线旋转",
         {.Points = 2,
          .Segments = 1,
          .Graphs = 1,
          .Panels = 1,
          .Texts = 1,
          .Revolutions = 1,
          .Controllers = 1,
          .Growths = 1,
          .D2D3 = 3}},
        {"高中几何",
         "正方体侧面展开",
         {.Points = 14,
          .Segments = 19,
          .Polygons = 6,
          .Texts = 1,
          .Controllers = 1,
          .Turns = 5,
          .D2D3 = 3}},
        {"高中几何",
         "正方体侧面展开(分时动画)",
         {.Points = 14,
          .Segments = 19,
          .Polygons = 6,
          .Texts = 1,
          .Controllers = 1,
          .Turns = 5,
          .D2D3 = 3}},
        {"高中几何",
         "棱锥与棱台的关系",
         {.Points = 13,
          .Segments = 23,
          .Polygons = 10,
          .Texts = 1,
          .Controllers = 2,
          .Translated = 5,
          .Middles = 1,
          .TraceRuns = 6,
          .Moves = 2,
          .ShowHides = 1,
          .PlanesOn2Lines = 1,
          .D2D3 = 3}},
        {"高中几何",
         "半球的体积",
         {.Points = 5,
          .Segments = 13,
          .Texts = 1,
          .Revolutions = 2,
          .Circles = 3,
          .Computed = 1,
          .Translated = 6,
          .Circles1P = 2,
          .Feet = 2,
          .Coordinates = 1,
          .Rotated = 3,
          .OnLines = 1,
          .D2D3 = 3}},
        {"高中几何",
         "三垂线线定理",
         {.Points = 8,
          .Segments = 9,
          .Polygons = 1,
          .Texts = 1,
          .Controllers = 2,
          .Translated = 1,
          .TraceRuns = 1,
          .AngleMarks = 3,
          .Blends = 1,
          .ShowHides = 2,
          .PlanesOn2Lines = 2,
          .Parallels = 1,
          .Angles = 1,
          .D2D3 = 3}},
        {"高中几何",
         "斜棱柱的体积(平移动画)",
         {.Points = 14,
          .Segments = 21,
          .Polygons = 11,
          .Texts = 1,
          .Controllers = 1,
          .Moves = 3,
          .D2D3 = 3}},
        {"其它",
         "积分区域",
         {.Graphs = 2,
          .Panels = 2,
          .Axes = 1,
          .Texts = 1,
          .Controllers = 1,
          .Vars = 1,
          .Regions = 1,
          .Crossings = 2}},
        {"初中代数",
         "完全平方公式",
         {.Points = 16,
          .Segments = 8,
          .Polygons = 4,
          .Texts = 2,
          .Controllers = 1,
          .Translated = 12,
          .TraceRuns = 4}},
        {"初中几何",
         "长方形翻转",
         {.Points = 10, .Segments = 5, .Polygons = 1, .Texts = 2, .Controllers = 1, .Turns = 4}},
        {"高中代数三角",
         "区间，不等式",
         {.Axes = 1, .Texts = 1, .Controllers = 3, .Vars = 3, .Marks = 4, .MarkPanels = 4}},
        {"高中代数三角",
         "轴对称",
         {.Points = 3,
          .Segments = 3,
          .Graphs = 2,
          .Panels = 2,
          .Axes = 1,
          .Texts = 1,
          .Controllers = 1,
          .Lengths = 2,
          .TraceRuns = 1,
          .Turns = 1,
          .Feet = 1,
          .Reflections = 1,
          .AngleMarks = 1}},
        {"其它",
         "弹簧振子",
         {.Points = 8,
          .Segments = 6,
          .Graphs = 1,
          .Panels = 1,
          .Texts = 1,
          .Controllers = 1,
          .Vars = 1,
          .Computed = 1,
          .Circles1P = 1,
          .TraceRuns = 1,
          .Springs = 1,
          .Feet = 2,
          .Coordinates = 1,
          .Pictures = 1}},
        {"组件", "圆锥", {.Points = 3, .Segments = 3, .Revolutions = 1, .Circles = 1, .D2D3 = 3}},
        {"组件", "圆柱", {.Points = 4, .Segments = 4, .Revolutions = 1, .Circles = 2, .D2D3 = 3}},
        {"组件", "圆台", {.Points = 4, .Segments = 4, .Revolutions = 1, .Circles = 2, .D2D3 = 3}},
        {"组件", "圆管", {.Points = 6, .Segments = 5, .Revolutions = 2, .Circles = 4, .D2D3 = 3}},
        {"组件", "四棱锥", {.Points = 5, .Segments = 8, .Polygons = 5, .D2D3 = 3}},
        {"组件", "四面体", {.Points = 4, .Segments = 6, .Polygons = 4, .D2D3 = 3}},
        {"组件", "四棱台", {.Points = 8, .Segments = 12, .Polygons = 5, .D2D3 = 3}},
        {"组件",
         "球体",
         {.Points = 2, .Segments = 1, .Graphs = 1, .Panels = 1, .Revolutions = 1, .D2D3 = 3}},
    };
    // Counting the listed pages against the table makes adding a page to the tabs without a case
    // here fail. It checks only that the totals agree, not which names are covered.
    int listed = 0;
    for (const TExampleTab& tab : ExampleTabs())
        listed += int(tab.Pages.size());
    EXPECT_EQ(listed, int(std::size(cases)));

    // One window is reused for all pages; each Select replaces what the previous case loaded.
    TExampleWindow window(C.Context);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared before every load so that any message or error seen below comes from this page
        // alone.
        C.W.Ui.Messages.clear();
        C.W.Ui.Errors.clear();
        // ASSERT ends the test on an unknown page, since the checks after it would then look at
        // the previous page.
        ASSERT_TRUE(window.Select(QString::fromUtf8(c.tab), QString::fromUtf8(c.name)));
        EXPECT_TRUE(C.W.Ui.Messages.isEmpty()) << C.W.Ui.Messages.join("; ").toStdString();
        EXPECT_TRUE(C.W.Ui.Errors.isEmpty()) << C.W.Ui.Errors.join("; ").toStdString();
        EXPECT_EQ(Count(C.W.Page), c.counts);
        for (TShapeObj* obj : C.W.Page.Objects()) {
            // Every graph must arrive linked to its formula panel, which is why the table's Graphs
            // and Panels counts mostly agree.
            if (auto* curve = dynamic_cast<TD2Curve*>(obj)) {
                EXPECT_TRUE(curve->FunPanel.Get() != nullptr);
            }
        }
        // Stored and read again, the page is the same.
        const QByteArray stored = C.W.Page.SavePageToString();
        C.W.Page.DeleteALL();
        C.W.Page.LoadPagefromString(stored, true, true);
        // Compared as XML strings rather than packed bytes, so a failure prints readable
        // differences instead of compressed data.
        EXPECT_EQ(Xml(C.W.Page.SavePageToString()).toStdString(), Xml(stored).toStdString());
        // Counted again after reading back, so an object that is dropped or read as another class
        // fails even if its XML is written the same.
        EXPECT_EQ(Count(C.W.Page), c.counts);
    }
}

// The order and titles must match what the window shows; the last tab is titled differently from
// the five example tabs.
TEST(ExamplePageResourceTest, ListsTheSixTabsInWindowOrderWithTheirTitles)
{
    const struct {
        const char* caption;
        const char* title;
    } expected[] = {{"初中代数", "例子"}, {"初中几何", "例子"}, {"高中代数三角", "例子"},
                    {"高中几何", "例子"}, {"其它", "例子"},     {"组件", "组件"}};
    const std::vector<TExampleTab>& tabs = ExampleTabs();
    // ASSERT keeps the index loop below from reading past the end of a shorter tab list.
    ASSERT_EQ(tabs.size(), std::size(expected));
    for (std::size_t i = 0; i < tabs.size(); ++i) {
        EXPECT_EQ(tabs[i].Caption, QString::fromUtf8(expected[i].caption));
        EXPECT_EQ(tabs[i].NameTitle, QString::fromUtf8(expected[i].title));
        EXPECT_FALSE(tabs[i].Pages.isEmpty()) << expected[i].caption;
    }
    // A page is found in its own tab only: the same name in two tabs gives two pages.
    EXPECT_TRUE(ExamplePageText("组件", "正方体").isEmpty());
    // Both tabs hold a page named 抛物线, and each lookup returns its own tab's text.
    EXPECT_NE(ExamplePageText("初中代数", "抛物线"), ExamplePageText("高中代数三角", "抛物线"));
}

// A point is placed first so the test can show that selecting a page replaces, rather than adds
// to, what was there.
TEST_F(ExamplePagesTest, SelectionReplacesThePageAndClosingRecordsOneStep)
{
    C.W.Page.Add(new TDPoint(&C.W.Page, 1, 1, 0));
    const auto notes = C.W.Ui.Notes.size();
    TExampleWindow window(C.Context);
    ASSERT_TRUE(window.Select("高中几何", "正方体"));
    // 正方体 holds 8 points, 12 segments and 6 polygons (8 + 12 + 6 = 26), so 26 means the earlier
    // point is gone.
    EXPECT_EQ(C.W.Page.Count(), 26);
    EXPECT_EQ(C.W.Ui.Notes.size(), notes); // no snapshot while pages are tried
    // Closing commits the chosen page as one undo step named after it.
    window.Close();
    ASSERT_EQ(C.W.Ui.Notes.size(), notes + 1);
    EXPECT_EQ(C.W.Ui.Notes.back(), QStringLiteral("添加 正方体"));
    // A second close on the same window must not record another step.
    window.Close();
    EXPECT_EQ(C.W.Ui.Notes.size(), notes + 1);
}

// A text that cannot be read is rejected before the live page is touched.
TEST_F(ExamplePagesTest, AnUnreadableTextLeavesTheLivePageAlone)
{
    C.W.Page.Add(new TDPoint(&C.W.Page, 1, 1, 0));
    TExampleWindow window(C.Context);
    // Load reports failure by returning false, and the reason goes to the error list checked
    // below.
    EXPECT_FALSE(window.Load("not a packed page"));
    // The single point placed above is still the only object.
    EXPECT_EQ(C.W.Page.Count(), 1);
    EXPECT_FALSE(C.W.Ui.Errors.isEmpty());
    // A name with no page does nothing.
    EXPECT_FALSE(window.Select("组件", "没有"));
    EXPECT_EQ(C.W.Page.Count(), 1);
}

} // namespace
