#pragma once
// The queue of delayed actions that the game manager runs from its frame tick. The table and its
// presentation are handed the queue rather than reaching for the game manager, so they stay below it.
#include <cstddef>
#include <deque>
#include <functional>

#include "frame/CDelayedAction.h"

class CDelayedActionQueue {
public:
    void Add(const CDelayedAction& action);
    // A plain step after seconds of frame time (0: on the queue's next pass).
    void After(float seconds, CDelayedAction::OnActionCall callback);
    // Adds the frame time to every armed action and fires those whose time has come. Actions queued
    // by a callback during the pass are visited in the same pass.
    void Process(float frameTime);
    bool HasEnabled() const;
    size_t Size() const { return mActions.size(); }
    void Clear() { mActions.clear(); }

private:
    // A deque keeps actions in place while callbacks append to it during a pass.
    std::deque<CDelayedAction> mActions;
};
