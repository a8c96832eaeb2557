#include "objects/curves/Implicit.h"

#include "formula/Formula.h"
#include "formula/Substitution.h"
#include "model/Page.h"
#include "model/ViewContext.h"
#include "objects/panels/Caculate.h"
#include "objects/panels/Measure.h"
#include "objects/points/TextOnObj.h"
#include "scene/GLLines.h"

#include <QHash>

#include <cmath>
#include <cstring>
#include <numbers>

namespace {

const QString kMarkX = QStringLiteral("@x");
const QString kMarkY = QStringLiteral("@y");
// Crossing points closer than this are the same point.
constexpr double kSamePoint = 1e-6;

// Marching squares, by the cell index (bit k set: corner k inside): the pairs of edges
// whose crossings form a segment; edge k joins corner k to corner (k + 1) mod 4. The
// saddles 5 and 10 are resolved by fixed pairs.
struct TCellSegments {
    int Count;
    int Edges[2][2];
};
constexpr TCellSegments kSegments[16] = {
    {0, {}},       {1, {{0, 3}}},         {1, {{0, 1}}},         {1, {{1, 3}}},
    {1, {{1, 2}}}, {2, {{0, 1}, {2, 3}}}, {1, {{0, 2}}},         {1, {{2, 3}}},
    {1, {{2, 3}}}, {1, {{0, 2}}},         {2, {{0, 3}, {1, 2}}}, {1, {{1, 2}}},
    {1, {{1, 3}}}, {1, {{0, 1}}},         {1, {{0, 3}}},         {0, {}},
};

// An end point as a hash key: its exact single-precision coordinates.
quint64 Key(const QVector3D& p)
{
    quint32 x = 0, y = 0;
    const float fx = p.x() == 0.0f ? 0.0f : p.x(); // -0 and 0 are one point
    const float fy = p.y() == 0.0f ? 0.0f : p.y();
    std::memcpy(&x, &fx, sizeof x);
    std::memcpy(&y, &fy, sizeof y);
    return (quint64(x) << 32) | y;
}

} // namespace

TD2Edge::TD2Edge(TPage* owner, const std::type_info& cls) : TD2Curve(owner, cls)
{
    SetText(QStringLiteral("隐函数曲线"));
}

TD2Edge::TD2Edge(TPage* owner, const QString& pExpression) : TD2Edge(owner)
{
    Expression = pExpression;
    DefaultPointCount = 1000;
    xMaxS = QStringLiteral("10");
    xMinS = QStringLiteral("-10");
    AreaN = 50;
    ShowArea = false;
}

QString TD2Edge::ToZeroForm(const QString& expression)
{
    const qsizetype eq = expression.indexOf(QLatin1Char('='));
    const QString left = eq < 0 ? QString() : expression.left(eq);
    QString right = eq < 0 ? expression : expression.mid(eq + 1);
    if (right.contains(QLatin1Char('-')) || right.contains(QLatin1Char('+')) || eq < 0)
        right = QLatin1Char('(') + right + QLatin1Char(')');
    return left + QLatin1Char('-') + right;
}

void TD2Edge::Draw()
{
    if (hasVarInExpression)
        UpdateProperty();
    else if (ViewChanged())
        Rebuild();
    DrawLabel();
}

bool TD2Edge::HasAminateVar() const
{
    const TPage& page = *Owner();
    for (const QString& text : {ToZeroForm(Expression), xMinS, xMaxS})
        if (TDCaculate::HasAminateVar(page, text))
            return true;
    return false;
}

void TD2Edge::OnProgress(double, double)
{
    if (hasVarInExpression || ViewChanged())
        Rebuild();
}

void TD2Edge::Rebuild()
{
    StampView();
    if (!EvaluateGrid())
        return;
    PolygoniseGrid();
    // The grid is needed again only by the next rebuild, which computes it anew: a page
    // of many curves keeps none.
    std::vector<TGridValue>().swap(FGrid);
    JoinSegments();
    DrawSegments();
}

bool TD2Edge::EvaluateGrid()
{
    const TPage& page = *Owner();
    double lo = 0, hi = 0;
    if (!TDCaculate::CaculateALLParam(page, xMinS, lo) ||
        !TDCaculate::CaculateALLParam(page, xMaxS, hi))
        return false;
    xMin = lo;
    xMax = hi;
    // The curve's own x and y stay; a calculated value is taken as it was last computed.
    static const QString ownNames[] = {QStringLiteral("x"), QStringLiteral("y")};
    CaculatedExpressY = TDCaculate::CaculateALLParamStr(page, ToZeroForm(Expression), ownNames);
    const QString marked = TFormulaText::SubstituteVariables(
        CaculatedExpressY, {{QStringLiteral("x"), kMarkX}, {QStringLiteral("y"), kMarkY}});

    double yMin = 0, yMax = 0;
    if (Owner()->is3D()) {
        // The 3D views are not centred on the plane: take the square of the x range.
        yMin = xMin;
        yMax = xMax;
    } else {
        yMin = View().EdgeBottomY();
        yMax = View().EdgeTopY();
    }
    const double dx = (xMax - xMin) / kCells;
    const double dy = (yMax - yMin) / kCells;
    FGrid.assign(std::size_t(kCells + 1) * (kCells + 1), TGridValue{});
    for (int i = 0; i <= kCells; ++i) {
        const double X = xMin + i * dx;
        // The column's formula is read once for its y values, not once per grid point.
        TCompiledFormula atY = TCompiledFormula::ForPlaceholder(
            TFormulaText::CaculateParamStrNoCheck(marked, kMarkX, X), kMarkY);
        for (int j = 0; j <= kCells; ++j) {
            TGridValue& g = At(i, j);
            g.X = X;
            g.Y = yMin + j * dy;
            double w = 0;
            const bool ok = atY.Evaluate(g.Y, w) && std::isfinite(w);
            g.W = ok ? w : 0;
            g.Inside = ok && w < 0;
        }
    }
    return true;
}

QVector3D TD2Edge::Insert(const TGridValue& C1, const TGridValue& C2)
{
    const QVector3D p1(float(C1.X), float(C1.Y), 0);
    if (std::fabs(C1.W - C2.W) < kSamePoint)
        return p1;
    const float t = std::round(float(C1.W / (C1.W - C2.W)) * 100.0f) / 100.0f;
    const QVector3D p2(float(C2.X), float(C2.Y), 0);
    return p1 + t * (p2 - p1);
}

void TD2Edge::PolygoniseGrid()
{
    DotL.clear();
    for (int g = 0; g < kCells; ++g)
        for (int i = 0; i < kCells; ++i) {
            const TGridValue* corner[4] = {&At(g, i), &At(g + 1, i), &At(g + 1, i + 1),
                                           &At(g, i + 1)};
            int index = 0;
            for (int k = 0; k < 4; ++k)
                index |= corner[k]->Inside ? 1 << k : 0;
            const TCellSegments& cell = kSegments[index];
            for (int s = 0; s < cell.Count; ++s) {
                QVector3D ends[2];
                for (int k = 0; k < 2; ++k) {
                    // Edges 0 and 1 run up the grid index, edges 2 and 3 down it.
                    const int e = cell.Edges[s][k];
                    const TGridValue& a = *corner[e];
                    const TGridValue& b = *corner[(e + 1) % 4];
                    ends[k] = e < 2 ? Insert(a, b) : Insert(b, a);
                }
                // Both crossings at a grid point where the function is 0: nothing to draw,
                // and a point would only split the chain there.
                if (ends[0] == ends[1])
                    continue;
                DotL.push_back(ends[0]);
                DotL.push_back(ends[1]);
            }
        }
}

void TD2Edge::JoinSegments()
{
    L.clear();
    const std::size_t count = DotL.size() / 2;
    L.reserve(count * 2);
    // The segments at each end point.
    QHash<quint64, std::vector<std::size_t>> at;
    at.reserve(qsizetype(count * 2));
    for (std::size_t s = 0; s < count; ++s) {
        at[Key(DotL[2 * s])].push_back(s);
        at[Key(DotL[2 * s + 1])].push_back(s);
    }
    std::vector<bool> used(count, false);
    // The unused segment other than s at point p, or count.
    const auto next = [&](const QVector3D& p) {
        const auto it = at.constFind(Key(p));
        if (it != at.cend())
            for (std::size_t s : *it)
                if (!used[s])
                    return s;
        return count;
    };
    std::vector<std::pair<QVector3D, QVector3D>> backwards;
    for (std::size_t first = 0; first < count; ++first) {
        if (used[first])
            continue;
        used[first] = true;
        const QVector3D start = DotL[2 * first];
        QVector3D end = DotL[2 * first + 1];
        // Behind the end, then in front of the start; a closed chain ends where it began.
        std::vector<std::pair<QVector3D, QVector3D>> ahead{{start, end}};
        for (std::size_t s = next(end); s < count; s = next(end)) {
            used[s] = true;
            const bool forward = Key(DotL[2 * s]) == Key(end);
            const QVector3D other = forward ? DotL[2 * s + 1] : DotL[2 * s];
            ahead.emplace_back(end, other);
            end = other;
        }
        backwards.clear();
        QVector3D head = start;
        for (std::size_t s = next(head); s < count; s = next(head)) {
            used[s] = true;
            const bool forward = Key(DotL[2 * s + 1]) == Key(head);
            const QVector3D other = forward ? DotL[2 * s] : DotL[2 * s + 1];
            backwards.emplace_back(other, head);
            head = other;
        }
        for (auto it = backwards.rbegin(); it != backwards.rend(); ++it) {
            L.push_back(it->first);
            L.push_back(it->second);
        }
        for (const auto& [a, b] : ahead) {
            L.push_back(a);
            L.push_back(b);
        }
    }
    DotL.clear();
}

void TD2Edge::DrawSegments()
{
    ClearLines(true, true, true);
    pv.clear();
    TGLLines* line = CreateNewLine(0);
    line->SetSplineMode(TGLLineSplineMode::Segments);
    std::vector<TGLLinesNode> nodes;
    nodes.reserve(L.size());
    for (const QVector3D& p : L) {
        TGLLinesNode node;
        node.Position = p;
        nodes.push_back(node);
    }
    line->SetNodes(std::move(nodes));
    ReSetLineColorWidth();
    DrawLabel();
}

// --- stored form

void TD2Edge::XMLWrite(pugi::xml_node root)
{
    TD2Curve::XMLWrite(root);
    WriteBool(QStringLiteral("isTrace"), isTrace, false);
    WriteInteger(QStringLiteral("GridSize"), GridSize);
}

void TD2Edge::XMLRead()
{
    TD2Curve::XMLRead();
    isTrace = ReadBool(QStringLiteral("isTrace"), false);
    GridSize = ReadInteger(QStringLiteral("GridSize"), kCells);
}
