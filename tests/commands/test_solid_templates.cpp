// The page templates of the solid commands are written by this generator: each figure is
// built through the object model on a scratch page and written as page XML. The test holds
// the compiled templates to what the generator writes; with KORVEX_WRITE_TEMPLATES set it
// writes them into commands/templates/ instead (then build again).

#include "commands/SolidCommands.h"
#include "objects/constructions/ConstructedPoints.h"
#include "objects/curves/Circle.h"
#include "objects/panels/Panel.h"
#include "objects/points/Line2P.h"
#include "objects/solids/Planes.h"
#include "objects/solids/Revolution.h"
#include "support/HeadlessUi.h"

#include <QFile>

#include <gtest/gtest.h>

#include <map>
#include <pugixml.hpp>

namespace {

// A new trace takes a brush colour by chance; the templates' segments take this one.
constexpr TColor kLineBrush = 8421504;

// Builds one template on its own headless window's page. Points are registered by name, so they
// must be created before any segment or solid that refers to them.
class TGenerator {
public:
    TPage& Page = W.Page;

    // A brush of −1 (the default) leaves the point's brush as the new point chose it; any value of
    // 0 or more is set.
    TDPoint* Point(const char* name, float x, float y, float z, TColor brush = -1)
    {
        auto* p = static_cast<TDPoint*>(Page.Add(new TDPoint(&Page, x, y, z)));
        Name(p, name);
        if (brush >= 0)
            p->SetBrushColor(brush);
        return p;
    }
    // Looks up both ends by name; Points.at throws if either is not made yet. The alpha is set
    // only when it is 0 or more; the frustum and the round solids pass 0.
    TDLine2P* Segment(const char* a, const char* b, double alpha = -1)
    {
        auto* line = static_cast<TDLine2P*>(Page.Add(new TDLine2P(&Page, P(a), P(b))));
        line->SetBrushColor(kLineBrush);
        if (alpha >= 0)
            line->SetAlpha(alpha);
        return line;
    }
    TDPoint* P(const char* name) const { return Points.at(name); }
    // A second point given the same name replaces the first in the map. Ball names all three of
    // its moved points "A'", so P("A'") afterwards gives the last one.
    void Name(TDPoint* p, const char* name)
    {
        p->SetText(QString::fromUtf8(name));
        Points[name] = p;
    }

    // The page's XML; the root holds only the given view attributes.
    QByteArray Xml(const std::vector<std::pair<const char*, const char*>>& root = {})
    {
        // The page is brought up to date and drawn before it is saved. All root attributes that
        // SaveToNativeXml writes are then removed, and the given ones appended in order, so the
        // root holds only what the caller passes.
        Page.UpdateProperty();
        Page.Draw();
        pugi::xml_document doc;
        Page.SaveToNativeXml(doc);
        pugi::xml_node element = doc.document_element();
        while (element.first_attribute())
            element.remove_attribute(element.first_attribute());
        for (const auto& [key, value] : root)
            element.append_attribute(key).set_value(value);
        return TPage::XmlBytes(doc);
    }

private:
    THeadlessWindow W;
    std::map<std::string, TDPoint*> Points;
};

// The rim a profile point describes about the axis of its solid.
void Rim(TPage& page, TDPoint* point, TDRotateCubeByPoints* solid, const char* name, int samples)
{
    auto* rim = new TDCircleRotate(&page, point, solid);
    rim->SetText(QString::fromUtf8(name));
    rim->SetBrushColor(4227327);
    rim->BrushStyle = TBrushStyle::bsClear;
    rim->SetAlpha(0.2);
    rim->CenterAngStr = QStringLiteral("360");
    rim->PointCount = samples;
    rim->PointCountAuto = false;
    page.Add(rim);
}

// A profile turned by 360 degrees about its axis.
TDRotateCubeByPoints* Revolve(TGenerator& g, const char* a, const char* b,
                              const std::vector<const char*>& profile, TColor brush)
{
    auto* solid = new TDRotateCubeByPoints(&g.Page);
    for (const char* name : profile)
        solid->AddPoint(g.P(name));
    for (int i = 0; i < g.Page.Count(); ++i)
        if (auto* line = dynamic_cast<TDLine2P*>(g.Page.Items(i));
            line && line->StarPoint() == g.P(a) && line->EndPoint() == g.P(b))
            solid->Axis.Reset(line);
    solid->RotateAng = 360;
    solid->RotateFace = true;
    solid->SmoothNode = false;
    solid->SetBrushColor(brush);
    solid->SetAlpha(0.8);
    g.Page.Add(solid);
    return solid;
}

QByteArray Ball()
{
    TGenerator g;
    TPage& page = g.Page;
    TDPoint* o = g.Point("O", 0, 0, 0, 8421504);
    // Each moved point is O translated by (dx, 0, dz), hidden, and named "A'"; only bottom shows
    // its name.
    const auto moved = [&](const char* key, double dx, double dz, bool nameShown) {
        auto* p = static_cast<TDPoint*>(page.Add(new TDPointTranslate(&page, o, dx, 0, dz)));
        g.Name(p, "A'");
        p->SetVisible(false);
        p->SetShowText(nameShown);
        p->SetBrushColor(33023);
        return std::pair(key, p);
    };
    TDPoint* top = moved("top", 0, 2, false).second;
    TDPoint* left = moved("left", -2, 0, false).second;
    TDPoint* bottom = moved("bottom", 0, -2, true).second;
    // The axis runs from bottom to top, 4 long through O, and is drawn fully transparent.
    auto* axis = static_cast<TDLine2P*>(page.Add(new TDLine2P(&page, bottom, top)));
    axis->SetBrushColor(kLineBrush);
    axis->SetAlpha(0);
    axis->SetShowText(false);
    // The arc passes through top, left and bottom, and a centre angle of 360 closes it into the
    // full circle of radius 2 that the solid turns about the axis.
    auto* arc = new TDCircle3P(&page, top, left, bottom);
    arc->SetText(QStringLiteral("弧A'A'A'"));
    arc->DefaultCenterAng = false;
    arc->CenterAngStr = QStringLiteral("360");
    arc->StarAngStr = QStringLiteral("0");
    arc->InnerRadiusStr = QStringLiteral("0");
    arc->SetBrushColor(4227327);
    arc->BrushStyle = TBrushStyle::bsClear;
    arc->SetAlpha(0.2);
    arc->PointCount = 20;
    arc->PointCountAuto = false;
    page.Add(arc);
    auto* ball = new TDRotateCubeByTrace(&page, arc);
    ball->Axis.Reset(axis);
    ball->SetText(QStringLiteral("旋转体1"));
    ball->RotateAng = 360;
    ball->RotateFace = true;
    ball->SmoothNode = false;
    ball->SetBrushColor(9745133);
    ball->SetAlpha(0.8);
    page.Add(ball);
    return g.Xml();
}

QByteArray Cube()
{
    TGenerator g;
    TPage& page = g.Page;
    const char* names[] = {"A", "B", "C", "D", "A'", "B'", "C'", "D'"};
    // Corners at ±3: A to D form the face y = −3, and A' to D' the face y = +3 above them.
    const float corners[8][3] = {{-3, -3, 3}, {3, -3, 3}, {3, -3, -3}, {-3, -3, -3},
                                 {-3, 3, 3},  {3, 3, 3},  {3, 3, -3},  {-3, 3, -3}};
    for (int i = 0; i < 8; ++i) {
        TDPoint* p = g.Point(names[i], corners[i][0], corners[i][1], corners[i][2], 32768);
        p->SetAlpha(0.8);
    }
    for (const char* edge : {"A A'", "B B'", "C C'", "D D'", "A B", "B C", "C D", "D A", "A' B'",
                             "B' C'", "C' D'", "D' A'"}) {
        // Each edge string holds two point names separated by one space.
        const QStringList ends = QString::fromUtf8(edge).split(QLatin1Char(' '));
        g.Segment(ends[0].toUtf8().constData(), ends[1].toUtf8().constData());
    }
    // Each face lists its corners as indices into names; for example, {1, 5, 6, 2} is B, B', C',
    // C.
    const std::pair<const char*, std::vector<int>> faces[] = {
        {"平面ABCD", {0, 1, 2, 3}},   {"平面A'B'C'D'", {4, 5, 6, 7}}, {"平面BB'C'C", {1, 5, 6, 2}},
        {"平面C'D'DC", {6, 7, 3, 2}}, {"平面A'ADD'", {4, 0, 3, 7}},   {"平面A'ABB'", {4, 0, 1, 5}},
    };
    for (const auto& [name, vertices] : faces) {
        std::vector<TDPoint*> points;
        for (int v : vertices)
            points.push_back(g.P(names[v]));
        auto* face = new TDPlaneNPoint(&page, points);
        face->SetBrushColor(33023);
        face->SetAlpha(0.2);
        TFont font = face->Font();
        font.Size = 20;
        face->SetFont(font);
        face->ShowEdgeLine = true;
        page.Add(face);
        face->SetText(QString::fromUtf8(name));
    }
    auto* text = new TDText(&page, 52, 37, {QStringLiteral("立方体")});
    text->Width = 146;
    text->Height = 46;
    TFont font = text->Font();
    font.Name = QStringLiteral("楷体");
    font.Size = 34;
    font.Color = 16711680;
    text->SetFont(font);
    text->SetBrushColor(16777215);
    page.Add(text);
    // Only the cube writes view attributes into its root: YUp true, along with the camera values,
    // which is why inserting it turns the page to y up.
    return g.Xml({{"YUp", "true"},
                  {"FocalLength", "399.850036621094"},
                  {"xyzViewx", "-10"},
                  {"xyzViewy", "-6"},
                  {"xyzViewz", "-10"},
                  {"Jin_Direction_x", "-0.498283863067627"},
                  {"Jin_Direction_z", "0.867013931274414"},
                  {"Jin_Up_y", "1"},
                  {"Wei_Direction_y", "-0.369667440652847"},
                  {"Wei_Direction_z", "0.929164171218872"},
                  {"Wei_Up_y", "0.929164111614227"},
                  {"Wei_Up_z", "0.369667440652847"}});
}

// The base is a square of side 5 and P the apex above its centre, which gives 5 points and 8
// segments. In the y-up version the side edges join P to C, D, B and A in that order.
QByteArray Pyramid(bool yUp)
{
    TGenerator g;
    if (!yUp) {
        const float z = -2.01190996170044f;
        g.Point("A", 2.5f, 2.5f, z, 8421504);
        g.Point("B", 2.5f, -2.5f, z, 8421504);
        g.Point("C", -2.5f, -2.5f, z, 8421504);
        g.Point("D", -2.5f, 2.5f, z, 8421504);
    } else {
        const float y = -2.37068390846252f;
        g.Point("A", -2.5f, y, -2.5f, 33023);
        g.Point("B", -2.5f, y, 2.5f, 33023);
        g.Point("C", 2.5f, y, 2.5f, 33023);
        g.Point("D", 2.5f, y, -2.5f, 33023);
    }
    g.Segment("A", "B");
    g.Segment("B", "C");
    g.Segment("C", "D");
    g.Segment("D", "A");
    if (!yUp) {
        g.Point("P", 0, 0, 3.6880898475647f);
        for (const char* base : {"A", "B", "C", "D"})
            g.Segment("P", base);
    } else {
        g.Point("P", 0, 3.20688962936401f, 0);
        for (const char* base : {"C", "D", "B", "A"})
            g.Segment("P", base);
    }
    return g.Xml();
}

QByteArray Frustum(bool yUp)
{
    TGenerator g;
    // (x, y across the base, height)
    const auto at = [&](const char* name, float x, float y, float h) {
        return yUp ? g.Point(name, x, h, -y) : g.Point(name, x, y, h);
    };
    // The bottom square has side 5 at height 0 and the top square side 2 at height h, which gives
    // 8 points and 12 segments, all transparent.
    const float h = yUp ? 3.32836556434631f : 3.35676956176758f;
    at("A", -2.5f, -2.5f, 0);
    at("B", 2.5f, -2.5f, 0);
    g.Segment("A", "B", 0);
    at("C", 2.5f, 2.5f, 0);
    g.Segment("B", "C", 0);
    at("D", -2.5f, 2.5f, 0);
    g.Segment("C", "D", 0);
    g.Segment("D", "A", 0);
    at("E", -1, -1, h);
    at("F", 1, -1, h);
    g.Segment("E", "F", 0);
    at("G", 1, 1, h);
    g.Segment("F", "G", 0);
    at("H", -1, 1, h);
    g.Segment("G", "H", 0);
    g.Segment("H", "E", 0);
    g.Segment("A", "E", 0);
    g.Segment("B", "F", 0);
    g.Segment("C", "G", 0);
    g.Segment("D", "H", 0);
    return g.Xml();
}

// A lies at radius 2 and P at height 4 above O. The profile P, A, O turned about O→P gives the
// cone, and one rim of 40 samples runs about A.
QByteArray Cone(bool yUp)
{
    TGenerator g;
    g.Point("A", -2, 0, 0);
    g.Point("O", 0, 0, 0);
    if (yUp)
        g.Point("P", 0, 4, 0);
    else
        g.Point("P", 0, 0, 4);
    g.Segment("A", "O", 0);
    g.Segment("O", "P", 0);
    g.Segment("A", "P", 0);
    auto* solid = Revolve(g, "O", "P", {"P", "A", "O"}, yUp ? 15285292 : 65280);
    Rim(g.Page, g.P("A"), solid, "圆1", 40);
    return g.Xml();
}

// The cylinder and the truncated cone: a rectangle or a trapezium O-A-A'-O' turned about
// OO'; (x, height) of A and A'.
QByteArray RoundSolid(bool yUp, float ax, float topX, float h, TColor brush, TColor pointBrush,
                      int topSamples, int bottomSamples)
{
    TGenerator g;
    const auto at = [&](const char* name, float x, float height) {
        return yUp ? g.Point(name, x, height, 0, pointBrush)
                   : g.Point(name, x, 0, height, pointBrush);
    };
    at("A", ax, 0);
    at("O", 0, 0);
    at("A'", topX, h);
    at("O'", 0, h);
    g.Segment("A", "O", 0);
    g.Segment("A", "A'", 0);
    g.Segment("O", "O'", 0);
    g.Segment("A'", "O'", 0);
    auto* solid = Revolve(g, "O", "O'", {"O'", "A'", "A", "O"}, brush);
    Rim(g.Page, g.P("A'"), solid, "圆1", topSamples);
    Rim(g.Page, g.P("A"), solid, "圆2", bottomSamples);
    return g.Xml();
}

QByteArray Cylinder(bool yUp)
{
    // The y-up cylinder is the z-up one with y and z swapped.
    return RoundSolid(yUp, -2, -2, 4, 65535, 8421504, 40, 40);
}

QByteArray ConeFrustum(bool yUp)
{
    if (!yUp)
        return RoundSolid(false, -2, -1, 3, 2992532, 8421504, 20, 40);
    return RoundSolid(true, -2.5f, -1, 3, 14032675, -1, 20, 50);
}

// Make receives YUp. The cube and the ball ignore it, since each has a single version.
struct TTemplateCase {
    TSolidTemplate Which;
    bool YUp;
    QByteArray (*Make)(bool);
};

// Each row names the compiled resource, through TemplateResource(Which, YUp), that its generated
// bytes are compared with.
const TTemplateCase kTemplates[] = {
    {TSolidTemplate::Cube, false, [](bool) { return Cube(); }},
    {TSolidTemplate::Ball, false, [](bool) { return Ball(); }},
    {TSolidTemplate::Pyramid, false, Pyramid},
    {TSolidTemplate::Pyramid, true, Pyramid},
    {TSolidTemplate::Frustum, false, Frustum},
    {TSolidTemplate::Frustum, true, Frustum},
    {TSolidTemplate::Cylinder, false, Cylinder},
    {TSolidTemplate::Cylinder, true, Cylinder},
    {TSolidTemplate::Cone, false, Cone},
    {TSolidTemplate::Cone, true, Cone},
    {TSolidTemplate::ConeFrustum, false, ConeFrustum},
    {TSolidTemplate::ConeFrustum, true, ConeFrustum},
};

TEST(SolidTemplates, CompiledTemplatesAreWhatTheGeneratorWrites)
{
    // With the variable set, the test writes files and compares nothing, so it passes even when
    // they differ; the templates are only checked after a rebuild.
    const bool write = qEnvironmentVariableIsSet("KORVEX_WRITE_TEMPLATES");
    for (const TTemplateCase& c : kTemplates) {
        const QString resource = TemplateResource(c.Which, c.YUp);
        SCOPED_TRACE(resource.toStdString());
        const QByteArray generated = c.Make(c.YUp);
        if (write) {
            QFile out(QStringLiteral(KORVEX_TEST_DATA "/../commands/templates/") +
                      resource.section(QLatin1Char('/'), -1));
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(generated);
            continue;
        }
        QFile in(resource);
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        // The compared bytes must be exactly equal, so any change in the order of objects,
        // attribute values or number text, here or in SaveToNativeXml, fails the test until the
        // templates are written again and the program rebuilt.
        EXPECT_EQ(in.readAll(), generated);
    }
}

} // namespace
