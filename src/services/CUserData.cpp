#include "services/CUserData.h"

#include "G_UTIL/AES256Cipher.h"
#include "G_UTIL/CNumberText.h"
#include "G_UTIL/CStringParser.h"
#include "engine/core/Log.h"
#include "engine/store/SettingsStore.h"
#include "frame/CRandomUtil.h"

CUserData* CUserData::mInstance = nullptr;

namespace {
constexpr std::string_view KEY_CREDIT = "uc";
constexpr std::string_view KEY_TERMS = "tac";
// Where an unreadable stored credit is kept when a new one replaces it: written under another key text,
// it can still be recovered with that key.
constexpr std::string_view KEY_CREDIT_UNREADABLE = "uc_unreadable";
constexpr int32_t TERMS_NOT_STORED = 2;

// Unsigned arithmetic: the credit wraps around instead of overflowing (undefined for signed types).
int64_t Wrap(uint64_t v) {
    return static_cast<int64_t>(v);
}
} // namespace

CUserData& CUserData::GetInstance() {
    if (!mInstance)
        mInstance = new CUserData(); // kept for the life of the process
    return *mInstance;
}

CUserData& CUserData::Init() {
    // The game manager seeds at creation; seeding again is a no-op, and keeps Init safe on its own.
    CRandomUtil::InitRandom();
    // Single-precision product, truncated: a mask between 0 and just under 10^11.
    Remask(static_cast<int64_t>(CRandomUtil::GetValue() * 1e11f));

    G_UTIL::CStringParser parser;
    if (!parser.LoadResourceUTF8("kinfo", false))
        engine::Log::Error("kinfo not found");
    mKeyInfo = parser.GetString();
    if (mKeyInfo && mKeyInfo->size() != 16 && mKeyInfo->size() != 24 && mKeyInfo->size() != 32)
        engine::Log::Error(
            "kinfo key text is not 16, 24 or 32 bytes; stored credits cannot be read or written");
    return *this;
}

void CUserData::Remask(int64_t mask) {
    // A new mask under the old masked value would change the credit: carry the credit over.
    const int64_t credit = GetTotalCredit();
    mKey = mask;
    mTotalCredit = credit ^ mKey;
}

void CUserData::Load() {
    engine::SettingsStore* store = engine::SettingsStore::Current();
    std::optional<std::string> stored;
    if (store && store->HasKey(KEY_CREDIT))
        stored = store->GetString(KEY_CREDIT);

    std::optional<std::string> plain = G_UTIL::AES256Cipher::AES_decrypt(stored, mKeyInfo);
    int64_t credit = DEFAULT_UC;
    bool readable = plain && !plain->empty();
    if (readable) {
        const auto parsed = G_UTIL::CNumberText::ParseInt<int64_t>(*plain);
        readable = parsed.has_value();
        credit = parsed.value_or(DEFAULT_UC);
    }
    mUnreadableStored.reset();
    if (!readable && stored && !stored->empty()) {
        // Never silent: a credit written under another key or damaged would otherwise vanish unnoticed.
        engine::Log::Error("stored credit cannot be read with this kinfo; starting from the default credit");
        mUnreadableStored = stored;
    }
    mTotalCredit = mKey ^ credit;
    LoadTermAndCondition();
    mInitialized = true;
}

void CUserData::Save() {
    if (!mInitialized) {
        // The credit reads 0 before Load; writing it would wipe the stored one.
        engine::Log::Error("user data not loaded; credit not saved");
        return;
    }
    engine::SettingsStore* store = engine::SettingsStore::Current();
    if (!store) {
        engine::Log::Error("no settings store; credit not saved");
        return;
    }
    const std::optional<std::string> cipher =
        G_UTIL::AES256Cipher::AES_encrypt(std::to_string(GetTotalCredit()), mKeyInfo);
    if (!cipher) {
        // Without a key there is no cipher text; keep what is stored rather than overwrite it with nothing.
        engine::Log::Error("credit not saved: no usable kinfo key");
        return;
    }
    if (mUnreadableStored) {
        if (!store->SetString(KEY_CREDIT_UNREADABLE, *mUnreadableStored))
            return; // logged by the store; do not replace what could not be kept aside
        mUnreadableStored.reset();
    }
    store->SetString(KEY_CREDIT, *cipher); // writes through; a failure is logged by the store
}

void CUserData::AddCredit(int64_t credit) {
    SetCredit(Wrap(static_cast<uint64_t>(GetTotalCredit()) + static_cast<uint64_t>(credit)));
}

void CUserData::SubCredit(int64_t credit) {
    SetCredit(Wrap(static_cast<uint64_t>(GetTotalCredit()) - static_cast<uint64_t>(credit)));
}

void CUserData::SetCredit(int64_t credit) {
    mTotalCredit = credit ^ mKey;
}

void CUserData::SaveTermandCondition() {
    mTermAndCondition = 1;
    if (engine::SettingsStore* store = engine::SettingsStore::Current())
        store->SetInt(KEY_TERMS, 1);
    else
        engine::Log::Error("no settings store; terms acceptance not saved");
}

void CUserData::LoadTermAndCondition() {
    engine::SettingsStore* store = engine::SettingsStore::Current();
    mTermAndCondition =
        store ? static_cast<int32_t>(store->GetInt(KEY_TERMS, TERMS_NOT_STORED)) : TERMS_NOT_STORED;
}

int64_t CUserData::ParseLong(std::string_view value, int64_t defaultValue) {
    return G_UTIL::CNumberText::ParseInt<int64_t>(value).value_or(defaultValue);
}

#ifdef TABLORA_TESTING
void CUserData::Testing::Reset() {
    GetInstance() = CUserData();
}
void CUserData::Testing::Remask(int64_t mask) {
    GetInstance().Remask(mask);
}
int64_t CUserData::Testing::Mask() {
    return GetInstance().mKey;
}
int64_t CUserData::Testing::MaskedField() {
    return GetInstance().mTotalCredit;
}
#endif
