#pragma once
// The solid-geometry lessons of the "高中几何" tab whose figures move: the net of a cube
// unfolding (all faces at once, and face by face), the frustum cut from a pyramid, the
// volume of a hemisphere by equal sections, the theorem of the three perpendiculars and
// the volume of an oblique prism by moving a piece of it.

class TBuilder;

void BuildCubeNet(TBuilder& b);
void BuildCubeNetInTurns(TBuilder& b);
void BuildPyramidAndFrustum(TBuilder& b);
void BuildHemisphereVolume(TBuilder& b);
void BuildThreePerpendiculars(TBuilder& b);
void BuildObliquePrismVolume(TBuilder& b);
