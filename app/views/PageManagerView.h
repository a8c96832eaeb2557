#pragma once
// The page manager window "页面管理": a list of the pages, the selected page's name, the
// "增加页" menu (a blank page or a copy of one), "删除页", "上移", "下移" and "确定". A
// thin view over TPageManager: every change applies at once, there is no cancel.

#include "commands/PageCommands.h"

#include "app/views/DialogViewBase.h"

class QLineEdit;
class QListWidget;
class QMenu;
class QToolButton;

class TPageManagerForm : public TDialogViewBase {
public:
    TPageManagerForm(TCommandContext& context, QWidget* parent);

protected:
    QWidget* FirstField() const override;

private:
    // The list and the edit follow the document's pages.
    void Refill();
    void Edit1Exit();
    void PopupMenu1Popup();

    TPageManager FManager;
    QLineEdit* Edit1 = nullptr;
    QListWidget* ListBox1 = nullptr;
    QToolButton* SpeedButton1 = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QMenu* CopyFromMenu = nullptr;
};
