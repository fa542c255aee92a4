// Stored values that this run cannot read: kept aside, never overwritten, offered back to the key that
// wrote them; and saves that fail are failures to their caller.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <fcntl.h>
#include <nlohmann/json.hpp>
#include <sys/file.h>
#include <unistd.h>

#include "G_UTIL/AES256Cipher.h"
#include "engine/core/Log.h"
#include "services/CUserData.h"
#include "unit/services/ServicesFixture.h"

namespace {
using services_test::TestKey;
using services_test::UserDataTest;

// The player's path from the field report: save under key A, play once under key B, come back to A.
TEST_F(UserDataTest, AKeyChangeAndBackOffersTheFirstKeysCreditBackAndLosesNone) {
    SetKinfo(TestKey('a'));
    Restart(1).SetCredit(123456);
    ASSERT_TRUE(CUserData::GetInstance().Save());

    SetKinfo(TestKey('b'));
    {
        engine::LogCapture log;
        EXPECT_EQ(Restart(2).GetTotalCredit(), 1000);
        EXPECT_TRUE(log.Contains("starting from the default credit"));
    }
    CUserData::GetInstance().SetCredit(2000);
    ASSERT_TRUE(CUserData::GetInstance().Save());

    SetKinfo(TestKey('a'));
    {
        engine::LogCapture log;
        EXPECT_EQ(Restart(3).GetTotalCredit(), 123456) << "key A's credit is offered back";
        EXPECT_TRUE(log.Contains("offered back"));
        EXPECT_FALSE(log.Contains("123456"));
    }
    CUserData::GetInstance().SetCredit(3000);
    ASSERT_TRUE(CUserData::GetInstance().Save());
    EXPECT_EQ(Restart(4).GetTotalCredit(), 3000);

    // Key B's credit was kept aside, not overwritten: going back to B finds it again.
    SetKinfo(TestKey('b'));
    EXPECT_EQ(Restart(5).GetTotalCredit(), 2000);
    ASSERT_TRUE(CUserData::GetInstance().Save());
    SetKinfo(TestKey('a'));
    EXPECT_EQ(Restart(6).GetTotalCredit(), 3000);

    // Every value is still somewhere, each once; an offered-back entry is gone once "uc" holds it.
    int entries = 0;
    for (const std::string& key : Store().Keys())
        entries += key.starts_with("uc_unreadable");
    EXPECT_EQ(entries, 1);
    EXPECT_EQ(G_UTIL::AES256Cipher::AES_decrypt(Store().GetString("uc"), TestKey('b')), "2000");
}

TEST_F(UserDataTest, KeptAsideValuesAreNeverOverwrittenAndNeverDoubled) {
    for (char key : {'a', 'b', 'c'}) {
        SetKinfo(TestKey(key));
        Restart(static_cast<uint32_t>(key)).SetCredit(100 + key);
        ASSERT_TRUE(CUserData::GetInstance().Save());
    }
    // Keys a and b are kept aside in order; under a fourth key two saves keep c's credit once.
    SetKinfo(TestKey('d'));
    Restart(10);
    ASSERT_TRUE(CUserData::GetInstance().Save());
    Restart(11);
    ASSERT_TRUE(CUserData::GetInstance().Save());
    EXPECT_EQ(G_UTIL::AES256Cipher::AES_decrypt(Store().GetString("uc_unreadable"), TestKey('a')),
              std::to_string(100 + 'a'));
    EXPECT_EQ(G_UTIL::AES256Cipher::AES_decrypt(Store().GetString("uc_unreadable.1"), TestKey('b')),
              std::to_string(100 + 'b'));
    EXPECT_EQ(G_UTIL::AES256Cipher::AES_decrypt(Store().GetString("uc_unreadable.2"), TestKey('c')),
              std::to_string(100 + 'c'));
    EXPECT_FALSE(Store().HasKey("uc_unreadable.3"));
    for (char key : {'a', 'b', 'c'}) {
        SetKinfo(TestKey(key));
        EXPECT_EQ(Restart(20).GetTotalCredit(), 100 + key) << key;
    }
}

// A value of the wrong kind is as unreadable as a damaged one: logged, read as the default, kept aside.
TEST_F(UserDataTest, StoredValuesOfTheWrongKindAreLoggedAndKeptAside) {
    struct Case {
        const char* what;
        const char* file;
        int64_t credit;
        int32_t terms;
        const char* logged;
        const char* asideKey; // where the bad value is after the next save
        nlohmann::json aside;
    };
    const Case cases[] = {
        {"credit as a number", R"({"uc": 123, "tac": 1})", 1000, 1, "stored credit is not text",
         "uc_unreadable", 123},
        {"terms as text", R"({"tac": "1"})", 1000, 2, "stored terms flag is not a 32-bit integer",
         "tac_unreadable", "1"},
        {"terms beyond 32 bits", R"({"tac": 4294967297})", 1000, 2,
         "stored terms flag is not a 32-bit integer", "tac_unreadable", 4294967297},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(Dir());
        std::filesystem::create_directories(Dir());
        std::ofstream(Dir() / "settings.json") << c.file;
        engine::LogCapture log;
        CUserData& u = Restart(1);
        EXPECT_EQ(u.GetTotalCredit(), c.credit);
        EXPECT_EQ(u.GetTermAndCondition(), c.terms);
        EXPECT_TRUE(log.Contains(c.logged));
        ASSERT_TRUE(u.Save());
        ASSERT_TRUE(u.SaveTermandCondition());
        const auto file = nlohmann::json::parse(SettingsFile());
        EXPECT_EQ(file[c.asideKey], c.aside) << file.dump();
        EXPECT_EQ(file["tac"], 1);
        EXPECT_EQ(Restart(2).GetTermAndCondition(), 1);
    }
}

TEST_F(UserDataTest, AFailedSaveIsReportedAndTheNextSaveWritesTheCredit) {
    Restart(1).SetCredit(500);
    ASSERT_TRUE(CUserData::GetInstance().Save());
    {
        // Another writer holds the data folder: nothing of this run reaches the file.
        CloseStore();
        const int other = ::open(Dir().c_str(), O_RDONLY | O_DIRECTORY);
        ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
        engine::LogCapture log;
        Restart(2).SetCredit(700);
        EXPECT_FALSE(CUserData::GetInstance().Save());
        EXPECT_FALSE(CUserData::GetInstance().SaveTermandCondition());
        EXPECT_EQ(CUserData::GetInstance().GetTotalCredit(), 700) << "memory keeps it";
        EXPECT_TRUE(log.Contains("in use by another running instance"));
        ::close(other);
    }
    // That store lost the folder for good; a failure cured while the game runs is retried instead.
    Restart(3).SetCredit(800);
    std::filesystem::rename(Dir(), Dir().string() + ".moved");
    std::ofstream(Dir()) << "a file where the folder was";
    {
        engine::LogCapture log;
        EXPECT_FALSE(CUserData::GetInstance().Save());
    }
    std::filesystem::remove(Dir());
    std::filesystem::rename(Dir().string() + ".moved", Dir());
    EXPECT_TRUE(CUserData::GetInstance().Save());
    EXPECT_EQ(Restart(4).GetTotalCredit(), 800);
}

} // namespace
