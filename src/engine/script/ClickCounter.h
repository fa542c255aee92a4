#pragma once
// Test builds only: a button that counts its clicks into a text on the same node ("clicks: N"), so a
// script can see that one tap arrived exactly once.
#ifdef TABLORA_TESTING
#include "engine/core/Component.h"

namespace engine {

class ClickCounter : public Component {
public:
    void Awake() override;
    int GetCount() const { return mCount; }

private:
    int mCount = 0;
};

// Registers the test-only component types; test builds call it at start.
void RegisterTestComponents();

} // namespace engine
#endif
