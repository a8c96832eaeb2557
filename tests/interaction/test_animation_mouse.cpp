// Presses and drags that controllers and buttons take themselves, headless.

#include "interaction/MouseInteraction.h"
#include "objects/animation/Aminate.h"
#include "objects/animation/AminateCtrl.h"
#include "objects/animation/Button.h"
#include "objects/panels/Panel.h"
#include "objects/points/Point.h"
#include "support/HeadlessUi.h"
#include "support/TestObjects.h"

#include <gtest/gtest.h>

namespace {

constexpr Qt::MouseButtons kLeft = Qt::LeftButton;

// Records the popup menus the mouse asks for.
class TMenuWindow : public TMouseWindow {
public:
    void ShowPopupMenu(const TPopupRequest& request) override { Popups.push_back(request); }
    std::vector<TPopupRequest> Popups;
};

class AnimationMouseTest : public ::testing::Test {
protected:
    AnimationMouseTest()
    {
        EnsureGuiApplication();
        W.View.SetViewportSize(800, 600);
        W.View.D2D3Switch(TD2D3ViewMode::vD2);
        // The history starts empty here, so the notes and undo steps the tests look at come only
        // from their own presses and drags.
        W.History.Clear();
        Mouse.SetPage(&W.Page);
        Ctrl = new TDAminateCtrl(&W.Page);
        W.Page.Add(Ctrl);
        Ctrl->SetLeft(100);
        Ctrl->SetTop(50);
        // The tests press at fixed pixels laid out from this position, such as the play button at
        // (110, 60) and the knob at (133, 60), so the controller must be laid out before any
        // press.
        Ctrl->UpdateProperty();
    }

    void Press(int x, int y, Qt::MouseButton button = Qt::LeftButton)
    {
        // The pressed button is given both as the button that changed and as the only one held.
        Mouse.MouseDown({x, y, button, button, {}, {}});
    }
    void Move(int x, int y, Qt::MouseButtons held = kLeft)
    {
        // A move changes no button; with the left button held by default it is a drag step.
        Mouse.MouseMove({x, y, Qt::NoButton, held, {}, {}});
    }
    void Release(int x, int y, Qt::MouseButton button = Qt::LeftButton)
    {
        // On release nothing is held any more, and the button named is the one let go.
        Mouse.MouseUp({x, y, button, {}, {}, {}});
    }
    // An animation bound to the controller, whose line stands under it.
    TDAminateVisible* BoundAnimation()
    {
        auto* a = new TDPoint(&W.Page, 0, 0, 0);
        W.Page.Add(a);
        auto* shown = new TDAminateVisible(&W.Page);
        // Binding the controller is what lets a right click on the animation line choose the
        // animation menu.
        shown->AminateCtrl.Reset(Ctrl);
        shown->AminateObj.emplace_back(a);
        W.Page.Add(shown);
        // The page is laid out so the line's Left, Top, Width and Height, which the tests aim at,
        // hold real values.
        W.Page.UpdateProperty();
        return shown;
    }

    THeadlessWindow W;
    TMenuWindow Window;
    TMouseInteraction Mouse{W.View, W.History, Window};
    TDAminateCtrl* Ctrl;
};

TEST_F(AnimationMouseTest, PlayButtonTogglesWithoutSelectingAndTheKnobFollowsADrag)
{
    // A full click on the play button toggles playing and the cadencer with it, but leaves the
    // controller unselected.
    Press(110, 60);
    Release(110, 60);
    EXPECT_TRUE(Ctrl->Active());
    EXPECT_TRUE(W.View.Parts().GLCadencer11.Enabled());
    EXPECT_FALSE(Ctrl->Selected());
    Press(110, 60);
    Release(110, 60);
    EXPECT_FALSE(Ctrl->Active());
    EXPECT_FALSE(W.View.Parts().GLCadencer11.Enabled());

    // The knob at value 0 stands at x 133; dragging it past the panel's end sets 1.
    Press(133, 60);
    EXPECT_TRUE(Ctrl->pickingPos);
    // The knob moves 180 - 133 = 47 pixels of a 155-pixel track, so the value becomes 47 / 155,
    // about 0.303.
    Move(180, 60);
    EXPECT_NEAR(Ctrl->value, 47.0 / 155, 1e-12);
    // The value is clamped at 1 however far the mouse goes.
    Move(600, 200);
    EXPECT_EQ(Ctrl->value, 1.0);
    EXPECT_EQ(Ctrl->Left(), 100); // the panel itself did not move
    Release(600, 200);
    EXPECT_FALSE(Ctrl->pickingPos);
    // Once released, the knob is no longer picked, so passing over it leaves the value alone.
    Move(133, 60);
    EXPECT_EQ(Ctrl->value, 1.0);

    // Elsewhere on the panel the press selects it as usual.
    Press(250, 60);
    EXPECT_TRUE(Ctrl->Selected());
    Release(250, 60);
}

TEST_F(AnimationMouseTest, ButtonsTakePressesOnTheirBodyAndGoUpOnRelease)
{
    auto* a = new TDPoint(&W.Page, 0, 0, 0);
    W.Page.Add(a);
    a->SetSelected(true);
    auto* button = new TDButtonVisible(&W.Page);
    W.Page.Add(button);
    button->SaveSelectObjToList();
    W.Page.UnSelectALL();
    button->SetLeft(300);
    button->SetTop(400);
    button->UpdateProperty();

    // The press on the button's body sets it down and hides the point it saved while that point
    // was selected.
    Press(330, 415);
    EXPECT_TRUE(button->Down);
    EXPECT_FALSE(a->Visible());
    EXPECT_FALSE(button->Selected());
    Release(330, 415);
    EXPECT_FALSE(button->Down);

    // On the cap the button is picked, not pressed.
    Press(310, 415);
    EXPECT_FALSE(button->Down);
    EXPECT_FALSE(a->Visible());
    EXPECT_EQ(Mouse.MouseDownPickedObj(), button);
    Release(310, 415);
}

TEST_F(AnimationMouseTest, RightClickOnAControllerOrAnAnimationChoosesTheAnimationMenu)
{
    TDAminateVisible* shown = BoundAnimation();
    // A line of more than 10 pixels keeps the press at Left() + 5 on the line.
    ASSERT_GT(shown->Width, 10);
    auto* note = new TDText(&W.Page, 400, 300, {QStringLiteral("note")});
    W.Page.Add(note);
    W.Page.UpdateProperty();

    const QPoint onAnimation(shown->Left() + 5, shown->Top() + shown->Height / 2);
    // The four right clicks land on the controller's panel, its play button, the animation line
    // and a text note, in that order, matching the expected menus below.
    const QPoint at[] = {{250, 60}, {110, 60}, onAnimation, {note->Left() + 5, note->Top() + 5}};
    for (const QPoint& p : at) {
        Press(p.x(), p.y(), Qt::RightButton);
        Release(p.x(), p.y(), Qt::RightButton);
    }
    ASSERT_EQ(Window.Popups.size(), 4u);
    const char* expected[] = {"PopupMenuAminate", "PopupMenuAminate", "PopupMenuAminate",
                              "PopupMenuEmpty"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(Window.Popups[i].Menu, expected[i]) << i;
        EXPECT_TRUE(Window.Popups[i].Checks.empty()) << i;
    }
    EXPECT_FALSE(Ctrl->Active()) << "a right click on the play button does not play";
}

TEST_F(AnimationMouseTest, DraggingAnAnimationLineRecordsNoMoveButOtherPanelsDo)
{
    TDAminateVisible* shown = BoundAnimation();
    const int left = shown->Left(), top = shown->Top();
    const int x = left + 5, y = top + shown->Height / 2;
    // Only notes added after this count are compared, so the drag of the line must add none.
    const int notes = W.Ui.Notes.size();
    Press(x, y);
    ASSERT_EQ(Mouse.MouseDownPickedObj(), shown);
    Move(x + 20, y + 10);
    EXPECT_EQ(shown->Left(), left + 20);
    Release(x + 20, y + 10);
    EXPECT_EQ(W.Ui.Notes.size(), notes);

    // The controller's own panel is a move worth undoing.
    W.Page.UnSelectALL();
    Press(250, 60);
    Move(260, 70);
    // The panel follows the 10-pixel step from (250, 60) to (260, 70), so its left edge goes from
    // 100 to 110.
    EXPECT_EQ(Ctrl->Left(), 110);
    Release(260, 70);
    EXPECT_EQ(W.Ui.Notes.mid(notes), QStringList{"移动对象"});
}

} // namespace
