// One command, one undo step: every command that builds several objects records one
// snapshot, and one undo takes the whole command back, leaving the page as it was.

#include "commands/AnimationCommands.h"
#include "commands/ConstructionCommands.h"
#include "commands/EditCommands.h"
#include "commands/SolidCommands.h"
#include "commands/TransformCommands.h"
#include "document/History.h"
#include "objects/curves/Circle.h"
#include "objects/panels/Panel.h"
#include "objects/pictures/Picture.h"
#include "objects/points/Line2P.h"
#include "objects/solids/Planes.h"
#include "support/HeadlessCommands.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

// Free points A (0,0), B (4,0), C (0,3), E (8,1), P (1,1,2); the segments AB, AC and the
// segment PQ from P to Q (1,1,-2) through the plane ABC; the circle about A through C and
// the circle about (2,0) of radius 1 across AB; two texts and two pictures.
struct TFigure {
    // Each case gets a new project holding the whole figure, built here in a fixed order; the
    // selection is emptied at the end so that a case selects exactly its own list.
    TFigure()
    {
        C.W.Doc.Newproject();
        TPage& page = C.W.Page;
        TDPoint* a = Point("A", 0, 0, 0);
        TDPoint* b = Point("B", 4, 0, 0);
        TDPoint* c = Point("C", 0, 3, 0);
        Point("E", 8, 1, 0);
        TDPoint* p = Point("P", 1, 1, 2);
        TDPoint* q = Point("Q", 1, 1, -2);
        Objects["AB"] = page.Add(new TDLine2P(&page, a, b));
        Objects["AC"] = page.Add(new TDLine2P(&page, a, c));
        Objects["PQ"] = page.Add(new TDLine2P(&page, p, q));
        Objects["circle"] = page.Add(new TDCircle2P(&page, a, c));
        // The centre is made by Point as well, so it is also listed under "O".
        Objects["small"] = page.Add(new TDCircle1P(&page, Point("O", 2, 0, 0), 1.0));
        Objects["ABC"] = page.Add(new TDPlaneNPoint(&page, std::vector<TDPoint*>{a, b, c}));
        Objects["text1"] = page.Add(new TDText(&page, 20, 20, {QStringLiteral("一")}));
        Objects["text2"] = page.Add(new TDText(&page, 20, 80, {QStringLiteral("二")}));
        QImage image(4, 4, QImage::Format_RGB888);
        image.fill(Qt::blue);
        Objects["img1"] = page.Add(new TDImg(&page, 300, 300, image));
        Objects["img2"] = page.Add(new TDImg(&page, 400, 300, image));
        page.Center.Reset(a);
        page.UpdateProperty();
        page.Draw();
        page.UnSelectALL();
    }
    // Adds a free point, names it and lists it in Objects under that name, so cases can select it
    // by name; a repeated name would replace the earlier entry.
    TDPoint* Point(const char* name, double x, double y, double z)
    {
        auto* point = static_cast<TDPoint*>(C.W.Page.Add(new TDPoint(&C.W.Page, x, y, z)));
        point->SetText(QString::fromUtf8(name));
        Objects[name] = point;
        return point;
    }

    THeadlessCommands C;
    // Name to object on the page; the test reads it with at(), which throws for a name not listed.
    std::map<std::string, TShapeObj*> Objects;
};

// One row of the table: the command to run, the objects to select by name before running it, and
// how far the page count must grow.
struct TCase {
    const char* Name;
    TCommandHandler Command;
    std::vector<const char*> Selection;
    // How many objects the command adds.
    int Built;
};

} // namespace

TEST(OneUndoStep, EachCommandThatBuildsSeveralObjectsIsUndoneWhole)
{
    // Turns a tag into a handler that runs CoordinateMeasure with that tag, so the coordinate rows
    // can sit in the table beside the plain handlers.
    const auto coordinates = [](int tag) {
        return [tag](TCommandContext& c) { CoordinateMeasure(c, tag); };
    };
    // Built is checked as an exact difference in page count; the "正三角形" row selects nothing and
    // must add six objects.
    const std::vector<TCase> cases{
        {"切线", ID_LINE_QIEClick, {"circle", "E"}, 4},
        {"角度, three points", ID_M_ANGClick, {"A", "B", "C"}, 2},
        {"坐标 → 坐标", coordinates(10), {"E"}, 3},
        {"坐标 → x of two points", coordinates(1), {"E", "B"}, 2},
        {"交点 of a line and a circle", ID_CROSS_POINTClick, {"AB", "small"}, 2},
        {"交点 of two lines and a plane", ID_CROSS_POINTClick, {"AB", "AC", "PQ", "ABC"}, 2},
        {"目标上的点 of two lines", ID_POINTONOBJClick, {"AB", "AC"}, 2},
        {"方程 of a line and a circle", ID_ADD_FUN_ExpressionClick, {"AB", "circle"}, 2},
        {"长度 of two lines",
         [](TCommandContext& c) { LineMeasure(c, QStringLiteral("长度")); },
         {"AB", "AC"},
         2},
        {"半径 of two circles",
         [](TCommandContext& c) { CircleMeasure(c, QStringLiteral("半径")); },
         {"circle", "small"},
         2},
        {"添加线标签 of two lines", N168Click, {"AB", "AC"}, 2},
        {"中点 of two segments", ID_MID_POINTClick, {"AB", "AC"}, 2},
        {"点到直线的垂线", ID_LINE_CHUIClick, {"E", "AB"}, 2},
        // A, the centre, is its own image.
        {"中心对称 of a segment", ID_TRANSLATE_CENTERClick, {"AC"}, 2},
        {"正三角形", [](TCommandContext& c) { AddnShape(c, 3, 3); }, {}, 6},
        {"复制到... of two texts", CopyNClick, {"text1", "text2"}, 2},
        {"复制到... of two pictures", CopyNClick, {"img1", "img2"}, 2},
        {"批量添加 → 渐显动画", N200Click, {"AB", "AC"}, 3},
    };
    for (const TCase& t : cases) {
        SCOPED_TRACE(t.Name);
        // A new figure and a new headless window for every row, so one command's objects,
        // selection or history never reach the next row.
        TFigure f;
        TPage& page = f.C.W.Page;
        for (const char* name : t.Selection)
            f.Objects.at(name)->SetSelected(true);
        THistory& history = f.C.W.History;
        // Clearing the history here means the expected count of 2 after the command is the cleared
        // state plus one snapshot; a command recording a snapshot per built object would give
        // more.
        history.Clear(QStringLiteral("图形"));
        // Taken after the selection is set, so after the undo the page is compared byte for byte
        // with what the command started from.
        const QByteArray before = page.SavePageToString();
        const int count = page.Count();

        t.Command(f.C.Context);
        EXPECT_EQ(page.Count() - count, t.Built);
        EXPECT_EQ(history.Count(), 2) << "one snapshot for the command";
        // The command must leave backups enabled again once it has finished building.
        EXPECT_TRUE(history.BackupEnable());

        // One step back must remove every object the command built.
        history.Restore(-1);
        EXPECT_EQ(page.Count(), count);
        EXPECT_TRUE(page.SavePageToString() == before) << "the page as it was";
    }
}
