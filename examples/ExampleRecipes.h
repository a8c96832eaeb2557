#pragma once
// The recipes of the example pages ("课件库"): each page is built through the object model
// on a scratch page by a function of its own, following what the page holds. The table
// (Recipes()) lists every page with its tab, in the order of the window's lists.
//
// Only the generator links this folder: at build time it runs every recipe and writes the
// packed page texts into the resource the example window reads.

#include "model/Page.h"
#include "model/Types.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <utility>
#include <vector>

class TShapeObj;
class TDAminateCtrl;
class TDAminateRotate;
class TDAminateTrace;
class TDTrace;
class TD2Curve;
class TD3X;
class TD3Y;
class TDButtonValue;
class TDLine2P;
class TDPanel;
class TDPlaneNPoint;
class TDPoint;
class TDPointCaculate;
class TDRotateCubeByPoints;
class TDText;
class TDVar;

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
    // A free point with its name.
    TDPoint* Point(double x, double y, double z, const QString& name);
    TDLine2P* Segment(TDPoint* a, TDPoint* b);
    // A filled polygon on its corners.
    TDPlaneNPoint* Polygon(const std::vector<TDPoint*>& corners, TColor colour);
    // A text panel at (left, top) screen pixels.
    TDText* Text(int left, int top, const QStringList& lines);
    // The number axis system with its three axes; answers its x and y axes.
    std::pair<TD3X*, TD3Y*> Axes();
    // An axis drawn from from to to along its own coordinate (in units of the page): shorter
    // than the default where the figure needs less, leaving room for panels.
    static void AxisEnds(TD3X* axis, double from, double to);
    // A text panel at (left, top) in a smaller font (points): for a long explanation that
    // has to fit beside the figure.
    TDText* SmallText(int left, int top, const QStringList& lines, int size);
    // y = expression over min < x < max, with its formula panel.
    TD2Curve* Graph(const QString& expression, const QString& min, const QString& max,
                    TColor colour);
    // The edges (by pairs of corner indexes) and faces of a solid on its corners.
    void Solid(const std::vector<TDPoint*>& v, const std::vector<std::pair<int, int>>& edges,
               const std::vector<std::vector<int>>& faces, TColor colour);
    // A controller that plays back and forth over its whole range.
    TDAminateCtrl* Controller();
    // The objects turning by angle degrees (counter-clockwise about the axis's direction)
    // about axis over the animation's window of ctrl (the whole range until set).
    TDAminateRotate* Rotation(TDAminateCtrl* ctrl, const std::vector<TShapeObj*>& objects,
                              TShapeObj* axis, double angle);
    // The point running along path over the animation's window of ctrl.
    TDAminateTrace* TraceRun(TDAminateCtrl* ctrl, TDPoint* point, TDTrace* path);
    // The variable name of ctrl running from min to max over the controller's range.
    TDVar* Var(TDAminateCtrl* ctrl, const QString& name, double min, double max);
    // The surface the profile sweeps about axis, with the circles the given profile points
    // describe.
    TDRotateCubeByPoints* Revolution(const std::vector<TDPoint*>& profile, TDLine2P* axis,
                                     const std::vector<TDPoint*>& circled, TColor colour);
    // The point (x, y, 0) of formulas over the page's variables.
    TDPointCaculate* Moving(const QString& x, const QString& y, const QString& name);
    // The point (x, y, z) of formulas over the page's variables.
    TDPointCaculate* Moving3(const QString& x, const QString& y, const QString& z,
                             const QString& name);
    // A button that runs target (a controller or a variable) to value.
    TDButtonValue* ValueButton(TShapeObj* target, double value, const QString& caption, int left,
                               int top);

    // Stands the panels one under the other from (left, top), kPanelGap apart, and answers
    // the top below the last. A controller's place takes in the lines of its visible
    // animations, which it stacks under itself.
    int Column(int left, int top, const std::vector<TDPanel*>& panels);
    // The lowest pixel row a panel takes, with the lines of a controller's animations.
    static int Bottom(TDPanel& panel);

    TPage& P;
};

// Where the panels of a page stand in the main window's default view (800 x 600 pixels):
// from the top left corner down, kPanelGap apart, clear of the figure, which the view
// centres.
constexpr int kPanelLeft = 20;
constexpr int kPanelTop = 20;
constexpr int kPanelGap = 8;

// Moves the name of the point by (dx, dy, dz) in units of the page from where a point's
// name stands by default (right of the point).
void MoveName(TDPoint* point, float dx, float dy, float dz = 0);

// Sets the size (points) of the panel's font: a smaller formula panel or reading.
void SetFontSize(TDPanel* panel, int size);

// The page settings of a 3D page (z up, no grid) and of a 2D page (grid shown).
void Space(TPage& page);
void Plane(TPage& page);

constexpr double kPi = 3.14159265358979;
constexpr TColor kFaceBlue = 0xE0B070;
constexpr TColor kFaceGreen = 0x90D0A0;
constexpr TColor kFaceSand = 0x80C8F0;

struct TPageRecipe {
    const char* Tab;
    const char* Name;
    std::function<void(TBuilder&)> Build;
};

// The tab captions in window order.
const std::vector<const char*>& ExampleTabCaptions();

// Every page in the order of its tab's list.
const std::vector<TPageRecipe>& Recipes();

// Builds the page of the recipe on a scratch page (property and draw pass included) and
// answers its packed page text as the program writes it once it has read it (read and
// written again until nothing changes); empty when it does not settle within a few rounds.
// The scratch page is freed again.
QByteArray BuildExamplePage(const TPageRecipe& recipe);
