#pragma once
// Animation controllers and the variables they drive.
//
// A controller is a screen panel 198 x 24 pixels: a play/pause button at its left end and
// a track from Left + 33 to Left + 188 with a knob that shows its value, a number in
// 0..1. While it plays, every tick of the frame clock moves the value through its loop
// interval MinValue..MaxValue in one of four loop modes. Animations and variables hold a
// reference to one controller and compute what they show from its value whenever they
// are drawn; the controller finds them by scanning the page. A controller plays only
// while it is active, and the frame clock runs only while some controller plays, so a
// paused page uses no processor time.
//
// A variable is a measurement panel ("a=2.5") whose value runs linearly through its data
// range MinValue..MaxValue while its controller's value runs through the variable's
// window tMinValue..tMaxValue; formulas of the page use it by its name like any other
// measurement.
//
// The pictures of the panel, the knob and the buttons are painted here into the view's
// material library the first time a controller or a button is made.

#include "objects/panels/Measure.h"

class TGLHUDSprite;
class TGLMaterialLibrary;
class TDAminate;
class TDVar;

// Paints the pictures "AminateCtrPlay", "AminateCtrPause", "AminateCtrPos", "BottonUp",
// "BottonDown" and "ButtonLeft" into the library's materials of those names, once.
void PaintAnimationTextures(TGLMaterialLibrary& library);

// --- TDAminateCtrl

// The popup menu of a right click on a controller or an animation.
TObjectMenu AminatePopupMenu();

class TDAminateCtrl : public TDPanel {
public:
    static const QString RunOnce;      // "运行一次": once across the interval, then stop
    static const QString Forward;      // "单向运动1": forwards, wrapping to the start
    static const QString Backward;     // "单向运动2": backwards, wrapping to the end
    static const QString BackAndForth; // "往复运动"

    // Seconds one traversal takes when the stored duration is not a positive number.
    static constexpr double DefaultDuration = 2.0;
    static constexpr int PanelWidth = 198;
    static constexpr int PanelHeight = 24;
    static constexpr int KnobSize = 27;

    explicit TDAminateCtrl(TPage* owner, const std::type_info& cls = typeid(TDAminateCtrl));
    ~TDAminateCtrl() override;
    const char* ClassName() const override { return "TDAminateCtrl"; }

    // Places both sprites and the label, shows them while Visible, stacks the visible bound
    // animations under the panel and places the knob.
    void UpdateProperty() override;
    bool Valid() override { return true; }
    using TShapeObj::Valid;
    void XMLRead() override;
    void XMLWrite(pugi::xml_node root) override;
    // In front of every object but the other controllers and their block animations.
    int AddPosition() const override;
    bool InControllerBlock() const override { return true; }
    bool Animates() const override { return FActive; }
    // The play/pause button toggles; the knob is taken for dragging.
    TPressAnswer TakePress(int x, int y, bool leftButton) override;
    bool TakeDrag(int x, int y) override;
    void ReleasePress() override { pickingPos = false; }
    TObjectMenu PopupMenu() const override;

    bool Active() const { return FActive; }
    // Plays or pauses; pausing ends a pending run to a target. The frame clock follows.
    void SetActive(bool v);
    // Starts a run to target (clamped into 0..1) that stops there; false for a target
    // that is not a finite number, which changes nothing.
    bool RunTo(double target);
    // Whether (x, y) is on the play/pause button, which it then toggles.
    bool Clicked(int x, int y);
    // Whether (x, y) is on the knob; remembered in pickingPos.
    bool PickedPos(int x, int y);
    // The value under a drag at window x, within the track's ends (y is not used).
    void PosCloseTo(int x, int y);
    // One tick of play, deltaTime seconds.
    void UpdateValue(double deltaTime);
    void OnProgress(double deltaTime, double newTime);
    // Moves the knob sprite when it moved by more than a hundredth of a pixel, or always.
    void UpdatePosPosition(bool ForceUpdate);
    // The bound animations, visible ones stacked 22 pixels apart under the panel.
    void UpdateChildAminateAlign();
    // The detail toggles of the controller's menu: the first bound animation (variable)
    // decides, all get the opposite.
    void InverseAminateVisible();
    void InverseVarVisible();
    void InverseAminateTimeVisible();
    // The time window proposed for a new animation: behind the last bound animation of the
    // page, as long as it; (0, 0.1) without one.
    void GetLastAminateMaxValue(double& NewMin, double& newdur) const;

    // The animations and the variables bound to this controller, in page order.
    std::vector<TDAminate*> BoundAnimations() const;
    std::vector<TDVar*> BoundVariables() const;
    // Window x of the knob's centre.
    double KnobX() const;

    double value = 0;
    double MinValue = 0;
    double MaxValue = 1;
    double duration = DefaultDuration;
    int Direction = 1;
    QString LoopMode = BackAndForth;
    double PauseValue = 0;
    bool PauseValueEnable = false;
    bool pickingPos = false;
    int DetlaLeft = 33;
    int DetlaRight = 188;
    double oldpos = 0;
    int AminateCount = 0;
    // The panel picture and the knob; owned by the controller.
    TGLHUDSprite* GLHUDSprite;
    TGLHUDSprite* GLHUDSpritePos;
    // Stored and read back; nothing depends on them.
    bool Retrorse = false;
    bool ShowTrace = false;
    TColor TraceColor = clRed;
    QString AminateMode;

private:
    void PlaceSprites();
    void RunStep(double step);
    void LoopStep(double step);
    // Stops at an end of the interval ("运行一次").
    void StopAt(double end, int nextDirection);

    bool FActive = false;
};

// --- TDVar

class TDVar : public TDMeasure {
public:
    explicit TDVar(TPage* owner, const std::type_info& cls = typeid(TDVar));
    TDVar(TPage* owner, TDAminateCtrl* pAminateCtrl, const QString& AVarName);
    const char* ClassName() const override { return "TDVar"; }

    // The data range at the controller's value, clamped into the window. An empty window
    // is a step at its value.
    double DataValue() const override;
    // Drawn on a tick only while the controller plays.
    void OnProgress(double deltaTime, double newTime) override;
    void UpdateProperty() override;
    bool Valid() override;
    using TShapeObj::Valid;
    void XMLRead() override;
    void XMLWrite(pugi::xml_node root) override;
    // Directly behind the animations of its controller.
    int AddPosition() const override;

    // The controller value at which the variable takes ADataValue; the window's start for
    // an empty data range.
    double DataValueToAminateValue(double ADataValue) const;

    TShapeRef<TDAminateCtrl> AminateCtrl;
    double MaxValue = 0, MinValue = 0;
    double tMaxValue = 0, tMinValue = 0;
};

// Where a new animation or variable of ctrl goes: directly behind the controller's
// visible animations; appended without a controller.
int InsertBehindAnimations(const TDAminateCtrl* ctrl);
