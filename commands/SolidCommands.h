#pragma once
// The commands that build planes, polygons and solids: planes from the selected points and
// lines, regular n-gons about the origin, a square plane and a tetrahedron, the ready-made
// figures inserted from the built-in page templates, and the primitive solids. They sit in
// the menu "作图" ("创建平面", "实体对象", "填充平面"), on the tool button "填充平面" and in
// the drop-down menu of the tool button "多边形和立体" ("平面对象", "空间构造对象",
// "实体对象").
//
// A command that switches the page to 3D uses the full view-mode switch, so the axes and
// the grid follow. The figures of several objects record one snapshot; a template is read
// with snapshots suspended and recorded as one snapshot, so one undo takes it away.

#include "commands/CommandRow.h"

#include <QString>

class TPage;

// "作图" → "创建平面".
const TCommandRows& PlaneMenuRows();
// "实体对象" of the solid tool button's menu, and the same items of the menu "作图".
const TCommandRows& SolidMenuRows();
const TCommandRows& ConstructionSolidRows();
// "平面对象": the regular polygons.
const TCommandRows& PolygonMenuRows();
// "空间构造对象": the square plane, the tetrahedron and the templates.
const TCommandRows& SpaceFigureMenuRows();
// "填充平面" of the menu "作图" (the tool button runs the same command).
const TCommandRow& FillFaceRow();

// --- planes
// A polygon plane through the selected points (three or more) in selection order.
void FillFaceBtnClick(TCommandContext& context);
// Through a line and a point off it (at least kPointOffLine away).
void N13Click(TCommandContext& context);
constexpr double kPointOffLine = 0.001;
// Through a point, perpendicular to a line.
void N19Click(TCommandContext& context);
// Through two parallel or intersecting lines.
void N66Click(TCommandContext& context);

// --- polygons
// The regular n-gon of circumradius r about the origin, in the drawing plane: free points
// and the segments round it; one snapshot "添加" + n + "多边形".
void AddnShape(TCommandContext& context, int n, float r);
// "正n边形": asks for the side count and the radius; a count outside 3 .. kMaxPolygonSides
// is refused, and either box cancelled builds nothing.
void n27Click(TCommandContext& context);
constexpr int kMinPolygonSides = 3;
constexpr int kMaxPolygonSides = 1000;

// --- figures
void PlaneNClick(TCommandContext& context);
void FourFaceBulkClick(TCommandContext& context);

// The built-in page templates, each a page text compiled into the program.
enum class TSolidTemplate {
    Cube,        // "正方体" (read with its own view)
    Pyramid,     // "四棱锥"
    Frustum,     // "棱台"
    Cylinder,    // "圆柱"
    Cone,        // "圆锥"
    ConeFrustum, // "圆台"
    Ball,        // "球体"
};
// The menu caption of a template.
QString TemplateCaption(TSolidTemplate which);
// The resource of a template in an orientation (the cube and the ball have one for both).
QString TemplateResource(TSolidTemplate which, bool yUp);
// Appends the template for the page's orientation to the page: one snapshot "添加" +
// the caption; the page goes to 3D (the cube's own view for the cube).
void InsertTemplate(TCommandContext& context, TSolidTemplate which);

// --- primitive solids, with their defaults; the page goes to 3D first
void SolidCubeNClick(TCommandContext& context);
void SolidLengZhuiNClick(TCommandContext& context);
void SolidYuanZhuNClick(TCommandContext& context);
void SolidYuanZhuiNClick(TCommandContext& context);
void SolidYuanTaiNClick(TCommandContext& context);
void SolidKongXingYuanZhuNClick(TCommandContext& context);
void SolidQiuNClick(TCommandContext& context);
void Solid12FaceNClick(TCommandContext& context);
void Solid20FaceNClick(TCommandContext& context);

// The page in 3D through the full view-mode switch (the page's own up axis); nothing when
// it is 3D already.
void SwitchTo3D(TCommandContext& context);
