#pragma once
// A 2D page shown smaller than at the default scale, through a focal length of 650: a
// coordinate system whose axes end at x = -6 and 6 and at y = -yEnd and yEnd, and a picture
// bound to the point (2, 3), 10 and 12 pixels off it. Objects sized in pixels (the axes'
// ends, the bound picture) convert at the page's own scale when such a page is read.

#include "document/History.h"
#include "model/ViewContext.h"
#include "objects/curves/Axes.h"
#include "objects/pictures/Picture.h"
#include "objects/points/Point.h"
#include "support/HeadlessUi.h"

#include <QImage>

inline void BuildFocalLengthPage(THeadlessWindow& w, float yEnd, const QImage& picture)
{
    w.View.SetViewportSize(800, 600);
    w.View.D2D3Switch(TD2D3ViewMode::vD2);
    w.View.Parts().GLCamera1->FocalLength = 650;
    w.View.PixPerUnitCaculate();
    THistory::TSuspend off(w.History);
    auto* axe = new TDAxe(&w.Page);
    w.Page.Add(axe);
    auto* x = new TD3X(&w.Page, axe);
    w.Page.Add(x);
    x->SetAxisVa({-6, 0, 0, 0});
    x->SetAxisVb({6, 0, 0, 0});
    auto* y = new TD3Y(&w.Page, axe);
    w.Page.Add(y);
    y->SetAxisVa({0, -yEnd, 0, 0});
    y->SetAxisVb({0, yEnd, 0, 0});
    auto* point = new TDPoint(&w.Page, 2, 3, 0);
    w.Page.Add(point);
    auto* bound = new TDImg(&w.Page, 0, 0, picture);
    w.Page.Add(bound);
    bound->SetBindObj(point);
    bound->dx = 10;
    bound->dy = 12;
    w.Page.UpdateProperty();
    w.Page.Draw();
}
