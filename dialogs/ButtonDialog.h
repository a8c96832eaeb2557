#pragma once
// The value-button dialog ("设置按钮"): creates a button that sets a controller or a
// variable to a value when clicked (at once or by letting the controller run there), or
// edits one. The control object is taken from the view: a picked controller, else a picked
// variable. The caption proposes itself from the value ("停止值:0.5", "v=0.5") until the
// user writes one of their own.
//
// A check that fails shows its message and closes the dialog without creating anything;
// a value that is no number shows the conversion error and keeps the dialog open.

#include "dialogs/Dialog.h"
#include "dialogs/PickRouter.h"
#include "model/Types.h"

class TDButtonValue;

struct TButtonDialogState {
    QString Caption = QStringLiteral("设置按钮");
    // "动画至" (run there); false: "即时" (at once).
    bool AminateSetValue = true;
    QString Edit2;  // the control object's name (read-only)
    QString Edit1;  // the value
    QString Label6; // the range of the value
    QString EditCaption = QStringLiteral("重置");
    // The caption field's font (the control field takes it too): a name and italic.
    QString CaptionFontName = QStringLiteral("宋体");
    bool CaptionFontItalic = false;
};

class TButtonDialog : public TDialogPresenter, public TPickListener {
public:
    explicit TButtonDialog(TDialogServices& services);

    // Edits button, or creates a value button when it is null.
    void Show(TDButtonValue* button);

    bool ListensNow() const override { return Visible && !Closed(); }
    // Takes a controller, else a variable; other objects are ignored.
    void SetSelectObj(TShapeObj* Obj) override;
    // The value field changed: the proposed caption follows it.
    void SetValueText(const QString& text);

    // "确定": true when the button was created or changed; the dialog is closed after a
    // failed check too, but stays open after a conversion error.
    bool Commit();
    void Cancel() { Close(); }
    // Closes an edit dialog whose button has gone; true when it is still open.
    bool Refresh();

    TDButtonValue* ABotton() const;
    // The bound controller or variable while it is on the page.
    TShapeObj* ButtonCtrl() const;

    TButtonDialogState State;
    bool Visible = false;

private:
    void Bind(TShapeObj* target);
    bool BoundToVar() const;

    TShapeRef<TDButtonValue> FButton;
    TShapeRef<TShapeObj> FCtrl;
    bool FEditing = false;
};
