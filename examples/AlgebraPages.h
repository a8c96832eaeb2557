#pragma once
// The pages of the algebra tabs ("初中代数", "高中代数三角"): graphs on the number axes,
// points that run along them, the general angle.

class TBuilder;

void BuildParabola(TBuilder& b);
void BuildParabolaPoint(TBuilder& b);
void BuildSine(TBuilder& b);
void BuildSinusoid(TBuilder& b);
void BuildCosine(TBuilder& b);
void BuildTangent(TBuilder& b);
void BuildCotangent(TBuilder& b);
void BuildArcsine(TBuilder& b);
void BuildArccosine(TBuilder& b);
void BuildEllipse(TBuilder& b);
void BuildPositiveAngle(TBuilder& b);
void BuildNegativeAngle(TBuilder& b);
