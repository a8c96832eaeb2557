#pragma once
// What the windows of the animation dialogs share (AnimationDialogViews, AminateViews).
// Each is modeless, on top of the main window and released when it closes. It copies its
// widgets into its presenter's state before every action and back after it, and looks a
// few times a second whether the page still holds what it shows (undo, redo, a page
// switch, an open or a deletion may have taken it): the presenter then refreshes the
// window or closes it. A window whose presenter takes objects picked on the view sits in
// its pick slot while it is open.

#include "dialogs/Dialog.h"
#include "dialogs/PickRouter.h"

#include "app/views/DialogViewBase.h"

#include <functional>
#include <optional>

class QBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

class TAminateViewBase : public TDialogViewBase, public TPickListener {
    Q_OBJECT
public:
    // afterChange runs once an action changed the page (the window redraws and refreshes).
    TAminateViewBase(QWidget* parent, TPickRouter& router, std::optional<TPickSlot> slot,
                     std::function<void()> afterChange);
    ~TAminateViewBase() override;

    bool ListensNow() const override;
    void SetSelectObj(TShapeObj* Obj) override;
    // Shows the window (at the designed place of the animation windows when asked) and
    // takes its pick slot.
    void Open(bool designedPlace);

protected:
    virtual TDialogPresenter& Presenter() = 0;
    // The presenter as a pick listener; null when it takes no picks.
    virtual TPickListener* Listener() { return nullptr; }
    virtual bool PresenterRefresh() = 0;
    virtual void ToState() = 0;
    virtual void FromState() = 0;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    virtual void SetVisibleFlag(bool visible) { (void)visible; }

    template <class F>
    void Act(F action, bool changesPage = false)
    {
        ToState();
        action();
        FromState();
        if (changesPage && FAfterChange)
            FAfterChange();
        if (Presenter().Closed())
            close();
    }
    // An OK button: the commit, then the window closes when the presenter did.
    template <class F>
    void Commit(F commit)
    {
        ToState();
        const bool done = commit();
        FromState();
        if (done && FAfterChange)
            FAfterChange();
        if (Presenter().Closed())
            close();
    }
    QLineEdit* AddEdit(QBoxLayout* layout, const char* name, int width = 60);
    QPushButton* AddButton(QBoxLayout* layout, const QString& text, const char* name);
    static void SetText(QLineEdit* edit, const QString& text);
    // The controller row: the read-only field and "新增".
    QLineEdit* AddCtrlRow(QBoxLayout* layout, const QString& label, std::function<void()> add);
    // A line edit named name, not yet placed; read-only ones show prompts and names.
    QLineEdit* Edit(const char* name, bool readOnly = false);
    // The "新增" link of a controller row.
    QLabel* NewCtrlLink(std::function<void()> add);
    // "确定" (the commit) and "取消" at the foot of the window.
    void AddOkCancel(QVBoxLayout* layout, std::function<bool()> commit);

private:
    void Check();

    TPickRouter& FRouter;
    std::optional<TPickSlot> FSlot;
    // The presenter that takes picks, once the window is open; null for the others.
    TPickListener* FListener = nullptr;
    std::function<void()> FAfterChange;
};
