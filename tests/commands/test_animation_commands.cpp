/*
 * Tests the animation commands through a headless command harness: menu clicks, batch growth,
 * buttons and the controller's popup, each checked against the page's objects, the history's
 * snapshot count, the messages shown and the dialogs asked for. The fixture builds a 2D view with
 * one starting snapshot, and its helpers put controllers, traces and points on the page. The popup
 * tests need RightPress first, since the popup rows act on the object the last mouse press picked.
 * Dialog answers are queued in C.Dialogs before a command runs, and the questions and messages it
 * produces are read back from the harness afterwards.
 */
#include "commands/AnimationCommands.h"
#include "document/History.h"
#include "objects/animation/Aminate.h"
#include "objects/animation/AminateCtrl.h"
#include "objects/animation/Button.h"
#include "objects/points/Point.h"
#include "objects/points/Trace.h"
#include "support/HeadlessCommands.h"
#include "support/PageObjects.h"
#include "support/TestObjects.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// Each test gets a fresh harness C; the constructor opens the GUI application first and takes the
// "start" snapshot, so every count of snapshots a test checks is relative to that one.
class AnimationCommandsTest : public ::testing::Test {
protected:
    AnimationCommandsTest()
    {
        EnsureGuiApplication();
        C.W.View.SetViewportSize(800, 600);
        C.W.View.D2D3Switch(TD2D3ViewMode::vD2);
        C.W.History.Backup("start", true);
    }

    TPage& Page() { return C.W.Page; }
    // Adds a controller at 100, 50; UpdateProperty runs after the position is set, and RightPress
    // presses relative to that position.
    TDAminateCtrl* Ctrl()
    {
        auto* ctrl = new TDAminateCtrl(&Page());
        Page().Add(ctrl);
        ctrl->SetLeft(100);
        ctrl->SetTop(50);
        ctrl->UpdateProperty();
        return ctrl;
    }
    // A trace of three nodes along x, named so that failures and selections can tell them apart.
    TDTrace* Trace(const QString& name)
    {
        auto* trace = new TDTrace(&Page());
        Page().Add(trace);
        trace->SetText(name);
        for (int i = 0; i <= 2; ++i)
            trace->AddNode(TVector4f(float(i), 0, 0, i == 0 ? 1.0f : 0.0f));
        return trace;
    }
    TDPoint* Point(const QString& name)
    {
        auto* p = new TDPoint(&Page(), 1, 1, 0.0);
        Page().Add(p);
        p->SetText(name);
        return p;
    }
    // A right press on the controller's track opens its popup.
    void RightPress(TDAminateCtrl* ctrl)
    {
        // 100 to the right of the left edge and 12 below the top; the assertion below fails the
        // test at once if the press picked anything but ctrl.
        const int x = ctrl->Left() + 100, y = ctrl->Top() + 12;
        C.Mouse.MouseDown({x, y, Qt::RightButton, Qt::RightButton, {}, {}});
        C.Mouse.MouseUp({x, y, Qt::RightButton, {}, {}, {}});
        ASSERT_EQ(C.Mouse.MouseDownPickedObj(), ctrl);
    }
    // Runs the popup row named name.
    void Popup(const char* name)
    {
        // Returns after the first row with that name and a handler; a name that matches no such
        // row is reported as a failure rather than ignored.
        for (const TCommandRow& row : AminatePopupRows())
            if (qstrcmp(row.Name, name) == 0 && row.Handler)
                return row.Handler(C.Context);
        ADD_FAILURE() << name;
    }

    THeadlessCommands C;
};

} // namespace

TEST_F(AnimationCommandsTest, ANewControllerComesWithItsDefaultsAndOneSnapshot)
{
    // Counted before the command, so exactly one new snapshot is expected for the whole creation.
    const int snapshots = C.W.History.Count();
    AddAminateCtrlNClick(C.Context);
    const auto ctrls = AllOf<TDAminateCtrl>(Page());
    ASSERT_EQ(ctrls.size(), 1u);
    EXPECT_EQ(ctrls[0]->MinValue, 0);
    EXPECT_EQ(ctrls[0]->MaxValue, 1);
    EXPECT_EQ(ctrls[0]->LoopMode, TDAminateCtrl::BackAndForth);
    EXPECT_EQ(C.W.History.Count(), snapshots + 1);

    // With the document freed, neither the creation nor the dialog command may act: no controller
    // is made and no dialog is opened.
    C.FreeDocument();
    AddAminateCtrlNClick(C.Context); // no document: nothing
    N40Click(C.Context);
    EXPECT_TRUE(C.Dialogs.AminateDialogs.empty());
}

TEST_F(AnimationCommandsTest, TheMenuOpensTheDialogsToCreate)
{
    N40Click(C.Context);
    N35Click(C.Context);
    N49Click(C.Context);
    ASSERT_EQ(C.Dialogs.AminateDialogs.size(), 3u);
    EXPECT_EQ(C.Dialogs.AminateDialogs[0].first, "旋转动画");
    EXPECT_EQ(C.Dialogs.AminateDialogs[1].first, "添加轨迹动画");
    EXPECT_EQ(C.Dialogs.AminateDialogs[2].first, "对象属性动画");
    // Opened from the menu, none of the dialogs is bound to an object.
    for (const auto& [caption, obj] : C.Dialogs.AminateDialogs)
        EXPECT_EQ(obj, nullptr) << caption.toStdString();
}

TEST_F(AnimationCommandsTest, BatchGrowthMakesARowOfWindowsThatStaysInsideTheRange)
{
    // Each case gives the window of an animation already bound to the controller, the number of
    // selected traces, and the window each new growth animation must get, in order.
    struct TCase {
        // The window of an animation already on the controller (none when min < 0).
        double lastMin, lastMax;
        int traces;
        std::vector<std::pair<double, double>> windows;
    };
    // Traced from the expected values: with no earlier animation, each trace gets 0.1 starting at
    // 0; after 0.2..0.5 two windows of 0.3 would end at 1.1, so the 0.5 left up to 1 is split into
    // 0.25 each; after 0.5..0.9 the 0.1 left is split into 0.05 each; when nothing is left behind
    // 1 the row starts again from 0 and is fitted into 0..1.
    const TCase cases[] = {
        {-1, 0, 3, {{0, 0.1}, {0.1, 0.2}, {0.2, 0.3}}},
        {0.2, 0.5, 2, {{0.5, 0.75}, {0.75, 1.0}}}, // 0.5..0.8, 0.8..1.1 shortened
        {0.5, 0.9, 2, {{0.9, 0.95}, {0.95, 1.0}}}, // two of 0.4 in the last 0.1
        {0, 1, 2, {{0, 0.5}, {0.5, 1.0}}},         // nothing left behind 1: from 0
        {0.3, 0.3, 1, {{0, 0.1}}},                 // an empty window proposes nothing
        {0.6, 0.4, 1, {{0.4, 0.5}}},               // a reversed window: the row's length
    };
    for (const TCase& c : cases) {
        // Each case starts on an empty page with a history holding only a new "start" snapshot, so
        // no case sees another's controller or animations.
        Page().DeleteALL();
        C.W.History.Clear();
        C.W.History.Backup("start", true);
        TDAminateCtrl* ctrl = nullptr;
        // A negative lastMin means no earlier animation, so the command itself must create the
        // controller.
        if (c.lastMin >= 0) {
            ctrl = Ctrl();
            auto* a = Point("A");
            auto* shown = new TDAminateVisible(&Page());
            shown->AminateCtrl.Reset(ctrl);
            shown->AminateObj.emplace_back(a);
            shown->MinValue = c.lastMin;
            shown->MaxValue = c.lastMax;
            Page().Add(shown);
        }
        std::vector<TDTrace*> traces;
        for (int i = 0; i < c.traces; ++i)
            traces.push_back(Trace(QStringLiteral("c%1").arg(i)));
        Page().UnSelectALL();
        for (TDTrace* t : traces)
            t->SetSelected(true);
        const int snapshots = C.W.History.Count();

        N200Click(C.Context);

        const auto ctrls = AllOf<TDAminateCtrl>(Page());
        ASSERT_EQ(ctrls.size(), 1u); // made when there was none
        const auto grows = AllOf<TDAminateRotateCube>(Page());
        ASSERT_EQ(grows.size(), c.windows.size()) << c.lastMin;
        for (std::size_t i = 0; i < grows.size(); ++i) {
            // Growths follow the traces in the order they were selected, all bound to the single
            // controller.
            EXPECT_EQ(grows[i]->Target(), traces[i]);
            EXPECT_EQ(grows[i]->AminateCtrl.Get(), ctrls[0]);
            EXPECT_NEAR(grows[i]->MinValue, c.windows[i].first, 1e-12) << c.lastMin << " " << i;
            EXPECT_NEAR(grows[i]->MaxValue, c.windows[i].second, 1e-12) << c.lastMin << " " << i;
            EXPECT_LE(grows[i]->MaxValue, 1.0);
            EXPECT_FALSE(grows[i]->rotateValueReverse);
        }
        // The whole batch is one snapshot, and backups are enabled again once the command
        // finishes.
        EXPECT_EQ(C.W.History.Count(), snapshots + 1);
        EXPECT_TRUE(C.W.History.BackupEnable());
    }
}

TEST_F(AnimationCommandsTest, BatchGrowthTakesTheFirstSelectedController)
{
    TDAminateCtrl* first = Ctrl();
    TDAminateCtrl* second = Ctrl();
    TDTrace* c = Trace("c");
    Page().UnSelectALL();
    second->SetSelected(true);
    c->SetSelected(true);
    // The selected controller wins over the one added earlier to the page.
    N200Click(C.Context);
    ASSERT_EQ(AllOf<TDAminateRotateCube>(Page()).size(), 1u);
    EXPECT_EQ(AllOf<TDAminateRotateCube>(Page())[0]->AminateCtrl.Get(), second);

    Page().UnSelectALL();
    c->SetSelected(true);
    // With no controller selected, the growth goes to first, so after both calls each controller
    // holds one bound animation.
    N200Click(C.Context);
    ASSERT_EQ(AllOf<TDAminateRotateCube>(Page()).size(), 2u);
    EXPECT_EQ(first->BoundAnimations().size(), 1u);
    EXPECT_EQ(second->BoundAnimations().size(), 1u);
}

TEST_F(AnimationCommandsTest, ButtonsAreMadeFromTheSelection)
{
    // On an empty page both commands only show a message and add nothing.
    N97Click(C.Context);
    N182Click(C.Context);
    EXPECT_EQ(C.W.Ui.Messages, (QStringList{"未选择任何对象", "未选择任何动画控制器"}));
    EXPECT_EQ(Page().Count(), 0);

    TDPoint* a = Point("A");
    TDAminateCtrl* ctrl = Ctrl();
    Page().UnSelectALL();
    a->SetSelected(true);
    N97Click(C.Context);
    // A start button over no controller would do nothing.
    N182Click(C.Context);
    EXPECT_EQ(C.W.Ui.Messages.last(), "未选择任何动画控制器");
    ASSERT_EQ(AllOf<TDButtonVisible>(Page()).size(), 1u);
    ASSERT_EQ(AllOf<TDButtonVisible>(Page())[0]->ObjList.size(), 1u);
    EXPECT_EQ(AllOf<TDButtonVisible>(Page())[0]->ObjList[0].Get(), a);
    EXPECT_TRUE(AllOf<TDButtonAminateCtrl>(Page()).empty());

    ctrl->SetSelected(true);
    N182Click(C.Context);
    ASSERT_EQ(AllOf<TDButtonAminateCtrl>(Page()).size(), 1u);
    ASSERT_EQ(AllOf<TDButtonAminateCtrl>(Page())[0]->ObjList.size(), 1u);
    EXPECT_EQ(AllOf<TDButtonAminateCtrl>(Page())[0]->ObjList[0].Get(), ctrl);
}

TEST_F(AnimationCommandsTest, ThePopupShowsTheItemsOfWhatItWasOpenedOn)
{
    const TCommandRows& rows = AminatePopupRows();
    TDAminateCtrl* ctrl = Ctrl();
    const auto onCtrl = AminatePopupShown(ctrl);
    ASSERT_TRUE(onCtrl);
    ASSERT_EQ(onCtrl->size(), rows.size());
    // Turns a shown-row mask into the rows' texts, with "-" for rows that have no text.
    auto visible = [&](const std::vector<bool>& shown) {
        QStringList texts;
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (shown[i])
                texts << (rows[i].Text ? QString::fromUtf8(rows[i].Text) : QStringLiteral("-"));
        return texts;
    };
    EXPECT_EQ(visible(*onCtrl),
              (QStringList{"动画窗格", "-", "运行一次", "单向运动→", "单向运动←", "往复运动", "-",
                           "运动时长", "设定循环区间", "显示/隐藏动画明细", "显示/隐藏变量明细",
                           "显示/隐藏时间明细"}));
    auto* shown = new TDAminateVisible(&Page());
    shown->AminateCtrl.Reset(ctrl);
    Page().Add(shown);
    const auto onAnimation = AminatePopupShown(shown);
    ASSERT_TRUE(onAnimation);
    EXPECT_EQ(visible(*onAnimation), (QStringList{"隐藏", "动画窗格"}));
    // For an object that is not part of an animation, and for null, no popup is shown at all.
    EXPECT_FALSE(AminatePopupShown(Point("A")));
    EXPECT_FALSE(AminatePopupShown(nullptr));
}

TEST_F(AnimationCommandsTest, PopupCommandsActOnThePickedController)
{
    TDAminateCtrl* other = Ctrl();
    other->SetTop(200);
    other->UpdateProperty();
    TDAminateCtrl* ctrl = Ctrl();
    RightPress(ctrl);
    const struct {
        const char* row;
        QString mode;
    } modes[] = {
        {"SetAminateModeN1", TDAminateCtrl::RunOnce},
        {"SetAminateModeN2", TDAminateCtrl::Forward},
        {"SetAminateModeN3", TDAminateCtrl::Backward},
        {"SetAminateModeN4", TDAminateCtrl::BackAndForth},
    };
    // Each mode row changes only the pressed controller; other, lower on the page, keeps its
    // default mode.
    for (const auto& m : modes) {
        Popup(m.row);
        EXPECT_EQ(ctrl->LoopMode, m.mode);
    }
    EXPECT_EQ(other->LoopMode, TDAminateCtrl::BackAndForth);

    Popup("SetLoopValueN");
    ASSERT_EQ(C.Dialogs.AminateDialogs.size(), 1u);
    EXPECT_EQ(C.Dialogs.AminateDialogs[0].first, "设定循环区间");
    EXPECT_EQ(C.Dialogs.AminateDialogs[0].second, ctrl);

    // The detail toggles: the first bound animation decides.
    auto* shown = new TDAminateVisible(&Page());
    shown->AminateCtrl.Reset(ctrl);
    Page().Add(shown);
    const bool before = shown->Visible();
    Popup("SetAminateVisibleN");
    EXPECT_NE(shown->Visible(), before);
    const bool timeBefore = shown->showTime;
    Popup("SetAminateTimeVisibleN");
    EXPECT_NE(shown->showTime, timeBefore);
}

TEST_F(AnimationCommandsTest, PopupCommandsThatChangeThePageMarkTheDocumentModified)
{
    // Counts the rows whose handler changed the saved page; each of these must have marked the
    // document modified.
    int changing = 0;
    for (const TCommandRow& row : AminatePopupRows()) {
        if (!row.Handler)
            continue;
        SCOPED_TRACE(row.Name);
        Page().DeleteALL();
        TDAminateCtrl* ctrl = Ctrl();
        auto* shown = new TDAminateVisible(&Page());
        shown->AminateCtrl.Reset(ctrl);
        Page().Add(shown);
        RightPress(ctrl);
        // The queued "7" answers any text question a row asks, for example the duration.
        C.Dialogs.Texts = {QStringLiteral("7")};
        // Cleared before each row so that a modified flag left from an earlier row cannot make
        // this one pass.
        C.W.Doc.Modified = false;
        const QByteArray before = Page().SavePageToString();
        row.Handler(C.Context);
        if (Page().SavePageToString() != before) {
            ++changing;
            EXPECT_TRUE(C.W.Doc.Modified);
        }
    }
    EXPECT_GE(changing, 6) << "modes, duration and detail toggles";
}

TEST_F(AnimationCommandsTest, TheDurationRefusesWhatIsNotAPositiveNumber)
{
    TDAminateCtrl* ctrl = Ctrl();
    ctrl->duration = 3;
    RightPress(ctrl);
    // Each answer is queued before the popup row runs; nullopt queues nothing and stands for a
    // cancelled dialog.
    const struct {
        std::optional<QString> answer;
        double duration;
        const char* message; // none: no message
    } cases[] = {
        {std::nullopt, 3, nullptr}, // cancelled
        {"", 3, nullptr},
        {"0", 3, "运动时长应为大于0的数"},
        {"-2", 3, "运动时长应为大于0的数"},
        {"inf", 3, "运动时长应为大于0的数"},
        {"abc", 3, "“abc”不是有效的数值"},
        {"1.5", 1.5, nullptr},
        {" 4 ", 4, nullptr},
    };
    for (const auto& c : cases) {
        C.W.Ui.Messages.clear();
        C.Dialogs.Questions.clear();
        C.Dialogs.Texts.clear();
        if (c.answer)
            C.Dialogs.Texts.push_back(*c.answer);
        // The question shows the duration from before this answer, so it is taken before the row
        // runs.
        const double old = ctrl->duration;
        Popup("SetDurationN");
        // Each run asks exactly one question, including the runs whose answer is refused.
        ASSERT_EQ(C.Dialogs.Questions.size(), 1);
        EXPECT_EQ(C.Dialogs.Questions[0],
                  "运动时长: 请输入运动时长(秒)...         " + QString::number(old));
        EXPECT_EQ(ctrl->duration, c.duration);
        if (c.message)
            EXPECT_EQ(C.W.Ui.Messages, QStringList{QString::fromUtf8(c.message)});
        else
            EXPECT_TRUE(C.W.Ui.Messages.isEmpty());
    }
}
