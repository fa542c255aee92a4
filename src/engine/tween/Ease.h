#pragma once

namespace engine {

// Default is out-quad, the tween service's ease when none is named.
enum class Ease { Default, OutQuad, OutQuint, Linear };

float Evaluate(Ease ease, float t);

} // namespace engine
