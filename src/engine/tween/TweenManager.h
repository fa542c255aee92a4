#pragma once
// Tweens of a node's local position (x and y, or x alone), local rotation (the short way to the target
// angles), uniform scale, and of a graphic's colour alpha. A tween lands exactly on its target on the frame
// that passes its duration and then calls its completion once. A tween whose node or graphic is destroyed
// ends without calling back.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Ease.h"

namespace engine {

class Node;
class Graphic;

class Tween {
public:
    enum class Kind { Move, MoveX, Rotate, Scale, Alpha };

    Tween& SetEase(Ease ease) {
        mEase = ease;
        return *this;
    }
    Tween& OnComplete(std::function<void()> done) {
        mOnComplete = std::move(done);
        return *this;
    }
    // Stops the tween where it is, without calling back.
    void Kill() { mKilled = true; }
    bool IsActive() const { return !mKilled && !mDone; }
    Kind GetKind() const { return mKind; }
    float GetDuration() const { return mDuration; }

private:
    friend class TweenManager;
    Kind mKind = Kind::Move;
    Handle<Node> mNode;
    Handle<Graphic> mGraphic;
    Vec3 mFrom, mTo;
    float mDuration = 0;
    float mElapsed = 0;
    Ease mEase = Ease::Default;
    std::function<void()> mOnComplete;
    bool mKilled = false;
    bool mDone = false;
};

class TweenManager {
public:
    // The returned tween stays valid until it completes or is killed (at the next Advance).
    Tween& MoveLocal(Node* node, Vec2 to, float duration); // z stays
    Tween& MoveLocalX(Node* node, float x, float duration);
    Tween& RotateLocal(Node* node, Vec3 eulerDegrees, float duration);
    Tween& ScaleUniform(Node* node, float scale, float duration);
    Tween& FadeAlpha(Graphic* graphic, float alpha, float duration);

    // Advances every running tween; returns true when any value changed.
    bool Advance(float dt);
    size_t GetActiveCount() const;
    void KillAll(Node* node);
    void Clear() { mTweens.clear(); }

private:
    Tween& Add(Tween::Kind kind, Node* node, Graphic* graphic, Vec3 from, Vec3 to, float duration);
    void Apply(Tween& t, float k) const;
    std::vector<std::unique_ptr<Tween>> mTweens;
};

} // namespace engine
