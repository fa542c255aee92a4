#pragma once
// The exact return of every table the table screen offers (CTableMenu), per unit bet, as the strategy
// coach works it out (CStrategyCoach::ExpectedReturn), computed once by tools/table_returns.sh and kept
// here: the coach takes about a tenth of a second for one table on a desktop and several times that on a
// phone, far over a frame, while a lookup costs nothing. A unit test holds a sample of them, the named
// tables among it, against the coach itself; rerun the script after a change to the coach.
#include <optional>

#include "BLACK_JACK/CTableRules.h"

namespace BLACK_JACK {

class CTableReturns {
public:
    CTableReturns() = delete;
    // None for a table the screen does not offer (CTableMenu::IsOffered).
    static std::optional<double> Of(const CTableRules& rules);
};

} // namespace BLACK_JACK
