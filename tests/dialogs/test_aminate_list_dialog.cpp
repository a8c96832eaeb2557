/*
 * Exercises the animation list dialog and the view-animation dialog without a visible window,
 * against a page holding one animation controller. A fixture builds the page, takes a first
 * history snapshot, adds the controller, and offers helpers that add animations or variables bound
 * to it. Each test shows a dialog for that controller, drives it through its State fields and
 * action methods, then checks the rows, the objects' intervals, the page order, the modified flag
 * and the messages the headless window collected. The list tests also undo through History and
 * delete objects, to check that Refresh either rebinds the dialog or closes it.
 */
#include "dialogs/AminateListDialog.h"
#include "document/History.h"
#include "objects/animation/AminateMore.h"
#include "objects/points/Point.h"
#include "scene/GLCamera.h"
#include "support/HeadlessDialogs.h"
#include "support/TestObjects.h"

#include <gtest/gtest.h>

namespace {

// The snapshot is taken before the controller is added, so undoing back to it gives a page without
// the controller, which the last list test relies on.
struct TListFixture {
    TListFixture()
    {
        EnsureGuiApplication();
        W.History.Backup("start", true);
        Ctrl = new TDAminateCtrl(&W.Page);
        W.Page.Add(Ctrl);
    }

    // Adds an animation of type T, bound to the fixture's controller, with the interval [min,
    // max]; it is appended to the page, so animations keep their creation order among themselves.
    template <class T>
    T* Animation(double min, double max)
    {
        auto* a = new T(&W.Page);
        a->AminateCtrl.Reset(Ctrl);
        a->MinValue = min;
        a->MaxValue = max;
        W.Page.Add(a);
        return a;
    }
    // Adds a variable driven by the controller with the window [tmin, tmax]; the dialog lists it
    // beside the animations.
    TDVar* Var(double tmin, double tmax)
    {
        auto* v = new TDVar(&W.Page, Ctrl, "t");
        v->tMinValue = tmin;
        v->tMaxValue = tmax;
        W.Page.Add(v);
        return v;
    }
    // Collects the row objects in dialog order, so the whole row list can be compared with one
    // expected vector.
    std::vector<TShapeObj*> Rows(const TAminateListDialog& d) const
    {
        std::vector<TShapeObj*> rows;
        for (const TAminateListRow& r : d.State.Rows)
            rows.push_back(r.Obj.Get());
        return rows;
    }
    // Reads start and end the way the dialog does, so one check covers animations (MinValue,
    // MaxValue) and variables (tMinValue, tMaxValue).
    std::pair<double, double> Interval(const TShapeObj* obj) const
    {
        return TAminateListDialog::Interval(*obj);
    }
    // Yields an empty string when nothing was reported, so a comparison with an expected text
    // fails instead of reading from an empty list.
    QString LastMessage() const
    {
        return W.Ui.Messages.isEmpty() ? QString() : W.Ui.Messages.last();
    }

    // Holds the page, the history and the list of messages the dialogs show.
    THeadlessWindow W;
    // Declared after W, so it is constructed from a finished window.
    THeadlessDialogServices Services{W};
    TDAminateCtrl* Ctrl;
};

using P = std::pair<double, double>;

} // namespace

// A dialog with nothing bound has no rows and no selected row (-1); the animation of the second
// controller is left out of the later list.
TEST(AminateList, RowsAreTheControllersAnimationsAndVariablesInPageOrder)
{
    TListFixture f;
    TAminateListDialog empty(f.Services);
    empty.ShowListForm(f.Ctrl);
    EXPECT_TRUE(empty.State.Rows.empty());
    EXPECT_EQ(empty.State.Row, -1);

    auto* colour = f.Animation<TDAminateColor>(0, 0.3333333);
    auto* other = new TDAminateCtrl(&f.W.Page);
    f.W.Page.Add(other);
    auto* foreign = new TDAminateVisible(&f.W.Page);
    foreign->AminateCtrl.Reset(other);
    f.W.Page.Add(foreign);
    TDVar* var = f.Var(0.25, 0.75);
    TAminateListDialog d(f.Services);
    d.ShowListForm(f.Ctrl);
    // In page order: the variable stands behind the controller's visible animations.
    ASSERT_LT(var->Index(), colour->Index());
    EXPECT_EQ(f.Rows(d), (std::vector<TShapeObj*>{var, colour}));
    // The interval 0 to 0.3333333 is shown with four decimals, and the duration is end minus
    // start.
    EXPECT_EQ(d.State.Rows[1].Start, "0");
    EXPECT_EQ(d.State.Rows[1].End, "0.3333");
    EXPECT_EQ(d.State.Rows[1].Duration, "0.3333");
    EXPECT_EQ(d.State.Rows[0].Name, var->DisplayText());
    // Selecting the variable's row fills the edits with its window: start 0.25, end 0.75 and
    // duration 0.75 - 0.25 = 0.5.
    d.SelectRow(0);
    EXPECT_EQ(d.State.Edit1, "0.25");
    EXPECT_EQ(d.State.Edit2, "0.75");
    EXPECT_EQ(d.State.Edit3, "0.5");
}

TEST(AminateList, EditingStartAndEnd)
{
    TListFixture f;
    auto* move = f.Animation<TDAminateMove>(0.2, 0.5);
    TDVar* var = f.Var(0, 0.5);
    TAminateListDialog d(f.Services);
    d.ShowListForm(f.Ctrl);
    // Cleared, so the later check proves that the edit itself marks the page modified.
    f.W.Page.Modified = false;

    // The spin button raises the start and keeps the duration, so the end may pass 1.
    d.SelectRow(0);
    // 0.8 + 0.01 = 0.81 becomes the start; the kept duration 0.5 - 0.2 = 0.3 is added, giving an
    // end of 1.11.
    d.State.Edit1 = "0.8";
    d.ModifyStart(0.01);
    EXPECT_EQ(d.State.Edit1, "0.81");
    EXPECT_EQ(d.State.Edit2, "1.11");
    EXPECT_EQ(f.Interval(move), P(0.81, 0.81 + (0.5 - 0.2)));
    EXPECT_EQ(d.State.Rows[0].Start, "0.81");
    EXPECT_EQ(d.State.Rows[0].Duration, "0.3");
    EXPECT_TRUE(f.W.Page.Modified);
    // Below 0 is 0, above 1 is 1.
    d.State.Edit1 = "-3";
    d.ModifyStart(0);
    EXPECT_EQ(f.Interval(move).first, 0);
    d.State.Edit1 = "7";
    d.ModifyStart(0);
    EXPECT_EQ(f.Interval(move).first, 1);

    // An end below the start keeps the typed end without the step; a variable's window.
    d.SelectRow(1);
    // Here the end 0.7 lies above the start 0, so it takes the step: 0.7 + 0.01 = 0.71.
    d.State.Edit2 = "0.7";
    d.ModifyEnd(0.01);
    EXPECT_EQ(f.Interval(var), P(0, 0.71));
    // The start moves to 0.5, and the kept duration 0.71 puts the end at 1.21, past 1, as with the
    // animation.
    d.State.Edit1 = "0.5";
    d.ModifyStart(0);
    EXPECT_EQ(var->tMinValue, 0.5);
    EXPECT_EQ(var->tMaxValue, 1.21);
    // 0.5 - 0.01 = 0.49 would fall below the start 0.5, so the typed 0.5 is kept and the duration
    // becomes 0.
    d.State.Edit2 = "0.5";
    d.ModifyEnd(-0.01);
    EXPECT_EQ(var->tMaxValue, 0.5);
    EXPECT_EQ(d.State.Rows[1].Duration, "0");

    // A text that is no number changes nothing more.
    d.State.Edit2 = "abc";
    d.ModifyEnd(0);
    EXPECT_EQ(f.LastMessage(), "“abc”不是有效的数值");
    EXPECT_EQ(var->tMaxValue, 0.5);
}

TEST(AminateList, BatchOperationsOverTheSelectedRows)
{
    TListFixture f;
    // The lengths differ so that each batch result can be traced: a 0.2, b 0.1, c 0.05, d4 0.05.
    auto* a = f.Animation<TDAminateColor>(0.1, 0.3);
    auto* b = f.Animation<TDAminateMove>(0.5, 0.6);
    auto* c = f.Animation<TDAminateVisible>(0.7, 0.75);
    auto* d4 = f.Animation<TDAminateColor>(0.0, 0.05);
    TAminateListDialog d(f.Services);
    d.ShowListForm(f.Ctrl);
    ASSERT_EQ(d.State.Rows.size(), 4u);

    // "之后": end to end, each as long as the one before; a show/hide animation runs to 1.
    d.SelectRow(0);
    // b starts where a ends, at 0.3, and takes a's length 0.2.
    d.SelectRange(0, 1);
    d.After();
    EXPECT_EQ(f.Interval(b), P(0.3, 0.3 + 0.2));
    // c follows b at 0.5 and, as a show/hide animation, ends at 1; d4 starts at c's end 1 and
    // takes c's length 0.5, ending at 1.5.
    d.SelectRange(1, 3);
    d.After();
    EXPECT_EQ(f.Interval(c), P(0.5, 1));
    EXPECT_EQ(f.Interval(d4), P(1, 1.5));
    EXPECT_EQ(d.State.Rows[3].Start, "1");

    // "同时": the top row's interval, 1 as the end of a show/hide animation.
    d.SelectRange(3, 0);
    d.SameTime();
    EXPECT_EQ(f.Interval(b), P(0.1, 0.3));
    EXPECT_EQ(f.Interval(c), P(0.1, 1));
    EXPECT_EQ(f.Interval(d4), P(0.1, 0.3));
    EXPECT_EQ(d.State.Rows[2].End, "1");

    // "起点错位": each starts the offset before the end of the one above.
    d.State.EditCuowei = "0.05";
    d.SelectRange(0, 1);
    d.Stagger();
    EXPECT_DOUBLE_EQ(f.Interval(b).first, 0.25);
    EXPECT_DOUBLE_EQ(f.Interval(b).second, 0.45);

    // "批量设置时长".
    d.State.Edit3 = "";
    d.SetTime();
    EXPECT_EQ(f.LastMessage(), "输入时长");
    d.State.Edit3 = "0.25";
    // Each selected row keeps its start and ends 0.25 later; the show/hide row c, starting at 0.1,
    // now ends at 0.35 rather than at 1.
    d.SelectRange(0, 3);
    d.SetTime();
    for (TShapeObj* obj : {(TShapeObj*)a, (TShapeObj*)b, (TShapeObj*)c, (TShapeObj*)d4})
        EXPECT_DOUBLE_EQ(f.Interval(obj).second - f.Interval(obj).first, 0.25);
    EXPECT_EQ(d.State.Rows[2].Duration, "0.25");
    EXPECT_EQ(d.State.Rows[2].End, "0.35");
}

TEST(AminateList, ReorderingExchangesThePlacesInThePageList)
{
    TListFixture f;
    // Starts 0.5, 0.2 and 0.2 in page order, so sorting must move a and meets a tie between b and
    // c.
    auto* a = f.Animation<TDAminateColor>(0.5, 0.6);
    auto* b = f.Animation<TDAminateMove>(0.2, 0.3);
    auto* c = f.Animation<TDAminateColor>(0.2, 0.4);
    TAminateListDialog d(f.Services);
    d.ShowListForm(f.Ctrl);
    // The page slots before sorting; the sorted objects are put into these same slots rather than
    // appended.
    const int ia = a->Index(), ib = b->Index(), ic = c->Index();
    f.W.Page.Modified = false;

    d.SortByTime();
    // Equal starts keep their order.
    EXPECT_EQ(f.Rows(d), (std::vector<TShapeObj*>{b, c, a}));
    EXPECT_EQ(b->Index(), ia);
    EXPECT_EQ(c->Index(), ib);
    EXPECT_EQ(a->Index(), ic);
    EXPECT_EQ(f.W.Page.Items(ia), b);
    EXPECT_TRUE(f.W.Page.Modified);

    d.SelectRow(0);
    d.MoveUp(); // the first row stays
    EXPECT_EQ(f.Rows(d), (std::vector<TShapeObj*>{b, c, a}));
    // Rows 0 and 1 are swapped in the page too: c takes b's slot, which was a's original slot ia,
    // and the selection follows to row 1.
    d.MoveDown();
    EXPECT_EQ(f.Rows(d), (std::vector<TShapeObj*>{c, b, a}));
    EXPECT_EQ(d.State.Row, 1);
    EXPECT_EQ(f.W.Page.Items(ia), c);
    // From row 2, MoveUp swaps rows 1 and 2, giving c, a, b, with the selection again on row 1.
    d.SelectRow(2);
    d.MoveDown(); // the last row stays
    d.MoveUp();
    EXPECT_EQ(f.Rows(d), (std::vector<TShapeObj*>{c, a, b}));
    EXPECT_EQ(d.State.Row, 1);
    // The list is what the page says.
    d.updateData();
    EXPECT_EQ(f.Rows(d), (std::vector<TShapeObj*>{c, a, b}));
}

TEST(AminateList, FollowsUndoDeletionAndAPageWithoutItsController)
{
    TListFixture f;
    f.Animation<TDAminateColor>(0, 0.5);
    f.Animation<TDAminateColor>(0.5, 1);
    TAminateListDialog d(f.Services);
    d.ShowListForm(f.Ctrl);
    d.SelectRow(1);
    // Added after the dialog was shown; Refresh reads the page again and picks it up.
    f.Animation<TDAminateColor>(0.2, 1);
    ASSERT_TRUE(d.Refresh());
    EXPECT_EQ(d.State.Rows.size(), 3u);

    // Undo reads the page again and takes a row away: the list binds to the controller
    // read back and shows the two rows that are left.
    d.SelectRow(2);
    f.W.History.Restore(-1);
    ASSERT_TRUE(d.Refresh());
    EXPECT_NE(d.AminateCtrl(), nullptr);
    ASSERT_EQ(d.State.Rows.size(), 2u);
    EXPECT_EQ(d.State.Row, 1);
    for (const TAminateListRow& r : d.State.Rows)
        EXPECT_NE(r.Obj.Get(), nullptr);
    d.State.Edit1 = "0.1";
    d.ModifyStart(0); // works on the page read back
    EXPECT_EQ(dynamic_cast<TDAminate*>(d.State.Rows[1].Obj.Get())->MinValue, 0.1);

    // A row's object deleted: the rows follow.
    f.W.Page.UnSelectALL();
    // The row's object is selected through the page item at its index, then deleted as a user
    // would delete it.
    f.W.Page.Items(d.State.Rows[0].Obj->Index())->SetSelected(true);
    f.W.Page.DeleteSelected();
    ASSERT_TRUE(d.Refresh());
    EXPECT_EQ(d.State.Rows.size(), 1u);

    // Back before the controller existed: the list closes.
    while (f.W.History.CanUndo())
        f.W.History.Restore(-1);
    // Refresh returns false once the controller cannot be found, and the dialog is closed.
    EXPECT_FALSE(d.Refresh());
    EXPECT_TRUE(d.Closed());
}

TEST(AminateList, OkTellsWhenTheControllerIsGone)
{
    TListFixture f;
    TAminateListDialog d(f.Services);
    d.ShowListForm(f.Ctrl);
    // With the controller still on the page, OK closes without any message.
    d.Ok();
    EXPECT_TRUE(d.Closed());
    EXPECT_TRUE(f.W.Ui.Messages.isEmpty());

    TAminateListDialog gone(f.Services);
    gone.ShowListForm(f.Ctrl);
    // The controller is deleted after the dialog was shown; OK then shows the controller prompt
    // and still closes.
    f.Ctrl->SetSelected(true);
    f.W.Page.DeleteSelected();
    gone.Ok();
    EXPECT_EQ(f.LastMessage(), "请在画板中选择动画控制器");
    EXPECT_TRUE(gone.Closed());
}

// --- the view-animation window

TEST(AminateGlobal, ChecksPicksAndCommit)
{
    // A new view animation starts with the interval 0 to 1 and no controller; a point picked on
    // the page is not taken as the controller.
    TListFixture f;
    auto* point = new TDPoint(&f.W.Page, 1.0, 1.0, 0.0);
    f.W.Page.Add(point);
    TAminateGlobalDialog d(f.Services);
    d.Show(nullptr);
    EXPECT_EQ(d.CtrlText(), "在画板中选择或新增动画控制器");
    EXPECT_EQ(d.State.EditMin, "0");
    EXPECT_EQ(d.State.EditMax, "1");
    d.SetSelectObj(point);
    EXPECT_EQ(d.CtrlText(), "在画板中选择或新增动画控制器");
    const struct {
        const char* min;
        const char* max;
        const char* ang;
        bool ctrl;
        const char* message;
    } cases[] = {
        {"0", "", "30", true, "请输入最大值"},
        {"", "1", "30", true, "请输入起始值"},
        {"0", "1", "30", false, "请在画板中选择动画控制器"},
        {"0", "1", "x", true, "“x”不是有效的数值"},
    };
    const int count = f.W.Page.Count();
    // Each case uses a fresh dialog, so the message belongs to that case alone, and a refused
    // commit adds no object.
    for (const auto& c : cases) {
        TAminateGlobalDialog g(f.Services);
        g.Show(nullptr);
        if (c.ctrl)
            g.SetSelectObj(f.Ctrl);
        g.State.EditMin = QString::fromUtf8(c.min);
        g.State.EditMax = QString::fromUtf8(c.max);
        g.State.EditAng = QString::fromUtf8(c.ang);
        EXPECT_FALSE(g.Commit());
        EXPECT_EQ(f.LastMessage(), QString::fromUtf8(c.message));
        EXPECT_EQ(f.W.Page.Count(), count);
    }
    d.SetSelectObj(f.Ctrl);
    EXPECT_EQ(d.CtrlText(), f.Ctrl->Text());
    // Direction 4 is stored as the rotate type checked below, and the angle 50 becomes MaxAng; the
    // display text begins with text built from the type and the angle.
    d.State.Direction = 4;
    d.State.EditAng = "50";
    d.State.EditMin = "0.2";
    ASSERT_TRUE(d.Commit());
    EXPECT_TRUE(d.Closed());
    TDAminateGlobal* global = nullptr;
    // The committed animation is found by scanning the page, since Commit reports only success.
    for (TShapeObj* obj : f.W.Page.Objects())
        if (auto* g = dynamic_cast<TDAminateGlobal*>(obj))
            global = g;
    ASSERT_NE(global, nullptr);
    EXPECT_EQ(global->RotateType, "放大");
    EXPECT_EQ(global->MaxAng, 50);
    EXPECT_EQ(global->MinValue, 0.2);
    EXPECT_TRUE(global->DisplayText().startsWith("全局放大50%"));

    // Reopening reads type, angle, start and controller back into the fields; committing with
    // another direction changes the same object.
    TAminateGlobalDialog edit(f.Services);
    edit.Show(global);
    EXPECT_EQ(edit.State.Direction, 4);
    EXPECT_EQ(edit.State.EditAng, "50");
    EXPECT_EQ(edit.State.EditMin, "0.2");
    EXPECT_EQ(edit.CtrlText(), f.Ctrl->Text());
    edit.State.Direction = 1;
    ASSERT_TRUE(edit.Commit());
    EXPECT_EQ(global->RotateType, "右");
}

TEST(AminateGlobal, AViewAnimationPlayedForwardAndBackReturnsTheViewExactly)
{
    TListFixture f;
    // The view animation acts on the 3D scene, so the view is switched to 3D z-up and the page
    // marked 3D before anything is played.
    f.W.View.D2D3Switch(TD2D3ViewMode::vD3zUp);
    f.W.Page.D2D3 = 3;
    TViewScene& parts = f.W.View.Parts();
    // The dummies' absolute matrices and the camera's scene scale before any animation runs: the
    // state the view must return to.
    const TMatrix4f jin = parts.GLDummyJin->AbsoluteMatrix();
    const TMatrix4f wei = parts.GLDummyWei->AbsoluteMatrix();
    const float scale = parts.GLCamera1->SceneScale;
    // Three view animations of 40 on one controller, with directions 0, 2 and 4, so several
    // effects are stacked.
    for (int direction : {0, 2, 4}) {
        TAminateGlobalDialog d(f.Services);
        d.Show(nullptr);
        d.SetSelectObj(f.Ctrl);
        d.State.Direction = direction;
        d.State.EditAng = "40";
        ASSERT_TRUE(d.Commit());
    }
    // Forward in steps of 0.07 up to 0.98, then exactly 1; the backward pass uses steps of 0.11,
    // so the two passes visit different values and the final check holds only if the view follows
    // the current value.
    for (double v = 0; v <= 1.0; v += 0.07) {
        f.Ctrl->value = v;
        f.W.Page.Draw();
    }
    f.Ctrl->value = 1;
    f.W.Page.Draw();
    // At value 1 the scale has changed, so the return checked below is not met trivially.
    EXPECT_NE(parts.GLCamera1->SceneScale, scale);
    for (double v = 1; v >= 0; v -= 0.11) {
        f.Ctrl->value = v;
        f.W.Page.Draw();
    }
    f.Ctrl->value = 0;
    f.W.Page.Draw();
    EXPECT_EQ(parts.GLCamera1->SceneScale, scale);
    // Only the product of the two dummies' matrices is compared, element by element within 1e-5,
    // while the scale must come back exactly.
    const TMatrix4f diff =
        parts.GLDummyJin->AbsoluteMatrix() * parts.GLDummyWei->AbsoluteMatrix() - jin * wei;
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(diff.constData()[i], 0, 1e-5);
}
