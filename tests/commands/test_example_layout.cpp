// The layout of the shipped example pages in the main window's default view (800 x 600
// pixels), loaded as the example window loads them and looked at with their controllers
// at rest and run through their ranges: no two screen panels (texts, formula panels,
// controllers and the lines of their animations, variables, buttons, measurements)
// overlap or touch, no panel lies over the figure (its lines, curves, faces and the axes
// of a plane page), no two point names lie on each other and no name is shown twice.

#include "commands/ExamplePages.h"
#include "commands/ExampleWindow.h"
#include "model/SceneViewContext.h"
#include "objects/animation/AminateCtrl.h"
#include "objects/curves/Axes.h"
#include "objects/panels/Panel.h"
#include "objects/pictures/Picture.h"
#include "objects/points/Point.h"
#include "objects/points/TextOnObj.h"
#include "scene/GLSceneObject.h"
#include "support/HeadlessCommands.h"

#include <gtest/gtest.h>

#include <QLineF>
#include <QPolygonF>
#include <QRectF>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

// Two panels keep at least this many pixels apart; the figure keeps this far from a panel.
constexpr int kPanelGap = 4;
constexpr int kFigureGap = 3;
// Where the controllers stand while the page is looked at: at rest (as stored), then at
// these fractions of their loop interval.
constexpr double kRunFractions[] = {0, 0.125, 0.25, 0.375, 0.5, 0.625, 0.75, 0.875, 1};

struct TBox {
    std::string Name;
    QRectF Box;
    QString Text;
};

std::string Name(const TShapeObj& obj)
{
    return std::string(obj.ClassName()) + " \"" + obj.Text().toStdString() + '"';
}

// The screen panels as they are drawn: every visible panel but a picture that follows an
// object of the figure (it is part of the figure), with the rectangle its hit-test uses.
std::vector<TBox> Panels(const TPage& page)
{
    std::vector<TBox> boxes;
    for (TShapeObj* obj : page.Objects()) {
        const auto* panel = dynamic_cast<const TDPanel*>(obj);
        if (!panel || !panel->Visible() || panel->Width <= 0 || panel->Height <= 0)
            continue;
        if (const auto* picture = dynamic_cast<const TDImg*>(panel); picture && picture->BindObj())
            continue;
        boxes.push_back({Name(*panel),
                         QRectF(panel->Left(), panel->Top(), panel->Width, panel->Height),
                         panel->Text()});
    }
    return boxes;
}

// The name labels of the visible points, on the screen.
std::vector<TBox> PointNames(const TPage& page)
{
    std::vector<TBox> boxes;
    for (TShapeObj* obj : page.Objects()) {
        const auto* point = dynamic_cast<const TDPoint*>(obj);
        if (!point || dynamic_cast<const TDAxe*>(obj) || !point->Visible() || !point->ShowText())
            continue;
        const TDTextOnObj* label = point->HasLabel();
        if (!label || !label->DLabel || !label->DLabel->Visible())
            continue;
        const TDLabel& l = *label->DLabel;
        boxes.push_back(
            {Name(*point), QRectF(l.Left(), l.Top(), l.Width(), l.height()), point->Text()});
    }
    return boxes;
}

bool SegmentMeets(QPointF a, QPointF b, const QRectF& r)
{
    if (r.contains(a) || r.contains(b))
        return true;
    const QLineF line(a, b);
    const QLineF edges[] = {{r.topLeft(), r.topRight()},
                            {r.topRight(), r.bottomRight()},
                            {r.bottomRight(), r.bottomLeft()},
                            {r.bottomLeft(), r.topLeft()}};
    for (const QLineF& edge : edges)
        if (line.intersects(edge) == QLineF::BoundedIntersection)
            return true;
    return false;
}

bool TriangleMeets(const QPointF (&t)[3], const QRectF& r)
{
    const QPolygonF triangle{t[0], t[1], t[2]};
    for (QPointF corner : {r.topLeft(), r.topRight(), r.bottomLeft(), r.bottomRight()})
        if (triangle.containsPoint(corner, Qt::OddEvenFill))
            return true;
    return SegmentMeets(t[0], t[1], r) || SegmentMeets(t[1], t[2], r) ||
           SegmentMeets(t[2], t[0], r);
}

// What of the figure lies in the rectangle: the name of the first object whose lines or
// faces meet it, empty when none does. The axes of a plane page count as the figure.
std::string FigureIn(TViewScene& parts, const QRectF& r)
{
    const TGLSceneBuffer& buffer = parts.Buffer;
    const auto screen = [&](const TMatrix4f& m, const QVector3D& v, QPointF& at) {
        const auto p = buffer.WorldToScreen(m.map(v));
        if (p)
            at = QPointF(p->x(), p->y());
        return p.has_value();
    };
    std::string found;
    std::function<void(const TGLBaseSceneObject&)> walk = [&](const TGLBaseSceneObject& node) {
        if (!found.empty() || !node.Visible)
            return;
        const TShapeObj* owner = node.ShapeItem;
        const bool figure = owner ? !owner->IsPanel() && !dynamic_cast<const TDTextOnObj*>(owner)
                                  : &node == parts.GLLinesXYZ;
        if (figure) {
            const TGLGeometry& g = node.Geometry();
            const TMatrix4f m = node.AbsoluteMatrix();
            for (const TGLPolyline& line : g.Lines) {
                const std::size_t n = line.Points.size();
                const std::size_t segments = line.Closed ? n : (n ? n - 1 : 0);
                for (std::size_t i = 0; i < segments && found.empty(); ++i) {
                    QPointF a, b;
                    if (screen(m, line.Points[i], a) && screen(m, line.Points[(i + 1) % n], b) &&
                        SegmentMeets(a, b, r))
                        found = owner ? Name(*owner) : "the axes";
                }
            }
            for (std::size_t i = 0; i + 2 < g.TrianglePositions.size() && found.empty(); i += 3) {
                QPointF t[3];
                if (screen(m, g.TrianglePositions[i], t[0]) &&
                    screen(m, g.TrianglePositions[i + 1], t[1]) &&
                    screen(m, g.TrianglePositions[i + 2], t[2]) && TriangleMeets(t, r))
                    found = owner ? Name(*owner) : "the axes";
            }
        }
        for (const TGLBaseSceneObject* child : node.Children())
            walk(*child);
    };
    walk(*parts.GLDummyBase);
    return found;
}

QRectF Grown(const QRectF& r, double by)
{
    return r.adjusted(-by, -by, by, by);
}

class ExampleLayoutTest : public ::testing::Test {
protected:
    ExampleLayoutTest()
    {
        C.W.Doc.Newproject();
        C.W.View.SetViewportSize(TSceneViewContext::DefaultWidth, TSceneViewContext::DefaultHeight);
    }

    // Every shipped page, loaded; check looks at it in each state the page is in, with the
    // fraction of their intervals the controllers stand at (at rest: -1).
    void ForEveryPage(const std::function<void(const std::string& state, double at)>& check)
    {
        TExampleWindow window(C.Context);
        for (const TExampleTab& tab : ExampleTabs()) {
            for (const QString& name : tab.Pages) {
                SCOPED_TRACE((tab.Caption + u'/' + name).toStdString());
                ASSERT_TRUE(window.Select(tab.Caption, name));
                check("at rest", -1);
                std::vector<TDAminateCtrl*> ctrls;
                for (TShapeObj* obj : C.W.Page.Objects())
                    if (auto* ctrl = dynamic_cast<TDAminateCtrl*>(obj))
                        ctrls.push_back(ctrl);
                if (ctrls.empty())
                    continue;
                for (double f : kRunFractions) {
                    RunTo(ctrls, f);
                    check("controllers at " + std::to_string(f), f);
                }
            }
        }
    }

    // Moves the controllers to the fraction f of their intervals in small steps, as playing
    // does: animations that turn or move their objects step by step get there the same way.
    void RunTo(const std::vector<TDAminateCtrl*>& ctrls, double f)
    {
        // The largest step, as a fraction of a controller's interval.
        constexpr double maxStep = 0.02;
        std::vector<double> from, to;
        int steps = 1;
        for (TDAminateCtrl* ctrl : ctrls) {
            const double span = ctrl->MaxValue - ctrl->MinValue;
            from.push_back(ctrl->value);
            to.push_back(ctrl->MinValue + f * span);
            if (span > 0)
                steps = std::max(
                    steps, int(std::ceil(std::abs(to.back() - from.back()) / (maxStep * span))));
        }
        for (int i = 1; i <= steps; ++i) {
            for (std::size_t k = 0; k < ctrls.size(); ++k)
                ctrls[k]->value = from[k] + (to[k] - from[k]) * i / steps;
            C.W.Page.Draw();
        }
        C.W.Page.Draw();
        C.W.Page.UpdateProperty();
    }

    THeadlessCommands C;
};

TEST_F(ExampleLayoutTest, NoTwoPanelsOverlapOrTouch)
{
    ForEveryPage([&](const std::string& state, double) {
        const std::vector<TBox> panels = Panels(C.W.Page);
        for (std::size_t i = 0; i < panels.size(); ++i)
            for (std::size_t j = i + 1; j < panels.size(); ++j)
                EXPECT_FALSE(Grown(panels[i].Box, kPanelGap / 2.0)
                                 .intersects(Grown(panels[j].Box, kPanelGap / 2.0)))
                    << state << ": " << panels[i].Name << " and " << panels[j].Name;
    });
}

TEST_F(ExampleLayoutTest, EveryPanelStandsInTheViewClearOfTheFigure)
{
    const QRectF view(0, 0, TSceneViewContext::DefaultWidth, TSceneViewContext::DefaultHeight);
    ForEveryPage([&](const std::string& state, double) {
        const std::vector<TBox> names = PointNames(C.W.Page);
        for (const TBox& panel : Panels(C.W.Page)) {
            EXPECT_TRUE(view.contains(panel.Box))
                << state << ": " << panel.Name << " leaves the view";
            const QRectF around = Grown(panel.Box, kFigureGap);
            const std::string figure = FigureIn(C.W.View.Parts(), around);
            EXPECT_TRUE(figure.empty()) << state << ": " << panel.Name << " over " << figure;
            for (const TBox& name : names)
                EXPECT_FALSE(around.intersects(name.Box))
                    << state << ": " << panel.Name << " over the name of " << name.Name;
        }
    });
}

// Where the controllers stop: names that pass each other while the figure moves are no
// fault.
TEST_F(ExampleLayoutTest, PointNamesStandApartAndNoneIsShownTwice)
{
    ForEveryPage([&](const std::string& state, double at) {
        if (at > 0 && at < 1)
            return;
        const std::vector<TBox> names = PointNames(C.W.Page);
        for (std::size_t i = 0; i < names.size(); ++i)
            for (std::size_t j = i + 1; j < names.size(); ++j) {
                EXPECT_FALSE(names[i].Box.intersects(names[j].Box))
                    << state << ": " << names[i].Name << " and " << names[j].Name;
                EXPECT_NE(names[i].Text, names[j].Text) << state << ": " << names[i].Name;
            }
        // The axes name their origin "O" themselves.
        if (C.W.Page.HasObj<TDAxe>(1, true)) {
            for (const TBox& name : names)
                EXPECT_NE(name.Text, QStringLiteral("O")) << state << ": " << name.Name;
        }
    });
}

} // namespace
