/*
 * Applies each picture control to the picture at once and marks the change, with Redraw updating
 * and drawing it. Scaling keeps the old aspect ratio while Lock is on. Binding to a point stores
 * the picture's offset from it in 1/54-unit steps. Ok records a step only when a change is
 * pending. Each action first resolves the picture and leaves it alone once it is gone.
 */
#include "dialogs/PictureDialog.h"

#include "document/History.h"
#include "model/ViewContext.h"
#include "objects/pictures/Picture.h"
#include "objects/points/Point.h"
#include "objects/solids/Planes.h"

#include <cmath>

namespace {

// A bound point's offset counts in 1/54 of a world unit.
constexpr double kOffsetUnit = 54.0;

int Percent(double factor)
{
    // Nearest whole percent: 1.25 gives 125, 0.333 gives 33, and a non-finite factor gives 0.
    return std::isfinite(factor) ? int(std::lrint(factor * 100)) : 0;
}

} // namespace

const QString TPictureDialog::NoBinding = QStringLiteral("无绑定");
const QString TPictureDialog::BindMessage = QStringLiteral("请在画板中选定一点或面再绑定。");

void TPictureDialog::Show(TDImg* img)
{
    FImg.Reset(img);
    if (!img)
        return;
    State.Horizontal = Percent(img->kx);
    State.Vertical = Percent(img->ky);
    State.MirrorU = img->MirrorU;
    State.MirrorV = img->MirrorV;
    TShapeObj* bound = img->BindObj();
    // A bound object shows by name only while it is still on the page.
    State.BindName = bound && Page() && Page()->HasObj(bound) ? bound->Text() : NoBinding;
}

TDImg* TPictureDialog::Img() const
{
    return Resolve(FImg);
}

void TPictureDialog::Redraw(TDImg& img)
{
    // Every change shows at once and is a change to save.
    ChangedAtOnce();
    img.UpdateProperty();
    img.Draw();
}

void TPictureDialog::SetHorizontal(int percent)
{
    TDImg* img = Img();
    if (!img)
        return;
    // The ratio is taken before kx changes. With kx 1, ky 0.5 and 200 %, kx becomes 2 and ky 1
    // (Vertical 100). A zero kx gives a non-finite ratio, and ky then stays.
    const float ratio = float(img->ky / img->kx);
    img->kx = percent / 100.0;
    State.Horizontal = percent;
    if (State.Lock && std::isfinite(ratio)) {
        img->ky = ratio * img->kx;
        State.Vertical = Percent(img->ky);
    }
    Redraw(*img);
}

void TPictureDialog::SetVertical(int percent)
{
    TDImg* img = Img();
    if (!img)
        return;
    const float ratio = float(img->ky / img->kx);
    img->ky = percent / 100.0;
    State.Vertical = percent;
    // The zero check guards the division. With ky 0.5, kx 1 and 100 %, ky becomes 1 and kx 2
    // (Horizontal 200).
    if (State.Lock && std::isfinite(ratio) && ratio != 0) {
        img->kx = img->ky / ratio;
        State.Horizontal = Percent(img->kx);
    }
    Redraw(*img);
}

void TPictureDialog::SetMirrorU(bool on)
{
    State.MirrorU = on;
    if (TDImg* img = Img()) {
        img->MirrorU = on;
        ChangedAtOnce();
        img->UpdateProperty();
    }
}

void TPictureDialog::SetMirrorV(bool on)
{
    State.MirrorV = on;
    if (TDImg* img = Img()) {
        img->MirrorV = on;
        ChangedAtOnce();
        img->UpdateProperty();
    }
}

void TPictureDialog::Bind()
{
    TDImg* img = Img();
    if (!img)
        return;
    TPage& page = *Page();
    if (auto* point = page.Selected<TDPoint>(1)) {
        int sx = 0, sy = 0;
        // The offset changes only when the point maps to the screen; otherwise the old dx and dy
        // stay. With 27 pixels per unit, unit is 2, so a picture 20 pixels right of the point gets
        // dx 40.
        if (page.View().WordToScreen(point->p->AbsolutePosition(), sx, sy)) {
            const double ppu = page.View().PixPerUnit();
            const double unit = ppu > 0 ? kOffsetUnit / ppu : 1.0;
            img->dx = int(std::lrint((img->Left() - sx) * unit));
            img->dy = int(std::lrint((img->Top() - sy) * unit));
        }
        img->SetBindObj(point);
    } else if (auto* plane = page.Selected<TDPlaneDrawer>(1)) {
        img->SetBindObj(plane);
    } else {
        Message(BindMessage);
        return;
    }
    State.BindName = img->BindObj()->Text();
    Redraw(*img);
}

void TPictureDialog::Unbind()
{
    State.BindName = NoBinding;
    if (TDImg* img = Img()) {
        img->SetBindObj(nullptr);
        Redraw(*img);
    }
}

void TPictureDialog::Ok()
{
    // A step for what the controls changed, and only then.
    if (Img() && HasPendingChange())
        RecordCommit(KeptNote());
    Close();
}

QString TPictureDialog::KeptNote() const
{
    // Empty once the picture has gone.
    return Img() ? QStringLiteral("调整图片大小") : QString();
}

bool TPictureDialog::Refresh()
{
    if (!Img())
        Close();
    return !Closed();
}
