/*
 * Checks the animation-window commands against a headless context whose dialog stub records each
 * window it opens as a title paired with the object it edits. The menu handlers open their window
 * with no object. ShowAnimationWindow picks a window from the object's class and returns whether
 * one opened. Once the document is freed, every command opens nothing, so the recorded list keeps
 * only the earlier entries.
 */
#include "commands/AnimationWindowCommands.h"
#include "objects/animation/AminateMore.h"
#include "objects/points/Point.h"
#include "support/HeadlessCommands.h"
#include "support/TestObjects.h"

#include <gtest/gtest.h>

using TShown = std::pair<QString, const void*>;

TEST(AnimationWindowCommands, MenuItemsOpenTheirWindowsToCreate)
{
    EnsureGuiApplication();
    THeadlessCommands c;
    // Each handler records one entry with a null object, which is the window opened to create
    // rather than to edit.
    for (auto handler : {ShowAminateColor, ShowAminateMove, ShowAminateVisible, ShowAminateGlobal})
        handler(c.Context);
    EXPECT_EQ(c.Dialogs.AminateWindows,
              (std::vector<TShown>{
                  {"颜色", nullptr}, {"平移", nullptr}, {"显隐", nullptr}, {"全局", nullptr}}));
    // Without a document nothing opens.
    c.FreeDocument();
    ShowAminateColor(c.Context);
    ShowAminatePane(c.Context);
    // The count is still four because neither call made after FreeDocument recorded a window.
    EXPECT_EQ(c.Dialogs.AminateWindows.size(), 4u);
}

TEST(AnimationWindowCommands, AnObjectsWindowIsChosenByItsClass)
{
    EnsureGuiApplication();
    THeadlessCommands c;
    TPage& page = c.W.Page;
    auto* ctrl = new TDAminateCtrl(&page);
    page.Add(ctrl);
    auto* colour = new TDAminateColor(&page, ctrl);
    page.Add(colour);
    auto* global = new TDAminateGlobal(&page);
    page.Add(global);
    auto* point = new TDPoint(&page, 0.0, 0.0, 0.0);
    page.Add(point);
    // The control, colour and global objects each get a window paired with themselves, while a
    // plain point and null get none and return false.
    EXPECT_TRUE(ShowAnimationWindow(c.Context, ctrl));
    EXPECT_TRUE(ShowAnimationWindow(c.Context, colour));
    EXPECT_TRUE(ShowAnimationWindow(c.Context, global));
    EXPECT_FALSE(ShowAnimationWindow(c.Context, point));
    EXPECT_FALSE(ShowAnimationWindow(c.Context, nullptr));
    EXPECT_EQ(c.Dialogs.AminateWindows,
              (std::vector<TShown>{{"列表", ctrl}, {"颜色", colour}, {"全局", global}}));
    // Nothing picked yet: the pane opens nothing.
    ShowAminatePane(c.Context);
    // The count stays at three because the pane has no picked object to open.
    EXPECT_EQ(c.Dialogs.AminateWindows.size(), 3u);
}
