/*
 * Keeps scroll bar and slider values inside their ranges, and tells listeners only when the
 * clamped value differs from the stored one. At 1, SetValue(1.5) on a scroll bar therefore does
 * nothing.
 */
#include "engine/ui/ScrollBar.h"

#include <algorithm>

#include "engine/assets/ComponentFields.h"

namespace engine {

void ScrollBar::SetValue(float v) {
    v = std::clamp(v, 0.0f, 1.0f);
    if (v == mValue)
        return;
    mValue = v;
    mOnValueChanged.Invoke(v);
}

void ScrollBar::Configure(const ComponentFields& f) {
    Selectable::Configure(f);
    mValue = std::clamp(f.Float("value", mValue), 0.0f, 1.0f);
    SetSize(f.Float("size", mSize));
}

void Slider::SetValue(float v) {
    v = std::clamp(v, mMin, mMax);
    if (v == mValue)
        return;
    mValue = v;
    mOnValueChanged.Invoke(v);
}

void Slider::SetRange(float min, float max) {
    // std::clamp needs its bounds in order, so swapped arguments are sorted: (10, 0) gives 0..10.
    mMin = std::min(min, max);
    mMax = std::max(min, max);
    mValue = std::clamp(mValue, mMin, mMax);
}

void Slider::Configure(const ComponentFields& f) {
    Selectable::Configure(f);
    // The range comes first; otherwise a value of 5 would be cut to the default maximum of 1.
    SetRange(f.Float("min", mMin), f.Float("max", mMax));
    mValue = std::clamp(f.Float("value", mValue), mMin, mMax);
}

} // namespace engine
