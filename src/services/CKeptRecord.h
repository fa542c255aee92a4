#pragma once
// A record of the settings store that is read whole or not at all (the statistics, the drill's tally): a
// stored text the record's own parser refuses, or a value of another type, is logged and kept aside
// under "<key>.damaged" (then ".1", ".2", ...) at once, and the key removed; nothing else in the store is
// touched.
#include <functional>
#include <string>
#include <string_view>

namespace engine {
class SettingsStore;
}

class CKeptRecord {
public:
    CKeptRecord() = delete;
    // Parses the text into the record; false with the reason for text that is not a whole record.
    using Parse = std::function<bool(std::string_view text, std::string& reason)>;
    // True when the key held a record parse took; false when it was absent (nothing logged) or damaged
    // (logged as `what`, kept aside).
    static bool Read(engine::SettingsStore* store, const char* key, const std::string& what,
                     const Parse& parse);
};
