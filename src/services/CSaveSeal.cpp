/*
 * Seals the stored game values with a keyed MAC and, at start, picks which of two stored records
 * the game goes on from. SetKeyText must come before Load, and Load before Write, because Load
 * sets the generation that Write counts on from. Write and Check both build their text through
 * Message, so a seal holds only while the two see the same values in the same order. The settings
 * file is written before the copy, and on equal generations Load prefers the settings file.
 */
#include "services/CSaveSeal.h"

#include <nlohmann/json.hpp>

#include "G_UTIL/CNumberText.h"
#include "engine/core/Log.h"
#include "engine/platform/FileSystem.h"

namespace {
using StoredValue = engine::SettingsStore::StoredValue;
using Change = engine::SettingsStore::Change;
using Crypto = G_UTIL::CSealCrypto;

// One derived key a purpose: the seal's key never enciphers, the journal's never seals.
constexpr std::string_view SEAL_LABEL = "Tablora seal v1";
// The labels are part of the key derivation: changing one gives another key, and what was stored
// under the old key no longer reads back.
constexpr std::string_view JOURNAL_LABEL = "Tablora journal v1";
constexpr std::uint64_t MAX_COPY_BYTES = engine::SettingsStore::MAX_FILE_BYTES;

// Precondition: v holds a value, as it is dereferenced unchecked. Callers skip absent values
// first.
nlohmann::json ToJson(const std::optional<StoredValue>& v) {
    if (const auto* text = std::get_if<std::string>(&*v))
        return *text;
    return std::get<int64_t>(*v);
}

std::optional<StoredValue> FromJson(const nlohmann::json& j) {
    if (j.is_string())
        return j.get<std::string>();
    if (j.is_number_integer())
        return j.get<int64_t>();
    // Any other JSON kind reads as absent; if the seal was made over a value there, the MAC then
    // differs and the copy is refused.
    return std::nullopt;
}

} // namespace

void CSaveSeal::SetKeyText(const std::optional<std::string>& keyText) {
    mSealKey = keyText ? Crypto::DeriveKey(*keyText, SEAL_LABEL) : std::nullopt;
    mJournalKey = keyText ? Crypto::DeriveKey(*keyText, JOURNAL_LABEL) : std::nullopt;
}

std::string CSaveSeal::FreeKey(const engine::SettingsStore& store, std::string_view base) {
    std::string key(base);
    // Stops at the first unused name: with base and base.1 taken, it gives base.2. Nothing is
    // reserved, so the caller must write the key itself.
    for (int n = 1; store.HasKey(key); ++n)
        key = std::string(base) + "." + std::to_string(n);
    return key;
}

std::string CSaveSeal::CopyPath(const engine::SettingsStore& store) {
    return store.GetPath() + std::string(COPY_SUFFIX);
}

CSaveSeal::Values CSaveSeal::SealedValues(const engine::SettingsStore& store) {
    Values values;
    // Absent keys get an entry too, in SEALED_KEYS order: Message tells the later keys by their
    // position.
    for (std::string_view key : SEALED_KEYS)
        values.emplace_back(std::string(key), store.Get(key));
    return values;
}

std::string CSaveSeal::Message(uint64_t generation, const Values& values) const {
    // Every value with its kind and length, so that no two different records read as one message.
    std::string m = "tablora seal v1\n" + std::to_string(generation) + "\n";
    for (size_t i = 0; i < values.size(); ++i) {
        const auto& [key, value] = values[i];
        if (i >= FIRST_LATER_KEY && !value)
            continue;
        // Text "ab" under "uc" gives "uc=s2:ab", the integer 5 gives "uc=i5" and an absent value
        // "uc=-". The length keeps a text containing newlines or "=" from reading as further
        // entries.
        m += key + "=";
        if (!value)
            m += "-";
        else if (const auto* text = std::get_if<std::string>(&*value))
            m += "s" + std::to_string(text->size()) + ":" + *text;
        else
            m += "i" + std::to_string(std::get<int64_t>(*value));
        m += "\n";
    }
    return m;
}

int64_t CSaveSeal::Check(const std::optional<StoredValue>& seal, const Values& values) const {
    if (!mSealKey || !seal || !std::holds_alternative<std::string>(*seal))
        return -1;
    const std::string& text = std::get<std::string>(*seal);
    // For "v1 12 ab", first is 2 and second is 5, so the generation is the two characters from 3,
    // "12". Without any space, first + 1 wraps to 0, the second search finds nothing either, and
    // the seal is refused.
    const size_t first = text.find(' '), second = text.find(' ', first + 1);
    if (!text.starts_with("v1 ") || second == std::string::npos)
        return -1;
    const auto generation =
        G_UTIL::CNumberText::ParseInt<int64_t>(text.substr(first + 1, second - first - 1));
    if (!generation || *generation < 0)
        return -1;
    const auto gen = static_cast<uint64_t>(*generation);
    // The generation is inside the MAC as well, so raising the number in the seal text alone does
    // not make a record count as newer.
    if (!Crypto::SameMac(text.substr(second + 1), Crypto::MacHex(*mSealKey, Message(gen, values))))
        return -1;
    return *generation;
}

CSaveSeal::Trust CSaveSeal::Load(engine::SettingsStore& store) {
    // Stays 0 unless a sealed record is found below, so the first seal after that is generation 1.
    mGeneration = 0;
    const Values primary = SealedValues(store);
    const std::optional<StoredValue> primarySeal = store.Get(SEAL_KEY);
    bool anyPrimary = primarySeal.has_value();
    for (const auto& [key, value] : primary)
        anyPrimary = anyPrimary || value.has_value();
    // Without a key nothing can be checked, nor written: everything stays as stored, believed in nothing.
    if (!mSealKey)
        return mTrust = anyPrimary ? Trust::Unsealed : Trust::Fresh;
    if (!store.IsHeldElsewhere())
        engine::FileSystem::RemoveAtomicLeftovers(CopyPath(store));
    const int64_t primaryAt = Check(primarySeal, primary);

    Values copy;
    std::optional<StoredValue> copySeal;
    std::error_code error;
    const auto bytes = engine::FileSystem::ReadFile(CopyPath(store), &error, MAX_COPY_BYTES);
    // Any read error other than a missing file counts as a copy that exists. An unsealed settings
    // file beside it then starts over instead of passing as a file from before seals.
    const bool copyExists = bytes || error != std::errc::no_such_file_or_directory;
    if (bytes) {
        // Parsing without exceptions: broken JSON gives a value that is no object, copy stays
        // empty and copyAt becomes -1.
        const auto doc = nlohmann::json::parse(bytes->begin(), bytes->end(), nullptr, false);
        if (doc.is_object()) {
            for (std::string_view key : SEALED_KEYS) {
                const auto it = doc.find(key);
                copy.emplace_back(std::string(key), it == doc.end() ? std::nullopt : FromJson(*it));
            }
            if (const auto it = doc.find(SEAL_KEY); it != doc.end())
                copySeal = FromJson(*it);
        }
    }
    const int64_t copyAt = copy.empty() ? -1 : Check(copySeal, copy);

    // Settings file at 5 and copy at 5 or 4: the settings file stands. At 5 against 6, or -1
    // against 5, the copy does. With both at -1 neither is taken.
    if (primaryAt >= 0 && primaryAt >= copyAt) {
        mGeneration = static_cast<uint64_t>(primaryAt);
        return mTrust = Trust::Sealed;
    }
    // What the settings file held is not what stands: kept aside whole, then the values that stand.
    std::vector<Change> changes;
    if (anyPrimary) {
        nlohmann::json rejected = nlohmann::json::object();
        for (const auto& [key, value] : primary)
            if (value)
                rejected[key] = ToJson(value);
        if (primarySeal)
            rejected[std::string(SEAL_KEY)] = ToJson(primarySeal);
        // All rejected values go into one JSON text under one key, so they stay together with the
        // seal they came with.
        changes.emplace_back(FreeKey(store, REJECTED_KEY), rejected.dump());
    }
    if (copyAt >= 0) {
        engine::Log::Error("saved game: the settings file does not match its seal; the game goes on from "
                           "its copy (the settings file's values are kept aside)");
        mGeneration = static_cast<uint64_t>(copyAt);
        // The copy lists every sealed key, absent ones as nullopt, so a value found only in the
        // settings file is removed rather than mixed into the copy's record.
        for (const auto& [key, value] : copy)
            changes.emplace_back(key, value);
        changes.emplace_back(std::string(SEAL_KEY), copySeal);
        store.Apply(changes, false); // in memory: stored with the next write, Load itself never writes
        return mTrust = Trust::FromCopy;
    }
    const bool damaged = store.GetLoadState() == engine::SettingsStore::LoadState::Damaged;
    // The set-aside change prepared above is dropped on this return: the values stay under their
    // own keys.
    if (!primarySeal && !copyExists && !damaged)
        return mTrust = anyPrimary ? Trust::Unsealed : Trust::Fresh; // sealed at the next write
    engine::Log::Error("saved game: no copy matches its seal; the round in play, the refill's wait, the "
                       "statistics and the fairness records start over (the values are kept aside)");
    // The credit keeps its own cipher (it cannot be made without the key) and the receipts only ever
    // refuse a credit: both stay. Everything else of the seal starts over.
    for (const auto& [key, value] : primary)
        if (key != "uc" && key != "iap_credited" && value)
            changes.emplace_back(key, std::nullopt);
    // The old seal goes too, as it does not hold over the values that remain.
    changes.emplace_back(std::string(SEAL_KEY), std::nullopt);
    store.Apply(changes, false);
    return mTrust = Trust::StartedOver;
}

bool CSaveSeal::Write(engine::SettingsStore& store, const std::vector<Change>& changes, bool revert) {
    // Taken before Apply, with the old seal, so that a revert puts values and seal back as a
    // matching pair.
    std::vector<Change> undo;
    for (const auto& [key, value] : changes)
        undo.emplace_back(key, store.Get(key));
    undo.emplace_back(std::string(SEAL_KEY), store.Get(SEAL_KEY));
    // The seal covers the whole record, not just the changes, so the new values are laid over the
    // stored ones first. Changed keys outside SEALED_KEYS are written in the batch but not sealed.
    Values next = SealedValues(store);
    for (const auto& [key, value] : changes)
        for (auto& [sealedKey, sealedValue] : next)
            if (sealedKey == key)
                sealedValue = value;
    std::vector<Change> batch = changes;
    std::string seal;
    const uint64_t generation = mGeneration + 1;
    if (mSealKey)
        seal =
            "v1 " + std::to_string(generation) + " " + Crypto::MacHex(*mSealKey, Message(generation, next));
    // Without a key the seal is removed, since an old one would not match the changed values.
    batch.emplace_back(std::string(SEAL_KEY),
                       mSealKey ? std::optional<StoredValue>(seal) : std::optional<StoredValue>());
    if (!store.Apply(batch)) {
        // After a revert the generation stays as it was and the next write uses the same number
        // again. Otherwise, failing at 8 makes the next write 9.
        if (revert)
            store.Apply(undo, false);
        else
            mGeneration = generation; // memory holds this seal now; the next write goes past it
        return false;
    }
    // The copy follows only after the settings file's write succeeded, and its own failure does
    // not change the result: the caller still gets true.
    if (mSealKey) {
        mGeneration = generation;
        WriteCopy(store, next, seal);
    }
    return true;
}

void CSaveSeal::WriteCopy(const engine::SettingsStore& store, const Values& values, const std::string& seal) {
    if (store.IsHeldElsewhere())
        return;
    nlohmann::json doc = nlohmann::json::object();
    // Absent values are left out; Load reads a missing key back as nullopt, which gives the same
    // sealed message.
    for (const auto& [key, value] : values)
        if (value)
            doc[key] = ToJson(value);
    doc[std::string(SEAL_KEY)] = seal;
    std::string error;
    if (engine::FileSystem::WriteFileAtomic(CopyPath(store), doc.dump(), &error)) {
        mCopyFailureLogged = false;
        return;
    }
    // The settings file holds the step; the next write tries the copy again.
    if (!mCopyFailureLogged)
        engine::Log::Error("saved game: the copy was not written: " + error);
    mCopyFailureLogged = true;
}

std::optional<std::string> CSaveSeal::EncipherJournal(std::string_view plain) const {
    // Having no key must stay a failure the caller sees: CUserData::WriteJournal then refuses the
    // save instead of storing the journal in clear.
    if (!mJournalKey)
        return std::nullopt;
    return Crypto::Encrypt(*mJournalKey, plain);
}

std::optional<std::string> CSaveSeal::DecipherJournal(std::string_view stored) const {
    if (!mJournalKey)
        return std::nullopt;
    return Crypto::Decrypt(*mJournalKey, stored);
}
