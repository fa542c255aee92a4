#include "engine/core/Component.h"

#include "engine/core/Node.h"
#include "engine/core/Scene.h"

namespace engine {

Component::~Component() {
    if (mNode && mNode->GetScene())
        mNode->GetScene()->UnregisterComponent(this);
}

Scene* Component::GetScene() const {
    return mNode ? mNode->GetScene() : nullptr;
}

bool Component::IsActiveAndEnabled() const {
    return mEnabled && !mDestroyed && mNode && mNode->IsActiveInHierarchy();
}

} // namespace engine
