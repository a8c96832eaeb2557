#pragma once
// The windows of the property dialogs: point, label, measurement and angle mark (modal)
// and spring (modeless, on top of the main window, closing itself when its spring has
// gone). Each copies its widgets into its presenter's state before an action and back
// after it; all are released when they close.

#include "dialogs/PropertyDialogs.h"

#include "app/views/DialogViewBase.h"

#include <functional>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QSpinBox;
class TColorButton;

// What a view runs once a commit changed the page (the window redraws and refreshes).
using TAfterCommit = std::function<void()>;

class TPointDialogView : public TDialogViewBase {
    Q_OBJECT
public:
    TPointDialogView(QWidget* parent, TDialogServices& services, TAfterCommit afterCommit);
    // Loads the point; false when there is nothing to show.
    bool EditPoint(TDPoint* point);
    TPointDialog& Presenter() { return FDialog; }

protected:
    QWidget* FirstField() const override;

private:
    void ToState();
    void FromState();
    void MoreFonts();
    void Ok();

    TPointDialog FDialog;
    TAfterCommit FAfterCommit;
    QGroupBox* FPosition;
    QLineEdit *FEditx, *FEdity, *FEditz, *FEditText;
    QCheckBox* FLabVisible;
    TColorButton* FColor;
};

class TLabelDialogView : public TDialogViewBase {
    Q_OBJECT
public:
    TLabelDialogView(QWidget* parent, TDialogServices& services, TAfterCommit afterCommit);
    bool EditLabel(TDTextOnObj* label);
    TLabelDialog& Presenter() { return FDialog; }

protected:
    QWidget* FirstField() const override;

private:
    void ToState();
    void FromState();
    void Ok();

    TLabelDialog FDialog;
    TAfterCommit FAfterCommit;
    QCheckBox* FShow;
    QLineEdit* FEditText;
    TColorButton* FColor;
};

class TMeasureDialogView : public TDialogViewBase {
    Q_OBJECT
public:
    TMeasureDialogView(QWidget* parent, TDialogServices& services, TAfterCommit afterCommit);
    bool Show(TDMeasure* measure);
    TMeasureDialog& Presenter() { return FDialog; }

protected:
    QWidget* FirstField() const override;

private:
    void ToState();
    void FromState();
    void Ok();

    TMeasureDialog FDialog;
    TAfterCommit FAfterCommit;
    QLineEdit *FEdit1, *FEdit2;
    QCheckBox* FCheckBox1;
    QSpinBox* FSpinEdit1;
};

class TAngLabDialogView : public TDialogViewBase {
    Q_OBJECT
public:
    TAngLabDialogView(QWidget* parent, TDialogServices& services, TAfterCommit afterCommit);
    bool Show(TDAngLab* mark);
    TAngLabDialog& Presenter() { return FDialog; }

protected:
    QWidget* FirstField() const override;

private:
    void ToState();
    void FromState();
    void Ok();

    TAngLabDialog FDialog;
    TAfterCommit FAfterCommit;
    QLineEdit* FEdit1;
    QCheckBox *FCheckBox1, *FCheckBox2, *FCheckBox3;
};

class TSpringDialogView : public TDialogViewBase {
    Q_OBJECT
public:
    TSpringDialogView(QWidget* parent, TDialogServices& services, TAfterCommit afterCommit);
    bool EditSpring(TDSpring* spring);
    TSpringDialog& Presenter() { return FDialog; }

protected:
    QWidget* FirstField() const override;

private:
    void ToState();
    void FromState();
    void Ok();
    void CheckObject();

    TSpringDialog FDialog;
    TAfterCommit FAfterCommit;
    QLineEdit *FEdit1, *FEdit2, *FEdit3, *FEdit4, *FEdit5, *FEdit6;
};
