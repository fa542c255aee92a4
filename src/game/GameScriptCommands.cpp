#include "game/GameScriptCommands.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "BLACK_JACK/CBJCardInfo.h"
#include "BLACK_JACK/CBlackJackGame.h"
#include "G_UTIL/CNumberText.h"
#include "engine/script/ScriptRunner.h"
#include "frame/CRandomUtil.h"
#include "game/table/CBlackJack.h"
#include "services/CUserData.h"

namespace {
// The credit a script line names; false with an error for anything but one 64-bit whole number.
bool CreditArg(const engine::ScriptRunner::Line& line, int64_t& credit, std::string& error) {
    if (line.args.size() != 1) {
        error = line.command + " needs one whole number";
        return false;
    }
    const auto parsed = G_UTIL::CNumberText::ParseInt<int64_t>(line.args[0]);
    if (!parsed) {
        error = line.command + " needs one whole number";
        return false;
    }
    credit = *parsed;
    if (!CUserData::GetInstance().IsInitialized()) {
        error = "user data not loaded yet (start the script with 'tick 1')";
        return false;
    }
    return true;
}

#ifdef TABLORA_TESTING
// The cards named first, in order, then the rest of the deck shuffled by the game's random source.
bool ParseShoe(const std::vector<std::string>& names, BLACK_JACK::CBlackJackGame::CardList& shoe,
               std::string& error) {
    if (names.empty()) {
        error = "shoe needs card names (SA D7 HK ...)";
        return false;
    }
    std::array<bool, BLACK_JACK::CBJCardInfo::CARD_MAX> used{};
    for (const auto& name : names) {
        int32_t code = -1;
        for (int32_t c = 0; c < BLACK_JACK::CBJCardInfo::CARD_MAX && code < 0; ++c)
            if (BLACK_JACK::CBJCardInfo::GetPrintText(c) == name)
                code = c;
        if (code < 0) {
            error = "shoe: no card named '" + name + "'";
            return false;
        }
        if (used[static_cast<size_t>(code)]) {
            error = "shoe: " + name + " named twice";
            return false;
        }
        used[static_cast<size_t>(code)] = true;
        shoe.push_back(code);
    }
    std::vector<int32_t> rest;
    for (int32_t c = 0; c < BLACK_JACK::CBJCardInfo::CARD_MAX; ++c)
        if (!used[static_cast<size_t>(c)])
            rest.push_back(c);
    while (!rest.empty()) {
        const auto i = static_cast<size_t>(CRandomUtil::Get(static_cast<int32_t>(rest.size())));
        shoe.push_back(rest[i]);
        rest.erase(rest.begin() + static_cast<std::ptrdiff_t>(i));
    }
    return true;
}
#endif

} // namespace

void AddGameScriptCommands(engine::ScriptRunner& script) {
    script.AddCommand("expect credit", [](const engine::ScriptRunner::Line& line, std::string& error) {
        int64_t want = 0;
        if (!CreditArg(line, want, error))
            return false;
        const int64_t got = CUserData::GetInstance().GetTotalCredit();
        if (got != want) {
            error = "credit is " + std::to_string(got) + ", expected " + std::to_string(want);
            return false;
        }
        return true;
    });
    script.AddCommand("expect state", [](const engine::ScriptRunner::Line& line, std::string& error) {
        const int32_t want = line.args.size() == 1 ? CBlackJack::StateFromName(line.args[0]) : -1;
        if (want < 0) {
            error = "expect state needs one of GS_IDLE .. GS_SPLIT";
            return false;
        }
        const CBlackJack* table = CBlackJack::GetInstance();
        if (!table) {
            error = "no table controller";
            return false;
        }
        if (table->GetGameStatus() != want) {
            error =
                "state is " + CBlackJack::GetStateName(table->GetGameStatus()) + ", expected " + line.args[0];
            return false;
        }
        return true;
    });
    script.AddCommand("expect bet", [](const engine::ScriptRunner::Line& line, std::string& error) {
        const auto want =
            line.args.size() == 1 ? G_UTIL::CNumberText::ParseInt<int64_t>(line.args[0]) : std::nullopt;
        if (!want) {
            error = "expect bet needs one whole number";
            return false;
        }
        const CBlackJack* table = CBlackJack::GetInstance();
        if (!table) {
            error = "no table controller";
            return false;
        }
        if (table->GetTotalBet() != *want) {
            error = "bet is " + std::to_string(table->GetTotalBet()) + ", expected " + line.args[0];
            return false;
        }
        return true;
    });
#ifdef TABLORA_TESTING
    script.AddCommand("shoe", [](const engine::ScriptRunner::Line& line, std::string& error) {
        BLACK_JACK::CBlackJackGame::CardList shoe;
        if (!ParseShoe(line.args, shoe, error))
            return false;
        BLACK_JACK::CBlackJackGame::SetNextShoe(std::move(shoe));
        return true;
    });
    // The table the next rounds play: "table this" (this game's own), or the key=value words of --rules.
    script.AddCommand("table", [](const engine::ScriptRunner::Line& line, std::string& error) {
        BLACK_JACK::CTableRules rules = BLACK_JACK::CTableRules::ThisTable();
        std::string text;
        for (const auto& word : line.args)
            text += (text.empty() ? "" : " ") + word;
        if (text != "this" && !BLACK_JACK::CTableRules::Parse(text, rules, error))
            return false;
        CBlackJack* table = CBlackJack::GetInstance();
        if (!table || !table->SetTableRules(rules)) {
            error = "table: the rules change only between rounds";
            return false;
        }
        return true;
    });
    script.AddCommand("set credit", [](const engine::ScriptRunner::Line& line, std::string& error) {
        int64_t credit = 0;
        if (!CreditArg(line, credit, error))
            return false;
        CUserData::GetInstance().SetCredit(credit);
        if (!CUserData::GetInstance().Save()) {
            error = "the credit was not saved (see the log); it stays in memory";
            return false;
        }
        return true;
    });
#endif
}
