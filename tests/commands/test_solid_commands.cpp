// The plane, polygon, figure, template and solid commands on a headless page: for each
// command a selection that builds (the classes appended, in order, and the snapshot note
// where the command records its own) and one that is refused (its message, and the page
// and the history unchanged); the polygons' corners; every template inserted, undone and
// redone.

#include "codec/ValueText.h"
#include "commands/SolidCommands.h"
#include "document/History.h"
#include "objects/points/Line2P.h"
#include "objects/solids/Planes.h"
#include "objects/solids/Revolution.h"
#include "objects/solids/Solids.h"
#include "support/HeadlessCommands.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace {

// Turns a UTF-8 literal into a QString, so that the Chinese messages and notes kept as const char*
// in TCase can be compared with what the page's UI recorded.
QString U(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// Free points A (0,0), B (4,0), C (0,3) and E (2, 0.0005) just off AB; segments AB and AC.
struct TFigure {
    // Each TFigure is a fresh headless window with a new project, so every case starts from the
    // same page. Tests record Page.Count() after construction and treat everything from that index
    // on as what the command appended.
    TFigure()
    {
        C.W.Doc.Newproject();
        TPage& page = C.W.Page;
        // Each point is kept in Objects under its name, so Select and the checks can find it again
        // by name rather than by index.
        const auto point = [&](const char* name, double x, double y) {
            auto* p = static_cast<TDPoint*>(page.Add(new TDPoint(&page, x, y, 0)));
            Objects[name] = p;
            return p;
        };
        TDPoint* a = point("A", 0, 0);
        TDPoint* b = point("B", 4, 0);
        TDPoint* c = point("C", 0, 3);
        // E sits 0.0005 off AB; the N13Click case expects the command to treat it as lying on AB
        // and to refuse the plane.
        point("E", 2, 0.0005);
        Objects["AB"] = page.Add(new TDLine2P(&page, a, b));
        Objects["AC"] = page.Add(new TDLine2P(&page, a, c));
        page.UpdateProperty();
        page.Draw();
        page.UnSelectALL();
        // The building above may leave messages; clearing them lets a case compare Messages with
        // exactly the command's own message, or with none.
        C.W.Ui.Messages.clear();
    }
    // Selects in the order given, and that order matters: FillFaceBtnClick keeps it as the
    // polygon's vertex order. Objects.at throws on a name that is not in the figure, so a misspelt
    // case fails instead of silently selecting less.
    void Select(const std::vector<const char*>& names)
    {
        for (const char* name : names)
            Objects.at(name)->SetSelected(true);
    }
    // Class names of the items from index first to the end, in page order, so a case checks both
    // which classes a command appended and in what order.
    QStringList ClassesFrom(int first) const
    {
        QStringList classes;
        for (int i = first; i < C.W.Page.Count(); ++i)
            classes << QLatin1String(C.W.Page.Items(i)->ClassName());
        return classes;
    }
    // Unchecked cast: only call it on indices that are known to hold points, such as the corners a
    // polygon command appends first.
    TDPoint* PointAt(int index) const { return static_cast<TDPoint*>(C.W.Page.Items(index)); }

    THeadlessCommands C;
    std::map<std::string, TShapeObj*> Objects;
};

struct TCase {
    const char* Name;
    TCommandHandler Command;
    std::vector<const char*> Selection;
    QStringList Built;               // empty: nothing
    const char* Message;             // null: none
    const char* Note;                // the last snapshot note begins so; null: not checked
    std::vector<QString> Texts = {}; // the answers of the text boxes
};

// Every case gets its own TFigure, so a case that builds cannot change what the next one sees. The
// counts are taken before the command so that only its own effects are compared.
void RunCases(const std::vector<TCase>& cases)
{
    for (const TCase& t : cases) {
        TFigure f;
        f.Select(t.Selection);
        // Queued answers are handed out in order, one per text box the command opens; for example
        // {"7", "2"} gives 7 sides and then a radius of 2.
        for (const QString& text : t.Texts)
            f.C.Dialogs.Texts.push_back(text);
        const int count = f.C.W.Page.Count();
        const int snapshots = f.C.W.History.Count();
        const int notes = int(f.C.W.Ui.Notes.size());

        t.Command(f.C.Context);
        EXPECT_EQ(f.ClassesFrom(count), t.Built) << t.Name;
        // A null Message means the command must show no message at all, not merely a different
        // one.
        EXPECT_EQ(f.C.W.Ui.Messages, t.Message ? QStringList{U(t.Message)} : QStringList())
            << t.Name;
        // Checked after every case, whether it built or was refused, so a command that suspends
        // snapshots must turn them back on on every path.
        EXPECT_TRUE(f.C.W.History.BackupEnable()) << t.Name << ": snapshots resumed";
        // A refused command must record no snapshot and must not switch the page from 2D to 3D.
        if (t.Built.isEmpty()) {
            EXPECT_EQ(f.C.W.History.Count(), snapshots) << t.Name << ": nothing recorded";
            EXPECT_EQ(f.C.W.Page.D2D3, 2) << t.Name << ": the view stays";
        }
        if (t.Note) {
            // At least one new note must have been added since the case began; otherwise last()
            // could return a note the figure already had.
            ASSERT_GT(f.C.W.Ui.Notes.size(), notes) << t.Name;
            EXPECT_EQ(f.C.W.Ui.Notes.last(), U(t.Note)) << t.Name;
        }
    }
}

const QString kPoint = QStringLiteral("TDPoint");
const QString kLine = QStringLiteral("TDLine2P");
const QString kFace = QStringLiteral("TDPlaneNPoint");

QStringList Repeat(const QString& cls, int n)
{
    QStringList list;
    for (int i = 0; i < n; ++i)
        list << cls;
    return list;
}

// n corner points followed by n sides; for example, Polygon(3) is three TDPoint and then three
// TDLine2P.
QStringList Polygon(int n)
{
    return Repeat(kPoint, n) + Repeat(kLine, n);
}

const char* const kNoPlane =
    "绘制平面必选定三个以上在同一平面上的点！\r\r多点选取方法：用鼠标逆时钟方向顺序选取多个点";

TEST(SolidCommands, Planes)
{
    // Each command has one selection that builds and one that is refused. A refused case with a
    // null message is refused without a message.
    RunCases({
        {"填充平面", FillFaceBtnClick, {"C", "A", "B"}, {kFace}, nullptr, nullptr},
        {"填充平面, two points", FillFaceBtnClick, {"A", "B"}, {}, kNoPlane, nullptr},
        {"直线和直线外一点", N13Click, {"AB", "C"}, {"TDPlanePointLine"}, nullptr, nullptr},
        {"直线和直线外一点, 0.0005 away",
         N13Click,
         {"AB", "E"},
         {},
         "一直线和直线上一点不能确定一个平面！",
         nullptr},
        {"直线和直线外一点, no point", N13Click, {"AB"}, {}, nullptr, nullptr},
        {"垂直于直线", N19Click, {"C", "AB"}, {"TDPlanePointChuiLine"}, nullptr, nullptr},
        {"垂直于直线, no line", N19Click, {"C"}, {}, nullptr, nullptr},
        {"两条直线", N66Click, {"AB", "AC"}, {"TDPlaneLineLine"}, nullptr, nullptr},
        {"两条直线, one line", N66Click, {"AB"}, {}, nullptr, nullptr},
    });
}

// The face keeps the selection order C, A, B: C is its first vertex and B its third.
TEST(SolidCommands, PolygonPlaneKeepsSelectionOrder)
{
    TFigure f;
    f.Select({"C", "A", "B"});
    FillFaceBtnClick(f.C.Context);
    auto* face = dynamic_cast<TDPlaneNPoint*>(f.C.W.Page.Items(f.C.W.Page.Count() - 1));
    ASSERT_TRUE(face);
    ASSERT_EQ(face->PointD.size(), 3u);
    EXPECT_EQ(face->PointD[0].Get(), f.Objects["C"]);
    EXPECT_EQ(face->PointD[2].Get(), f.Objects["B"]);
}

TEST(SolidCommands, Polygons)
{
    // Rows 0 and 3 of the polygon menu are the triangle and the hexagon, as the notes "添加3多边形" and
    // "添加6多边形" below show.
    const auto handler = [](int row) { return PolygonMenuRows()[std::size_t(row)].Handler; };
    // With n27Click the side count must lie between 3 and 1000, so 2 and 1001 are refused. An
    // empty side count or radius gives its own message. The unparsable side count "x" still builds
    // four sides and shows no message.
    RunCases({
        {"正三角形", handler(0), {}, Polygon(3), nullptr, "添加3多边形"},
        {"正六边形", handler(3), {}, Polygon(6), nullptr, "添加6多边形"},
        {"正n边形", n27Click, {}, Polygon(7), nullptr, "添加7多边形", {"7", "2"}},
        {"正n边形, no number of sides", n27Click, {}, Polygon(4), nullptr, nullptr, {"x", "2"}},
        {"正n边形, no sides", n27Click, {}, {}, "没有输入边数!", nullptr, {""}},
        {"正n边形, no radius", n27Click, {}, {}, "没有输入半径!", nullptr, {"5", ""}},
        {"正n边形, 2 sides", n27Click, {}, {}, "边数必须在3到1000之间", nullptr, {"2", "3"}},
        {"正n边形, 1001 sides", n27Click, {}, {}, "边数必须在3到1000之间", nullptr, {"1001", "3"}},
    });
}

// Cancelling the side count builds nothing and asks for no radius; cancelling the radius
// builds nothing either.
TEST(SolidCommands, CancelledPolygonBoxesBuildNothing)
{
    // Texts are the answers queued before the command; when they run out, the box counts as
    // cancelled. Asked is every prompt the command is expected to show, default value included;
    // the radius prompt offers √8.
    const struct {
        const char* Name;
        std::vector<QString> Texts;
        QStringList Asked;
    } cases[] = {
        {"side count", {}, {QStringLiteral("n边形: 请输入边数...         6")}},
        {"radius",
         {QStringLiteral("5")},
         {QStringLiteral("n边形: 请输入边数...         6"),
          QStringLiteral("n边形: 请输入半径...         ") + FloatToText(std::sqrt(8.0))}},
    };
    for (const auto& c : cases) {
        TFigure f;
        for (const QString& text : c.Texts)
            f.C.Dialogs.Texts.push_back(text);
        const int count = f.C.W.Page.Count();
        const int snapshots = f.C.W.History.Count();
        n27Click(f.C.Context);
        // The whole list of prompts is compared, so asking for a radius after a cancelled side
        // count fails the first case.
        EXPECT_EQ(f.C.Dialogs.Questions, c.Asked) << c.Name;
        EXPECT_EQ(f.C.W.Page.Count(), count) << c.Name;
        EXPECT_EQ(f.C.W.History.Count(), snapshots) << c.Name;
        EXPECT_TRUE(f.C.W.Ui.Messages.isEmpty()) << c.Name;
        EXPECT_TRUE(f.C.W.History.BackupEnable()) << c.Name;
    }
}

TEST(SolidCommands, PolygonCorners)
{
    struct TCorner {
        const char* Name;
        int Row;
        int D2D3;
        bool YUp;
        float x0, y0, z0; // the first corner
        float x1, y1, z1; // the second
    };
    // The square's corners lie √8 from the centre; at 45 degrees each coordinate is √8·cos 45° =
    // √8·√2/2 = 2.
    const float s = 2; // √8 at 45 degrees
    // The hexagon's radius, also √8. Its first corner lies on the x axis at (h, 0), and the next
    // one, 60 degrees clockwise, is at (h/2, −h·√3/2).
    const float h = std::sqrt(8.0f);
    const TCorner cases[] = {
        // A square with level sides, numbered clockwise from the corner at 45 degrees.
        {"正四边形", 1, 2, false, s, s, 0, s, -s, 0},
        {"正三角形", 0, 2, false, 0, 3, 0, 3 * std::sqrt(3.0f) / 2, -1.5f, 0},
        {"正六边形", 3, 2, false, h, 0, 0, h / 2, -h * std::sqrt(3.0f) / 2, 0},
        // In 3D with y up the polygon lies in y = 0.
        {"正四边形, y up", 1, 3, true, -s, 0, -s, -s, 0, s},
        // In 3D with z up it stays in z = 0.
        {"正四边形, z up", 1, 3, false, s, s, 0, s, -s, 0},
    };
    for (const TCorner& c : cases) {
        TFigure f;
        f.C.W.Page.D2D3 = c.D2D3;
        f.C.W.Page.YUp = c.YUp;
        const int first = f.C.W.Page.Count();
        // Calls the menu row's handler directly. Row 0 is the triangle (radius 3: first corner (0,
        // 3), next (3·√3/2, −1.5)), row 1 the square and row 3 the hexagon.
        PolygonMenuRows()[std::size_t(c.Row)].Handler(f.C.Context);
        const TVector4f p0 = f.PointAt(first)->Position();
        const TVector4f p1 = f.PointAt(first + 1)->Position();
        EXPECT_NEAR(p0.x(), c.x0, 1e-4) << c.Name;
        EXPECT_NEAR(p0.y(), c.y0, 1e-4) << c.Name;
        EXPECT_NEAR(p0.z(), c.z0, 1e-4) << c.Name;
        EXPECT_NEAR(p1.x(), c.x1, 1e-4) << c.Name;
        EXPECT_NEAR(p1.y(), c.y1, 1e-4) << c.Name;
        EXPECT_NEAR(p1.z(), c.z1, 1e-4) << c.Name;
        // The closing side runs from the last corner back to the first.
        auto* closing = static_cast<TDLine2P*>(f.C.W.Page.Items(f.C.W.Page.Count() - 1));
        EXPECT_EQ(closing->EndPoint(), f.PointAt(first)) << c.Name;
    }
}

TEST(SolidCommands, SquarePlaneAndTetrahedron)
{
    // The square plane appends 4 points, 4 sides and 1 face. The tetrahedron appends 4 points, 6
    // edges and 4 faces.
    RunCases({
        {"平面",
         PlaneNClick,
         {},
         Repeat(kPoint, 4) + Repeat(kLine, 4) + QStringList{kFace},
         nullptr,
         "添加平面ABCD"},
        {"四面体",
         FourFaceBulkClick,
         {},
         Repeat(kPoint, 4) + Repeat(kLine, 6) + Repeat(kFace, 4),
         nullptr,
         "添加四面体P-ABC"},
    });

    // Run in both orientations: the tetrahedron must turn the page to 3D but keep the page's own
    // up axis.
    for (const bool yUp : {false, true}) {
        TFigure f;
        f.C.W.Page.YUp = yUp;
        const int first = f.C.W.Page.Count();
        FourFaceBulkClick(f.C.Context);
        TPage& page = f.C.W.Page;
        EXPECT_TRUE(page.is3D()) << "the tetrahedron is shown in 3D";
        EXPECT_EQ(page.YUp, yUp) << "in the page's own orientation";
        // The apex stands above the base's centre along the up axis, every edge 8 long.
        const TVector4f apex = f.PointAt(first)->Position();
        // A regular tetrahedron with edge 8 has height 8·√(2/3) ≈ 6.532. The apex is expected at
        // two thirds of that on the up axis, ≈ 4.355.
        EXPECT_NEAR(yUp ? apex.y() : apex.z(), (2.0 / 3) * std::sqrt(2.0 / 3) * 8, 1e-4);
        for (int i = 1; i <= 3; ++i)
            EXPECT_NEAR((f.PointAt(first + i)->Position() - apex).toVector3D().length(), 8, 0.01);
        EXPECT_EQ(page.Items(first)->Text(), QStringLiteral("P"));
        // The edges of the base and the faces are drawn wider; the side edges keep their pen.
        EXPECT_EQ(page.Items(first + 4)->PenWidth(), page.Items(first + 6)->PenWidth());
        for (int i = page.Count() - 7; i < page.Count(); ++i)
            EXPECT_EQ(page.Items(i)->PenWidth(), 2.0);
        // The faces turn the base's front away from the apex.
        auto* base = static_cast<TDPlaneNPoint*>(page.Items(page.Count() - 1));
        const TVector3f toApex = apex.toVector3D() - base->CenterPosition();
        EXPECT_LT(QVector3D::dotProduct(base->NormalVector(), toApex), 0) << yUp;
    }
}

TEST(SolidCommands, PrimitiveSolidsGoTo3D)
{
    // Each command must append exactly one object of the class listed. The cone, the truncated
    // cone and the cylinder all use TDCylinder and differ only in their radii and height.
    const std::pair<TCommandHandler, const char*> solids[] = {
        {SolidCubeNClick, "TDCube"},        {SolidLengZhuiNClick, "TDLengZhui"},
        {SolidYuanZhuNClick, "TDCylinder"}, {SolidYuanZhuiNClick, "TDCylinder"},
        {SolidYuanTaiNClick, "TDCylinder"}, {SolidKongXingYuanZhuNClick, "TDAnnulus"},
        {SolidQiuNClick, "TDSphere"},       {Solid12FaceNClick, "TDFace12"},
        {Solid20FaceNClick, "TDFace20"},
    };
    for (const auto& [command, cls] : solids) {
        TFigure f;
        const int count = f.C.W.Page.Count();
        command(f.C.Context);
        EXPECT_EQ(f.ClassesFrom(count), QStringList{U(cls)});
        EXPECT_TRUE(f.C.W.Page.is3D()) << cls;
        EXPECT_TRUE(f.C.W.View.Parts().GLConezz->Visible) << cls << ": the z axis is shown";
    }
    TFigure f;
    // Both solids are added to the same figure; each one is read as the last item right after its
    // command.
    SolidYuanZhuiNClick(f.C.Context);
    auto* cone = static_cast<TDCylinder*>(f.C.W.Page.Items(f.C.W.Page.Count() - 1));
    EXPECT_EQ(cone->topR, 0);
    EXPECT_EQ(cone->bottomR, 1.5f);
    EXPECT_EQ(cone->h, 3.5f);
    SolidYuanTaiNClick(f.C.Context);
    auto* frustum = static_cast<TDCylinder*>(f.C.W.Page.Items(f.C.W.Page.Count() - 1));
    EXPECT_EQ(frustum->topR, 1);
    EXPECT_EQ(frustum->bottomR, 3);
    EXPECT_EQ(frustum->h, 3);
}

// What each template holds, by class.
struct TTemplateContent {
    TSolidTemplate Which;
    bool YUp;
    std::map<QString, int> Classes;
};

const TTemplateContent kTemplates[] = {
    {TSolidTemplate::Cube,
     false,
     {{"TDPoint", 8}, {"TDLine2P", 12}, {"TDPlaneNPoint", 6}, {"TDText", 1}}},
    {TSolidTemplate::Ball,
     false,
     {{"TDPoint", 1},
      {"TDPointTranslate", 3},
      {"TDLine2P", 1},
      {"TDCircle3P", 1},
      {"TDRotateCubeByTrace", 1}}},
    {TSolidTemplate::Pyramid, false, {{"TDPoint", 5}, {"TDLine2P", 8}}},
    {TSolidTemplate::Pyramid, true, {{"TDPoint", 5}, {"TDLine2P", 8}}},
    {TSolidTemplate::Frustum, false, {{"TDPoint", 8}, {"TDLine2P", 12}}},
    {TSolidTemplate::Frustum, true, {{"TDPoint", 8}, {"TDLine2P", 12}}},
    {TSolidTemplate::Cylinder,
     false,
     {{"TDPoint", 4}, {"TDLine2P", 4}, {"TDRotateCubeByPoints", 1}, {"TDCircleRotate", 2}}},
    {TSolidTemplate::Cylinder,
     true,
     {{"TDPoint", 4}, {"TDLine2P", 4}, {"TDRotateCubeByPoints", 1}, {"TDCircleRotate", 2}}},
    {TSolidTemplate::Cone,
     false,
     {{"TDPoint", 3}, {"TDLine2P", 3}, {"TDRotateCubeByPoints", 1}, {"TDCircleRotate", 1}}},
    {TSolidTemplate::Cone,
     true,
     {{"TDPoint", 3}, {"TDLine2P", 3}, {"TDRotateCubeByPoints", 1}, {"TDCircleRotate", 1}}},
    {TSolidTemplate::ConeFrustum,
     false,
     {{"TDPoint", 4}, {"TDLine2P", 4}, {"TDRotateCubeByPoints", 1}, {"TDCircleRotate", 2}}},
    {TSolidTemplate::ConeFrustum,
     true,
     {{"TDPoint", 4}, {"TDLine2P", 4}, {"TDRotateCubeByPoints", 1}, {"TDCircleRotate", 2}}},
};

// Counts classes from index first on, ignoring order, unlike ClassesFrom; templates are compared
// this way.
std::map<QString, int> ClassCount(const TPage& page, int first)
{
    std::map<QString, int> classes;
    for (int i = first; i < page.Count(); ++i)
        ++classes[QLatin1String(page.Items(i)->ClassName())];
    return classes;
}

TEST(SolidCommands, EveryTemplateIsInsertedUndoneAndRedone)
{
    for (const TTemplateContent& t : kTemplates) {
        const QString caption = TemplateCaption(t.Which);
        SCOPED_TRACE((caption + (t.YUp ? " y up" : " z up")).toStdString());
        TFigure f;
        TPage& page = f.C.W.Page;
        page.YUp = t.YUp;
        const int count = page.Count();
        // Takes a snapshot before inserting, so that Restore(-1) has a state to go back to and the
        // count can be checked to rise by exactly one.
        f.C.W.History.Backup(QStringLiteral("before"), true);
        const int snapshots = f.C.W.History.Count();

        InsertTemplate(f.C.Context, t.Which);
        EXPECT_TRUE(f.C.W.Ui.Errors.isEmpty()) << f.C.W.Ui.Errors.join(' ').toStdString();
        EXPECT_EQ(ClassCount(page, count), t.Classes);
        EXPECT_TRUE(page.is3D());
        // The cube sets its own view, so the page ends up with y up whatever it had before; the
        // other templates keep the page's orientation.
        EXPECT_EQ(page.YUp, t.Which == TSolidTemplate::Cube ? true : t.YUp);
        EXPECT_EQ(f.C.W.History.Count(), snapshots + 1) << "one snapshot";
        EXPECT_EQ(f.C.W.Ui.Notes.last(), QStringLiteral("添加") + caption);
        EXPECT_TRUE(f.C.W.History.BackupEnable());
        const int inserted = page.Count();

        // Restore(-1) undoes the insertion and Restore(1) redoes it. After the redo, the same
        // classes must be back in the same numbers.
        f.C.W.History.Restore(-1);
        EXPECT_EQ(page.Count(), count) << "undone";
        f.C.W.History.Restore(1);
        EXPECT_EQ(page.Count(), inserted) << "redone";
        EXPECT_EQ(ClassCount(page, count), t.Classes);
    }
}

TEST(SolidCommands, TemplateGeometry)
{
    // The paired templates stand on the page's up axis: the cone's apex, the cylinder's
    // top rim.
    for (const bool yUp : {false, true}) {
        TFigure f;
        f.C.W.Page.YUp = yUp;
        const int first = f.C.W.Page.Count();
        // In the cylinder template the points come in the order A, O, A', O', so first+2 is A'. It
        // stands at height 4, and its rim, the second-to-last item, has radius 2.
        InsertTemplate(f.C.Context, TSolidTemplate::Cylinder);
        const TVector4f top = f.PointAt(first + 2)->Position(); // A'
        EXPECT_EQ(f.C.W.Page.Items(first + 2)->Text(), QStringLiteral("A'"));
        EXPECT_EQ(yUp ? top.y() : top.z(), 4) << yUp;
        EXPECT_EQ(yUp ? top.z() : top.y(), 0) << yUp;
        // The rims are the last two items: the top rim (about A') and then the bottom rim (about
        // A), so Count()−2 is the top one.
        auto* rim = dynamic_cast<TDCircleRotate*>(f.C.W.Page.Items(f.C.W.Page.Count() - 2));
        ASSERT_TRUE(rim);
        EXPECT_NEAR(rim->R, 2, 1e-4);
        EXPECT_NEAR(yUp ? rim->Position.y() : rim->Position.z(), 4, 1e-4);
    }
    // The cube brings its own view: 3D with y up, the grid hidden.
    TFigure f;
    InsertTemplate(f.C.Context, TSolidTemplate::Cube);
    EXPECT_TRUE(f.C.W.Page.is3D());
    EXPECT_TRUE(f.C.W.Page.YUp);
    EXPECT_EQ(f.C.W.Page.GridMode, QStringLiteral("Hide"));
}

// Inserting the same template twice must give the second copy's segments endpoints in the second
// copy; a segment pointing back to a point of the first copy fails.
TEST(SolidCommands, TemplateInsertedTwiceRefersInsideEachCopy)
{
    TFigure f;
    TPage& page = f.C.W.Page;
    const int first = page.Count();
    InsertTemplate(f.C.Context, TSolidTemplate::Pyramid);
    const int second = page.Count();
    InsertTemplate(f.C.Context, TSolidTemplate::Pyramid);
    ASSERT_EQ(page.Count() - second, second - first);
    for (int i = second; i < page.Count(); ++i)
        if (auto* line = dynamic_cast<TDLine2P*>(page.Items(i))) {
            EXPECT_GE(line->StarPoint()->Index(), second);
            EXPECT_GE(line->EndPoint()->Index(), second);
        }
}

TEST(SolidCommands, NothingWithoutADocument)
{
    TFigure f;
    // With the document freed, every menu row that has a handler is run. Rows without a handler
    // are skipped, and none of the commands may show a message.
    f.C.FreeDocument();
    for (const TCommandRows* rows :
         {&PlaneMenuRows(), &SolidMenuRows(), &PolygonMenuRows(), &SpaceFigureMenuRows()})
        for (const TCommandRow& row : *rows)
            if (row.Handler)
                row.Handler(f.C.Context);
    EXPECT_TRUE(f.C.W.Ui.Messages.isEmpty());
}

} // namespace
