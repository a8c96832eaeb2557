// The construction commands on a headless page: for each command a selection that builds
// (the classes appended, in order, and the snapshot note where the command records its
// own) and one that does not fit (its message, and the page and the history unchanged);
// then the division points' order and count limits.

#include "commands/ConstructionCommands.h"
#include "document/History.h"
#include "objects/constructions/ConstructedPoints.h"
#include "objects/constructions/SpaceLines.h"
#include "objects/constructions/SpacePoints.h"
#include "objects/curves/Circle.h"
#include "objects/measures/Measurements.h"
#include "objects/points/Line2P.h"
#include "objects/solids/Planes.h"
#include "support/HeadlessCommands.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace {

// Free points A (0,0), B (4,0), C (0,3), F (4,3), D (1,1,2); segments AB, AC and CF
// (parallel to AB); the circle about A through C; the distance AB; a middle point M of
// AB; the segment AD (leaving the plane z = 0 at A), the polygon plane ABC, and a small
// circle about F through G (4,3.5) that meets neither AB nor the first circle.
struct TFigure {
    // Starts a new project, adds each object, and stores the pointer that page.Add returns under a
    // name so cases can select by name. The page is then updated and drawn, and every selection is
    // cleared, so a case starts with only what it selects.
    TFigure()
    {
        C.W.Doc.Newproject();
        TPage& page = C.W.Page;
        const auto point = [&](const char* name, double x, double y, double z) {
            auto* p = static_cast<TDPoint*>(page.Add(new TDPoint(&page, x, y, z)));
            Objects[name] = p;
            return p;
        };
        TDPoint* a = point("A", 0, 0, 0);
        TDPoint* b = point("B", 4, 0, 0);
        TDPoint* c = point("C", 0, 3, 0);
        TDPoint* f = point("F", 4, 3, 0);
        point("D", 1, 1, 2);
        auto* ab = static_cast<TDLine2P*>(page.Add(new TDLine2P(&page, a, b)));
        Objects["AB"] = ab;
        Objects["AC"] = page.Add(new TDLine2P(&page, a, c));
        Objects["CF"] = page.Add(new TDLine2P(&page, c, f));
        Objects["circle"] = page.Add(new TDCircle2P(&page, a, c));
        Objects["d"] = page.Add(new TDd(&page, a, b));
        // At ratio 0.5, M lies on AB at (2, 0). That makes it a point on the line for the
        // perpendicular and circle-centre cases.
        Objects["M"] = page.Add(new TDPointMiddle(&page, ab, 0.5));
        // AD rises from A at z = 0 to D at z = 2, so it crosses the plane ABC only at A.
        Objects["AD"] = page.Add(new TDLine2P(&page, a, static_cast<TDPoint*>(Objects["D"])));
        Objects["ABC"] = page.Add(new TDPlaneNPoint(&page, std::vector<TDPoint*>{a, b, c}));
        // G lies 0.5 above F, so this circle has radius 0.5 about (4, 3).
        Objects["small"] = page.Add(new TDCircle2P(&page, f, point("G", 4, 3.5, 0)));
        page.UpdateProperty();
        page.Draw();
        page.UnSelectALL();
    }
    // Selects the names in the listed order, which commands that read points in selection order
    // depend on.
    void Select(const std::vector<const char*>& names)
    {
        for (const char* name : names)
            Objects.at(name)->SetSelected(true);
    }
    // Lists the class names from index first to the end, which is everything a command appended
    // after the count taken before it.
    QStringList ClassesFrom(int first) const
    {
        QStringList classes;
        for (int i = first; i < C.W.Page.Count(); ++i)
            classes << QLatin1String(C.W.Page.Items(i)->ClassName());
        return classes;
    }

    THeadlessCommands C;
    std::map<std::string, TShapeObj*> Objects;
};

struct TCase {
    const char* Name;
    TCommandHandler Command;
    std::vector<const char*> Selection;
    QStringList Built;   // empty: nothing
    const char* Message; // null: none
    const char* Note;    // the last snapshot note begins so; null: not checked
    // A case runs on a plane page unless it sets 3 here, as the 3D perpendicular case does.
    int D2D3 = 2;
};

QString U(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

void RunCases(const std::vector<TCase>& cases)
{
    // Each case builds its own figure, so objects built by one case never reach the next. The
    // counts are taken after selecting and before running the command.
    for (const TCase& t : cases) {
        TFigure f;
        f.C.W.Page.D2D3 = t.D2D3;
        f.Select(t.Selection);
        const int count = f.C.W.Page.Count();
        const int snapshots = f.C.W.History.Count();
        const int notes = int(f.C.W.Ui.Notes.size());
        // Clearing the messages means only what the command itself shows is compared.
        f.C.W.Ui.Messages.clear();

        t.Command(f.C.Context);
        EXPECT_EQ(f.ClassesFrom(count), t.Built) << t.Name;
        EXPECT_EQ(f.C.W.Ui.Messages, t.Message ? QStringList{U(t.Message)} : QStringList())
            << t.Name;
        // Whatever the outcome, the command must leave snapshots enabled again.
        EXPECT_TRUE(f.C.W.History.BackupEnable()) << t.Name << ": snapshots resumed";
        // The snapshot count is checked only for cases that build nothing, and those must record
        // nothing.
        if (t.Built.isEmpty()) {
            EXPECT_EQ(f.C.W.History.Count(), snapshots) << t.Name << ": nothing recorded";
        }
        if (t.Note) {
            // A note must have been added, and only its beginning is matched against the expected
            // text.
            ASSERT_GT(f.C.W.Ui.Notes.size(), notes) << t.Name;
            EXPECT_TRUE(f.C.W.Ui.Notes.last().startsWith(U(t.Note)))
                << t.Name << ": " << f.C.W.Ui.Notes.last().toStdString();
        }
    }
}

TCommandHandler Lines(const char* kind)
{
    // The kind pointer is captured in the lambda, so it must outlive the handler, which string
    // literals do.
    return [kind](TCommandContext& c) { LineMeasure(c, U(kind)); };
}

TCommandHandler Circles(const char* kind)
{
    return [kind](TCommandContext& c) { CircleMeasure(c, U(kind)); };
}

const QString kPoint = QStringLiteral("TDPoint");
const QString kLine = QStringLiteral("TDLine2P");

TEST(ConstructionCommands, PointsAndLines)
{
    // Each refused case breaks one need of its command, such as too few points, the parallel pair
    // AB and CF (both along x), a line with no plane, or the circle's own control point C for a
    // tangent. Some refusals, like a parallel line without a point or a bisector with two points,
    // show no message and simply build nothing. The perpendicular from M on AB builds two feet and
    // a segment in 2D but is refused in 3D.
    RunCases({
        {"连线", ID_LINE_CONNECTClick, {"A", "B"}, {kLine}, nullptr, "添加对象"},
        {"连线, one point", ID_LINE_CONNECTClick, {"A", "AB"}, {}, "请选中两点", nullptr},
        {"中点",
         ID_MID_POINTClick,
         {"AB", "A", "C"},
         {"TDPointMiddle", "TDPointMiddle"},
         nullptr,
         "添加中点/定比分点"},
        {"交点", ID_CROSS_POINTClick, {"AB", "AC"}, {"TDPointLineLine"}, nullptr, nullptr},
        {"交点, parallel", ID_CROSS_POINTClick, {"AB", "CF"}, {}, "两直线没有交点。", nullptr},
        {"交点, two lines and a plane",
         ID_CROSS_POINTClick,
         {"AB", "AD", "ABC"},
         {"TDPointLineLine", "TDPointLinePlane"},
         nullptr,
         nullptr},
        {"交点(直线与平面)",
         PointLinePlaneNClick,
         {"ABC", "AD"},
         {"TDPointLinePlane"},
         nullptr,
         "添加点"},
        {"交点(直线与平面), no plane",
         PointLinePlaneNClick,
         {"AD"},
         {},
         "作直线与平面的交点时必需选中一条直线和一个平面",
         nullptr},
        {"重心(动态跟踪)", N52Click, {"A", "B", "C"}, {"TDPointZhongXing"}, nullptr, "添加点"},
        {"重心(动态跟踪), two points", N52Click, {"A", "B"}, {}, "请选中三个以上的点", nullptr},
        {"平行线", ID_LINE_PINGXINGClick, {"AB", "F"}, {"TDLinePingXing"}, nullptr, nullptr},
        {"平行线, no point", ID_LINE_PINGXINGClick, {"AB"}, {}, nullptr, nullptr},
        {"垂线, on the line in 2D",
         ID_LINE_CHUIClick,
         {"M", "AB"},
         {"TDPointChuiZuOnLine", "TDPointChuiZuOnLine", kLine},
         nullptr,
         "添加过直线上一点的垂线段"},
        {"三次样条", CubicsplineNClick, {"A", "B", "C"}, {"TDTraceBezier"}, nullptr, nullptr},
        {"三次样条, two points",
         CubicsplineNClick,
         {"A", "B"},
         {},
         "请选择三个或以上的点",
         nullptr},
        {"贝塞尔", BeziercurveNClick, {"A", "B", "F"}, {"TDTraceBezier"}, nullptr, nullptr},
        {"贝塞尔, two points", BeziercurveNClick, {"A", "F"}, {}, "请选择三个或以上的点", nullptr},
        {"重心(自由点)", N51Click, {"A", "B", "C"}, {kPoint}, nullptr, "添加点"},
        {"重心, one point", N51Click, {"A"}, {}, "请选中两个以上的点", nullptr},
        {"目标上的点",
         ID_POINTONOBJClick,
         {"circle", "AB"},
         {"TDPointOnLine", "TDPointOnTrace"},
         nullptr,
         nullptr},
        {"目标上的点, nothing", ID_POINTONOBJClick, {}, {}, nullptr, nullptr},
        {"角平分线", ID_LINE_MID_ANGClick, {"A", "B", "C"}, {"TDLinePenFen"}, nullptr, nullptr},
        {"角平分线, two points", ID_LINE_MID_ANGClick, {"A", "B"}, {}, nullptr, nullptr},
        {"切线",
         ID_LINE_QIEClick,
         {"circle", "F"},
         {"TDPointCircleQie", "TDPointCircleQie", kLine, kLine},
         nullptr,
         nullptr},
        {"切线, control point",
         ID_LINE_QIEClick,
         {"circle", "C"},
         {},
         "点在圆上，过该点作半径的垂线即可",
         nullptr},
        {"切线, no circle", ID_LINE_QIEClick, {"F"}, {}, "请选择一个圆和一点", nullptr},
        {"垂线",
         ID_LINE_CHUIClick,
         {"C", "AB"},
         {"TDPointChuiZuToLine", kLine},
         nullptr,
         "添加点到直线的垂线段"},
        {"垂线, on the line in 3D",
         ID_LINE_CHUIClick,
         {"M", "AB"},
         {},
         "点在直线上，3D状态下垂线不唯一，取消作垂线",
         nullptr,
         3},
        {"平面垂线",
         ID_LINE_FACE_CHUIClick,
         {"D", "A", "B", "C"},
         {"TDPointChuiZuToFace", kLine},
         nullptr,
         "添加点到平面的垂线段"},
        {"平面垂线, one point",
         ID_LINE_FACE_CHUIClick,
         {"D"},
         {},
         "作垂线时必需选中四个点,即过第一个选中点作另外三点所在平面的垂线\r\r或选中一点和一个"
         "平面",
         nullptr},
        {"弹簧", ID_SPRING_ADDClick, {"A", "B"}, {"TDSpring"}, nullptr, nullptr},
        {"弹簧, one point",
         ID_SPRING_ADDClick,
         {"A"},
         {},
         "请先选择两点作为弹簧起点和终点",
         nullptr},
    });
}

// Two curves (a line counts as one) give one point per crossing, numbered from 1; curves
// that do not meet are named in the message and nothing is built.
TEST(ConstructionCommands, CrossingsOfCurves)
{
    {
        TFigure f;
        f.Select({"AB", "circle"});
        const int count = f.C.W.Page.Count();
        ID_CROSS_POINTClick(f.C.Context);
        // The test does not fix how many crossings appear, only that there is at least one.
        const int built = f.C.W.Page.Count() - count;
        ASSERT_GE(built, 1);
        EXPECT_TRUE(f.C.W.Ui.Messages.isEmpty());
        for (int i = 0; i < built; ++i) {
            // Every built point must be a two-curve crossing numbered from 1 in creation order,
            // with AB as its first curve and the circle as its second, matching the selection
            // order.
            auto* crossing = dynamic_cast<TDPoint2Trace*>(f.C.W.Page.Items(count + i));
            ASSERT_NE(crossing, nullptr) << i;
            EXPECT_EQ(crossing->PointIndex, i + 1);
            EXPECT_EQ(crossing->Trace1.Get(), f.Objects["AB"]);
            EXPECT_EQ(crossing->Trace2.Get(), f.Objects["circle"]);
        }
        // The segment meets the circle of radius 3 about A at (3, 0).
        const TVector4f p = static_cast<TDPoint*>(f.C.W.Page.Items(count + built - 1))->Position();
        EXPECT_NEAR(std::abs(p.x()), 3.0, 0.05);
        EXPECT_NEAR(p.y(), 0.0, 0.05);
    }
    {
        TFigure f;
        // F at (4, 3) is 5 from A, which is more than 3 + 0.5, so the two circles neither cross
        // nor touch.
        f.Select({"circle", "small"});
        const int count = f.C.W.Page.Count();
        const int snapshots = f.C.W.History.Count();
        ID_CROSS_POINTClick(f.C.Context);
        EXPECT_EQ(f.C.W.Page.Count(), count);
        EXPECT_EQ(f.C.W.History.Count(), snapshots);
        // The message names both curves by their Text, so it follows whatever labels the page gave
        // them.
        EXPECT_EQ(f.C.W.Ui.Messages,
                  QStringList{f.Objects["circle"]->Text() + U("与") + f.Objects["small"]->Text() +
                              U("没有交点,平面对象确保z=0")});
    }
}

TEST(ConstructionCommands, FittedCurvesTakeTheirModeAndPointsInSelectionOrder)
{
    const struct {
        TCommandHandler Command;
        QString Mode;
    } cases[] = {{CubicsplineNClick, TDTraceBezier::SplineModeCubic},
                 {BeziercurveNClick, TDTraceBezier::BezierMode}};
    for (const auto& t : cases) {
        TFigure f;
        // F is selected first even though it was created after A, B and C, so the stored points
        // must show selection order rather than creation order.
        f.Select({"F", "A", "B", "C"});
        t.Command(f.C.Context);
        auto* curve = dynamic_cast<TDTraceBezier*>(f.C.W.Page.Items(f.C.W.Page.Count() - 1));
        ASSERT_NE(curve, nullptr);
        EXPECT_EQ(curve->SplineMode, t.Mode);
        ASSERT_EQ(curve->PointD.size(), 4u);
        const char* const order[] = {"F", "A", "B", "C"};
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(curve->PointD[i].Get(), f.Objects[order[i]]) << i;
    }
}

TEST(ConstructionCommands, CirclesMeasurementsAndLabels)
{
    // These cases cover circles, equations, measures and labels. A two-point circle centred on the
    // constructed point M builds nothing and says nothing. Coordinate argument 10 gives three
    // TDxyz for one point, and argument 2 gives one per selected point. Three points give an angle
    // with its mark, while two lines give a TDAng2L.
    RunCases({
        {"圆心和一点", ID_CIRCLE_2POINTClick, {"A", "B"}, {"TDCircle2P"}, nullptr, nullptr},
        {"圆心和一点, a middle point", ID_CIRCLE_2POINTClick, {"M", "B"}, {}, nullptr, nullptr},
        {"圆心和半径", ID_CIRCLE_R_POINTClick, {"d", "A"}, {"TDCircleM"}, nullptr, nullptr},
        {"圆心和半径, no measurement",
         ID_CIRCLE_R_POINTClick,
         {"A"},
         {},
         "请选择一点和一个变量",
         nullptr},
        {"三点圆", ID_CIRCLE_3POINTClick, {"A", "B", "C"}, {"TDCircle3P"}, nullptr, nullptr},
        {"三点弧, two points", ID_RAD_3POINTClick, {"A", "B"}, {}, "请选择三个点", nullptr},
        {"方程",
         ID_ADD_FUN_ExpressionClick,
         {"circle", "AB"},
         {"TDFunFx", "TDFunFx"},
         nullptr,
         nullptr},
        {"距离", ID_M_DClick, {"C", "AB"}, {"TDd"}, nullptr, "添加变量"},
        {"距离, one point",
         ID_M_DClick,
         {"C"},
         {},
         "未先择任何测量对象\r\r两点间距离：请选择两点\r\r点到直线距离：请选择一点和一条直线"
         "\r\r点到平面的距离：请选择一点和一个平面",
         nullptr},
        {"长度", Lines("长度"), {"AB", "AC"}, {"TDMeasureLine", "TDMeasureLine"}, nullptr, nullptr},
        {"长度, no line", Lines("长度"), {"A"}, {}, "测量长度请选择一条直线", nullptr},
        {"斜率, no line", Lines("斜率"), {}, {}, "测量斜率请选择一条直线", nullptr},
        {"倾斜角, no line", Lines("倾斜角"), {}, {}, "请选择一条直线", nullptr},
        {"角度", ID_M_ANGClick, {"A", "B", "C"}, {"TDAng", "TDAngLab"}, nullptr, nullptr},
        {"角度, two lines", ID_M_ANGClick, {"AB", "AC"}, {"TDAng2L"}, nullptr, nullptr},
        {"角度, one point",
         ID_M_ANGClick,
         {"A"},
         {},
         "测算角度请按顺序选中三点，第二点为角。或选中两条直线，或两个平面",
         nullptr},
        {"半径", Circles("半径"), {"circle"}, {"TDMeasureCircle"}, nullptr, nullptr},
        {"面积, no circle", Circles("面积"), {"A"}, {}, "未选择测量对象，请选择一个圆", nullptr},
        {"坐标",
         [](TCommandContext& c) { CoordinateMeasure(c, 10); },
         {"A"},
         {"TDxyz", "TDxyz", "TDxyz"},
         nullptr,
         nullptr},
        {"y坐标",
         [](TCommandContext& c) { CoordinateMeasure(c, 2); },
         {"A", "B"},
         {"TDxyz", "TDxyz"},
         nullptr,
         nullptr},
        {"角标记", N58Click, {"A", "B", "C"}, {"TDAngLab"}, nullptr, nullptr},
        {"角标记, two points",
         N58Click,
         {"A", "B"},
         {},
         "请顺序选择三点，中间点为角所在点",
         nullptr},
        {"线标签", N168Click, {"AB", "A"}, {"TDTextOnObj"}, nullptr, nullptr},
        {"线标签, nothing", N168Click, {}, {}, "未选择任何线段或曲线", nullptr},
        {"点标签, only lines", N123Click, {"AB"}, {}, nullptr, nullptr},
        {"点标签, nothing", N123Click, {}, {}, "未选择任何点", nullptr},
    });
}

TEST(ConstructionCommands, DivisionPointsComeRatioByRatioUnderOneSnapshot)
{
    TFigure f;
    // The sources are the segments AB and AC and the point pair A and F, three in all, so a
    // three-part division gives two points each.
    f.Select({"AB", "AC", "A", "F"});
    const int count = f.C.W.Page.Count();
    const int snapshots = f.C.W.History.Count();
    DengFen3NClick(f.C.Context);
    // Six points appear: all three sources at 1/3 first, then all three at 2/3, and index 2 is the
    // A–F pair at 1/3.
    ASSERT_EQ(f.C.W.Page.Count(), count + 6);
    const auto middle = [&](int i) {
        return static_cast<TDPointMiddle*>(f.C.W.Page.Items(count + i));
    };
    const float third = 1.0f / 3.0f;
    const float twoThirds = 2.0f / 3.0f;
    // The expected ratios are float thirds widened to double, so k is compared exactly with what
    // float arithmetic gives.
    const double ks[] = {third, third, third, twoThirds, twoThirds, twoThirds};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(middle(i)->k, ks[i]) << i;
    EXPECT_EQ(middle(2)->FPoint1.Get(), f.Objects["A"]);
    EXPECT_EQ(middle(2)->FPoint2.Get(), f.Objects["F"]);
    // All six points share one snapshot and one note.
    EXPECT_EQ(f.C.W.History.Count(), snapshots + 1);
    EXPECT_EQ(f.C.W.Ui.Notes.last(), QStringLiteral("添加中点/定比分点"));
}

TEST(ConstructionCommands, DivisionCountsAskedFor)
{
    struct TCountCase {
        const char* Name;
        std::deque<QString> Answers; // empty: the box is cancelled
        int Built;
        bool Recorded;
        const char* Message;
    };
    // Counts from 2 to 1000 are accepted and build one point fewer than the count, so 1000 gives
    // 999. Counts below 2, above 1000, or not an integer show a message and record nothing, while
    // cancelling is silent.
    const TCountCase cases[] = {
        {"cancelled: nothing", {}, 0, false, nullptr},
        {"1: refused", {QStringLiteral("1")}, 0, false, "等分数不能小于2"},
        {"0: refused", {QStringLiteral("0")}, 0, false, "等分数不能小于2"},
        {"-3: refused", {QStringLiteral("-3")}, 0, false, "等分数不能小于2"},
        {"2: the midpoint", {QStringLiteral("2")}, 1, true, nullptr},
        {"1000", {QStringLiteral("1000")}, 999, true, nullptr},
        {"1001: refused", {QStringLiteral("1001")}, 0, false, "等分数不能大于1000"},
        {"no integer", {QStringLiteral("abc")}, 0, false, "“abc”不是有效的整数"},
    };
    for (const TCountCase& t : cases) {
        TFigure f;
        f.Select({"AB"});
        // The queued answers feed the text box, and an empty queue means the box is cancelled.
        f.C.Dialogs.Texts = t.Answers;
        const int count = f.C.W.Page.Count();
        const int snapshots = f.C.W.History.Count();
        DengFenNNClick(f.C.Context);
        // The same question, ending in 4, is asked exactly once in every case, even when the
        // answer is refused afterwards.
        EXPECT_EQ(f.C.Dialogs.Questions, QStringList{QStringLiteral("等分点: 请输入等分数：  4")})
            << t.Name;
        EXPECT_EQ(f.C.W.Page.Count(), count + t.Built) << t.Name;
        EXPECT_EQ(f.C.W.History.Count(), snapshots + (t.Recorded ? 1 : 0)) << t.Name;
        EXPECT_EQ(f.C.W.Ui.Messages, t.Message ? QStringList{U(t.Message)} : QStringList())
            << t.Name;
    }
}

} // namespace
