#include "game/table/CTableListeners.h"

#include "game/table/CBlackJack.h"

namespace {
template <class E, class F> engine::ListenerId Listen(E& event, const F& callback) {
    return callback ? event.Add(callback) : 0;
}
} // namespace

CBlackJack* CTableListeners::Get() const {
    return mTable.Get();
}

CBlackJack* CTableListeners::Attach() {
    if (CBlackJack* table = mTable.Get())
        return table;
    CBlackJack* table = CBlackJack::GetInstance();
    if (!table)
        return nullptr;
    mTable = table;
    mRound = Listen(table->RoundEvent(), mCallbacks.round);
    mSettled = Listen(table->Settled(), mCallbacks.settled);
    mAction = Listen(table->ActionChosen(), mCallbacks.action);
    mInsurance = Listen(table->InsuranceAnswered(), mCallbacks.insurance);
    return table;
}

void CTableListeners::Detach() {
    if (CBlackJack* table = mTable.Get()) {
        table->RoundEvent().Remove(mRound);
        table->Settled().Remove(mSettled);
        table->ActionChosen().Remove(mAction);
        table->InsuranceAnswered().Remove(mInsurance);
    }
    mTable.Reset();
}
