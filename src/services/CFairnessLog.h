#pragma once
// The kept fairness records of the last rounds (CFairnessProof's one-line form), oldest first, under
// STORE_KEY of the settings store as lines of text. At most MAX_RECORDS are kept; the oldest go first. A
// stored value that is not text is logged, kept aside under "fairness.damaged" and read as empty.
#include <string>
#include <vector>

namespace engine {
class SettingsStore;
}

class CFairnessLog {
public:
    static constexpr const char* STORE_KEY = "fairness";
    static constexpr size_t MAX_RECORDS = 50;

    static std::vector<std::string> Read(const engine::SettingsStore* store);
    // Appends one record and writes it through; false when the store did not take it (logged there).
    static bool Append(engine::SettingsStore* store, const std::string& record);
};
