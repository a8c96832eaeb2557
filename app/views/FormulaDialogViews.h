#pragma once
// The windows of the interval ("区间") and computed-point ("动态点") dialogs: modeless,
// on top of the main window, released when they close. Each copies its widgets into the
// presenter's state before every action and back after it. Formula fields of the interval
// window open the formula builder; the computed-point window inserts symbols and
// functions at the caret of the coordinate field that last had the focus (its buttons
// take no focus, so the caret stays put).

#include "dialogs/FormulaDialogs.h"

#include "app/views/DialogViewBase.h"

#include <functional>
#include <map>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;
class TPickRouter;

class TIntervalDialogView : public TDialogViewBase {
    Q_OBJECT
public:
    TIntervalDialogView(QWidget* parent, TDialogServices& services, TPickRouter& router,
                        std::function<void()> afterCommit);

    void Show(TDInEqu* mark);
    TIntervalDialog& Presenter() { return FDialog; }
    void Ok();

protected:
    QWidget* FirstField() const override;

private:
    void OpenBuilder(const TTextFieldPtr& field);
    void ToState();
    void FromState();

    TIntervalDialog FDialog;
    TDialogServices& FServices;
    TPickRouter& FRouter;
    std::function<void()> FAfterCommit;
    QRadioButton *FInequality = nullptr, *FInterval = nullptr;
    QLineEdit *FX1 = nullptr, *FX2 = nullptr;
    QWidget *FLeftBound = nullptr, *FRightBound = nullptr;
    QComboBox *FRelL = nullptr, *FRelR = nullptr, *FColor = nullptr;
    QCheckBox *FLeftInf = nullptr, *FRightInf = nullptr, *FShowAsValue = nullptr;
};

class TComputedPointDialogView : public TDialogViewBase {
    Q_OBJECT
public:
    TComputedPointDialogView(QWidget* parent, TDialogServices& services,
                             std::function<void()> afterCommit);

    void ShowCaculatePoint(TDPointCaculate* point);
    TComputedPointDialog& Presenter() { return FDialog; }
    QLineEdit* Edit(const TTextFieldPtr& field) const;
    void Ok();

protected:
    QWidget* FirstField() const override;
    bool eventFilter(QObject* watched, QEvent* event) override;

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

    TComputedPointDialog FDialog;
    std::function<void()> FAfterCommit;
    std::map<TTextField*, QLineEdit*> FEdits;
    QRadioButton *FAbsolute = nullptr, *FRelative = nullptr;
    QLineEdit* FPoint = nullptr;
};
