#pragma once
// The view services computed from the view scene alone: pure math over the camera,
// the rotation nodes and the viewport size, with no window behind them. Tests use
// it as it is; the main window derives from it to repaint, run the frame clock and
// keep its buttons in step.

#include "model/ViewContext.h"

class TSceneViewContext : public TViewContext {
public:
    // Default viewer size of the main window's view.
    static constexpr int DefaultWidth = 800;
    static constexpr int DefaultHeight = 600;

    TSceneViewContext();

    void SetPage(TPage* page) { FPage = page; }
    TPage* Page() const { return FPage; }
    void SetViewportSize(int width, int height);

    TViewScene& Parts() override { return FParts; }

    float PixPerUnit() const override { return FPixPerUnit; }
    float PixPerUnitOld() const { return FPixPerUnitOld; }
    void PixPerUnitCaculate() override;
    float EdgeLeftX() override;
    float EdgeRightX() override;
    float EdgeBottomY() override;
    float EdgeTopY() override;

    std::optional<TVector4f> ScreenVectorIntersectWithPlane(int mx, int my, bool Rounded) override;
    std::optional<TVector4f> ScreenVectorIntersectWithPlane(int mx, int my,
                                                            const TVector4f& planePoint,
                                                            const TVector4f& planeNormal,
                                                            bool Rounded) override;
    bool WordToScreen(const TVector4f& pv, int& mx, int& my) override;
    bool WordToScreen(const TVector4f& pv, TVector4f& Point2d) override;

    void ViewerSet(int D2D3, bool useDefault) override;
    void D2D3Switch(TD2D3ViewMode mode) override;
    void RotateGlobal(const QString& RotateType, double deltaAng) override;
    double ZoomScale() override;
    void SetZoomScale(double scale) override;
    void SetGLCadencerEnable() override;
    bool ZoomMoving() const override { return FZoomMoving; }
    // Whether one of the zoom and turn buttons is down: the frame clock runs while so.
    void SetZoomMoving(bool moving) { FZoomMoving = moving; }

    // Each keeps the text in the log below and hands it to the bound message service.
    void ReportError(const QString& text) override;
    void ShowMessage(const QString& text) override;
    void ShowError(const QString& text) override;
    // The message service messages are handed to (null: none, they are only logged). It
    // must outlive the view or be unset first.
    void SetMessages(TMessages* messages) { FMessages = messages; }
    void ApplyGridMode(const QString& mode) override;
    void Repaint() override {}

    // Errors reported through this view so far (kept for inspection).
    const QStringList& ReportedErrors() const { return FReportedErrors; }
    // Information boxes asked for through this view so far (kept for inspection).
    const QStringList& ShownMessages() const { return FShownMessages; }
    // Error boxes asked for through this view so far (kept for inspection).
    const QStringList& ShownErrors() const { return FShownErrors; }

    // Navigation speed: 5.0 at start.
    float NavigationSpeed = 5.0f;

protected:
    // True while something on the page animates (an active controller).
    virtual bool PageAnimates() const;

private:
    bool IsYUp3D() const;
    void Set3DView(bool useDefault);
    void Set2DView(bool useDefault);
    // One turn (3D) or pan (2D) step; sign is the sense of the direction (see RotateGlobal).
    void Move(bool horizontal, float sign, double a);

    TViewScene FParts;
    TPage* FPage = nullptr;
    float FPixPerUnit = 54.0f;
    float FPixPerUnitOld = 0.0f;
    bool FZoomMoving = false;
    TMessages* FMessages = nullptr;
    QStringList FReportedErrors;
    QStringList FShownMessages;
    QStringList FShownErrors;
};
