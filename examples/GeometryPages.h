#pragma once
// The pages of the lower-school geometry tab ("初中几何"): the tangents of a circle, a
// segment sweeping a rectangle and a square sweeping a box.

class TBuilder;

void BuildCircleTangents(TBuilder& b);
void BuildLineSweepsPlane(TBuilder& b);
void BuildPlaneSweepsSolid(TBuilder& b);
