/*
 * Drives the revolution dialog on a headless page: building a solid from selected points about a
 * bound line, building one from a curve about the y axis, and reopening a solid to edit it. Each
 * step checks the message shown when a binding or commit lacks its selection or angle, then the
 * objects created and the undo note recorded.
 */
#include "dialogs/RevolutionDialog.h"
#include "document/History.h"
#include "objects/points/Line2P.h"
#include "objects/points/Point.h"
#include "objects/solids/Revolution.h"
#include "support/HeadlessDialogs.h"
#include "support/PageObjects.h"

#include <gtest/gtest.h>

namespace {

struct TRevolutionFixture {
    TRevolutionFixture() { W.History.Backup("start", true); }
    template <class T, class... Args>
    T* Add(Args&&... args)
    {
        auto* obj = new T(&W.Page, std::forward<Args>(args)...);
        W.Page.Add(obj);
        return obj;
    }
    QString LastMessage() const
    {
        // Returns an empty string when no message has been shown.
        return W.Ui.Messages.isEmpty() ? QString() : W.Ui.Messages.last();
    }

    THeadlessWindow W;
    THeadlessDialogServices Services{W};
};

} // namespace

TEST(RevolutionDialog, ThreePointsAboutAnAxisThroughOneGiveTwoCircles)
{
    TRevolutionFixture f;
    auto* o = f.Add<TDPoint>(0.0, 0.0, 0.0);
    auto* top = f.Add<TDPoint>(0.0, 3.0, 0.0);
    auto* axis = f.Add<TDLine2P>(o, top);
    auto* p = f.Add<TDPoint>(2.0, 0.0, 0.0);
    auto* q = f.Add<TDPoint>(1.0, 2.0, 0.0);
    TRevolutionDialog d(f.Services);
    d.Show(nullptr);
    EXPECT_EQ(d.State.Caption, "创建旋转体");
    EXPECT_FALSE(d.Commit());
    EXPECT_EQ(f.LastMessage(), "请在画板中选择旋转体控制点或曲线");
    d.BindPoints();
    // The expected message ends in a trailing space.
    EXPECT_EQ(f.LastMessage(), "请选择平面上一个或多个点作为旋转对象。 ");
    d.BindAxis();
    EXPECT_EQ(f.LastMessage(), "请选择一条直线作为旋转体转轴");
    axis->SetSelected(true);
    d.BindAxis();
    EXPECT_EQ(d.State.AxisText, axis->Text());
    // Clearing the selection keeps the axis out of the points bound next.
    f.W.Page.UnSelectALL();
    for (TDPoint* point : {o, p, q})
        point->SetSelected(true);
    d.BindPoints();
    // The object text joins the names of the three bound points.
    EXPECT_EQ(d.State.ObjText, o->Text() + p->Text() + q->Text());
    d.State.RotateAng = "";
    EXPECT_FALSE(d.Commit());
    EXPECT_EQ(f.LastMessage(), "请输入旋转角");
    d.State.RotateAng = "180";
    const int before = f.W.Page.Count();
    ASSERT_TRUE(d.Commit());
    const auto solids = AllOf<TDRotateCubeByPoints>(f.W.Page);
    ASSERT_EQ(solids.size(), 1u);
    EXPECT_EQ(solids[0]->PointD.size(), 3u);
    EXPECT_DOUBLE_EQ(solids[0]->RotateAng, 180);
    EXPECT_EQ(solids[0]->Axis.Get(), axis);
    // o lies on the axis x = 0, so only p and q trace circles, giving two TDCircleRotate objects.
    EXPECT_EQ(AllOf<TDCircleRotate>(f.W.Page).size(), 2u);
    EXPECT_EQ(f.W.Ui.Notes.last(), "添加旋转体" + solids[0]->Text());
    // One undo removes the solid and its circles together.
    f.W.History.Restore(-1);
    EXPECT_EQ(f.W.Page.Count(), before);
}

TEST(RevolutionDialog, ACurveProfileAndTheEditMode)
{
    TRevolutionFixture f;
    auto* a = f.Add<TDPoint>(1.0, 0.0, 0.0);
    auto* b = f.Add<TDPoint>(2.0, 2.0, 0.0);
    auto* segment = f.Add<TDLine2P>(a, b);
    TRevolutionDialog d(f.Services);
    d.Show(nullptr);
    d.BindTrace();
    EXPECT_EQ(f.LastMessage(), "请选择平面上选定一条曲线");
    segment->SetSelected(true);
    d.BindTrace();
    // BindYAxis binds the y axis without any line being selected.
    d.BindYAxis();
    EXPECT_EQ(d.State.AxisText, "y轴");
    ASSERT_TRUE(d.Commit());
    const auto solids = AllOf<TDRotateCubeByTrace>(f.W.Page);
    ASSERT_EQ(solids.size(), 1u);
    EXPECT_EQ(solids[0]->Trace.Get(), segment);

    TRevolutionDialog edit(f.Services);
    edit.Show(solids[0]);
    EXPECT_EQ(edit.State.Caption, "修改旋转体");
    // In edit mode binding is disabled, and the commit changes StarAng to 30.
    EXPECT_FALSE(edit.State.BindEnabled);
    EXPECT_EQ(edit.State.AxisText, "y轴");
    EXPECT_EQ(edit.State.ObjText, segment->Text());
    edit.State.StarAng = "30";
    ASSERT_TRUE(edit.Commit());
    EXPECT_DOUBLE_EQ(solids[0]->StarAng, 30);
    EXPECT_EQ(f.W.Ui.Notes.last(), "编辑旋转体" + solids[0]->Text());
}
