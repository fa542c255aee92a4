#pragma once
// The seal of the stored game: the values that are chips or lead to chips (the credit, the round in
// play and its stakes, the refill's wait, the statistics, the purchase receipts, the fairness records, the
// drill's tally and the table played) are written together with an HMAC-SHA-256 over all of them ("seal": "v1
// <generation> <hex>"), under a key derived from the game's key text. A value changed by hand, cut short or
// forged no longer matches the seal, so it is detected and never trusted.
//
// Two copies: every write goes to the settings file, then the same values and seal to a copy beside it
// (<settings file>.copy). At start the newest copy whose seal holds is the game; a damaged or interrupted
// write of one resumes from the other. When the settings file's values were not trusted they are kept
// aside, whole, under "sealed_rejected" (".1", ".2", ...), never deleted.
//
// The round's journal is also enciphered (AES-256-GCM under a second derived key), so the cards to come
// cannot be read from any stored file.
//
// What it cannot do: anyone holding the game's binary holds its key text, and a whole folder put back
// from a backup is a game that really was (a rollback); see docs/saves.md.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "G_UTIL/CSealCrypto.h"
#include "engine/store/SettingsStore.h"

class CSaveSeal {
public:
    static constexpr std::array<std::string_view, 10> SEALED_KEYS = {
        "uc",           "round",    "round_staked", "refill_wait", "stats",
        "iap_credited", "fairness", "drill",        "table",       "stats_tables"};
    // The keys from this one on came after the first sealed saves: absent, they are left out of the
    // sealed message, so a save written before them keeps its seal (present, they are sealed as the rest).
    static constexpr size_t FIRST_LATER_KEY = 7;
    static constexpr std::string_view SEAL_KEY = "seal";
    static constexpr std::string_view REJECTED_KEY = "sealed_rejected";
    static constexpr std::string_view COPY_SUFFIX = ".copy";

    enum class Trust {
        Fresh,      // nothing stored yet
        Sealed,     // the settings file's values, sealed
        FromCopy,   // the settings file's values were not trusted; the copy's were, and now stand
        Unsealed,   // values without any seal (an earlier version's file): credit kept, nothing else trusted
        StartedOver // values whose seal does not hold and no copy that does: the sealed values start over
    };

    // The key text of the game ("kinfo"); none: nothing can be sealed or read back sealed.
    void SetKeyText(const std::optional<std::string>& keyText);
    bool HasKey() const { return mSealKey.has_value(); }

    // Decides which values the game stands on and leaves them in the store's memory (see above), where
    // the next write stores them; Load itself never writes.
    Trust Load(engine::SettingsStore& store);
    Trust GetTrust() const { return mTrust; }
    // The sealed values may be believed: what stands was written by this game under this key.
    bool IsTrusted() const {
        return mTrust == Trust::Fresh || mTrust == Trust::Sealed || mTrust == Trust::FromCopy;
    }

    // Changes sealed (or other) values in one write with a new seal, then writes the copy. False when
    // the settings file did not take it: memory keeps the change for the next write, or, with revert,
    // is put back as it was, so that no later write stores a step its caller refused.
    bool Write(engine::SettingsStore& store, const std::vector<engine::SettingsStore::Change>& changes,
               bool revert = false);

    // The journal's stored form and back; none without a key (or for text this key did not encipher).
    std::optional<std::string> EncipherJournal(std::string_view plain) const;
    std::optional<std::string> DecipherJournal(std::string_view stored) const;

    static std::string CopyPath(const engine::SettingsStore& store);
    // A free key of the kept-aside series of base: base, base.1, base.2, ...
    static std::string FreeKey(const engine::SettingsStore& store, std::string_view base);

private:
    using Values = std::vector<std::pair<std::string, std::optional<engine::SettingsStore::StoredValue>>>;
    static Values SealedValues(const engine::SettingsStore& store);
    std::string Message(uint64_t generation, const Values& values) const;
    // The generation of a seal that holds over values; -1 otherwise.
    int64_t Check(const std::optional<engine::SettingsStore::StoredValue>& seal, const Values& values) const;
    void WriteCopy(const engine::SettingsStore& store, const Values& values, const std::string& seal);

    std::optional<G_UTIL::CSealCrypto::Key> mSealKey;
    std::optional<G_UTIL::CSealCrypto::Key> mJournalKey;
    Trust mTrust = Trust::Fresh;
    uint64_t mGeneration = 0;
    bool mCopyFailureLogged = false;
};
