#include "engine/ui/CanvasScaler.h"

#include "engine/assets/ComponentFields.h"
#include "engine/core/Node.h"

namespace engine {

void CanvasScaler::SetScaleFactor(float s) {
    mScaleFactor = s;
    if (Node* n = GetNode())
        n->SetLocalScale({s, s, 1});
}

void CanvasScaler::Awake() { SetScaleFactor(mScaleFactor); }

void CanvasScaler::Configure(const ComponentFields& f) {
    mMatch = f.Float("match", mMatch);
    mScaleFactor = f.Float("scaleFactor", mScaleFactor);
}

} // namespace engine
