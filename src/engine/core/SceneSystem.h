#pragma once
// A per-scene service that the frame advances after the components' Update (tweens, for one). Higher
// engine parts attach theirs through Scene::System<T>() without the core knowing them.
namespace engine {

class SceneSystem {
public:
    virtual ~SceneSystem() = default;
    // Advances by the frame time; true when anything visible changed.
    virtual bool Advance(float dt) = 0;
    // True while Advance has work left (a running tween): the frame loop must not sleep then.
    virtual bool IsBusy() const = 0;
    // Drops everything before the scene's nodes are freed.
    virtual void Clear() {}
};

} // namespace engine
