#include "BLACK_JACK/CTableReturns.h"

#include <array>

#include "BLACK_JACK/CTableMenu.h"

namespace BLACK_JACK {

namespace {
// In CTableMenu::Index order, each with its table's text form.
constexpr std::array<double, CTableMenu::TABLE_COUNT> RETURNS = {
#include "BLACK_JACK/CTableReturns.inc"
};
} // namespace

std::optional<double> CTableReturns::Of(const CTableRules& rules) {
    const int32_t index = CTableMenu::Index(rules);
    if (index < 0)
        return std::nullopt;
    return RETURNS[static_cast<size_t>(index)];
}

} // namespace BLACK_JACK
