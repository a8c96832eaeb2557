#pragma once
// The windows of the appearance dialogs: the line-style dialog and the plane dialog
// (modal) and the colour grid (a borderless popup that closes when it loses activation, and
// gives the keyboard back to the window it was opened over when it closes on a choice).
// Each copies its widgets into its presenter's state before an action and back after it;
// all are released when they close.

#include "dialogs/AppearanceDialogs.h"

#include "app/KeyboardReturn.h"
#include "app/views/DialogViewBase.h"
#include <QFrame>

#include <functional>

class QCheckBox;
class QComboBox;
class QFormLayout;
class QGroupBox;
class QRadioButton;
class TColorButton;

class TTraceDialogView : public TDialogViewBase {
    Q_OBJECT
public:
    // afterChange runs once "应用" or "确定" changed the page; openLabel opens the label
    // dialog on a label ("编辑标签").
    TTraceDialogView(QWidget* parent, TDialogServices& services, std::function<void()> afterChange,
                     std::function<void(TDTextOnObj*)> openLabel);
    // Loads trace (or the selection's); false when there is no line or curve to show.
    bool EditTrace(TDTrace* trace);
    TTraceDialog& Presenter() { return FDialog; }

protected:
    QWidget* FirstField() const override;

private:
    void ToState();
    void FromState();
    void Apply();
    void Ok();

    TTraceDialog FDialog;
    std::function<void()> FAfterChange;
    std::function<void(TDTextOnObj*)> FOpenLabel;
    bool FSyncing = false;
    QRadioButton *FSingle, *FGradient;
    QCheckBox* FMask;
    TColorButton *FColor1, *FColor2;
    QComboBox *FWidth, *FStyle, *FLineType;
    QWidget *FLineTypeRow, *FColor2Row;
    QFormLayout* FForm;
};

class TPlaneDialogView : public TDialogViewBase {
    Q_OBJECT
public:
    TPlaneDialogView(QWidget* parent, TDialogServices& services, std::function<void()> afterChange);
    bool Show(TDPlaneDrawer* plane);
    TPlaneDialog& Presenter() { return FDialog; }

protected:
    QWidget* FirstField() const override;

private:
    void ToState();
    void FromState();
    template <class F>
    void Act(F action)
    {
        if (FSyncing)
            return;
        ToState();
        action();
        FromState();
        if (FAfterChange)
            FAfterChange();
    }

    TPlaneDialog FDialog;
    std::function<void()> FAfterChange;
    bool FSyncing = false;
    QGroupBox* FScaleGroup;
    QComboBox *FY1, *FY0, *FX0, *FX1, *FAlpha;
    QCheckBox *FLockY, *FLockX;
    TColorButton* FColor;
};

class TColorGridView : public QFrame {
    Q_OBJECT
public:
    // afterTake runs once a colour was taken.
    TColorGridView(QWidget* parent, TDialogServices& services, std::function<void()> afterTake);
    // Shows the popup at the screen position at.
    void ShowColorForm(TColorTarget target, const QPoint& at);
    TColorGrid& Presenter() { return FGrid; }
    // "其它颜色"; chooseColor stands for the colour dialog (null: the real one).
    void OtherColor();
    std::function<std::optional<TColor>()> ChooseColor;

protected:
    bool event(QEvent* event) override;

private:
    void Take(TColor color);
    // Closes the popup once it is done, and gives the keyboard back to the window it was
    // opened over.
    void Done();

    TColorGrid FGrid;
    std::function<void()> FAfterTake;
    // The window the popup was opened over (noted when it is made, just before it shows).
    TKeyboardReturn FOpener;
    // The colour dialog of "其它颜色" is open: losing activation to it keeps the popup.
    bool FChoosing = false;
};
