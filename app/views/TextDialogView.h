#pragma once
// The text dialog window "编辑文字": the memo over the bottom row of font buttons, "确定"
// and "取消". A thin view over TTextDialog: modal for a new text, modeless for an edit;
// it deletes itself on closing.

#include "dialogs/TextDialog.h"

#include "app/views/DialogViewBase.h"

#include <functional>

class QCheckBox;
class QComboBox;
class QPlainTextEdit;

class TAddTextForm : public TDialogViewBase {
    Q_OBJECT

public:
    TAddTextForm(QWidget* parent, TDialogServices& services, std::function<void()> closed);
    ~TAddTextForm() override;

    // A new text at the viewer pixel; shown modally (returns when closed).
    void Add(int x, int y, const QPoint& viewOrigin);
    // Edits obj's text and font; shown modelessly.
    void Edit(TShapeObj* obj);
    TTextDialog& Presenter() { return FDialog; }
    QPlainTextEdit* Memo() const { return Memo1; }
    // Pressing "确定".
    void OkClick();

protected:
    QWidget* FirstField() const override;

private:
    void ToState();
    void FromState();

    TTextDialog FDialog;
    std::function<void()> FClosed;
    QPlainTextEdit* Memo1 = nullptr;
    QCheckBox* ChkBold = nullptr;
    QCheckBox* ChkXie = nullptr;
    QComboBox* ColorBox1 = nullptr;
};
