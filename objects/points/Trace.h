#pragma once
// The base of every line-like page object (curves, circles, graphs, straight lines):
// a list of nodes shown as polyline pieces, each with a dashed copy for the hidden
// part and a pipe that marks selection, plus an optional filled area, an optional
// tail of past shapes and a name label. It can be drawn partially: a fraction
// Aminatek of its nodes, which the growth animations use. The pipes and the filled area
// are made only when they first have something to show (most lines of a page are never
// selected and never filled); until then the trace keeps what they would hold. So is
// the name label: most lines of a page never show their name.

#include "model/ShapeObj.h"

#include <optional>
#include <vector>

class TDTextOnObj;
class TGLDummyCube;
class TGLLines;
class TGLMesh;
class TGLPipe;

class TDTrace : public TShapeObj {
public:
    explicit TDTrace(TPage* owner, const std::type_info& cls = typeid(TDTrace));
    ~TDTrace() override;
    const char* ClassName() const override { return "TDTrace"; }

    // --- accessors of TShapeObj
    void SetAlpha(double value) override;
    void SetFont(const TFont& value) override;
    void SetBrushColor(TColor value) override;
    void SetDisplayText(const QString& value) override;
    void SetExists(bool value) override;
    void SetFocused(bool value) override;
    void SetPenColor(TColor value) override;
    void SetSelected(bool value) override;
    void SetShowText(bool value) override;
    void SetVisible(bool value) override;

    // Draws the label; classes with geometry of their own rebuild first.
    void Draw() override;
    void UpdateProperty() override;
    // The pipes keep their width on the screen.
    void FollowScale() override;
    void XMLRead() override;
    void XMLWrite(pugi::xml_node root) override;
    // The label stands at a sample of the curve.
    void PlaceLabel(TNameLabel& label) override;
    void DragLabel(TNameLabel& label, int mx, int my) override;
    TPickLayer PickLayer() const override { return TPickLayer::Trace; }
    TObjectMenu PopupMenu() const override;
    // Shows the label (named "A") a little above the click, or hides it.
    bool ToggleLabelAt(int x, int y) override;
    bool IsTrace() const override { return true; }
    // Three copies of the first line piece, flattened onto the three planes (red, green,
    // blue).
    void ProjectThreeViews(TThreeViews& views) const override;

    // --- the virtual operations a trace adds
    // Draws the fraction pk of the nodes (the growth animations); AminateType is unused.
    virtual void Aminating(double pk, int AminateType);
    // Turns the first fraction pk of the nodes into pieces and the fill.
    virtual void CreateLines(double pk);
    // The frame-clock handler of the line group: rebuilds on every tick.
    virtual void OnProgress(double deltaTime, double newTime);
    virtual void Rebuild();

    // --- nodes
    void AddNode(double x, double y, double z);
    void AddNode(const TVector4f& v);
    // The banded adder of the function graphs: drops samples whose value coordinate
    // (y, or x with valueIsX) lies outside the band from ABottomY to ATopY widened by
    // 50 pixels, and starts a new piece (w = 1) after a dropped sample and where a
    // sample jumps BreakValue or more from the previous one (0: half the band).
    void AddNode(double x, double y, double z, double BreakValue, TVector4f& PreV, bool& firstPoint,
                 bool valueIsX = false);

    // --- pieces: piece i of the line, hidden-part and pipe groups belong together
    void ClearLines(bool ClearLine, bool clearDot, bool ClearPipe);
    // Piece PIndex of a group, created when the group has fewer; pieces are reused.
    TGLLines* CreateNewLine(int PIndex);
    TGLLines* CreateDotLine(int PIndex);
    TGLPipe* CreatePipeLine(int PIndex);
    void CopyNodeDataToDotAndPipe();
    // Width, dash pattern and colours of every piece from the pen.
    void ReSetLineColorWidth();
    // Keeps the current shape in the tail (circles and curves call it when they rebuild).
    void AddTailNodes();

    // An extra label on the page list whose parent is this trace, or null.
    TDTextOnObj* HasLabel() const;
    QString ShowShelterLine() const { return FShowShelterLine; }
    // "虚线" dashed, "实线" solid, "不显示" not shown.
    void SetShowShelterLine(const QString& value);

    // The name label, owned by the trace; made here when not made yet (what hands the
    // label out or acts on it whether or not the name is shown asks through this).
    // Making it changes nothing the trace shows, hence const.
    TDTextOnObj* LabObj() const;
    // The label if made, else null; a label not made yet is hidden and placed nowhere.
    TDTextOnObj* MadeLabel() const { return FLabObj; }
    // The label once it has something to do: made, or the name is shown (then it is made
    // now). Null while placing or hiding it would change nothing.
    TDTextOnObj* LabelInUse();
    // Places the label, if in use.
    void DrawLabel();

    // --- fields
    // The nodes in drawing order; w = 1 marks the first node of a new piece.
    std::vector<TVector4f> pv;
    TGLDummyCube* LineDummy = nullptr;
    TGLDummyCube* DotLDummy = nullptr;
    // The pipe group and the filled area (drawn when BrushStyle is solid), made here
    // when not made yet.
    TGLDummyCube* PipeDummy();
    TGLDummyCube* DummyJin();
    TGLMesh* Mesh();
    // Hides or shows the filled area for good (circles fill with a disk of their own).
    void SetMeshVisible(bool value);
    TGLLines* Tail = nullptr;
    // The drawn fraction, 0 to 1.
    double Aminatek = 1.0;
    // During a partial drawing the label shows only beyond this fraction; it is also the
    // label's anchor along the trace.
    double LabK = 0.333;
    // One colour (PenColor), or a gradient from PenColor to EndPenColor along each piece.
    bool singleColor = true;
    TColor EndPenColor = -1;
    bool DrawTail = false;
    // Set by the straight lines when an end moved.
    bool LineChanged = true;
    // The band of the banded adder (set by the curve classes).
    double ATopY = 0;
    double ABottomY = 0;
    // Sample count settings and ranges of the curve classes, kept here for all of them.
    int PointCount = 0;
    bool PointCountAuto = true;
    double xMin = 0, xMax = 5, yMin = 0, yMax = 0;
    QString xMinS, xMaxS;
    int AminateType = 0;

protected:
    // The tail of past shapes: node pairs, each drawn as a segment.
    void CreateTail();
    // The last of this trace's nodes under CurrentDummy: what a part made later follows.
    TGLBaseSceneObject* LastSceneGroup() const;
    // The pipes not made yet take their nodes from the pieces of the line (a straight
    // line keeps them equal) and show by their own flag.
    void PipeNodesSet() { FPipeNodesSet = true; }
    void SetPipesShown(bool value);
    // Makes the pipe group once a pipe with nodes would show in it.
    void MakePipesWhenShown();
    bool PipesMade() const { return FPipeDummy != nullptr; }

private:
    // Shows the hidden-part group when the trace shows and its style wants it.
    void UpdateDotVisibility();
    // Line group, hidden-part group, label and area by Visible and Exists.
    void UpdateShownParts();
    void FillMesh(int n);
    void ClearMesh();
    void MakePipes();
    void MakeMesh();
    // Makes the label as it would be had it been made with the trace.
    void MakeLabel() const;
    // Width, dash pattern and colour of a line piece from the pen.
    void StylePiece(TGLLines& line) const;
    // The pieces that have a line, a hidden-part line and a pipe (made or not).
    std::size_t StyledPieces() const;
    // The pipe of a piece as wide on the screen as the pen (a little wider).
    void SetPipeRadius(std::size_t piece);
    // Per-node colours of a piece: the gradient from PenColor to EndPenColor.
    void PaintGradient(TGLLines& line) const;

    QString FShowShelterLine;
    std::vector<TGLLines*> FLines;
    std::vector<TGLLines*> FDotLines;
    std::vector<TGLPipe*> FPipes;

    TGLDummyCube* FPipeDummy = nullptr;
    TGLDummyCube* FDummyJin = nullptr;
    TGLMesh* FMesh = nullptr;
    // The state of the parts not made yet: the group's and the pipes' visibility, the
    // radius of each pipe, whether the pipes hold the nodes of the pieces.
    bool FPipeGroupShown = true;
    bool FPipesShown = true;
    std::vector<float> FPipeRadii;
    bool FPipeNodesSet = false;
    bool FJinShown = true;
    bool FMeshShown = true;

    mutable TDTextOnObj* FLabObj = nullptr;
    // What the label not made yet was given (it is hidden until made): its font and text,
    // and whether the page was black when the trace was made (the label's pen).
    mutable std::optional<TFont> FLabelFont;
    mutable std::optional<QString> FLabelText;
    bool FLabelOnBlack = false;
};
