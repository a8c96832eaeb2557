/*
 * Exercises the rotation, growth, trace and loop-interval dialogs without a visible window. A
 * fixture builds a page with a first history snapshot, named controllers, points and traces, and
 * serializes the page to XML text, so a test can show that a refused commit leaves the stored form
 * unchanged. Tests bind controllers and objects with SetSelectObj, Bind, BindAxis and BindCopies,
 * fill the State fields and commit. They then check the created or edited animation, the messages
 * and notes, the history count and whether the dialog closed. Several tests build a fresh fixture
 * for each case, so each message list holds only that case's message.
 */
#include "dialogs/AnimationDialogs.h"
#include "document/History.h"
#include "objects/constructions/ConstructedPoints.h"
#include "objects/points/Line2P.h"
#include "objects/solids/Revolution.h"
#include "support/HeadlessDialogs.h"
#include "support/PageObjects.h"
#include "support/TestObjects.h"

#include <gtest/gtest.h>

#include <QLocale>

#include <pugixml.hpp>

namespace {

struct TAnimationFixture {
    TAnimationFixture()
    {
        EnsureGuiApplication();
        W.History.Backup("start", true);
    }

    // The default name is the text the dialogs are expected to show for the controller.
    TDAminateCtrl* Ctrl(const QString& name = QStringLiteral("控制器1"))
    {
        auto* ctrl = new TDAminateCtrl(&W.Page);
        W.Page.Add(ctrl);
        ctrl->SetText(name);
        return ctrl;
    }
    TDPoint* Point(double x, double y, const QString& name)
    {
        auto* p = new TDPoint(&W.Page, x, y, 0.0);
        W.Page.Add(p);
        p->SetText(name);
        return p;
    }
    // Five nodes along (i, i, 0); the fourth component is 1 for the first node and 0 for the
    // others.
    TDTrace* Trace(const QString& name)
    {
        auto* trace = new TDTrace(&W.Page);
        W.Page.Add(trace);
        trace->SetText(name);
        for (int i = 0; i <= 4; ++i)
            trace->AddNode(TVector4f(float(i), float(i), 0, i == 0 ? 1.0f : 0.0f));
        return trace;
    }
    void Select(std::initializer_list<TShapeObj*> objects)
    {
        W.Page.UnSelectALL();
        for (TShapeObj* obj : objects)
            obj->SetSelected(true);
    }
    // The page's stored form.
    QString Xml()
    {
        pugi::xml_document doc;
        W.Page.SaveToNativeXml(doc);
        return TPage::XmlText(doc);
    }

    THeadlessWindow W;
    THeadlessDialogServices Services{W};
};

} // namespace

// --- rotation

TEST(AminateRotateDialog, ARefusedCommitChangesNothing)
{
    // Refused inputs: empty fields, a missing controller or object, and texts that are not finite
    // numbers (trailing characters, infinity, a blank).
    const struct {
        const char* min;
        const char* max;
        const char* ang;
        bool ctrl;
        bool objects;
        const char* message;
    } cases[] = {
        {"0", "", "360", true, true, "请输入最大值"},
        {"", "1", "360", true, true, "请输入起始值"},
        {"0", "1", "360", false, true, "请在画板中选择动画控制器"},
        {"0", "1", "360", true, false, "请在画板中选择旋转对象"},
        {"0", "1x", "360", true, true, "“1x”不是有效的数值"},
        {"0", "1", "inf", true, true, "“inf”不是有效的数值"},
        {" ", "1", "360", true, true, "“ ”不是有效的数值"},
    };
    for (const auto& c : cases) {
        // A fresh fixture per case keeps the message list to that case's single message.
        TAnimationFixture f;
        TDPoint* a = f.Point(1, 0, "A");
        TDAminateCtrl* ctrl = f.Ctrl();
        TAminateRotateDialog d(f.Services);
        d.EditAminate(nullptr);
        if (c.ctrl)
            d.SetSelectObj(ctrl);
        if (c.objects) {
            f.Select({a});
            d.Bind();
        }
        // The stored form and the snapshot count before the commit; both must stay unchanged, with
        // the dialog open and backups enabled.
        const QString before = f.Xml();
        const int snapshots = f.W.History.Count();
        d.State.EditMin = c.min;
        d.State.EditMax = c.max;
        d.State.EditAng = c.ang;
        EXPECT_FALSE(d.Commit());
        EXPECT_FALSE(d.Closed());
        EXPECT_EQ(f.W.Ui.Messages, QStringList{QString::fromUtf8(c.message)}) << c.message;
        EXPECT_EQ(f.Xml(), before) << c.message;
        EXPECT_EQ(f.W.History.Count(), snapshots);
        EXPECT_TRUE(f.W.History.BackupEnable());
    }
}

TEST(AminateRotateDialog, WithoutAnAxisTheAxisTextIsThePrompt)
{
    TAnimationFixture f;
    TDPoint* a = f.Point(1, 0, "A");
    TDAminateCtrl* ctrl = f.Ctrl();
    TAminateRotateDialog d(f.Services);
    d.EditAminate(nullptr);
    EXPECT_EQ(d.State.EditAminateCtrl, "在画板中选择或新增动画控制器");
    EXPECT_EQ(d.State.EditAng, "360");
    d.SetSelectObj(a); // not a controller: ignored
    EXPECT_EQ(d.AminateCtrl(), nullptr);
    d.SetSelectObj(ctrl);
    EXPECT_EQ(d.State.EditAminateCtrl, "控制器1");
    f.Select({a});
    d.Bind();
    EXPECT_EQ(d.State.EditAminateObj, "A");
    d.State.EditMin = "0.25";
    d.State.EditMax = "0.75";
    const int snapshots = f.W.History.Count();
    ASSERT_TRUE(d.Commit());
    EXPECT_TRUE(d.Closed());

    const auto rotations = AllOf<TDAminateRotate>(f.W.Page);
    ASSERT_EQ(rotations.size(), 1u);
    TDAminateRotate* r = rotations[0];
    // Without an axis, the animation stores the prompt text as AxisXYZ and has no axis object.
    EXPECT_EQ(r->AxisXYZ, "在画板中选择直线(点)为转轴(中心)");
    EXPECT_EQ(r->Axis(), nullptr);
    EXPECT_EQ(r->AminateCtrl.Get(), ctrl);
    EXPECT_EQ(r->MinValue, 0.25);
    EXPECT_EQ(r->MaxValue, 0.75);
    EXPECT_EQ(r->MaxAng, 360);
    ASSERT_EQ(r->AminateObj.size(), 1u);
    EXPECT_EQ(r->AminateObj[0].Get(), a);
    // The bound object is stored as its page index followed by a dash.
    EXPECT_EQ(r->AminateObjData, QString::number(f.W.Page.IndexOf(a)) + "-");
    // One snapshot, taken once the animation was complete.
    EXPECT_EQ(f.W.History.Count(), snapshots + 1);
    EXPECT_TRUE(f.W.History.BackupEnable());
}

TEST(AminateRotateDialog, BindingTakesFreePointsAndLinesAndCopiesConstructedPoints)
{
    TAnimationFixture f;
    TDPoint* a = f.Point(1, 0, "A");
    TDPoint* b = f.Point(3, 0, "B");
    auto* mid = new TDPointMiddle(&f.W.Page, a, 0.5, b);
    f.W.Page.Add(mid);
    mid->SetText("M");
    TDTrace* c = f.Trace("c");
    TAminateRotateDialog d(f.Services);
    d.EditAminate(nullptr);

    // Nothing usable selected.
    f.W.Page.UnSelectALL();
    d.Bind();
    EXPECT_EQ(f.W.Ui.Messages, QStringList{"请选择平面上一个或多个点作为旋转对象。 "});

    // The constructed point is skipped; the trace is taken unless only points are wanted.
    d.State.CheckBoxClear = false;
    f.Select({a, mid, c});
    d.Bind();
    EXPECT_EQ(d.State.EditAminateObj, "A,c");
    // With points only, the trace c is skipped, so only B is added.
    d.State.chkPointOnly = true;
    f.Select({b, c});
    d.Bind();
    EXPECT_EQ(d.State.EditAminateObj, "A,c,B");
    f.Select({c});
    d.Unbind();
    EXPECT_EQ(d.State.EditAminateObj, "A,B");

    // "删除选定" with "绑定时清除已有对象" empties the whole list.
    d.State.CheckBoxClear = true;
    // With clearing on, Unbind empties the whole list whatever is selected, and the prompt comes
    // back.
    f.Select({a});
    d.Unbind();
    EXPECT_TRUE(d.AminateObj().empty());
    EXPECT_EQ(d.State.EditAminateObj, "选择点后点或线后绑定");

    // "副本绑定" binds a free copy of the constructed point.
    f.W.Ui.Messages.clear();
    f.Select({mid});
    d.BindCopies();
    EXPECT_TRUE(f.W.Ui.Messages.isEmpty());
    const std::vector<TShapeObj*> bound = d.AminateObj();
    ASSERT_EQ(bound.size(), 1u);
    EXPECT_NE(bound[0], mid);
    const TShapeObj& copy = *bound[0];
    EXPECT_TRUE(typeid(copy) == typeid(TDPoint));
    EXPECT_EQ(bound[0]->Text(), "M'");
    // The copy is left selected and the original deselected.
    EXPECT_TRUE(bound[0]->Selected());
    EXPECT_FALSE(mid->Selected());

    f.W.Page.UnSelectALL();
    // An empty selection reports.
    d.BindCopies();
    EXPECT_EQ(f.W.Ui.Messages.last(), "请选择一个或多个点作为旋转对象。 ");
}

TEST(AminateRotateDialog, TheAxisIsALineAPointOrANamedAxis)
{
    TAnimationFixture f;
    TDPoint* a = f.Point(0, 0, "A");
    TDPoint* b = f.Point(0, 2, "B");
    auto* line = new TDLine2P(&f.W.Page, a, b);
    f.W.Page.Add(line);
    line->SetText("AB");
    TAminateRotateDialog d(f.Services);
    d.EditAminate(nullptr);

    f.W.Page.UnSelectALL();
    d.BindAxis();
    EXPECT_EQ(f.W.Ui.Messages, QStringList{"请选择一条直线(或点)作为转轴(旋转中心)。 "});
    EXPECT_EQ(d.State.EditAxis, "在画板中选择直线(点)为转轴(中心)");

    // With both a point and a line selected, the line becomes the axis.
    f.Select({a, line});
    d.BindAxis();
    EXPECT_EQ(d.AminateAxis(), line);
    EXPECT_EQ(d.State.EditAxis, "AB");
    // A point alone becomes the axis, acting as the centre of rotation.
    f.Select({b});
    d.BindAxis();
    EXPECT_EQ(d.AminateAxis(), b);

    // A named axis clears the object axis and shows the axis name.
    d.BindAxisItem("绑定Z轴");
    EXPECT_EQ(d.AminateAxis(), nullptr);
    EXPECT_EQ(d.State.EditAxis, "Z轴");
}

TEST(AminateRotateDialog, EditsAnAnimationAndClosesWhenItIsUndoneAway)
{
    TAnimationFixture f;
    TDPoint* a = f.Point(1, 0, "A");
    TDPoint* b = f.Point(2, 0, "B");
    TDAminateCtrl* ctrl = f.Ctrl();
    // Built directly, with more decimals than the dialog shows, and snapshotted so it is part of
    // the history.
    auto* r = new TDAminateRotate(&f.W.Page);
    r->AminateCtrl.Reset(ctrl);
    r->AminateObj = {TShapeRef<TShapeObj>(a), TShapeRef<TShapeObj>(b)};
    r->MinValue = 0.123;
    r->MaxValue = 0.4567;
    r->MaxAng = 45.678;
    r->AxisXYZ = "X轴";
    f.W.Page.Add(r);
    f.W.History.Backup("rotation", true);

    TAminateRotateDialog d(f.Services);
    d.EditAminate(r);
    // Values are shown with two decimals: 0.123 as 0.12, 0.4567 as 0.46 and 45.678 as 45.68.
    EXPECT_EQ(d.State.EditMin, "0.12");
    EXPECT_EQ(d.State.EditMax, "0.46");
    EXPECT_EQ(d.State.EditAng, "45.68");
    EXPECT_EQ(d.State.EditAxis, "X轴");
    EXPECT_EQ(d.State.EditAminateCtrl, "控制器1");
    // An opened animation shows its objects' names run together.
    EXPECT_EQ(d.State.EditAminateObj, "AB");
    // The commit edits the same animation in place: no object is added, and the axis and both
    // bindings stay.
    d.State.EditAng = "90";
    const int count = f.W.Page.Count();
    ASSERT_TRUE(d.Commit());
    EXPECT_EQ(r->MaxAng, 90);
    EXPECT_EQ(r->AxisXYZ, "X轴");
    EXPECT_EQ(r->AminateObj.size(), 2u);
    EXPECT_EQ(f.W.Page.Count(), count);

    TAminateRotateDialog edit(f.Services);
    edit.EditAminate(r);
    // The undo reads the page back, so the animation this dialog holds is no longer on the page;
    // the commit is refused and the dialog closes.
    f.W.History.Restore(-1);
    EXPECT_FALSE(edit.Commit());
    EXPECT_TRUE(edit.Closed());
}

TEST(AminateDialogs, NewControllersAreBoundAndOnlyTheRotationMakesThemRunForwards)
{
    // A controller made by the rotation dialog runs forward and one made by the trace dialog runs
    // back and forth; each is bound to its own dialog, and both end up on the page.
    TAnimationFixture f;
    TAminateRotateDialog rotate(f.Services);
    rotate.EditAminate(nullptr);
    rotate.AddCtrl();
    ASSERT_NE(rotate.AminateCtrl(), nullptr);
    EXPECT_EQ(rotate.AminateCtrl()->LoopMode, TDAminateCtrl::Forward);
    EXPECT_EQ(rotate.State.EditAminateCtrl, rotate.AminateCtrl()->Text());

    TAminateTraceDialog trace(f.Services);
    trace.Show(nullptr);
    trace.AddCtrl();
    ASSERT_NE(trace.AminateCtrl(), nullptr);
    EXPECT_NE(trace.AminateCtrl(), rotate.AminateCtrl());
    EXPECT_EQ(trace.AminateCtrl()->LoopMode, TDAminateCtrl::BackAndForth);
    EXPECT_EQ(AllOf<TDAminateCtrl>(f.W.Page).size(), 2u);

    // A controller deleted meanwhile is no longer shown, and the commit asks for one.
    f.W.Page.UnSelectALL();
    trace.AminateCtrl()->SetSelected(true);
    f.W.Page.DeleteSelected();
    // After the deletion, the dialog's controller reads as null and its text as the prompt.
    EXPECT_EQ(trace.AminateCtrl(), nullptr);
    EXPECT_EQ(trace.CtrlText(), "在画板中选择或新增动画控制器");
}

// --- growth

TEST(AminateRotateCubeDialog, TheStripCountIsLoadedKeptAndStored)
{
    TAnimationFixture f;
    TDAminateCtrl* ctrl = f.Ctrl();
    TDTrace* c = f.Trace("c");
    TAminateRotateCubeDialog d(f.Services);
    d.Show(nullptr);
    // A new growth starts in grow mode, with the strip count disabled at 30.
    EXPECT_TRUE(d.State.RadioGrow);
    EXPECT_FALSE(d.State.SpinEnabled);
    EXPECT_EQ(d.State.SpinEdit1, 30);
    // A point is not a growth target, so the prompt remains.
    d.SetSelectObj(f.Point(0, 0, "P")); // a point does not grow
    EXPECT_EQ(d.State.EditAminateObj, "在画板中点击旋转体或积分区域");
    d.SetSelectObj(ctrl);
    d.SetSelectObj(c);
    EXPECT_EQ(d.State.EditAminateObj, "c");
    // Leaving grow mode enables the strip count, which is stored as AminateType.
    d.SetGrow(false);
    EXPECT_TRUE(d.State.SpinEnabled);
    d.State.SpinEdit1 = 12;
    d.State.CheckBoxRotateReverse = true;
    ASSERT_TRUE(d.Commit());
    const auto cubes = AllOf<TDAminateRotateCube>(f.W.Page);
    ASSERT_EQ(cubes.size(), 1u);
    TDAminateRotateCube* cube = cubes[0];
    EXPECT_EQ(cube->AminateType, 12);
    EXPECT_TRUE(cube->rotateValueReverse);
    EXPECT_EQ(cube->Target(), c);
    EXPECT_EQ(cube->AminateCtrl.Get(), ctrl);

    // Opened again, the dialog shows the count, and OK keeps it.
    TAminateRotateCubeDialog edit(f.Services);
    edit.Show(cube);
    EXPECT_FALSE(edit.State.RadioGrow);
    EXPECT_TRUE(edit.State.SpinEnabled);
    EXPECT_EQ(edit.State.SpinEdit1, 12);
    EXPECT_TRUE(edit.State.CheckBoxRotateReverse);
    EXPECT_EQ(edit.State.EditAminateCtrl, "控制器1");
    ASSERT_TRUE(edit.Commit());
    EXPECT_EQ(cube->AminateType, 12);

    // The count survives a save; a plain growth stores no count.
    EXPECT_TRUE(f.Xml().contains("AminateType=\"12\"")) << f.Xml().toStdString();
    // Saved and loaded into a separate page, the count is read back.
    TTestPage copy;
    pugi::xml_document doc;
    f.W.Page.SaveToNativeXml(doc);
    copy.Page.LoadFromNativeXml(doc, true);
    TDAminateRotateCube* read = copy.Page.HasObj<TDAminateRotateCube>(1, true);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->AminateType, 12);
    // A count of 0 means plain growth: no attribute is written, and the dialog shows grow mode
    // with the default 30.
    cube->AminateType = 0;
    EXPECT_FALSE(f.Xml().contains("AminateType"));
    TAminateRotateCubeDialog plain(f.Services);
    plain.Show(cube);
    EXPECT_TRUE(plain.State.RadioGrow);
    EXPECT_EQ(plain.State.SpinEdit1, 30);
}

TEST(AminateRotateCubeDialog, AnotherObjectTakesTheGrowthAndTheFormerOneShowsWhole)
{
    TAnimationFixture f;
    TDAminateCtrl* ctrl = f.Ctrl();
    TDTrace* c1 = f.Trace("c1");
    TDTrace* c2 = f.Trace("c2");
    auto* cube = new TDAminateRotateCube(&f.W.Page, c1, ctrl);
    f.W.Page.Add(cube);
    // Drawing at value 0.5 passes that value to the growing trace as Aminatek.
    ctrl->value = 0.5;
    f.W.Page.Draw();
    ASSERT_EQ(c1->Aminatek, 0.5);

    TAminateRotateCubeDialog d(f.Services);
    d.Show(cube);
    EXPECT_EQ(d.State.EditAminateObj, "c1");
    // Retargeting to c2 sets c1 back to 1.0, drawn whole, and hands c2 the current 0.5 without
    // another draw.
    d.SetSelectObj(c2);
    ASSERT_TRUE(d.Commit());
    EXPECT_EQ(cube->Target(), c2);
    EXPECT_EQ(c1->Aminatek, 1.0);
    EXPECT_EQ(c2->Aminatek, 0.5);
}

TEST(AminateRotateCubeDialog, ChecksInOrderAndChangesNothingWhenRefused)
{
    const struct {
        const char* min;
        const char* max;
        bool ctrl;
        bool object;
        const char* message;
    } cases[] = {
        {"0", "", true, true, "请输入最大值"},
        {"", "1", true, true, "请输入起始值"},
        {"0", "1", false, true, "请在画板中选择动画控制器"},
        {"0", "1", true, false, "请在画板中选择旋转体"},
        {"a", "1", true, true, "“a”不是有效的数值"},
    };
    // A fresh fixture per case; each refusal leaves the stored form unchanged and backups enabled.
    for (const auto& c : cases) {
        TAnimationFixture f;
        TDAminateCtrl* ctrl = f.Ctrl();
        TDTrace* trace = f.Trace("c");
        TAminateRotateCubeDialog d(f.Services);
        d.Show(nullptr);
        if (c.ctrl)
            d.SetSelectObj(ctrl);
        if (c.object)
            d.SetSelectObj(trace);
        d.State.EditMin = c.min;
        d.State.EditMax = c.max;
        const QString before = f.Xml();
        EXPECT_FALSE(d.Commit());
        EXPECT_EQ(f.W.Ui.Messages, QStringList{QString::fromUtf8(c.message)}) << c.message;
        EXPECT_EQ(f.Xml(), before);
        EXPECT_TRUE(f.W.History.BackupEnable());
    }
}

// --- trace

TEST(AminateTraceDialog, TakesAFreePointRefusesAConstructedOneAndRecordsItsNote)
{
    TAnimationFixture f;
    TDAminateCtrl* ctrl = f.Ctrl();
    TDTrace* c = f.Trace("c");
    TDPoint* a = f.Point(0, 0, "A");
    TDPoint* b = f.Point(2, 0, "B");
    auto* mid = new TDPointMiddle(&f.W.Page, a, 0.5, b);
    f.W.Page.Add(mid);
    mid->SetText("M");

    TAminateTraceDialog d(f.Services);
    d.Show(nullptr);
    EXPECT_EQ(d.State.HintLabel, "(构造点不可作为运动点)");
    // Checks run in this order: controller, then trace, then moving object; each pick satisfies
    // one check and exposes the next, and the pick of c is what EditTrace later shows.
    const struct {
        TShapeObj* pick;
        const char* message;
    } checks[] = {
        {nullptr, "请在画板中选择动画控制器"},
        {ctrl, "请在画板中选择轨迹"},
        {c, "请在画板中选择运动对象"},
    };
    for (const auto& check : checks) {
        if (check.pick)
            d.SetSelectObj(check.pick);
        f.W.Ui.Messages.clear();
        EXPECT_FALSE(d.Commit());
        EXPECT_EQ(f.W.Ui.Messages, QStringList{QString::fromUtf8(check.message)});
    }
    // A constructed point is refused as the moving point and named in the hint; a free point is
    // taken.
    d.SetSelectObj(mid);
    EXPECT_EQ(d.Point(), nullptr);
    EXPECT_EQ(d.State.HintLabel, "M是构造点不可作为运动点");
    d.SetSelectObj(a);
    EXPECT_EQ(d.Point(), a);
    EXPECT_EQ(d.State.HintLabel, "A是自由点，可作为运动点");
    EXPECT_EQ(d.State.EditTrace, "c");
    d.State.EditMax = "";
    f.W.Ui.Messages.clear();
    EXPECT_FALSE(d.Commit());
    EXPECT_EQ(f.W.Ui.Messages, QStringList{"请输入终止值"});

    d.State.EditMax = "0.5";
    d.State.CheckBoxReverse = true;
    // The commit records a note with the animation's text; the later edit records a different note
    // and changes the same animation rather than adding one.
    ASSERT_TRUE(d.Commit());
    const auto traces = AllOf<TDAminateTrace>(f.W.Page);
    ASSERT_EQ(traces.size(), 1u);
    TDAminateTrace* t = traces[0];
    EXPECT_EQ(t->Trace.Get(), c);
    EXPECT_EQ(t->Point(), a);
    EXPECT_EQ(t->MaxValue, 0.5);
    EXPECT_TRUE(t->TraceReverse);
    EXPECT_EQ(f.W.Ui.Notes.last(), "添加轨迹动画" + t->Text());

    TAminateTraceDialog edit(f.Services);
    edit.Show(t);
    EXPECT_EQ(edit.State.EditMax, "0.5");
    EXPECT_EQ(edit.State.EditAminateObj, "A");
    EXPECT_TRUE(edit.State.CheckBoxReverse);
    edit.State.EditMax = QStringLiteral("0.75");
    ASSERT_TRUE(edit.Commit());
    EXPECT_EQ(t->MaxValue, 0.75);
    EXPECT_EQ(f.W.Ui.Notes.last(), "修改轨迹动画" + t->Text());
    EXPECT_EQ(AllOf<TDAminateTrace>(f.W.Page).size(), 1u);
}

// --- loop interval

TEST(EditAminateDialog, LoopIntervalMessages)
{
    // Equal bounds are accepted. With 1.2 and 1, the range message wins over the ordering one, so
    // the range is checked first.
    const struct {
        const char* min;
        const char* max;
        const char* message; // none: accepted
    } cases[] = {
        {"0.5", "0.5", nullptr},
        {"0", "1", nullptr},
        {"0.6", "0.5", "最大值应大于最小值"},
        {"1.2", "1", "最小值应在0～1之间"},
        {"-0.1", "1", "最小值应在0～1之间"},
        {"0", "1.5", "最大值应在0～1之间"},
        {"", "1", "未输入最小值"},
        {"0", "", "未输入最大值"},
        {"x", "1", "“x”不是有效的数值"},
    };
    for (const auto& c : cases) {
        TAnimationFixture f;
        TDAminateCtrl* ctrl = f.Ctrl();
        // Shown as 0.125, keeping its three decimals, with the maximum shown as 1.
        ctrl->MinValue = 0.125;
        TEditAminateDialog d(f.Services);
        d.EditAminateCtrl(ctrl);
        EXPECT_EQ(d.State.Edit1, "0.125");
        EXPECT_EQ(d.State.Edit2, "1");
        d.State.Edit1 = c.min;
        d.State.Edit2 = c.max;
        const bool committed = d.Commit();
        if (!c.message) {
            EXPECT_TRUE(committed) << c.min << " " << c.max;
            EXPECT_TRUE(d.Closed());
            // Accepted texts are parsed in the C locale so the stored values can be compared
            // exactly.
            EXPECT_EQ(ctrl->MinValue, QLocale::c().toDouble(c.min));
            EXPECT_EQ(ctrl->MaxValue, QLocale::c().toDouble(c.max));
            EXPECT_EQ(f.W.Ui.Notes.last(), "设定控制器1的循环区间");
            continue;
        }
        EXPECT_FALSE(committed);
        EXPECT_FALSE(d.Closed());
        EXPECT_EQ(f.W.Ui.Messages, QStringList{QString::fromUtf8(c.message)}) << c.message;
        // A refusal keeps the controller's interval as it was.
        EXPECT_EQ(ctrl->MinValue, 0.125);
        EXPECT_EQ(ctrl->MaxValue, 1);
    }
}

TEST(EditAminateDialog, NotANumberIsRefusedAndAVanishedControllerClosesTheDialog)
{
    TAnimationFixture f;
    TDAminateCtrl* ctrl = f.Ctrl();
    TEditAminateDialog d(f.Services);
    d.EditAminateCtrl(ctrl);
    // "nan" is refused with one message and leaves the minimum at 0.
    d.State.Edit1 = "nan";
    EXPECT_FALSE(d.Commit());
    EXPECT_EQ(f.W.Ui.Messages.size(), 1);
    EXPECT_EQ(ctrl->MinValue, 0);

    // With the controller deleted, the commit is refused and the dialog closes.
    f.W.Page.UnSelectALL();
    ctrl->SetSelected(true);
    f.W.Page.DeleteSelected();
    d.State.Edit1 = "0";
    EXPECT_FALSE(d.Commit());
    EXPECT_TRUE(d.Closed());
}
