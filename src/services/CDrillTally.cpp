#include "services/CDrillTally.h"

#include "BLACK_JACK/CCardNames.h"
#include "BLACK_JACK/CStrategyCoach.h"
#include "engine/store/SettingsStore.h"
#include "services/CKeptRecord.h"
#include "services/CUserData.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace {
using BLACK_JACK::CCardNames;
using BLACK_JACK::CStrategyCoach;

constexpr std::array<const char*, CDrillTally::KINDS> KIND_KEYS = {"hard", "soft", "pairs"};

int32_t ActionOf(const nlohmann::json& j) {
    if (!j.is_string())
        return -1;
    for (int32_t a = 0; a < CStrategyCoach::ACTION_COUNT; ++a)
        if (j.get<std::string>() == CStrategyCoach::ActionName(a))
            return a;
    return -1;
}

bool ReadMistake(const nlohmann::json& j, CDrillTally::Mistake& m) {
    if (!j.is_object() || !j.contains("hand") || !j["hand"].is_array() || j["hand"].size() < 2 ||
        j["hand"].size() > 11 || !j.contains("up") || !j["up"].is_string() || !j.contains("cost") ||
        !j["cost"].is_number() || !j.contains("choice") || !j.contains("best"))
        return false;
    for (const auto& c : j["hand"]) {
        const int32_t code = c.is_string() ? CCardNames::CodeOf(c.get<std::string>()) : -1;
        if (code < 0)
            return false;
        m.hand.push_back(code);
    }
    m.dealerUp = CCardNames::CodeOf(j["up"].get<std::string>());
    m.choice = ActionOf(j["choice"]);
    m.best = ActionOf(j["best"]);
    m.cost = j["cost"].get<double>();
    return m.dealerUp >= 0 && m.choice >= 0 && m.best >= 0 && m.choice != m.best && std::isfinite(m.cost) &&
           m.cost > 0 && m.cost <= 2;
}
} // namespace

CDrillTally& CDrillTally::GetInstance() {
    static CDrillTally tally;
    return tally;
}

void CDrillTally::Add(int32_t kind, bool wasRight, const Mistake& mistake) {
    if (kind < 0 || kind >= KINDS)
        return;
    const auto k = static_cast<size_t>(kind);
    ++decisions[k];
    if (wasRight) {
        ++right[k];
        return;
    }
    // After every kept one of at least its cost: of equal costs the earlier stays first.
    const auto at = std::find_if(costliest.begin(), costliest.end(),
                                 [&](const Mistake& m) { return m.cost < mistake.cost; });
    if (static_cast<size_t>(at - costliest.begin()) >= COSTLIEST_KEPT)
        return;
    costliest.insert(at, mistake);
    if (costliest.size() > COSTLIEST_KEPT)
        costliest.pop_back();
}

double CDrillTally::Accuracy(int32_t kind) const {
    int64_t n = 0, r = 0;
    for (int32_t k = 0; k < KINDS; ++k)
        if (kind < 0 || kind == k) {
            n += decisions[static_cast<size_t>(k)];
            r += right[static_cast<size_t>(k)];
        }
    return n > 0 ? static_cast<double>(r) / static_cast<double>(n) : -1.0;
}

std::string CDrillTally::ToJson() const {
    nlohmann::ordered_json j;
    for (size_t k = 0; k < KIND_KEYS.size(); ++k)
        j[KIND_KEYS[k]] = {decisions[k], right[k]};
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const Mistake& m : costliest) {
        nlohmann::ordered_json hand = nlohmann::ordered_json::array();
        for (int32_t c : m.hand)
            hand.push_back(CCardNames::Join({c}));
        list.push_back({{"hand", hand},
                        {"up", CCardNames::Join({m.dealerUp})},
                        {"choice", CStrategyCoach::ActionName(m.choice)},
                        {"best", CStrategyCoach::ActionName(m.best)},
                        {"cost", m.cost}});
    }
    j["costliest"] = list;
    return j.dump();
}

bool CDrillTally::FromJson(std::string_view text, CDrillTally& out, std::string& reason) {
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        reason = "not a JSON object";
        return false;
    }
    CDrillTally t;
    for (size_t k = 0; k < KIND_KEYS.size(); ++k) {
        const auto it = j.find(KIND_KEYS[k]);
        if (it == j.end())
            continue;
        if (!it->is_array() || it->size() != 2 || !(*it)[0].is_number_integer() ||
            !(*it)[1].is_number_integer() || (*it)[1].get<int64_t>() < 0 ||
            (*it)[1].get<int64_t>() > (*it)[0].get<int64_t>()) {
            reason = std::string(KIND_KEYS[k]) + " is not a pair of counts, right at most all";
            return false;
        }
        t.decisions[k] = (*it)[0].get<int64_t>();
        t.right[k] = (*it)[1].get<int64_t>();
    }
    if (const auto it = j.find("costliest"); it != j.end()) {
        if (!it->is_array() || it->size() > COSTLIEST_KEPT) {
            reason = "costliest is not a list of at most 5 mistakes";
            return false;
        }
        for (const auto& m : *it) {
            Mistake mistake;
            if (!ReadMistake(m, mistake) ||
                (!t.costliest.empty() && t.costliest.back().cost < mistake.cost)) {
                reason = "costliest holds a mistake that is not one, or out of order";
                return false;
            }
            t.costliest.push_back(std::move(mistake));
        }
    }
    if (t.costliest.size() > static_cast<size_t>(t.Decisions() - (t.right[0] + t.right[1] + t.right[2]))) {
        reason = "more mistakes kept than were made";
        return false;
    }
    out = std::move(t);
    return true;
}

void CDrillTally::Load(engine::SettingsStore* store) {
    Clear();
    CKeptRecord::Read(store, STORE_KEY, "drill tally", [this](std::string_view text, std::string& reason) {
        return FromJson(text, *this, reason);
    });
}

bool CDrillTally::Save(engine::SettingsStore* store) const {
    return CUserData::WriteValues(store, {{STORE_KEY, ToJson()}}); // sealed with the game's other values
}
