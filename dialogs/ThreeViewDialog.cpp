/*
 * Carries the page's three view planes between xyzView and three texts. Load rounds each plane
 * into its text, and Changed parses them back, stores them in the page and redraws the views.
 */
#include "dialogs/ThreeViewDialog.h"

#include "model/ViewContext.h"

#include <cmath>

void TThreeViewDialog::Load()
{
    const TPage* page = Page();
    if (!page)
        return;
    // Halves to even, as every rounding of shown values.
    auto shown = [](float v) { return QString::number(std::lrint(double(v))); };
    State.Front = shown(page->xyzView.z());
    State.Top = shown(page->xyzView.y());
    State.Left = shown(page->xyzView.x());
}

void TThreeViewDialog::Changed()
{
    TPage* page = Page();
    if (!page || State.Front.isEmpty() || State.Top.isEmpty() || State.Left.isEmpty())
        return;
    const std::optional<int> front = ParseInteger(State.Front);
    // Parsing stops at the first text that fails, so no more than one conversion is attempted
    // after a failure and nothing changes.
    const std::optional<int> top = front ? ParseInteger(State.Top) : std::nullopt;
    const std::optional<int> left = top ? ParseInteger(State.Left) : std::nullopt;
    if (!left)
        return;
    // The texts map to (x, y, z) as left, top and front; the fourth component of xyzView is kept.
    const TVector4f planes(float(*left), float(*top), float(*front), page->xyzView.w());
    // The planes are stored with the page.
    if (planes != page->xyzView)
        page->MarkModified();
    page->xyzView = planes;
    page->DrawXYZView();
    page->View().Repaint();
}
