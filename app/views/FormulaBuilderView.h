#pragma once
// The window of the formula builder ("公式编辑"): modeless, on top of the main window,
// released when it closes. It copies its one field to and from the presenter around every
// action; the presenter takes picks through the pick router while the window is visible.

#include "dialogs/FormulaBuilder.h"
#include "dialogs/PickRouter.h"

#include "app/views/DialogViewBase.h"

class QLineEdit;

class TFormulaBuilderView : public TDialogViewBase, public TPickListener {
    Q_OBJECT
public:
    TFormulaBuilderView(QWidget* parent, TDialogServices& services, TPickRouter& router);
    ~TFormulaBuilderView() override;

    // Opens on a caller's field with its free variable (or none).
    void EditFormu(const TTextFieldPtr& field, const QString& selfVar);
    TFormulaBuilder& Presenter() { return FBuilder; }

    bool ListensNow() const override { return FBuilder.ListensNow(); }
    void SetSelectObj(TShapeObj* Obj) override
    {
        Act([&] { FBuilder.SetSelectObj(Obj); });
    }

signals:
    // "确定" wrote the text into the caller's field.
    void Written();

protected:
    QWidget* FirstField() const override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void ToState();
    void FromState();
    // Runs a presenter action between the copies.
    template <class F>
    void Act(F action)
    {
        ToState();
        action();
        FromState();
    }

    TFormulaBuilder FBuilder;
    TPickRouter& FRouter;
    QLineEdit* FEdit = nullptr;
};
