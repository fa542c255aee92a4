/*
 * Registers itself as the loading indicator and starts hidden; while it is shown, Update adds up
 * frame time and turns the spinner child in discrete steps.
 */
#include "services/UIMANAGER/CUILoading.h"

#include <cmath>

#include "engine/core/Clock.h"
#include "engine/core/Node.h"
#include "services/UIMANAGER/CUIManager.h"

namespace UIMANAGER {

void CUILoading::Awake() {
    CUIManager::GetInstance().SetLoading(this);
    Show(false);
}

void CUILoading::Update() {
    engine::Node* node = GetNode();
    engine::Node* spinner = node ? node->Find("spinner") : nullptr;
    if (!spinner)
        return;
    mSpinTime = std::fmod(mSpinTime + engine::Clock::Get().FrameTime(), SPINNER_TURN_SECONDS);
    // At 0.26 s this is 3.12, so step 3 and a rotation of -90 degrees. The modulo turns a result
    // rounded up to 12 into step 0.
    const int step = static_cast<int>(mSpinTime / SPINNER_TURN_SECONDS * SPINNER_STEPS) % SPINNER_STEPS;
    if (step != mSpinStep) {
        mSpinStep = step;
        // Clockwise, as the picture's dots fade.
        spinner->SetLocalEuler({0, 0, -360.0f / SPINNER_STEPS * static_cast<float>(step)});
    }
}

bool CUILoading::NeedsNextFrame() const {
    const engine::Node* node = GetNode();
    return node && node->IsActiveInHierarchy();
}

void CUILoading::Show(bool visible) {
    engine::Node* node = GetNode();
    if (node && node->IsActiveSelf() != visible)
        node->SetActive(visible);
}

} // namespace UIMANAGER
