#pragma once
// The copies the transformation dialogs make: rotated and scaled images about a centre
// point or an axis line, translated copies that follow their sources, and free
// translated copies. The move and rotation dialogs collect the parameters, suspend the
// snapshots and record the undo step; these operations only copy, each in one pass that
// first clears the copy references of the page's points (TPage::ClearCloneObjRefer), so a
// point shared by several copied objects is copied once per pass.

#include <vector>

class TPage;
class TShapeObj;

// The rotated and scaled image of a point or a two-point segment about a centre point or
// an axis line, added to the page: a point that already has such an image (same angle
// and factor) is not copied again, the centre is its own image, and a segment is made
// between the images of its ends. Null for anything else.
TShapeObj* AddD2RotateObj(TPage& page, TShapeObj* Sourse, TShapeObj* ACenter, double Ang, double k);

// Copies 1 .. count of every selected object (in selection order, as selected when the
// pass begins) at the angles j × ang and the factor k, about centre (a point or a line).
// The centre itself is skipped. About a point, the page's marked centre and whatever is no
// point, centre-radius circle or two-point segment are skipped; about a line, only points
// and two-point segments are taken, and a point lying on the line (one of the line's own
// points, or a point built on the line) is skipped, since its image would be itself.
// Answers how many objects were added; none without a centre on the page.
int AddRotatedCopies(TPage& page, TShapeObj* centre, float ang, float k, int count);

// Copies that follow the objects (in the given order) of the points, two-point circles,
// two-point segments and polygons among them, moved by (dx, dy, dz), or by vectorA (a
// line, or the start point with vectorB the end point) when that is set; with connect a
// point's copy is joined to it. Answers how many objects were added.
int AddTranslatedCopies(TPage& page, const std::vector<TShapeObj*>& objects, double dx, double dy,
                        double dz, bool connect, TShapeObj* vectorA, TShapeObj* vectorB);

// Free copies of every selected object (in page order) moved by (dx, dy, dz); with connect
// a point's copy is joined to it. Answers how many objects were added.
int AddFreeCopies(TPage& page, double dx, double dy, double dz, bool connect);
