#include "game/table/CFeltRules.h"

#include "engine/core/Node.h"
#include "game/table/CBlackJack.h"

// Checked every frame, as the table plaque does: the table changes only between rounds, from the table
// screen or at start-up, and comparing the rules costs nothing beside a frame.
void CFeltRules::Update() {
    const CBlackJack* table = CBlackJack::GetInstance();
    if (!table || mShown == table->GetTableRules())
        return;
    mShown = table->GetTableRules();
    Show(*mShown);
}

void CFeltRules::Show(const BLACK_JACK::CTableRules& rules) {
    using Payout = BLACK_JACK::CTableRules::Payout;
    const auto set = [this](const char* name, bool on) {
        if (engine::Node* n = GetNode()->Find(name))
            n->SetActive(on);
    };
    set(PAYS_3_TO_2, rules.blackjack == Payout::THREE_TO_TWO);
    set(PAYS_6_TO_5, rules.blackjack == Payout::SIX_TO_FIVE);
    set(STANDS_SOFT_17, !rules.dealerHitsSoft17);
    set(HITS_SOFT_17, rules.dealerHitsSoft17);
}
