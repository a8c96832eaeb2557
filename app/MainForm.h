#pragma once
// The main window: owns the view services, the current page and the 3D view that
// fills its client area.

#include "app/MainViewContext.h"

#include <QMainWindow>

#include <memory>

class TGLSceneViewer;
class TPage;

class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TMainForm(QWidget* parent = nullptr);
    ~TMainForm() override;

    TMainViewContext& ViewContext() { return FContext; }
    TPage& Page() { return *FPage; }
    TGLSceneViewer& GLSceneViewer1() { return *FViewer; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    void FormResize();

    TMainViewContext FContext; // outlives the page, whose objects call it
    std::unique_ptr<TPage> FPage;
    TGLSceneViewer* FViewer; // the central widget
};
