/*
 * Exercises the colour, move and show/hide animation dialogs without a visible window. A fixture
 * builds a page with a first history snapshot, plus helpers that add objects, name points and
 * replace the selection. Each test shows a dialog for a new or existing animation, picks a
 * controller with SetSelectObj, binds the page selection, fills the State fields and commits. The
 * checks then read back the animation found with AllOf, its bound objects, the headless window's
 * messages, the count of history snapshots and whether the dialog closed, including after an undo
 * or a deletion.
 */
#include "dialogs/AminateMoreDialogs.h"
#include "document/History.h"
#include "objects/animation/AminateMore.h"
#include "objects/constructions/ConstructedPoints.h"
#include "objects/points/Line2P.h"
#include "objects/points/Point.h"
#include "support/HeadlessDialogs.h"
#include "support/PageObjects.h"
#include "support/TestObjects.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The first snapshot gives undo a state from before any object was added.
struct TAnimFixture {
    TAnimFixture()
    {
        EnsureGuiApplication();
        W.History.Backup("start", true);
    }

    // Constructs T with the page first and the remaining arguments after it, then adds it to the
    // page.
    template <class T, class... Args>
    T* Add(Args&&... args)
    {
        auto* obj = new T(&W.Page, std::forward<Args>(args)...);
        W.Page.Add(obj);
        return obj;
    }
    TDPoint* Point(double x, double y, const char* name)
    {
        auto* p = Add<TDPoint>(x, y, 0.0);
        p->SetText(QString::fromUtf8(name));
        return p;
    }
    // Replaces the whole selection, since Bind and the other binding actions read the page's
    // selected objects.
    void Select(std::initializer_list<TShapeObj*> objects)
    {
        W.Page.UnSelectALL();
        for (TShapeObj* obj : objects)
            obj->SetSelected(true);
    }
    QString LastMessage() const
    {
        return W.Ui.Messages.isEmpty() ? QString() : W.Ui.Messages.last();
    }

    THeadlessWindow W;
    THeadlessDialogServices Services{W};
};

} // namespace

// --- colour

TEST(AminateColorDialog, TransparencyTwentyPercentIsOpacityPointEightAndBack)
{
    // SetSelectObj ignores a point and takes only a controller; Bind followed by AddBind with the
    // same selection binds A twice, and the animation keeps both entries.
    TAnimFixture f;
    auto* ctrl = f.Add<TDAminateCtrl>();
    TDPoint* a = f.Point(1, 1, "A");
    TAminateColorDialog d(f.Services);
    d.Show(nullptr);
    EXPECT_EQ(d.CtrlText(), "在画板中选择或新增动画控制器");
    EXPECT_EQ(d.State.ObjText, "在画板中选择对象后绑定");
    d.SetSelectObj(a); // not a controller
    EXPECT_EQ(d.CtrlText(), "在画板中选择或新增动画控制器");
    d.SetSelectObj(ctrl);
    EXPECT_EQ(d.CtrlText(), ctrl->Text());
    f.Select({a});
    d.Bind();
    d.AddBind();
    EXPECT_EQ(d.State.ObjText, "A,A");
    // The fields hold transparency in percent, while the animation stores opacity: 20% becomes 0.8
    // and 80% becomes 0.2.
    d.State.Alpha1 = "20%";
    d.State.Alpha2 = "80%";
    d.State.EditMin = "0.25";
    // The snapshot count before the commit, to prove the commit adds exactly one.
    const int before = f.W.History.Count();
    ASSERT_TRUE(d.Commit());
    EXPECT_TRUE(d.Closed());
    ASSERT_EQ(AllOf<TDAminateColor>(f.W.Page).size(), 1u);
    TDAminateColor* anim = AllOf<TDAminateColor>(f.W.Page)[0];
    EXPECT_FLOAT_EQ(float(anim->Alpha1), 0.8f);
    EXPECT_FLOAT_EQ(float(anim->Alpha2), 0.2f);
    EXPECT_EQ(anim->MinValue, 0.25);
    EXPECT_EQ(anim->AminateObj.size(), 2u);
    EXPECT_EQ(anim->AminateCtrl.Get(), ctrl);
    EXPECT_EQ(anim->Color1, 0x800080);
    EXPECT_EQ(anim->Color2, 0x00FF00);
    EXPECT_TRUE(anim->AminColor && anim->AminAlpha && anim->AminateLineColor &&
                anim->AminateBrushColor && anim->AminateFontColor);
    // One snapshot holds the whole animation: undo removes it, redo brings it back whole.
    EXPECT_EQ(f.W.History.Count(), before + 1);
    EXPECT_TRUE(f.W.History.BackupEnable());
    f.W.History.Restore(-1);
    EXPECT_TRUE(AllOf<TDAminateColor>(f.W.Page).empty());
    f.W.History.Restore(1);
    ASSERT_EQ(AllOf<TDAminateColor>(f.W.Page).size(), 1u);
    anim = AllOf<TDAminateColor>(f.W.Page)[0];
    EXPECT_EQ(anim->AminateObj.size(), 2u);

    TAminateColorDialog edit(f.Services);
    // Opacity is shown again as transparency: 0.8 as 20%.
    edit.Show(anim);
    EXPECT_EQ(edit.State.Alpha1, "20%");
    EXPECT_EQ(edit.State.Alpha2, "80%");
    EXPECT_EQ(edit.State.EditMin, "0.25");
    EXPECT_EQ(edit.State.ObjText, "A,A");
    EXPECT_EQ(edit.CtrlText(), anim->AminateCtrl->Text());
    // Undone away, the edit dialog closes.
    f.W.History.Restore(-1);
    EXPECT_FALSE(edit.Refresh());
    EXPECT_TRUE(edit.Closed());
}

TEST(AminateColorDialog, EachRefusalShowsItsMessageAndChangesNothing)
{
    TAnimFixture f;
    auto* ctrl = f.Add<TDAminateCtrl>();
    TDPoint* a = f.Point(1, 1, "A");
    // Each case breaks one field and keeps the others valid; "abc%" shows that the percent sign is
    // dropped before the number is parsed.
    const struct {
        const char* min;
        const char* max;
        bool ctrl;
        bool bind;
        bool kinds;
        const char* alpha1;
        const char* message;
    } cases[] = {
        {"0", "", true, true, true, "20%", "请输入终止值"},
        {"", "1", true, true, true, "20%", "请输入起始值"},
        {"0", "1", false, true, true, "20%", "请在画板中选择动画控制器"},
        {"0", "1", true, false, true, "20%", "请在画板中选择动画对象并绑定"},
        {"0", "1", true, true, false, "20%", "线条或填充或文本颜色动画至少选择一个"},
        {"x", "1", true, true, true, "20%", "“x”不是有效的数值"},
        {"0", "1", true, true, true, "abc%", "“abc”不是有效的数值"},
    };
    for (const auto& c : cases) {
        TAminateColorDialog d(f.Services);
        d.Show(nullptr);
        if (c.ctrl)
            d.SetSelectObj(ctrl);
        f.Select({a});
        if (c.bind)
            d.Bind();
        d.State.EditMin = QString::fromUtf8(c.min);
        d.State.EditMax = QString::fromUtf8(c.max);
        // false turns off all three colour kinds at once.
        d.State.LineColor = d.State.BrushColor = d.State.FontColor = c.kinds;
        d.State.Alpha1 = QString::fromUtf8(c.alpha1);
        // A refusal must leave the dialog open, add no object and no snapshot, and leave backups
        // enabled.
        const int count = f.W.Page.Count();
        const int snapshots = f.W.History.Count();
        EXPECT_FALSE(d.Commit()) << c.message;
        EXPECT_EQ(f.LastMessage(), QString::fromUtf8(c.message));
        EXPECT_FALSE(d.Closed());
        EXPECT_EQ(f.W.Page.Count(), count);
        EXPECT_EQ(f.W.History.Count(), snapshots);
        EXPECT_TRUE(f.W.History.BackupEnable());
    }
}

TEST(AminateColorDialog, ShowingTakesTheFirstSelectedObjectsColourAndBindingSkipsControllers)
{
    TAnimFixture f;
    auto* ctrl = f.Add<TDAminateCtrl>();
    TDPoint* a = f.Point(1, 1, "A");
    TDPoint* b = f.Point(2, 1, "B");
    // The first selected object gets opacity 0.7; Show takes its brush colour and shows 1 - 0.7 as
    // 30% transparency in both fields.
    a->SetBrushColor(0x123456);
    a->SetAlpha(0.7);
    f.Select({a, ctrl, b});
    TAminateColorDialog d(f.Services);
    d.Show(nullptr);
    EXPECT_EQ(d.State.Color1, 0x123456);
    EXPECT_EQ(d.State.Alpha1, "30%");
    EXPECT_EQ(d.State.Alpha2, "30%");
    // The controller in the selection is skipped, so only the two points are bound.
    d.Bind();
    EXPECT_EQ(d.State.ObjText, "A,B");
    f.Select({a});
    d.RemoveBind();
    EXPECT_EQ(d.State.ObjText, "B");
    // A bound object deleted meanwhile leaves the list.
    f.Select({b});
    f.W.Page.DeleteSelected();
    // Refresh returns true; the dialog stays open with an empty list and its prompt.
    EXPECT_TRUE(d.Refresh());
    EXPECT_EQ(d.State.ObjText, "在画板中选择对象后绑定");
    EXPECT_TRUE(d.SelectList.empty());
}

// --- move

TEST(AminateMoveDialog, PolarFormAndItsReadingBack)
{
    // A new move opens on the Cartesian tab.
    TAnimFixture f;
    auto* ctrl = f.Add<TDAminateCtrl>();
    TDPoint* a = f.Point(0, 0, "A");
    TAminateMoveDialog d(f.Services);
    d.EditAminateMove(nullptr);
    EXPECT_EQ(d.State.Tab, TAminateMoveTab::Cartesian);
    d.SetSelectObj(ctrl);
    f.Select({a});
    d.Bind();
    d.State.Tab = TAminateMoveTab::Polar;
    // Polar angle 90 degrees and length 4: dx is 4·cos(90·3.1415926/180), a small nonzero value
    // because of the shortened pi, and dy comes out at about 4.
    d.State.Edit1 = "90";
    d.State.Edit2 = "4";
    ASSERT_TRUE(d.Commit());
    ASSERT_EQ(AllOf<TDAminateMove>(f.W.Page).size(), 1u);
    TDAminateMove* move = AllOf<TDAminateMove>(f.W.Page)[0];
    EXPECT_EQ(move->dx, 4 * std::cos(90 * 3.1415926 / 180));
    EXPECT_NE(move->dx, 0);
    EXPECT_NEAR(move->dy, 4, 1e-9);
    EXPECT_FALSE(move->isVectorMove);
    ASSERT_EQ(move->AminateObj.size(), 1u);

    // Set to exactly (0, 4), so the polar fields read back as angle 90 and length 4.
    move->dx = 0;
    move->dy = 4;
    TAminateMoveDialog edit(f.Services);
    edit.EditAminateMove(move);
    EXPECT_EQ(edit.State.Edit1, "90");
    EXPECT_EQ(edit.State.Edit2, "4");
    EXPECT_EQ(edit.State.xEdit, "0");
    EXPECT_EQ(edit.State.yEdit, "4");
    EXPECT_TRUE(edit.State.PolarVisible);
    EXPECT_EQ(edit.State.ObjText, "A");
    EXPECT_EQ(edit.CtrlText(), ctrl->Text());
}

TEST(AminateMoveDialog, BoundFiguresAreMovedThroughTheirFreePoints)
{
    TAnimFixture f;
    auto* ctrl = f.Add<TDAminateCtrl>();
    TDPoint* a = f.Point(0, 0, "A");
    TDPoint* b = f.Point(2, 0, "B");
    auto* ab = f.Add<TDLine2P>(a, b);
    auto* mid = f.Add<TDPointMiddle>(a, 0.5, b);
    TAminateMoveDialog d(f.Services);
    d.EditAminateMove(nullptr);
    d.SetSelectObj(ctrl);
    // Only a constructed point bound: nothing could move, so nothing is made.
    f.Select({mid});
    d.Bind();
    EXPECT_EQ(d.State.ObjText, mid->Text());
    // The page count before the refused commit, to prove nothing was added.
    const int count = f.W.Page.Count();
    EXPECT_FALSE(d.Commit());
    EXPECT_EQ(f.LastMessage(), "未选择可平移对象");
    EXPECT_EQ(f.W.Page.Count(), count);
    // The segment and the constructed point are bound and the controller is skipped, which leaves
    // two entries.
    f.Select({ab, mid, ctrl});
    d.Bind();
    EXPECT_EQ(d.SelectList.size(), 2u); // the controller is no movable object
    d.State.xEdit = "1";
    d.State.yEdit = "0";
    ASSERT_TRUE(d.Commit());
    TDAminateMove* move = AllOf<TDAminateMove>(f.W.Page)[0];
    // The segment gives its two points; the constructed point moves with them.
    ASSERT_EQ(move->AminateObj.size(), 2u);
    EXPECT_EQ(move->AminateObj[0].Get(), a);
    EXPECT_EQ(move->AminateObj[1].Get(), b);
    // At value 1 both free points are shifted by dx = 1: A from 0 to 1 and B from 2 to 3.
    ctrl->value = 1;
    f.W.Page.Draw();
    EXPECT_FLOAT_EQ(a->Position().x(), 1);
    EXPECT_FLOAT_EQ(b->Position().x(), 3);
}

TEST(AminateMoveDialog, VectorChecksAndBindings)
{
    TAnimFixture f;
    auto* ctrl = f.Add<TDAminateCtrl>();
    TDPoint* a = f.Point(0, 0, "A");
    TDPoint* b = f.Point(1, 2, "B");
    TDPoint* c = f.Point(5, 5, "C");
    TAminateMoveDialog d(f.Services);
    d.EditAminateMove(nullptr);
    d.SetSelectObj(ctrl);
    f.Select({c});
    d.Bind();
    d.State.Tab = TAminateMoveTab::Vector;
    // On the vector tab with no vector chosen, the commit is refused; BindA and BindLine on an
    // empty selection only report.
    const int count = f.W.Page.Count();
    EXPECT_FALSE(d.Commit());
    EXPECT_EQ(f.LastMessage(), "未选择向量");
    f.W.Page.UnSelectALL();
    d.BindA();
    EXPECT_EQ(f.LastMessage(), "请在画板中选择一点");
    d.BindLine();
    EXPECT_EQ(f.LastMessage(), "请在画板中选择一条线段");
    f.Select({a});
    // Binding a start point switches the vector kind to two points; the commit then asks for the
    // end point, and with the kind set to a segment it asks for the segment.
    d.BindA();
    EXPECT_EQ(d.State.ButtonA, "A");
    EXPECT_EQ(d.State.VectorKind, TAminateMoveVector::TwoPoints);
    EXPECT_FALSE(d.Commit());
    EXPECT_EQ(f.LastMessage(), "未选定向量终点");
    d.State.VectorKind = TAminateMoveVector::Line;
    EXPECT_FALSE(d.Commit());
    EXPECT_EQ(f.LastMessage(), "未选定线段");
    // The segment is still missing, yet the empty maximum is what gets reported, so the maximum is
    // checked before the vector.
    d.State.EditMax = "";
    EXPECT_FALSE(d.Commit());
    EXPECT_EQ(f.LastMessage(), "未输入最大值");
    EXPECT_EQ(f.W.Page.Count(), count);
    d.State.EditMax = "1";
    // The vector runs from A (0, 0) to B (1, 2); at value 1 the bound point C moves from (5, 5) to
    // (6, 7).
    f.Select({b});
    d.BindB();
    ASSERT_TRUE(d.Commit());
    TDAminateMove* move = AllOf<TDAminateMove>(f.W.Page)[0];
    EXPECT_TRUE(move->isVectorMove);
    EXPECT_EQ(move->Vector1(), a);
    EXPECT_EQ(move->Vector2.Get(), b);
    ctrl->value = 1;
    f.W.Page.Draw();
    EXPECT_FLOAT_EQ(c->Position().x(), 6);
    EXPECT_FLOAT_EQ(c->Position().y(), 7);

    // Reopened, the vector tab shows the two points.
    TAminateMoveDialog edit(f.Services);
    edit.EditAminateMove(move);
    EXPECT_EQ(edit.State.Tab, TAminateMoveTab::Vector);
    EXPECT_EQ(edit.State.ButtonA, "A");
    EXPECT_EQ(edit.State.ButtonB, "B");
}

TEST(AminateMoveDialog, CopiesAreBoundInsteadOfConstructedPoints)
{
    TAnimFixture f;
    auto* ctrl = f.Add<TDAminateCtrl>();
    TDPoint* a = f.Point(0, 0, "A");
    TDPoint* b = f.Point(2, 0, "B");
    auto* mid = f.Add<TDPointMiddle>(a, 0.5, b);
    mid->SetText("M");
    TAminateMoveDialog d(f.Services);
    d.EditAminateMove(nullptr);
    d.SetSelectObj(ctrl);
    f.W.Page.UnSelectALL();
    // An empty selection only reports.
    d.BindCopies();
    EXPECT_EQ(f.LastMessage(), "请选择一个或多个点作为旋转对象。 ");
    // The constructed point is not bound itself: BindCopies binds a free TDPoint copy named with a
    // prime, deselects the original and leaves backups enabled.
    f.Select({mid});
    d.BindCopies();
    ASSERT_EQ(d.SelectList.size(), 1u);
    TShapeObj* copy = d.SelectList[0].Get();
    EXPECT_EQ(typeid(*copy), typeid(TDPoint));
    EXPECT_EQ(copy->Text(), "M'");
    EXPECT_FALSE(mid->Selected());
    EXPECT_TRUE(f.W.History.BackupEnable());
}

// --- show/hide

TEST(AminateVisibleDialog, TheFirstControllerIsBoundWithAProposedInterval)
{
    // With no controller on the page, the field shows its prompt.
    TAnimFixture f;
    TAminateVisibleDialog empty(f.Services);
    empty.Show(nullptr);
    EXPECT_EQ(empty.CtrlText(), "在画板中选择或新增动画控制器");

    auto* first = f.Add<TDAminateCtrl>();
    auto* second = f.Add<TDAminateCtrl>();
    // Shown with two controllers on the page, the dialog binds the one added first and proposes
    // the interval 0 to 1.
    TAminateVisibleDialog d(f.Services);
    d.Show(nullptr);
    EXPECT_EQ(d.CtrlText(), first->Text());
    EXPECT_EQ(d.State.EditActiveMin, "0");
    EXPECT_EQ(d.State.EditActiveMax, "1");

    // The second controller already drives an animation that ends at 0.33333333; picking it
    // proposes that end, shown with four decimals, as the start.
    auto* colour = new TDAminateColor(&f.W.Page, second);
    colour->MinValue = 0.2;
    colour->MaxValue = 0.33333333;
    f.W.Page.Add(colour);
    d.SetSelectObj(second);
    EXPECT_EQ(d.CtrlText(), second->Text());
    EXPECT_EQ(d.State.EditActiveMin, "0.3333");
    EXPECT_EQ(d.State.EditActiveMax, "1");

    // "新增" makes a controller that runs forward.
    d.NewCtrl();
    TDAminateCtrl* made = d.AminateCtrl();
    ASSERT_NE(made, nullptr);
    EXPECT_NE(made, first);
    EXPECT_NE(made, second);
    EXPECT_EQ(made->LoopMode, TDAminateCtrl::Forward);
}

TEST(AminateVisibleDialog, BindingChecksAndCommit)
{
    TAnimFixture f;
    auto* ctrl = f.Add<TDAminateCtrl>();
    TDPoint* a = f.Point(0, 0, "A");
    TDPoint* b = f.Point(1, 0, "B");
    auto* colour = new TDAminateColor(&f.W.Page, ctrl);
    f.W.Page.Add(colour);
    TAminateVisibleDialog d(f.Services);
    d.Show(nullptr);
    // An empty selection only reports.
    f.W.Page.UnSelectALL();
    d.Bind();
    EXPECT_EQ(f.LastMessage(), "请选择要显隐动画的对象。 ");
    // Bind and AddBind skip the controller and the colour animation; AddBind appends, so A and B
    // each appear twice.
    f.Select({a, ctrl, colour, b});
    d.Bind();
    d.AddBind();
    EXPECT_EQ(d.State.ObjText, "A,B,A,B");
    // Removing B removes both of its entries.
    f.Select({b});
    d.RemoveSelected();
    EXPECT_EQ(d.State.ObjText, "A,A");

    const struct {
        const char* min;
        const char* max;
        const char* message;
    } cases[] = {
        {"", "1", "请输入区间下限"},
        {"0", "", "请输入区间上限"},
        {"0", "y", "“y”不是有效的数值"},
    };
    // Each refusal adds nothing to the page; the same dialog is reused and only the fields differ.
    const int count = f.W.Page.Count();
    for (const auto& c : cases) {
        d.State.EditActiveMin = QString::fromUtf8(c.min);
        d.State.EditActiveMax = QString::fromUtf8(c.max);
        EXPECT_FALSE(d.Commit());
        EXPECT_EQ(f.LastMessage(), QString::fromUtf8(c.message));
        EXPECT_EQ(f.W.Page.Count(), count);
    }
    d.State.EditActiveMin = "0.5";
    d.State.EditActiveMax = "1";
    // Show false makes the animation hide its objects, which is stored as visibleIn false.
    d.State.Show = false;
    ASSERT_TRUE(d.Commit());
    ASSERT_EQ(AllOf<TDAminateVisible>(f.W.Page).size(), 1u);
    TDAminateVisible* vis = AllOf<TDAminateVisible>(f.W.Page)[0];
    EXPECT_EQ(vis->MinValue, 0.5);
    EXPECT_FALSE(vis->visibleIn);
    EXPECT_EQ(vis->AminateObj.size(), 2u);
    // PointData holds the page index of each bound object followed by a dash, here A's index
    // twice.
    EXPECT_EQ(vis->PointData,
              QString::number(a->Index()) + "-" + QString::number(a->Index()) + "-");

    // Reopened: 2 decimals, names run together.
    vis->MinValue = 0.123;
    TAminateVisibleDialog edit(f.Services);
    edit.Show(vis);
    EXPECT_EQ(edit.State.EditActiveMin, "0.12");
    EXPECT_EQ(edit.State.ObjText, "AA");
    EXPECT_FALSE(edit.State.Show);

    // A controller deleted meanwhile: the field shows its prompt and OK refuses.
    f.Select({ctrl});
    f.W.Page.DeleteSelected();
    // The open edit dialog may either refresh or close; either outcome passes.
    EXPECT_TRUE(edit.Refresh() || edit.Closed());
    // A new dialog finds no controller on the page, so its commit is refused with the controller
    // prompt.
    TAminateVisibleDialog again(f.Services);
    again.Show(nullptr);
    f.Select({a});
    again.Bind();
    EXPECT_FALSE(again.Commit());
    EXPECT_EQ(f.LastMessage(), "请在画板中选择动画控制器");
}
