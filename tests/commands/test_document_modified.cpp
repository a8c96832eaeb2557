// Every menu and popup command that changes what the page stores leaves the document
// modified, so closing the window asks to save the change: each row runs on a figure
// saved a moment before, with a selection of every kind of object and, for the popups,
// a point, a segment or a controller picked.

#include "commands/AnimationCommands.h"
#include "commands/AxisCommands.h"
#include "commands/ConstructionCommands.h"
#include "commands/EditCommands.h"
#include "commands/SolidCommands.h"
#include "commands/TransformCommands.h"
#include "document/History.h"
#include "objects/animation/AminateCtrl.h"
#include "objects/curves/Circle.h"
#include "objects/panels/Measure.h"
#include "objects/points/Line2P.h"
#include "objects/solids/Planes.h"
#include "support/HeadlessCommands.h"

#include <gtest/gtest.h>

namespace {

enum class TPicked { Point, Segment, Controller };

// Free points A (0,0), B (4,0), C (0,3); the segment AB, the circle about C through A,
// the plane ABC, a controller and the axes of a coordinate system.
struct TFigure {
    explicit TFigure(TPicked picked)
    {
        C.W.Doc.Newproject();
        TPage& page = C.W.Page;
        SetAxeKind(C.Context, TAxeKind::Numbers);
        A = Point(0, 0);
        B = Point(4, 0);
        Cp = Point(0, 3);
        AB = static_cast<TDLine2P*>(page.Add(new TDLine2P(&page, A, B)));
        Circle = page.Add(new TDCircle2P(&page, Cp, A));
        Plane = page.Add(new TDPlaneNPoint(&page, std::vector<TDPoint*>{A, B, Cp}));
        Ctrl = static_cast<TDAminateCtrl*>(page.Add(new TDAminateCtrl(&page)));
        Ctrl->SetLeft(100);
        Ctrl->SetTop(300);
        page.UpdateProperty();
        page.Draw();
        Pick(picked);
        page.UnSelectALL();
        for (TShapeObj* obj : std::vector<TShapeObj*>{A, B, AB, Circle, Plane, Ctrl})
            obj->SetSelected(true);
        C.W.History.Clear(QStringLiteral("图形"));
        C.W.Doc.Modified = false;
        C.Dialogs.Colors = {0x0000FF};
        C.Dialogs.Texts = {QStringLiteral("5")};
    }
    TDPoint* Point(double x, double y)
    {
        return static_cast<TDPoint*>(C.W.Page.Add(new TDPoint(&C.W.Page, x, y, 0)));
    }
    void Pick(TPicked picked)
    {
        int x = Ctrl->Left() + 100, y = Ctrl->Top() + 12;
        if (picked != TPicked::Controller) {
            // A point, or the middle of the segment.
            const TVector4f at = picked == TPicked::Point
                                     ? A->p->AbsolutePosition()
                                     : (A->p->AbsolutePosition() + B->p->AbsolutePosition()) / 2;
            ASSERT_TRUE(C.W.View.WordToScreen(at, x, y));
        }
        C.Mouse.MouseDown({x, y, Qt::RightButton, Qt::RightButton, {}, {}});
        C.Mouse.MouseUp({x, y, Qt::RightButton, {}, {}, {}});
        ASSERT_NE(C.Mouse.MouseDownPickedObj(), nullptr);
    }

    THeadlessCommands C;
    TDPoint *A, *B, *Cp;
    TDLine2P* AB;
    TShapeObj *Circle, *Plane;
    TDAminateCtrl* Ctrl;
};

} // namespace

TEST(DocumentModified, EveryCommandThatChangesTheStoredPageMarksTheDocument)
{
    std::vector<const TCommandRows*> tables = EditCommandTables();
    tables.insert(tables.end(),
                  {&AminatePopupRows(), &TransactionMenuRows(), &PointPopupMarkRows(),
                   &LinePopupMarkRows(), &KeDuRows(), &AxeFontStepRows(), &AxeFontSizeRows()});
    const std::vector<const TCommandRow*> rows = RowsWithCommands(tables);
    QStringList unmarked;
    for (const TCommandRow* row : rows)
        for (TPicked picked : {TPicked::Point, TPicked::Segment, TPicked::Controller}) {
            TFigure f(picked);
            const QByteArray before = f.C.W.Page.SavePageToString();
            row->Handler(f.C.Context);
            if (f.C.W.Page.SavePageToString() != before && !f.C.W.Doc.Modified &&
                !unmarked.contains(QLatin1String(row->Name)))
                unmarked << QLatin1String(row->Name);
        }
    EXPECT_TRUE(unmarked.isEmpty())
        << "changed the page, left the document unmodified: " << unmarked.join(u' ').toStdString();
}
