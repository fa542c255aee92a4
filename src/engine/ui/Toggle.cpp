/*
 * Flips a boolean on a click, mirrors it in the check mark node's active state and tells the
 * listeners.
 */
#include "engine/ui/Toggle.h"

#include "engine/assets/ComponentFields.h"
#include "engine/core/Node.h"

namespace engine {

void Toggle::SetIsOn(bool on) {
    if (mIsOn == on)
        return;
    mIsOn = on;
    // The check mark is updated before the listeners run, so they find value and display in
    // agreement.
    ShowGraphic();
    mOnValueChanged.Invoke(on);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    mIsOn = on;
    ShowGraphic();
}

void Toggle::SetGraphic(Node* checkmark) {
    mGraphic = checkmark;
    ShowGraphic();
}

void Toggle::Awake() {
    ShowGraphic();
}

void Toggle::OnPointerClick() {
    if (IsInteractable())
        SetIsOn(!mIsOn);
}

void Toggle::Configure(const ComponentFields& f) {
    Selectable::Configure(f);
    // Set without notifying; Awake then applies the loaded value to the check mark.
    mIsOn = f.Bool("isOn", mIsOn);
    if (f.Has("graphic"))
        mGraphic = f.NodeRef("graphic");
}

void Toggle::ShowGraphic() {
    if (Node* g = mGraphic.Get())
        g->SetActive(mIsOn);
}

} // namespace engine
