/*
 * Drives the point, label, measurement, angle-mark and spring dialogs against a headless window,
 * checking the state each dialog loads, the one message a refused commit shows and the undo note a
 * commit records. The fixture adds objects with history suspended, so no snapshot covers them
 * until Built records one; a single Restore(-1) then returns to that built page. PageText
 * serialises the page to native XML, and comparing it before and after shows that a refused or
 * undone commit leaves the stored page exactly as it was. An edited object undone away makes
 * Refresh or Commit return false.
 */
#include "dialogs/PropertyDialogs.h"
#include "document/History.h"
#include "objects/constructions/ConstructedLines.h"
#include "objects/constructions/ConstructedPoints.h"
#include "objects/measures/AngleMeasures.h"
#include "objects/measures/Measurements.h"
#include "objects/panels/Caculate.h"
#include "objects/points/Line2P.h"
#include "objects/points/TextOnObj.h"
#include "support/HeadlessDialogs.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

struct TPropertyFixture {
    TPropertyFixture() { W.History.Backup("start", true); }

    TDPoint* Point(const char* name, float x, float y, float z = 0)
    {
        auto* p = new TDPoint(&W.Page, TVector4f(x, y, z, 0));
        // The suspension lasts until the function returns, so both the add and the naming leave no
        // snapshot of their own.
        THistory::TSuspend suspend(W.History);
        W.Page.Add(p);
        p->SetText(QString::fromUtf8(name));
        return p;
    }
    template <class T, class... Args>
    T* Add(Args&&... args)
    {
        auto* obj = new T(&W.Page, std::forward<Args>(args)...);
        THistory::TSuspend suspend(W.History);
        W.Page.Add(obj);
        return obj;
    }
    // The page as a document stores it.
    std::string PageText()
    {
        pugi::xml_document doc;
        W.Page.SaveToNativeXml(doc);
        std::ostringstream out;
        doc.save(out);
        return out.str();
    }
    // Records a snapshot of what the test built, so that one undo goes back to it.
    void Built() { W.History.Backup("built", true); }

    THeadlessWindow W;
    THeadlessDialogServices Services{W};
};

} // namespace

// --- the point dialog

TEST(PointDialog, ShowsThePositionRoundedAndMovesOnlyWhenAFieldChanged)
{
    TPropertyFixture f;
    TDPoint* a = f.Point("A", 1.23456f, -2, 0.5f);
    TPointDialog d(f.Services);
    d.EditPoint(a);
    EXPECT_EQ(d.State.Caption, "编辑点");
    EXPECT_EQ(d.State.PositionCaption, "位置");
    EXPECT_TRUE(d.State.PositionEnabled);
    // 1.23456 is shown to four places as 1.2346, while -2 and 0.5 are shown without trailing
    // zeros.
    EXPECT_EQ(d.State.Editx, "1.2346");
    EXPECT_EQ(d.State.Edity, "-2");
    EXPECT_EQ(d.State.Editz, "0.5");
    EXPECT_EQ(d.State.EditText, "A");

    // Renaming alone keeps the point where it is (no rounding move).
    d.State.EditText = "P";
    ASSERT_TRUE(d.Commit());
    EXPECT_TRUE(d.Closed());
    EXPECT_EQ(a->Text(), "P");
    // The x field still reads 1.2346, yet the stored 1.23456 is kept because no position field was
    // changed.
    EXPECT_FLOAT_EQ(a->Position().x(), 1.23456f);
    EXPECT_EQ(f.W.Ui.Notes.last(), "编辑点标签P");

    // A changed field writes all three fields.
    TPointDialog moved(f.Services);
    moved.EditPoint(a);
    moved.State.Edity = "3";
    ASSERT_TRUE(moved.Commit());
    // Once y changes, the rounded x text is written back as well, so x becomes 1.2346 while z
    // stays 0.5.
    EXPECT_FLOAT_EQ(a->Position().x(), 1.2346f);
    EXPECT_FLOAT_EQ(a->Position().y(), 3);
    EXPECT_FLOAT_EQ(a->Position().z(), 0.5f);
}

TEST(PointDialog, NameColourAndLabelAreOneUndoStep)
{
    TPropertyFixture f;
    TDPoint* a = f.Point("A", 1, 1);
    a->TextXiaBiao = "1";
    f.Built();
    const std::string before = f.PageText();
    TPointDialog d(f.Services);
    d.EditPoint(a);
    d.State.EditText = "B";
    d.State.Color = clRed;
    d.State.chkLabVisible = true;
    ASSERT_TRUE(d.Commit());
    EXPECT_EQ(a->Text(), "B");
    EXPECT_EQ(a->Font().Color, clRed);
    EXPECT_TRUE(a->ShowText());
    EXPECT_TRUE(a->LabObj->Visible());
    // The note joins the new name B with the TextXiaBiao value 1.
    EXPECT_EQ(f.W.Ui.Notes.last(), "编辑点标签B1");
    EXPECT_TRUE(f.W.History.BackupEnable());
    // One undo restores the built page in full, so name, colour and label visibility were a single
    // snapshot.
    f.W.History.Restore(-1);
    EXPECT_EQ(f.PageText(), before);
}

TEST(PointDialog, ACommitIsAChangeTheDocumentKeeps)
{
    TPropertyFixture f;
    TDPoint* a = f.Point("A", 1, 1);
    // Clearing Modified stands for a just-saved document; the commit must set it again.
    f.W.Doc.Modified = false; // as saved
    TPointDialog d(f.Services);
    d.EditPoint(a);
    d.State.EditText = "B";
    ASSERT_TRUE(d.Commit());
    EXPECT_TRUE(f.W.Doc.Modified) << "closing asks to save the new name";
}

TEST(PointDialog, AConstructedPointKeepsItsPositionFieldsDisabled)
{
    TPropertyFixture f;
    TDPoint* a = f.Point("A", 0, 0);
    TDPoint* b = f.Point("B", 2, 0);
    auto* m = f.Add<TDPointMiddle>(a);
    m->SetText("M");
    (void)b;
    TPointDialog d(f.Services);
    d.EditPoint(m);
    EXPECT_EQ(d.State.PositionCaption, "位置（构造点不可编辑）");
    EXPECT_FALSE(d.State.PositionEnabled);
    d.State.Editx = "9"; // a disabled field cannot change; the point is never written
    d.State.EditText = "N";
    ASSERT_TRUE(d.Commit());
    EXPECT_EQ(m->Text(), "N");
    // Only the name is written; the position is checked only to not be 9.
    EXPECT_NE(m->Position().x(), 9.0f);
}

TEST(PointDialog, ACoordinateThatIsNoNumberChangesNothing)
{
    TPropertyFixture f;
    TDPoint* a = f.Point("A", 1, 1);
    const std::string before = f.PageText();
    const int snapshots = f.W.History.Count();
    TPointDialog d(f.Services);
    d.EditPoint(a);
    d.State.EditText = "Q";
    // A blank z field refuses the whole commit, so the new name Q is not applied either, no
    // snapshot is taken and history backups stay enabled.
    d.State.Editz = " ";
    EXPECT_FALSE(d.Commit());
    EXPECT_FALSE(d.Closed());
    EXPECT_EQ(f.W.Ui.Messages, QStringList{"“ ”不是有效的数值"});
    EXPECT_EQ(f.PageText(), before);
    EXPECT_EQ(f.W.History.Count(), snapshots);
    EXPECT_TRUE(f.W.History.BackupEnable());
}

TEST(PointDialog, AFontActsAtOnceAndAPointUndoneAwayClosesTheDialog)
{
    TPropertyFixture f;
    TDPoint* a = f.Point("A", 1, 1);
    f.Built();
    TPointDialog d(f.Services);
    d.EditPoint(a);
    TFont font = a->Font();
    font.Size = 40;
    font.Bold = true;
    // SetFont applies to the point and its label at once, before any commit.
    d.SetFont(font);
    EXPECT_EQ(a->Font().Size, 40);
    EXPECT_TRUE(a->LabObj->Font().Bold);

    // An undo first keeps the font as a step of its own, and takes back that step.
    const int size = a->Font().Size;
    // After the first undo the page still holds its one point but with an earlier font size; the
    // point is looked up on the page rather than through a.
    f.W.History.Restore(-1);
    ASSERT_EQ(f.W.Page.Count(), 1);
    EXPECT_NE(f.W.Page.HasObj<TDPoint>(1, false)->Font().Size, size);
    f.W.History.Restore(-1); // back to the empty page
    EXPECT_EQ(f.W.Page.Count(), 0);
    // With the point gone, Commit fails and the dialog ends up closed.
    EXPECT_FALSE(d.Commit());
    EXPECT_TRUE(d.Closed());
}

// --- the label dialog

TEST(LabelDialog, EditsTheLabelledLineAndItsLabel)
{
    TPropertyFixture f;
    TDPoint* a = f.Point("A", 0, 0);
    TDPoint* b = f.Point("B", 3, 0);
    auto* ab = f.Add<TDLine2P>(a, b);
    ab->SetShowText(true);
    f.Built();
    const std::string before = f.PageText();
    TLabelDialog d(f.Services);
    d.EditLabel(ab->LabObj());
    EXPECT_EQ(d.State.Caption, "编辑标签");
    EXPECT_TRUE(d.State.CheckBox1);
    EXPECT_EQ(d.State.EditText, ab->DisplayText());

    d.DefaultFont(); // at once
    // DefaultFont puts Times New Roman, size 24, italic on the label straight away.
    EXPECT_EQ(ab->LabObj()->Font().Name, "Times New Roman");
    EXPECT_EQ(ab->LabObj()->Font().Size, 24);
    EXPECT_TRUE(ab->LabObj()->Font().Italic);

    d.State.EditText = "m";
    d.State.CheckBox1 = false;
    d.State.Color = clBlue;
    ASSERT_TRUE(d.Commit());
    EXPECT_TRUE(d.Closed());
    EXPECT_EQ(ab->DisplayText(), "m");
    EXPECT_FALSE(ab->ShowText());
    EXPECT_EQ(ab->LabObj()->Font().Color, clBlue);
    // The label dialog records the same 编辑点标签 note as the point dialog, followed by the line's own
    // name.
    EXPECT_EQ(f.W.Ui.Notes.last(), "编辑点标签" + ab->Text());
    f.W.History.Restore(-1);
    // One undo reverts the default font together with the text, visibility and colour.
    EXPECT_EQ(f.PageText(), before);
}

TEST(LabelDialog, ALineUndoneAwayClosesTheDialog)
{
    TPropertyFixture f;
    TDPoint* a = f.Point("A", 0, 0);
    TDPoint* b = f.Point("B", 3, 0);
    f.Built();
    // The line is added after Built, so one undo removes it while A and B remain.
    auto* ab = f.Add<TDLine2P>(a, b);
    TLabelDialog d(f.Services);
    d.EditLabel(ab->LabObj());
    ASSERT_FALSE(d.Closed());
    f.W.History.Restore(-1);
    // Refresh reports that the line is gone, and Commit then refuses.
    EXPECT_FALSE(d.Refresh());
    EXPECT_FALSE(d.Commit());

    TLabelDialog none(f.Services);
    // A null label closes the dialog at once.
    none.EditLabel(nullptr);
    EXPECT_TRUE(none.Closed());
}

// --- the measurement dialog

TEST(MeasureDialog, RenamesChecksTheNameAndSetsDigits)
{
    TPropertyFixture f;
    TDPoint* a = f.Point("A", 0, 0);
    TDPoint* b = f.Point("B", 3, 4);
    auto* ab = f.Add<TDLine2P>(a, b);
    auto* length = f.Add<TDMeasureLine>(ab, MeasureKind::Length);
    length->VarName = "d";
    // A calculation named k holds that variable name, so renaming the measurement to k must be
    // refused.
    f.Add<TDCaculate>("k", "1", 2);
    f.Built();
    const std::string before = f.PageText();

    TMeasureDialog d(f.Services);
    d.Show(length);
    EXPECT_EQ(d.State.Caption, "变量");
    EXPECT_EQ(d.State.Edit1, "d");
    EXPECT_EQ(d.State.Edit2, length->Text());
    EXPECT_EQ(d.State.SpinEdit1, length->Digit());
    EXPECT_EQ(d.State.CheckBox1, length->ShowVarName);

    const struct {
        const char* name;
        const char* message;
    } refused[] = {{"", "请输入变量名称"}, {"k", "该变量名已经使用，请重新输入"}};
    // Each refused name shows exactly one message, keeps the dialog open and leaves the stored
    // page untouched.
    for (const auto& c : refused) {
        f.W.Ui.Messages.clear();
        d.State.Edit1 = QString::fromUtf8(c.name);
        EXPECT_FALSE(d.Commit());
        EXPECT_FALSE(d.Closed());
        EXPECT_EQ(f.W.Ui.Messages, QStringList{QString::fromUtf8(c.message)});
        EXPECT_EQ(f.PageText(), before);
    }

    // The field held k from the loop; after the symbol button it holds only θ.
    d.SymbolButton("θ");
    EXPECT_EQ(d.State.Edit1, "θ");
    d.State.SpinEdit1 = 4;
    d.State.CheckBox1 = false;
    ASSERT_TRUE(d.Commit());
    EXPECT_EQ(length->VarName, "θ");
    EXPECT_EQ(length->Digit(), 4);
    EXPECT_FALSE(length->ShowVarName);
    EXPECT_EQ(f.W.Ui.Notes.last(), "修改变量θ");
    f.W.History.Restore(-1);
    // After undo the measurement is read anew from the page at index 3 and has its old name d, two
    // digits and a shown variable name again.
    auto* restored = dynamic_cast<TDMeasureLine*>(f.W.Page.Items(3));
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->VarName, "d");
    EXPECT_EQ(restored->Digit(), 2);
    EXPECT_TRUE(restored->ShowVarName);
}

TEST(MeasureDialog, KeepingItsOwnNamePassesAndNothingShowsForNone)
{
    TPropertyFixture f;
    auto* k = new TDCaculate(&f.W.Page, "k", "1", 2);
    f.W.Page.Add(k);
    TMeasureDialog d(f.Services);
    d.Show(k);
    // Committing with its own unchanged name k passes: the used-name check does not count the
    // object itself.
    EXPECT_TRUE(d.Commit());
    EXPECT_TRUE(f.W.Ui.Messages.isEmpty());

    TMeasureDialog none(f.Services);
    none.Show(nullptr);
    EXPECT_TRUE(none.Closed());
}

// --- the angle-mark dialog

TEST(AngLabDialog, SetsTheMarkAndRefusesAnEmptyLabel)
{
    TPropertyFixture f;
    TDPoint* a = f.Point("A", 3, 0);
    TDPoint* c = f.Point("C", 0, 0);
    TDPoint* b = f.Point("B", 0, 3);
    auto* mark = f.Add<TDAngLab>(a, c, b);
    mark->SetText("ACB");
    mark->VarName = "α";
    mark->BrushStyle = TBrushStyle::bsClear;
    f.Built();
    const std::string before = f.PageText();

    TAngLabDialog d(f.Services);
    d.Show(mark);
    // The caption is the mark's text ACB followed by 标签设置, and the bsClear brush shows as
    // CheckBox1 off.
    EXPECT_EQ(d.State.Caption, "ACB标签设置");
    EXPECT_EQ(d.State.Edit1, "α");
    EXPECT_FALSE(d.State.CheckBox1);
    EXPECT_TRUE(d.State.CheckBox2);
    EXPECT_FALSE(d.State.CheckBox3);

    // An empty label is refused with one message and no change to the page.
    d.State.Edit1.clear();
    EXPECT_FALSE(d.Commit());
    EXPECT_EQ(f.W.Ui.Messages, QStringList{"请输入标签"});
    EXPECT_EQ(f.PageText(), before);

    d.SymbolButton("φ");
    d.State.CheckBox1 = true;
    d.State.CheckBox2 = false;
    d.State.CheckBox3 = true;
    // CheckBox1 on gives a solid brush, CheckBox2 off hides the label and CheckBox3 on sets
    // ZhiJiao.
    ASSERT_TRUE(d.Commit());
    EXPECT_EQ(mark->VarName, "φ");
    EXPECT_EQ(mark->BrushStyle, TBrushStyle::bsSolid);
    EXPECT_FALSE(mark->ShowLab);
    EXPECT_TRUE(mark->ZhiJiao);
    EXPECT_EQ(f.W.Ui.Notes.last(), "修改角标签φ");
    f.W.History.Restore(-1);
    EXPECT_EQ(f.PageText(), before);
}

// --- the spring dialog

struct TSpringFixture : TPropertyFixture {
    // A spring between A (0, 0) and B (4, 0) with 10 coils and radius 1.234; C is left free for
    // rebinding, and Built makes the whole setup one undo step.
    TSpringFixture()
    {
        A = Point("A", 0, 0);
        B = Point("B", 4, 0);
        C = Point("C", 0, 4);
        Spring = Add<TDSpring>(A, B, 10, 1.234);
        Spring->SetText("s");
        Spring->HeadL = 0.3;
        Spring->EndL = 0.756;
        Built();
    }
    TDPoint *A, *B, *C;
    TDSpring* Spring;
};

TEST(SpringDialog, LoadsRoundedAndCommitsTheCoil)
{
    TSpringFixture f;
    const std::string before = f.PageText();
    TSpringDialog d(f.Services);
    d.EditSpring(f.Spring);
    EXPECT_EQ(d.State.Caption, "编辑弹簧");
    EXPECT_EQ(d.State.Edit1, "A");
    EXPECT_EQ(d.State.Edit2, "B");
    EXPECT_EQ(d.State.Edit3, "10");
    // Lengths load rounded to two places: 1.234 shows as 1.23 and 0.756 as 0.76, while 0.3 is
    // shown without a trailing zero.
    EXPECT_EQ(d.State.Edit6, "1.23");
    EXPECT_EQ(d.State.Edit4, "0.3");
    EXPECT_EQ(d.State.Edit5, "0.76");

    // Edit3 is the coil count, Edit6 the radius, Edit4 and Edit5 the two end lengths.
    d.State.Edit3 = "4";
    d.State.Edit6 = "0.5";
    d.State.Edit4 = "1";
    d.State.Edit5 = "2";
    ASSERT_TRUE(d.Commit());
    EXPECT_TRUE(d.Closed());
    EXPECT_EQ(f.Spring->CircleCount(), 4);
    EXPECT_DOUBLE_EQ(f.Spring->R, 0.5);
    EXPECT_DOUBLE_EQ(f.Spring->HeadL, 1);
    EXPECT_DOUBLE_EQ(f.Spring->EndL, 2);
    EXPECT_EQ(f.W.Ui.Notes.last(), "编辑弹簧s");
    f.W.History.Restore(-1);
    EXPECT_EQ(f.PageText(), before);
}

TEST(SpringDialog, ARefusedCommitChangesNothing)
{
    // Each case gets a fresh spring; a single empty field is named in its message, the count must
    // be a whole number not below zero, and any length that is no number is quoted as typed.
    const struct {
        const char *count, *radius, *head, *end;
        const char* message;
    } cases[] = {
        {"", "1", "1", "1", "请输入圈数"},
        {"3", "", "1", "1", "请输入半径"},
        {"3", "1", "", "1", "请输入上辅长"},
        {"3", "1", "1", "", "请输入下辅长"},
        {"2.5", "1", "1", "1", "“2.5”不是有效的整数"},
        {"-1", "1", "1", "1", "圈数不能为负数"},
        {"3", "1", "x", "1", "“x”不是有效的数值"},
        {"3", "1", "1", " ", "“ ”不是有效的数值"},
        {"3", "r", "1", "1", "“r”不是有效的数值"},
    };
    for (const auto& c : cases) {
        TSpringFixture f;
        const std::string before = f.PageText();
        TSpringDialog d(f.Services);
        d.EditSpring(f.Spring);
        d.State.Edit3 = QString::fromUtf8(c.count);
        d.State.Edit6 = QString::fromUtf8(c.radius);
        d.State.Edit4 = QString::fromUtf8(c.head);
        d.State.Edit5 = QString::fromUtf8(c.end);
        EXPECT_FALSE(d.Commit());
        EXPECT_FALSE(d.Closed());
        EXPECT_EQ(f.W.Ui.Messages, QStringList{QString::fromUtf8(c.message)}) << c.message;
        EXPECT_EQ(f.PageText(), before);
        // A refused commit must also leave history backups enabled.
        EXPECT_TRUE(f.W.History.BackupEnable());
    }
}

TEST(SpringDialog, BindsTheSelectedPointAndRefusesOnePointAtBothEnds)
{
    TSpringFixture f;
    TSpringDialog d(f.Services);
    d.EditSpring(f.Spring);

    // With nothing selected BindEnd only shows a message, and the end stays B.
    d.BindEnd();
    EXPECT_EQ(f.W.Ui.Messages.last(), "请选定一点再绑定");
    EXPECT_EQ(f.Spring->EndPoint.Get(), f.B);

    f.A->SetSelected(true); // the start point as the end
    // Selecting the start point A as the end is refused as well, and the end still stays B.
    d.BindEnd();
    EXPECT_EQ(f.W.Ui.Messages.last(), "起点和终点不能相同");
    EXPECT_EQ(f.Spring->EndPoint.Get(), f.B);

    f.W.Page.UnSelectALL();
    f.C->SetSelected(true);
    d.BindEnd(); // at once, before the commit
    EXPECT_EQ(f.Spring->EndPoint.Get(), f.C);
    EXPECT_EQ(d.State.Edit2, "C");

    // A spring stored with one point at both ends is refused until an end is bound anew.
    f.Spring->EndPoint.Reset(f.A);
    f.W.Ui.Messages.clear();
    // The same-point check runs again on Commit, not only when binding.
    EXPECT_FALSE(d.Commit());
    EXPECT_EQ(f.W.Ui.Messages, QStringList{"起点和终点不能相同"});
}

TEST(SpringDialog, ASpringUndoneAwayClosesTheDialog)
{
    TSpringFixture f;
    TSpringDialog d(f.Services);
    d.EditSpring(f.Spring);
    // Undoing the Built snapshot empties the page, since the fixture's adds had no snapshots of
    // their own; Refresh then fails and the dialog is closed.
    f.W.History.Restore(-1);
    ASSERT_EQ(f.W.Page.Count(), 0);
    EXPECT_FALSE(d.Refresh());
    EXPECT_TRUE(d.Closed());
    EXPECT_FALSE(d.Commit());
    d.BindStart(); // nothing to bind to
}
