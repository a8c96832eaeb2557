#pragma once
// The example window "课件库": six tabs, each a list of ready-made pages; a click on a row
// loads that page into the live page. Modeless and on top; the program keeps one, and
// closing only hides it. A thin view over TExampleWindow.

#include "commands/ExampleWindow.h"

#include "app/views/DialogViewBase.h"

class QTabWidget;
class QTableWidget;

class TExampleForm : public TDialogViewBase {
    Q_OBJECT

public:
    TExampleForm(TCommandContext& context, QWidget* parent);

    TExampleWindow& Presenter() { return FWindow; }
    QTabWidget* Tabs() const { return FTabs; }
    // The list of the tab at index.
    QTableWidget* List(int index) const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void FitNameColumns();

    TExampleWindow FWindow;
    QTabWidget* FTabs = nullptr;
};
