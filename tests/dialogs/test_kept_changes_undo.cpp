// The controls of some dialogs act on their object at once: the picture's scale and
// mirroring, the plane's transparency, the solid's turn, the circle's fill, the line's mark,
// the font of a point, the spring's ends, the colour grid. (The font "编辑标签" gives the
// name label of a line is not stored with the page, so it makes no step.) Closing such a
// dialog without "确定" (Esc or the close box, which close the presenter with the window, or
// "取消") keeps what they did, as one undo step of its own: undo gives back the page as it
// was before the dialog, redo the page as the dialog left it. "确定" is still one step,
// however the window closes after it, and a dialog closed after no change records none,
// with "确定" too: a turn of the view before it is no step of the dialog's.

#include "dialogs/AppearanceDialogs.h"
#include "dialogs/CircleDialog.h"
#include "dialogs/PictureDialog.h"
#include "dialogs/PropertyDialogs.h"
#include "dialogs/SolidDialog.h"
#include "document/History.h"
#include "objects/constructions/ConstructedLines.h"
#include "objects/curves/Circle.h"
#include "objects/pictures/Picture.h"
#include "objects/points/Line2P.h"
#include "objects/points/Point.h"
#include "objects/solids/Planes.h"
#include "objects/solids/Solids.h"
#include "support/HeadlessDialogs.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// A page with an object for each of those dialogs, saved a moment ago after a first step of
// the user's own (a point added), so that an undo too many would show.
struct TLivePage : THeadlessDialogPage {
    TLivePage()
    {
        W.Doc.Newproject();
        A = Add<TDPoint>(0.0, 0.0, 0.0);
        A->SetText(QStringLiteral("A"));
        B = Add<TDPoint>(3.0, 0.0, 0.0);
        B->SetText(QStringLiteral("B"));
        C = Add<TDPoint>(0.0, 3.0, 0.0);
        C->SetText(QStringLiteral("C"));
        Segment = Add<TDLine2P>(A, B);
        Segment->SetShowText(true);
        Spring = Add<TDSpring>(B, C, 10, 0.5);
        D = Add<TDPoint>(0.0, 0.0, 2.0);
        Plane = Add<TDPlanePointLine>(D, Segment);
        Circle = Add<TDCircle1P>(A, 1.0);
        QImage image(40, 20, QImage::Format_RGB888);
        image.fill(Qt::cyan);
        Img = Add<TDImg>(100, 80, image);
        Cube = Add<TDCube>();
        Store();
        Add<TDPoint>(5.0, 5.0, 0.0);
    }
    // The objects again after an undo or redo, which reads the page anew.
    void Refind()
    {
        const TPage& p = W.Page;
        A = p.HasObj<TDPoint>(QStringLiteral("A"));
        B = p.HasObj<TDPoint>(QStringLiteral("B"));
        C = p.HasObj<TDPoint>(QStringLiteral("C"));
        D = p.HasObj<TDPoint>(4, false);
        Segment = p.HasObj<TDLine2P>(1, false);
        Spring = p.HasObj<TDSpring>(1, false);
        Plane = p.HasObj<TDPlanePointLine>(1, false);
        Circle = p.HasObj<TDCircle1P>(1, false);
        Img = p.HasObj<TDImg>(1, false);
        Cube = p.HasObj<TDCube>(1, false);
    }

    TDPoint *A, *B, *C, *D;
    TDLine2P* Segment;
    TDSpring* Spring;
    TDPlanePointLine* Plane;
    TDCircle1P* Circle;
    TDImg* Img;
    TDCube* Cube;
};

// How a dialog is closed without "确定".
enum class TClosing {
    Window, // Esc or the close box: the window closes, and its presenter with it
    Cancel, // "取消"
};

// A dialog opened on the page: Change is what its controls do at once, Ok its "确定".
struct TLiveDialog {
    virtual ~TLiveDialog() = default;
    virtual TDialogPresenter& Presenter() = 0;
    virtual void Change() = 0;
    virtual void Cancel() = 0;
    virtual void Ok() = 0;
    bool HasCancel = true;
};

template <class D>
struct TOpened : TLiveDialog {
    TOpened(TLivePage& f, std::function<void(D&)> open, std::function<void(D&)> change,
            std::function<void(D&)> ok)
        : Dialog(f.Services), FChange(std::move(change)), FOk(std::move(ok))
    {
        open(Dialog);
        if constexpr (!requires { Dialog.Cancel(); })
            HasCancel = false;
    }
    TDialogPresenter& Presenter() override { return Dialog; }
    void Change() override { FChange(Dialog); }
    void Cancel() override
    {
        if constexpr (requires { Dialog.Cancel(); })
            Dialog.Cancel();
    }
    void Ok() override { FOk(Dialog); }

    D Dialog;
    std::function<void(D&)> FChange, FOk;
};

struct TCase {
    const char* Name;
    QString Note; // of the step
    std::function<std::unique_ptr<TLiveDialog>(TLivePage&)> Open;
};

template <class D>
std::function<std::unique_ptr<TLiveDialog>(TLivePage&)>
Opening(std::function<void(D&, TLivePage&)> open, std::function<void(D&, TLivePage&)> change,
        std::function<void(D&)> ok)
{
    return [=](TLivePage& f) -> std::unique_ptr<TLiveDialog> {
        return std::make_unique<TOpened<D>>(
            f, [&f, open](D& d) { open(d, f); }, [&f, change](D& d) { change(d, f); }, ok);
    };
}

TFont Larger(TFont font)
{
    font.Size += 12;
    font.Bold = true;
    return font;
}

std::vector<TCase> Cases()
{
    using F = TLivePage;
    return {
        {"picture (图片编辑)", QStringLiteral("调整图片大小"),
         Opening<TPictureDialog>([](auto& d, F& f) { d.Show(f.Img); },
                                 [](auto& d, F&) {
                                     d.SetHorizontal(50);
                                     d.SetMirrorU(true);
                                 },
                                 [](auto& d) { d.Ok(); })},
        {"plane (调整平面显示)", QStringLiteral("修改平面"),
         Opening<TPlaneDialog>([](auto& d, F& f) { d.Show(f.Plane); },
                               [](auto& d, F&) {
                                   d.SetTransparency(QStringLiteral("70%"));
                                   d.SetColor(clRed);
                               },
                               [](auto& d) { d.Commit(); })},
        {"solid (绘制多面体)", QStringLiteral("修改多面体"),
         Opening<TSolidDialog>([](auto& d, F& f) { d.ShowSolid(f.Cube); },
                               [](auto& d, F&) {
                                   d.SetTurnAng(QStringLiteral("30"));
                                   d.SetRollAng(QStringLiteral("20"));
                               },
                               [](auto& d) { ASSERT_TRUE(d.Commit()); })},
        {"circle (编辑 + name)", QStringLiteral("修改圆") + QStringLiteral("%circle"),
         Opening<TCircleDialog>([](auto& d, F& f) { d.ShowCircle(f.Circle); },
                                [](auto& d, F&) { d.SetFill(true); },
                                [](auto& d) { ASSERT_TRUE(d.Commit(true)); })},
        {"line (编辑线条)", QStringLiteral("修改线条"),
         Opening<TTraceDialog>([](auto& d, F& f) { d.EditTrace(f.Segment); },
                               [](auto& d, F&) { d.SetShowMask(true); },
                               [](auto& d) { ASSERT_TRUE(d.Commit()); })},
        {"point (编辑点)", QStringLiteral("编辑点标签A"),
         Opening<TPointDialog>([](auto& d, F& f) { d.EditPoint(f.A); },
                               [](auto& d, F& f) { d.SetFont(Larger(f.A->Font())); },
                               [](auto& d) { ASSERT_TRUE(d.Commit()); })},
        {"spring (编辑弹簧)", QStringLiteral("编辑弹簧") + QStringLiteral("%spring"),
         Opening<TSpringDialog>([](auto& d, F& f) { d.EditSpring(f.Spring); },
                                [](auto& d, F& f) {
                                    f.A->SetSelected(true);
                                    d.BindStart();
                                },
                                [](auto& d) { ASSERT_TRUE(d.Commit()); })},
    };
}

// The note with the names of the page's objects put in.
QString Note(QString note, const TLivePage& f)
{
    return note.replace(QStringLiteral("%circle"), f.Circle->Text())
        .replace(QStringLiteral("%spring"), f.Spring->Text());
}

} // namespace

TEST(KeptChanges, ClosingWithoutOkKeepsTheChangesAsOneUndoStep)
{
    for (const TCase& c : Cases())
        for (const TClosing closing : {TClosing::Window, TClosing::Cancel}) {
            SCOPED_TRACE(std::string(c.Name) +
                         (closing == TClosing::Window ? ", Esc / close box" : ", 取消"));
            TLivePage f;
            const QString note = Note(c.Note, f);
            auto dialog = c.Open(f);
            if (closing == TClosing::Cancel && !dialog->HasCancel)
                continue;
            ASSERT_FALSE(dialog->Presenter().Closed());
            const QByteArray before = f.W.Page.SavePageToString();
            const int steps = f.W.History.Count();
            dialog->Change();
            const QByteArray changed = f.W.Page.SavePageToString();
            ASSERT_NE(changed, before) << "the control did not act at once";
            EXPECT_EQ(f.W.History.Count(), steps) << "a step before the dialog closed";

            if (closing == TClosing::Cancel)
                dialog->Cancel();
            dialog->Presenter().Close(); // the window closes
            EXPECT_TRUE(dialog->Presenter().Closed());
            EXPECT_EQ(f.W.Page.SavePageToString(), changed) << "the change was not kept";
            ASSERT_EQ(f.W.History.Count(), steps + 1);
            EXPECT_EQ(f.W.Ui.Notes.last(), note);

            f.W.History.Restore(-1);
            EXPECT_EQ(f.W.Page.SavePageToString(), before) << "undo";
            EXPECT_TRUE(f.W.History.CanUndo()) << "the step before the dialog was lost";
            f.W.History.Restore(+1);
            EXPECT_EQ(f.W.Page.SavePageToString(), changed) << "redo";
            EXPECT_FALSE(f.W.History.CanRedo());
        }
}

TEST(KeptChanges, OkIsOneStepAndClosingAfterNoChangeIsNone)
{
    for (const TCase& c : Cases()) {
        SCOPED_TRACE(c.Name);
        {
            SCOPED_TRACE("确定");
            TLivePage f;
            auto dialog = c.Open(f);
            const QByteArray before = f.W.Page.SavePageToString();
            const int steps = f.W.History.Count();
            dialog->Change();
            dialog->Ok();
            EXPECT_TRUE(dialog->Presenter().Closed());
            dialog->Presenter().Close(); // the window closes after it
            const QByteArray changed = f.W.Page.SavePageToString();
            EXPECT_EQ(f.W.History.Count(), steps + 1);
            f.W.History.Restore(-1);
            EXPECT_EQ(f.W.Page.SavePageToString(), before);
            f.W.History.Restore(+1);
            EXPECT_EQ(f.W.Page.SavePageToString(), changed);
        }
        for (const TClosing closing : {TClosing::Window, TClosing::Cancel}) {
            SCOPED_TRACE(closing == TClosing::Window ? "no change, Esc / close box"
                                                     : "no change, 取消");
            TLivePage f;
            auto dialog = c.Open(f);
            const QByteArray before = f.W.Page.SavePageToString();
            const int steps = f.W.History.Count();
            f.W.Doc.Modified = false;
            if (closing == TClosing::Cancel)
                dialog->Cancel();
            dialog->Presenter().Close();
            EXPECT_EQ(f.W.History.Count(), steps);
            EXPECT_EQ(f.W.Page.SavePageToString(), before);
            EXPECT_FALSE(f.W.Doc.Modified);
        }
        {
            // The view turned before the dialog opened: "确定" on its fields as loaded holds
            // no step for the turn, and marks nothing.
            SCOPED_TRACE("no change, 确定 after a turn of the view");
            TLivePage f;
            f.W.Doc.Modified = false;
            f.W.Page.Modified = false;
            f.W.Page.xyzView = TVector4f(-4, -9, -7, 0);
            auto dialog = c.Open(f);
            const QByteArray before = f.W.Page.SavePageToString();
            const int steps = f.W.History.Count();
            dialog->Ok();
            EXPECT_TRUE(dialog->Presenter().Closed());
            dialog->Presenter().Close();
            EXPECT_EQ(f.W.History.Count(), steps) << "a step of nothing the dialog did";
            EXPECT_EQ(f.W.Page.SavePageToString(), before);
            EXPECT_FALSE(f.W.Doc.Modified);
            EXPECT_FALSE(f.W.Page.Modified);
        }
    }
}

// A colour taken in the grid ("填充颜色", "文字颜色", "线条颜色") closes it and is one step,
// named by the command; "其它颜色" cancelled is none.
TEST(KeptChanges, TheColourGridsColourIsOneUndoStep)
{
    const struct {
        TColorTarget Target;
        const char* Note;
    } cases[] = {
        {TColorTarget::Brush, "填充颜色"},
        {TColorTarget::Font, "文字颜色"},
        {TColorTarget::Pen, "线条颜色"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Note);
        TLivePage f;
        f.A->SetSelected(true);
        f.Segment->SetSelected(true);
        const QByteArray before = f.W.Page.SavePageToString();
        const int steps = f.W.History.Count();
        TColorGrid grid(f.Services);
        grid.ShowColorForm(c.Target);
        grid.Take(clRed);
        EXPECT_TRUE(grid.Closed());
        const QByteArray changed = f.W.Page.SavePageToString();
        ASSERT_NE(changed, before);
        ASSERT_EQ(f.W.History.Count(), steps + 1);
        EXPECT_EQ(f.W.Ui.Notes.last(), QString::fromUtf8(c.Note));
        f.W.History.Restore(-1);
        EXPECT_EQ(f.W.Page.SavePageToString(), before);
        f.W.History.Restore(+1);
        EXPECT_EQ(f.W.Page.SavePageToString(), changed);

        TColorGrid other(f.Services);
        other.ShowColorForm(c.Target);
        other.Cancel();
        EXPECT_EQ(f.W.History.Count(), steps + 1);
    }
}

// Undo or redo taken while the dialog is still open (from the main window's menu, keys or
// tool bar) first records what its controls changed as a step of its own, as closing it
// would: undo then gives back the page as it was before the dialog, with the step before
// it (a point added) kept, and redo the page as the dialog left it. A redo finds nothing
// to redo after that step, as after any new step. The dialog closes once its object is
// gone, recording nothing more.
TEST(KeptChanges, UndoOrRedoWithTheDialogOpenKeepsItsChangesAsAStep)
{
    for (const TCase& c : Cases())
        for (const int direction : {-1, +1}) {
            SCOPED_TRACE(std::string(c.Name) + (direction < 0 ? ", 撤消" : ", 重做"));
            TLivePage f;
            if (direction > 0) {
                // Something to redo: a point added and taken back.
                f.Add<TDPoint>(6.0, 1.0, 0.0);
                f.W.History.Restore(-1);
                ASSERT_TRUE(f.W.History.CanRedo());
                f.Refind();
            }
            const int steps = f.W.History.Count();
            const QString note = Note(c.Note, f); // while its objects are there
            auto dialog = c.Open(f);
            const QByteArray before = f.W.Page.SavePageToString();
            dialog->Change();
            const QByteArray changed = f.W.Page.SavePageToString();
            ASSERT_NE(changed, before);

            f.W.History.Restore(direction);
            if (direction < 0) {
                EXPECT_EQ(f.W.Page.SavePageToString(), before) << "undo";
                EXPECT_TRUE(f.W.History.CanUndo()) << "the step before the dialog was lost";
                EXPECT_TRUE(f.W.History.CanRedo());
            } else {
                EXPECT_EQ(f.W.Page.SavePageToString(), changed) << "redo undid the dialog";
                EXPECT_FALSE(f.W.History.CanRedo());
            }
            EXPECT_EQ(f.W.Ui.Notes.last(), note);
            dialog->Presenter().Close(); // its window sees the object gone, or is closed
            const int recorded = f.W.History.Count();
            EXPECT_EQ(recorded, direction < 0 ? steps + 1 : steps) << "no step of its own";

            if (direction > 0)
                f.W.History.Restore(-1);
            EXPECT_EQ(f.W.Page.SavePageToString(), before);
            f.W.History.Restore(+1);
            EXPECT_EQ(f.W.Page.SavePageToString(), changed) << "the dialog's change was lost";
            EXPECT_FALSE(f.W.History.CanRedo());
            EXPECT_EQ(f.W.History.Count(), recorded);
        }
}

// Objects leaving the page while a dialog is open (its own object deleted, the page emptied)
// take nothing the dialog changed with them: it is a step before they go.
TEST(KeptChanges, ADeletionWhileTheDialogIsOpenKeepsItsChangesFirst)
{
    const struct {
        const char* Name;
        std::function<void(TLivePage&)> Delete;
    } deletions[] = {
        {"its object deleted",
         [](TLivePage& f) {
             f.W.Page.UnSelectALL();
             f.Img->SetSelected(true);
             f.W.Page.DeleteSelected();
             f.W.History.Backup(QStringLiteral("删除选中对象"), true);
         }},
        {"清除全部",
         [](TLivePage& f) {
             f.W.Page.DeleteALL();
             f.W.History.Backup(QStringLiteral("清除全部"), true);
         }},
    };
    for (const auto& d : deletions) {
        SCOPED_TRACE(d.Name);
        TLivePage f;
        const QByteArray before = f.W.Page.SavePageToString();
        TPictureDialog dialog(f.Services);
        dialog.Show(f.Img);
        dialog.SetHorizontal(50);
        const QByteArray changed = f.W.Page.SavePageToString();
        d.Delete(f);
        EXPECT_FALSE(dialog.Refresh()) << "the dialog stays open without its picture";
        f.W.History.Restore(-1);
        EXPECT_EQ(f.W.Page.SavePageToString(), changed) << "undo of the deletion";
        f.W.History.Restore(-1);
        EXPECT_EQ(f.W.Page.SavePageToString(), before);
    }
}

// While snapshots are off (a line waiting for its second point), closing the dialog records
// nothing; when the wait ends without the line (ResumeBackup), what it changed is one step of
// its own, under its note.
TEST(KeptChanges, AChangeKeptWhileSnapshotsAreOffIsAStepWhenTheyResume)
{
    TLivePage f;
    const QByteArray before = f.W.Page.SavePageToString();
    const int steps = f.W.History.Count();
    f.W.History.DisableBackup();
    TPictureDialog dialog(f.Services);
    dialog.Show(f.Img);
    dialog.SetHorizontal(50);
    dialog.Close();
    EXPECT_EQ(f.W.History.Count(), steps);
    const QByteArray changed = f.W.Page.SavePageToString();
    f.W.History.ResumeBackup(QString());
    EXPECT_TRUE(f.W.History.BackupEnable());
    ASSERT_EQ(f.W.History.Count(), steps + 1);
    EXPECT_EQ(f.W.Ui.Notes.last(), QStringLiteral("调整图片大小"));
    f.W.History.Restore(-1);
    EXPECT_EQ(f.W.Page.SavePageToString(), before);
    f.W.History.Restore(+1);
    EXPECT_EQ(f.W.Page.SavePageToString(), changed);
    f.W.History.ResumeBackup(QString());
    EXPECT_EQ(f.W.History.Count(), steps + 1) << "nothing changed: no step";
}

// A step recorded while the dialog is open (a point placed) holds its change too: closing the
// dialog, or an undo, then records nothing more, though something else changed meanwhile
// (the view zoomed, which is no step), and the undo takes back that step.
TEST(KeptChanges, AChangeThatALaterStepHoldsIsPendingNoMore)
{
    for (const bool undo : {false, true}) {
        SCOPED_TRACE(undo ? "撤消" : "closed");
        TLivePage f;
        const int points = f.W.Page.ObjCount<TDPoint>();
        TPictureDialog dialog(f.Services);
        dialog.Show(f.Img);
        dialog.SetHorizontal(50);
        f.Add<TDPoint>(6.0, 1.0, 0.0); // a step of its own
        ASSERT_FALSE(dialog.HasPendingChange());
        const int steps = f.W.History.Count();
        const QByteArray before = f.W.Page.SavePageToString();
        f.W.Page.View().Parts().GLCamera1->FocalLength *= 2;
        ASSERT_NE(f.W.Page.SavePageToString(), before) << "the zoom changed nothing stored";
        if (undo) {
            f.W.History.Restore(-1);
            EXPECT_EQ(f.W.Page.ObjCount<TDPoint>(), points) << "the undo kept the point";
        } else {
            dialog.Close();
        }
        EXPECT_EQ(f.W.History.Count(), steps) << "a step of the zoom alone";
    }
}

// Right after a document was opened or saved (the history holds its start alone), a change
// the dialog made is something to undo: 撤消 is enabled, and takes it back.
TEST(KeptChanges, AChangePendingOnAHistoryJustStartedCanBeUndone)
{
    TLivePage f;
    f.Store();
    ASSERT_FALSE(f.W.History.CanUndo());
    const QByteArray before = f.W.Page.SavePageToString();
    TPictureDialog dialog(f.Services);
    dialog.Show(f.Img);
    dialog.SetHorizontal(50);
    const QByteArray changed = f.W.Page.SavePageToString();
    EXPECT_TRUE(f.W.History.CanUndo());
    EXPECT_TRUE(f.W.Ui.CanUndo) << "the window was not told";
    f.W.History.Restore(-1);
    EXPECT_EQ(f.W.Page.SavePageToString(), before);
    f.W.History.Restore(+1);
    EXPECT_EQ(f.W.Page.SavePageToString(), changed);
}
