#pragma once
// Scales a UI canvas for the screen: the scale factor becomes the canvas node's scale. The match value
// (0 fit the width, 1 fit the height) records which side the factor was taken from.
#include "engine/core/Component.h"

namespace engine {

class CanvasScaler : public Component {
public:
    float GetMatchWidthOrHeight() const { return mMatch; }
    void SetMatchWidthOrHeight(float match) { mMatch = match; }
    float GetScaleFactor() const { return mScaleFactor; }
    void SetScaleFactor(float s);
    void Awake() override;
    void Configure(const ComponentFields& f) override;

private:
    float mMatch = 1;
    float mScaleFactor = 1;
};

} // namespace engine
