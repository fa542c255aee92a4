/*
 * Passes a tap to the click listeners while interaction is allowed.
 */
#include "engine/ui/Button.h"

namespace engine {

void Button::OnPointerClick() {
    if (IsInteractable())
        mOnClick.Invoke();
}

} // namespace engine
