#pragma once
// The two values that survive a restart: the player's credit and the terms flag, kept in the settings
// store. The credit is stored only enciphered ("uc": Base64 of AES-CBC of its decimal text, under the key
// text of the packaged resource "kinfo") and held in memory XOR-masked with a value drawn at every start,
// so the plain number never sits in a field. The terms flag is a plain integer ("tac": 1 once accepted).
//
// Stored credits can only be read back with the key text that wrote them; an unreadable stored credit
// reads as DEFAULT_UC. Neither the key text nor a plain credit is ever logged.
//
// No stored credit is ever lost to a change of key: a stored value that cannot be read (another key,
// damage, a value that is not text) is logged and, at the next Save, kept aside under "uc_unreadable",
// "uc_unreadable.1", ".2", ... (each a new key, never overwritten; the same value is kept only once).
// When "uc" cannot be read, Load offers back the newest kept-aside credit that this key text reads (the
// player returning to an earlier key finds the credit that key saved); once a Save has written it under
// "uc", its kept-aside entry is removed. A "tac" that is not an integer is treated the same way:
// logged, counted as not accepted, kept aside under "tac_unreadable..." before the next write.
//
// Every value that is chips or leads to them is sealed (CSaveSeal): written with an HMAC over all of them
// and again to a copy, so that an edit by hand is detected and the game goes on from the copy that holds
// (or starts over), and the round's journal is enciphered.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/store/SettingsStore.h"
#include "services/CSaveSeal.h"

class CUserData {
public:
    static constexpr int64_t DEFAULT_UC = 1000;

    static CUserData& GetInstance();

    // The process's user data belongs to one owner at a time (main's, a test's): made fresh with the
    // owner and gone with it, so nothing of one session is left for the next. Outside any owner
    // GetInstance makes one that lives as long as the process.
    class Owner {
    public:
        Owner();
        ~Owner();
        Owner(const Owner&) = delete;
        Owner& operator=(const Owner&) = delete;

    private:
        CUserData* mPrevious;
        std::unique_ptr<CUserData> mData;
    };

    // Draws the mask and reads the key text; logs "kinfo not found" when the resource is missing.
    CUserData& Init();
    // The game's key text: the first word of the packaged resource "kinfo"; none when it is missing.
    static std::optional<std::string> LoadKeyText();
    // Reads credit and terms flag; never writes.
    void Load();
    // Writes the credit under "uc" (write-through); true when the settings file now holds it. Refuses,
    // with an error line, when there is nothing safe to write: before Load, or without a usable key (the
    // stored credit is then left as it was). On false the credit stays in memory and the next Save
    // tries again.
    bool Save();
    bool IsInitialized() const { return mInitialized; }
    // done(failure) once storage answered for every save so far: none when they are stored, else why not
    // (GetSaveFailure). At once where a save is stored when it returns (the desktop); the browser stores
    // it a moment later, and only then is a save a success: until then GetSaveFailure keeps an earlier
    // failure, and a purchase credited meanwhile is taken back should the browser fail to store it.
    void WhenSaved(std::function<void(const std::optional<std::string>& failure)> done);
    // Why the last Save failed, in words for the player ("No space left on device"); none once a Save
    // succeeded. While it is set the credit in memory is ahead of storage, so nothing new may be staked.
    const std::optional<std::string>& GetSaveFailure() const { return mSaveFailure; }
    // Why the last write that failed did, refused steps included ("No space left on device").
    const std::string& GetLastFailure() const { return mLastFailure; }

    // Takes a stake: the credit less amount, saved at once. When the save fails the credit goes back to
    // what it was, nothing is staked, and the answer is the reason (GetSaveFailure). Saves first what an
    // earlier failed save left in memory, so a table that stopped plays again as soon as saving works
    // (in the browser: once IndexedDB has stored that write, so this stake is refused meanwhile).
    // With a journal, the round's journal is written in the same write as the credit.
    std::optional<std::string> TakeStake(int64_t amount, const std::optional<std::string>& journal = {});

    // The journal of the round in progress, kept with the credit in the settings file: what the table
    // needs to resume a round that a killed game left (its text is the table's own; empty: no round), and
    // the chips staked in it (decimal text), so that a journal that cannot be read can give them back.
    // SaveJournal writes the credit, the journal and its stakes in one write (true when stored).
    bool SaveJournal(const std::string& journal, int64_t staked);
    // The same for a step the table refuses when it is not stored (an action, a stake): on false nothing
    // of it stays in memory either, and GetLastFailure says why.
    bool SaveStep(const std::string& journal, int64_t staked);
    // The journal as the table wrote it (deciphered); a stored one that does not decipher comes back as
    // stored, so that it reads as unreadable.
    std::string GetJournal() const;
    std::optional<int64_t> GetJournalStaked() const;
    // A journal that cannot be read: kept aside ("round_unreadable", ".1", ...), its stakes given back to
    // the credit, and the journal cleared, in one write. Answers the chips given back. Only stakes that a
    // sealed record shows were taken come back: a journal of a record that was not trusted gives nothing.
    int64_t ReturnUnreadableJournal();

    // Whether the stored values stand on a seal that holds (or nothing was stored): what a refund, a
    // resumed round or a stored wait may be believed from. See CSaveSeal::Trust.
    CSaveSeal::Trust GetRecordTrust() const { return mSeal.GetTrust(); }
    bool IsRecordTrusted() const { return mSeal.IsTrusted(); }
    // Writes the credit with other values in one sealed write (the refill's chips with its wait); on
    // false nothing of it is stored, the store's memory is as before, the caller puts its own back, and
    // GetLastFailure says why.
    bool SaveWith(const std::vector<engine::SettingsStore::Change>& values);
    // Writes values that are not the credit in one sealed write (the statistics, the fairness records).
    bool WriteSealed(const std::vector<engine::SettingsStore::Change>& values);
    // The same into store: sealed when it is the game's store (SettingsStore::Current), as given otherwise.
    static bool WriteValues(engine::SettingsStore* store,
                            const std::vector<engine::SettingsStore::Change>& values);

    enum class PurchaseCredit {
        Credited,        // the credit and the receipt are in storage: the purchase may be consumed
        AlreadyCredited, // this receipt was credited before (a store answering twice): nothing added
        NotSaved,        // the save failed: nothing added, the purchase stays with the store
        Refused,         // no receipt, or nothing saved yet to credit (see the log)
    };
    // Adds a bought pack to the credit together with its receipt, in one write: a receipt is never
    // credited twice, and a credit that did not reach storage is taken back (the store keeps the purchase
    // and delivers it again).
    PurchaseCredit CreditPurchase(int64_t amount, const std::string& receipt);
    // Whether amount more chips fit under the largest credit.
    bool CanHold(int64_t amount) const;

    // What the player must be told about the loaded values, once (a damaged stored credit that started
    // over at DEFAULT_UC); none when there is nothing to say or it was taken already.
    std::optional<std::string> TakeLoadNotice();

    int64_t GetTotalCredit() const { return mKey ^ mTotalCredit; }
    // Memory only; the caller decides when to Save. Sums saturate at the largest and smallest 64-bit
    // credit instead of wrapping around.
    void AddCredit(int64_t credit);
    void SubCredit(int64_t credit);
    void SetCredit(int64_t credit);

    int32_t GetTermAndCondition() const { return mTermAndCondition; }
    // Stores the acceptance; true when the settings file now holds it.
    bool SaveTermandCondition();

    // A signed 64-bit decimal (white space around it and a leading sign allowed), else defaultValue.
    static int64_t ParseLong(std::string_view value, int64_t defaultValue);

#ifdef TABLORA_TESTING
    // Test-only controls, compiled out of release builds.
    struct Testing {
        // Replaces the mask, keeping the credit.
        static void Remask(int64_t mask);
        static int64_t Mask();
        static int64_t MaskedField();
        // Logs "credit save N written" after each save that reached the file (N counts from 1; the
        // value itself is never logged), so a test that kills the game knows which save landed last.
        static void TraceSaves(bool on);
    };
#endif

private:
    CUserData() = default;
    void LoadTermAndCondition();
    void Remask(int64_t mask);

    static CUserData* mInstance;

    std::optional<std::string> mKeyInfo;
    int64_t mKey = 0;
    int64_t mTotalCredit = 0;
    bool mInitialized = false;
    int32_t mTermAndCondition = 0;
    // The stored "uc" could not be read at Load: the next Save keeps it aside instead of losing it.
    std::optional<std::variant<std::string, int64_t>> mUnreadableStored;
    // The kept-aside entry Load offered back: removed once a Save has written the credit under "uc".
    std::optional<std::string> mRestoredFrom;
    using Extra = std::vector<engine::SettingsStore::Change>;
    bool WriteCredit(const Extra& extra, bool refuse = false);
    bool WriteJournal(const std::string& journal, int64_t staked, bool refuse);
    void SaveAnswered(bool stored, const std::string& error);
    // Takes receipt out of the stored list and writes it with the credit, together.
    void PutBackReceipts(const std::string& receipt);
    // Storage answers after this object may be gone (a test's owner): the answers hold it weakly.
    std::shared_ptr<char> mAlive = std::make_shared<char>();
    std::vector<std::string> CreditedReceipts() const;

    CSaveSeal mSeal;
    std::optional<std::string> mSaveFailure;
    std::string mLastFailure = "unknown error";
    std::optional<std::string> mLoadNotice;
    // The stored "tac" was not an integer: kept aside before the acceptance is written.
    std::optional<std::variant<std::string, int64_t>> mUnreadableTerms;
};
