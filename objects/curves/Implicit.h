#pragma once
// Implicit curves: the curve of an equation F(x, y) = G(x, y) typed as text. The equation
// is rewritten as F - (G) = 0 and sampled on a grid of 51 x 51 points over the curve's x
// range and the visible y range; marching squares find the zero crossings in each cell,
// and the segments are chained so that segments sharing an end point lie next to each
// other. The curve is drawn as one line in segment mode.
//
// A grid value that fails to evaluate or is not finite counts as outside the curve, like
// a value of 0 or more. Page variables named "x" or "y" are never substituted into the
// equation: there the letters are the coordinates.

#include "objects/curves/Curve.h"

#include <QVector3D>

#include <vector>

class TD2Edge : public TD2Curve {
public:
    explicit TD2Edge(TPage* owner, const std::type_info& cls = typeid(TD2Edge));
    // An implicit curve as the curve dialog creates it (range -10 .. 10).
    TD2Edge(TPage* owner, const QString& pExpression);
    const char* ClassName() const override { return "TD2Edge"; }

    void Draw() override;
    // The equation as it is evaluated (its zero form) or a bound names a page variable:
    // "=" separates no names in a formula, so "x^2+y^2=a" is looked at as "x^2+y^2-a".
    bool HasAminateVar() const override;
    void OnProgress(double deltaTime, double newTime) override;
    void Rebuild() override;
    void XMLRead() override;
    void XMLWrite(pugi::xml_node root) override;

    // "F=G" as "F-G", G in parentheses when it holds "+" or "-"; without "=", "-" and the
    // (parenthesised) whole text.
    static QString ToZeroForm(const QString& expression);

    // The steps of a rebuild, apart for measuring: the grid values, the cell segments
    // into DotL, the chaining of DotL into L. False when the range fails to evaluate.
    bool EvaluateGrid();
    void PolygoniseGrid();
    void JoinSegments();

    // Cells per side of the grid used for sampling.
    static constexpr int kCells = 50;
    // Stored and read as it is; the sampling always uses kCells.
    int GridSize = kCells;
    bool isTrace = false;

    // The segments (two nodes each) of the last rebuild: found (DotL, emptied by the
    // chaining) and drawn (L).
    std::vector<QVector3D> DotL;
    std::vector<QVector3D> L;

private:
    struct TGridValue {
        double X = 0, Y = 0, W = 0;
        // Inside the curve: W below 0 (a failed value counts as outside).
        bool Inside = false;
    };
    TGridValue& At(int i, int j) { return FGrid[std::size_t(i) * (kCells + 1) + std::size_t(j)]; }
    // The crossing on the edge between two grid points, always computed from the point
    // with the lower grid index, so neighbouring cells find the same point.
    static QVector3D Insert(const TGridValue& C1, const TGridValue& C2);
    void DrawSegments();

    // The grid of the rebuild under way; let go once its cells are polygonised.
    std::vector<TGridValue> FGrid;
};
