/*
 * Checks the point object on a test page. The tests cover automatic names and per-class styles,
 * how a position is stored and passed on to the sphere, and how size, focus and selection set the
 * sphere's radius, colour and detail. They also cover the tail left by a moving point, the
 * visibility of the sphere and the name, the picture sprite, copying, and saving to and reading
 * from native XML. Tests add points, set properties and run UpdateProperty or a page pass where
 * the sphere must follow. They then read the sphere p, the label object and the saved attributes.
 * A small derived class stands in for constructed points, whose defaults differ from a free
 * point's.
 */
#include "objects/points/Line2P.h"
#include "objects/points/Point.h"
#include "objects/points/TextOnObj.h"
#include "scene/GLHUD.h"
#include "support/TestObjects.h"

#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <sstream>

namespace {

// A constructed point: any class derived from TDPoint.
class TTestMidPoint : public TDPoint {
public:
    // It is built with its own type id, and the tests show it gets an orange brush and its own
    // remembered size.
    explicit TTestMidPoint(TPage* page) : TDPoint(page, typeid(TTestMidPoint)) {}
    const char* ClassName() const override { return "TTestMidPoint"; }
};

float Ppu(TTestPage& t)
{
    // Sphere radii are in world units, so expected sizes in pixels are divided by this value.
    return t.View.PixPerUnit();
}

// Writes the page and reads it into a fresh page.
struct TRoundTrip {
    explicit TRoundTrip(TTestPage& from)
    {
        from.Page.SaveToNativeXml(Doc);
        To.Page.LoadFromNativeXml(Doc, false);
    }
    // The saved document is kept, so a test can compare its text with a second save.
    pugi::xml_document Doc;
    TTestPage To;
};

// Reads a page from XML text.
void Load(TTestPage& t, const char* xml)
{
    pugi::xml_document doc;
    // ASSERT is allowed here because the function returns void; a parse failure stops the test
    // before anything is loaded.
    ASSERT_TRUE(doc.load_string(xml));
    t.Page.LoadFromNativeXml(doc, false);
}

} // namespace

TEST(Point, NewPointsAreNamedInTurnAndStyledByClass)
{
    TTestPage t;
    // Names go A, B, C in the order points are added, across both classes.
    auto* a = t.Add<TDPoint>();
    auto* b = t.Add<TDPoint>();
    auto* m = t.Add<TTestMidPoint>();
    EXPECT_EQ(a->Text(), "A");
    EXPECT_EQ(b->Text(), "B");
    EXPECT_EQ(m->Text(), "C");
    EXPECT_EQ(a->BrushColor(), clGreen);
    // A constructed point is painted orange, RGB (255, 128, 0), where a free point is green.
    EXPECT_EQ(m->BrushColor(), ColorFromRGB(255, 128, 0));
    for (TDPoint* point : std::initializer_list<TDPoint*>{a, m}) {
        // Both classes share alpha 0.8, size 2, a shown italic name, and a label wired back to its
        // point.
        EXPECT_EQ(point->Alpha(), 0.8);
        EXPECT_EQ(point->PointSize(), 2.0f);
        EXPECT_TRUE(point->ShowText());
        EXPECT_TRUE(point->Font().Italic);
        EXPECT_EQ(point->LabObj->ParentObj.Get(), point);
        EXPECT_EQ(point->LabObj->DLabel->PointLabel(), point->Text());
    }
    // After the property pass the idle sphere is opaque.
    a->UpdateProperty();
    EXPECT_EQ(a->p->Material().FrontProperties.Diffuse, ToVector(clGreen, 1.0f));
    // The undo note is the add-point text followed by the point's name.
    EXPECT_EQ(a->AddNote(), "添加点A");
}

TEST(Point, SizeComesFromTheLastPointOfTheSameClass)
{
    TTestPage t;
    t.Add<TDPoint>()->SetPointSize(5);
    t.Add<TTestMidPoint>()->SetPointSize(3);
    // A point that is constructed but not added still takes the size of the last point of its own
    // class: 5 for a free point, 3 for the derived class.
    EXPECT_EQ(TDPoint(&t.Page).PointSize(), 5.0f);
    EXPECT_EQ(TTestMidPoint(&t.Page).PointSize(), 3.0f);
}

TEST(Point, OnABlackBackgroundTheNameIsYellow)
{
    TTestPage t;
    t.Page.SetBackGroundColor(clBlack);
    EXPECT_EQ(TDPoint(&t.Page).Font().Color, clYellow);
}

TEST(Point, SameXyzIsNotAppliedAgain)
{
    TTestPage t;
    auto* a = t.Add<TDPoint>(1.0, 2.0, 3.0);
    // Constructing with coordinates counts as a move, and the sphere is given w = 1.
    EXPECT_TRUE(a->PositionModified);
    EXPECT_EQ(a->p->Position(), TVector4f(1, 2, 3, 1));

    // The same x, y and z with a different w is not a change: the flag clears and the stored w
    // stays 0.
    a->SetPosition(TVector4f(1, 2, 3, 7));
    EXPECT_FALSE(a->PositionModified);
    EXPECT_EQ(a->Position().w(), 0.0f);

    a->Add_dxyz(0.5, 0, 0);
    EXPECT_TRUE(a->PositionModified);
    EXPECT_EQ(a->p->Position(), TVector4f(1.5f, 2, 3, 1));
}

TEST(Point, ResetWritesOneCoordinateWithoutMovingTheSphere)
{
    TTestPage t;
    auto* a = t.Add<TDPoint>(1.0, 2.0, 3.0);
    a->SetPosition(a->Position()); // clears PositionModified
    // Index 1 is y. The call changes the stored position and flags it, but the sphere stays where
    // it was.
    a->Reset_xyz(1, 5);
    EXPECT_EQ(a->Position(), TVector4f(1, 5, 3, 0));
    EXPECT_TRUE(a->PositionModified);
    EXPECT_EQ(a->p->Position(), TVector4f(1, 2, 3, 1));
    // Indices outside 0 to 2 are ignored and leave the position as it is.
    for (int index : {-1, 3}) {
        a->Reset_xyz(index, 9);
        EXPECT_EQ(a->Position(), TVector4f(1, 5, 3, 0)) << index;
    }
}

TEST(Point, SphereRadiusKeepsTheSizeOnScreen)
{
    struct TCase {
        float Size;
        bool Focused, Selected;
        float Pixels;
        QVector4D Colour;
    };
    // The focus and selection colours both carry alpha 0.6.
    const QVector4D focus(0, 0.5f, 0, 0.6f), selection(1, 0, 0, 0.6f);
    // When a point is both focused and selected, focus wins in both colour and size, as the third
    // case shows.
    const TCase cases[] = {
        {1, true, false, 5, focus},
        {4, true, false, 10, focus},
        {4, true, true, 10, focus},
        {2, false, true, 3.6f, selection},
        {2, false, false, 3.2f, ToVector(clGreen, 1)},
    };
    for (const TCase& c : cases) {
        TTestPage t;
        auto* a = t.Add<TDPoint>();
        a->SetPointSize(c.Size);
        a->SetSelected(c.Selected);
        a->SetFocused(c.Focused);
        a->UpdateProperty();
        // The radius is the pixel size divided by pixels per unit, so the sphere keeps its size on
        // screen at any zoom.
        EXPECT_FLOAT_EQ(a->p->Radius(), c.Pixels / Ppu(t)) << c.Size;
        EXPECT_EQ(a->p->Material().FrontProperties.Diffuse, c.Colour) << c.Size;
    }
}

TEST(Point, SphereDetailGrowsWithSizeUpToACap)
{
    // The cases fit five detail steps per unit of size, truncated and held between 10 and 64. So
    // 2.2 gives 11, 3 gives 15, 2.1 gives 10.5 cut to 10, and 500 is capped at 64.
    const std::pair<float, int> cases[] = {{1, 10}, {2.1f, 10}, {2.2f, 11}, {3, 15}, {500, 64}};
    TTestPage t;
    auto* a = t.Add<TDPoint>();
    for (auto [size, detail] : cases) {
        a->SetPointSize(size);
        a->UpdateProperty();
        EXPECT_EQ(a->p->Slices(), detail) << size;
        EXPECT_EQ(a->p->Stacks(), detail) << size;
    }
}

TEST(Point, TailGetsOneNodePerMoveOfAShownPoint)
{
    TTestPage t;
    auto* a = t.Add<TDPoint>();
    // No tail exists until a tail flag is on and the point moves.
    EXPECT_EQ(a->Tail, nullptr);
    a->DrawTailAsLine = true;
    a->SetPosition(TVector4f(1, 0, 0, 0));
    ASSERT_NE(a->Tail, nullptr);
    EXPECT_EQ(a->Tail->SplineMode(), TGLLineSplineMode::Lines);
    a->SetPosition(TVector4f(2, 0, 0, 0));
    // Setting the same position again adds no node, so the two real moves give two nodes.
    a->SetPosition(TVector4f(2, 0, 0, 0));
    EXPECT_EQ(a->Tail->Nodes().size(), 2u);
    // Tail nodes take the brush colour at alpha 0.8.
    EXPECT_EQ(a->Tail->Nodes()[1].Color, ToVector(clGreen, 0.8f));

    a->SetVisible(false);
    // Moves made while the point is hidden or does not exist add no node.
    a->SetPosition(TVector4f(3, 0, 0, 0));
    a->SetVisible(true);
    a->SetExists(false);
    a->SetPosition(TVector4f(4, 0, 0, 0));
    EXPECT_EQ(a->Tail->Nodes().size(), 2u);

    a->DrawTailAsLine = false;
    a->DrawTailAsPoint = true;
    a->SetExists(true);
    // The property pass rebuilds the tail in point style: a cubic spline through cube nodes of
    // size 0.06.
    a->UpdateProperty();
    EXPECT_EQ(a->Tail->SplineMode(), TGLLineSplineMode::CubicSpline);
    EXPECT_EQ(a->Tail->NodesAspect(), TGLLineNodesAspect::Cube);
    EXPECT_FLOAT_EQ(a->Tail->NodeSize(), 0.06f);
}

TEST(Point, HidingHidesSphereAndName)
{
    TTestPage t;
    auto* a = t.Add<TDPoint>();
    a->SetVisible(false);
    EXPECT_FALSE(a->p->Visible);
    EXPECT_FALSE(a->LabObj->DLabel->Visible());
    a->SetVisible(true);
    // Exists false hides the whole label object, not only its drawn label.
    a->SetExists(false);
    EXPECT_FALSE(a->p->Visible);
    EXPECT_FALSE(a->LabObj->Visible());
    a->SetExists(true);
    EXPECT_TRUE(a->p->Visible);
    EXPECT_TRUE(a->LabObj->DLabel->Visible());
    // ShowText false hides only the name and leaves the sphere shown.
    a->SetShowText(false);
    EXPECT_FALSE(a->LabObj->DLabel->Visible());
}

TEST(Point, RenamingReachesTheLabel)
{
    TTestPage t;
    auto* a = t.Add<TDPoint>();
    a->SetText("P");
    EXPECT_EQ(a->DisplayText(), "P");
    EXPECT_EQ(a->LabObj->DLabel->PointLabel(), "P");
}

TEST(Point, PictureSpriteLivesWhileShowPicIsOn)
{
    TTestPage t;
    auto* a = t.Add<TDPoint>();
    a->SetShowPic(true);
    ASSERT_NE(a->GLHUDSprite, nullptr);
    // The sprite is pickable and points back to its point.
    EXPECT_TRUE(a->GLHUDSprite->Pickable);
    EXPECT_EQ(a->GLHUDSprite->ShapeItem, a);
    a->SetShowPic(false);
    // Turning ShowPic off deletes the sprite.
    EXPECT_EQ(a->GLHUDSprite, nullptr);
}

TEST(Point, AssignCopiesPositionAndStyleButNoSprite)
{
    TTestPage t;
    auto* a = t.Add<TDPoint>(1.0, 2.0, 0.0);
    a->SetPointSize(4);
    a->ImageIndex = 3;
    a->DrawCross = "有";
    a->SetShowPic(true);
    TDPoint copy(&t.Page);
    // Assign copies the ShowPic flag but does not create a sprite for the copy.
    copy.Assign(*a);
    EXPECT_EQ(copy.Position(), a->Position());
    EXPECT_EQ(copy.PointSize(), 4.0f);
    EXPECT_EQ(copy.ImageIndex, 3);
    EXPECT_EQ(copy.DrawCross, "有");
    EXPECT_TRUE(copy.ShowPic());
    EXPECT_EQ(copy.GLHUDSprite, nullptr);
    EXPECT_EQ(copy.Text(), "A");
}

TEST(Point, MovingRedrawsItsTwoPointLinesAtOnce)
{
    TTestPage t;
    auto* a = t.Add<TDPoint>(0.0, 0.0, 0.0);
    auto* b = t.Add<TDPoint>(1.0, 0.0, 0.0);
    auto* c = t.Add<TDPoint>(5.0, 5.0, 0.0);
    auto* ab = t.Add<TDLine2P>(a, b);
    auto* bc = t.Add<TDLine2P>(b, c);
    t.Page.Draw();
    // Reset_xyz only writes the stored coordinate, so bc is left as it was.
    c->Reset_xyz(0, 6); // bc is out of date now, and only a page pass would notice
    a->SetPosition(TVector4f(0, 3, 0, 0));
    // Moving A redraws ab at once, with no page pass.
    EXPECT_EQ(ab->L->Nodes()[0].Position, TVector3f(0, 3, 0));
    // bc still ends at C's old place, because moving A redraws only the lines through A.
    EXPECT_EQ(bc->L->Nodes()[1].Position, TVector3f(5, 5, 0));
}

TEST(PointXml, KeysRoundTrip)
{
    TTestPage t;
    auto* a = t.Add<TDPoint>(1.5, -2.0, 0.25);
    a->SetText("P");
    a->SetPointSize(3.5f);
    a->LabPos = TVector4f(0.1f, 0.2f, 0, 0);
    a->ImageIndex = 4;
    a->DrawCross = "有";
    a->DrawTailAsPoint = true;
    a->SetShowPic(true);
    a->SetBrushColor(clRed);
    a->BrushStyle = TBrushStyle::bsDiagCross;

    TRoundTrip rt(t);
    auto* b = rt.To.Page.ObjectAt<TDPoint>(0);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->Text(), "P");
    EXPECT_EQ(b->Position().toVector3D(), TVector3f(1.5f, -2.0f, 0.25f));
    EXPECT_EQ(b->PointSize(), 3.5f);
    EXPECT_EQ(b->LabPos, a->LabPos);
    EXPECT_EQ(b->ImageIndex, 4);
    EXPECT_EQ(b->DrawCross, "有");
    EXPECT_TRUE(b->DrawTailAsPoint);
    EXPECT_FALSE(b->DrawTailAsLine);
    EXPECT_TRUE(b->ShowPic());
    EXPECT_NE(b->GLHUDSprite, nullptr);
    EXPECT_EQ(b->BrushColor(), clRed);
    EXPECT_EQ(b->BrushStyle, TBrushStyle::bsDiagCross);
    EXPECT_TRUE(b->PositionModified);
    // Reading adds no tail even with a tail flag on.
    EXPECT_EQ(b->Tail, nullptr);
}

TEST(PointXml, DefaultsAreLeftOutAndReadBack)
{
    TTestPage t;
    t.Add<TDPoint>();
    pugi::xml_document doc;
    t.Page.SaveToNativeXml(doc);
    const pugi::xml_node node = doc.document_element().child("TDPoint");
    // Default values and zero coordinates are not written.
    for (const char* key : {"DrawCross", "ImageIndex", "PointSize", "ShowPic", "DrawTailAsLine",
                            "DrawTailAsPoint", "x", "y", "z"})
        EXPECT_FALSE(node.attribute(key)) << key;
    // Green is not the table's default, so it is written.
    EXPECT_STREQ(node.attribute("BrushColor").value(), "32768");
}

TEST(PointXml, BadSizesAndZeroAlphaAreRepaired)
{
    // NaN and negative sizes read as 0, an overflowing size reads as the default 2, and a valid 4
    // reads as itself. A zero Alpha is replaced by 0.8.
    const std::pair<const char*, float> cases[] = {
        {"nan", 0.0f}, {"-3", 0.0f}, {"1e300", 2.0f}, {"4", 4.0f}};
    for (auto [text, size] : cases) {
        TTestPage t;
        const std::string xml =
            std::string("<Korvex><TDPoint Text='A' Alpha='0' PointSize='") + text + "'/></Korvex>";
        Load(t, xml.c_str());
        auto* a = t.Page.ObjectAt<TDPoint>(0);
        ASSERT_NE(a, nullptr) << text;
        EXPECT_EQ(a->PointSize(), size) << text;
        EXPECT_EQ(a->Alpha(), 0.8) << text;
        a->UpdateProperty();
        // Even at size 0 the sphere keeps at least 10 slices.
        EXPECT_GE(a->p->Slices(), 10) << text;
    }
}

TEST(PointXml, NameStylesReadBackAsTheyWereSet)
{
    // A new point's name is italic; the teacher may make it upright or bold, and reading
    // the page again must not put the italic back.
    for (const bool italic : {false, true})
        for (const bool bold : {false, true}) {
            TTestPage t;
            auto* a = t.Add<TDPoint>();
            TFont font = a->GetFont();
            font.Italic = italic;
            font.Bold = bold;
            a->SetFont(font);
            TRoundTrip rt(t);
            auto* b = rt.To.Page.ObjectAt<TDPoint>(0);
            ASSERT_NE(b, nullptr);
            EXPECT_EQ(b->Font().Italic, italic) << italic << bold;
            EXPECT_EQ(b->Font().Bold, bold) << italic << bold;
            pugi::xml_document again;
            rt.To.Page.SaveToNativeXml(again);
            std::ostringstream first, second;
            rt.Doc.save(first);
            again.save(second);
            // Saving the loaded page gives identical text, so reading added nothing, not even the
            // italic.
            EXPECT_EQ(first.str(), second.str()) << italic << bold;
        }
}

TEST(PointXml, AbsentBrushColorReadsAsTheTableGrey)
{
    TTestPage t;
    Load(t, "<Korvex><TDPoint Text='A'/></Korvex>");
    EXPECT_EQ(t.Page.ObjectAt<TDPoint>(0)->BrushColor(), 8421504);
}

TEST(PointXml, ARenamedReadPointTakesTheSizeOfItsNewNameInItsFont)
{
    // Names once measured are looked up by font and name, and the painted image must
    // have the size the label was measured at.
    TTestPage t;
    auto* a = t.Add<TDPoint>();
    a->SetText("A12");
    auto* big = t.Add<TDPoint>();
    TFont font = big->Font();
    font.Size = 40;
    big->SetFont(font);
    big->SetText("A12");
    pugi::xml_document doc;
    t.Page.SaveToNativeXml(doc);
    TTestPage r;
    r.Page.LoadFromNativeXml(doc, false);
    auto* read = r.Page.ObjectAt<TDPoint>(0);
    auto* readBig = r.Page.ObjectAt<TDPoint>(1);
    ASSERT_TRUE(read && readBig);
    const TDLabel& label = *read->LabObj->DLabel;
    // Each width below is compared with this one: A12 in the normal font on the first read point.
    const int a12 = label.Width();
    EXPECT_GT(readBig->LabObj->DLabel->Width(), a12) << "the same name in a larger font";

    struct TCase {
        const char* Name;
        int Compared; // against A12: -1 narrower, 0 as wide, 1 wider
    };
    for (const TCase& c : {TCase{"A", -1}, TCase{"A1234", 1}, TCase{"AB12", 1}, TCase{"A12", 0}}) {
        read->SetText(c.Name);
        const int width = label.Width();
        // Gives -1, 0 or 1 for narrower, as wide, or wider.
        EXPECT_EQ((width > a12) - (width < a12), c.Compared) << c.Name;
        // After each rename, the sprite and the painted image both take the width the label now
        // reports.
        EXPECT_EQ(label.GLSprite()->Width, float(width)) << c.Name;
        EXPECT_EQ(label.Image().width(), width) << c.Name;
    }
}
