#pragma once
// The loading indicator shown while a request is on its way. It registers itself at creation and hides.
#include "engine/core/Component.h"

namespace UIMANAGER {

class CUILoading : public engine::Component {
public:
    void Awake() override;
    // Switches the node only when its own active flag differs.
    void Show(bool visible);
};

} // namespace UIMANAGER
