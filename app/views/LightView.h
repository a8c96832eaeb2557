#pragma once
// The lighting window "灯光": one check box per light of the scene. Showing it only reads
// the lights; a click on any box sets every light from its box. Modeless, on top, and
// deleted on closing; the light states are not stored in the document.

#include "app/views/DialogViewBase.h"

#include <functional>
#include <vector>

class QCheckBox;
class TGLLightSource;
struct TViewScene;

class TLightForm : public TDialogViewBase {
    Q_OBJECT

public:
    // repaint: draws the view again after a change.
    TLightForm(TViewScene& scene, std::function<void()> repaint, QWidget* parent);

    // The boxes in window order: "中", "上", "左", "右", "前", "后", "下", "摄像".
    const std::vector<QCheckBox*>& Boxes() const { return FBoxes; }

private:
    void Apply();

    std::vector<TGLLightSource*> FLights;
    std::vector<QCheckBox*> FBoxes;
    std::function<void()> FRepaint;
};
