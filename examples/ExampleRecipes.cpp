/*
 * Implements the builder helpers that recipes call, the table of tabs and recipes, and the
 * function that turns one recipe into packed page text. Each TBuilder helper creates objects on P,
 * passes each one through Add, which appends it to the page's list, and sets its properties.
 * Graph, Solid and Revolution add several linked objects in one call. BuildExamplePage runs a
 * recipe on a scratch view and page, does a property and draw pass, then reads and writes the text
 * back until it stops changing.
 */
#include "examples/ExampleRecipes.h"

#include "examples/AlgebraPages.h"
#include "examples/GeometryPages.h"
#include "examples/LessonPages2D.h"
#include "examples/LessonPages3D.h"
#include "examples/OtherPages.h"
#include "examples/SolidPages.h"
#include "model/Page.h"
#include "model/SceneViewContext.h"
#include "objects/animation/Aminate.h"
#include "objects/animation/AminateCtrl.h"
#include "objects/animation/Button.h"
#include "objects/constructions/ConstructedPoints.h"
#include "objects/constructions/SpacePoints.h"
#include "objects/curves/Axes.h"
#include "objects/curves/Curve.h"
#include "objects/curves/FormulaPanel.h"
#include "objects/panels/Panel.h"
#include "objects/points/Line2P.h"
#include "objects/points/Point.h"
#include "objects/solids/Planes.h"
#include "objects/solids/Revolution.h"

#include <algorithm>

// --- the builder

TDPoint* TBuilder::Point(double x, double y, double z, const QString& name)
{
    auto* p = Add(new TDPoint(&P, x, y, z));
    p->SetText(name);
    return p;
}

TDLine2P* TBuilder::Segment(TDPoint* a, TDPoint* b)
{
    return Add(new TDLine2P(&P, a, b));
}

TDPlaneNPoint* TBuilder::Polygon(const std::vector<TDPoint*>& corners, TColor colour)
{
    auto* face = Add(new TDPlaneNPoint(&P, corners));
    face->SetBrushColor(colour);
    return face;
}

TDText* TBuilder::Text(int left, int top, const QStringList& lines)
{
    return Add(new TDText(&P, left, top, lines));
}

std::pair<TD3X*, TD3Y*> TBuilder::Axes()
{
    auto* axe = Add(new TDAxe(&P, QStringLiteral("数坐标系")));
    auto* x = Add(new TD3X(&P, axe));
    auto* y = Add(new TD3Y(&P, axe));
    Add(new TD3Z(&P, axe));
    return {x, y};
}

void TBuilder::AxisEnds(TD3X* axis, double from, double to)
{
    TVector4f a(0, 0, 0, 0), b(0, 0, 0, 0);
    // Only a TD3Y takes its ends along y (index 1); any other axis takes them along x (index 0).
    // For example, AxisEnds(x, -2.7, 6.7) gives the ends (-2.7, 0, 0, 0) and (6.7, 0, 0, 0).
    const int along = dynamic_cast<TD3Y*>(axis) ? 1 : 0;
    a[along] = float(from);
    b[along] = float(to);
    axis->SetAxisVa(a);
    axis->SetAxisVb(b);
    axis->CreateLabel(true);
}

TDText* TBuilder::SmallText(int left, int top, const QStringList& lines, int size)
{
    TDText* text = Text(left, top, lines);
    TFont font = text->GetFont();
    font.Size = size;
    text->SetFont(font);
    // The size follows the font the second time.
    text->UpdateProperty();
    text->UpdateProperty();
    return text;
}

TD2Curve* TBuilder::Graph(const QString& expression, const QString& min, const QString& max,
                          TColor colour)
{
    auto* curve = Add(new TD2Curve(&P, expression));
    // The curve runs over the variable x with x = x and z = 0, so the given expression is the y of
    // each point. min and max stay strings, so they may be formulas.
    curve->funtype = QStringLiteral("直角坐标方程1");
    curve->SelfvarName = QStringLiteral("x");
    curve->xExpression = QStringLiteral("x");
    curve->zExpression = QStringLiteral("0");
    curve->xMinS = min;
    curve->xMaxS = max;
    curve->SetPenColor(colour);
    // The curve and its formula panel refer to each other. Both references are in place before
    // FunPanelReSet, Rebuild and UpdateDisplayText run on the curve.
    auto* panel = Add(new TDPanelFormu(&P));
    curve->FunPanel.Reset(panel);
    panel->DCurve.Reset(curve);
    curve->FunPanelReSet();
    curve->Rebuild();
    curve->UpdateDisplayText();
    return curve;
}

void TBuilder::Solid(const std::vector<TDPoint*>& v, const std::vector<std::pair<int, int>>& edges,
                     const std::vector<std::vector<int>>& faces, TColor colour)
{
    // Every index in edges and faces must lie within v. Each pair gives one segment and each index
    // list gives one polygon, all in the same colour. For example, the box of 8 corners with 12
    // edges and 6 faces adds 12 segments and 6 polygons.
    for (auto [a, b] : edges)
        Segment(v[std::size_t(a)], v[std::size_t(b)]);
    for (const std::vector<int>& f : faces) {
        std::vector<TDPoint*> corners;
        for (int i : f)
            corners.push_back(v[std::size_t(i)]);
        Polygon(corners, colour);
    }
}

TDAminateCtrl* TBuilder::Controller()
{
    auto* ctrl = Add(new TDAminateCtrl(&P));
    ctrl->LoopMode = TDAminateCtrl::BackAndForth;
    return ctrl;
}

TDAminateRotate* TBuilder::Rotation(TDAminateCtrl* ctrl, const std::vector<TShapeObj*>& objects,
                                    TShapeObj* axis, double angle)
{
    // The run is tied to its controller, objects and axis before Add puts it into the page.
    auto* run = new TDAminateRotate(&P);
    run->AminateCtrl.Reset(ctrl);
    run->AminateObj.assign(objects.begin(), objects.end());
    run->SetAxis(axis);
    run->MaxAng = angle;
    return Add(run);
}

TDAminateTrace* TBuilder::TraceRun(TDAminateCtrl* ctrl, TDPoint* point, TDTrace* path)
{
    auto* run = new TDAminateTrace(&P, path);
    run->AminateCtrl.Reset(ctrl);
    run->SetPoint(point);
    return Add(run);
}

TDVar* TBuilder::Var(TDAminateCtrl* ctrl, const QString& name, double min, double max)
{
    auto* var = new TDVar(&P, ctrl, name);
    var->MinValue = min;
    var->MaxValue = max;
    // The t bounds 0 and 1 give the variable the controller's whole range, over which it runs from
    // min to max.
    var->tMinValue = 0;
    var->tMaxValue = 1;
    return Add(var);
}

TDRotateCubeByPoints* TBuilder::Revolution(const std::vector<TDPoint*>& profile, TDLine2P* axis,
                                           const std::vector<TDPoint*>& circled, TColor colour)
{
    // The profile reaches the solid as the page's string of its points joined by "-". Each circled
    // point then gets its own circle object tied to the solid.
    auto* solid =
        Add(new TDRotateCubeByPoints(&P, P.PointArrayToString(profile, QStringLiteral("-"))));
    solid->Axis.Reset(axis);
    solid->SetBrushColor(colour);
    for (TDPoint* p : circled)
        Add(new TDCircleRotate(&P, p, solid));
    return solid;
}

TDPointCaculate* TBuilder::Moving(const QString& x, const QString& y, const QString& name)
{
    auto* p = Add(new TDPointCaculate(&P, x, y, QStringLiteral("0")));
    p->AbsoluteXYZ = true;
    p->SetText(name);
    return p;
}

TDPointCaculate* TBuilder::Moving3(const QString& x, const QString& y, const QString& z,
                                   const QString& name)
{
    auto* p = Add(new TDPointCaculate(&P, x, y, z));
    p->AbsoluteXYZ = true;
    p->SetText(name);
    return p;
}

TDButtonValue* TBuilder::ValueButton(TShapeObj* target, double value, const QString& caption,
                                     int left, int top)
{
    auto* button = Add(new TDButtonValue(&P));
    button->SetButtonCtrl(target);
    button->Value = value;
    button->SetDisplayText(caption);
    button->SetLeft(left);
    button->SetTop(top);
    return button;
}

int TBuilder::Column(int left, int top, const std::vector<TDPanel*>& panels)
{
    // Each panel stands kPanelGap below the bottom of the one before it. For example, with panels
    // 40 and 30 high and top 20, they stand at 20 and 68, and the function answers 98 + 8 = 106.
    for (TDPanel* panel : panels) {
        panel->SetLeft(left);
        panel->SetTop(top);
        top = Bottom(*panel) + kPanelGap;
    }
    return top;
}

int TBuilder::Bottom(TDPanel& panel)
{
    // Readings take their size when they are drawn.
    panel.Draw();
    panel.UpdateProperty();
    int bottom = panel.Top() + panel.Height;
    // A controller's bottom is the lowest of its own and those of its visible bound animations.
    // Hidden runs take no room.
    if (auto* ctrl = dynamic_cast<TDAminateCtrl*>(&panel))
        for (TDAminate* run : ctrl->BoundAnimations())
            if (run->Visible()) {
                run->UpdateProperty();
                bottom = std::max(bottom, run->Top() + run->Height);
            }
    return bottom;
}

void MoveName(TDPoint* point, float dx, float dy, float dz)
{
    // The offset adds to the current LabPos, so repeated calls add up.
    point->LabPos += TVector4f(dx, dy, dz, 0);
}

void SetFontSize(TDPanel* panel, int size)
{
    TFont font = panel->GetFont();
    font.Size = size;
    panel->SetFont(font);
}

void Space(TPage& page)
{
    page.D2D3 = 3;
    page.YUp = false;
    // The camera the page is stored with: the 3D view, z up. The switch shows the grid,
    // which the solid lessons leave out.
    page.View().D2D3Switch(TD2D3ViewMode::vD3zUp);
    page.GridMode = QStringLiteral("Hide");
}

void Plane(TPage& page)
{
    page.D2D3 = 2;
    page.GridMode = QStringLiteral("Show");
}

// --- the table

const std::vector<const char*>& ExampleTabCaptions()
{
    // This order is the order of the tabs in index.json, whatever order the recipes come in.
    static const std::vector<const char*> captions{"初中代数", "初中几何", "高中代数三角",
                                                   "高中几何", "其它",     "组件"};
    return captions;
}

const std::vector<TPageRecipe>& Recipes()
{
    // Every Tab here must be one of ExampleTabCaptions(), and a Name may appear only once within a
    // tab. The same name may stand under two different tabs, as the parabola pages do. Within a
    // tab, pages keep this list's order.
    static const std::vector<TPageRecipe> recipes{
        {"初中代数", "抛物线", BuildParabola},
        {"初中代数", "完全平方公式", BuildSquareOfSum},

        {"初中几何", "圆的切线", BuildCircleTangents},
        {"初中几何", "长方形翻转", BuildRollingRectangle},
        {"初中几何", "线动成面", BuildLineSweepsPlane},
        {"初中几何", "面动成体", BuildPlaneSweepsSolid},

        {"高中代数三角", "抛物线", BuildParabolaPoint},
        {"高中代数三角", "正弦曲线", BuildSine},
        {"高中代数三角", "正弦型函数", BuildSinusoid},
        {"高中代数三角", "余弦曲线", BuildCosine},
        {"高中代数三角", "正切曲线", BuildTangent},
        {"高中代数三角", "余切曲线", BuildCotangent},
        {"高中代数三角", "反正弦曲线", BuildArcsine},
        {"高中代数三角", "反余弦曲线", BuildArccosine},
        {"高中代数三角", "区间，不等式", BuildIntervals},
        {"高中代数三角", "椭圆", BuildEllipse},
        {"高中代数三角", "轴对称", BuildAxisSymmetry},
        {"高中代数三角", "角概念推广(正角)", BuildPositiveAngle},
        {"高中代数三角", "角概念推广(负角)", BuildNegativeAngle},

        {"高中几何", "正方体", BuildCube},
        {"高中几何", "圆环的形成", BuildTorusLesson},
        {"高中几何", "球体的形成", BuildSphereLesson},
        {"高中几何", "圆柱的形成", BuildCylinderLesson},
        {"高中几何", "圆锥的形成", BuildConeLesson},
        {"高中几何", "圆台的形成", BuildConeFrustumLesson},
        {"高中几何", "曲线旋转", BuildCurveRevolutionLesson},
        {"高中几何", "正方体侧面展开", BuildCubeNet},
        {"高中几何", "正方体侧面展开(分时动画)", BuildCubeNetInTurns},
        {"高中几何", "棱锥与棱台的关系", BuildPyramidAndFrustum},
        {"高中几何", "半球的体积", BuildHemisphereVolume},
        {"高中几何", "三垂线线定理", BuildThreePerpendiculars},
        {"高中几何", "斜棱柱的体积(平移动画)", BuildObliquePrismVolume},

        {"其它", "积分区域", BuildIntegralRegion},
        {"其它", "活塞运动", BuildPiston},
        {"其它", "弹簧振子", BuildSpringOscillator},
        {"其它", "单摆", BuildPendulum},

        {"组件", "圆锥", BuildCone},
        {"组件", "圆柱", BuildCylinder},
        {"组件", "圆台", BuildConeFrustum},
        {"组件", "圆管", BuildTube},
        {"组件", "四棱锥", BuildSquarePyramid},
        {"组件", "四面体", BuildTetrahedron},
        {"组件", "四棱台", BuildFrustum},
        {"组件", "球体", BuildSphere},
    };
    return recipes;
}

// How often a built page is read and written again at most before it must write what it read.
constexpr int kSettleRounds = 4;

QByteArray BuildExamplePage(const TPageRecipe& recipe)
{
    // The view and the page live only for this call. The page is attached to the view before the
    // recipe runs, so that builder calls such as View() and focal length changes reach it.
    TSceneViewContext view;
    TPage page(&view);
    view.SetPage(&page);
    TBuilder builder(page);
    recipe.Build(builder);
    // The property and draw pass come before the first save, so that the sizes set while drawing
    // (readings, panels) go into the text.
    page.UpdateProperty();
    page.Draw();
    QByteArray text = page.SavePageToString();
    // The page ships as the program writes it once it has read it: a recipe builds at the
    // default scale and may set the page's focal length last, so values that follow the
    // scale (a picture bound to a point, panels placed from the figure) settle on the first
    // reading. Read and written again until nothing changes, the example opened and saved
    // unchanged gives the same bytes.
    for (int round = 0; round < kSettleRounds; ++round) {
        // The list is emptied before each load so that the page holds only what the text
        // describes.
        page.DeleteALL();
        page.LoadPagefromString(text, true, true);
        QByteArray again = page.SavePageToString();
        // Worked case: the first resave gives t1 different from t0, the next gives t2 different
        // from t1, and the one after gives t2 again, so the loop stops and t2 ships. If the text
        // still differs after the fourth resave, it is cleared, and the generator then stops with
        // "gave no text".
        if (again == text)
            break;
        text = std::move(again);
        if (round + 1 == kSettleRounds)
            text.clear();
    }
    // This frees the objects of the last load. The view then lets go of the page before the page,
    // declared after it, is destroyed first.
    page.DeleteALL();
    view.SetPage(nullptr);
    return text;
}
