#pragma once
// The table the player sits at, kept over a restart: its text form (CTableRules::ToText) under TABLE_KEY,
// sealed with the statistics it leads to. Absent: this game's own table, as before tables could be
// chosen. A stored value that is not a table the table screen offers (edited, damaged, of another kind)
// reads as this game's own table with an error line and a notice for the player, and is kept aside under
// "table_unreadable" (".1", ...) at the next Store, never lost.
#include <optional>
#include <string>

#include "BLACK_JACK/CTableRules.h"

namespace engine {
class SettingsStore;
}

class CTableChoice {
public:
    static constexpr const char* TABLE_KEY = "table";
    static constexpr const char* UNREADABLE_KEY = "table_unreadable";
    static constexpr const char* NOTICE =
        "Your table could not be read back, so you sit at this game's own table. Nothing else is lost.";

    CTableChoice() = delete;
    // The stored table (see above); notice, when given, is set to NOTICE for an unreadable value.
    static BLACK_JACK::CTableRules Stored(const engine::SettingsStore* store,
                                          std::optional<std::string>* notice = nullptr);
    // Writes the choice (sealed), keeping an unreadable stored value aside in the same write; true when
    // stored. This game's own table is stored as the absent key.
    static bool Store(engine::SettingsStore* store, const BLACK_JACK::CTableRules& rules);
};
