#pragma once
// The windows of the integral-region ("积分区域阴影") and ruled-surface ("创建曲面")
// dialogs: modeless, on top of the main window, placed at left 0, top 380, released when
// they close. Each copies its widgets into the presenter's state before every action and
// back after it. The integral-region window takes picks from the view through the pick
// router while it is visible; a pick goes to the row whose field last had the focus.

#include "dialogs/PickRouter.h"
#include "dialogs/SurfaceDialogs.h"

#include "app/views/DialogViewBase.h"

#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;

class TIntegralRegionDialogView : public TDialogViewBase, public TPickListener {
    Q_OBJECT
public:
    TIntegralRegionDialogView(QWidget* parent, TDialogServices& services, TPickRouter& router,
                              std::function<void()> afterCommit);
    ~TIntegralRegionDialogView() override;

    void Show(TDPlaneJiFen* region);
    TIntegralRegionDialog& Presenter() { return FDialog; }
    QLineEdit* Field(TRegionRow row) const { return FFields[static_cast<int>(row)]; }

    bool ListensNow() const override { return FDialog.ListensNow(); }
    void SetSelectObj(TShapeObj* Obj) override
    {
        Act([&] { FDialog.SetSelectObj(Obj); });
    }

    void Ok();

protected:
    QWidget* FirstField() const override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void ToState();
    void FromState();
    template <class F>
    void Act(F action)
    {
        ToState();
        action();
        FromState();
    }

    TIntegralRegionDialog FDialog;
    TPickRouter& FRouter;
    std::function<void()> FAfterCommit;
    QRadioButton *FUpDown = nullptr, *FLeftRight = nullptr;
    QCheckBox *FFill = nullptr, *FAuto = nullptr;
    QLabel* FLabels[4] = {};
    QLineEdit* FFields[4] = {};
    QLineEdit* FN = nullptr;
};

class TRuledSurfaceDialogView : public TDialogViewBase {
    Q_OBJECT
public:
    TRuledSurfaceDialogView(QWidget* parent, TDialogServices& services,
                            std::function<void()> afterCommit);

    void Show(TDPlaneCurve* surface);
    TRuledSurfaceDialog& Presenter() { return FDialog; }
    void Ok();

protected:
    QWidget* FirstField() const override;

private:
    void ToState();
    void FromState();
    template <class F>
    void Act(F action)
    {
        ToState();
        action();
        FromState();
    }

    TRuledSurfaceDialog FDialog;
    std::function<void()> FAfterCommit;
    QLineEdit *FTop = nullptr, *FBottom = nullptr, *FN = nullptr;
    QCheckBox *FAuto = nullptr, *FFill = nullptr;
};
