/*
 * Holds copies of delayed actions and advances them by the frame time, firing those that are due
 * in the order they were added. Fired actions stay in place, disarmed, until none is armed; then
 * the whole queue is emptied.
 */
#include "frame/CDelayedActionQueue.h"

void CDelayedActionQueue::Add(const CDelayedAction& action) {
    mActions.push_back(action);
}

void CDelayedActionQueue::After(float seconds, CDelayedAction::OnActionCall callback) {
    auto action = CDelayedAction::Create();
    action.Set(seconds, std::move(callback));
    Add(action);
}

void CDelayedActionQueue::Process(float frameTime) {
    if (mActions.empty())
        return;
    bool waiting = false;
    // The size is read again on each step, so an action queued by a callback also receives this
    // frame's time: a delay of 0.1 added during a 0.2 frame fires at once.
    for (size_t i = 0; i < mActions.size(); ++i) {
        CDelayedAction& action = mActions[i];
        if (!action.IsEnabled())
            continue;
        action.mPassedTime += frameTime;
        if (action.mPassedTime >= action.mTargetTime) {
            action.mIsEnabled = false;
            action.InvokeCallback();
        } else {
            waiting = true;
        }
    }
    if (!waiting && !HasEnabled())
        mActions.clear();
}

bool CDelayedActionQueue::HasEnabled() const {
    for (const auto& a : mActions)
        if (a.IsEnabled())
            return true;
    return false;
}
