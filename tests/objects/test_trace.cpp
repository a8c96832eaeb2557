/*
 * These tests check a sampled curve drawn as line pieces under LineDummy, with a matching
 * hidden-part line under DotLDummy for each piece, pipes under PipeDummy that appear on focus or
 * selection, a fill mesh and a label. The helpers read the nodes of each piece back out. Most
 * tests write pv directly and then call CreateLines or Rebuild. They cover where pieces split,
 * partial drawing, reuse of piece objects, dropping of samples outside the band in AddNode, fill,
 * gradient colours, pen settings, visibility, the tail and XML keys.
 */
#include "objects/points/TextOnObj.h"
#include "objects/points/Trace.h"
#include "scene/GLLines.h"
#include "scene/GLMesh.h"
#include "support/TestObjects.h"

#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <cmath>
#include <limits>

namespace {

// An undefined sample: AddNode drops it, and a pv entry that holds it ends the piece before it.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// The nodes of every line piece that has any, piece by piece.
std::vector<std::vector<TVector3f>> Pieces(const TDTrace& trace)
{
    std::vector<std::vector<TVector3f>> pieces;
    // Empty pieces are skipped. A rebuild that needs fewer pieces keeps the old children and
    // leaves the extra ones empty, and those would otherwise show up as zero sizes.
    for (TGLBaseSceneObject* child : trace.LineDummy->Children()) {
        // static_cast relies on every child of LineDummy being a TGLLines.
        const auto& nodes = static_cast<TGLLines*>(child)->Nodes();
        if (nodes.empty())
            continue;
        pieces.emplace_back();
        for (const TGLLinesNode& node : nodes)
            pieces.back().push_back(node.Position);
    }
    return pieces;
}

std::vector<std::size_t> PieceSizes(const TDTrace& trace)
{
    std::vector<std::size_t> sizes;
    for (const auto& piece : Pieces(trace))
        sizes.push_back(piece.size());
    return sizes;
}

// Unlike Pieces, this indexes the children directly, so it counts empty pieces too; i must be in
// range.
TGLLines& Piece(const TDTrace& trace, int i)
{
    return *static_cast<TGLLines*>(trace.LineDummy->Children()[std::size_t(i)]);
}

} // namespace

TEST(Trace, CreatesItsPartsAndStyle)
{
    TTestPage t;
    auto* trace = t.Add<TDTrace>();
    // The line pieces hang under the page's current line group, the hidden-part group under the
    // page's current group, and the fill mesh under DummyJin.
    EXPECT_EQ(trace->LineDummy->Parent(), t.Page.CurrentDummyLine());
    EXPECT_EQ(trace->DotLDummy->Parent(), t.Page.CurrentDummy());
    EXPECT_EQ(trace->Mesh()->Parent(), trace->DummyJin());
    EXPECT_EQ(trace->LabObj()->ParentObj.Get(), trace);
    // The default hidden-part setting is the first one listed here; the visibility test below
    // shows a second setting that hides the group and a third that draws it solid.
    EXPECT_EQ(trace->ShowShelterLine(), "虚线");
    EXPECT_EQ(trace->BrushStyle, TBrushStyle::bsClear);
    EXPECT_EQ(trace->PenColor(), clBlack);
    EXPECT_EQ(trace->DefaultPointCount, 10000);
    EXPECT_DOUBLE_EQ(trace->LabK, 0.333);
    const QColor brush = ToQColor(trace->BrushColor());
    // No channel of the default brush colour is at full 255.
    EXPECT_LT(std::max({brush.red(), brush.green(), brush.blue()}), 255);
    EXPECT_TRUE(trace->IsTrace());
}

TEST(Trace, PiecesSplitAtGapsUndefinedNodesAndPieceStarts)
{
    struct TCase {
        const char* Name;
        std::vector<TVector4f> Nodes;
        double Pk;
        std::vector<std::size_t> Sizes;
    };
    // A Pk of 1 draws all nodes. A whole trace of two nodes draws nothing, while a split can leave
    // two-node pieces. Nodes 5.0 apart stay joined, 5.01 apart split, and a node with w = 1 opens
    // a new piece.
    const TCase cases[] = {
        {"two nodes draw nothing", {{0, 0, 0, 0}, {1, 0, 0, 0}}, 1, {}},
        {"three nodes", {{0, 0, 0, 0}, {1, 0, 0, 0}, {2, 0, 0, 0}}, 1, {3}},
        {"5.0 apart stays joined", {{0, 0, 0, 0}, {5, 0, 0, 0}, {6, 0, 0, 0}}, 1, {3}},
        {"5.01 apart splits",
         {{0, 0, 0, 0}, {1, 0, 0, 0}, {6.01f, 0, 0, 0}, {7, 0, 0, 0}},
         1,
         {2, 2}},
        // The lone nodes draw nothing and take no line.
        {"undefined node opens a piece",
         {{0, 0, 0, 0}, {1, 0, 0, 0}, {kNaN, 0, 0, 0}, {2, 0, 0, 0}},
         1,
         {2}},
        {"undefined node opens a piece that goes on",
         {{0, 0, 0, 0}, {1, 0, 0, 0}, {kNaN, 0, 0, 0}, {2, 0, 0, 0}, {3, 0, 0, 0}},
         1,
         {2, 2}},
        {"w = 1 opens a piece",
         {{0, 0, 0, 0}, {1, 0, 0, 0}, {1.1f, 0, 0, 1}, {1.2f, 0, 0, 0}},
         1,
         {2, 2}},
    };
    for (const TCase& c : cases) {
        // Each case gets a fresh page, so no pieces carry over from one case to the next.
        TTestPage t;
        auto* trace = t.Add<TDTrace>();
        // Writing pv directly skips AddNode, so CreateLines sees the NaN and w values exactly as
        // written.
        trace->pv = c.Nodes;
        trace->CreateLines(c.Pk);
        EXPECT_EQ(PieceSizes(*trace), c.Sizes) << c.Name;
    }
}

TEST(Trace, PartialDrawingTakesTheFirstFractionOfTheNodes)
{
    TTestPage t;
    auto* trace = t.Add<TDTrace>();
    for (int i = 0; i <= 10; ++i)
        trace->AddNode(i * 0.1, 0, 0);
    // There are 11 nodes from 0 to 1. A fraction of 0.5 keeps nodes 0 to 5, which is 6 nodes
    // ending at x = 0.5.
    trace->CreateLines(0.5);
    ASSERT_EQ(PieceSizes(*trace), std::vector<std::size_t>{6});
    EXPECT_EQ(Pieces(*trace)[0].back(), TVector3f(0.5f, 0, 0));

    // Aminating stores the fraction in Aminatek and redraws: 0.2 keeps 3 nodes, ending at x = 0.2.
    trace->Aminating(0.2, 0);
    EXPECT_EQ(trace->Aminatek, 0.2);
    EXPECT_EQ(PieceSizes(*trace), std::vector<std::size_t>{3});
    EXPECT_FALSE(trace->LabObj()->Visible()) << "0.2 is below LabK";
}

TEST(Trace, PiecesAreReusedAcrossRebuilds)
{
    TTestPage t;
    auto* trace = t.Add<TDTrace>();
    // The gap from 1 to 10 splits these nodes into two pieces, and each piece has its own
    // hidden-part line and its own pipe.
    trace->pv = {{0, 0, 0, 0}, {1, 0, 0, 0}, {10, 0, 0, 0}, {11, 0, 0, 0}};
    trace->Rebuild();
    const std::vector<TGLBaseSceneObject*> first = trace->LineDummy->Children();
    EXPECT_EQ(first.size(), 2u);
    EXPECT_EQ(trace->DotLDummy->Count(), 2);
    EXPECT_EQ(trace->PipeDummy()->Count(), 2);
    trace->pv = {{0, 0, 0, 0}, {1, 0, 0, 0}, {2, 0, 0, 0}};
    trace->Rebuild();
    // The rebuild reuses the same two child objects; the second one is left empty, so only one
    // piece of 3 is counted.
    EXPECT_EQ(trace->LineDummy->Children(), first);
    EXPECT_EQ(PieceSizes(*trace), std::vector<std::size_t>{3});
    const auto& dot = static_cast<TGLLines*>(trace->DotLDummy->Children()[0])->Nodes();
    EXPECT_EQ(dot.size(), 3u);
    EXPECT_EQ(static_cast<TGLPipe*>(trace->PipeDummy()->Children()[0])->Nodes().size(), 3u);
}

TEST(Trace, BandedNodesNeverJoinAcrossAnAsymptote)
{
    // tan(x), finely and coarsely sampled at several zooms. Zoomed out, the band's
    // margin lets both sides of an asymptote in; no piece may join them, however
    // short the connector would be.
    for (float pixPerUnit : {5.0f, 54.0f, 400.0f})
        for (double step : {0.07, 0.3}) {
            TTestPage t;
            // The scene scale sets the zoom as pixPerUnit / 54, and PixPerUnitCaculate must run
            // afterwards so that the trace sees the new value.
            t.View.Parts().GLCamera1->SceneScale = pixPerUnit / 54.0f;
            t.View.PixPerUnitCaculate();
            auto* trace = t.Add<TDTrace>();
            // The band keeps y between -1 and 1. Over [-4, 4], tan has asymptotes at -π/2 and π/2,
            // so at least three pieces must appear.
            trace->ATopY = 1;
            trace->ABottomY = -1;
            const float breakValue = 1; // half the band
            // previous and first carry state from one AddNode call to the next; first starts true.
            TVector4f previous;
            bool first = true;
            for (double x = -4.0; x <= 4.0; x += step)
                trace->AddNode(x, std::tan(x), 0, 0, previous, first);
            trace->CreateLines(1);
            for (const auto& piece : Pieces(*trace))
                for (std::size_t i = 1; i < piece.size(); ++i)
                    EXPECT_LT((piece[i] - piece[i - 1]).length(), breakValue)
                        << pixPerUnit << " px, step " << step << ", x = " << piece[i].x();
            EXPECT_GE(Pieces(*trace).size(), 3u) << pixPerUnit << " px, step " << step;
        }
}

TEST(Trace, BandDropsSamplesOutsideAndUndefinedOnes)
{
    TTestPage t;
    auto* trace = t.Add<TDTrace>();
    trace->ATopY = 1;
    trace->ABottomY = -1;
    TVector4f previous;
    bool first = true;
    trace->AddNode(0, 0, 0, 10, previous, first);
    trace->AddNode(0.1, 0.1, 0, 10, previous, first);
    // A sample outside the band is dropped and sets first back to true, so the next kept sample
    // gets w = 1 and starts a new piece.
    trace->AddNode(0.2, 100, 0, 10, previous, first);
    EXPECT_TRUE(first);
    // The NaN sample is dropped, so only the three in-band samples reach pv.
    trace->AddNode(0.3, kNaN, 0, 10, previous, first);
    trace->AddNode(0.4, 0.2, 0, 10, previous, first);
    trace->AddNode(5, 0.3, 0, 0.1, previous, first, true); // x is far out of the band
    ASSERT_EQ(trace->pv.size(), 3u);
    // The first kept sample gets w = 1, which opens a piece, and the sample after it in the same
    // run gets w = 0.
    EXPECT_EQ(trace->pv[0].w(), 1.0f);
    EXPECT_EQ(trace->pv[1].w(), 0.0f);
    EXPECT_EQ(trace->pv[2], TVector4f(0.4f, 0.2f, 0, 1));
}

TEST(Trace, FillFollowsTheDrawnNodesAndClearsWhenTheCurveShrinks)
{
    TTestPage t;
    auto* trace = t.Add<TDTrace>();
    trace->BrushStyle = TBrushStyle::bsSolid;
    trace->SetAlpha(0.5);
    // The four nodes of a unit square give four mesh vertices, each in the brush colour with alpha
    // 0.5.
    trace->pv = {{0, 0, 0, 0}, {1, 0, 0, 0}, {1, 1, 0, 0}, {0, 1, 0, 0}};
    trace->CreateLines(1);
    ASSERT_EQ(trace->Mesh()->Vertices().size(), 4u);
    EXPECT_EQ(trace->Mesh()->Vertices()[2].Color, ToVector(trace->BrushColor(), 0.5f));

    // Shrinking pv to a single node clears the mesh instead of leaving the old vertices in place.
    trace->pv.resize(1);
    trace->CreateLines(1);
    EXPECT_TRUE(trace->Mesh()->Vertices().empty());

    // With a clear brush no fill is built, even from three nodes.
    trace->BrushStyle = TBrushStyle::bsClear;
    trace->pv = {{0, 0, 0, 0}, {1, 0, 0, 0}, {1, 1, 0, 0}};
    trace->CreateLines(1);
    EXPECT_TRUE(trace->Mesh()->Vertices().empty());
}

TEST(Trace, GradientRunsAlongEachPiece)
{
    TTestPage t;
    auto* trace = t.Add<TDTrace>();
    trace->singleColor = false;
    trace->SetPenColor(clBlack);
    trace->EndPenColor = clWhite;
    // A piece of 5 nodes, a piece of 2 far away and a lone node further away.
    trace->pv = {{0, 0, 0, 0}, {1, 0, 0, 0},  {2, 0, 0, 0},  {3, 0, 0, 0},
                 {4, 0, 0, 0}, {20, 0, 0, 0}, {21, 0, 0, 0}, {40, 0, 0, 0}};
    trace->Rebuild();
    trace->UpdateProperty();
    const auto& nodes = Piece(*trace, 0).Nodes();
    ASSERT_EQ(nodes.size(), 5u);
    for (int j = 0; j < 5; ++j) {
        const float f = j / 4.0f;
        EXPECT_EQ(nodes[std::size_t(j)].Color, QVector4D(f, f, f, 1)) << j;
    }
    EXPECT_TRUE(Piece(*trace, 0).UseNodeColorForLines());
    EXPECT_EQ(Piece(*trace, 1).Nodes().at(0).Color, QVector4D(0, 0, 0, 1));
    EXPECT_EQ(Piece(*trace, 1).Nodes().at(1).Color, QVector4D(1, 1, 1, 1));
    // The lone node draws nothing and takes no line.
    EXPECT_EQ(trace->LineDummy->Children().size(), 2u);
    // The hidden-part line carries the same colours, so its fifth node, the end of the first
    // piece, is white.
    const auto& dot = static_cast<TGLLines*>(trace->DotLDummy->Children()[0])->Nodes();
    EXPECT_EQ(dot[4].Color, QVector4D(1, 1, 1, 1));
}

TEST(Trace, PenSetsWidthPatternAndColourOfEveryPiece)
{
    TTestPage t;
    auto* trace = t.Add<TDTrace>();
    trace->pv = {{0, 0, 0, 0}, {1, 0, 0, 0}, {10, 0, 0, 0}, {11, 0, 0, 0}};
    trace->Rebuild();
    trace->SetPenWidth(4);
    trace->SetPenStyle(TPenStyle::psDot);
    trace->SetPenColor(clRed);
    trace->UpdateProperty();
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(Piece(*trace, i).LineWidth, 4.0f);
        // psDot maps to the line pattern 0xCCCC.
        EXPECT_EQ(Piece(*trace, i).LinePattern, 0xCCCC);
        EXPECT_EQ(Piece(*trace, i).LineColor, ToVector(clRed));
        auto* pipe = static_cast<TGLPipe*>(trace->PipeDummy()->Children()[std::size_t(i)]);
        // The pipe radius is 1.2 times the pen width in pixels, turned into world units: 4 × 1.2 =
        // 4.8 divided by PixPerUnit.
        EXPECT_FLOAT_EQ(pipe->Radius(), 4.8f / t.View.PixPerUnit());
    }
}

TEST(Trace, SelectionAndFocusShowThePipes)
{
    TTestPage t;
    auto* trace = t.Add<TDTrace>();
    trace->pv = {{0, 0, 0, 0}, {1, 0, 0, 0}, {2, 0, 0, 0}};
    trace->Rebuild();
    auto* pipe = static_cast<TGLPipe*>(trace->PipeDummy()->Children()[0]);
    // The pipes stay hidden until the trace is focused or selected.
    EXPECT_FALSE(trace->PipeDummy()->Visible);

    trace->SetFocused(true);
    EXPECT_TRUE(trace->PipeDummy()->Visible);
    // Focus draws the pipes in translucent green.
    EXPECT_EQ(pipe->Material().FrontProperties.Diffuse, QVector4D(0, 0.5f, 0, 0.6f));
    trace->SetFocused(false);
    EXPECT_FALSE(trace->PipeDummy()->Visible);

    trace->SetSelected(true);
    EXPECT_TRUE(trace->PipeDummy()->Visible);
    // Selecting the trace clears its focus and turns the pipes translucent red.
    EXPECT_FALSE(trace->Focused());
    EXPECT_EQ(pipe->Material().FrontProperties.Diffuse, QVector4D(1, 0, 0, 0.6f));
    trace->SetSelected(false);
    EXPECT_FALSE(trace->PipeDummy()->Visible);
}

TEST(Trace, VisibilityOfTheGroups)
{
    TTestPage t;
    auto* trace = t.Add<TDTrace>();
    trace->SetShowText(true);
    trace->SetVisible(false);
    EXPECT_FALSE(trace->LineDummy->Visible);
    EXPECT_FALSE(trace->DotLDummy->Visible);
    EXPECT_FALSE(trace->LabObj()->DLabel->Visible());
    trace->SetVisible(true);
    EXPECT_TRUE(trace->DotLDummy->Visible);
    // SetExists(false) hides the line pieces and the group under DummyJin.
    trace->SetExists(false);
    EXPECT_FALSE(trace->LineDummy->Visible);
    EXPECT_FALSE(trace->DummyJin()->Visible);
    trace->SetExists(true);

    // This setting hides only the hidden-part group; the line pieces stay shown.
    trace->SetShowShelterLine("不显示");
    EXPECT_FALSE(trace->DotLDummy->Visible);
    EXPECT_TRUE(trace->LineDummy->Visible);
    trace->pv = {{0, 0, 0, 0}, {1, 0, 0, 0}, {2, 0, 0, 0}};
    trace->Rebuild();
    // This setting shows the hidden-part group again and draws it solid, with the pattern 0xFFFF.
    trace->SetShowShelterLine("实线");
    EXPECT_TRUE(trace->DotLDummy->Visible);
    EXPECT_EQ(static_cast<TGLLines*>(trace->DotLDummy->Children()[0])->LinePattern, 0xFFFF);
}

TEST(Trace, ShowingTheTextGivesATraceName)
{
    TTestPage t;
    auto* first = t.Add<TDTrace>();
    first->SetShowText(true);
    auto* second = t.Add<TDTrace>();
    second->SetShowText(true);
    // Showing the text gives successive traces the names l and m, and the label shows the same
    // name.
    EXPECT_EQ(first->DisplayText(), "l");
    EXPECT_EQ(second->DisplayText(), "m");
    EXPECT_EQ(first->LabObj()->DisplayText(), "l");
}

TEST(Trace, TailKeepsCloseNodePairs)
{
    TTestPage t;
    auto* trace = t.Add<TDTrace>();
    trace->pv = {{0, 0, 0, 0}, {1, 0, 0, 0}, {4, 0, 0, 0}, {kNaN, 0, 0, 0}, {5, 0, 0, 0}};
    trace->AddTailNodes();
    // AddTailNodes does nothing while DrawTail is off, and nothing while the view is zooming.
    EXPECT_EQ(trace->Tail, nullptr) << "DrawTail is off";
    trace->DrawTail = true;
    t.View.SetZoomMoving(true);
    trace->AddTailNodes();
    EXPECT_EQ(trace->Tail, nullptr) << "while the view zooms";
    t.View.SetZoomMoving(false);
    trace->AddTailNodes();
    trace->AddTailNodes();
    // After two calls the tail holds 4 nodes, drawn as separate segments rather than one joined
    // line.
    ASSERT_NE(trace->Tail, nullptr);
    EXPECT_EQ(trace->Tail->Nodes().size(), 4u);
    EXPECT_EQ(trace->Tail->SplineMode(), TGLLineSplineMode::Segments);
}

TEST(Trace, HasLabelFindsAnExtraLabelOnThePage)
{
    TTestPage t;
    auto* trace = t.Add<TDTrace>();
    // The trace's own LabObj is not counted; HasLabel only finds a separate TDTextOnObj that has
    // the trace as its parent and was added to the page.
    EXPECT_EQ(trace->HasLabel(), nullptr);
    auto* label = new TDTextOnObj(trace, true, QString(), -1.0);
    t.Page.Add(label);
    EXPECT_EQ(trace->HasLabel(), label);
}

TEST(TraceXml, KeysRoundTrip)
{
    TTestPage t;
    auto* trace = t.Add<TDTrace>();
    trace->singleColor = false;
    trace->EndPenColor = clBlue;
    trace->DrawTail = true;
    trace->PointCount = 300;
    trace->PointCountAuto = false;
    trace->SetDisplayText("f");
    trace->LabK = 0.3333333;
    trace->LabPos = TVector4f(3, 4, 0, 0);
    trace->SetShowShelterLine("不显示");

    pugi::xml_document doc;
    t.Page.SaveToNativeXml(doc);
    // Saving rounds LabK to five decimals on the trace itself, so 0.3333333 becomes 0.33333 before
    // anything is loaded.
    EXPECT_DOUBLE_EQ(trace->LabK, 0.33333);
    TTestPage to;
    to.Page.LoadFromNativeXml(doc, false);
    auto* read = to.Page.ObjectAt<TDTrace>(0);
    ASSERT_NE(read, nullptr);
    EXPECT_FALSE(read->singleColor);
    EXPECT_EQ(read->EndPenColor, clBlue);
    EXPECT_TRUE(read->DrawTail);
    EXPECT_EQ(read->PointCount, 300);
    EXPECT_FALSE(read->PointCountAuto);
    EXPECT_EQ(read->DisplayText(), "f");
    EXPECT_DOUBLE_EQ(read->LabK, 0.33333);
    EXPECT_EQ(read->LabPos, TVector4f(3, 4, 0, 0));
    EXPECT_EQ(read->ShowShelterLine(), "不显示");
    // Reading the hidden-part setting back also hides its group on the loaded trace.
    EXPECT_FALSE(read->DotLDummy->Visible);
}

TEST(TraceXml, AbsentKeysReadAsDefaults)
{
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string("<Korvex><TDTrace/></Korvex>"));
    TTestPage t;
    t.Page.LoadFromNativeXml(doc, false);
    auto* read = t.Page.ObjectAt<TDTrace>(0);
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(read->singleColor);
    EXPECT_EQ(read->EndPenColor, -1);
    // A missing key reads as 0.666 for LabK, not the 0.333 that a newly added trace gets, and
    // LabPos reads as (15, -15, 0, 1).
    EXPECT_DOUBLE_EQ(read->LabK, 0.666);
    EXPECT_EQ(read->LabPos, TVector4f(15, -15, 0, 1));
    EXPECT_EQ(read->ShowShelterLine(), "虚线");
}

// The hidden part of a piece shows the nodes of the piece: they are held once, until one
// of the two changes its own.
TEST(Trace, TheHiddenPartHoldsTheNodesOfItsPieceOnce)
{
    TTestPage t;
    auto* trace = t.Add<TDTrace>();
    trace->pv = {{0, 0, 0, 0}, {1, 0, 0, 0}, {2, 0, 0, 0}};
    trace->Rebuild();
    auto* dot = static_cast<TGLLines*>(trace->DotLDummy->Children()[0]);
    // The hidden-part line and its piece share one node list, so both return the same address.
    EXPECT_EQ(&dot->Nodes(), &Piece(*trace, 0).Nodes());
    // Changing a colour on the hidden-part line gives it its own copy, so the piece's first node
    // stays white while the copy's turns red, and the copy still has all 3 nodes.
    dot->SetNodeColor(0, QVector4D(1, 0, 0, 1));
    EXPECT_NE(&dot->Nodes(), &Piece(*trace, 0).Nodes());
    EXPECT_EQ(Piece(*trace, 0).Nodes()[0].Color, QVector4D(1, 1, 1, 1));
    EXPECT_EQ(dot->Nodes()[0].Color, QVector4D(1, 0, 0, 1));
    EXPECT_EQ(dot->Nodes().size(), 3u);
}
