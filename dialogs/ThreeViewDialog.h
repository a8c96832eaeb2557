#pragma once
// The three-view settings "三视图显示调整": where the page's three views stand. The window
// shows three whole numbers, 主视图 (the plane z = value), 俯视图 (y = value) and 左视图
// (x = value); any change made while all three are filled in moves the planes at once
// and draws the views again. It records no undo snapshot, has no buttons and is only
// hidden when closed.

#include "dialogs/Dialog.h"

#include <QString>

struct TThreeViewState {
    // The texts of the three spin boxes as they stand.
    QString Front; // 主视图
    QString Top;   // 俯视图
    QString Left;  // 左视图
};

class TThreeViewDialog : public TDialogPresenter {
public:
    using TDialogPresenter::TDialogPresenter;

    TThreeViewState State;

    // Showing: the page's planes, each rounded to a whole number.
    void Load();
    // One of the values changed: with all three filled in, they become the page's planes
    // and the views are drawn again. A text that is no whole number changes nothing and
    // shows the conversion error.
    void Changed();
};
