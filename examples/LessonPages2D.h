#pragma once
// Lesson pages in the plane that play a construction: the square of a sum falling apart
// ("完全平方公式"), a rectangle rolled along a line ("长方形翻转"), interval marks that
// follow their variables ("区间，不等式"), two graphs mirrored in y=x ("轴对称") and a
// spring oscillator beside its reference circle and its curve ("弹簧振子"); and the
// pictures some pages show, drawn here so that a page carries nothing from elsewhere.

#include <QImage>

class TBuilder;
class TDImg;

void BuildSquareOfSum(TBuilder& b);
void BuildRollingRectangle(TBuilder& b);
void BuildIntervals(TBuilder& b);
void BuildAxisSymmetry(TBuilder& b);
void BuildSpringOscillator(TBuilder& b);

// The unit circle with an angle α and its sine as the vertical leg.
QImage SineDiagram();
// An ellipse drawn with a loop of string round two pins.
QImage EllipseDiagram();
// A free picture with its top left corner at window pixel (left, top).
TDImg* Picture(TBuilder& b, const QImage& image, int left, int top);
