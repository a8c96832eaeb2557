#pragma once
// The object list window "对象查看": the top row of buttons and the page's objects as a
// check list in columns. A thin view over TObjectList; closing reloads the page when
// its order changed.

#include "commands/ObjectList.h"

#include "app/views/DialogViewBase.h"

class QCheckBox;
class QListWidget;
class QSpinBox;

class TObjViewerForm : public TDialogViewBase {
public:
    TObjViewerForm(TCommandContext& context, QWidget* parent);

    TObjectList& List() { return FList; }
    // Refills the check list from the presenter.
    void UpdateList();

protected:
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void LayoutColumns();

    TObjectList FList;
    QCheckBox* CheckBoxSelectAll = nullptr;
    QCheckBox* CheckBoxOnlySelected = nullptr;
    QSpinBox* SpinEdit1 = nullptr;
    QListWidget* CheckListBox1 = nullptr;
    bool FFilling = false;
};

// The list of the view keys "快捷方式" with "确定".
class TShortCuthelpForm : public TDialogViewBase {
public:
    explicit TShortCuthelpForm(QWidget* parent);
};
