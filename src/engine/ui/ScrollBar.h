/*
 * Two value controls built on Selectable, one with a fixed 0..1 range and one with a configurable
 * range. SetValue notifies the listeners on a change, while Configure and SetRange adjust the
 * value silently.
 */
#pragma once
#include "engine/ui/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

// A scroll bar: value 0..1 and the handle's size 0..1.
class ScrollBar : public Selectable {
public:
    float GetValue() const { return mValue; }
    void SetValue(float v);
    float GetSize() const { return mSize; }
    // Clamped like the value, but no listener is told: 1.5 is stored as 1.
    void SetSize(float s) { mSize = s < 0 ? 0 : s > 1 ? 1 : s; }
    ListenerId AddValueChangedListener(std::function<void(float)> l) {
        return mOnValueChanged.Add(std::move(l));
    }
    void Configure(const ComponentFields& f) override;

private:
    float mValue = 0;
    float mSize = 1;
    Event<float> mOnValueChanged;
};

// A slider: value between min and max.
class Slider : public Selectable {
public:
    float GetValue() const { return mValue; }
    void SetValue(float v);
    float GetMin() const { return mMin; }
    float GetMax() const { return mMax; }
    // Accepts the bounds in either order. The current value is pulled into the new range, so
    // callers that mirror it should read it again.
    void SetRange(float min, float max);
    ListenerId AddValueChangedListener(std::function<void(float)> l) {
        return mOnValueChanged.Add(std::move(l));
    }
    void Configure(const ComponentFields& f) override;

private:
    // mMin <= mValue <= mMax holds from these defaults onward.
    float mValue = 0, mMin = 0, mMax = 1;
    Event<float> mOnValueChanged;
};

} // namespace engine
