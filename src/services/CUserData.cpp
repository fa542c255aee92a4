#include "services/CUserData.h"

#include "G_UTIL/AES256Cipher.h"
#include "G_UTIL/CNumberText.h"
#include "G_UTIL/CStringParser.h"
#include "engine/core/Log.h"
#include "engine/store/SettingsStore.h"
#include "frame/CRandomUtil.h"

#include <algorithm>
#include <limits>
#include <sstream>
#include <utility>
#include <vector>

CUserData* CUserData::mInstance = nullptr;

namespace {
#ifdef TABLORA_TESTING
// Saves written since tracing began; -1: not tracing.
int64_t tracedSaves = -1;
#endif
constexpr std::string_view KEY_CREDIT = "uc";
constexpr std::string_view KEY_TERMS = "tac";
// Where an unreadable stored value is kept when a new one replaces it: written under another key text,
// a credit can still be recovered with that key. Entries are "<base>", "<base>.1", "<base>.2", ...
constexpr std::string_view KEY_CREDIT_UNREADABLE = "uc_unreadable";
constexpr std::string_view KEY_TERMS_UNREADABLE = "tac_unreadable";
constexpr int32_t TERMS_NOT_STORED = 2;
// Receipts of the packs already credited, newest last, separated by spaces; written with "uc" in one write.
constexpr std::string_view KEY_CREDITED_RECEIPTS = "iap_credited";
// Enough to outlast any store's redelivery of unfinished purchases.
constexpr size_t MAX_CREDITED_RECEIPTS = 64;
constexpr std::string_view KEY_ROUND = "round";
constexpr std::string_view KEY_ROUND_STAKED = "round_staked";
constexpr std::string_view KEY_ROUND_UNREADABLE = "round_unreadable";
constexpr int64_t CREDIT_MAX = std::numeric_limits<int64_t>::max();
constexpr int64_t CREDIT_MIN = std::numeric_limits<int64_t>::min();

// The cause at the end of a store error ("cannot write /x/settings.json.tmp-1: No space left on device"
// gives "No space left on device"): the player needs the cause, not our file names.
std::string Cause(const std::string& error) {
    const size_t colon = error.rfind(": ");
    return colon == std::string::npos ? error : error.substr(colon + 2);
}

using StoredValue = std::variant<std::string, int64_t>;

// The position of key in the kept-aside series of base: 0 for base itself, n for "base.n"; -1 otherwise.
long AsideIndex(std::string_view key, std::string_view base) {
    if (key == base)
        return 0;
    if (key.size() <= base.size() + 1 || !key.starts_with(base) || key[base.size()] != '.')
        return -1;
    const auto n = G_UTIL::CNumberText::ParseInt<long>(key.substr(base.size() + 1));
    return n && *n > 0 && std::to_string(*n) == key.substr(base.size() + 1) ? *n : -1;
}

// The kept-aside entries of base, oldest first.
std::vector<std::pair<long, std::string>> AsideKeys(const engine::SettingsStore& store,
                                                    std::string_view base) {
    std::vector<std::pair<long, std::string>> keys;
    for (std::string& key : store.Keys())
        if (long index = AsideIndex(key, base); index >= 0)
            keys.emplace_back(index, std::move(key));
    std::sort(keys.begin(), keys.end());
    return keys;
}

bool Holds(const engine::SettingsStore& store, const std::string& key, const StoredValue& value) {
    if (const auto* text = std::get_if<std::string>(&value))
        return store.HoldsString(key) && store.GetString(key) == *text;
    return store.HoldsInt(key) && store.GetInt(key) == std::get<int64_t>(value);
}

// Keeps value under a new entry of base's series (after the newest, so no entry is ever overwritten and
// the order stays the order of keeping); nothing to do when an entry already holds it.
bool KeepAside(engine::SettingsStore& store, std::string_view base, const StoredValue& value) {
    const auto keys = AsideKeys(store, base);
    for (const auto& [index, key] : keys)
        if (Holds(store, key, value))
            return true; // kept already (if its write failed, the next write of the store saves it)
    const long next = keys.empty() ? 0 : keys.back().first + 1;
    const std::string key = next == 0 ? std::string(base) : std::string(base) + "." + std::to_string(next);
    if (const auto* text = std::get_if<std::string>(&value))
        return store.SetString(key, *text);
    return store.SetInt(key, std::get<int64_t>(value));
}

// The credit that key text reads from a stored text; none when it does not.
std::optional<int64_t> Decipher(const std::optional<std::string>& stored,
                                const std::optional<std::string>& key) {
    const std::optional<std::string> plain = G_UTIL::AES256Cipher::AES_decrypt(stored, key);
    if (!plain || plain->empty())
        return std::nullopt;
    return G_UTIL::CNumberText::ParseInt<int64_t>(*plain);
}

} // namespace

CUserData& CUserData::GetInstance() {
    if (!mInstance)
        mInstance = new CUserData(); // no owner: kept for the life of the process
    return *mInstance;
}

CUserData::Owner::Owner() : mPrevious(mInstance), mData(new CUserData()) {
    mInstance = mData.get();
}

CUserData::Owner::~Owner() {
    mInstance = mPrevious;
}

CUserData& CUserData::Init() {
    // The game manager seeds at creation; seeding again is a no-op, and keeps Init safe on its own.
    CRandomUtil::InitRandom();
    // Single-precision product, truncated: a mask between 0 and just under 10^11.
    Remask(static_cast<int64_t>(CRandomUtil::GetValue() * 1e11f));

    mKeyInfo = LoadKeyText();
    if (!mKeyInfo)
        engine::Log::Error("kinfo not found");
    mSeal.SetKeyText(mKeyInfo);
    if (mKeyInfo && mKeyInfo->size() != 16 && mKeyInfo->size() != 24 && mKeyInfo->size() != 32)
        engine::Log::Error(
            "kinfo key text is not 16, 24 or 32 bytes; stored credits cannot be read or written");
    return *this;
}

std::optional<std::string> CUserData::LoadKeyText() {
    G_UTIL::CStringParser parser;
    if (!parser.LoadResourceUTF8("kinfo", false))
        return std::nullopt;
    return parser.GetString();
}

void CUserData::Remask(int64_t mask) {
    // A new mask under the old masked value would change the credit: carry the credit over.
    const int64_t credit = GetTotalCredit();
    mKey = mask;
    mTotalCredit = credit ^ mKey;
}

void CUserData::Load() {
    engine::SettingsStore* store = engine::SettingsStore::Current();
    // First which copy of the stored values stands: everything below reads what it left in the store.
    const CSaveSeal::Trust trust = store ? mSeal.Load(*store) : CSaveSeal::Trust::Fresh;
    mUnreadableStored.reset();
    mRestoredFrom.reset();
    std::optional<int64_t> credit;
    std::string problem;
    if (store && store->HoldsString(KEY_CREDIT)) {
        const std::string stored = store->GetString(KEY_CREDIT);
        credit = Decipher(stored, mKeyInfo);
        if (!credit && !stored.empty()) {
            problem = "stored credit cannot be read with this kinfo";
            mUnreadableStored = stored;
        }
    } else if (store && store->HasKey(KEY_CREDIT)) {
        problem = "stored credit is not text";
        mUnreadableStored = store->GetInt(KEY_CREDIT);
    }
    if (!credit && store) {
        // A credit this key wrote before another key took over: the newest one is the player's own.
        const auto aside = AsideKeys(*store, KEY_CREDIT_UNREADABLE);
        for (auto it = aside.rbegin(); it != aside.rend() && !credit; ++it)
            if (store->HoldsString(it->second))
                if ((credit = Decipher(store->GetString(it->second), mKeyInfo)))
                    mRestoredFrom = it->second;
    }
    // Never silent: a credit written under another key or damaged would otherwise vanish unnoticed.
    if (mUnreadableStored)
        engine::Log::Error(problem +
                           (mRestoredFrom ? "; the credit this kinfo saved before is offered back from "
                                          : "; starting from the default credit") +
                           (mRestoredFrom ? *mRestoredFrom : "") +
                           " (the stored value is kept aside at the next save)");
    else if (mRestoredFrom)
        engine::Log::Info("no stored credit; the credit this kinfo saved before is offered back from " +
                          *mRestoredFrom);
    mTotalCredit = mKey ^ credit.value_or(DEFAULT_UC);
    mLoadNotice.reset();
    if (!credit && (mUnreadableStored || trust == CSaveSeal::Trust::StartedOver ||
                    (store && store->GetLoadState() == engine::SettingsStore::LoadState::Damaged)))
        mLoadNotice = "Your saved chips could not be read, so you start again with 1,000 chips.\n"
                      "Nothing of the old save is deleted.";
    else if (trust == CSaveSeal::Trust::StartedOver)
        mLoadNotice = "Your saved game was changed outside Tablora and no sound copy of it was left.\n"
                      "Your chips stand; the round in play, the free chips' wait and the statistics "
                      "start over.\nNothing of the old save is deleted.";
    else if (trust == CSaveSeal::Trust::FromCopy)
        mLoadNotice = "Your saved game was changed or damaged outside Tablora.\nIt goes on from its "
                      "second copy; the changed values are kept aside.";
    static_assert(DEFAULT_UC == 1000, "the notice names the default credit");
    LoadTermAndCondition();
    mInitialized = true;
}

bool CUserData::Save() {
    return WriteCredit({});
}

bool CUserData::WriteCredit(const Extra& extra, bool refuse) {
    // A refused step leaves memory as storage holds it (nothing is ahead of storage then); any other
    // failed write keeps the change in memory, ahead of storage, until a write stores it.
    auto fail = [this, refuse](std::string why) {
        mLastFailure = why;
        if (!refuse)
            mSaveFailure = std::move(why);
        return false;
    };
    if (!mInitialized) {
        // The credit reads 0 before Load; writing it would wipe the stored one.
        engine::Log::Error("user data not loaded; credit not saved");
        return fail("the saved chips were not read yet");
    }
    engine::SettingsStore* store = engine::SettingsStore::Current();
    if (!store) {
        engine::Log::Error("no settings store; credit not saved");
        return fail("there is no data folder");
    }
    const std::optional<std::string> cipher =
        G_UTIL::AES256Cipher::AES_encrypt(std::to_string(GetTotalCredit()), mKeyInfo);
    if (!cipher) {
        // Without a key there is no cipher text; keep what is stored rather than overwrite it with nothing.
        engine::Log::Error("credit not saved: no usable kinfo key");
        return fail("the game's key file is missing or damaged");
    }
    if (mUnreadableStored) {
        if (!KeepAside(*store, KEY_CREDIT_UNREADABLE, *mUnreadableStored))
            return fail(Cause(store->GetLastError())); // do not replace what could not be kept aside
        mUnreadableStored.reset();
    }
    Extra values{{std::string(KEY_CREDIT), *cipher}};
    values.insert(values.end(), extra.begin(), extra.end());
    const bool written = mSeal.Write(*store, values, refuse);
    if (!written)
        return fail(Cause(store->GetLastError())); // memory keeps the credit and the next Save writes it
    if (store->IsStorePending())
        store->WhenStored([this, alive = std::weak_ptr<char>(mAlive), store](bool stored) {
            if (!alive.expired())
                SaveAnswered(stored, store->GetLastError());
        });
    else
        SaveAnswered(true, {});
    if (mRestoredFrom) {
        // The offered-back credit now lives under "uc"; a failure here only leaves a spare copy.
        store->DeleteKey(*mRestoredFrom);
        mRestoredFrom.reset();
    }
    return true;
}

void CUserData::SaveAnswered(bool stored, const std::string& error) {
    if (!stored) {
        mSaveFailure = Cause(error); // memory keeps the credit and the next Save writes it
        return;
    }
    mSaveFailure.reset();
#ifdef TABLORA_TESTING
    if (tracedSaves >= 0)
        engine::Log::Info("credit save " + std::to_string(++tracedSaves) + " written");
#endif
}

void CUserData::WhenSaved(std::function<void(const std::optional<std::string>& failure)> done) {
    engine::SettingsStore* store = engine::SettingsStore::Current();
    if (!store || !store->IsStorePending()) {
        done(mSaveFailure);
        return;
    }
    // Answered after SaveAnswered, which was asked first.
    store->WhenStored([this, alive = std::weak_ptr<char>(mAlive), done = std::move(done)](bool) {
        done(alive.expired() ? std::optional<std::string>("the game has ended") : mSaveFailure);
    });
}

std::optional<std::string> CUserData::TakeStake(int64_t amount, const std::optional<std::string>& journal) {
    if (mSaveFailure && engine::SettingsStore::Current()) {
        // Where storage answers a moment later (the browser) a write made is not yet a save that works:
        // the stake waits until the write of what memory holds is stored.
        if (!Save() || mSaveFailure)
            return mSaveFailure.value_or("unknown error");
    }
    const int64_t before = GetTotalCredit();
    SubCredit(amount);
    if (journal ? SaveStep(*journal, amount) : WriteCredit({}, true))
        return std::nullopt;
    SetCredit(before);
    return mLastFailure;
}

std::vector<std::string> CUserData::CreditedReceipts() const {
    std::vector<std::string> receipts;
    const engine::SettingsStore* store = engine::SettingsStore::Current();
    if (!store || !store->HoldsString(KEY_CREDITED_RECEIPTS))
        return receipts;
    std::istringstream in(store->GetString(KEY_CREDITED_RECEIPTS));
    for (std::string r; in >> r;)
        receipts.push_back(r);
    return receipts;
}

CUserData::PurchaseCredit CUserData::CreditPurchase(int64_t amount, const std::string& receipt) {
    if (receipt.empty() || receipt.find_first_of(" \t\r\n") != std::string::npos) {
        engine::Log::Error("purchase without a usable receipt; not credited");
        return PurchaseCredit::Refused;
    }
    if (!mInitialized) {
        engine::Log::Error("user data not loaded; purchase not credited");
        return PurchaseCredit::Refused;
    }
    std::vector<std::string> receipts = CreditedReceipts();
    if (std::find(receipts.begin(), receipts.end(), receipt) != receipts.end()) {
        engine::Log::Info("purchase already credited; not credited again");
        return PurchaseCredit::AlreadyCredited;
    }
    receipts.push_back(receipt);
    if (receipts.size() > MAX_CREDITED_RECEIPTS)
        receipts.erase(receipts.begin(), receipts.end() - MAX_CREDITED_RECEIPTS);
    std::string joined;
    for (const std::string& r : receipts)
        joined += (joined.empty() ? "" : " ") + r;
    const int64_t before = GetTotalCredit();
    AddCredit(amount);
    if (WriteCredit({{std::string(KEY_CREDITED_RECEIPTS), joined}})) {
        engine::SettingsStore* store = engine::SettingsStore::Current();
        if (store && store->IsStorePending())
            // Should the browser fail to store it, the pack goes back as after a failed write: the store
            // keeps the purchase and delivers it again.
            store->WhenStored([this, alive = std::weak_ptr<char>(mAlive), amount, receipt](bool stored) {
                if (stored || alive.expired())
                    return;
                SubCredit(amount);
                PutBackReceipts(receipt);
            });
        return PurchaseCredit::Credited;
    }
    SetCredit(before);
    PutBackReceipts(receipt);
    return PurchaseCredit::NotSaved;
}

void CUserData::PutBackReceipts(const std::string& receipt) {
    // The failed write left both values in the store's memory: put back the ones storage holds, together,
    // so that no later write can store the pack without its receipt or the receipt without the pack.
    std::vector<std::string> receipts = CreditedReceipts();
    receipts.erase(std::remove(receipts.begin(), receipts.end(), receipt), receipts.end());
    std::string previous;
    for (const std::string& r : receipts)
        previous += (previous.empty() ? "" : " ") + r;
    if (engine::SettingsStore* store = engine::SettingsStore::Current())
        if (const auto cipher = G_UTIL::AES256Cipher::AES_encrypt(std::to_string(GetTotalCredit()), mKeyInfo))
            mSeal.Write(*store,
                        {{std::string(KEY_CREDIT), *cipher}, {std::string(KEY_CREDITED_RECEIPTS), previous}});
}

bool CUserData::SaveJournal(const std::string& journal, int64_t staked) {
    return WriteJournal(journal, staked, false);
}

bool CUserData::SaveStep(const std::string& journal, int64_t staked) {
    return WriteJournal(journal, staked, true);
}

bool CUserData::WriteJournal(const std::string& journal, int64_t staked, bool refuse) {
    // The journal holds the cards to come: stored only enciphered.
    std::optional<std::string> stored = journal.empty() ? std::string() : mSeal.EncipherJournal(journal);
    if (!stored) {
        engine::Log::Error("round journal not saved: no usable kinfo key");
        mLastFailure = "the game's key file is missing or damaged";
        if (!refuse)
            mSaveFailure = mLastFailure;
        return false;
    }
    return WriteCredit({{std::string(KEY_ROUND), *stored},
                        {std::string(KEY_ROUND_STAKED), journal.empty() ? "" : std::to_string(staked)}},
                       refuse);
}

std::string CUserData::GetJournal() const {
    const engine::SettingsStore* store = engine::SettingsStore::Current();
    if (!store || !store->HoldsString(KEY_ROUND))
        return std::string();
    const std::string stored = store->GetString(KEY_ROUND);
    if (!G_UTIL::CSealCrypto::IsEnciphered(stored))
        return stored; // an earlier version's journal in clear: the record's trust decides
    return mSeal.DecipherJournal(stored).value_or(stored);
}

bool CUserData::SaveWith(const std::vector<engine::SettingsStore::Change>& values) {
    return WriteCredit(values, true);
}

bool CUserData::WriteValues(engine::SettingsStore* store,
                            const std::vector<engine::SettingsStore::Change>& values) {
    if (!store)
        return false;
    if (store == engine::SettingsStore::Current())
        return GetInstance().WriteSealed(values);
    return store->Apply(values);
}

bool CUserData::WriteSealed(const std::vector<engine::SettingsStore::Change>& values) {
    engine::SettingsStore* store = engine::SettingsStore::Current();
    return store && mSeal.Write(*store, values);
}

std::optional<int64_t> CUserData::GetJournalStaked() const {
    const engine::SettingsStore* store = engine::SettingsStore::Current();
    if (!store || !store->HoldsString(KEY_ROUND_STAKED))
        return std::nullopt;
    return G_UTIL::CNumberText::ParseInt<int64_t>(store->GetString(KEY_ROUND_STAKED));
}

int64_t CUserData::ReturnUnreadableJournal() {
    engine::SettingsStore* store = engine::SettingsStore::Current();
    if (!store)
        return 0;
    // Stakes come back only where a sealed record shows they were taken.
    const int64_t staked = IsRecordTrusted() ? std::max<int64_t>(0, GetJournalStaked().value_or(0)) : 0;
    if (store->HasKey(KEY_ROUND))
        KeepAside(*store, KEY_ROUND_UNREADABLE,
                  store->HoldsString(KEY_ROUND) ? StoredValue(store->GetString(KEY_ROUND))
                                                : StoredValue(store->GetInt(KEY_ROUND)));
    AddCredit(staked);
    if (!SaveJournal("", 0))
        engine::Log::Error("the stakes of an unreadable round are back in memory, not yet saved");
    return staked;
}

bool CUserData::CanHold(int64_t amount) const {
    return amount <= 0 || GetTotalCredit() <= CREDIT_MAX - amount;
}

std::optional<std::string> CUserData::TakeLoadNotice() {
    return std::exchange(mLoadNotice, std::nullopt);
}

void CUserData::AddCredit(int64_t credit) {
    int64_t sum = 0;
    if (__builtin_add_overflow(GetTotalCredit(), credit, &sum))
        sum = credit > 0 ? CREDIT_MAX : CREDIT_MIN;
    SetCredit(sum);
}

void CUserData::SubCredit(int64_t credit) {
    int64_t difference = 0;
    if (__builtin_sub_overflow(GetTotalCredit(), credit, &difference))
        difference = credit < 0 ? CREDIT_MAX : CREDIT_MIN;
    SetCredit(difference);
}

void CUserData::SetCredit(int64_t credit) {
    mTotalCredit = credit ^ mKey;
}

bool CUserData::SaveTermandCondition() {
    mTermAndCondition = 1;
    engine::SettingsStore* store = engine::SettingsStore::Current();
    if (!store) {
        engine::Log::Error("no settings store; terms acceptance not saved");
        return false;
    }
    if (mUnreadableTerms) {
        if (!KeepAside(*store, KEY_TERMS_UNREADABLE, *mUnreadableTerms))
            return false;
        mUnreadableTerms.reset();
    }
    return store->SetInt(KEY_TERMS, 1);
}

void CUserData::LoadTermAndCondition() {
    engine::SettingsStore* store = engine::SettingsStore::Current();
    mUnreadableTerms.reset();
    mTermAndCondition = TERMS_NOT_STORED;
    if (!store)
        return;
    if (!store->HasKey(KEY_TERMS))
        return;
    const int64_t flag = store->GetInt(KEY_TERMS, TERMS_NOT_STORED);
    // Only 1 is ever written; a value the 32-bit flag cannot hold must not wrap around to it.
    if (store->HoldsInt(KEY_TERMS) && flag >= INT32_MIN && flag <= INT32_MAX) {
        mTermAndCondition = static_cast<int32_t>(flag);
        return;
    }
    engine::Log::Error("stored terms flag is not a 32-bit integer; the terms count as not accepted (the "
                       "stored value is kept aside when they are accepted)");
    if (store->HoldsInt(KEY_TERMS))
        mUnreadableTerms = flag;
    else
        mUnreadableTerms = store->GetString(KEY_TERMS);
}

int64_t CUserData::ParseLong(std::string_view value, int64_t defaultValue) {
    return G_UTIL::CNumberText::ParseInt<int64_t>(value).value_or(defaultValue);
}

#ifdef TABLORA_TESTING
void CUserData::Testing::Remask(int64_t mask) {
    GetInstance().Remask(mask);
}
int64_t CUserData::Testing::Mask() {
    return GetInstance().mKey;
}
int64_t CUserData::Testing::MaskedField() {
    return GetInstance().mTotalCredit;
}
void CUserData::Testing::TraceSaves(bool on) {
    tracedSaves = on ? 0 : -1;
}
#endif
