// The picture dialog on a headless page: the locked scale, mirroring, binding to a point
// (the picture stays where it stands) or a plane, the bind message, the undo note, and a
// picture that has gone.

#include "dialogs/PictureDialog.h"
#include "document/History.h"
#include "objects/pictures/Picture.h"
#include "objects/points/Point.h"
#include "objects/solids/Planes.h"
#include "support/HeadlessDialogs.h"

#include <gtest/gtest.h>

namespace {

// Builds a page holding a 40 by 20 picture at 100, 80 and a point A at (1, 1, 0), draws it once
// and leaves nothing selected, so each test selects its own binding target.
struct TPictureFixture {
    TPictureFixture()
    {
        W.Doc.Newproject();
        QImage image(40, 20, QImage::Format_RGB888);
        image.fill(Qt::cyan);
        Img = static_cast<TDImg*>(W.Page.Add(new TDImg(&W.Page, 100, 80, image)));
        A = static_cast<TDPoint*>(W.Page.Add(new TDPoint(&W.Page, 1, 1, 0)));
        W.Page.UpdateProperty();
        W.Page.Draw();
        W.Page.UnSelectALL();
    }
    THeadlessWindow W;
    THeadlessDialogServices Services{W};
    TDImg* Img;
    TDPoint* A;
};

} // namespace

TEST(PictureDialog, LockedScaleKeepsTheRatio)
{
    TPictureFixture f;
    f.Img->kx = 2;
    f.Img->ky = 1;
    TPictureDialog d(f.Services);
    d.Show(f.Img);
    // The fields show each scale as a percentage: kx 2 reads as 200 and ky 1 as 100, and with no
    // bound object the bind name reads 无绑定.
    EXPECT_EQ(d.State.Horizontal, 200);
    EXPECT_EQ(d.State.Vertical, 100);
    EXPECT_EQ(d.State.BindName, "无绑定");
    // With the lock on, halving horizontal from 200 to 100 halves vertical too: ky becomes 0.5, so
    // the 40 by 20 image is drawn 40 by 10; doubling vertical back to 100 then gives horizontal
    // 200.
    d.SetHorizontal(100);
    EXPECT_EQ(d.State.Vertical, 50);
    EXPECT_DOUBLE_EQ(f.Img->ky, 0.5);
    EXPECT_EQ(f.Img->Width, 40);
    EXPECT_EQ(f.Img->Height, 10);
    d.SetVertical(100);
    EXPECT_EQ(d.State.Horizontal, 200);
    // Unlocked, each value alone.
    d.State.Lock = false;
    // Unlocked, setting horizontal to 50 leaves vertical at 100 and ky at 1.
    d.SetHorizontal(50);
    EXPECT_EQ(d.State.Vertical, 100);
    EXPECT_DOUBLE_EQ(f.Img->ky, 1);

    d.SetMirrorV(true);
    EXPECT_TRUE(f.Img->MirrorV);
    d.Ok();
    EXPECT_TRUE(d.Closed());
    EXPECT_EQ(f.W.Ui.Notes.back(), "调整图片大小");
}

TEST(PictureDialog, BindingKeepsThePictureWhereItStands)
{
    TPictureFixture f;
    TPictureDialog d(f.Services);
    d.Show(f.Img);
    d.Bind();
    // Bind with nothing selected only shows the message and binds nothing.
    EXPECT_EQ(f.W.Ui.Messages, QStringList{"请在画板中选定一点或面再绑定。"});
    EXPECT_EQ(f.Img->BindObj(), nullptr);

    // At another zoom the offset is still kept in its stored unit.
    f.W.View.SetZoomScale(2);
    f.W.Page.Draw();
    f.A->SetText(QStringLiteral("A"));
    f.A->SetSelected(true);
    d.Bind();
    EXPECT_EQ(f.Img->BindObj(), f.A);
    EXPECT_EQ(d.State.BindName, "A");
    // Binding keeps the picture's left and top at 100 and 80 within a pixel even at zoom 2; moving
    // A to x 2 then drags the picture right.
    EXPECT_NEAR(f.Img->Left(), 100, 1);
    EXPECT_NEAR(f.Img->Top(), 80, 1);
    f.A->SetPosition(TVector4f(2, 1, 0, 0));
    f.W.Page.Draw();
    EXPECT_GT(f.Img->Left(), 100);

    d.Unbind();
    EXPECT_EQ(f.Img->BindObj(), nullptr);
    EXPECT_EQ(d.State.BindName, "无绑定");
}

TEST(PictureDialog, BindsAPlaneAndClosesWhenThePictureGoes)
{
    TPictureFixture f;
    auto* b = static_cast<TDPoint*>(f.W.Page.Add(new TDPoint(&f.W.Page, 3, 1, 0)));
    auto* c = static_cast<TDPoint*>(f.W.Page.Add(new TDPoint(&f.W.Page, 1, 3, 0)));
    auto* plane = static_cast<TDPlaneNPoint*>(
        f.W.Page.Add(new TDPlaneNPoint(&f.W.Page, std::vector<TDPoint*>{f.A, b, c})));
    f.W.Page.UnSelectALL();
    plane->SetSelected(true);
    TPictureDialog d(f.Services);
    d.Show(f.Img);
    d.Bind();
    EXPECT_EQ(f.Img->BindObj(), plane);
    ASSERT_TRUE(f.Img->GLPlane);
    EXPECT_TRUE(f.Img->GLPlane->Visible);

    EXPECT_TRUE(d.Refresh());
    f.W.Page.UnSelectALL();
    f.Img->SetSelected(true);
    // Once the picture is deleted Refresh reports false, later edits act on nothing, and Ok adds
    // no history snapshot.
    f.W.Page.DeleteSelected();
    EXPECT_FALSE(d.Refresh());
    d.SetHorizontal(50); // nothing to act on
    const int snapshots = f.W.History.Count();
    d.Ok();
    EXPECT_EQ(f.W.History.Count(), snapshots);
}
