/*
 * Builds the lighting window as one row of check boxes, each starting from its scene light's
 * Shining flag. FLights and FBoxes grow together in the constructor's loop, so index i pairs a box
 * with its light; a click on any box runs Apply, which copies every box into its light and then
 * redraws through the callback.
 */
#include "app/views/LightView.h"

#include "model/ViewScene.h"

#include <QCheckBox>
#include <QHBoxLayout>

TLightForm::TLightForm(TViewScene& scene, std::function<void()> repaint, QWidget* parent)
    : TDialogViewBase(parent), FRepaint(std::move(repaint))
{
    setObjectName(QStringLiteral("LightForm"));
    setWindowTitle(QStringLiteral("灯光"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setAttribute(Qt::WA_DeleteOnClose);
    QFont bold(QStringLiteral("微软雅黑"));
    bold.setBold(true);
    setFont(bold);

    const std::pair<const char*, TGLLightSource*> lights[] = {
        {"中", scene.GLLightCenter}, {"上", scene.GLLightTop},   {"左", scene.GLLightL},
        {"右", scene.GLLightR},      {"前", scene.GLLightFront}, {"后", scene.GLLightBack},
        {"下", scene.GLLightBottom}, {"摄像", scene.GLLightEye},
    };
    auto* layout = new QHBoxLayout(this);
    for (const auto& [caption, light] : lights) {
        auto* box = new QCheckBox(QString::fromUtf8(caption), this);
        box->setChecked(light->Shining);
        connect(box, &QCheckBox::clicked, this, [this] { Apply(); });
        layout->addWidget(box);
        FLights.push_back(light);
        FBoxes.push_back(box);
    }
}

void TLightForm::Apply()
{
    for (std::size_t i = 0; i < FLights.size(); ++i)
        FLights[i]->Shining = FBoxes[i]->isChecked();
    // An empty repaint callback is allowed; the lights still change, only the redraw is skipped.
    if (FRepaint)
        FRepaint();
}
