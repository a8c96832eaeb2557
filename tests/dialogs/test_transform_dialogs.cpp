// The move and rotation dialogs.

#include "dialogs/TransformDialogs.h"
#include "document/History.h"
#include "objects/constructions/ConstructedPoints.h"
#include "objects/constructions/SpacePoints.h"
#include "objects/curves/Circle.h"
#include "objects/panels/Caculate.h"
#include "objects/points/Line2P.h"
#include "support/HeadlessDialogs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

// Each test starts its history with one snapshot taken before any object is added.
struct TFixture {
    TFixture() { W.History.Backup("start", true); }
    TDPoint* Point(double x, double y, double z = 0)
    {
        // The point belongs to the page once it is added; the pointer is returned for later
        // checks.
        auto* p = new TDPoint(&W.Page, x, y, z);
        W.Page.Add(p);
        return p;
    }
    template <class T>
    T* Add(T* obj)
    {
        W.Page.Add(obj);
        return obj;
    }
    // The match is by exact class, so derived objects are left out: All<TDPoint>() skips
    // TDPointTranslate copies even though they convert to TDPoint*. Results keep page order.
    template <class T>
    std::vector<T*> All() const
    {
        std::vector<T*> found;
        for (TShapeObj* obj : W.Page.Objects())
            if (auto* t = dynamic_cast<T*>(obj); t && typeid(*obj) == typeid(T))
                found.push_back(t);
        return found;
    }
    // The page selection is cleared first, so an empty list leaves nothing selected.
    void Select(std::initializer_list<TShapeObj*> objects)
    {
        W.Page.UnSelectALL();
        for (TShapeObj* obj : objects)
            obj->SetSelected(true);
    }
    // An empty string stands for "no message yet", so comparisons work before anything is shown.
    QString LastMessage() const { return W.Ui.Messages.isEmpty() ? "" : W.Ui.Messages.last(); }

    THeadlessWindow W;
    THeadlessDialogServices Services{W};
};

// A failed ASSERT here returns only from this helper; the calling test goes on. Each coordinate is
// allowed an error of 1e-5.
void ExpectAt(const TDPoint* p, double x, double y, double z = 0)
{
    ASSERT_TRUE(p);
    EXPECT_NEAR(p->Position().x(), x, 1e-5);
    EXPECT_NEAR(p->Position().y(), y, 1e-5);
    EXPECT_NEAR(p->Position().z(), z, 1e-5);
}

} // namespace

// --- move

TEST(MoveDialog, FollowingCopiesOfTwoPointsJoinedToTheirSourcesAreOneUndoStep)
{
    TFixture f;
    TDPoint* a = f.Point(0, 0);
    TDPoint* b = f.Point(1, 0);
    f.Select({a, b});
    TMoveDialog d(f.Services);
    // A null argument opens the dialog to add copies of the current selection rather than to edit
    // one object.
    d.EditRotateTranslate(nullptr);
    EXPECT_EQ(d.AddMode(), "动态跟踪对象");
    EXPECT_EQ(d.State.Caption, "加平移（旋转）点");
    EXPECT_EQ(d.State.SourceLabel, "相对于" + a->Text() + "等对象以下面方式平移：");
    EXPECT_EQ(d.State.Tab, TMoveTab::Rect);
    EXPECT_EQ(d.State.Button1, "添加");
    // Selecting something else afterwards does not change what is copied.
    f.Select({});
    // With CheckBox1 set, each copy is joined to its source by a segment, which gives the two
    // TDLine2P counted below.
    d.State.CheckBox1 = true;
    ASSERT_TRUE(d.Commit());
    // In add mode the dialog stays open after a successful Commit.
    EXPECT_FALSE(d.Closed());
    const auto copies = f.All<TDPointTranslate>();
    ASSERT_EQ(copies.size(), 2u);
    // The offset is the dialog's proposed (0,4,0), since no field was edited: (0,0) goes to (0,4)
    // and (1,0) to (1,4).
    ExpectAt(copies[0], 0, 4);
    ExpectAt(copies[1], 1, 4);
    EXPECT_EQ(copies[0]->Sourse.Get(), a);
    EXPECT_EQ(f.All<TDLine2P>().size(), 2u);
    EXPECT_EQ(f.W.Ui.Notes.last(), "添加动态跟踪对象");
    // The copies follow their sources.
    a->SetPosition(TVector4f(0, 1, 0, 0));
    f.W.Page.Draw();
    ExpectAt(copies[0], 0, 5);
    // A single undo takes back both copies and both segments, leaving the two source points.
    f.W.History.Restore(-1);
    EXPECT_EQ(f.W.Page.Count(), 2);
}

TEST(MoveDialog, OnlyPointsSegmentsTwoPointCirclesAndPolygonsAreCopied)
{
    TFixture f;
    TDPoint* a = f.Point(0, 0);
    TDPoint* b = f.Point(1, 0);
    TDPoint* c = f.Point(0, 1);
    auto* circle = f.Add(new TDCircle3P(&f.W.Page, a, b, c));
    f.Select({circle});
    const int count = f.W.Page.Count();
    const int notes = int(f.W.Ui.Notes.size());
    TMoveDialog d(f.Services);
    d.EditRotateTranslate(nullptr);
    EXPECT_EQ(d.State.SourceLabel, "相对于" + circle->Text() + "对象以下面方式平移：");
    // Commit still succeeds when nothing in the selection can be copied; it adds no object and no
    // note.
    EXPECT_TRUE(d.Commit());
    EXPECT_EQ(f.W.Page.Count(), count);
    EXPECT_EQ(f.W.Ui.Notes.size(), notes);
    // Snapshots are enabled again after Commit, so the dialog does not leave the history
    // suspended.
    EXPECT_TRUE(f.W.History.BackupEnable());
}

TEST(MoveDialog, EachCheckRefusesWithItsMessageAndResumesSnapshots)
{
    TFixture f;
    TDPoint* a = f.Point(0, 0);
    f.Select({a});
    TMoveDialog d(f.Services);
    d.EditRotateTranslate(nullptr);
    f.Select({});
    TMoveDialogState& s = d.State;
    // Each step builds on the state the previous ones left, so the checks fire in this order;
    // moving a step changes which message Commit reports first.
    const std::pair<std::function<void()>, const char*> steps[] = {
        {[&] { s.Tab = TMoveTab::Polar, s.Edit1.clear(); }, "未输入角度"},
        {[&] { s.Edit1 = "30", s.Edit2.clear(); }, "未输入距离"},
        {[&] { s.Edit2 = "4 cm"; }, "“4 cm”不是有效的数值"},
        {[&] { s.Tab = TMoveTab::Rect, s.xEdit.clear(); }, "未输入△x"},
        {[&] { s.xEdit = "0", s.yEdit.clear(); }, "未输入△y"},
        {[&] { s.yEdit = "0", s.zEdit.clear(); }, "未输入△z"},
        {[&] { s.Tab = TMoveTab::Vector; }, "未选择向量"},
        {[&] { s.Vector = TMoveVector::TwoPoints; }, "未选择定向量起点"},
        {[&] { f.Select({a}), d.BindA(); }, "未选定向量终点"},
        {[&] { f.Select({}), s.Vector = TMoveVector::Line; }, "未选定线段"},
    };
    // No refused Commit may add objects or leave snapshots suspended.
    const int count = f.W.Page.Count();
    for (const auto& [step, message] : steps) {
        step();
        EXPECT_FALSE(d.Commit());
        EXPECT_EQ(f.LastMessage(), QString::fromUtf8(message));
        EXPECT_EQ(f.W.Page.Count(), count);
        EXPECT_TRUE(f.W.History.BackupEnable());
    }
    // The bind buttons with nothing fitting selected.
    f.Select({});
    // With nothing selected, the bind buttons only show a message and leave the vector ends unset.
    d.BindB();
    EXPECT_EQ(f.LastMessage(), "请在画板中选择一点");
    d.BindLine();
    EXPECT_EQ(f.LastMessage(), "请在画板中选择一条线段");
    EXPECT_EQ(d.VectorB(), nullptr);
}

TEST(MoveDialog, FreeCopiesProposeTheUpOffsetOfTheViewAndCopyTheSelectionAtAdd)
{
    TFixture f;
    TDPoint* a = f.Point(0, 0);
    TDPoint* b = f.Point(1, 0);
    // The proposed offset of 3 goes on y when the page is y-up and on z otherwise; x is always 0.
    for (const bool yUp : {true, false}) {
        f.W.Page.YUp = yUp;
        TMoveDialog d(f.Services);
        d.AddRotateTranslateFree();
        EXPECT_EQ(d.State.Caption, "添加平移对象（自由对象）");
        EXPECT_TRUE(d.State.Modal);
        EXPECT_FALSE(d.State.VectorVisible);
        EXPECT_EQ(d.State.xEdit, "0");
        EXPECT_EQ(d.State.yEdit, yUp ? "3" : "0");
        EXPECT_EQ(d.State.zEdit, yUp ? "0" : "3");
    }
    TMoveDialog d(f.Services);
    d.AddRotateTranslateFree();
    // In free mode the selection is read at Commit, so b, selected after the dialog opened, is
    // what gets copied: polar angle 90 and distance 2 move (1,0) to (1,2).
    f.Select({b});
    d.State.Tab = TMoveTab::Polar;
    d.State.Edit1 = "90";
    d.State.Edit2 = "2";
    ASSERT_TRUE(d.Commit());
    ASSERT_EQ(f.All<TDPoint>().size(), 3u);
    TDPoint* copy = f.All<TDPoint>().back();
    ExpectAt(copy, 1, 2);
    EXPECT_EQ(f.W.Ui.Notes.last(), "添加自由对象");
    (void)a;
}

TEST(MoveDialog, FreeCopiesOfEveryCircleKindCopyItsPointsOnceAndUndoInOneStep)
{
    // A circle copied alone, or with its centre selected too (the centre is copied once,
    // and the circle's copy stands on that copy); the copy stands 4 to the right, and one
    // undo takes the copy and its points back.
    using TMake = std::function<TDCircle*(TFixture&, TDPoint*, TDPoint*, TDPoint*)>;
    const std::pair<const char*, TMake> kinds[] = {
        {"centre and radius",
         [](TFixture& f, TDPoint* a, TDPoint*, TDPoint*) -> TDCircle* {
             return f.Add(new TDCircle1P(&f.W.Page, a, 1.5));
         }},
        {"centre and a point on it",
         [](TFixture& f, TDPoint* a, TDPoint* b, TDPoint*) -> TDCircle* {
             return f.Add(new TDCircle2P(&f.W.Page, a, b));
         }},
        {"through three points",
         [](TFixture& f, TDPoint* a, TDPoint* b, TDPoint* c) -> TDCircle* {
             return f.Add(new TDCircle3P(&f.W.Page, a, b, c));
         }},
        {"centre and a measured radius",
         [](TFixture& f, TDPoint* a, TDPoint*, TDPoint*) -> TDCircle* {
             auto* m = f.Add(new TDCaculate(&f.W.Page, "m", "1.25", 2));
             return f.Add(new TDCircleM(&f.W.Page, a, m));
         }},
    };
    for (const auto& [kind, make] : kinds)
        for (const bool withCentre : {false, true}) {
            SCOPED_TRACE(std::string(kind) + (withCentre ? ", with its centre" : ", alone"));
            TFixture f;
            TDPoint* a = f.Point(0, 0);
            TDPoint* b = f.Point(1, 0);
            TDPoint* c = f.Point(0, 2);
            TDCircle* circle = make(f, a, b, c);
            f.W.Page.UpdateProperty();
            f.W.Page.Draw();
            // The circle's node list is saved now, so the copy can be compared with it node by
            // node, shifted 4 in x.
            const std::vector<TVector4f> nodes = circle->pv;
            int sources = 0;
            // This counts which of a, b and c the circle is built on: 1 for the two kinds with a
            // centre only, 2 for centre and point, 3 for three points.
            for (TDPoint* p : {a, b, c})
                sources += circle->Ownered(p) == p;
            const int before = f.W.Page.Count();
            // Undo builds the page anew: the class is kept, not the object.
            const std::type_info& cls = typeid(*circle);
            // Objects are looked up by class on each call, since the pointers taken before undo no
            // longer name the page's objects.
            const auto circles = [&] {
                std::vector<TDCircle*> found;
                for (TShapeObj* obj : f.W.Page.Objects())
                    if (typeid(*obj) == cls)
                        found.push_back(static_cast<TDCircle*>(obj));
                return found;
            };

            TMoveDialog d(f.Services);
            d.AddRotateTranslateFree();
            // With the centre selected too, the centre must still be copied only once, so the page
            // count grows by the same sources + 1 in both runs.
            if (withCentre)
                f.Select({a, circle});
            else
                f.Select({circle});
            d.State.xEdit = "4";
            d.State.yEdit = "0";
            d.State.zEdit = "0";
            ASSERT_TRUE(d.Commit());
            EXPECT_EQ(f.W.Ui.Notes.last(), "添加自由对象");
            EXPECT_EQ(f.W.Page.Count(), before + sources + 1);
            ASSERT_EQ(circles().size(), 2u);
            TDCircle* copy = circles()[1];
            // CloneObj on the source points to the copy made for it in this Commit; the copied
            // circle must stand on that copy.
            auto* centreCopy = dynamic_cast<TDPoint*>(a->CloneObj.Get());
            EXPECT_EQ(copy->Ownered(centreCopy), centreCopy);
            ExpectAt(centreCopy, 4, 0);
            EXPECT_TRUE(copy->Exists());
            ASSERT_EQ(copy->pv.size(), nodes.size());
            // Every fifth node is checked against the saved node shifted by (4,0).
            for (std::size_t i = 0; i < nodes.size(); i += 5) {
                EXPECT_NEAR(copy->pv[i].x(), nodes[i].x() + 4, 1e-4);
                EXPECT_NEAR(copy->pv[i].y(), nodes[i].y(), 1e-4);
            }

            // One undo removes the copied circle and its copied points together.
            f.W.History.Restore(-1);
            EXPECT_EQ(f.W.Page.Count(), before);
            EXPECT_EQ(circles().size(), 1u);
        }
}

TEST(MoveDialog, EditingShowsTheOffsetInBothFormsAndRefusesAVectorBuiltOnThePoint)
{
    TFixture f;
    TDPoint* a = f.Point(0, 0);
    // p is a kept 4 above a; q, a copy of p, and the segment pq through q both depend on p.
    auto* p = f.Add(new TDPointTranslate(&f.W.Page, a, 0, 4, 0));
    TDPoint* b = f.Point(2, 0);
    TDPoint* c = f.Point(2, 1);
    // Built on p: a copy of it, and a segment from it.
    auto* q = f.Add(new TDPointTranslate(&f.W.Page, p, 1, 0, 0));
    auto* pq = f.Add(new TDLine2P(&f.W.Page, b, q));

    TMoveDialog d(f.Services);
    d.EditRotateTranslate(p);
    EXPECT_EQ(d.State.Caption, "编辑平移（旋转）点");
    EXPECT_EQ(d.State.Button1, "修改");
    EXPECT_FALSE(d.State.CheckBox1Enabled);
    EXPECT_EQ(d.State.SourceLabel, p->Text() + "相对于" + a->Text() + "点以下面方式平移：");
    EXPECT_EQ(d.State.Tab, TMoveTab::Rect);
    // An offset of (0,4) shows as y 4 on the rectangular tab and as angle 90 with distance 4 on
    // the polar tab.
    EXPECT_EQ(d.State.yEdit, "4");
    EXPECT_TRUE(d.State.PolarVisible);
    EXPECT_EQ(d.State.Edit1, "90");
    EXPECT_EQ(d.State.Edit2, "4");

    // p and anything built on it are refused as a vector end, since binding them would make p
    // depend on itself.
    for (TShapeObj* own : {static_cast<TShapeObj*>(p), static_cast<TShapeObj*>(q)}) {
        f.Select({own});
        d.BindA();
        EXPECT_EQ(f.LastMessage(), "不可相对于自身");
        EXPECT_EQ(d.VectorA(), nullptr);
    }
    f.Select({pq});
    d.BindLine();
    EXPECT_EQ(f.LastMessage(), "不可相对于自身");

    // b and c give the vector (0,1), so after Commit on the vector tab p stands at a + (0,1) =
    // (0,1).
    f.Select({b});
    d.BindA();
    f.Select({c});
    d.BindB();
    EXPECT_EQ(d.State.ButtonA, b->Text());
    EXPECT_EQ(d.State.Vector, TMoveVector::TwoPoints);
    d.State.Tab = TMoveTab::Vector;
    ASSERT_TRUE(d.Commit());
    // In edit mode a successful Commit closes the dialog.
    EXPECT_TRUE(d.Closed());
    EXPECT_EQ(p->Vector1(), b);
    EXPECT_EQ(p->Vector2.Get(), c);
    ExpectAt(p, 0, 1);
    EXPECT_EQ(f.W.Ui.Notes.last(), "添加编辑对象");

    TMoveDialog again(f.Services);
    again.EditRotateTranslate(p);
    EXPECT_EQ(again.State.Tab, TMoveTab::Vector);
    EXPECT_EQ(again.State.ButtonB, c->Text());
    // After the undo rebuilds the page, Refresh returns false for a dialog that was opened on the
    // old p.
    f.W.History.Restore(-1);
    EXPECT_FALSE(again.Refresh());
}

// --- rotation

TEST(RotateDialog, ThreeIterationsAboutAPointMakeSixCopies)
{
    TFixture f;
    TDPoint* centre = f.Point(0, 0);
    TDPoint* a = f.Point(1, 0);
    TDPoint* b = f.Point(0, 2);
    f.W.Page.Center.Reset(centre);
    // The marked centre is selected too but gets no copy: 2 points times 3 iterations give the six
    // copies.
    f.Select({a, b, centre});
    TRotateDialog d(f.Services);
    d.EditPointRotate(nullptr, centre);
    EXPECT_EQ(d.State.Label1, "添加绕" + centre->Text() + "旋转的点");
    EXPECT_EQ(d.State.Button1, "添加");
    d.State.Edit1 = "30";
    d.State.SpinEdit1 = "3";
    ASSERT_TRUE(d.Commit());
    EXPECT_FALSE(d.Closed());
    const auto copies = f.All<TDPointRotate>();
    ASSERT_EQ(copies.size(), 6u);
    const double r = std::numbers::pi / 180;
    for (int j = 0; j < 3; ++j) {
        const double ang = 30.0 * (j + 1) * r;
        // Copies come by source, a's three first: a (1,0) turns to (cos, sin) of 30, 60 and 90
        // degrees; b (0,2) turns to (-2 sin, 2 cos).
        ExpectAt(copies[std::size_t(j)], std::cos(ang), std::sin(ang));
        ExpectAt(copies[std::size_t(3 + j)], -2 * std::sin(ang), 2 * std::cos(ang));
    }
    // One undo step removes them all.
    f.W.History.Restore(-1);
    EXPECT_EQ(f.W.Page.Count(), 3);
}

TEST(RotateDialog, AboutALineAPointOnItGetsNoCopyAndASegmentIsTurnedWhole)
{
    TFixture f;
    TDPoint* a = f.Point(0, 0);
    TDPoint* b = f.Point(1, 0);
    auto* axis = f.Add(new TDLine2P(&f.W.Page, a, b));
    auto* on = f.Add(new TDPointOnLine(&f.W.Page, axis));
    TDPoint* p = f.Point(0, 1);
    TDPoint* q = f.Point(1, 1);
    auto* pq = f.Add(new TDLine2P(&f.W.Page, p, q));
    // on lies on the axis and gets no copy; the segment pq is turned whole, giving copies of p and
    // q and a third TDLine2P.
    f.Select({on, pq});
    TRotateDialog d(f.Services);
    d.EditPointRotate(nullptr, axis);
    d.State.Edit1 = "90";
    ASSERT_TRUE(d.Commit());
    const auto copies = f.All<TDPointRotate>();
    ASSERT_EQ(copies.size(), 2u);
    EXPECT_EQ(copies[0]->Sourse.Get(), p);
    EXPECT_EQ(f.All<TDLine2P>().size(), 3u);
    // Turned by 90 degrees about the x axis.
    ExpectAt(copies[0], 0, 0, 1);
}

TEST(RotateDialog, AnImageAboutAnotherCentreIsAnotherPoint)
{
    TFixture f;
    TDPoint* c1 = f.Point(0, 0);
    TDPoint* c2 = f.Point(2, 0);
    TDPoint* a = f.Point(1, 0);
    f.Select({a});
    // About c1, a (1,0) turns to (0,1); about c2 (2,0), a - c2 = (-1,0) turns to (0,-1), giving
    // (2,-1). Turning about c1 again adds no third copy.
    for (TDPoint* centre : {c1, c2, c1}) {
        TRotateDialog d(f.Services);
        d.EditPointRotate(nullptr, centre);
        d.State.Edit1 = "90";
        ASSERT_TRUE(d.Commit());
    }
    const auto copies = f.All<TDPointRotate>();
    ASSERT_EQ(copies.size(), 2u);
    ExpectAt(copies[0], 0, 1);
    ExpectAt(copies[1], 2, -1);
}

TEST(RotateDialog, ChecksMessagesAndTheQuestionForManyCopies)
{
    TFixture f;
    TDPoint* centre = f.Point(0, 0);
    TDPoint* a = f.Point(1, 0);
    f.Select({a});
    TRotateDialog d(f.Services);
    d.EditPointRotate(nullptr, centre);
    TRotateDialogState& s = d.State;
    // As in the move test, each step builds on the previous ones, so the order decides which check
    // is hit.
    const std::pair<std::function<void()>, const char*> steps[] = {
        {[&] { s.Edit1.clear(); }, "未输入角度"},
        {[&] { s.Edit1 = "30", s.Edit2.clear(); }, "未输入缩放比例"},
        {[&] { s.Edit2 = "1", s.SpinEdit1.clear(); }, "未输入迭代次数"},
        {[&] { s.Edit1 = "abc", s.SpinEdit1 = "2"; }, "“abc”不是有效的数值"},
        {[&] { s.Edit1 = "30", s.SpinEdit1 = "2.5"; }, "“2.5”不是有效的整数"},
    };
    for (const auto& [step, message] : steps) {
        step();
        EXPECT_FALSE(d.Commit());
        EXPECT_EQ(f.LastMessage(), QString::fromUtf8(message));
        EXPECT_EQ(f.W.Page.Count(), 2);
    }
    // 1001 iterations ask a question first; the headless services answer it with Cancel, so
    // nothing is added and snapshots are enabled again.
    s.SpinEdit1 = "1001";
    EXPECT_FALSE(d.Commit()); // the question is answered Cancel
    EXPECT_EQ(f.Services.Questions.size(), 1);
    EXPECT_TRUE(f.Services.Questions.last().contains("1001"));
    EXPECT_EQ(f.W.Page.Count(), 2);
    EXPECT_TRUE(f.W.History.BackupEnable());
    // The marked centre is gone.
    s.SpinEdit1 = "1";
    // Only the centre is selected while deleting, so a survives; a is then selected again so that
    // the centre check is the one that fails.
    centre->SetSelected(true);
    a->SetSelected(false);
    f.W.Page.DeleteSelected();
    a->SetSelected(true);
    EXPECT_FALSE(d.Commit());
    EXPECT_EQ(f.LastMessage(), "先标识一点为中心");
}

TEST(RotateDialog, EditingShowsAndSetsTheAngleAndFactor)
{
    TFixture f;
    TDPoint* centre = f.Point(0, 0);
    TDPoint* a = f.Point(1, 0);
    auto* r = f.Add(new TDPointRotate(&f.W.Page, a, centre, 12.345678, 0.98765));
    TRotateDialog d(f.Services);
    // Opening on an existing rotated point takes its centre from it, so none is passed.
    d.EditPointRotate(r, nullptr);
    EXPECT_EQ(d.Center(), centre);
    EXPECT_EQ(d.State.Button1, "修改");
    // The angle shows with six decimals and the factor is rounded to three: 0.98765 shows as
    // 0.988.
    EXPECT_EQ(d.State.Edit1, "12.345678");
    EXPECT_EQ(d.State.Edit2, "0.988");
    EXPECT_EQ(d.State.Label1, "修改" + a->Text() + "绕" + centre->Text() + "旋转的点" + r->Text());
    d.State.Edit1 = "90";
    d.State.Edit2 = "2";
    // Commit changes r in place: a (1,0) turned 90 degrees and scaled by 2 lands on (0,2), and no
    // new rotated point is added.
    ASSERT_TRUE(d.Commit());
    EXPECT_EQ(r->Ang, 90);
    EXPECT_EQ(r->k, 2);
    ExpectAt(r, 0, 2);
    EXPECT_EQ(f.All<TDPointRotate>().size(), 1u);
}
