#include "services/CRoundStats.h"

#include "engine/core/Log.h"
#include "engine/store/SettingsStore.h"
#include "services/CKeptRecord.h"
#include "services/CSaveSeal.h"
#include "services/CUserData.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cmath>

namespace {
using Field = int64_t CRoundStats::*;
struct NamedField {
    const char* name;
    Field field;
};
const std::array<NamedField, 12> FIELDS = {{
    {"rounds", &CRoundStats::rounds},
    {"won", &CRoundStats::won},
    {"lost", &CRoundStats::lost},
    {"pushed", &CRoundStats::pushed},
    {"blackjacks", &CRoundStats::blackjacks},
    {"doubles_won", &CRoundStats::doublesWon},
    {"splits_won", &CRoundStats::splitsWon},
    {"insurance_bought", &CRoundStats::insuranceBought},
    {"insurance_paid", &CRoundStats::insurancePaid},
    {"largest_win", &CRoundStats::largestWin},
    {"coach_decisions", &CRoundStats::coachDecisions},
    {"coach_agreed", &CRoundStats::coachAgreed},
}};

// The other tables' records as stored: an object, or a discarded value for anything else.
nlohmann::json OtherTables(const engine::SettingsStore& store) {
    if (!store.HoldsString(CRoundStats::TABLES_KEY))
        return nlohmann::json(nlohmann::json::value_t::discarded);
    return nlohmann::json::parse(store.GetString(CRoundStats::TABLES_KEY), nullptr, false);
}
} // namespace

CRoundStats& CRoundStats::GetInstance() {
    static CRoundStats stats;
    return stats;
}

void CRoundStats::AddRound(const Round& r) {
    ++rounds;
    if (r.net > 0)
        ++won;
    else if (r.net < 0)
        ++lost;
    else
        ++pushed;
    blackjacks += r.blackjack ? 1 : 0;
    doublesWon += r.doublesWon;
    splitsWon += r.splitsWon;
    insuranceBought += r.insuranceBought ? 1 : 0;
    insurancePaid += r.insurancePaid ? 1 : 0;
    if (r.net > largestWin)
        largestWin = r.net;
    net.push_back(r.net);
    while (net.size() > NET_HISTORY)
        net.pop_front();
}

void CRoundStats::AddDecision(bool agreed) {
    ++coachDecisions;
    coachAgreed += agreed ? 1 : 0;
}

double CRoundStats::CoachAccuracy() const {
    return coachDecisions > 0 ? static_cast<double>(coachAgreed) / static_cast<double>(coachDecisions) : -1.0;
}

std::string CRoundStats::ToJson() const {
    nlohmann::ordered_json j;
    for (const auto& f : FIELDS)
        j[f.name] = this->*f.field;
    const double accuracy = CoachAccuracy();
    j["coach_accuracy"] = accuracy < 0 ? nlohmann::ordered_json(nullptr)
                                       : nlohmann::ordered_json(std::round(accuracy * 1000) / 1000);
    j["net_last_100"] = net;
    return j.dump();
}

bool CRoundStats::FromJson(std::string_view text, CRoundStats& out, std::string& reason) {
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        reason = "not a JSON object";
        return false;
    }
    CRoundStats s;
    for (const auto& f : FIELDS) {
        const auto it = j.find(f.name);
        if (it == j.end())
            continue; // a field added later reads as 0 from an older record
        if (!it->is_number_integer() || it->get<int64_t>() < 0) {
            reason = std::string("field ") + f.name + " is not a count";
            return false;
        }
        s.*f.field = it->get<int64_t>();
    }
    if (const auto it = j.find("net_last_100"); it != j.end()) {
        if (!it->is_array() || it->size() > NET_HISTORY) {
            reason = "net_last_100 is not a list of at most 100 numbers";
            return false;
        }
        for (const auto& v : *it) {
            if (!v.is_number_integer()) {
                reason = "net_last_100 holds something that is not a whole number";
                return false;
            }
            s.net.push_back(v.get<int64_t>());
        }
    }
    if (s.won + s.lost + s.pushed != s.rounds || s.coachAgreed > s.coachDecisions) {
        reason = "the counts do not add up";
        return false;
    }
    s.mTable = out.mTable; // the counts are read, not the table they belong to
    out = std::move(s);
    return true;
}

void CRoundStats::Clear() {
    const BLACK_JACK::CTableRules table = mTable;
    *this = CRoundStats();
    mTable = table;
}

bool CRoundStats::IsOwnTable() const {
    return mTable == BLACK_JACK::CTableRules::ThisTable();
}

void CRoundStats::Load(engine::SettingsStore* store) {
    Clear();
    if (!store)
        return;
    if (!IsOwnTable()) {
        LoadOtherTable(*store);
        return;
    }
    CKeptRecord::Read(
        store, STORE_KEY, "statistics record",
        [this](std::string_view text, std::string& reason) { return FromJson(text, *this, reason); });
}

void CRoundStats::LoadOtherTable(engine::SettingsStore& store) {
    if (!store.HasKey(TABLES_KEY))
        return;
    const std::string name = mTable.ToText();
    const nlohmann::json all = OtherTables(store);
    std::string reason = "not a JSON object of records by table";
    std::string raw;
    if (all.is_object()) {
        const auto it = all.find(name);
        if (it == all.end())
            return;
        raw = it->dump();
        if (FromJson(raw, *this, reason))
            return;
        reason = "the record of \"" + name + "\": " + reason;
    } else {
        raw = store.HoldsString(TABLES_KEY) ? store.GetString(TABLES_KEY)
                                            : std::to_string(store.GetInt(TABLES_KEY));
    }
    // Only what does not read goes aside: the other tables' records stay where they are.
    const std::string aside = CSaveSeal::FreeKey(store, std::string(TABLES_KEY) + ".damaged");
    engine::Log::Error("statistics record unreadable (" + reason +
                       "): starting empty, the old record kept as \"" + aside + "\"");
    std::optional<engine::SettingsStore::StoredValue> rest;
    if (all.is_object()) {
        nlohmann::json others = all;
        others.erase(name);
        if (!others.empty())
            rest = others.dump();
    }
    CUserData::WriteValues(&store, {{aside, raw}, {TABLES_KEY, rest}});
}

bool CRoundStats::Save(engine::SettingsStore* store) const {
    if (IsOwnTable()) // sealed with the game's other values
        return CUserData::WriteValues(store, {{STORE_KEY, ToJson()}});
    if (!store)
        return false;
    nlohmann::json all = OtherTables(*store);
    if (!all.is_object())
        all = nlohmann::json::object(); // Load kept an unreadable one aside
    all[mTable.ToText()] = nlohmann::json::parse(ToJson());
    return CUserData::WriteValues(store, {{TABLES_KEY, all.dump()}});
}
