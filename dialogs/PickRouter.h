#pragma once
// Hands objects picked on the view to the open dialogs that take objects from the view.
//
// Each kind of listening dialog has one slot; a dialog puts itself into its slot when it
// is shown and takes itself out when it closes. Taking out clears the slot only while it
// still holds that dialog: a newer dialog of the same kind, shown before the old one
// finished closing, keeps its slot. A pick reaches every slot's dialog that is visible,
// in the slot order; each dialog takes the object only when it is of a class it listens
// for.

#include <array>
#include <cstddef>

class TShapeObj;

class TPickListener {
public:
    virtual ~TPickListener() = default;
    // Shown on the screen: only visible dialogs take picks.
    virtual bool ListensNow() const = 0;
    virtual void SetSelectObj(TShapeObj* Obj) = 0;
};

// The slots in the order picks are handed on.
enum class TPickSlot : std::size_t {
    FormulaBuilder,
    ColorAnimation,
    Var,
    Button,
    RotateAnimation,
    RotateCubeAnimation,
    TraceAnimation,
    GlobalAnimation,
    MoveAnimation,
    VisibleAnimation,
    IntegralRegion,
    Count
};

class TPickRouter {
public:
    void Register(TPickSlot slot, TPickListener* dialog) { FSlots[Index(slot)] = dialog; }
    // Clears the slot when it still holds dialog.
    void Unregister(TPickSlot slot, const TPickListener* dialog)
    {
        if (FSlots[Index(slot)] == dialog)
            FSlots[Index(slot)] = nullptr;
    }
    TPickListener* Listener(TPickSlot slot) const { return FSlots[Index(slot)]; }

    // Hands a picked object (not null) to every visible registered dialog in slot order.
    void Route(TShapeObj* Obj) const
    {
        if (!Obj)
            return;
        // A dialog may close while it takes the object: read each slot when its turn comes.
        for (std::size_t i = 0; i < FSlots.size(); ++i)
            if (TPickListener* dialog = FSlots[i]; dialog && dialog->ListensNow())
                dialog->SetSelectObj(Obj);
    }

private:
    static std::size_t Index(TPickSlot slot) { return static_cast<std::size_t>(slot); }

    std::array<TPickListener*, static_cast<std::size_t>(TPickSlot::Count)> FSlots{};
};
