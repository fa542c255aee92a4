#pragma once
// Something whose colour alpha can be faded (images, sprites, texts), so fades need not know the UI.
namespace engine {

class Fadable {
public:
    virtual float GetFadeAlpha() const = 0;
    virtual void SetFadeAlpha(float a) = 0;

protected:
    ~Fadable() = default;
};

} // namespace engine
