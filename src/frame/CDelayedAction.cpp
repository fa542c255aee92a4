/*
 * Stores a callback with its argument and runs it once enough time has been added up. Each Set
 * overload records the type, fills the callback slot that belongs to it and arms the action
 * through Arm; InvokeCallback later uses the type to pick the slot. Slots of other types keep what
 * they held, so mType must match the slot filled last.
 */
#include "frame/CDelayedAction.h"

#include <exception>
#include <string>

#include "engine/core/Log.h"

// Starts the count from zero, so setting an action again discards the time it has already waited.
void CDelayedAction::Arm(float time) {
    mPassedTime = 0;
    mTargetTime = time;
    mIsEnabled = true;
}

CDelayedAction& CDelayedAction::Set(float time, OnActionCall callback) {
    mType = ACTION_TYPE_NO_PARAM;
    mAction1 = std::move(callback);
    Arm(time);
    return *this;
}

CDelayedAction& CDelayedAction::Set(float time, OnActionCallIntParam callback, int32_t param) {
    mType = ACTION_TYPE_ONE_INT_PARAM;
    mAction2 = std::move(callback);
    mIntParam1 = param;
    Arm(time);
    return *this;
}

CDelayedAction& CDelayedAction::Set(float time, OnActionCallFloatParam callback, float param) {
    mType = ACTION_TYPE_ONE_FLOAT_PARAM;
    mAction3 = std::move(callback);
    mFloatParam1 = param;
    Arm(time);
    return *this;
}

CDelayedAction& CDelayedAction::Set(float time, OnActionCallBoolParam callback, bool param) {
    mType = ACTION_TYPE_ONE_BOOL_PARAM;
    mAction4 = std::move(callback);
    mBoolParam = param;
    Arm(time);
    return *this;
}

// Does not look at mIsEnabled: the caller must skip disarmed actions, or one past its time fires
// again. With a delay of 0.5 and steps of 0.2 it fires on the third call, at about 0.6, and the
// excess is dropped.
bool CDelayedAction::Check(float passedTime) {
    mPassedTime += passedTime;
    if (mPassedTime >= mTargetTime) {
        // Disarmed first, so the action already reads as spent while its callback runs.
        mIsEnabled = false;
        InvokeCallback();
        return false;
    }
    return true;
}

void CDelayedAction::InvokeCallback() {
    try {
        switch (mType) {
        case ACTION_TYPE_NO_PARAM:
            if (mAction1)
                mAction1();
            break;
        case ACTION_TYPE_ONE_INT_PARAM:
            if (mAction2)
                mAction2(mIntParam1);
            break;
        case ACTION_TYPE_ONE_FLOAT_PARAM:
            if (mAction3)
                mAction3(mFloatParam1);
            break;
        case ACTION_TYPE_ONE_BOOL_PARAM:
            if (mAction4)
                mAction4(mBoolParam);
            break;
        default:
            break;
        }
    } catch (const std::exception& e) {
        // A failing step must not stop the rest of the queue, but it is never silent.
        engine::Log::Error(std::string("delayed action failed: ") + e.what());
    } catch (...) {
        engine::Log::Error("delayed action failed: unknown exception");
    }
}
