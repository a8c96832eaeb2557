// Every example page shows its objects in every view mode: an object that draws something
// in one mode (its nodes under the page's group hold triangles or lines) draws something
// in each of the others as long as it is visible and exists, so no page opens with its
// graphs, circles or solids missing from the view it opens in.

#include "commands/ExamplePages.h"
#include "commands/ExampleWindow.h"
#include "support/HeadlessCommands.h"
#include "support/TestObjects.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

const char* ModeName(TD2D3ViewMode mode)
{
    switch (mode) {
    case TD2D3ViewMode::vD2:
        return "2D";
    case TD2D3ViewMode::vD3zUp:
        return "3D z up";
    case TD2D3ViewMode::vD3yUp:
        return "3D y up";
    }
    return "?";
}

TD2D3ViewMode ModeOf(const TPage& page)
{
    if (page.is2D())
        return TD2D3ViewMode::vD2;
    return page.YUp ? TD2D3ViewMode::vD3yUp : TD2D3ViewMode::vD3zUp;
}

// What each object of the page does in one view mode: whether it draws something (its
// nodes under the page's group hold triangles or lines) and whether it should show.
struct TShown {
    std::set<int> Drawing;
    std::set<int> VisibleAndExisting;
};

TShown Shown(TPage& page)
{
    TShown shown;
    const TGLBaseSceneObject& group = *page.CurrentDummy();
    for (int i = 0; i < page.Count(); ++i) {
        TShapeObj* obj = page.Items(i);
        if (obj->Visible() && obj->Exists())
            shown.VisibleAndExisting.insert(i);
        for (const TGLBaseSceneObject* part : ShownParts<TGLBaseSceneObject>(group, obj))
            if (!part->Geometry().Empty())
                shown.Drawing.insert(i);
    }
    return shown;
}

} // namespace

TEST(ExamplePagesShown, EveryObjectThatDrawsInOneViewModeDrawsInEach)
{
    THeadlessCommands c;
    c.W.Doc.Newproject();
    TExampleWindow window(c.Context);
    for (const TExampleTab& tab : ExampleTabs()) {
        for (const QString& name : tab.Pages) {
            SCOPED_TRACE((tab.Caption + u'/' + name).toStdString());
            ASSERT_TRUE(window.Select(tab.Caption, name));
            TPage& page = c.W.Page;
            const TD2D3ViewMode opening = ModeOf(page);
            std::map<TD2D3ViewMode, TShown> shown{{opening, Shown(page)}};
            for (TD2D3ViewMode mode :
                 {TD2D3ViewMode::vD2, TD2D3ViewMode::vD3zUp, TD2D3ViewMode::vD3yUp})
                if (mode != opening) {
                    c.W.View.D2D3Switch(mode);
                    shown[mode] = Shown(page);
                }
            std::set<int> ever;
            for (const auto& [mode, s] : shown)
                ever.insert(s.Drawing.begin(), s.Drawing.end());
            for (const auto& [mode, s] : shown)
                for (int i : ever)
                    if (s.VisibleAndExisting.count(i)) {
                        EXPECT_TRUE(s.Drawing.count(i))
                            << page.Items(i)->ClassName() << " "
                            << page.Items(i)->Text().toStdString() << " draws nothing in "
                            << ModeName(mode)
                            << (mode == opening ? " (the mode the page opens in)" : "");
                    }
        }
    }
}
