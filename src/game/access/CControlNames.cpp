#include "game/access/CControlNames.h"

#include <map>

#include "BLACK_JACK/CBJScoreInfo.h"
#include "engine/core/Node.h"
#include "game/access/CHandWords.h"
#include "game/access/CNodeTexts.h"
#include "game/table/CBlackJack.h"
#include "game/table/presentation/CBlackJackBet.h"

namespace {
const std::map<std::string, std::string>& Fixed() {
    static const std::map<std::string, std::string> names = {
        {"gameButton/clear", "Clear"},
        {"gameButton/deal", "Deal"},
        {"gameButton/split", "Split"},
        {"gameButton/doubledown", "Double Down"},
        {"gameButton/stand", "Stand"},
        {"gameButton/surrender", "Surrender"},
        {"gameButton/clearregame", "Clear"},
        {"gameButton/rebet", "Rebet"},
        {"gameButton/doublebet", "Double Bet"},
        {"gameButton/dealregame", "Deal"},
        {"betting/betup", "Larger chips"},
        {"betting/betdown", "Smaller chips"},
        {"coach/cut", "Cut the deck"},
        {"top/home_btn", "Home"},
        {"top/buy_btn", "Shop"},
        {"top/menu_btn", "Settings"},
        {"freechips/panel/claim", "Take 1,000 free chips"},
        {"freechips/panel/shop", "Shop"},
        {"popups/insurance/yes_btn", "Insure"},
        {"popups/insurance/no_btn", "No thanks"},
        {"popups/msgbox/okbtn", "OK"},
        {"popups/msgbox/yesbtn", "Yes"},
        {"popups/msgbox/nobtn", "No"},
        {"popups/setting/closebtn", "Close settings"},
        {"popups/setting/sndon", "Sound on"},
        {"popups/setting/sndoff", "Sound off"},
        {"popups/setting/muson", "Music on"},
        {"popups/setting/musoff", "Music off"},
        {"popups/setting/faston", "Fast play on"},
        {"popups/setting/fastoff", "Fast play off"},
        {"popups/setting/rulesbtn", "How to play"},
        {"popups/setting/coachon", "Coach on"},
        {"popups/setting/coachoff", "Coach off"},
        {"popups/setting/fairon", "Deck seal on"},
        {"popups/setting/fairoff", "Deck seal off"},
        {"popups/setting/statsbtn", "Statistics"},
        {"popups/setting/supportbtn", "Support"},
        {"popups/setting/accessbtn", "Accessibility"},
        {"popups/setting/termsbtn", "Terms"},
        {"popups/setting/drillbtn", "Decision drill"},
        {"popups/setting/drill/closebtn", "Close the drill"},
        {"popups/setting/drill/hit", "Hit"},
        {"popups/setting/drill/stand", "Stand"},
        {"popups/setting/drill/double", "Double Down"},
        {"popups/setting/drill/split", "Split"},
        {"popups/setting/drill/surrender", "Surrender"},
        {"popups/setting/rules/closebtn", "Close how to play"},
        {"popups/setting/access/closebtn", "Close accessibility"},
        {"popups/setting/access/deck2", "Four-colour deck off"},
        {"popups/setting/access/deck4", "Four-colour deck on"},
        {"popups/setting/access/text100", "Text size 100 percent"},
        {"popups/setting/access/text150", "Text size 150 percent"},
        {"popups/setting/access/text200", "Text size 200 percent"},
        {"popups/setting/access/calmoff", "Calm motion off"},
        {"popups/setting/access/calmon", "Calm motion on"},
        {"popups/shop/closebtn", "Close the shop"},
        {"popups/stats/closebtn", "Close statistics"},
        {"popups/stats/drillbtn", "Drill tally"},
        {"popups/stats/drillPage/closebtn", "Close the drill tally"},
        {"popups/tables/closebtn", "Close tables"},
        {"popups/support/closebtn", "Close support"},
        {"popups/support/InputFieldEmail", "Your e-mail address"},
        {"popups/support/InputFieldMsg", "Your question"},
        {"popups/support/send_btn", "Send"},
        {"/TermCanvas/term/checkTerm", "I have read and accept the Terms of Service"},
        {"/TermCanvas/term/checkCondition", "I have read and accept the Privacy Policy"},
        {"/TermCanvas/term/ok_btn", "Accept"},
        {"/TermCanvas/term/Term/Viewport/Content/Button", "View the Terms of Service"},
        {"/TermCanvas/term/Condition/Viewport/Content/Button", "View the Privacy Policy"},
        {"/StoreSheet/cancel", "Cancel"},
        {"/StoreSheet/buy", "Buy"},
    };
    return names;
}

// "betting/bet2/bet3": the third chip of the second group.
std::string ChipName(const std::string& path) {
    const std::string prefix = "betting/bet";
    if (path.size() != prefix.size() + 6 || path.compare(0, prefix.size(), prefix) != 0)
        return "";
    const int group = path[prefix.size()] - '1', chip = path[prefix.size() + 5] - '1';
    const int64_t value = CBlackJackBet::GetChipValue(group * 4 + chip);
    return group >= 0 && group < 3 && chip >= 0 && chip < 4 && value > 0 ? "Chip " + CHandWords::Amount(value)
                                                                         : "";
}

std::string HitName() {
    const CBlackJack* table = CBlackJack::GetInstance();
    if (!table || table->GetGameStatus() != CBlackJack::GS_PLAYER_STEP)
        return "Hit";
    BLACK_JACK::CBJScoreInfo score;
    table->GetRules().GetScore(true, table->GetPlayerGameIndex(), score);
    return "Hit, your total " + CHandWords::Total(score);
}
} // namespace

std::string CControlNames::NameOf(const std::string& path, const engine::Node& node) {
    if (path == "gameButton/hit")
        return HitName();
    // The win counter takes a tap only while it counts.
    if (path == "BigText")
        return CNodeTexts::Of(&node).empty() ? "" : "Show the win at once";
    const auto& fixed = Fixed();
    if (auto it = fixed.find(path); it != fixed.end())
        return it->second;
    if (std::string chip = ChipName(path); !chip.empty())
        return chip;
    // A rule of the table screen: its value now, and that a tap changes it.
    if (path.starts_with("popups/tables/rule"))
        return CNodeTexts::Of(&node) + ", change";
    // A shop pack's button: what its pack shows.
    if (node.GetName() == "buybtn" && node.GetParent())
        return "Buy " + CNodeTexts::Of(node.GetParent(), ", ");
    std::string shown = CNodeTexts::Of(&node);
    return shown.empty() ? node.GetName() : shown;
}
