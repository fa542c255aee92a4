#pragma once
// A watcher's listeners on the table's round events (the coach and records, the screen reader): attached
// once the table is there (it may be made after the watcher), detached when the watcher goes, and never
// attached twice. A callback left empty is not listened to.
#include <cstdint>
#include <functional>

#include "BLACK_JACK/CBlackJackRules.h"
#include "engine/core/Object.h"
#include "engine/ui/Event.h"

class CBlackJack;

class CTableListeners {
public:
    // RoundEvent, Settled, ActionChosen and InsuranceAnswered of CBlackJack.
    struct Callbacks {
        std::function<void(int32_t)> round = nullptr;
        std::function<void(const BLACK_JACK::CBlackJackRules::Settlement&)> settled = nullptr;
        std::function<void(int32_t)> action = nullptr;
        std::function<void(bool)> insurance = nullptr;
    };

    explicit CTableListeners(Callbacks callbacks) : mCallbacks(std::move(callbacks)) {}
    ~CTableListeners() { Detach(); }
    CTableListeners(const CTableListeners&) = delete;
    CTableListeners& operator=(const CTableListeners&) = delete;

    // The table in play (CBlackJack::GetInstance), attached to on the first call that finds one; null
    // while there is none.
    CBlackJack* Attach();
    void Detach();

    // The table attached to; null before, after Detach and once the table is gone.
    CBlackJack* Get() const;
    CBlackJack* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }

private:
    Callbacks mCallbacks;
    engine::Handle<CBlackJack> mTable;
    engine::ListenerId mRound = 0, mSettled = 0, mAction = 0, mInsurance = 0;
};
