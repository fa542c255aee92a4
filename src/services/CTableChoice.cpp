/*
 * Reads and writes the player's table choice in the settings store. Both directions go through
 * Read, which accepts a stored text only if it parses, is in canonical form and names an offered
 * table; Stored falls back to the default on a refusal, and Store uses the same verdict to decide
 * whether the old value must be set aside.
 */
#include "services/CTableChoice.h"

#include "BLACK_JACK/CTableMenu.h"
#include "engine/core/Log.h"
#include "engine/store/SettingsStore.h"
#include "services/CSaveSeal.h"
#include "services/CUserData.h"

using BLACK_JACK::CTableRules;

namespace {
// Why the stored value is not a table offered; "" when it is one (or there is none), with it in out.
std::string Read(const engine::SettingsStore& store, CTableRules& out) {
    // Set first, so that every early return leaves a playable table in out.
    out = CTableRules::ThisTable();
    if (!store.HasKey(CTableChoice::TABLE_KEY))
        return "";
    if (!store.HoldsString(CTableChoice::TABLE_KEY))
        return "not text";
    const std::string text = store.GetString(CTableChoice::TABLE_KEY);
    CTableRules r;
    std::string error;
    if (!CTableRules::Parse(text, r, error))
        return error;
    // Parsing alone is not enough: a text that parses but would be written differently is refused,
    // so each table has one stored form.
    if (r.ToText() != text)
        return "not in the form Tablora writes";
    if (!BLACK_JACK::CTableMenu::IsOffered(r))
        return "not a table the table screen offers";
    out = r;
    return "";
}
} // namespace

CTableRules CTableChoice::Stored(const engine::SettingsStore* store, std::optional<std::string>* notice) {
    CTableRules rules = CTableRules::ThisTable();
    if (!store)
        return rules;
    const std::string why = Read(*store, rules);
    if (!why.empty()) {
        engine::Log::Error("the stored table cannot be read (" + why +
                           "): playing this game's own table; the value is kept aside at the next choice");
        if (notice)
            *notice = NOTICE;
    }
    return rules;
}

bool CTableChoice::Store(engine::SettingsStore* store, const CTableRules& rules) {
    if (!store)
        return false;
    std::vector<engine::SettingsStore::Change> changes;
    CTableRules stored;
    // The raw value is taken with its kind, and shares one batch with its replacement.
    if (!Read(*store, stored).empty())
        changes.emplace_back(CSaveSeal::FreeKey(*store, UNREADABLE_KEY), store->Get(TABLE_KEY));
    if (rules == CTableRules::ThisTable())
        changes.emplace_back(TABLE_KEY, std::nullopt);
    else
        changes.emplace_back(TABLE_KEY, rules.ToText());
    // For the current store this goes through the seal, which covers TABLE_KEY; a direct write
    // would leave the old seal not matching.
    return CUserData::WriteValues(store, changes);
}
