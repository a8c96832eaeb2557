#include "objects/points/Line.h"
#include "objects/points/Point.h"
#include "objects/points/TextOnObj.h"
#include "objects/points/Trace.h"
#include "support/TestObjects.h"

#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <cmath>

namespace {

void ExpectNear(const TVector4f& v, const TVector3f& expected, float tolerance = 0.02f)
{
    EXPECT_NEAR(v.x(), expected.x(), tolerance);
    EXPECT_NEAR(v.y(), expected.y(), tolerance);
    EXPECT_NEAR(v.z(), expected.z(), tolerance);
}

// Window pixels one apart count as the same place: a dragged offset is only as exact
// as the pixel the mouse was on.
void ExpectPixel(const QPoint& actual, const QPoint& expected)
{
    EXPECT_LE((actual - expected).manhattanLength(), 1)
        << actual.x() << "," << actual.y() << " vs " << expected.x() << "," << expected.y();
}

// A page in the 2D view with helpers between world points and window pixels.
class TextOnObjTest : public ::testing::Test {
protected:
    QPoint Pixel(const TVector3f& world)
    {
        const TVector4f absolute =
            t.View.Parts().GLXYZGrid1->LocalToAbsolute(TVector4f(world, 1.0f));
        QPoint p;
        EXPECT_TRUE(t.View.WordToScreen(absolute, p.rx(), p.ry()));
        return p;
    }
    static QPoint LabelCentre(const TDTextOnObj& label)
    {
        const TVector4f v = label.DLabel->Position();
        return QPoint(int(v.x()), int(v.y()));
    }
    void Drag(TDTextOnObj& label, const TVector3f& world)
    {
        const QPoint p = Pixel(world);
        label.CloseTo(p.x(), p.y());
    }
    // A curve of n samples along the x axis from -4.95 in steps of 0.1.
    TDTrace* Curve(int n)
    {
        auto* trace = t.Add<TDTrace>();
        for (int i = 0; i < n; ++i)
            trace->AddNode(-4.95 + 0.1 * i, 0, 0);
        trace->SetShowText(true);
        return trace;
    }
    static int AnchorSample(const TDTrace& trace)
    {
        return int(std::lrint(trace.LabK * double(trace.pv.size() - 1)));
    }

    TTestPage t;
};

TEST_F(TextOnObjTest, DraggedPointLabelStaysWithinItsReach)
{
    auto* a = t.Add<TDPoint>(TVector4f(1, 1, 0, 0));
    t.Page.Modified = false;
    Drag(*a->LabObj, {3, 1, 0});
    ExpectNear(a->LabPos, {0.8f, 0, 0});
    EXPECT_NEAR(a->LabPos.toVector3D().length(), 0.8f, 1e-5f);
    ExpectPixel(LabelCentre(*a->LabObj), Pixel({1.8f, 1, 0}));
    EXPECT_TRUE(t.Page.Modified);

    // Within reach the offset is taken as it is.
    Drag(*a->LabObj, {1, 0.5f, 0});
    ExpectNear(a->LabPos, {0, -0.5f, 0});
    ExpectPixel(LabelCentre(*a->LabObj), Pixel({1, 0.5f, 0}));

    // The label follows its point, and the point's Draw places it the same way.
    a->SetPosition(TVector4f(-2, 0, 0, 0));
    ExpectPixel(LabelCentre(*a->LabObj), Pixel({-2, -0.5f, 0}));
}

TEST_F(TextOnObjTest, LineLabelDraggedBeyondTheEndStaysOnTheExtendedLine)
{
    auto* line = t.Add<TDLine>();
    line->SetVa(TVector4f(0, 0, 0, 0));
    line->SetVb(TVector4f(4, 0, 0, 0));
    line->SetShowText(true);

    Drag(*line->LabObj(), {6, 1, 0});
    EXPECT_NEAR(line->LabK, 1.5, 0.01);
    ExpectNear(line->LabPos, {0, 0.5f, 0});
    ExpectPixel(LabelCentre(*line->LabObj()), Pixel({6, 0.5f, 0}));

    Drag(*line->LabObj(), {1, -0.3f, 0});
    EXPECT_NEAR(line->LabK, 0.25, 0.01);
    ExpectNear(line->LabPos, {0, -0.3f, 0});

    // Placing from the stored place and offset puts it where the drag left it.
    const QPoint dragged = LabelCentre(*line->LabObj());
    line->LabObj()->DLabel->SetPosition(TVector4f(0, 0, 0, 0));
    line->LabObj()->DrawOnLineLab();
    EXPECT_EQ(LabelCentre(*line->LabObj()), dragged);
}

TEST_F(TextOnObjTest, CurveLabelStandsAtTheSampleItsPlaceRoundsTo)
{
    TDTrace* curve = Curve(100);
    curve->LabPos = TVector4f(10, -5, 0, 0); // pixels
    TDTextOnObj& label = *curve->LabObj();

    curve->LabK = 0.999;
    label.DrawOnTraceLab();
    EXPECT_EQ(LabelCentre(label), Pixel({4.95f, 0, 0}) + QPoint(10, -5));

    // LabK 1 lies outside the curve: the label is not placed.
    label.DLabel->SetPosition(TVector4f(7, 7, 0, 0));
    curve->LabK = 1.0;
    label.DrawOnTraceLab();
    EXPECT_EQ(LabelCentre(label), QPoint(7, 7));

    // Too few samples: nothing either.
    TDTrace* dot = Curve(1);
    dot->LabK = 0;
    dot->LabObj()->DLabel->SetPosition(TVector4f(7, 7, 0, 0));
    dot->LabObj()->DrawOnTraceLab();
    EXPECT_EQ(LabelCentre(*dot->LabObj()), QPoint(7, 7));
}

TEST_F(TextOnObjTest, DraggedCurveLabelTakesTheNearestSample)
{
    TDTrace* curve = Curve(100);
    TDTextOnObj& label = *curve->LabObj();

    const QPoint mouse = Pixel({0.05f, 0, 0}) + QPoint(2, 40);
    label.CloseTo(mouse.x(), mouse.y());
    EXPECT_DOUBLE_EQ(curve->LabK, 50.0 / 99.0);
    // The offset is kept within 30 pixels.
    EXPECT_NEAR(curve->LabPos.toVector3D().length(), 30.0f, 1e-4f);
    EXPECT_GT(curve->LabPos.y(), 29.0f);

    // Onto the last sample: the place stays below 1, so the label stays on the curve.
    const QPoint end = Pixel({4.95f, 0, 0}) + QPoint(5, 0);
    label.CloseTo(end.x(), end.y());
    EXPECT_LT(curve->LabK, 1.0);
    EXPECT_EQ(AnchorSample(*curve), 99);
    ExpectNear(curve->LabPos, {5, 0, 0}, 1e-4f);
    EXPECT_EQ(LabelCentre(label), end);

    // And onto the first.
    const QPoint start = Pixel({-4.95f, 0, 0});
    label.CloseTo(start.x(), start.y());
    EXPECT_EQ(curve->LabK, 0.0);
}

TEST_F(TextOnObjTest, VisibleOnlyWhileItAndItsParentAre)
{
    auto* a = t.Add<TDPoint>(TVector4f(0, 0, 0, 0));
    const TDLabel& text = *a->LabObj->DLabel;
    a->SetVisible(false);
    EXPECT_FALSE(text.Visible());
    a->SetVisible(true);
    EXPECT_TRUE(text.Visible());

    // Hiding the label alone hides only the text.
    a->LabObj->SetVisible(false);
    EXPECT_FALSE(text.Visible());
    EXPECT_TRUE(a->p->Visible);
}

TEST_F(TextOnObjTest, LabelOfAPointWithoutShownNameDoesNotMove)
{
    auto* a = t.Add<TDPoint>(TVector4f(0, 0, 0, 0));
    const QPoint before = LabelCentre(*a->LabObj);
    a->SetShowText(false);
    a->SetPosition(TVector4f(3, 2, 0, 0));
    a->LabObj->Draw();
    EXPECT_EQ(LabelCentre(*a->LabObj), before);
}

TEST_F(TextOnObjTest, AnswersHitsBySpriteAndPicking)
{
    auto* a = t.Add<TDPoint>(TVector4f(0, 0, 0, 0));
    TDTextOnObj& label = *a->LabObj;
    const TDLabel& text = *label.DLabel;
    EXPECT_EQ(label.Hit(text.Left() + 1, text.Top() + 1), &label);
    EXPECT_EQ(label.Hit(text.Left(), text.Top() + 1), nullptr);
    EXPECT_EQ(text.GLSprite()->ShapeItem, &label);

    label.SetPickable(false);
    EXPECT_FALSE(text.GLSprite()->Pickable);
    label.SetSelected(true);
    EXPECT_FALSE(label.Selected());
}

TEST(TextOnObjGetK, MeasuresAlongTheLongestAxis)
{
    struct TCase {
        TVector4f P, A, B;
        double K;
    };
    const TCase cases[] = {
        {{1, 5, 0, 0}, {0, 0, 0, 0}, {2, 1, 0, 0}, 0.5},    // x
        {{1, 3, 0, 0}, {0, 0, 0, 0}, {2, 2, 0, 0}, 0.5},    // equal: x first
        {{0, 0, -1, 0}, {0, 0, 0, 0}, {0, 1, -4, 0}, 0.25}, // z
        {{9, 3, 1, 0}, {1, 1, 1, 0}, {1, 5, 1, 0}, 0.5},    // y, from A
        {{3, 3, 3, 0}, {1, 1, 1, 0}, {1, 1, 1, 0}, 0.0},    // no extent
    };
    for (const TCase& c : cases)
        EXPECT_DOUBLE_EQ(TDTextOnObj::GetK(c.P, c.A, c.B), c.K);
}

TEST_F(TextOnObjTest, PageLabelFollowsItsParentIntoTheFileAndOut)
{
    auto* a = t.Add<TDPoint>(TVector4f(1, 0, 0, 0));
    auto* label = new TDTextOnObj(a, true, QString(), -1.0);
    t.Page.Add(label);
    label->SetDisplayText("P");
    EXPECT_TRUE(label->Valid());

    pugi::xml_document doc;
    t.Page.SaveToNativeXml(doc);
    TTestPage copy;
    copy.Page.LoadFromNativeXml(doc, false);
    auto* read = copy.Page.ObjectAt<TDTextOnObj>(1);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->ParentObj.Get(), copy.Page.ObjectAt<TDPoint>(0));
    EXPECT_EQ(read->DLabel->PointLabel(), "P");

    // Deleting the parent takes the label with it.
    a->SetSelected(true);
    t.Page.DeleteSelected();
    EXPECT_EQ(t.Page.Count(), 0);
}

} // namespace
