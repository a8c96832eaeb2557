#pragma once
// The pages of the solid-geometry tab ("高中几何") and the ready-made solids of the
// components tab ("组件"): polyhedra on their corners and solids of revolution, the
// lessons with a controller that grows them.

class TBuilder;

// "高中几何"
void BuildCube(TBuilder& b);
void BuildTorusLesson(TBuilder& b);
void BuildSphereLesson(TBuilder& b);
void BuildCylinderLesson(TBuilder& b);
void BuildConeLesson(TBuilder& b);
void BuildConeFrustumLesson(TBuilder& b);
void BuildCurveRevolutionLesson(TBuilder& b);

// "组件"
void BuildCone(TBuilder& b);
void BuildCylinder(TBuilder& b);
void BuildConeFrustum(TBuilder& b);
void BuildTube(TBuilder& b);
void BuildSquarePyramid(TBuilder& b);
void BuildTetrahedron(TBuilder& b);
void BuildFrustum(TBuilder& b);
void BuildSphere(TBuilder& b);
