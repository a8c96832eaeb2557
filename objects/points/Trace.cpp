/*
 * Builds and shows a plotted curve from its sample list pv. Samples are split into pieces at
 * marked starts and long jumps, and each piece becomes one line in the line group, a copy in the
 * hidden-part group and a pipe shown while the trace is selected or newly focused; a filled area
 * mesh is optional. CreateLines rebuilds the pieces up to the animated fraction Aminatek, and
 * CopyNodeDataToDotAndPipe must follow it so the hidden part and the pipes take the new nodes;
 * Rebuild runs both on every frame tick. The pipe group, the area group and the name label are
 * made only on first need. Until then the values set on them (pipe radii, visibility, label font
 * and text) are kept in fields that their makers apply. The groups keep the scene order lines,
 * hidden part, pipes, area.
 */
#include "objects/points/Trace.h"

#include "codec/ValueText.h"
#include "model/Page.h"
#include "model/ViewContext.h"
#include "objects/points/TextOnObj.h"
#include "scene/GLHUD.h"
#include "scene/GLLines.h"
#include "scene/GLMesh.h"
#include "scene/GLPrimitives.h"

#include <cmath>
#include <random>

namespace {

// The three values of the hidden-part setting FShowShelterLine: the first is the default and gives
// dashed hidden lines, the second gives solid ones, and the third hides the hidden-part group.
const QString kDashed = QStringLiteral("虚线");
const QString kSolid = QStringLiteral("实线");
const QString kHidden = QStringLiteral("不显示");
// Passed as the default to both the reader and the writer of LabPos, so the two agree; it differs
// from the offset the constructor sets.
const TVector4f kStoredLabPos(15, -15, 0, 1);
// Consecutive nodes farther apart than this (world units) are not joined.
constexpr float kPieceBreak = 5.0f;
// The tail keeps only node pairs up to this far apart.
constexpr float kTailPairMax = 2.0f;
constexpr std::uint16_t kDashPattern = 0x00FF;
constexpr std::uint16_t kDotPattern = 0xCCCC;
constexpr std::uint16_t kSolidPattern = 0xFFFF;
// A label shown with the text tool stands this many pixels above the click.
constexpr int kLabelRise = 20;
// RGBA colours of the pipes, the first for a selected trace and the second for a focused one, both
// partly transparent.
const QVector4D kSelectedPipe(1, 0, 0, 0.6f);
const QVector4D kFocusedPipe(0, 0.5f, 0, 0.6f);

// Every pen style other than dash and dot draws solid.
std::uint16_t PenPattern(TPenStyle style)
{
    switch (style) {
    case TPenStyle::psDash:
        return kDashPattern;
    case TPenStyle::psDot:
        return kDotPattern;
    default:
        return kSolidPattern;
    }
}

// A colour of 0 to 254 in each channel.
TColor RandomColor()
{
    // Seeded once per program run, so traces made one after another get different colours.
    static std::mt19937 generator{std::random_device{}()};
    std::uniform_int_distribution<int> channel(0, 254);
    const int r = channel(generator);
    const int g = channel(generator);
    const int b = channel(generator);
    return ColorFromRGB(r, g, b);
}

// Both faces take the colour, with an opaque specular of the same hue.
void PaintPipe(TGLPipe& pipe, const QVector4D& colour)
{
    TGLMaterial& m = pipe.EditMaterial();
    m.FrontProperties.Diffuse = colour;
    m.FrontProperties.Specular = QVector4D(colour.toVector3D(), 1.0f);
    m.BackProperties = m.FrontProperties;
}

// Only the positions are copied; node colours are not carried over to the pipe.
void CopyNodes(TGLPipe& pipe, const std::vector<TGLLinesNode>& nodes)
{
    pipe.ClearNodes();
    for (const TGLLinesNode& node : nodes)
        pipe.AddNode(node.Position);
}

// Distance in x, y and z; NaN when a coordinate is undefined.
float Distance(const TVector4f& a, const TVector4f& b)
{
    return (a.toVector3D() - b.toVector3D()).length();
}

} // namespace

// LineDummy hangs under the page's line root and DotLDummy under its object root; the frame-clock
// handler of LineDummy rebuilds the whole trace on every tick.
TDTrace::TDTrace(TPage* owner, const std::type_info& cls)
    : TShapeObj(owner, cls), LineDummy(Own(new TGLDummyCube(CurrentDummyLine()))),
      DotLDummy(Own(new TGLDummyCube(CurrentDummy()))), FShowShelterLine(kDashed)
{
    DefaultPointCount = 10000;
    LineDummy->SetOnProgress(
        [this](double deltaTime, double newTime) { OnProgress(deltaTime, newTime); });

    // A trace that shows its name (or one made beside labels on the page list, whose
    // style a label copies when made) makes its label now; the others when first needed.
    FLabelOnBlack = owner->BackGroundColor() == clBlack;
    if (ShowText() || owner->LastObj(typeid(TDTextOnObj))) {
        // The label constructor styles this trace through StyleParent, so both branches leave the
        // parent styled the same way.
        FLabObj = new TDTextOnObj(this, true, QString(), -1.0);
        FLabObj->ParentObj.Reset(this);
        FLabObj->SetShowText(true);
        FLabObj->SetPickable(true);
    } else {
        TDTextOnObj::StyleParent(*this);
    }
    LabPos = TVector4f(0.43f, -0.15f, 0, 0);

    // These calls reach TDTrace's own overrides: with no label yet and the name hidden, SetFont
    // keeps the italic font in FLabelFont so a label made later gets it, and SetPenColor finds no
    // pieces to recolour yet.
    TFont font = GetFont();
    font.Name = QStringLiteral("Times New Roman");
    font.Size = 24;
    font.Italic = true;
    SetFont(font);
    SetPenColor(owner->BackGroundColor() == clBlack ? clYellow : clBlack);

    BrushStyle = TBrushStyle::bsClear;
    SetBrushColor(RandomColor());
    // Only a label made in the first branch is touched; it shows only while both the name and the
    // trace are shown.
    if (FLabObj)
        FLabObj->SetVisible(ShowText() && Visible());
}

TDTrace::~TDTrace()
{
    delete Tail;
    delete FLabObj;
    delete FDummyJin;
    delete FPipeDummy;
    delete DotLDummy;
    delete LineDummy;
}

// --- accessors

void TDTrace::SetAlpha(double value)
{
    // FillMesh bakes the alpha into the area's vertex colours, so a solid area is rebuilt; the
    // lines take the alpha on their material.
    TShapeObj::SetAlpha(value);
    if (BrushStyle == TBrushStyle::bsSolid)
        CreateLines(Aminatek);
    for (TGLLines* line : FLines)
        line->EditMaterial().FrontProperties.Diffuse.setW(float(value));
}

void TDTrace::SetFont(const TFont& value)
{
    // Until the label is made, the font waits in FLabelFont and MakeLabel applies it.
    TShapeObj::SetFont(value);
    if (TDTextOnObj* label = LabelInUse())
        label->SetFont(value);
    else
        FLabelFont = value;
}

void TDTrace::SetBrushColor(TColor value)
{
    // The rebuild carries the new colour into the area's vertices.
    TShapeObj::SetBrushColor(value);
    CreateLines(Aminatek);
}

void TDTrace::SetDisplayText(const QString& value)
{
    // Until the label is made, the text waits in FLabelText and MakeLabel applies it.
    TShapeObj::SetDisplayText(value);
    if (TDTextOnObj* label = LabelInUse())
        label->SetDisplayText(value);
    else
        FLabelText = value;
}

void TDTrace::SetPenColor(TColor value)
{
    TShapeObj::SetPenColor(value);
    // Only pieces already made are recoloured here; pieces made later take the pen colour from
    // StylePiece.
    for (TGLLines* line : FLines)
        line->LineColor = ToVector(value);
}

void TDTrace::SetExists(bool value)
{
    TShapeObj::SetExists(value);
    UpdateShownParts();
}

void TDTrace::SetVisible(bool value)
{
    TShapeObj::SetVisible(value);
    UpdateShownParts();
}

void TDTrace::UpdateShownParts()
{
    // A trace that does not exist shows neither its name nor its area.
    LineDummy->Visible = Visible() && Exists();
    UpdateDotVisibility();
    if (TDTextOnObj* label = LabelInUse())
        label->SetVisible(LineDummy->Visible && ShowText());
    // Kept so that an area group made later starts with the same visibility.
    FJinShown = LineDummy->Visible;
    if (FDummyJin)
        FDummyJin->Visible = FJinShown;
}

// The last of the groups made so far, in scene order: the area group, else the pipe group, else
// the hidden-part group, which is made with the trace.
TGLBaseSceneObject* TDTrace::LastSceneGroup() const
{
    if (FDummyJin)
        return FDummyJin;
    if (FPipeDummy)
        return FPipeDummy;
    return DotLDummy;
}

// Makes the pipe group on the first call.
TGLDummyCube* TDTrace::PipeDummy()
{
    MakePipes();
    return FPipeDummy;
}

// Makes the area group and its mesh on the first call.
TGLDummyCube* TDTrace::DummyJin()
{
    MakeMesh();
    return FDummyJin;
}

TGLMesh* TDTrace::Mesh()
{
    MakeMesh();
    return FMesh;
}

void TDTrace::SetMeshVisible(bool value)
{
    // Kept so that MakeMesh gives a mesh made later the same visibility.
    FMeshShown = value;
    if (FMesh)
        FMesh->Visible = value;
}

void TDTrace::MakePipes()
{
    if (FPipeDummy)
        return;
    FPipeDummy = Own(new TGLDummyCube(DotLDummy->Parent()));
    FPipeDummy->PlaceAfter(*DotLDummy);
    FPipeDummy->Visible = FPipeGroupShown;
    // The radii recorded while there was no group are moved out, and the field is cleared so that
    // CreatePipeLine, now finding the group, makes pipes instead of recording radii again.
    const std::vector<float> radii = std::move(FPipeRadii);
    FPipeRadii.clear();
    for (std::size_t i = 0; i < radii.size(); ++i) {
        // CreatePipeLine gives each pipe the radius PenWidth / 40, and the recorded radius then
        // replaces it.
        TGLPipe* pipe = CreatePipeLine(int(i));
        pipe->SetRadius(radii[i]);
        pipe->Visible = FPipesShown;
        // Nodes are copied only after a CopyNodeDataToDotAndPipe that no ClearLines has undone
        // since.
        if (FPipeNodesSet && i < FLines.size())
            CopyNodes(*pipe, FLines[i]->Nodes());
    }
}

void TDTrace::SetPipesShown(bool value)
{
    FPipesShown = value;
    for (TGLPipe* pipe : FPipes)
        pipe->Visible = value;
}

void TDTrace::MakePipesWhenShown()
{
    // The pipes are made only for a group that would be visible, with nodes to show and radii
    // pending; otherwise they stay recorded.
    if (!FPipeDummy && FPipeGroupShown && FPipesShown && FPipeNodesSet && !FPipeRadii.empty())
        MakePipes();
}

void TDTrace::MakeMesh()
{
    if (FDummyJin)
        return;
    FDummyJin = Own(new TGLDummyCube(DotLDummy->Parent()));
    // Placed after the pipe group when there is one, which keeps the order lines, hidden part,
    // pipes, area.
    FDummyJin->PlaceAfter(FPipeDummy ? *FPipeDummy : *DotLDummy);
    FDummyJin->Visible = FJinShown;
    FMesh = Own(new TGLMesh(FDummyJin));
    TGLMaterial& m = FMesh->EditMaterial();
    m.BlendingMode = TGLBlendingMode::Transparency;
    m.FaceCulling = TGLFaceCulling::NoCull;
    m.FrontProperties.Diffuse = ToVector(ColorFromRGB(255, 128, 0));
    m.BackProperties = m.FrontProperties;
    FMesh->Pickable = false;
    FMesh->Visible = FMeshShown;
}

void TDTrace::SetSelected(bool value)
{
    // Selecting goes through SetFocused(false): a selected trace shows red pipes, and deselecting
    // hides the pipe group.
    TShapeObj::SetSelected(value);
    SetFocused(false);
}

void TDTrace::SetFocused(bool value)
{
    // Read before the base call changes Focused(): only a change from unfocused to focused paints
    // the pipes, and focusing a trace that is already focused does nothing.
    const bool newlyFocused = value && !Focused();
    TShapeObj::SetFocused(value);
    if (Selected() || newlyFocused) {
        FPipeGroupShown = true;
        FPipesShown = true;
        // Pipes that are only recorded are made now so that they can be shown.
        if (!FPipeRadii.empty())
            MakePipes();
        if (FPipeDummy)
            FPipeDummy->Visible = true;
        for (TGLPipe* pipe : FPipes) {
            pipe->Visible = true;
            PaintPipe(*pipe, Selected() ? kSelectedPipe : kFocusedPipe);
        }
    } else if (!value) {
        FPipeGroupShown = false;
        if (FPipeDummy)
            FPipeDummy->Visible = false;
    }
}

void TDTrace::SetShowText(bool value)
{
    TShapeObj::SetShowText(value);
    // While a page is read the stored name follows, so none is made up.
    if (value && DisplayText().isEmpty() && !Owner()->Loading)
        SetDisplayText(Owner()->GiveTraceName(QStringLiteral("l"), QStringLiteral("abc")));
    if (TDTextOnObj* label = LabelInUse()) {
        label->UpdateProperty();
        label->SetVisible(value && Visible() && Exists());
    }
}

void TDTrace::SetShowShelterLine(const QString& value)
{
    FShowShelterLine = value;
    UpdateDotVisibility();
    // Any value but the solid one gives dashed hidden lines.
    const std::uint16_t pattern = value == kSolid ? kSolidPattern : kDashPattern;
    for (TGLLines* line : FDotLines)
        line->LinePattern = pattern;
}

void TDTrace::UpdateDotVisibility()
{
    DotLDummy->Visible = FShowShelterLine != kHidden && Exists() && Visible();
}

// --- nodes

void TDTrace::AddNode(double x, double y, double z)
{
    pv.emplace_back(float(x), float(y), float(z), 0.0f);
}

void TDTrace::AddNode(const TVector4f& v)
{
    pv.emplace_back(v.toVector3D(), 0.0f);
}

void TDTrace::AddNode(double x, double y, double z, double BreakValue, TVector4f& PreV,
                      bool& firstPoint, bool valueIsX)
{
    // A BreakValue of 0 stands for half the y range: ATopY 10 and ABottomY -10 give 10.
    if (BreakValue == 0)
        BreakValue = std::fabs(ATopY - ABottomY) / 2;
    // A 50-pixel margin in world units: at 25 pixels per unit a value is kept when it lies in
    // (ABottomY - 2, ATopY + 2].
    const double margin = 50.0 / View().PixPerUnit();
    const double value = valueIsX ? x : y;
    // Also drops undefined samples: they fail both comparisons.
    if (!(value > ABottomY - margin && value <= ATopY + margin)) {
        // The next kept sample opens a new piece, so a curve that leaves the range and comes back
        // is not joined across the gap.
        firstPoint = true;
        return;
    }
    const TVector4f sample(float(x), float(y), float(z), 0.0f);
    const float jump = Distance(sample, PreV);
    // A jump across an asymptote starts a new piece, so the two sides are never joined.
    const bool startsPiece = firstPoint || jump >= BreakValue;
    firstPoint = false;
    // PreV is updated only by kept samples; a w of 1 marks a piece start for CreateLines.
    PreV = sample;
    pv.emplace_back(sample.toVector3D(), startsPiece ? 1.0f : 0.0f);
}

// --- pieces

TGLLines* TDTrace::CreateNewLine(int PIndex)
{
    // Lines are reused across rebuilds and never removed; only the missing ones up to PIndex are
    // made.
    while (int(FLines.size()) <= PIndex) {
        auto* line = Own(new TGLLines(LineDummy));
        line->AntiAliased = true;
        line->LineWidth = 2.0f;
        line->SetNodesAspect(TGLLineNodesAspect::Invisible);
        line->SetNodeSize(0.1f);
        // A piece made while drawing looks like those the property pass styled.
        StylePiece(*line);
        FLines.push_back(line);
    }
    return FLines[std::size_t(PIndex)];
}

TGLLines* TDTrace::CreateDotLine(int PIndex)
{
    UpdateDotVisibility();
    while (int(FDotLines.size()) <= PIndex) {
        auto* line = Own(new TGLLines(DotLDummy));
        line->AntiAliased = true;
        line->LineColor = ToVector(PenColor());
        line->LineWidth = 2.0f;
        line->LinePattern = FShowShelterLine == kDashed ? kDashPattern : kSolidPattern;
        line->SetNodesAspect(TGLLineNodesAspect::Invisible);
        FDotLines.push_back(line);
    }
    return FDotLines[std::size_t(PIndex)];
}

TGLPipe* TDTrace::CreatePipeLine(int PIndex)
{
    // Without a pipe group only a radius is recorded (PenWidth 2 gives 0.05) and no pipe is
    // returned; MakePipes later makes pipes from these records.
    if (!FPipeDummy) {
        while (int(FPipeRadii.size()) <= PIndex)
            FPipeRadii.push_back(float(PenWidth() / 40));
        return nullptr;
    }
    while (int(FPipes.size()) <= PIndex) {
        auto* pipe = Own(new TGLPipe(FPipeDummy));
        pipe->EditMaterial().BlendingMode = TGLBlendingMode::Transparency;
        pipe->SetRadius(float(PenWidth() / 40));
        PaintPipe(*pipe, kSelectedPipe);
        FPipes.push_back(pipe);
    }
    return FPipes[std::size_t(PIndex)];
}

void TDTrace::ClearLines(bool ClearLine, bool clearDot, bool ClearPipe)
{
    if (ClearLine)
        for (TGLLines* line : FLines)
            line->ClearNodes();
    if (clearDot)
        for (TGLLines* line : FDotLines)
            line->ClearNodes();
    if (ClearPipe) {
        // Cleared so that MakePipes copies no nodes until the next CopyNodeDataToDotAndPipe.
        FPipeNodesSet = false;
        for (TGLPipe* pipe : FPipes)
            pipe->ClearNodes();
    }
    UpdateDotVisibility();
}

void TDTrace::CreateLines(double pk)
{
    // Every piece is emptied first, so lines beyond those refilled below stay empty and a rebuild
    // with fewer pieces leaves no old nodes behind.
    ClearLines(true, true, true);
    const int count = int(pv.size());
    const long drawn = std::lrint((count - 1) * pk); // halves to even
    // A drawn count below 2 leaves every piece empty and also empties the area.
    if (drawn < 2) {
        ClearMesh();
        return;
    }
    // Samples 0 to n are drawn: with 101 samples and pk 0.5, drawn and n are both 50.
    const int n = int(std::min<long>(drawn, count - 1));
    // The first sample of each piece, then the end: each piece takes the room it needs.
    std::vector<int> starts{0};
    for (int i = 1; i <= n; ++i) {
        // An undefined distance also opens a piece: it fails the comparison.
        if (pv[i].w() == 1.0f || !(Distance(pv[i], pv[i - 1]) <= kPieceBreak))
            starts.push_back(i);
    }
    // For example, n 5 with a piece start at 3 gives starts 0, 3 and 6, so samples 0 to 2 form one
    // piece and samples 3 to 5 another.
    starts.push_back(n + 1);
    // A piece of one sample draws nothing (no line, no hidden part, no pipe): it takes no
    // line of its own, so a steep graph that breaks at every sample keeps no node for each.
    int piece = -1;
    for (std::size_t p = 0; p + 1 < starts.size(); ++p) {
        if (starts[p + 1] - starts[p] < 2)
            continue;
        TGLLines* line = CreateNewLine(++piece);
        line->ReserveNodes(std::size_t(starts[p + 1] - starts[p]));
        for (int i = starts[p]; i < starts[p + 1]; ++i)
            line->AddNode(pv[i].toVector3D());
    }
    // With two colours, each piece in use is shaded from the pen colour to EndPenColor along its
    // own nodes.
    if (!singleColor)
        for (int i = 0; i <= piece; ++i)
            PaintGradient(*FLines[std::size_t(i)]);
    FillMesh(n);
}

void TDTrace::FillMesh(int n)
{
    std::vector<TGLMeshVertex> vertices;
    // The area's vertices are samples 0 to n, each in the brush colour with the current alpha; any
    // other brush style leaves the list empty.
    if (BrushStyle == TBrushStyle::bsSolid) {
        vertices.reserve(std::size_t(n) + 1);
        const QVector4D colour = ToVector(BrushColor(), float(Alpha()));
        for (int i = 0; i <= n; ++i)
            vertices.push_back({pv[std::size_t(i)].toVector3D(), colour});
    }
    // An area not made yet is as good as an empty one.
    if (vertices.empty() && !FMesh)
        return;
    // Mesh() makes the area group on first need, and an empty list clears an area made earlier.
    Mesh()->SetVertices(std::move(vertices));
}

void TDTrace::ClearMesh()
{
    if (FMesh)
        FMesh->ClearVertices();
}

void TDTrace::CopyNodeDataToDotAndPipe()
{
    // The lines are kept; only the hidden part and the pipes are refilled from them.
    ClearLines(false, true, true);
    // Pipes show here only for a selected trace that exists; focus shows them through SetFocused.
    FPipeGroupShown = Selected() && Exists();
    if (FPipeDummy)
        FPipeDummy->Visible = FPipeGroupShown;
    for (std::size_t i = 0; i < FLines.size(); ++i) {
        // The hidden part shows the same nodes: they are held once.
        CreateDotLine(int(i))->ShareNodes(*FLines[i]);
        // Without a pipe group this call only records a radius and returns no pipe.
        if (TGLPipe* pipe = CreatePipeLine(int(i)))
            CopyNodes(*pipe, FLines[i]->Nodes());
    }
    FPipeNodesSet = true;
    MakePipesWhenShown();
}

void TDTrace::PaintGradient(TGLLines& line) const
{
    const QVector4D from = ToVector(PenColor());
    const QVector4D to = ToVector(EndPenColor);
    const int m = int(line.Nodes().size());
    // The colour steps evenly along the nodes: with 3 nodes t is 0, 0.5 and 1, so the last node
    // takes EndPenColor.
    for (int j = 0; j < m; ++j) {
        const float t = m > 1 ? float(j) / float(m - 1) : 0.0f;
        line.SetNodeColor(j, from + (to - from) * t);
    }
}

void TDTrace::StylePiece(TGLLines& line) const
{
    // The one styling of a piece, shared by CreateNewLine and ReSetLineColorWidth.
    line.LineWidth = float(PenWidth());
    line.LinePattern = PenPattern(PenStyle());
    line.LineColor = ToVector(PenColor());
    line.SetUseNodeColorForLines(!singleColor);
}

std::size_t TDTrace::StyledPieces() const
{
    // Every piece has its pipe, made or not.
    const std::size_t pipes = FPipeDummy ? FPipes.size() : FPipeRadii.size();
    // Only indexes present in all three lists are styled, so a piece still without its hidden line
    // or its pipe is skipped.
    return std::min({FLines.size(), FDotLines.size(), pipes});
}

void TDTrace::SetPipeRadius(std::size_t piece)
{
    // Divided by pixels per unit to keep the thickness constant on screen: PenWidth 2 at 40 pixels
    // per unit gives 0.06 units, which is 2.4 pixels. Callers keep piece below StyledPieces().
    const float radius = 1.2f * float(PenWidth()) / View().PixPerUnit();
    if (FPipeDummy)
        FPipes[piece]->SetRadius(radius);
    else
        FPipeRadii[piece] = radius;
}

void TDTrace::FollowScale()
{
    const std::size_t count = StyledPieces();
    for (std::size_t i = 0; i < count; ++i)
        SetPipeRadius(i);
}

void TDTrace::ReSetLineColorWidth()
{
    const std::size_t count = StyledPieces();
    const float width = float(PenWidth());
    for (std::size_t i = 0; i < count; ++i) {
        TGLLines& line = *FLines[i];
        TGLLines& dot = *FDotLines[i];
        // Any offset on the pieces is removed, so they stand at the samples' own coordinates.
        line.SetPosition(0, 0, 0);
        dot.SetPosition(0, 0, 0);
        if (FPipeDummy)
            FPipes[i]->SetPosition(0, 0, 0);
        SetPipeRadius(i);
        StylePiece(line);
        // The hidden part is drawn at 80% of the pen width in the piece's colour, and with two
        // colours it takes the piece's node colours.
        dot.LineWidth = 0.8f * width;
        dot.SetUseNodeColorForLines(!singleColor);
        dot.LineColor = line.LineColor;
        if (singleColor)
            continue;
        PaintGradient(line);
        for (std::size_t j = 0; j < dot.Nodes().size() && j < line.Nodes().size(); ++j)
            dot.SetNodeColor(int(j), line.Nodes()[j].Color);
    }
}

void TDTrace::CreateTail()
{
    // The tail is made with new rather than Own, and the destructor deletes it.
    Tail = new TGLLines(CurrentDummyLine());
    Tail->AntiAliased = true;
    Tail->LineColor = QVector4D(1, 0, 0, 1);
    Tail->LineWidth = float(PenWidth());
    Tail->SetUseNodeColorForLines(true);
    Tail->SetNodesAspect(TGLLineNodesAspect::Invisible);
    Tail->Pickable = false;
    // Segments mode draws each pair of nodes as a segment of its own, which lets AddTailNodes
    // leave far pairs out.
    Tail->SetSplineMode(TGLLineSplineMode::Segments);
}

void TDTrace::AddTailNodes()
{
    // Nothing is added while View().ZoomMoving() holds or while DrawTail is off.
    if (View().ZoomMoving() || !DrawTail)
        return;
    if (!Tail)
        CreateTail();
    const QVector4D colour = ToVector(PenColor(), 0.5f);
    for (std::size_t i = 0; i + 1 < pv.size(); ++i) {
        // Undefined distances fail the comparison and are skipped.
        if (!(Distance(pv[i], pv[i + 1]) <= kTailPairMax))
            continue;
        Tail->AddNode(pv[i].toVector3D(), colour);
        Tail->AddNode(pv[i + 1].toVector3D(), colour);
    }
}

// --- passes

void TDTrace::Rebuild()
{
    // The order matters: the hidden part and the pipes copy the lines that CreateLines has just
    // made, at the current animated fraction.
    CreateLines(Aminatek);
    CopyNodeDataToDotAndPipe();
    DrawLabel();
}

void TDTrace::OnProgress(double, double)
{
    Rebuild();
}

void TDTrace::Aminating(double pk, int)
{
    // The fraction is kept so that later rebuilds (Rebuild, SetAlpha, SetBrushColor) draw the same
    // part.
    Aminatek = pk;
    CreateLines(pk);
    CopyNodeDataToDotAndPipe();
    if (TDTextOnObj* label = LabelInUse()) {
        label->Draw();
        // The label shows only once the drawn part has passed its place: with LabK 0.666 it stays
        // hidden at pk 0.5.
        label->SetVisible(Visible() && ShowText() && pk > LabK);
    }
}

void TDTrace::Draw()
{
    // Only the label is placed here; the pieces are rebuilt on the frame tick.
    DrawLabel();
}

void TDTrace::UpdateProperty()
{
    TShapeObj::UpdateProperty();
    if (TDTextOnObj* label = LabelInUse())
        label->UpdateProperty();
    ReSetLineColorWidth();
}

// --- the label

TDTextOnObj* TDTrace::LabObj() const
{
    // Made on the first request even from const code, through MakeLabel.
    if (!FLabObj)
        MakeLabel();
    return FLabObj;
}

TDTextOnObj* TDTrace::LabelInUse()
{
    // A label not made yet has only ever been hidden, and placing it does nothing while
    // the name is not shown.
    return FLabObj || ShowText() ? LabObj() : nullptr;
}

void TDTrace::DrawLabel()
{
    if (TDTextOnObj* label = LabelInUse())
        label->Draw();
}

void TDTrace::MakeLabel() const
{
    auto& self = const_cast<TDTrace&>(*this);
    // MadeLate gives the label the style the constructor would have given it, on the background
    // the page had when the trace was made.
    FLabObj = TDTextOnObj::MadeLate(self, FLabelOnBlack);
    // Its sprite goes where it would have been made: right after the line group.
    if (TGLHUDSprite* sprite = FLabObj->DLabel->GLSprite(); sprite->Parent() == LineDummy->Parent())
        sprite->PlaceAfter(*LineDummy);
    FLabObj->SetShowText(true);
    FLabObj->SetPickable(true);
    // The font and text set before the label existed are applied, then the stash is emptied so
    // that later values go straight to the label.
    if (FLabelFont)
        FLabObj->SetFont(*FLabelFont);
    if (FLabelText)
        FLabObj->SetDisplayText(*FLabelText);
    // Hidden at first; callers show it when both the name and the trace are shown.
    FLabObj->SetVisible(false);
    FLabelFont.reset();
    FLabelText.reset();
}

TDTextOnObj* TDTrace::HasLabel() const
{
    // Only a label on the page list whose parent is this trace counts; without one the result is
    // null.
    for (TShapeObj* obj : Owner()->Objects())
        if (auto* label = dynamic_cast<TDTextOnObj*>(obj); label && label->ParentObj == this)
            return label;
    return nullptr;
}

// --- stored form

void TDTrace::XMLWrite(pugi::xml_node root)
{
    TShapeObj::XMLWrite(root);
    WriteBool(QStringLiteral("singleColor"), singleColor, true);
    WriteColor(QStringLiteral("EndPenColor"), EndPenColor, -1);
    WriteBool(QStringLiteral("DrawTail"), DrawTail, false);
    // A count of 0 is left out, and XMLRead reads a missing count as 0.
    if (PointCount != 0)
        WriteInteger(QStringLiteral("PointCount"), PointCount);
    WriteBool(QStringLiteral("PointCountAuto"), PointCountAuto, true);
    WriteString(QStringLiteral("DisplayText"), DisplayText());
    // Rounded in place, so the trace keeps the same value it stored.
    LabK = RoundTo(LabK, 5);
    WriteFloat(QStringLiteral("LabK"), LabK, 0.666);
    WriteVector4f(QStringLiteral("LabPos"), LabPos, kStoredLabPos);
    WriteString(QStringLiteral("ShowShelterLine"), FShowShelterLine);
}

// --- the label and the mouse

void TDTrace::PlaceLabel(TNameLabel& label)
{
    // The trace picks the curve steps of the label: it is placed at a sample and dragged to the
    // nearest sample.
    label.DrawOnTraceLab();
}

void TDTrace::DragLabel(TNameLabel& label, int mx, int my)
{
    label.CloseToTrace(mx, my);
}

TObjectMenu TDTrace::PopupMenu() const
{
    // One check item, bound to DrawTail.
    return {QStringLiteral("PopupMenuLine"), {{QStringLiteral("轨迹跟踪"), DrawTail}}};
}

bool TDTrace::ToggleLabelAt(int x, int y)
{
    // Showing the name may make one up (SetShowText); the label's text is set to A either way, a
    // shown label is dragged to just above the click, and the click always counts as handled.
    SetShowText(!ShowText());
    LabObj()->SetDisplayText(QStringLiteral("A"));
    if (ShowText())
        LabObj()->CloseTo(x, y - kLabelRise);
    return true;
}

void TDTrace::XMLRead()
{
    TShapeObj::XMLRead();
    singleColor = ReadBool(QStringLiteral("singleColor"), true);
    EndPenColor = ReadColor(QStringLiteral("EndPenColor"), -1);
    DrawTail = ReadBool(QStringLiteral("DrawTail"), false);
    PointCount = ReadInteger(QStringLiteral("PointCount"), 0);
    PointCountAuto = ReadBool(QStringLiteral("PointCountAuto"), true);
    // Goes to the label if one is in use, else waits in FLabelText.
    SetDisplayText(ReadKey(QStringLiteral("DisplayText")));
    LabK = ReadFloat(QStringLiteral("LabK"), 0.666);
    LabPos = ReadVector4f(QStringLiteral("LabPos"), kStoredLabPos);
    const QString shelter = ReadKey(QStringLiteral("ShowShelterLine"));
    // A missing value reads as the dashed default that the constructor sets.
    SetShowShelterLine(shelter.isEmpty() ? kDashed : shelter);
}

void TDTrace::ProjectThreeViews(TThreeViews& views) const
{
    // There is nothing to project before the first piece is made.
    if (!LineDummy || LineDummy->Children().empty())
        return;
    // Only the first piece is projected.
    const auto* first = dynamic_cast<const TGLLines*>(LineDummy->Children().front());
    if (!first)
        return;
    // One copy per plane: the coordinate across the plane becomes the plane's.
    const TColor colours[] = {clRed, ColorFromRGB(0, 128, 0), clBlue};
    // Axes 0, 1 and 2 give red, green and blue copies flattened onto views.Planes[axis]: a node
    // (1, 2, 3) with an x plane at -5 becomes (-5, 2, 3).
    for (int axis = 0; axis < 3; ++axis) {
        auto* shadow = new TGLLines(views.TraceGroup);
        shadow->AntiAliased = first->AntiAliased;
        shadow->SetSplineMode(first->SplineMode());
        shadow->EditMaterial().PolygonMode = first->Material().PolygonMode;
        shadow->LineWidth = float(PenWidth());
        shadow->SetNodesAspect(TGLLineNodesAspect::Invisible);
        shadow->SetNodeSize(0.2f);
        shadow->Pickable = false;
        shadow->LineColor = ToVector(colours[axis]);
        std::vector<TGLLinesNode> nodes = first->Nodes();
        for (TGLLinesNode& node : nodes)
            node.Position[axis] = views.Planes[axis];
        shadow->SetNodes(std::move(nodes));
    }
}
