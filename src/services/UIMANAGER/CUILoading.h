#pragma once
// The loading indicator shown while a request is on its way. It registers itself at creation and hides.
// While shown, its child "spinner" turns a twelfth of a turn every twelfth of a second (as a phone's
// activity indicator does), so a player sees that the game waits rather than hangs.
#include "engine/core/Component.h"

namespace UIMANAGER {

class CUILoading : public engine::Component {
public:
    static constexpr int SPINNER_STEPS = 12;
    static constexpr float SPINNER_TURN_SECONDS = 1.0f;

    void Awake() override;
    void Update() override;
    // Keeps the frames coming while shown: the spinner moves.
    bool NeedsNextFrame() const override;
    // Switches the node only when its own active flag differs.
    void Show(bool visible);

private:
    float mSpinTime = 0;
    int mSpinStep = 0;
};

} // namespace UIMANAGER
