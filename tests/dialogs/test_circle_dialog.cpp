/*
 * Checks the circle dialog on a two-dimensional page that holds a centre point O, a point P two
 * units along x and a radius-1 circle about O. The tests cover which panels each circle kind
 * shows, how a typed normal and a sample count are checked and applied, and which buttons change
 * the circle without a commit. Commit(false) applies the fields and keeps the dialog open, while
 * Commit(true) applies them and closes it. Results are read from the objects and from the headless
 * window's messages and notes.
 */
#include "dialogs/CircleDialog.h"
#include "document/History.h"
#include "objects/curves/Circle.h"
#include "objects/points/Line2P.h"
#include "objects/points/Point.h"
#include "support/HeadlessDialogs.h"

#include <gtest/gtest.h>

namespace {

struct TCircleFixture {
    // The view is switched to 2D before anything is added. RStr is set to match the radius 1, and
    // the backup comes after drawing, so history starts from the finished page.
    TCircleFixture()
    {
        W.View.D2D3Switch(TD2D3ViewMode::vD2);
        O = Add<TDPoint>(0.0, 0.0, 0.0);
        P = Add<TDPoint>(2.0, 0.0, 0.0);
        Circle = Add<TDCircle1P>(O, 1.0);
        Circle->RStr = "1";
        W.Page.UpdateProperty();
        W.Page.Draw();
        W.History.Backup("start", true);
    }
    template <class T, class... Args>
    T* Add(Args&&... args)
    {
        auto* obj = new T(&W.Page, std::forward<Args>(args)...);
        W.Page.Add(obj);
        return obj;
    }
    std::unique_ptr<TCircleDialog> Show(TDCircle* circle)
    {
        auto d = std::make_unique<TCircleDialog>(Services);
        d->ShowCircle(circle);
        return d;
    }
    QString LastMessage() const
    {
        return W.Ui.Messages.isEmpty() ? QString() : W.Ui.Messages.last();
    }

    THeadlessWindow W;
    // Declared after W because it is initialised from W, and members are initialised in
    // declaration order.
    THeadlessDialogServices Services{W};
    TDPoint *O, *P;
    TDCircle1P* Circle;
};

} // namespace

TEST(CircleDialog, ShowsEachKindWithItsPanels)
{
    TCircleFixture f;
    auto d = f.Show(f.Circle);
    EXPECT_EQ(d->State.Caption, "编辑" + f.Circle->Text());
    EXPECT_TRUE(d->State.RadiusPanel);
    EXPECT_FALSE(d->State.TwoPointPanel);
    EXPECT_EQ(d->State.EditFormuR->Text, "1");
    EXPECT_EQ(d->State.zDir, "1");
    auto* c2 = f.Add<TDCircle2P>(f.O, f.P);
    auto d2 = f.Show(c2);
    EXPECT_TRUE(d2->State.TwoPointPanel);
    EXPECT_FALSE(d2->State.RadiusPanel);
    EXPECT_EQ(d2->State.TurnHint, "注：绕轴" + f.O->Text() + f.P->Text() + "的转角,为角度");
    d2->State.TurnAngEdit->SetText("");
    // An empty turn angle on a two-point circle is refused, with a message that names the axis O
    // P.
    EXPECT_FALSE(d2->Commit(true));
    EXPECT_EQ(f.LastMessage(), "输入绕直线" + f.O->Text() + f.P->Text() + "转动的角");
    auto* c3 = f.Add<TDCircle3P>(f.O, f.P, f.Add<TDPoint>(0.0, 2.0, 0.0));
    auto d3 = f.Show(c3);
    EXPECT_TRUE(d3->State.CenterAngAutoVisible);
    d3->SetCenterAngAuto(true);
    EXPECT_FALSE(d3->State.CenterAngEnabled);
    d3->State.EditCenterAng->SetText("");
    // With the automatic centre angle on, the edit is disabled and may be left empty, yet the
    // commit succeeds and marks the circle as using its default centre angle.
    EXPECT_TRUE(d3->Commit(true));
    EXPECT_TRUE(c3->DefaultCenterAng);
}

TEST(CircleDialog, NormalsAreUnitOrRefusedAndApplyRecordsNoUndo)
{
    TCircleFixture f;
    auto d = f.Show(f.Circle);
    // The default normal follows the view: it is (0, 0, -1) on the 2D page and (0, -1, 0) once
    // view and page are switched to 3D with y up.
    d->DefaultNormal();
    EXPECT_EQ(QStringList({d->State.xDir, d->State.yDir, d->State.zDir}),
              QStringList({"0", "0", "-1"}));
    f.W.View.D2D3Switch(TD2D3ViewMode::vD3yUp);
    f.W.Page.D2D3 = 3;
    d->DefaultNormal();
    EXPECT_EQ(QStringList({d->State.xDir, d->State.yDir, d->State.zDir}),
              QStringList({"0", "-1", "0"}));

    const int notes = f.W.Ui.Notes.size();
    d->State.xDir = "0";
    d->State.yDir = "0";
    // The normal (0, 0, 2) is stored normalised as (0, 0, 1).
    d->State.zDir = "2";
    d->State.EditFormuR->SetText("1.5");
    ASSERT_TRUE(d->Commit(false));
    EXPECT_FALSE(d->Closed());
    EXPECT_EQ(f.Circle->Direction().toVector3D(), QVector3D(0, 0, 1));
    EXPECT_DOUBLE_EQ(f.Circle->R, 1.5);
    EXPECT_EQ(f.W.Ui.Notes.size(), notes);

    // Refusals change nothing.
    const struct {
        const char* x;
        const char* samples;
        bool autoCount;
        const char* message;
    } cases[] = {
        {"0", "50", true, "法向量不能为零向量"},
        {"", "50", true, "未输入法向量x"},
        {"a", "50", true, "“a”不是有效的数值"},
        {"1", "0", false, "样本数至少为1"},
        {"1", "", false, "未输入样本数"},
    };
    // Every case sets z to 0, so an x of "0" gives a zero normal. The radius stays at 1.5 from the
    // earlier apply, and the last two cases turn automatic count off so the sample text is
    // checked.
    for (const auto& c : cases) {
        d->State.xDir = c.x;
        d->State.zDir = "0";
        d->State.PointCountText = c.samples;
        d->State.PointCountAuto = c.autoCount;
        d->State.EditFormuR->SetText("3");
        EXPECT_FALSE(d->Commit(true)) << c.message;
        EXPECT_EQ(f.LastMessage(), QString::fromUtf8(c.message));
        EXPECT_DOUBLE_EQ(f.Circle->R, 1.5);
    }
    // Automatic count is still off from the last case, so "100" becomes the point count, and an x
    // of "1" gives the normal (1, 0, 0).
    d->State.PointCountText = "100";
    d->State.xDir = "1";
    ASSERT_TRUE(d->Commit(true));
    EXPECT_TRUE(d->Closed());
    EXPECT_EQ(f.Circle->PointCount, 100);
    EXPECT_EQ(f.Circle->Direction().toVector3D(), QVector3D(1, 0, 0));
    EXPECT_EQ(f.W.Ui.Notes.last(), "修改圆" + f.Circle->Text());
}

TEST(CircleDialog, FillAndNormalBindingActAtOnce)
{
    TCircleFixture f;
    auto d = f.Show(f.Circle);
    // Fill and the normal and up bindings change the circle as soon as they are called, with no
    // commit.
    d->SetFill(true);
    EXPECT_EQ(f.Circle->BrushStyle, TBrushStyle::bsSolid);
    d->BindNormal();
    EXPECT_EQ(f.LastMessage(), "请选择一条直线或两点作为法向量 ");
    auto* axis = f.Add<TDLine2P>(f.O, f.P);
    axis->SetSelected(true);
    d->BindNormal();
    EXPECT_EQ(f.Circle->Vector1(), axis);
    EXPECT_TRUE(f.Circle->DirectionIsLine);
    EXPECT_TRUE(d->State.NormalIsLine);
    EXPECT_EQ(d->State.DirLineText, axis->Text());
    d->BindUp();
    EXPECT_EQ(f.Circle->VectorUp.Get(), axis);
    d->UnbindUp();
    EXPECT_EQ(f.Circle->VectorUp.Get(), nullptr);
}
