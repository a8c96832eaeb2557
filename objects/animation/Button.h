#pragma once
// Buttons on the page: a screen panel drawn as a rounded left cap and a body that shows a
// pressed picture while the mouse button is down on it. A show/hide button shows or hides
// a set of objects, a start/stop button starts or stops a set of controllers, and a value
// button sets a controller or a variable to a value, at once or by letting the controller
// run there. The main window hands a press on a button under the mouse to TakePress and
// every release to ReleasePress.
//
// The hit area is the body without the cap: Left + Height / 2 < x < Left + Width and
// Top < y < Top + Height.

#include "objects/animation/AminateCtrl.h"
#include "objects/panels/Panel.h"

#include <vector>

class TGLHUDSprite;

// --- TDButton

class TDButton : public TDPanel {
public:
    explicit TDButton(TPage* owner, const std::type_info& cls = typeid(TDButton));
    ~TDButton() override;
    const char* ClassName() const override { return "TDButton"; }

    // Sizes the button to its caption and places the cap, the body and the caption.
    void UpdateProperty() override;
    bool Valid() override { return true; }
    using TShapeObj::Valid;
    // The panel's keys; the size is the button's own.
    void XMLRead() override;
    // A press on the body is the button's; elsewhere the button is picked but not selected.
    TPressAnswer TakePress(int x, int y, bool leftButton) override;
    void ReleasePress() override { unDown(); }

    // Whether (x, y) is on the body; a hit presses the button and the kinds act on it.
    virtual bool Clicked(int x, int y);
    void unDown();

    bool Down = false;
    // The body and the left cap; owned by the button.
    TGLHUDSprite* GLHUDSprite;
    TGLHUDSprite* GLHUDSpriteLeft;

protected:
    bool HitBody(int x, int y) const;
};

// --- TDButtonVisible

class TDButtonVisible : public TDButton {
public:
    explicit TDButtonVisible(TPage* owner, const std::type_info& cls = typeid(TDButtonVisible));
    const char* ClassName() const override { return "TDButtonVisible"; }

    void Draw() override {}
    // Hides shown objects and shows hidden ones (the first listed object decides).
    bool Clicked(int x, int y) override;
    // Drops the listed objects that are gone; valid while one remains.
    bool Valid() override;
    using TShapeObj::Valid;
    void XMLRead() override;
    void XMLWrite(pugi::xml_node root) override;

    // Takes the selected objects in selection order, then SetText(false).
    void SaveSelectObjToList();
    // Every listed object's Visible := not flag; the caption offers the opposite action:
    // "显示" (show) + word when flag, else "隐藏" (hide) + word.
    void SetText(bool flag);
    using TShapeObj::SetText;

    std::vector<TShapeRef<TShapeObj>> ObjList;
    QString UserText;
};

// --- TDButtonAminateCtrl

class TDButtonAminateCtrl : public TDButton {
public:
    explicit TDButtonAminateCtrl(TPage* owner,
                                 const std::type_info& cls = typeid(TDButtonAminateCtrl));
    const char* ClassName() const override { return "TDButtonAminateCtrl"; }

    void Draw() override {}
    // Stops running controllers and starts stopped ones (the first listed one decides).
    bool Clicked(int x, int y) override;
    bool Valid() override;
    using TShapeObj::Valid;
    void XMLRead() override;
    void XMLWrite(pugi::xml_node root) override;

    // Takes the selected controllers in selection order, then SetText(true).
    void SaveSelectObjToList();
    // Every listed controller's Active := not flag; "启动" (start) + word when flag, else
    // "停止" (stop) + word.
    void SetText(bool flag);
    using TShapeObj::SetText;

    std::vector<TShapeRef<TDAminateCtrl>> ObjList;
    QString UserText;
};

// --- TDButtonValue

class TDButtonValue : public TDButton {
public:
    explicit TDButtonValue(TPage* owner, const std::type_info& cls = typeid(TDButtonValue));
    const char* ClassName() const override { return "TDButtonValue"; }

    void Draw() override {}
    // Sets the controller (or the variable's controller) to Value, clamped into the range,
    // at once or by a run to it.
    bool Clicked(int x, int y) override;
    bool Valid() override;
    using TShapeObj::Valid;
    void XMLRead() override;
    void XMLWrite(pugi::xml_node root) override;

    // A controller or a variable; other objects are refused.
    void SetButtonCtrl(TShapeObj* target);
    TShapeObj* ButtonCtrl() const { return FButtonCtrl.Get(); }

    double Value = 0;
    bool AminateSetValue = true;

private:
    TShapeRef<TShapeObj> FButtonCtrl;
};
