// The layout of the shipped example pages, loaded as the example window loads them and
// looked at with their controllers at rest and run through their ranges: no two screen
// panels (texts, formula panels, controllers and the lines of their animations,
// variables, buttons, measurements) overlap or touch, no panel lies over the figure (its
// lines, curves, faces, marks, the names and numbers drawn with it, and the axes of a
// plane page with their labels), no two point names lie on each other and no name is
// shown twice.
//
// Panels keep their pixels from the view's top-left corner while the figure stays
// centred, so a panel clear of the figure in the default view (800 x 600 pixels) may lie
// on it in the larger view of a maximised or full-screen window: every view from the
// default one up to that of a full-screen window on a 1920 x 1080 screen counts.

#include "commands/ExamplePages.h"
#include "commands/ExampleWindow.h"
#include "model/SceneViewContext.h"
#include "objects/animation/AminateCtrl.h"
#include "objects/curves/Axes.h"
#include "objects/panels/Panel.h"
#include "objects/pictures/Picture.h"
#include "objects/points/Point.h"
#include "objects/points/TextOnObj.h"
#include "scene/GLHUD.h"
#include "scene/GLSceneObject.h"
#include "support/HeadlessCommands.h"

#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QLineF>
#include <QPolygonF>
#include <QRectF>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

namespace {

// Two panels keep at least this many pixels apart; the figure keeps this far from a panel.
constexpr int kPanelGap = 4;
constexpr int kFigureGap = 3;
// Where the controllers stand while the page is looked at: at rest (as stored), then at
// these fractions of their loop interval.
constexpr double kRunFractions[] = {0, 0.125, 0.25, 0.375, 0.5, 0.625, 0.75, 0.875, 1};
// The largest view the figure is looked at in: that of the main window full screen on a
// screen of 1920 x 1080 pixels. Every view from the default one up to it counts, of any
// shape.
constexpr int kLargestWidth = 1866;
constexpr int kLargestHeight = 966;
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

// The box of a screen text anchored at the pixel anchor, as the view paints it.
QRectF TextBox(const TGLHUDText& text, QPointF anchor)
{
    static constexpr qreal kFactors[] = {0.0, 0.5, 1.0};
    const QFontMetricsF metrics(text.Font.ToQFont());
    QSizeF size = metrics.boundingRect(QRectF(), 0, text.Text).size();
    size = QSizeF(size.width() * std::abs(text.Scale().x()),
                  size.height() * std::abs(text.Scale().y()));
    return QRectF(anchor - QPointF(size.width() * kFactors[int(text.Alignment)],
                                   size.height() * kFactors[int(text.Layout)]),
                  size);
}

// What of the figure lies in the rectangle: the name of the first object whose lines,
// faces, names or numbers meet it, empty when none does. A node without an object of its
// own belongs to the nearest ancestor that has one; the axes of a plane page (with their
// arrows and letters) count as the figure.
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
    std::function<void(const TGLBaseSceneObject&, const TShapeObj*, bool)> walk =
        [&](const TGLBaseSceneObject& node, const TShapeObj* owner, bool axes) {
            if (!found.empty() || !node.Visible)
                return;
            if (node.ShapeItem)
                owner = node.ShapeItem;
            axes = axes || &node == parts.GLLinesXYZ;
            const bool figure = owner ? !owner->IsPanel() : axes;
            std::string what = owner ? Name(*owner) : "the axes";
            if (const auto* label = dynamic_cast<const TDTextOnObj*>(owner))
                if (const TShapeObj* parent = label->ParentObj.Get())
                    what = "the name of " + Name(*parent);
            if (figure) {
                const TGLGeometry& g = node.Geometry();
                const TMatrix4f m = node.AbsoluteMatrix();
                for (const TGLPolyline& line : g.Lines) {
                    const std::size_t n = line.Points.size();
                    const std::size_t segments = line.Closed ? n : (n ? n - 1 : 0);
                    for (std::size_t i = 0; i < segments && found.empty(); ++i) {
                        QPointF a, b;
                        if (screen(m, line.Points[i], a) &&
                            screen(m, line.Points[(i + 1) % n], b) && SegmentMeets(a, b, r))
                            found = what;
                    }
                }
                for (std::size_t i = 0; i + 2 < g.TrianglePositions.size() && found.empty();
                     i += 3) {
                    QPointF t[3];
                    if (screen(m, g.TrianglePositions[i], t[0]) &&
                        screen(m, g.TrianglePositions[i + 1], t[1]) &&
                        screen(m, g.TrianglePositions[i + 2], t[2]) && TriangleMeets(t, r))
                        found = what;
                }
                if (const auto* sprite = dynamic_cast<const TGLHUDSprite*>(&node)) {
                    if (sprite->Rect().intersects(r))
                        found = what;
                } else if (const auto* text = dynamic_cast<const TGLHUDText*>(&node);
                           text && !text->Text.isEmpty()) {
                    std::optional<QPointF> anchor;
                    if (dynamic_cast<const TGLAbsoluteHUDText*>(text)) {
                        const auto p = buffer.WorldToScreen(text->AbsolutePosition().toVector3D());
                        if (p)
                            anchor = QPointF(p->x(), p->y());
                    } else {
                        anchor = text->Position().toPointF();
                    }
                    if (anchor && TextBox(*text, *anchor).intersects(r))
                        found = what + " (\"" + text->Text.toStdString() + "\")";
                }
            }
            for (const TGLBaseSceneObject* child : node.Children())
                walk(*child, owner, axes);
        };
    walk(*parts.GLDummyBase, nullptr, false);
    return found;
}

QRectF Grown(const QRectF& r, double by)
{
    return r.adjusted(-by, -by, by, by);
}

// A view centres the figure while the panels keep their pixels from its top-left corner: in
// a larger view the figure stands up to half the difference further right and down than
// in the default one. So the figure of the default view meets the rectangle r in some
// view up to the largest exactly when it meets r stretched that far left and up.
QRectF InEveryView(const QRectF& r)
{
    return r.adjusted(-(kLargestWidth - TSceneViewContext::DefaultWidth) / 2.0,
                      -(kLargestHeight - TSceneViewContext::DefaultHeight) / 2.0, 0, 0);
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

TEST_F(ExampleLayoutTest, EveryPanelStandsInTheViewClearOfTheFigureInEveryViewSize)
{
    const QRectF view(0, 0, TSceneViewContext::DefaultWidth, TSceneViewContext::DefaultHeight);
    ForEveryPage([&](const std::string& state, double) {
        const std::vector<TBox> names = PointNames(C.W.Page);
        for (const TBox& panel : Panels(C.W.Page)) {
            EXPECT_TRUE(view.contains(panel.Box))
                << state << ": " << panel.Name << " leaves the view";
            const QRectF around = InEveryView(Grown(panel.Box, kFigureGap));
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
