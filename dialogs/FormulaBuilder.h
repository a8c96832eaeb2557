#pragma once
// The formula builder ("公式编辑"): a small editor for one formula text of another dialog.
// Symbol buttons, a menu of functions and picks of measurements and variables insert at
// the caret of its one field; "确定" writes the text back into the field it was opened on,
// when that field still exists. It evaluates nothing.

#include "dialogs/Dialog.h"
#include "dialogs/PickRouter.h"

#include <QStringList>

class TFormulaBuilder : public TDialogPresenter, public TPickListener {
public:
    explicit TFormulaBuilder(TDialogServices& services) : TDialogPresenter(services) {}

    // The symbol buttons and the items of the menu "插入函数" (empty: a separator).
    static const QStringList& SymbolCaptions();
    static const QStringList& FunctionItems();

    // Opens on AEdit with the caller's free variable AselfVar (or empty).
    void EditFormu(const TTextFieldPtr& AEdit, const QString& AselfVar);
    int InsertIntoEdit(int ipos, const QString& s) { return InsertIntoField(FormuEdit, ipos, s); }
    // A symbol button with caption c.
    void SymbolButton(const QString& c);
    // An item of the function menu: name(free variable) with the caret before ")".
    void FunctionItem(const QString& name);
    // "确定": writes back when the caller's field still exists, and closes.
    void Ok();
    void Cancel() { Close(); }

    bool ListensNow() const override { return Visible && !Closed(); }
    // A measurement, variable or calculated value inserts its formula name.
    void SetSelectObj(TShapeObj* Obj) override;

    TTextField FormuEdit;
    QString SelfVarName;
    // The caller's field; not owned.
    std::weak_ptr<TTextField> FEdit;
    // Set by the view while it is on the screen.
    bool Visible = false;
};
