/*
 * Turns a tween's linear progress into eased progress, clamped to the range 0 to 1.
 */
#include "engine/tween/Ease.h"

namespace engine {

float Evaluate(Ease ease, float t) {
    if (t <= 0.0f)
        return 0.0f;
    if (t >= 1.0f)
        return 1.0f;
    switch (ease) {
    case Ease::Linear:
        return t;
    case Ease::OutQuint: {
        const float u = 1.0f - t;
        // At t = 0.5 this gives 1 - 0.03125 = 0.96875.
        return 1.0f - u * u * u * u * u;
    }
    case Ease::Default:
    case Ease::OutQuad:
    default:
        return 1.0f - (1.0f - t) * (1.0f - t);
    }
}

} // namespace engine
