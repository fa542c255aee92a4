#pragma once
// One card on the table, a component on an instance of the card template "Blackjack/cardclip": shows a
// face or the back and makes the movements of a round (shoe to a row, two-step flip, positioning in a
// hand, split row and back, discard). Each movement plays its sound, stores its callback (replacing the
// one of a movement still running, whose completion then calls the new one) and starts its tweens with
// the out-quint ease. A new tween of a kind the clip already runs (position, rotation, scale) stops the
// old one first, so two never pull the same value; PrepareCard stops them all.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/assets/Sprite.h"
#include "engine/core/Component.h"
#include "engine/tween/TweenManager.h"

namespace engine {
class Node;
class SpriteRenderer;
} // namespace engine
namespace SOUND_MANAGER {
class CSoundManager;
}
class CDelayedActionQueue;

class CCardClip : public engine::Component {
public:
    using OnActionCallback = std::function<void(CCardClip* clip)>;
    using SpriteList = std::vector<engine::SpritePtr>;

    static constexpr int32_t CARD_BACK = 52;
    static constexpr float SHOE_X = 586.5128f, SHOE_Y = 208.359f, SHOE_ANGLE = 45;
    static constexpr float MAIN_Y = -162, DEALER_Y = 178, SPLIT_Y = 6;
    static constexpr float FINAL_X = -561, FINAL_Y = 297, FINAL_ANGLE = 65;
    static constexpr float CARD_SCALE = 1.2f, SPLIT_SCALE = 0.80521f;
    static constexpr int32_t SLOT_WIDTH = 70;
    static constexpr float SPLIT_SLOT_WIDTH = 32.45f;
    static constexpr float FLIP_HALF_TIME = 0.4f;

    void Awake() override;

    void SetCardSprite(const SpriteList& list);
    void SetParent(engine::Node* parent);
    void SetCardIndex(int32_t index) { mCardIndex = index; }
    int32_t GetCardIndex() const { return mCardIndex; }
    void SetCardFrame(int32_t cardIndex);
    void SetCardBack();
    void InvokeCallback();
    bool IsVisible() const;
    void SetVisible(bool isVisible);
    float GetX() const;
    float GetY() const;
    float GetZ() const;
    void SetPos(float x, float y);
    void SetAngle(float rx, float ry, float rz);
    void SetAngleY(float ry);
    void SetScale(float sx, float sy);
    // sound plays the card's moves and flips; queue carries completions that cannot wait on a tween.
    void PrepareCard(SOUND_MANAGER::CSoundManager* sound, CDelayedActionQueue* queue);

    void MoveToPlayerDeck(OnActionCallback callback);
    void MoveToDealerDeck(OnActionCallback callback);
    void MoveToSplit(float targetX, OnActionCallback callback);
    void MoveToMainDeck(float targetX, OnActionCallback callback);
    void MoveToFinalDeck(OnActionCallback callback);
    void MoveTo(float tx, OnActionCallback callback);
    void Positioning(float startPos, OnActionCallback callback);
    void PositioningDealer(float startPos, OnActionCallback callback);
    void PositioningSplit(float startPos, OnActionCallback callback);
    // A row of its own height, card scale and slot width (a re-split round's split row).
    struct Row {
        float y, scale, slot;
    };
    void MoveToRow(float targetX, const Row& row, OnActionCallback callback);
    void PositioningRow(float startPos, const Row& row, OnActionCallback callback);

    void FlipToFront(int32_t cardIndex, OnActionCallback callback);
    void FlipToBack(OnActionCallback callback);
    void SetRotateY(float angle, float time, std::function<void()> callback);

    // For tests and the controller's checks.
    int32_t GetCardNumber() const { return mCardNumber; }
    engine::SpritePtr GetShownSprite() const;
    // Any of the clip's tweens still running.
    bool IsMoving() const;

private:
    void PlaySound(int32_t soundId);
    engine::TweenManager* Tweens() const;
    void StartMove(engine::Vec2 to, float time);
    void StartMoveX(float x, float time);
    void StartRotate(engine::Vec3 to, float time, engine::Ease ease);
    void StartScale(float scale, float time);
    // Completion that calls InvokeCallback while the clip exists.
    std::function<void()> Completion();
    // Stores the caller's callback; one still owed to an earlier caller completes on the queue's next pass.
    void Begin(OnActionCallback callback);
    // Lets the tween carry the completion, or completes on the queue's next pass when it could not start
    // (the clip is out of the scene).
    void Finish(engine::TweenHandle& carrier);
    void CompleteLater(OnActionCallback callback);
    void Flip(OnActionCallback callback, bool toFront);
    void OnFlipHalf(bool toFront, bool callerWaits);
    void SetSprite(const engine::SpritePtr& sprite);

    engine::Handle<engine::Node> mTransform;
    SpriteList mCardSprite;
    engine::Handle<engine::SpriteRenderer> mRenderer;
    engine::Handle<SOUND_MANAGER::CSoundManager> mSound;
    CDelayedActionQueue* mQueue = nullptr;
    OnActionCallback mActionCallback;
    bool mCallbackPending = false;
    uint32_t mMovement = 0; // the movement whose completion may call back
    int32_t mCardNumber = CARD_BACK;
    int32_t mCardIndex = 0;
    engine::TweenHandle mMoveTween;
    engine::TweenHandle mRotateTween;
    engine::TweenHandle mScaleTween;
};
