/*
 * Tests a coordinate system, a TDAxe with its x, y and z axes, and the AxeTicks helpers that
 * choose tick units and label texts. Zoom sets the camera scale, then makes the view recompute its
 * pixels per unit. TAxesPage builds the system at that zoom and creates the labels, so each test
 * starts from laid-out ticks and numbers. The tests follow axis ends, labels and stored keys
 * through zoom changes, dragging, and a save followed by a read. Save-and-read tests write native
 * XML and load it into a new TTestPage, often at another zoom.
 */
#include "objects/curves/Axes.h"
#include "support/TestObjects.h"

#include "scene/GLHUD.h"

#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <array>
#include <cmath>
#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;

void Zoom(TTestPage& t, float pixPerUnit)
{
    // The scale is pixels per unit over 54, so a scale of 1 stands for about 54 pixels per unit.
    // The view sees the new scale only after PixPerUnitCaculate.
    t.View.Parts().GLCamera1->SceneScale = pixPerUnit / 54.0f;
    t.View.PixPerUnitCaculate();
}

// A coordinate system of one kind with its three axes, ticks and numbers on.
struct TAxesPage {
    explicit TAxesPage(const QString& kind = {}, float pixPerUnit = 50.0f)
    {
        // The zoom is set before the axes are added, so their ends and ticks are laid out at it.
        Zoom(t, pixPerUnit);
        O = t.Add<TDAxe>(kind);
        O->KeDuVisible = O->KeDuValueVisible = true;
        X = t.Add<TD3X>(O);
        Y = t.Add<TD3Y>(O);
        Z = t.Add<TD3Z>(O);
        // true forces a rebuild of ticks and labels. With false, a rebuild happens only after a
        // change in zoom of more than 5%.
        for (TD3X* axis : {X, Y, Z})
            axis->CreateLabel(true);
    }
    TTestPage t;
    TDAxe* O;
    TD3X* X;
    TD3X* Y;
    TD3X* Z;
};

std::vector<QString> Texts(const TD3X& axis, int tag = 0)
{
    std::vector<QString> texts;
    // Only labels carrying the given Tag are collected. Plain numbers carry 0; radian labels use
    // other tags.
    for (const TD3X::TAxeLabel& lab : axis.LabList)
        if (lab.Tag == tag)
            texts.push_back(lab.Text->Text);
    return texts;
}

// An axis's start and end, as gtest prints them.
std::array<float, 6> Ends(const TD3X& axis)
{
    const TVector4f a = axis.GetVa(), b = axis.GetVb();
    // As an array, EXPECT_EQ compares all six floats exactly and prints them on failure.
    return {a.x(), a.y(), a.z(), b.x(), b.y(), b.z()};
}

bool Has(const std::vector<QString>& texts, const QString& text)
{
    return std::ranges::find(texts, text) != texts.end();
}

} // namespace

TEST(AxeTicks, UnitTablesFollowTheZoom)
{
    struct TCase {
        double PixPerUnit, Number, Pi;
    };
    // At 50 pixels per unit the unit is 1 or π/2; at 30 it is 3 or π; at 120, 0.5 or π/4; at 5000,
    // 0.01 or π/144.
    for (const TCase& c : {TCase{50, 1, kPi / 2}, TCase{30, 3, kPi}, TCase{120, 0.5, kPi / 4},
                           TCase{5000, 0.01, kPi / 144}}) {
        EXPECT_DOUBLE_EQ(AxeTicks::NumberUnit(c.PixPerUnit, 7), c.Number) << c.PixPerUnit;
        EXPECT_DOUBLE_EQ(AxeTicks::PiUnit(c.PixPerUnit, 7), c.Pi) << c.PixPerUnit;
    }
    // Beyond the tables the previous unit stays; it is never 0.
    EXPECT_DOUBLE_EQ(AxeTicks::NumberUnit(20000, 0.01), 0.01);
    EXPECT_DOUBLE_EQ(AxeTicks::PiUnit(20000, kPi / 288), kPi / 288);
}

TEST(AxeTicks, NumberTexts)
{
    EXPECT_EQ(AxeTicks::NumberText(-2), "-2");
    EXPECT_EQ(AxeTicks::NumberText(0.5), "0.5");
    // At most two decimals: 1/3 becomes "0.33".
    EXPECT_EQ(AxeTicks::NumberText(1.0 / 3), "0.33");
    EXPECT_EQ(AxeTicks::DegreeText(kPi / 2), "90°");
    // −5π/144 is −6.25 degrees, shown as "−6.3°".
    EXPECT_EQ(AxeTicks::DegreeText(-kPi / 144 * 5), "-6.3°");
}

TEST(Axes, NumericTicksAndNumbersAtSeveralZooms)
{
    for (float p : {30.0f, 50.0f, 120.0f}) {
        TAxesPage a({}, p);
        const double u = AxeTicks::NumberUnit(a.t.View.PixPerUnit(), 0);
        EXPECT_DOUBLE_EQ(a.X->iUnit, u);
        // Ticks in pairs, across the axis, on multiples of the unit.
        const auto& nodes = a.X->KeDuLine->Nodes();
        ASSERT_GT(nodes.size(), 2u);
        ASSERT_EQ(nodes.size() % 2, 0u);
        // Nodes come in pairs that share x, which makes each tick a segment across the axis. Each
        // x must be a whole multiple of the unit.
        for (std::size_t i = 0; i < nodes.size(); i += 2) {
            EXPECT_FLOAT_EQ(nodes[i].Position.x(), nodes[i + 1].Position.x());
            const double q = nodes[i].Position.x() / u;
            EXPECT_NEAR(q, std::round(q), 1e-4);
        }
        const auto texts = Texts(*a.X);
        // No label is placed at the origin.
        EXPECT_FALSE(Has(texts, "0"));
        EXPECT_TRUE(Has(texts, AxeTicks::NumberText(u)));
        EXPECT_TRUE(Has(texts, AxeTicks::NumberText(-u)));
        // The z axis numbers carry no sign.
        for (const QString& text : Texts(*a.Z))
            EXPECT_FALSE(text.startsWith('-'));
    }
}

TEST(Axes, FarZoomOutKeepsLabelsApartAndFew)
{
    TAxesPage a({}, 50.0f);
    Zoom(a.t, 0.02f);
    const double p = a.t.View.PixPerUnit();
    a.X->SetAxisVa({-1e6f, 0, 0, 0});
    a.X->SetAxisVb({1e6f, 0, 0, 0});
    a.X->CreateLabel(true);
    const auto& labs = a.X->LabList;
    // At 0.02 pixels per unit the axis spans ±20000 pixels. Labels at least 40 pixels apart over
    // about 1600 pixels would give at most 42.
    EXPECT_LE(labs.size(), 2u * 800 / 40 + 2);
    for (std::size_t i = 1; i < labs.size(); ++i)
        EXPECT_GE((labs[i].Text->Position().x() - labs[i - 1].Text->Position().x()) * p, 39.9);
    // Tick nodes at least 4 pixels apart bound the count at 2 × 402.
    EXPECT_LE(a.X->KeDuLine->Nodes().size(), 2u * (2 * 800 / 4 + 2));
}

TEST(Axes, RadianAxisLabelsFractionsOfPi)
{
    TAxesPage a(QStringLiteral("弧度坐标系"));
    // The radian x axis starts from π/2 at 50 pixels per unit, the same as the π table above.
    EXPECT_DOUBLE_EQ(a.X->PiUnit, kPi / 2);
    // pi/2: "p" over "2" (fraction font), pi: "p", 3pi/2: "3p" over "2", negatives get "-".
    const auto fractions = Texts(*a.X, 10);
    EXPECT_TRUE(Has(fractions, "p"));
    EXPECT_TRUE(Has(fractions, "3p"));
    EXPECT_TRUE(Has(Texts(*a.X, 1), "p"));
    EXPECT_TRUE(Has(Texts(*a.X, 2), "2"));
    EXPECT_FALSE(Texts(*a.X, 3).empty());
    EXPECT_FALSE(Texts(*a.X, 30).empty());
    // The y axis stays numeric.
    EXPECT_TRUE(Has(Texts(*a.Y), AxeTicks::NumberText(a.Y->iUnit)));
}

TEST(Axes, DegreeAndPolarLabels)
{
    TAxesPage degree(QStringLiteral("角度坐标系"));
    const auto texts = Texts(*degree.X);
    EXPECT_TRUE(Has(texts, "90°"));
    EXPECT_TRUE(Has(texts, "180°"));
    EXPECT_TRUE(Has(texts, "-90°"));

    TAxesPage polar(QStringLiteral("极坐标系"));
    for (TD3X* axis : {polar.X, polar.Y})
        for (const QString& text : Texts(*axis))
            EXPECT_FALSE(text.startsWith('-')) << text.toStdString();
    // Polar labels carry no minus sign, and switching to the numeric type clears the polar grid
    // lines.
    EXPECT_EQ(polar.O->Line->Count(), 11); // ten circles and the spokes
    EXPECT_TRUE(polar.O->Line->Visible);
    polar.O->SetAxeType(QStringLiteral("数坐标系"));
    EXPECT_EQ(polar.O->Line->Count(), 0);
}

TEST(Axes, RebuildOnlyPastFivePercentOfZoom)
{
    TAxesPage a({}, 50.0f);
    const float base = a.t.View.PixPerUnit();
    // The first label object is kept, to tell a rebuild from no rebuild.
    const auto* first = a.X->LabList.front().Text;
    Zoom(a.t, base * 1.04f);
    for (TD3X* axis : {a.X, a.Y, a.Z})
        axis->CreateLabel(false);
    EXPECT_EQ(a.X->LabList.front().Text, first);
    // A 4% zoom change leaves the labels and the recorded zoom as they were.
    EXPECT_FLOAT_EQ(float(a.Z->PixPerUnitOld), base);

    Zoom(a.t, base * 1.06f);
    for (TD3X* axis : {a.X, a.Y, a.Z}) {
        axis->CreateLabel(false);
        // A 6% change rebuilds, and every axis records the new zoom.
        EXPECT_FLOAT_EQ(float(axis->PixPerUnitOld), a.t.View.PixPerUnit());
    }
}

TEST(Axes, EndsKeepTheirScreenLength)
{
    TAxesPage a({}, 54.0f);
    const float p = a.t.View.PixPerUnit();
    // The end stays 6.7 × 54 = 361.8 pixels out at any zoom. At 108 pixels per unit it lies at
    // 3.35 units.
    EXPECT_NEAR(a.X->GetVb().x() * p, 6.7f * 54, 1e-2);
    Zoom(a.t, 108.0f);
    EXPECT_NEAR(a.X->GetVb().x() * a.t.View.PixPerUnit(), 6.7f * 54, 1e-2);
}

TEST(Axes, EndsComeBackUnchangedAtTheZoomTheyWereSetAt)
{
    // Whatever the pixels per unit (that of the default view, 53.99…, among them), an end
    // set in world units is the same end when asked for: an axis read and written again
    // keeps its ends to the last digit.
    for (const float pixPerUnit : {54.0f, 53.9932518f, 44.27f, 70.19f, 123.4f})
        for (const float end : {-6.5f, 6.7f, -5.5f, 2.2f, 7.1f, -0.3f}) {
            TAxesPage a({}, pixPerUnit);
            a.X->SetAxisVb({end, 0, 0, 0});
            a.Y->SetAxisVa({0, end, 0, 0});
            a.Z->SetAxisVb({0, 0, end, 0});
            // Exact float equality: no rounding through pixels may be visible.
            EXPECT_EQ(a.X->GetVb().x(), end) << pixPerUnit;
            EXPECT_EQ(a.Y->GetVa().y(), end) << pixPerUnit;
            EXPECT_EQ(a.Z->GetVb().z(), end) << pixPerUnit;
        }
}

TEST(Axes, APageReadsItsEndsAtItsOwnFocalLength)
{
    // Written on a view made smaller through the focal length 650.
    TAxesPage a({}, 54.0f);
    a.t.View.Parts().GLCamera1->FocalLength = 650;
    a.t.View.PixPerUnitCaculate();
    a.X->SetAxisVa({-6, 0, 0, 0});
    a.Y->SetAxisVb({0, 5, 0, 0});
    pugi::xml_document doc;
    a.t.Page.SaveToNativeXml(doc);

    // Read into a view of the default focal length: the ends are those stored, and they stay
    // when the view computes its scale again (as the next click does).
    TTestPage t;
    t.View.SetViewportSize(800, 600);
    t.View.PixPerUnitCaculate();
    t.Page.LoadFromNativeXml(doc, true);
    // The focal length is stored with the page and restored on reading.
    EXPECT_EQ(t.View.Parts().GLCamera1->FocalLength, 650.0f);
    auto* x = dynamic_cast<TD3X*>(t.Page.Items(1));
    auto* y = dynamic_cast<TD3Y*>(t.Page.Items(2));
    ASSERT_TRUE(x && y);
    EXPECT_EQ(x->GetVa().x(), -6.0f);
    EXPECT_EQ(y->GetVb().y(), 5.0f);
    // A recomputed scale and a draw must not rescale the ends that were read.
    t.View.PixPerUnitCaculate();
    t.Page.Draw();
    EXPECT_EQ(x->GetVa().x(), -6.0f);
    EXPECT_EQ(y->GetVb().y(), 5.0f);
}

TEST(Axes, DefaultAxisLinesReturnWithTheLastSystem)
{
    TTestPage t;
    TGLLines* defaults = t.View.Parts().GLLinesXYZ;
    auto* first = t.Add<TDAxe>();
    auto* second = t.Add<TDAxe>();
    // The default axis lines stay hidden while any system is on the page, and show again only
    // after the last one is deleted.
    EXPECT_FALSE(defaults->Visible);
    first->SetSelected(true);
    t.Page.DeleteSelected();
    EXPECT_FALSE(defaults->Visible);
    second->SetSelected(true);
    t.Page.DeleteSelected();
    EXPECT_TRUE(defaults->Visible);
}

TEST(Axes, ZAxisShowsOnlyOn3DPages)
{
    TAxesPage a;
    a.Z->Draw();
    // The z axis is hidden unless the page's D2D3 is 3.
    EXPECT_FALSE(a.Z->Visible());
    a.t.Page.D2D3 = 3;
    a.Z->Draw();
    EXPECT_TRUE(a.Z->Visible());
}

TEST(Axes, StoredKeysRoundTrip)
{
    TAxesPage a(QStringLiteral("角度坐标系"), 54.0f);
    a.O->WorldAxe = true;
    a.O->KeDuValueVisible = false;
    a.O->SetShowJiZuoBiaoGrid(false);
    a.Y->SetAxisVb({0, 3, 0, 0});
    a.X->LabUnit = 2;
    pugi::xml_document doc;
    a.t.Page.SaveToNativeXml(doc);

    // Read at another zoom: the world ends survive.
    TTestPage t;
    Zoom(t, 100.0f);
    t.Page.LoadFromNativeXml(doc, false);
    ASSERT_EQ(t.Page.Count(), 4);
    auto* o = dynamic_cast<TDAxe*>(t.Page.Items(0));
    auto* x = dynamic_cast<TD3X*>(t.Page.Items(1));
    auto* y = dynamic_cast<TD3Y*>(t.Page.Items(2));
    auto* z = dynamic_cast<TD3Z*>(t.Page.Items(3));
    ASSERT_TRUE(o && x && y && z);
    EXPECT_EQ(o->AxeType(), "角度坐标系");
    EXPECT_TRUE(o->WorldAxe);
    EXPECT_TRUE(o->KeDuVisible);
    EXPECT_FALSE(o->KeDuValueVisible);
    EXPECT_FALSE(o->ShowJiZuoBiaoGrid());
    for (TD3X* axis : {x, static_cast<TD3X*>(y), static_cast<TD3X*>(z)})
        EXPECT_EQ(axis->AXE.Get(), o);
    EXPECT_EQ(y->XYZ, "y");
    EXPECT_NEAR(y->GetVb().y(), 3.0f, 1e-3);
    // x keeps its world end of 6.7 units, computed at the 54 pixels per unit it was written at,
    // even though it is read at 100.
    EXPECT_NEAR(x->GetVb().x(), 6.7f * 54 / a.t.View.PixPerUnit(), 1e-3);
    EXPECT_DOUBLE_EQ(x->LabUnit, 2);
    // Reading builds no labels; they come with the next CreateLabel.
    EXPECT_TRUE(x->LabList.empty());
}

TEST(Axes, EndsAtTheirOwnDefaultsComeBack)
{
    // Each end's coordinate along its axis at 0 (an end at the origin, as the polar system
    // gives the x axis) and at the default a page without it reads: written and read again
    // at the same zoom, the end is the one that was set.
    struct TCase {
        int Axis; // x, y, z
        bool Start;
        float Value;
    };
    const TCase cases[] = {
        {0, true, 0},  {0, false, 0},    {1, true, 0},     {1, false, 0},    {2, true, 0},
        {2, false, 0}, {0, true, -6.5f}, {0, false, 6.7f}, {1, true, -6.5f}, {2, false, 6.5f},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "axis " << c.Axis << (c.Start ? " start " : " end ") << c.Value);
        TAxesPage a({}, 54.0f);
        // Picks the axis that the case names by index.
        TD3X* axis = std::array<TD3X*, 3>{a.X, a.Y, a.Z}[std::size_t(c.Axis)];
        TVector4f end = c.Start ? axis->GetVa() : axis->GetVb();
        end[c.Axis] = c.Value;
        c.Start ? axis->SetAxisVa(end) : axis->SetAxisVb(end);
        const std::array<float, 6> ends = Ends(*axis);
        pugi::xml_document doc;
        a.t.Page.SaveToNativeXml(doc);

        TTestPage t;
        Zoom(t, 54.0f);
        t.Page.LoadFromNativeXml(doc, false);
        ASSERT_EQ(t.Page.Count(), 4);
        auto* read = dynamic_cast<TD3X*>(t.Page.Items(1 + c.Axis));
        ASSERT_TRUE(read);
        // All six coordinates of the read axis must equal those before saving, exactly.
        EXPECT_EQ(Ends(*read), ends);
    }
}

TEST(Axes, MissingKeysReadAsDefaults)
{
    TTestPage t;
    pugi::xml_document doc;
    // Axe="0" links the z axis to the first object, the TDAxe.
    ASSERT_TRUE(doc.load_string("<Page><TDAxe/><TD3Z Axe=\"0\"/></Page>"));
    t.Page.LoadFromNativeXml(doc, false);
    ASSERT_EQ(t.Page.Count(), 2);
    auto* z = dynamic_cast<TD3Z*>(t.Page.Items(1));
    ASSERT_TRUE(z);
    // Absent keys give a z end at 6.5 and a label unit of 1, and the axis is still valid.
    EXPECT_NEAR(z->GetVb().z(), 6.5f, 1e-4);
    EXPECT_DOUBLE_EQ(z->LabUnit, 1);
    EXPECT_TRUE(z->Valid());
}

TEST(Axes, DraggedEndStopsShortOfTheOrigin)
{
    TAxesPage a;
    a.t.View.ViewerSet(2, true);
    a.t.View.PixPerUnitCaculate();
    const float p = a.t.View.PixPerUnit();
    int mx = 0, my = 0;
    // Converts a point on the x axis to screen pixels through the 3D root's absolute transform and
    // stores them in mx, my.
    auto pixelOf = [&](float x) {
        TGLBaseSceneObject* root = a.t.View.Parts().GLDummy3D;
        ASSERT_TRUE(a.t.View.WordToScreen(root->LocalToAbsolute({x, 0, 0, 1}), mx, my));
    };
    pixelOf(a.X->GetVb().x());
    // A pick at the end's pixel grabs the end and not the start.
    ASSERT_TRUE(a.X->PickedPos(mx, my));
    EXPECT_TRUE(a.X->pickingEnd);
    EXPECT_FALSE(a.X->pickingStar);
    pixelOf(-2);
    a.X->CloseTo(mx, my);
    // Dragged to x = −2, past the origin, the end stops 16.2 pixels out on the positive side.
    EXPECT_NEAR(a.X->GetVb().x(), 16.2f / p, 1e-4);
    EXPECT_NEAR(a.X->GetVa().x(), -6.5f * 54 / p, 1e-3); // the other end stays
}
