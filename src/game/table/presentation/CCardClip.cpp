/*
 * Moves, turns and scales one card with tweens and tells the caller when each movement ends. A
 * movement plays its sound, calls Begin to take over the stored callback, starts its tweens and
 * hands one of them to Finish, in that order. mCallbackPending says whether the stored callback is
 * still owed, and mMovement lets a completion recognise that a newer movement has replaced its
 * own. When no tween can start, the callback goes through the action queue instead. PrepareCard
 * resets this state before a clip is dealt again.
 */
#include "game/table/presentation/CCardClip.h"

#include "engine/core/Bind.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/ui/SpriteRenderer.h"
#include "frame/CDelayedActionQueue.h"
#include "game/table/presentation/CTableSound.h"
#include "services/SOUND_MANAGER/CSoundManager.h"

// Until this has run mTransform is empty: the setters for position, angle and scale do nothing,
// and GetX, GetY and GetZ return 0.
void CCardClip::Awake() {
    mTransform = GetNode();
    mRenderer = GetNode()->GetComponent<engine::SpriteRenderer>();
}

// The list is indexed by card number with the back at 52, so it needs at least 53 entries for the
// back to be shown.
void CCardClip::SetCardSprite(const SpriteList& list) {
    mCardSprite = list;
}

void CCardClip::SetParent(engine::Node* parent) {
    if (engine::Node* n = mTransform.Get())
        n->SetParent(parent, true);
}

void CCardClip::SetSprite(const engine::SpritePtr& sprite) {
    // The lookup is repeated while the handle is empty, so a renderer missing at Awake is still
    // found on a later call.
    if (!mRenderer)
        if (engine::Node* n = mTransform.Get())
            mRenderer = n->GetComponent<engine::SpriteRenderer>();
    if (engine::SpriteRenderer* r = mRenderer.Get())
        r->SetSprite(sprite);
}

engine::SpritePtr CCardClip::GetShownSprite() const {
    engine::SpriteRenderer* r = mRenderer.Get();
    return r ? r->GetSprite() : nullptr;
}

// An index outside the list leaves the current sprite in place. With 53 sprites, 0 to 52 are
// accepted and -1 or 53 are ignored.
void CCardClip::SetCardFrame(int32_t cardIndex) {
    if (cardIndex < 0 || cardIndex >= static_cast<int32_t>(mCardSprite.size()))
        return;
    SetSprite(mCardSprite[static_cast<size_t>(cardIndex)]);
}

void CCardClip::SetCardBack() {
    // mCardNumber is 52 until the first FlipToFront, so up to then the sprite is left as it is.
    // FlipToBack keeps the number of the face, which is why it gets past this check.
    if (mCardNumber == CARD_BACK)
        return;
    SetCardFrame(CARD_BACK);
}

void CCardClip::InvokeCallback() {
    // Cleared before the call: a movement started inside the callback runs Begin, which would
    // otherwise queue this same callback a second time.
    mCallbackPending = false;
    // A copy: the callback may start the next movement, which replaces the stored one.
    if (OnActionCallback cb = mActionCallback)
        cb(this);
}

void CCardClip::Begin(OnActionCallback callback) {
    // The earlier caller is answered through the queue rather than dropped, so a round step
    // waiting on the interrupted movement still goes on. This must come before the next
    // assignment, which overwrites that callback.
    if (mCallbackPending && mActionCallback)
        CompleteLater(mActionCallback);
    mActionCallback = std::move(callback);
    // Stays false until Finish or Flip has a running tween to rely on, so a leftover completion
    // cannot call the new callback early.
    mCallbackPending = false;
}

// The carrier should end no earlier than the movement's other tweens, because the caller hears
// when it ends. The movements here give their tweens equal times, such as 0.6 s for all three in
// MoveToFinalDeck.
void CCardClip::Finish(engine::TweenHandle& carrier) {
    if (!mActionCallback)
        return;
    if (carrier.IsActive()) {
        carrier.OnComplete(Completion());
        mCallbackPending = true;
        return;
    }
    CompleteLater(mActionCallback);
}

// The queued step holds its own copy of the callback, so a later Begin or PrepareCard does not
// change or cancel it. It is skipped if the clip is gone by then. With no queue set, the callback
// runs inside this call.
void CCardClip::CompleteLater(OnActionCallback callback) {
    engine::Handle<CCardClip> self(this);
    auto done = [self, callback = std::move(callback)] {
        if (CCardClip* clip = self.Get(); clip && callback)
            callback(clip);
    };
    if (mQueue)
        mQueue->After(0, std::move(done));
    else
        done();
}

bool CCardClip::IsVisible() const {
    engine::Node* n = mTransform.Get();
    return n && n->IsActiveSelf();
}

void CCardClip::SetVisible(bool isVisible) {
    if (engine::Node* n = mTransform.Get())
        n->SetActive(isVisible);
}

float CCardClip::GetX() const {
    return mTransform ? mTransform->GetLocalPosition().x : 0.0f;
}
float CCardClip::GetY() const {
    return mTransform ? mTransform->GetLocalPosition().y : 0.0f;
}
float CCardClip::GetZ() const {
    return mTransform ? mTransform->GetLocalPosition().z : 0.0f;
}

void CCardClip::SetPos(float x, float y) {
    if (engine::Node* n = mTransform.Get())
        n->SetLocalPosition({x, y, n->GetLocalPosition().z});
}

void CCardClip::SetAngle(float rx, float ry, float rz) {
    if (engine::Node* n = mTransform.Get())
        n->SetLocalEuler({rx, ry, rz});
}

void CCardClip::SetAngleY(float ry) {
    SetAngle(0, ry, 0);
}

void CCardClip::SetScale(float sx, float sy) {
    if (engine::Node* n = mTransform.Get())
        n->SetLocalScale({sx, sy, n->GetLocalScale().z});
}

void CCardClip::PrepareCard(SOUND_MANAGER::CSoundManager* sound, CDelayedActionQueue* queue) {
    // A reused clip may still be finishing its last round's movement.
    mMoveTween.Kill();
    mRotateTween.Kill();
    mScaleTween.Kill();
    mSound = sound;
    mQueue = queue;
    // A free clip owes nobody a step: whatever its last round left is dropped, not replayed.
    mActionCallback = nullptr;
    mCallbackPending = false;
    // Outdates any completion or flip half registered in the last round, since their stored number
    // no longer matches.
    ++mMovement;
    SetPos(SHOE_X, SHOE_Y);
    SetAngle(0, 0, SHOE_ANGLE);
    SetScale(CARD_SCALE, CARD_SCALE);
    SetCardBack();
    SetVisible(true);
}

bool CCardClip::IsMoving() const {
    return mMoveTween.IsActive() || mRotateTween.IsActive() || mScaleTween.IsActive();
}

// ---- movements

void CCardClip::PlaySound(int32_t soundId) {
    if (SOUND_MANAGER::CSoundManager* sound = mSound.Get())
        sound->PlayEffect(soundId, false, true);
}

engine::TweenManager* CCardClip::Tweens() const {
    engine::Node* n = mTransform.Get();
    return n && n->GetScene() ? &engine::TweenManager::Of(*n->GetScene()) : nullptr;
}

// Shares mMoveTween with StartMoveX, so either one replaces the other. With no scene the old tween
// is still stopped and no new one starts, which Finish detects through IsActive.
void CCardClip::StartMove(engine::Vec2 to, float time) {
    mMoveTween.Kill();
    if (engine::TweenManager* t = Tweens())
        mMoveTween = t->MoveLocal(mTransform.Get(), to, time).SetEase(engine::Ease::OutQuint);
}

void CCardClip::StartMoveX(float x, float time) {
    mMoveTween.Kill();
    if (engine::TweenManager* t = Tweens())
        mMoveTween = t->MoveLocalX(mTransform.Get(), x, time).SetEase(engine::Ease::OutQuint);
}

void CCardClip::StartRotate(engine::Vec3 to, float time, engine::Ease ease) {
    mRotateTween.Kill();
    if (engine::TweenManager* t = Tweens())
        mRotateTween = t->RotateLocal(mTransform.Get(), to, time).SetEase(ease);
}

void CCardClip::StartScale(float scale, float time) {
    mScaleTween.Kill();
    if (engine::TweenManager* t = Tweens())
        mScaleTween = t->ScaleUniform(mTransform.Get(), scale, time).SetEase(engine::Ease::OutQuint);
}

std::function<void()> CCardClip::Completion() {
    // Tied to the movement that registered it: a tween of an older movement still running out calls
    // nobody, since its caller has been answered already.
    engine::Handle<CCardClip> self(this);
    // Example: MoveToPlayerDeck registers number 5 on its 0.5 s rotation, then MoveTo replaces
    // only the position tween and registers 6. When the rotation ends, 5 no longer equals 6 and
    // nothing is called; the first caller was already queued by Begin.
    const uint32_t movement = ++mMovement;
    return [self, movement] {
        if (CCardClip* clip = self.Get(); clip && clip->mMovement == movement && clip->mCallbackPending)
            clip->InvokeCallback();
    };
}

void CCardClip::MoveToPlayerDeck(OnActionCallback callback) {
    PlaySound(CTableSound::SOUND_BLACKJACK_CARDMOVE);
    Begin(std::move(callback));
    StartMove({0, MAIN_Y}, 0.5f);
    StartRotate({0, 0, 0}, 0.5f, engine::Ease::OutQuint);
    Finish(mRotateTween);
}

void CCardClip::MoveToDealerDeck(OnActionCallback callback) {
    PlaySound(CTableSound::SOUND_BLACKJACK_CARDMOVE);
    Begin(std::move(callback));
    StartMove({0, DEALER_Y}, 0.5f);
    StartRotate({0, 0, 0}, 0.5f, engine::Ease::OutQuint);
    Finish(mRotateTween);
}

void CCardClip::MoveToSplit(float targetX, OnActionCallback callback) {
    MoveToRow(targetX, Row{SPLIT_Y, SPLIT_SCALE, SPLIT_SLOT_WIDTH}, std::move(callback));
}

void CCardClip::MoveToRow(float targetX, const Row& row, OnActionCallback callback) {
    PlaySound(CTableSound::SOUND_BLACKJACK_CARDMOVE);
    Begin(std::move(callback));
    StartMove({targetX, row.y}, 0.3f);
    StartScale(row.scale, 0.3f);
    Finish(mScaleTween);
}

void CCardClip::MoveToMainDeck(float targetX, OnActionCallback callback) {
    PlaySound(CTableSound::SOUND_BLACKJACK_CARDMOVE);
    Begin(std::move(callback));
    StartMove({targetX, MAIN_Y}, 0.3f);
    StartScale(CARD_SCALE, 0.3f);
    Finish(mScaleTween);
}

void CCardClip::MoveToFinalDeck(OnActionCallback callback) {
    PlaySound(CTableSound::SOUND_BLACKJACK_CARDMOVE);
    Begin(std::move(callback));
    StartMove({FINAL_X, FINAL_Y}, 0.6f);
    StartScale(CARD_SCALE, 0.6f);
    StartRotate({0, 0, FINAL_ANGLE}, 0.6f, engine::Ease::OutQuint);
    Finish(mRotateTween);
}

// Changes x only, and stops a running StartMove too, so y stays where it was at that moment. The
// card should already have reached its row.
void CCardClip::MoveTo(float tx, OnActionCallback callback) {
    PlaySound(CTableSound::SOUND_BLACKJACK_CARDMOVE);
    Begin(std::move(callback));
    StartMoveX(tx, 0.3f);
    Finish(mMoveTween);
}

void CCardClip::Positioning(float startPos, OnActionCallback callback) {
    PlaySound(CTableSound::SOUND_BLACKJACK_CARDMOVE);
    Begin(std::move(callback));
    // Slots are 70 apart: card index 2 with startPos -70 goes to 2 * 70 - 70 = 70.
    StartMove({static_cast<float>(mCardIndex * SLOT_WIDTH) + startPos, MAIN_Y}, 0.2f);
    StartScale(CARD_SCALE, 0.2f);
    Finish(mScaleTween);
}

// Unlike Positioning, leaves y and scale untouched.
void CCardClip::PositioningDealer(float startPos, OnActionCallback callback) {
    PlaySound(CTableSound::SOUND_BLACKJACK_CARDMOVE);
    Begin(std::move(callback));
    StartMoveX(static_cast<float>(mCardIndex * SLOT_WIDTH) + startPos, 0.2f);
    Finish(mMoveTween);
}

void CCardClip::PositioningSplit(float startPos, OnActionCallback callback) {
    PositioningRow(startPos, Row{SPLIT_Y, SPLIT_SCALE, SPLIT_SLOT_WIDTH}, std::move(callback));
}

void CCardClip::PositioningRow(float startPos, const Row& row, OnActionCallback callback) {
    PlaySound(CTableSound::SOUND_BLACKJACK_CARDMOVE);
    Begin(std::move(callback));
    // With the split slot width of 32.45, card index 2 and startPos -40 give 64.9 - 40 = 24.9.
    StartMove({static_cast<float>(mCardIndex) * row.slot + startPos, row.y}, 0.2f);
    StartScale(row.scale, 0.2f);
    Finish(mScaleTween);
}

// ---- flips

void CCardClip::FlipToFront(int32_t cardIndex, OnActionCallback callback) {
    // Set at the start, so GetCardNumber already gives the new card during the first 0.4 s, while
    // the old sprite still shows.
    mCardNumber = cardIndex;
    Flip(std::move(callback), true);
}

void CCardClip::FlipToBack(OnActionCallback callback) {
    Flip(std::move(callback), false);
}

// Turns the card in two halves of 0.4 s, 0.8 s in all: to 90 degrees, where it is edge-on and the
// sprite can change unseen, then from -90 back to 0.
void CCardClip::Flip(OnActionCallback callback, bool toFront) {
    PlaySound(CTableSound::SOUND_BLACKJACK_CARDFLIP);
    Begin(std::move(callback));
    StartRotate({0, 90, 0}, FLIP_HALF_TIME, engine::Ease::Default);
    if (!mRotateTween.IsActive()) {
        // Out of the scene: the face changes at once and the caller hears on the next pass.
        if (toFront)
            SetCardFrame(mCardNumber);
        else
            SetCardBack();
        Finish(mRotateTween);
        return;
    }
    // Set by hand because the first half carries OnFlipHalf and does not go through Finish. A
    // movement starting during this half then finds the caller still owed and queues its callback.
    mCallbackPending = static_cast<bool>(mActionCallback);
    engine::Handle<CCardClip> self(this);
    const uint32_t movement = ++mMovement;
    mRotateTween.OnComplete([self, toFront, movement] {
        if (CCardClip* clip = self.Get())
            clip->OnFlipHalf(toFront, clip->mMovement == movement);
    });
}

void CCardClip::OnFlipHalf(bool toFront, bool callerWaits) {
    // Jumping from 90 to -90 is not visible, as the card is edge-on at both. Turning on to 180
    // instead would show the new face mirrored.
    SetAngle(0, -90, 0);
    if (toFront)
        SetCardFrame(mCardNumber);
    else
        SetCardBack();
    StartRotate({0, 0, 0}, FLIP_HALF_TIME, engine::Ease::Default);
    // A later movement took the caller over: the card still turns, and calls nobody.
    if (!callerWaits)
        return;
    // The first half is over, so the flag is cleared and Finish decides again: it sets the flag if
    // the second half runs, or queues the callback. Left set in the queued case, it would make the
    // next Begin answer the same caller twice.
    mCallbackPending = false;
    Finish(mRotateTween);
}

void CCardClip::SetRotateY(float angle, float time, std::function<void()> callback) {
    // The turn leaves the stored callback alone; its own caller hears when it ends, or on the next
    // pass when the clip is out of the scene.
    StartRotate({0, angle, 0}, time, engine::Ease::OutQuint);
    if (!callback)
        return;
    if (mRotateTween.IsActive())
        mRotateTween.OnComplete(std::move(callback));
    else
        CompleteLater([callback = std::move(callback)](CCardClip*) { callback(); });
}
