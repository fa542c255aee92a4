#include "services/UIMANAGER/CUILoading.h"

#include "engine/core/Node.h"
#include "services/UIMANAGER/CUIManager.h"

namespace UIMANAGER {

void CUILoading::Awake() {
    CUIManager::GetInstance().SetLoading(this);
    Show(false);
}

void CUILoading::Show(bool visible) {
    engine::Node* node = GetNode();
    if (node && node->IsActiveSelf() != visible)
        node->SetActive(visible);
}

} // namespace UIMANAGER
