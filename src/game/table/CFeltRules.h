#pragma once
// The rules printed in the felt's arc: the payout line ("BLACKJACK PAYS 3 TO 2" or "6 TO 5") and the
// dealer's line (stands or hits on a soft 17). Each wording is its own sprite node under the felt; this
// component shows the pair of the table in play and follows it when the player sits at another table.
#include <optional>

#include "BLACK_JACK/CTableRules.h"
#include "engine/core/Component.h"

class CFeltRules : public engine::Component {
public:
    // The child nodes of the felt, one for each wording.
    static constexpr const char* PAYS_3_TO_2 = "pays3to2";
    static constexpr const char* PAYS_6_TO_5 = "pays6to5";
    static constexpr const char* STANDS_SOFT_17 = "rules_s17";
    static constexpr const char* HITS_SOFT_17 = "rules_h17";

    void Update() override;

private:
    void Show(const BLACK_JACK::CTableRules& rules);

    std::optional<BLACK_JACK::CTableRules> mShown;
};
