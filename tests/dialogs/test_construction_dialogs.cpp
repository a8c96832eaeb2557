// The value-button, variable and solid dialogs.

#include "dialogs/ButtonDialog.h"
#include "dialogs/SolidDialog.h"
#include "dialogs/VarDialog.h"
#include "document/History.h"
#include "objects/animation/AminateCtrl.h"
#include "objects/animation/Button.h"
#include "objects/points/Point.h"
#include "objects/solids/Solids.h"
#include "scene/GLPrimitives.h"
#include "support/HeadlessDialogs.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// The page starts with one controller and a "start" backup, and objects added later through Add
// are not backed up by the fixture.
struct TFixture {
    TFixture()
    {
        Ctrl = Add(new TDAminateCtrl(&W.Page));
        W.History.Backup("start", true);
    }
    template <class T>
    T* Add(T* obj)
    {
        W.Page.Add(obj);
        return obj;
    }
    // Builds a variable on Ctrl with a value range from min to max and a time range from 0 to 1.
    TDVar* Var(const QString& name, double min, double max)
    {
        auto* var = new TDVar(&W.Page, Ctrl, name);
        var->MinValue = min;
        var->MaxValue = max;
        var->tMinValue = 0;
        var->tMaxValue = 1;
        return Add(var);
    }
    // Counts by dynamic_cast, so objects of any type derived from T are counted too.
    template <class T>
    int Count() const
    {
        int n = 0;
        for (TShapeObj* obj : W.Page.Objects())
            n += dynamic_cast<T*>(obj) ? 1 : 0;
        return n;
    }
    // Returns an empty string when nothing has been reported, so comparisons never read from an
    // empty list.
    QString LastMessage() const { return W.Ui.Messages.isEmpty() ? "" : W.Ui.Messages.last(); }

    THeadlessWindow W;
    THeadlessDialogServices Services{W};
    TDAminateCtrl* Ctrl;
};

} // namespace

// --- variable

TEST(VarDialog, EachCheckInItsOrderRefusesWithItsMessageAndChangesNothing)
{
    // Variable "a" exists so that the duplicate-name check has something to hit. Show(nullptr)
    // opens a new-variable form with the prompt, a time range from 0 to 1 and 2 digits.
    TFixture f;
    f.Var("a", 0, 1);
    const int count = f.W.Page.Count();
    TVarDialog d(f.Services);
    d.Show(nullptr);
    EXPECT_EQ(d.State.Edit4, TVarDialog::kPrompt);
    EXPECT_EQ(d.State.EditMin, "0");
    EXPECT_EQ(d.State.EditMax, "1");
    EXPECT_EQ(d.State.Digit, 2);
    // Each step mends the previous failure and meets the next one.
    const std::pair<std::function<void()>, const char*> steps[] = {
        {[] {}, "请输入变量名称"},
        {[&] { d.State.Edit1 = "a"; }, "该变量名已经使用，请重新输入"},
        {[&] { d.State.Edit1 = "v"; }, "请输入变量最小值"},
        {[&] { d.State.Edit2 = "-2"; }, "请输入变量最大值"},
        {[&] { d.State.Edit3 = " "; }, "请在画板中选择动画控制器"},
        {[&] {
             // Picking Ctrl mends the controller failure, and clearing EditMax brings up the
             // time-range check. The blank maximum typed earlier is refused as a number only after
             // controller and time range pass, so number parsing follows every presence check.
             d.SetSelectObj(f.Ctrl);
             d.State.EditMax.clear();
         },
         "请输入动画时段"},
        {[&] { d.State.EditMax = "0.5"; }, "“ ”不是有效的数值"},
        {[&] {
             // Edit3 "3" mends the blank maximum. EditMin "0.5" now equals EditMax, and equal
             // start and end values are refused on their own.
             d.State.Edit3 = "3";
             d.State.EditMin = "0.5";
         },
         "动画时段的起止值不能相同"},
        {[&] { d.State.EditMin = "x"; }, "“x”不是有效的数值"},
    };
    // The steps run cumulatively on one dialog, so each refusal is checked with every earlier
    // field already mended.
    for (const auto& [step, message] : steps) {
        step();
        EXPECT_FALSE(d.Commit());
        EXPECT_EQ(f.LastMessage(), QString::fromUtf8(message));
        EXPECT_EQ(f.W.Page.Count(), count);
        EXPECT_FALSE(d.Closed());
    }
}

TEST(VarDialog, CreatesAVariableBehindItsControllerFromAPickedController)
{
    TFixture f;
    auto* other = f.Add(new TDPoint(&f.W.Page, 1, 2, 0));
    TVarDialog d(f.Services);
    d.Show(nullptr);
    // Visible is set so the dialog listens to selections. A point is then ignored, and only a
    // controller fills Edit4.
    d.Visible = true;
    EXPECT_TRUE(d.ListensNow());
    d.SetSelectObj(other); // not a controller: ignored
    EXPECT_EQ(d.State.Edit4, TVarDialog::kPrompt);
    d.SetSelectObj(f.Ctrl);
    EXPECT_EQ(d.State.Edit4, f.Ctrl->Text());
    // Letter puts the name into the dialog. Items(1) is the new variable, which comes right after
    // Ctrl at index 0.
    d.Letter("θ");
    d.State.Edit2 = "-2";
    d.State.Edit3 = "3";
    d.State.EditMin = "0.25";
    d.State.EditMax = "0.75";
    d.State.Digit = 4;
    ASSERT_TRUE(d.Commit());
    EXPECT_TRUE(d.Closed());
    auto* var = dynamic_cast<TDVar*>(f.W.Page.Items(1));
    ASSERT_TRUE(var);
    EXPECT_EQ(var->VarName, "θ");
    EXPECT_EQ(var->Text(), "变量θ");
    EXPECT_EQ(var->AminateCtrl.Get(), f.Ctrl);
    EXPECT_EQ(var->MinValue, -2);
    EXPECT_EQ(var->MaxValue, 3);
    EXPECT_EQ(var->tMinValue, 0.25);
    EXPECT_EQ(var->tMaxValue, 0.75);
    EXPECT_EQ(var->Digit(), 4);
    EXPECT_TRUE(f.W.Page.VarNameExists("θ"));
}

TEST(VarDialog, EditingKeepsItsOwnNameRefusesAnotherAndClosesWhenUndoneAway)
{
    TFixture f;
    f.Var("a", 0, 1);
    TDVar* v = f.Var("v", 0.123456789, 2);
    TVarDialog d(f.Services);
    d.Show(v);
    EXPECT_EQ(d.State.Edit1, "v");
    // Edit2 shows the minimum with all nine decimals, not rounded to the variable's digits.
    EXPECT_EQ(d.State.Edit2, "0.123456789");
    EXPECT_EQ(d.State.Edit4, f.Ctrl->Text());
    d.State.Edit1 = "a";
    EXPECT_FALSE(d.Commit());
    EXPECT_EQ(f.LastMessage(), "该变量名已经使用，请重新输入");
    d.State.Edit1 = "v";
    d.State.Edit3 = "5";
    ASSERT_TRUE(d.Commit());
    EXPECT_EQ(v->MaxValue, 5);
    // There are still two variables, because the commit edited v in place.
    EXPECT_EQ(f.Count<TDVar>(), 2);

    TVarDialog again(f.Services);
    again.Show(v);
    // Once undo takes away the variable's snapshot, the second dialog open on it neither refreshes
    // nor commits.
    f.W.History.Restore(-1); // the variable's own snapshot is undone
    EXPECT_FALSE(again.Refresh());
    EXPECT_FALSE(again.Commit());
}

// --- value button

TEST(ButtonDialog, ABoundVariableShowsItsRangeAndTheCaptionFollowsTheValue)
{
    TFixture f;
    TDVar* v = f.Var("v", 0, 1);
    TButtonDialog d(f.Services);
    d.Show(nullptr);
    EXPECT_EQ(d.State.EditCaption, "重置");
    EXPECT_TRUE(d.State.AminateSetValue);
    d.Visible = true;
    // With Visible set, a variable fills the range label, rounded to two decimals. It also gives
    // an italic caption "v=", which SetValueText extends while the caption still follows the
    // value.
    d.SetSelectObj(v);
    EXPECT_EQ(d.State.Edit2, "v");
    EXPECT_EQ(d.State.Label6, "0.00~1.00之间");
    EXPECT_EQ(d.State.EditCaption, "v=");
    EXPECT_TRUE(d.State.CaptionFontItalic);
    d.SetValueText("0.5");
    EXPECT_EQ(d.State.EditCaption, "v=0.5");
    // A caption of the user's own stays.
    d.State.EditCaption = "go";
    d.SetValueText("0.7");
    EXPECT_EQ(d.State.EditCaption, "go");
    // A controller proposes its stop value.
    d.SetSelectObj(f.Ctrl);
    EXPECT_EQ(d.State.Label6, "0~1之间");
    EXPECT_EQ(d.State.EditCaption, "停止值:0.7");
    EXPECT_EQ(d.State.CaptionFontName, "宋体");
}

TEST(ButtonDialog, AFailedCheckClosesWithoutAButtonAndABadNumberKeepsTheDialog)
{
    TFixture f;
    const struct {
        const char* value;
        const char* caption;
        bool bind;
        const char* message;
    } cases[] = {
        {"", "x", true, "请输入设定值"},
        {"1", "", true, "请输入按钮文字"},
        {"1", "x", false, "请在画板中选择动画控制器或动画变量"},
    };
    // A missing value, caption or binding closes the dialog without making a button. The
    // unreadable number below keeps the dialog open instead.
    for (const auto& c : cases) {
        TButtonDialog d(f.Services);
        d.Show(nullptr);
        if (c.bind)
            d.SetSelectObj(f.Ctrl);
        d.State.Edit1 = c.value;
        d.State.EditCaption = c.caption;
        EXPECT_FALSE(d.Commit());
        EXPECT_EQ(f.LastMessage(), QString::fromUtf8(c.message));
        EXPECT_TRUE(d.Closed());
        EXPECT_EQ(f.Count<TDButtonValue>(), 0);
    }
    TButtonDialog d(f.Services);
    d.Show(nullptr);
    d.SetSelectObj(f.Ctrl);
    d.SetValueText("half");
    EXPECT_FALSE(d.Commit());
    EXPECT_EQ(f.LastMessage(), "“half”不是有效的数值");
    EXPECT_FALSE(d.Closed());
    EXPECT_EQ(f.Count<TDButtonValue>(), 0);
}

TEST(ButtonDialog, CreatesAndEditsAValueButton)
{
    TFixture f;
    TDVar* v = f.Var("v", 0, 1);
    TButtonDialog d(f.Services);
    d.Show(nullptr);
    d.SetSelectObj(v);
    // The button stores 0.12345 in full, and its caption follows the typed text.
    d.SetValueText("0.12345");
    d.State.AminateSetValue = false;
    ASSERT_TRUE(d.Commit());
    EXPECT_TRUE(d.Closed());
    ASSERT_EQ(f.Count<TDButtonValue>(), 1);
    auto* button = dynamic_cast<TDButtonValue*>(f.W.Page.Items(f.W.Page.Count() - 1));
    ASSERT_TRUE(button);
    EXPECT_EQ(button->Value, 0.12345);
    EXPECT_FALSE(button->AminateSetValue);
    EXPECT_EQ(button->DisplayText(), "v=0.12345");
    EXPECT_EQ(button->ButtonCtrl(), v);
    EXPECT_EQ(button->Font().Name, "Times New Roman");

    TButtonDialog edit(f.Services);
    edit.Show(button);
    // The edit form shows the value to three decimals as "0.123", though the button holds 0.12345.
    EXPECT_EQ(edit.State.Edit1, "0.123");
    EXPECT_EQ(edit.State.Edit2, "v");
    EXPECT_FALSE(edit.State.AminateSetValue);
    edit.SetValueText("1");
    ASSERT_TRUE(edit.Commit());
    EXPECT_EQ(f.Count<TDButtonValue>(), 1);
    EXPECT_EQ(button->Value, 1);
    EXPECT_EQ(button->DisplayText(), "v=1");
}

// --- solid

TEST(SolidDialog, ShowsTheSizePageOfTheSolidsKind)
{
    TFixture f;
    auto* pyramid = f.Add(new TDLengZhui(&f.W.Page));
    // a = 1.234567 shows as "1.2346", rounded to four decimals. A TDFace12 has no size page, so
    // its kind is None and its list is empty.
    pyramid->a = 1.234567f;
    const struct {
        TDSolid* solid;
        TSolidKind kind;
        QStringList texts;
    } cases[] = {
        {f.Add(new TDCube(&f.W.Page)), TSolidKind::Cube, {"3", "3", "3"}},
        {pyramid, TSolidKind::LengZhui, {"5", "1.2346", "3"}},
        {f.Add(new TDCylinder(&f.W.Page, 0, 2, 4)), TSolidKind::Cylinder, {"0", "2", "4"}},
        {f.Add(new TDAnnulus(&f.W.Page)), TSolidKind::Annulus, {"1", "1", "0.5", "0.5", "3"}},
        {f.Add(new TDSphere(&f.W.Page)), TSolidKind::Sphere, {"2"}},
        {f.Add(new TDFace12(&f.W.Page)), TSolidKind::None, {}},
    };
    for (const auto& c : cases) {
        TSolidDialog d(f.Services);
        d.ShowSolid(c.solid);
        EXPECT_EQ(d.State.Kind, c.kind);
        QStringList texts;
        for (const TSolidSizeField& field : d.State.Sizes)
            texts << field.Text;
        EXPECT_EQ(texts, c.texts);
        EXPECT_TRUE(d.State.Absolute);
        EXPECT_EQ(d.State.ZoomX, 100);
    }
    // The pyramid's side choices run from 3 to 10, and the cube's list ends at 6.
    EXPECT_EQ(TSolidDialog::SizeItems(TSolidKind::LengZhui, 0).first(), "3");
    EXPECT_EQ(TSolidDialog::SizeItems(TSolidKind::LengZhui, 0).last(), "10");
    EXPECT_EQ(TSolidDialog::SizeItems(TSolidKind::Cube, 0).last(), "6");
}

TEST(SolidDialog, APyramidWithFewerThanThreeSidesOrABadNumberChangesNothing)
{
    TFixture f;
    auto* pyramid = f.Add(new TDLengZhui(&f.W.Page));
    TSolidDialog d(f.Services);
    d.ShowSolid(pyramid);
    // Edge and zoom are changed before the refusals so that each case also shows they are not
    // applied. ZoomX is a percentage, so 200 gives scale 2 on the final commit.
    d.State.Sizes[1].Text = "2";
    d.State.ZoomX = 200;
    const std::pair<const char*, const char*> cases[] = {
        {"2", "底面边数不能少于3"},
        {"4.5", "“4.5”不是有效的整数"},
    };
    for (const auto& [sides, message] : cases) {
        d.State.Sizes[0].Text = sides;
        EXPECT_FALSE(d.Commit());
        EXPECT_EQ(f.LastMessage(), QString::fromUtf8(message));
        EXPECT_EQ(pyramid->n, 5);
        EXPECT_EQ(pyramid->a, 1);
        EXPECT_EQ(pyramid->Scale().x(), 1);
        EXPECT_FALSE(d.Closed());
    }
    d.State.Sizes[0].Text = "6";
    // A bad z offset is refused even with a valid side count, and n stays 5.
    d.State.Editz = "z";
    EXPECT_FALSE(d.Commit());
    EXPECT_EQ(f.LastMessage(), "“z”不是有效的数值");
    EXPECT_EQ(pyramid->n, 5);
    d.State.Editz = "0";
    ASSERT_TRUE(d.Commit());
    EXPECT_EQ(pyramid->n, 6);
    EXPECT_EQ(pyramid->a, 2);
    EXPECT_EQ(pyramid->Scale().x(), 2);
    EXPECT_TRUE(d.Closed());
}

TEST(SolidDialog, TurnActsAtOnceAndABoundPointPlacesTheSolid)
{
    TFixture f;
    auto* cube = f.Add(new TDCube(&f.W.Page));
    auto* p = f.Add(new TDPoint(&f.W.Page, 1, 2, 3));
    TSolidDialog d(f.Services);
    d.ShowSolid(cube);
    // Turn and roll act on the cube at once, and an empty roll reads as 0.
    d.SetTurnAng("30");
    d.SetRollAng("");
    EXPECT_EQ(cube->TurnAng(), 30);
    EXPECT_EQ(cube->RollAng(), 0);

    // With nothing selected, Bind reports a message and the dialog stays absolute.
    d.Bind();
    EXPECT_EQ(f.LastMessage(), "请在画板选定一点");
    EXPECT_TRUE(d.State.Absolute);
    // Relative without a point: nothing to be relative to.
    d.State.Absolute = false;
    EXPECT_FALSE(d.Commit());
    EXPECT_EQ(f.LastMessage(), "请在画板选定一点");

    // Binding a selected point switches the dialog to relative. The offset (1, 0, 0) from p at (1,
    // 2, 3) places the cube at (2, 2, 3), and dPosition keeps the offset.
    p->SetSelected(true);
    d.Bind();
    EXPECT_FALSE(d.State.Absolute);
    EXPECT_EQ(d.State.Edit1, p->Text());
    d.State.Editx = "1";
    d.State.Edity = "0";
    d.State.Editz = "0";
    d.State.Sizes[0].Text = "4";
    ASSERT_TRUE(d.Commit());
    EXPECT_EQ(cube->L, 4);
    EXPECT_EQ(cube->Refer(), p);
    EXPECT_FALSE(cube->AbsoluteXYZ);
    EXPECT_EQ(cube->Position(), TVector4f(2, 2, 3, 0));
    EXPECT_EQ(cube->dPosition, TVector4f(1, 0, 0, 0));

    TSolidDialog again(f.Services);
    again.ShowSolid(cube);
    EXPECT_FALSE(again.State.Absolute);
    EXPECT_EQ(again.State.Editx, "1");
    EXPECT_EQ(again.State.TurnAng, 30);
    f.W.Page.DeleteSelected(); // the point; the cube stays free
    cube->SetSelected(true);
    // With the cube deleted as well, the dialog still open on it refuses to refresh.
    f.W.Page.DeleteSelected();
    EXPECT_FALSE(again.Refresh());
}

TEST(SolidDialog, ANewRadiusShowsOnTheSphereAtOnce)
{
    TFixture f;
    auto* sphere = f.Add(new TDSphere(&f.W.Page));
    sphere->UpdateProperty();
    TSolidDialog d(f.Services);
    d.ShowSolid(sphere);
    d.State.Sizes[0].Text = "3.5";
    ASSERT_TRUE(d.Commit());
    // The commit updates the stored radius r and the radius of the sphere's Sphere primitive at
    // once.
    EXPECT_EQ(sphere->r, 3.5f);
    EXPECT_EQ(sphere->Sphere->Radius(), 3.5f);
}
