// The transform commands on a headless page: marking the centre and the axis (weak marks
// that a deletion or an undo takes away), the mirror images of the selection, and the
// rotated and translated copies the rotation and move dialogs make.

#include "commands/TransformCommands.h"
#include "dialogs/TransformCopies.h"
#include "document/History.h"
#include "objects/constructions/ConstructedPoints.h"
#include "objects/constructions/SpaceLines.h"
#include "objects/constructions/SpacePoints.h"
#include "objects/curves/Circle.h"
#include "objects/measures/Measurements.h"
#include "objects/points/Line2P.h"
#include "support/HeadlessCommands.h"

#include <gtest/gtest.h>

#include <map>

namespace {

QString U(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// The axis Y1Y2 on the y axis and the centre O; points A (1,0), B (2,1), C (3,0) with the
// segments AB and BC, styled apart; a circle about A through B, the distance AB, and a
// point Q on the axis.
struct TFigure {
    TFigure()
    {
        C.W.Doc.Newproject();
        TPage& page = C.W.Page;
        const auto point = [&](const char* name, double x, double y) {
            auto* p = static_cast<TDPoint*>(page.Add(new TDPoint(&page, x, y, 0)));
            Objects[name] = p;
            return p;
        };
        TDPoint* y1 = point("Y1", 0, -5);
        TDPoint* y2 = point("Y2", 0, 5);
        point("O", 0, 0);
        TDPoint* a = point("A", 1, 0);
        TDPoint* b = point("B", 2, 1);
        TDPoint* c = point("C", 3, 0);
        Objects["axis"] = page.Add(new TDLine2P(&page, y1, y2));
        Objects["AB"] = page.Add(new TDLine2P(&page, a, b));
        Objects["BC"] = page.Add(new TDLine2P(&page, b, c));
        Objects["AB"]->SetPenColor(255);
        Objects["AB"]->SetPenWidth(5);
        Objects["circle"] = page.Add(new TDCircle2P(&page, a, b));
        Objects["d"] = page.Add(new TDd(&page, a, b));
        Objects["Q"] = page.Add(new TDPointOnLine(&page, static_cast<TDLine*>(Objects["axis"])));
        page.UpdateProperty();
        page.Draw();
        page.UnSelectALL();
        C.W.Ui.Messages.clear();
    }
    void Select(const std::vector<const char*>& names)
    {
        Page().UnSelectALL();
        for (const char* name : names)
            Objects.at(name)->SetSelected(true);
    }
    void MarkAxis()
    {
        Select({"axis"});
        ID_TRANSLATE_MARKAXEClick(C.Context);
    }
    void MarkCenter()
    {
        Select({"O"});
        ID_TRANSLATE_MARKCENTERClick(C.Context);
    }
    QStringList ClassesFrom(int first) const
    {
        QStringList classes;
        for (int i = first; i < C.W.Page.Count(); ++i)
            classes << QLatin1String(C.W.Page.Items(i)->ClassName());
        return classes;
    }
    TPage& Page() { return C.W.Page; }
    TShapeObj* Last() { return Page().Items(Page().Count() - 1); }

    THeadlessCommands C;
    std::map<std::string, TShapeObj*> Objects;
};

const QString kReflect = QStringLiteral("TDPointReflect");
const QString kLine = QStringLiteral("TDLine2P");
const QString kRotate = QStringLiteral("TDPointRotate");

TEST(TransformCommands, Marks)
{
    TFigure f;
    f.MarkCenter();
    EXPECT_EQ(MarkedCenter(f.Page()), f.Objects["O"]);
    f.MarkAxis();
    EXPECT_EQ(MarkedAxis(f.Page()), f.Objects["axis"]);
    EXPECT_TRUE(f.C.W.Ui.Messages.isEmpty());

    // Nothing of the kind selected: the message, the mark stays.
    f.Select({"axis"});
    ID_TRANSLATE_MARKCENTERClick(f.C.Context);
    f.Select({"A"});
    ID_TRANSLATE_MARKAXEClick(f.C.Context);
    EXPECT_EQ(f.C.W.Ui.Messages,
              QStringList({U("请选择一点才可标识为中心"), U("请选择一条直线才可标识为对称轴")}));
    EXPECT_EQ(MarkedCenter(f.Page()), f.Objects["O"]);
    EXPECT_EQ(MarkedAxis(f.Page()), f.Objects["axis"]);
}

TEST(TransformCommands, PopupMarksTakeThePressedObject)
{
    TFigure f;
    f.C.W.View.SetViewportSize(800, 600);
    f.C.W.View.D2D3Switch(TD2D3ViewMode::vD2);
    f.C.Mouse.SetTools({});
    const auto pressOn = [&](const TVector4f& world) {
        int x = 0, y = 0;
        ASSERT_TRUE(f.C.W.View.WordToScreen(world, x, y));
        f.C.Mouse.MouseDown({x, y, Qt::RightButton, Qt::RightButton, {}, {}});
        f.C.Mouse.MouseUp({x, y, Qt::RightButton, {}, {}, {}});
    };
    pressOn(static_cast<TDPoint*>(f.Objects["C"])->Position());
    ASSERT_EQ(f.C.Mouse.MouseDownPickedObj(), f.Objects["C"]);
    LineMaskasAxeNClick(f.C.Context); // a point is no line
    N131Click(f.C.Context);
    EXPECT_EQ(MarkedCenter(f.Page()), f.Objects["C"]);
    EXPECT_EQ(MarkedAxis(f.Page()), nullptr);
}

TEST(TransformCommands, AxialReflection)
{
    TFigure f;
    f.MarkAxis();
    f.Select({"AB", "BC", "axis"});
    const int count = f.Page().Count();
    ID_TRANSLATE_AXEClick(f.C.Context);
    // B's image is made once and shared; the axis is its own image.
    EXPECT_EQ(f.ClassesFrom(count), QStringList({kReflect, kReflect, kLine, kReflect, kLine}));
    EXPECT_EQ(f.C.W.Ui.Notes.last(), U("添加轴对称对象"));
    EXPECT_TRUE(f.C.W.History.BackupEnable());
    EXPECT_EQ(f.Page().SelectList.size(), 3u) << "the selection stays";
    auto* image = static_cast<TDLine2P*>(f.Page().Items(count + 2));
    EXPECT_EQ(image->PenColor(), 255) << "the image takes the source's pen";
    EXPECT_EQ(image->PenWidth(), 5);
    EXPECT_NEAR(image->EndPoint()->Position().x(), -2, 1e-5);
    EXPECT_NEAR(image->EndPoint()->Position().y(), 1, 1e-5);

    // Again: the points' images are taken again, only the segments are new.
    const int again = f.Page().Count();
    ID_TRANSLATE_AXEClick(f.C.Context);
    EXPECT_EQ(f.ClassesFrom(again), QStringList({kLine, kLine}));
}

TEST(TransformCommands, CentralReflection)
{
    TFigure f;
    f.MarkCenter();
    f.Select({"AB", "circle", "d", "Q"});
    const int count = f.Page().Count();
    ID_TRANSLATE_CENTERClick(f.C.Context);
    // The measurement is skipped; the circle gets a mirrored curve.
    EXPECT_EQ(f.ClassesFrom(count),
              QStringList({kReflect, kReflect, kLine, U("TDTraceReflect"), kReflect}));
    EXPECT_EQ(f.C.W.Ui.Notes.last(), U("添加中心对称对象"));
    EXPECT_TRUE(f.Page().SelectList.empty()) << "the selection is cleared";
    auto* a = static_cast<TDPoint*>(f.Page().Items(count));
    EXPECT_NEAR(a->Position().x(), -1, 1e-5);
}

TEST(TransformCommands, ReflectionWithoutMark)
{
    struct TCase {
        const char* Name;
        TCommandHandler Command;
        std::function<void(TFigure&)> Prepare;
        const char* Message;
    };
    const char* noAxis = "未标识对称轴，请选择一直线并标识为对称轴";
    const char* noCenter = "未标识中心，请选择一点并标识为对称中心";
    const TCase cases[] = {
        {"轴对称, never marked", ID_TRANSLATE_AXEClick, [](TFigure&) {}, noAxis},
        {"中心对称, never marked", ID_TRANSLATE_CENTERClick, [](TFigure&) {}, noCenter},
        {"轴对称, axis deleted", ID_TRANSLATE_AXEClick,
         [](TFigure& f) {
             f.MarkAxis();
             f.Select({"axis"});
             f.Page().DeleteSelected();
         },
         noAxis},
        {"中心对称, centre deleted", ID_TRANSLATE_CENTERClick,
         [](TFigure& f) {
             f.MarkCenter();
             f.Select({"O"});
             f.Page().DeleteSelected();
         },
         noCenter},
        // Undo reads the page again: the marked objects are new ones.
        {"轴对称, page read again", ID_TRANSLATE_AXEClick,
         [](TFigure& f) {
             f.C.W.History.Backup(QStringLiteral("one"), true);
             f.MarkAxis();
             f.C.W.History.Backup(QStringLiteral("two"), true);
             f.C.W.History.Restore(-1);
         },
         noAxis},
    };
    for (const TCase& c : cases) {
        TFigure f;
        c.Prepare(f);
        f.Page().UnSelectALL();
        f.Page().SelectAll<TDLine2P>();
        const int count = f.Page().Count();
        const int snapshots = f.C.W.History.Count();
        f.C.W.Ui.Messages.clear();
        c.Command(f.C.Context);
        EXPECT_EQ(f.C.W.Ui.Messages, QStringList{U(c.Message)}) << c.Name;
        EXPECT_EQ(f.Page().Count(), count) << c.Name;
        EXPECT_EQ(f.C.W.History.Count(), snapshots) << c.Name;
    }
    // Nothing selected: nothing at all, not even the message.
    TFigure f;
    ID_TRANSLATE_AXEClick(f.C.Context);
    EXPECT_TRUE(f.C.W.Ui.Messages.isEmpty());
}

TEST(TransformCommands, RotatedCopies)
{
    TFigure f;
    TPage& page = f.Page();
    // About a point: 30 degrees, factor 1, three copies of each of two points.
    f.Select({"A", "O", "C"});
    int count = page.Count();
    EXPECT_EQ(AddRotatedCopies(page, f.Objects["O"], 30, 1, 3), 6);
    EXPECT_EQ(f.ClassesFrom(count), QStringList(6, kRotate));
    auto* third = static_cast<TDPoint*>(page.Items(count + 2));
    page.Draw();
    EXPECT_NEAR(third->Position().x(), 0, 1e-5) << "A turned by 90 degrees";
    EXPECT_NEAR(third->Position().y(), 1, 1e-5);

    // An image with the same angle and factor is taken again.
    auto* a = static_cast<TDPoint*>(f.Objects["A"]);
    EXPECT_EQ(AddD2RotateObj(page, a, f.Objects["O"], 30, 1), page.Items(count));
    EXPECT_EQ(AddD2RotateObj(page, f.Objects["O"], f.Objects["O"], 30, 1), f.Objects["O"]);
    EXPECT_EQ(AddD2RotateObj(page, f.Objects["circle"], f.Objects["O"], 30, 1), nullptr);

    // A segment: its ends' images and a segment between them.
    f.Select({"BC"});
    count = page.Count();
    EXPECT_EQ(AddRotatedCopies(page, f.Objects["O"], 45, 0.5f, 1), 3);
    EXPECT_EQ(f.ClassesFrom(count), QStringList({kRotate, kRotate, kLine}));

    // About the axis: the point on the axis gets no copy; A's images at 90 and 180 degrees
    // are new, although A has an image at 90 degrees about O.
    f.Select({"Q", "A"});
    count = page.Count();
    EXPECT_EQ(AddRotatedCopies(page, f.Objects["axis"], 90, 1, 2), 2);

    // A mark that is gone turns nothing.
    f.Select({"A"});
    f.Objects["axis"]->SetSelected(true);
    page.DeleteSelected();
    f.Select({"C"});
    EXPECT_EQ(AddRotatedCopies(page, nullptr, 90, 1, 2), 0);
}

// What a rotation copies: about a point, the page's marked centre and what is no point,
// centre-radius circle or two-point segment stay; about a line, the line's own end points
// and the points built on it stay, as does anything but points and segments.
TEST(TransformCommands, RotatedCopiesTakeWhatTheCentreAllows)
{
    TFigure f;
    TPage& page = f.Page();
    f.MarkCenter();
    struct TCase {
        const char* Centre;
        std::vector<const char*> Selected;
        QStringList Added;
    };
    const TCase cases[] = {
        {"A", {"O", "B", "circle", "d"}, {kRotate}},
        {"axis", {"Y1", "Q", "A", "BC", "circle", "axis"}, {kRotate, kRotate, kRotate, kLine}},
    };
    for (const TCase& c : cases) {
        f.Select(c.Selected);
        const int count = page.Count();
        EXPECT_EQ(AddRotatedCopies(page, f.Objects[c.Centre], 60, 1, 1), c.Added.size())
            << c.Centre;
        EXPECT_EQ(f.ClassesFrom(count), c.Added) << c.Centre;
    }
}

TEST(TransformCommands, RotationMarks)
{
    TFigure f;
    EXPECT_EQ(RotationMark(f.C.Context, true), nullptr);
    EXPECT_EQ(RotationMark(f.C.Context, false), nullptr);
    f.MarkAxis();
    f.MarkCenter();
    f.Page().UnSelectALL();
    EXPECT_EQ(RotationMark(f.C.Context, true), nullptr);
    f.Select({"A"});
    EXPECT_EQ(RotationMark(f.C.Context, true), f.Objects["axis"]);
    EXPECT_EQ(RotationMark(f.C.Context, false), f.Objects["O"]);
    EXPECT_EQ(f.C.W.Ui.Messages,
              QStringList({U("先标识一条直线为轴"), U("先标识一点为中心"), U("未选定对象")}));
}

TEST(TransformCommands, TranslatedCopies)
{
    TFigure f;
    TPage& page = f.Page();
    // Following copies of two points, joined to them.
    int count = page.Count();
    EXPECT_EQ(AddTranslatedCopies(page, {f.Objects["A"], f.Objects["C"]}, 0, 4, 0, true, nullptr,
                                  nullptr),
              4);
    EXPECT_EQ(f.ClassesFrom(count),
              QStringList({U("TDPointTranslate"), kLine, U("TDPointTranslate"), kLine}));
    page.Draw();
    EXPECT_NEAR(static_cast<TDPoint*>(page.Items(count))->Position().y(), 4, 1e-5);
    // A segment's copy shares the copies of its ends made in the same command; a circle
    // through three points is not copied.
    count = page.Count();
    EXPECT_EQ(AddTranslatedCopies(page, {f.Objects["AB"], f.Objects["BC"], f.Objects["circle"]}, 1,
                                  0, 0, false, nullptr, nullptr),
              5);
    // Free copies of the selection, in page order.
    f.Select({"BC", "d"});
    count = page.Count();
    EXPECT_EQ(AddFreeCopies(page, 0, 0, 3, false), 3);
    EXPECT_EQ(f.ClassesFrom(count), QStringList({U("TDPoint"), U("TDPoint"), kLine}));
}

} // namespace
