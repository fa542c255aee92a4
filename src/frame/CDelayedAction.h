#pragma once
// One queued one-shot callback with no, an int, a float or a bool argument, armed with a delay in seconds.
// A value type: Create() gives a disarmed action, Set arms it, AddDelayedActon of the game manager queues
// a copy.
#include <cstdint>
#include <functional>

class CDelayedAction {
public:
    using OnActionCall = std::function<void()>;
    using OnActionCallIntParam = std::function<void(int32_t)>;
    using OnActionCallFloatParam = std::function<void(float)>;
    using OnActionCallBoolParam = std::function<void(bool)>;

    enum ACTION_TYPE : int32_t {
        ACTION_TYPE_NO_PARAM = 0,
        ACTION_TYPE_ONE_INT_PARAM = 1,
        ACTION_TYPE_ONE_FLOAT_PARAM = 2,
        ACTION_TYPE_ONE_BOOL_PARAM = 3,
    };

    static CDelayedAction Create() { return CDelayedAction(); }

    CDelayedAction& Set(float time, OnActionCall callback);
    CDelayedAction& Set(float time, OnActionCallIntParam callback, int32_t param);
    CDelayedAction& Set(float time, OnActionCallFloatParam callback, float param);
    CDelayedAction& Set(float time, OnActionCallBoolParam callback, bool param);

    bool IsEnabled() const { return mIsEnabled; }
    // Adds passedTime; fires when the delay is reached. True while still waiting, false when it fired now.
    bool Check(float passedTime);
    // Calls the callback of mType; a throwing callback is caught and dropped.
    void InvokeCallback();

    ACTION_TYPE mType = ACTION_TYPE_NO_PARAM;
    int32_t mIntParam1 = 0;
    float mFloatParam1 = 0;
    bool mBoolParam = false;
    bool mIsEnabled = false;
    OnActionCall mAction1;
    OnActionCallIntParam mAction2;
    OnActionCallFloatParam mAction3;
    OnActionCallBoolParam mAction4;
    float mPassedTime = 0;
    float mTargetTime = 0;

private:
    void Arm(float time);
};
