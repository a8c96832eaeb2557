// The edit and style commands on a headless page: every command on an empty selection
// (nothing changes), the commands on a fitting selection, undo and redo around delete,
// clear all and "转为自由点", and the property table.

#include "commands/EditCommands.h"
#include "document/History.h"
#include "model/ViewScene.h"
#include "objects/animation/Button.h"
#include "objects/constructions/ConstructedPoints.h"
#include "objects/curves/Axes.h"
#include "objects/curves/Circle.h"
#include "objects/curves/Curve.h"
#include "objects/panels/Caculate.h"
#include "objects/pictures/Picture.h"
#include "objects/points/Line2P.h"
#include "objects/points/TextOnObj.h"
#include "objects/solids/Planes.h"
#include "support/HeadlessCommands.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <map>

namespace {

// Free points A (0,0), B (4,0), C (0,3); the segment AB, its midpoint M, the segment CM
// built on M, the foot F of C on AB, the plane ABC and a 4 x 4 picture.
struct TFigure {
    TFigure()
    {
        // The figure is added in the order A, B, C, AB, M, CM, plane, picture, eight objects in
        // all, which the tests check as Count() == 8 and which fixes each object's index.
        C.W.Doc.Newproject();
        TPage& page = C.W.Page;
        A = Point("A", 0, 0);
        B = Point("B", 4, 0);
        Cp = Point("C", 0, 3);
        AB = static_cast<TDLine2P*>(page.Add(new TDLine2P(&page, A, B)));
        // M is the point at parameter 0.5 on AB, a constructed point that depends on AB and so on
        // A and B.
        M = static_cast<TDPoint*>(page.Add(new TDPointMiddle(&page, AB, 0.5)));
        M->SetText(QStringLiteral("M"));
        CM = static_cast<TDLine2P*>(page.Add(new TDLine2P(&page, Cp, M)));
        Plane = static_cast<TDPlaneNPoint*>(
            page.Add(new TDPlaneNPoint(&page, std::vector<TDPoint*>{A, B, Cp})));
        QImage image(4, 4, QImage::Format_RGB888);
        image.fill(Qt::blue);
        // The 4 x 4 picture sits at (300, 300), so a click at (301, 301) falls on it.
        Img = static_cast<TDImg*>(page.Add(new TDImg(&page, 300, 300, image)));
        // Properties are updated and the page drawn before any test maps a point to a pixel, and
        // nothing starts selected.
        page.UpdateProperty();
        page.Draw();
        page.UnSelectALL();
    }
    TDPoint* Point(const char* name, double x, double y)
    {
        // Each point is free, at z 0, and carries the given name as its text.
        auto* p = static_cast<TDPoint*>(C.W.Page.Add(new TDPoint(&C.W.Page, x, y, 0)));
        p->SetText(QString::fromUtf8(name));
        return p;
    }
    // A left click on the point's pixel with the select tool: it is picked and selected.
    void Pick(TDPoint* point)
    {
        int x = 0, y = 0;
        // WordToScreen fails the test if the point has no pixel on the view.
        ASSERT_TRUE(C.W.View.WordToScreen(point->p->AbsolutePosition(), x, y));
        C.Mouse.MouseDown({x, y, Qt::LeftButton, Qt::LeftButton, {}, {}});
        C.Mouse.MouseUp({x, y, Qt::LeftButton, {}, {}, {}});
        ASSERT_EQ(C.Mouse.MouseDownPickedObj(), point);
    }
    // The saved page text is what tests compare before and after a command to tell whether
    // anything stored changed.
    QByteArray PageText() { return C.W.Page.SavePageToString(); }

    THeadlessCommands C;
    TDPoint *A, *B, *Cp, *M;
    TDLine2P *AB, *CM;
    TDPlaneNPoint* Plane;
    TDImg* Img;
};

// Every row with a command, of every table of the edit commands.
std::vector<const TCommandRow*> AllRows()
{
    // RowsWithCommands gathers every row that has a command across all the edit tables.
    return RowsWithCommands(EditCommandTables());
}

// A linear search by Name; a name that matches no row throws invalid_argument carrying the name,
// so a mistyped row fails the test.
const TCommandRow& Row(const char* name)
{
    for (const TCommandRow* row : AllRows())
        if (qstrcmp(row->Name, name) == 0)
            return *row;
    throw std::invalid_argument(name);
}

} // namespace

TEST(EditCommands, WithNothingSelectedOrPickedNoCommandChangesThePage)
{
    // These act on the whole page when nothing is selected (undo steps back over the
    // figure's own snapshots).
    const QStringList wholePage = {"ID_VIEW_HidePoint", "N155",         "LineHidN",     "LineDotN",
                                   "LineSolidN",        "ID_EDIT_Undo", "N_POPUP_UNDO", "PasteN"};
    // Each row gets a fresh figure, so no row's effect carries over into the next.
    for (const TCommandRow* row : AllRows()) {
        if (wholePage.contains(QLatin1String(row->Name)))
            continue;
        SCOPED_TRACE(row->Name);
        TFigure f;
        const QByteArray before = f.PageText();
        // The snapshot count before the command shows that an idle command records no history
        // step.
        const int snapshots = f.C.W.History.Count();
        row->Handler(f.C.Context);
        EXPECT_EQ(f.PageText(), before);
        // Eight is the figure's own object count; nothing may be added or removed.
        EXPECT_EQ(f.C.W.Page.Count(), 8);
        EXPECT_EQ(f.C.W.History.Count(), snapshots);
        EXPECT_TRUE(f.C.Dialogs.CurveDialogs.empty());
        EXPECT_TRUE(f.C.W.Ui.Messages.isEmpty());
    }
}

TEST(EditCommands, WithoutADocumentNothingRuns)
{
    // With the document freed, every row and the direct calls below must return without acting,
    // and AddPicture returns null instead of a picture.
    TFigure f;
    f.C.FreeDocument();
    for (const TCommandRow* row : AllRows())
        row->Handler(f.C.Context);
    DeleteObjectClick(f.C.Context);
    ChangeFontSize(f.C.Context, 1);
    SetPickedColor(f.C.Context, clRed, true);
    EXPECT_EQ(AddPicture(f.C.Context, QImage(2, 2, QImage::Format_RGB888), 0, 0), nullptr);
}

TEST(EditCommands, StyleCommandsOnTheSelection)
{
    struct TCase {
        const char* Row;
        std::function<void(TFigure&)> Check;
    };
    // Each case pairs a row with a check on the selection of A, AB and the plane. B stays
    // unselected, so HideSelectObjN can be shown to hide A and AB but leave B visible.
    const TCase cases[] = {
        {"Alpha100", [](TFigure& f) { EXPECT_NEAR(f.Plane->Alpha(), 0.01, 1e-12); }},
        {"PlaneAlpha100", [](TFigure& f) { EXPECT_DOUBLE_EQ(f.Plane->Alpha(), 0); }},
        {"ColorAlpha5", [](TFigure& f) { EXPECT_NEAR(f.Plane->Alpha(), 0.95, 1e-12); }},
        {"LineWidth3", [](TFigure& f) { EXPECT_DOUBLE_EQ(f.AB->PenWidth(), 3); }},
        {"N107", [](TFigure& f) { EXPECT_DOUBLE_EQ(f.AB->PenWidth(), 0.5); }},
        {"XueXianN", [](TFigure& f) { EXPECT_EQ(f.AB->PenStyle(), TPenStyle::psDash); }},
        {"LineSheXian2", [](TFigure& f) { EXPECT_EQ(f.AB->LineType(), "射线←"); }},
        {"LineArrow11", [](TFigure& f) { EXPECT_EQ(f.AB->LineType(), "箭头→"); }},
        {"PointSize15", [](TFigure& f) { EXPECT_EQ(f.A->PointSize(), 15); }},
        {"PointLargeN", [](TFigure& f) { EXPECT_EQ(f.A->PointSize(), 4); }},
        {"HideSelectObjN",
         [](TFigure& f) {
             EXPECT_FALSE(f.A->Visible());
             EXPECT_FALSE(f.AB->Visible());
             EXPECT_TRUE(f.B->Visible());
         }},
        {"ID_VIEW_HideWord", [](TFigure& f) { EXPECT_NE(f.A->ShowText(), f.B->ShowText()); }},
        {"LineSolidN", [](TFigure& f) { EXPECT_EQ(f.AB->ShowShelterLine(), "实线"); }},
        {"LineReverseN", [](TFigure& f) { EXPECT_EQ(f.AB->StarPoint(), f.B); }},
        {"PlaneReverseN", [](TFigure& f) { EXPECT_EQ(f.Plane->PointData, "2-1-0-"); }},
    };
    // A fresh figure per case keeps one style from affecting the next check.
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Row);
        TFigure f;
        // A point, a segment and a plane are selected, so each style command finds an object of
        // the kind it acts on.
        for (TShapeObj* obj : {static_cast<TShapeObj*>(f.A), static_cast<TShapeObj*>(f.AB),
                               static_cast<TShapeObj*>(f.Plane)})
            obj->SetSelected(true);
        Row(c.Row).Handler(f.C.Context);
        c.Check(f);
    }
}

TEST(EditCommands, EveryCommandThatChangesThePageMarksTheDocumentModified)
{
    struct TCommand {
        QString Name;
        TCommandHandler Run;
    };
    std::vector<TCommand> commands;
    // Every row is collected, and the two parameterised commands are added as lambdas, so all of
    // them run through the same loop.
    for (const TCommandRow* row : AllRows())
        commands.push_back({QLatin1String(row->Name), row->Handler});
    commands.push_back({"larger font", [](TCommandContext& c) { ChangeFontSize(c, 1); }});
    commands.push_back({"pen colour", [](TCommandContext& c) { SetPickedColor(c, clRed, true); }});
    // Counts the commands that changed the page with a selection; the bool adds one for each such
    // run.
    int changing = 0;
    for (const TCommand& command : commands) {
        // Each command runs twice: on the bare figure, and with A picked and AB, the plane and the
        // picture also selected.
        for (const bool selection : {false, true}) {
            SCOPED_TRACE(command.Name.toStdString() + (selection ? " on the selection" : ""));
            TFigure f;
            if (selection) {
                f.Pick(f.A);
                for (TShapeObj* obj : std::initializer_list<TShapeObj*>{f.AB, f.Plane, f.Img})
                    obj->SetSelected(true);
            }
            // The prepared colour and the Ok answer let commands that open a dialog go on and act.
            f.C.Dialogs.Colors = {clBlue};
            f.C.Dialogs.Ok = true;
            // Modified is reset after the figure is built, so only the command under test can set
            // it.
            f.C.W.Doc.Modified = false; // as saved
            const QByteArray before = f.PageText();
            command.Run(f.C.Context);
            // Any change to the page text must mark the document modified. On the bare figure an
            // unchanged page must leave it unmarked. With a selection and no change, Modified is
            // not checked.
            if (f.PageText() != before) {
                changing += selection;
                EXPECT_TRUE(f.C.W.Doc.Modified);
            } else if (!selection) {
                EXPECT_FALSE(f.C.W.Doc.Modified) << "nothing to act on, nothing changed";
            }
        }
    }
    EXPECT_GT(changing, 30) << "the selection fits most commands";
}

TEST(EditCommands, TransparencyRecordsItsSnapshotAndFontsScaleByATenth)
{
    TFigure f;
    f.Img->SetSelected(true);
    // A picture is half transparent from the start: 50% changes nothing and records nothing.
    const int notes = f.C.W.Ui.Notes.size();
    // The picture already has 50%, so Alpha50 adds no note.
    Row("Alpha50").Handler(f.C.Context);
    EXPECT_EQ(f.C.W.Ui.Notes.size(), notes);
    // Alpha30 gives an alpha of 0.7 and records the note "修改对象透明度".
    Row("Alpha30").Handler(f.C.Context);
    EXPECT_NEAR(f.Img->Alpha(), 0.7, 1e-12);
    EXPECT_EQ(f.C.W.Ui.Notes.back(), "修改对象透明度");

    // A tenth of 24 is 2.4, and 21.6 ends at 22. A tenth of 25 is 2.5, and 27.5 ends at 28. So the
    // scaled size is rounded to the nearest whole number, with a half going up.
    TFont font = f.Img->Font();
    font.Size = 24;
    f.Img->SetFont(font);
    ChangeFontSize(f.C.Context, -1);
    EXPECT_EQ(f.Img->Font().Size, 22);
    font.Size = 25;
    f.Img->SetFont(font);
    ChangeFontSize(f.C.Context, 1);
    EXPECT_EQ(f.Img->Font().Size, 28);
}

TEST(EditCommands, WholePageTogglesFollowTheFirstPoint)
{
    TFigure f;
    // With A hidden, the first toggle shows every point and the second hides every point, so the
    // toggle's direction follows the first point's state.
    f.A->SetVisible(false);
    Row("ID_VIEW_HidePoint").Handler(f.C.Context);
    for (TDPoint* p : {f.A, f.B, f.Cp, f.M})
        EXPECT_TRUE(p->Visible());
    Row("ID_VIEW_HidePoint").Handler(f.C.Context);
    for (TDPoint* p : {f.A, f.B, f.Cp, f.M})
        EXPECT_FALSE(p->Visible());
    // N8 makes A visible again after the toggle hid it.
    Row("N8").Handler(f.C.Context);
    EXPECT_TRUE(f.A->Visible());

    // N155 sets every point's label to the opposite of A's starting state, not flipping each point
    // on its own.
    const bool shown = f.A->ShowText();
    Row("N155").Handler(f.C.Context);
    for (TDPoint* p : {f.A, f.B, f.Cp, f.M})
        EXPECT_EQ(p->ShowText(), !shown);

    // The hidden-line style of every trace when nothing is selected.
    Row("LineHidN").Handler(f.C.Context);
    EXPECT_EQ(f.AB->ShowShelterLine(), "不显示");
    EXPECT_EQ(f.CM->ShowShelterLine(), "不显示");

    // N147 selects every object on the page.
    Row("N147").Handler(f.C.Context);
    EXPECT_EQ(f.C.W.Page.SelectedCount(), f.C.W.Page.Count());
}

TEST(EditCommands, ColoursOfThePickedObjectAndOther)
{
    TFigure f;
    // The picked point is coloured; false sets the brush colour and true the pen colour, as the
    // checks on A show.
    f.Pick(f.A);
    SetPickedColor(f.C.Context, clRed, false);
    EXPECT_EQ(f.A->BrushColor(), clRed);
    // "其它": the colour dialog; cancelled, nothing changes.
    SetPickedColor(f.C.Context, -1, false);
    EXPECT_EQ(f.A->BrushColor(), clRed);
    f.C.Dialogs.Colors = {clYellow};
    SetPickedColor(f.C.Context, -1, true);
    EXPECT_EQ(f.A->PenColor(), clYellow);

    // "填充颜色" on the selection.
    f.B->SetSelected(true);
    f.C.Dialogs.Colors = {clBlue};
    // N44 fills A, which is selected by the pick, and B with the dialog's blue. C, outside the
    // selection, keeps its clGreen brush.
    Row("N44").Handler(f.C.Context);
    EXPECT_EQ(f.A->BrushColor(), clBlue);
    EXPECT_EQ(f.B->BrushColor(), clBlue);
    EXPECT_EQ(f.Cp->BrushColor(), clGreen);
}

TEST(EditCommands, LabelToggleOfThePickedPointReachesTheSelection)
{
    TFigure f;
    f.B->SetSelected(true);
    f.B->SetShowText(true);
    f.A->SetShowText(true);
    // A's label is on, so N126 turns it off on A and on the selected B, while C, which is not
    // selected, keeps its label.
    f.Pick(f.A); // selects A too
    Row("N126").Handler(f.C.Context);
    EXPECT_FALSE(f.A->ShowText());
    EXPECT_FALSE(f.B->ShowText());
    EXPECT_TRUE(f.Cp->ShowText());
}

TEST(EditCommands, TailsFollowThePickedPointsFlags)
{
    TFigure f;
    f.Pick(f.A);
    // The first TailAsLineN sets the flag. Moving A then gives it a tail, the second TailAsLineN
    // clears the flag, and ClearTailN removes the tail.
    Row("TailAsLineN").Handler(f.C.Context);
    EXPECT_TRUE(f.A->DrawTailAsLine);
    f.A->SetPosition(TVector4f(0.5f, 0.5f, 0, 0));
    ASSERT_TRUE(f.A->Tail);
    Row("TailAsLineN").Handler(f.C.Context);
    EXPECT_FALSE(f.A->DrawTailAsLine);
    Row("ClearTailN").Handler(f.C.Context);
    EXPECT_EQ(f.A->Tail, nullptr);
}

TEST(EditCommands, DeleteTakesTheDependantsAndOneUndoBringsThemBack)
{
    TFigure f;
    f.Pick(f.A);
    // Deleting A takes AB, M, CM and the plane, which depend on it, so 8 becomes 3. The picked
    // pointer is cleared because its object is gone.
    DeleteObjectClick(f.C.Context);
    // A, AB, M, CM, the plane go; B, C and the picture stay.
    EXPECT_EQ(f.C.W.Page.Count(), 3);
    EXPECT_EQ(f.C.Mouse.MouseDownPickedObj(), nullptr);
    EXPECT_EQ(f.C.W.Ui.Notes.back(), "删除选中对象");
    // One undo restores all eight, so the whole deletion is a single history step, and redo
    // removes the five again.
    ID_EDIT_UndoClick(f.C.Context);
    EXPECT_EQ(f.C.W.Page.Count(), 8);
    ID_EDIT_REDOClick(f.C.Context);
    EXPECT_EQ(f.C.W.Page.Count(), 3);
}

// A point, then the first click of the circle tool: undo takes back that click only (its
// centre), and the next undo the point.
TEST(EditCommands, UndoWhileACircleWaitsForItsSecondClickTakesBackOnlyItsFirstClick)
{
    THeadlessCommands c;
    // An 800 x 600 viewport in 2D mode gives the pixel clicks below a place to land.
    c.W.View.SetViewportSize(800, 600);
    c.W.View.D2D3Switch(TD2D3ViewMode::vD2);
    c.W.Doc.Newproject();
    const auto click = [&c](int x, int y) {
        c.Mouse.MouseDown({.X = x, .Y = y, .Button = Qt::LeftButton, .Buttons = Qt::LeftButton});
        c.Mouse.MouseUp({.X = x, .Y = y, .Button = Qt::LeftButton});
    };
    c.Mouse.SetTools({.Tool = TMouseTool::Point});
    // The point tool adds a point at the click, which takes the name A.
    click(400, 300);
    ASSERT_EQ(c.W.Page.Count(), 1);
    c.Mouse.SetTools({.Tool = TMouseTool::Circle, .Circle = TCircleMode::CentreAndPoint});
    // The first click of the circle tool adds its centre as a second object, and the tool then
    // waits for its second click.
    click(508, 192);
    ASSERT_EQ(c.W.Page.Count(), 2);

    // Undo removes only the centre. The tool's pending first point becomes null, and backups stay
    // enabled, so the next undo can still step back.
    ID_EDIT_UndoClick(c.Context);
    ASSERT_EQ(c.W.Page.Count(), 1) << "the centre went, the point stays";
    EXPECT_EQ(c.W.Page.Items(0)->Text(), QStringLiteral("A"));
    EXPECT_EQ(c.Mouse.AddPoint1(), nullptr);
    EXPECT_TRUE(c.W.History.BackupEnable());

    ID_EDIT_UndoClick(c.Context);
    EXPECT_EQ(c.W.Page.Count(), 0) << "then the point";
}

TEST(EditCommands, ClearAllAsksAndOneUndoBringsEverythingBack)
{
    TFigure f;
    // Without Ok the question is asked and answered no, so all eight objects stay.
    ID_EDIT_CLEARClick(f.C.Context);
    EXPECT_EQ(f.C.Dialogs.Questions, QStringList{"清除对象: 确实要清除全部对象？"});
    EXPECT_EQ(f.C.W.Page.Count(), 8);
    f.C.Dialogs.Ok = true;
    // With Ok the page is emptied and marked modified. Undo brings back all eight in one step, and
    // redo empties it again.
    ID_EDIT_CLEARClick(f.C.Context);
    EXPECT_EQ(f.C.W.Page.Count(), 0);
    EXPECT_TRUE(f.C.W.Page.Modified);
    ID_EDIT_UndoClick(f.C.Context);
    EXPECT_EQ(f.C.W.Page.Count(), 8);
    ID_EDIT_REDOClick(f.C.Context);
    EXPECT_EQ(f.C.W.Page.Count(), 0);
}

TEST(EditCommands, ConvertToFreePointRepointsEveryReference)
{
    TFigure f;
    TPage& page = f.C.W.Page;
    // M's index, position and colour are recorded, M is made the centre mark, C is selected and M
    // picked, so every kind of reference to M can be checked after the conversion.
    const int index = f.M->Index();
    const TVector4f at = f.M->Position();
    f.M->SetBrushColor(clRed);
    page.Center.Reset(f.M);
    f.Cp->SetSelected(true);
    f.Pick(f.M);
    ConvertToFreePointNClick(f.C.Context);

    // The same index now holds a plain TDPoint with M's name, colour and position, and the page
    // still has eight objects.
    auto* m = dynamic_cast<TDPoint*>(page.Items(index));
    ASSERT_TRUE(m);
    EXPECT_STREQ(m->ClassName(), "TDPoint");
    EXPECT_EQ(m->Text(), "M");
    EXPECT_EQ(m->BrushColor(), clRed);
    EXPECT_EQ(m->Position(), at);
    EXPECT_EQ(page.Count(), 8);
    // The centre mark, the picked object and the second entry of SelectList all point to the new
    // point, and CM, the next item, now ends at it.
    EXPECT_EQ(page.Center.Get(), m);
    EXPECT_EQ(f.C.Mouse.MouseDownPickedObj(), m);
    ASSERT_EQ(page.SelectList.size(), 2u);
    EXPECT_EQ(page.SelectList[1], m);
    auto* cm = dynamic_cast<TDLine2P*>(page.Items(index + 1));
    ASSERT_TRUE(cm);
    EXPECT_EQ(cm->EndPoint(), m);
    EXPECT_EQ(f.C.W.Ui.Notes.back(), "转为自由点");

    // The free point moves on its own now, and the segment follows it.
    m->SetPosition(TVector4f(3, 3, 0, 0));
    page.Draw();
    EXPECT_EQ(cm->EndPoint()->Position(), TVector4f(3, 3, 0, 0));

    // Undo brings back the TDPointMiddle at the same index, and redo the free point.
    ID_EDIT_UndoClick(f.C.Context);
    EXPECT_STREQ(page.Items(index)->ClassName(), "TDPointMiddle");
    ID_EDIT_REDOClick(f.C.Context);
    EXPECT_STREQ(page.Items(index)->ClassName(), "TDPoint");
}

TEST(EditCommands, ConvertLeavesFreePointsFeetAndOrigins)
{
    TFigure f;
    TPage& page = f.C.W.Page;
    // A foot of C on AB and an axis system are added, then A, the foot and the axes are selected.
    auto* foot = static_cast<TDPoint*>(page.Add(new TDPointChuiZuToLine(&page, f.Cp, f.AB)));
    auto* axe = static_cast<TDAxe*>(page.Add(new TDAxe(&page)));
    page.UnSelectALL();
    for (TShapeObj* obj : {static_cast<TShapeObj*>(f.A), static_cast<TShapeObj*>(foot),
                           static_cast<TShapeObj*>(axe)})
        obj->SetSelected(true);
    const int snapshots = f.C.W.History.Count();
    const QByteArray before = f.PageText();
    // None of the three is converted: the page text and the snapshot count stay the same, and the
    // only message concerns the origin.
    ConvertToFreePointNClick(f.C.Context);
    EXPECT_EQ(f.C.W.Ui.Messages, QStringList{"坐标原点不能转为自由点"});
    EXPECT_EQ(f.PageText(), before);
    EXPECT_EQ(f.C.W.History.Count(), snapshots);
}

TEST(EditCommands, PicturesArePastedInsertedAndCopied)
{
    TFigure f;
    TPage& page = f.C.W.Page;
    QImage image(30, 20, QImage::Format_RGB888);
    image.fill(Qt::green);
    // AddPicture places the picture at (7, 9) with its own width. The figure already holds one
    // picture, and the new one is named 图片2.
    auto* img = dynamic_cast<TDImg*>(AddPicture(f.C.Context, image, 7, 9));
    ASSERT_TRUE(img);
    EXPECT_EQ(img->Left(), 7);
    EXPECT_EQ(img->Top(), 9);
    EXPECT_EQ(img->Width, 30);
    EXPECT_EQ(img->Text(), "图片2");

    // Copy: the selected picture is duplicated beside itself; a selection of none of
    // the copied kinds copies nothing.
    f.A->SetSelected(true);
    // With only A selected, no picture is added, so the count stays at two.
    CopyNClick(f.C.Context);
    EXPECT_EQ(page.ObjCount<TDImg>(), 2);
    img->SetSelected(true);
    // With the picture also selected, a third picture appears at Left 12, 5 to the right of the
    // original at 7, with the same 30 x 20 size.
    CopyNClick(f.C.Context);
    ASSERT_EQ(page.ObjCount<TDImg>(), 3);
    auto* copy = page.HasObj<TDImg>(3, false);
    EXPECT_EQ(copy->Left(), 12);
    EXPECT_EQ(copy->Picture().size(), QSize(30, 20));

    // Insert: the picture dialog; a file that does not exist, a damaged JPEG and a kind of
    // picture the program does not read add nothing and say why; a metafile, which is not
    // read, shows the placeholder.
    N6Click(f.C.Context);
    EXPECT_EQ(f.C.Dialogs.PictureDialogs, 1);
    QTemporaryDir dir;
    // Both files hold text, not picture data, so one is a damaged JPEG and the other a metafile.
    for (const char* name : {"damaged.jpg", "drawing.WMF"}) {
        QFile file(dir.filePath(QLatin1String(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a picture");
    }
    ASSERT_TRUE(image.save(dir.filePath(QStringLiteral("green.png"))));
    const struct {
        QString file;
        QString why;
    } refused[] = {
        {QStringLiteral("/nonexistent/picture.jpg"), NoPictureFileText()},
        {dir.filePath(QStringLiteral("damaged.jpg")), QStringLiteral("JPEG")},
        {dir.filePath(QStringLiteral("green.png")), UnreadablePictureKindText()},
    };
    // Each refused file leaves three pictures and exactly one message. The message starts with
    // "装载图象文件", the path and "出错:", and contains the reason. The PNG is a readable file but is
    // refused as a kind not read.
    for (const auto& r : refused) {
        SCOPED_TRACE(r.file.toStdString());
        f.C.W.Ui.Messages.clear();
        f.C.Dialogs.PictureNames = {r.file};
        N6Click(f.C.Context);
        EXPECT_EQ(page.ObjCount<TDImg>(), 3);
        ASSERT_EQ(f.C.W.Ui.Messages.size(), 1);
        EXPECT_TRUE(f.C.W.Ui.Messages[0].startsWith(QStringLiteral("装载图象文件") + r.file +
                                                    QStringLiteral("出错:")));
        EXPECT_TRUE(f.C.W.Ui.Messages[0].contains(r.why));
    }
    // The metafile is not read but still adds a picture, which carries the ErrorPicture
    // placeholder and is placed at (20, 20).
    f.C.Dialogs.PictureNames = {dir.filePath(QStringLiteral("drawing.WMF"))};
    N6Click(f.C.Context);
    ASSERT_EQ(page.ObjCount<TDImg>(), 4);
    auto* placeholder = page.HasObj<TDImg>(4, false);
    EXPECT_EQ(placeholder->Picture().size(), TDImg::ErrorPicture().size());
    EXPECT_EQ(placeholder->Left(), 20);
    EXPECT_EQ(placeholder->Top(), 20);
}

TEST(EditCommands, PropertyTableChoosesTheDialogByClass)
{
    TFigure f;
    TPage& page = f.C.W.Page;
    auto* circle2 = static_cast<TDCircle2P*>(page.Add(new TDCircle2P(&page, f.A, f.B)));
    auto* curve = static_cast<TD2Curve*>(page.Add(new TD2Curve(&page, QStringLiteral("x^2"))));
    auto* value = static_cast<TDCaculate*>(
        page.Add(new TDCaculate(&page, QStringLiteral("v"), QStringLiteral("1+1"), 2)));
    auto* button = static_cast<TShapeObj*>(page.Add(new TDButtonAminateCtrl(&page)));
    // The two labels attach text to a point and to a segment, and each chooses its own dialog
    // below.
    auto* pointLabel = new TDTextOnObj(f.A, false, QStringLiteral("A"), 0.5);
    auto* lineLabel = new TDTextOnObj(f.AB, false, QStringLiteral("AB"), 0.5);
    page.Add(pointLabel);
    page.Add(lineLabel);

    using D = TPropertyDialog;
    // The constructed M and the free A both map to the point dialog, the button to none, and a
    // null object to none.
    const std::vector<std::pair<TShapeObj*, D>> cases = {
        {circle2, D::CircleTwoPoint},
        {f.M, D::Point},
        {f.A, D::Point},
        {f.AB, D::LineStyle},
        {f.Plane, D::Plane},
        {f.Img, D::Picture},
        {curve, D::Curve},
        {value, D::Caculate},
        {button, D::None},
        {pointLabel, D::PointLabel},
        {lineLabel, D::Label},
        {nullptr, D::None},
    };
    for (const auto& [obj, dialog] : cases) {
        SCOPED_TRACE(obj ? obj->ClassName() : "null");
        EXPECT_EQ(PropertyDialogFor(obj).Dialog, dialog);
    }
    // The Object field is null for the segment but is the label itself for the point label.
    EXPECT_EQ(PropertyDialogFor(f.AB).Object, nullptr);
    EXPECT_EQ(PropertyDialogFor(pointLabel).Object, pointLabel);

    // The dialogs that exist open on the picked object; nothing is picked: nothing opens.
    ShowProperty(f.C.Context);
    EXPECT_TRUE(f.C.Dialogs.CurveDialogs.empty());
    value->UpdateProperty();
    // A click 3 pixels inside the value panel's corner picks it, and ShowProperty then opens the
    // computed-value dialog on that panel.
    const QPoint at(value->Left() + 3, value->Top() + 3);
    f.C.Mouse.MouseDown({at.x(), at.y(), Qt::LeftButton, Qt::LeftButton, {}, {}});
    f.C.Mouse.MouseUp({at.x(), at.y(), Qt::LeftButton, {}, {}, {}});
    ASSERT_EQ(f.C.Mouse.MouseDownPickedObj(), value);
    ShowProperty(f.C.Context);
    EXPECT_EQ(f.C.Dialogs.CaculateDialogs, std::vector<TDCaculate*>{value});

    // The click at (301, 301) falls on the picture at (300, 300), and N88 opens the picture edit
    // on it.
    f.C.Mouse.MouseDown({301, 301, Qt::LeftButton, Qt::LeftButton, {}, {}});
    f.C.Mouse.MouseUp({301, 301, Qt::LeftButton, {}, {}, {}});
    ASSERT_EQ(f.C.Mouse.MouseDownPickedObj(), f.Img);
    Row("N88").Handler(f.C.Context);
    EXPECT_EQ(f.C.Dialogs.PictureEdits, std::vector<TDImg*>{f.Img});
}

TEST(EditCommands, CopyOpensTheFreeCopiesOfTheMoveDialogForPointsLinesAndPlanes)
{
    // Points, lines and planes are copied through the move dialog; a selection that holds
    // a picture clones the picture instead; nothing selected opens nothing.
    struct TCase {
        const char* Name;
        std::function<std::vector<TShapeObj*>(TFigure&)> Selection;
        int Dialogs;
        int Pictures;
    };
    // Dialogs is the expected number of move dialogs opened for free copies, and Pictures the
    // expected picture count after copying. Any picture in the selection means it is cloned and no
    // dialog opens.
    const std::vector<TCase> cases{
        {"a point and a segment",
         [](TFigure& f) {
             return std::vector<TShapeObj*>{f.A, f.AB};
         },
         1, 1},
        {"a plane", [](TFigure& f) { return std::vector<TShapeObj*>{f.Plane}; }, 1, 1},
        {"a point and a picture",
         [](TFigure& f) {
             return std::vector<TShapeObj*>{f.A, f.Img};
         },
         0, 2},
        {"nothing", [](TFigure&) { return std::vector<TShapeObj*>{}; }, 0, 1},
    };
    // A fresh figure for each case keeps one copy from raising the next case's picture count.
    for (const TCase& t : cases) {
        SCOPED_TRACE(t.Name);
        TFigure f;
        for (TShapeObj* obj : t.Selection(f))
            obj->SetSelected(true);
        CopyNClick(f.C.Context);
        EXPECT_EQ(f.C.Dialogs.MoveFreeDialogs, t.Dialogs);
        EXPECT_EQ(f.C.W.Page.ObjCount<TDImg>(), t.Pictures);
    }
}
