#include "commands/ExamplePages.h"

#include "model/Page.h"
#include "model/SceneViewContext.h"
#include "objects/curves/Axes.h"
#include "objects/curves/Curve.h"
#include "objects/curves/FormulaPanel.h"
#include "objects/panels/Panel.h"
#include "objects/points/Line2P.h"
#include "objects/points/Point.h"
#include "objects/solids/Planes.h"

#include <functional>
#include <map>

namespace {

// A page under construction: objects go straight into the list, as a file reads them.
class TBuilder {
public:
    explicit TBuilder(TPage& page) : P(page) {}

    template <class T>
    T* Add(T* obj)
    {
        P.Add(obj);
        return obj;
    }
    TDPoint* Point(double x, double y, double z, const QString& name)
    {
        auto* p = Add(new TDPoint(&P, x, y, z));
        p->SetText(name);
        return p;
    }
    TDLine2P* Segment(TDPoint* a, TDPoint* b) { return Add(new TDLine2P(&P, a, b)); }
    TDPlaneNPoint* Polygon(const std::vector<TDPoint*>& corners, TColor colour)
    {
        auto* face = Add(new TDPlaneNPoint(&P, corners));
        face->SetBrushColor(colour);
        return face;
    }
    TDText* Text(int left, int top, const QStringList& lines)
    {
        return Add(new TDText(&P, left, top, lines));
    }
    // The number axis system with its three axes.
    void Axes()
    {
        auto* axe = Add(new TDAxe(&P, QStringLiteral("数坐标系")));
        Add(new TD3X(&P, axe));
        Add(new TD3Y(&P, axe));
        Add(new TD3Z(&P, axe));
    }
    // y = expression over min < x < max, with its formula panel.
    TD2Curve* Graph(const QString& expression, const QString& min, const QString& max,
                    TColor colour)
    {
        auto* curve = Add(new TD2Curve(&P, expression));
        curve->funtype = QStringLiteral("直角坐标方程1");
        curve->SelfvarName = QStringLiteral("x");
        curve->xExpression = QStringLiteral("x");
        curve->zExpression = QStringLiteral("0");
        curve->xMinS = min;
        curve->xMaxS = max;
        curve->SetPenColor(colour);
        auto* panel = Add(new TDPanelFormu(&P));
        curve->FunPanel.Reset(panel);
        panel->DCurve.Reset(curve);
        curve->FunPanelReSet();
        curve->Rebuild();
        curve->UpdateDisplayText();
        return curve;
    }
    // The edges (by pairs of corner indexes) and faces of a solid on its corners.
    void Solid(const std::vector<TDPoint*>& v, const std::vector<std::pair<int, int>>& edges,
               const std::vector<std::vector<int>>& faces, TColor colour)
    {
        for (auto [a, b] : edges)
            Segment(v[std::size_t(a)], v[std::size_t(b)]);
        for (const std::vector<int>& f : faces) {
            std::vector<TDPoint*> corners;
            for (int i : f)
                corners.push_back(v[std::size_t(i)]);
            Polygon(corners, colour);
        }
    }

    TPage& P;
};

void Space(TPage& page)
{
    page.D2D3 = 3;
    page.YUp = false;
    page.GridMode = QStringLiteral("Hide");
    // The camera the page is stored with: the 3D view, z up.
    page.View().D2D3Switch(TD2D3ViewMode::vD3zUp);
}

void Plane(TPage& page)
{
    page.D2D3 = 2;
    page.GridMode = QStringLiteral("Show");
}

constexpr TColor kFaceBlue = 0xE0B070;
constexpr TColor kFaceGreen = 0x90D0A0;
constexpr TColor kFaceSand = 0x80C8F0;

// --- the pages

void Cube(TBuilder& b)
{
    Space(b.P);
    const double s = 1.5; // half the edge: the cube sits round the origin
    std::vector<TDPoint*> v{
        b.Point(-s, -s, -s, "A"), b.Point(s, -s, -s, "B"),  b.Point(s, s, -s, "C"),
        b.Point(-s, s, -s, "D"),  b.Point(-s, -s, s, "A1"), b.Point(s, -s, s, "B1"),
        b.Point(s, s, s, "C1"),   b.Point(-s, s, s, "D1"),
    };
    b.Solid(v,
            {{0, 1},
             {1, 2},
             {2, 3},
             {3, 0},
             {4, 5},
             {5, 6},
             {6, 7},
             {7, 4},
             {0, 4},
             {1, 5},
             {2, 6},
             {3, 7}},
            {{0, 1, 2, 3}, {4, 5, 6, 7}, {0, 1, 5, 4}, {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}},
            kFaceBlue);
}

void Tetrahedron(TBuilder& b)
{
    Space(b.P);
    std::vector<TDPoint*> v{b.Point(0, 0, 0, "A"), b.Point(3, 0, 0, "B"), b.Point(1.5, 2.6, 0, "C"),
                            b.Point(1.5, 0.87, 2.45, "D")};
    b.Solid(v, {{0, 1}, {1, 2}, {2, 0}, {0, 3}, {1, 3}, {2, 3}},
            {{0, 1, 2}, {0, 1, 3}, {1, 2, 3}, {2, 0, 3}}, kFaceGreen);
}

void SquarePyramid(TBuilder& b)
{
    Space(b.P);
    std::vector<TDPoint*> v{b.Point(0, 0, 0, "A"), b.Point(3, 0, 0, "B"), b.Point(3, 3, 0, "C"),
                            b.Point(0, 3, 0, "D"), b.Point(1.5, 1.5, 3, "P")};
    b.Solid(v, {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {0, 4}, {1, 4}, {2, 4}, {3, 4}},
            {{0, 1, 2, 3}, {0, 1, 4}, {1, 2, 4}, {2, 3, 4}, {3, 0, 4}}, kFaceSand);
}

void Frustum(TBuilder& b)
{
    Space(b.P);
    std::vector<TDPoint*> v{
        b.Point(0, 0, 0, "A"),    b.Point(4, 0, 0, "B"),    b.Point(4, 4, 0, "C"),
        b.Point(0, 4, 0, "D"),    b.Point(1, 1, 2.5, "A1"), b.Point(3, 1, 2.5, "B1"),
        b.Point(3, 3, 2.5, "C1"), b.Point(1, 3, 2.5, "D1"),
    };
    b.Solid(v,
            {{0, 1},
             {1, 2},
             {2, 3},
             {3, 0},
             {4, 5},
             {5, 6},
             {6, 7},
             {7, 4},
             {0, 4},
             {1, 5},
             {2, 6},
             {3, 7}},
            {{0, 1, 2, 3}, {0, 1, 5, 4}, {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}}, kFaceSand);
}

// A graph with its formula panel on the number axes, and a line of explanation.
std::function<void(TBuilder&)> FunctionPage(QString expression, QString min, QString max,
                                            QStringList note)
{
    return [=](TBuilder& b) {
        Plane(b.P);
        b.Axes();
        b.Graph(expression, min, max, 0xC00000);
        b.Text(20, 80, note);
    };
}

struct TPageRecipe {
    const char* Tab;
    const char* Name;
    std::function<void(TBuilder&)> Build;
};

const std::vector<TPageRecipe>& Recipes()
{
    static const std::vector<TPageRecipe> recipes{
        {"初中代数", "抛物线",
         [](TBuilder& b) {
             Plane(b.P);
             b.Axes();
             b.Graph(QStringLiteral("x^2-2x-3"), QStringLiteral("-3"), QStringLiteral("5"),
                     0xC00000);
         }},
        {"高中代数三角", "正切曲线",
         FunctionPage("tan(x)", "-4.66", "4.66",
                      {"正切函数 y=tan x", "周期 π，在 x=π/2+kπ 处无定义"})},
        {"高中代数三角", "余切曲线",
         FunctionPage("cot(x)", "0.05", "6.23", {"余切函数 y=cot x", "周期 π，在 x=kπ 处无定义"})},
        {"高中代数三角", "反正弦曲线",
         FunctionPage("arcsin(x)", "-1", "1", {"反正弦函数 y=arcsin x", "定义域 [-1,1]"})},
        {"高中代数三角", "反余弦曲线",
         FunctionPage("arccos(x)", "-1", "1", {"反余弦函数 y=arccos x", "定义域 [-1,1]"})},
        {"高中几何", "正方体", Cube},
        {"组件", "四棱锥", SquarePyramid},
        {"组件", "四面体", Tetrahedron},
        {"组件", "四棱台", Frustum},
    };
    return recipes;
}

QByteArray Build(const TPageRecipe& recipe)
{
    TSceneViewContext view;
    TPage page(&view);
    view.SetPage(&page);
    TBuilder builder(page);
    recipe.Build(builder);
    page.UpdateProperty();
    page.Draw();
    QByteArray text = page.SavePageToString();
    page.DeleteALL();
    view.SetPage(nullptr);
    return text;
}

} // namespace

const std::vector<TExampleTab>& ExampleTabs()
{
    static const std::vector<TExampleTab> tabs = [] {
        std::vector<TExampleTab> t;
        for (const char* caption :
             {"初中代数", "初中几何", "高中代数三角", "高中几何", "其它", "组件"})
            t.push_back({QString::fromUtf8(caption),
                         QString::fromUtf8(qstrcmp(caption, "组件") == 0 ? "组件" : "例子"),
                         {}});
        for (const TPageRecipe& r : Recipes())
            for (TExampleTab& tab : t)
                if (tab.Caption == QString::fromUtf8(r.Tab))
                    tab.Pages << QString::fromUtf8(r.Name);
        return t;
    }();
    return tabs;
}

QByteArray ExamplePageText(const QString& tab, const QString& name)
{
    static std::map<std::pair<QString, QString>, QByteArray> built;
    const auto key = std::make_pair(tab, name);
    if (const auto it = built.find(key); it != built.end())
        return it->second;
    for (const TPageRecipe& r : Recipes())
        if (tab == QString::fromUtf8(r.Tab) && name == QString::fromUtf8(r.Name))
            return built[key] = Build(r);
    return {};
}
