/*
 * Runs the settings store against real files: one store sets values, and another built on the same
 * folder shows what reached the disk. Where the writer must be gone first, it lives in an inner
 * scope. Two parameterized suites take a table of damaged files and a table of write failures
 * through the same steps, and single tests cover the remaining rules, down to the FileSystem
 * calls. A LogCapture placed around a step counts its errors, so a test can demand silence as well
 * as a report.
 */
#include "StoreTestDir.h"

#include "engine/core/Log.h"
#include "engine/platform/FileSystem.h"
#include "engine/store/SettingsStore.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <csignal>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>

#include <sys/resource.h>

namespace {

using engine::LogCapture;
using engine::LogLevel;
using engine::SettingsStore;
using LoadState = SettingsStore::LoadState;
using store_test::ReadRaw;
using store_test::WriteRaw;

// Only lines at the Error level count, so a notice or a warning does not upset a test that expects
// no errors. Each comparison adds 0 or 1.
int ErrorCount(const LogCapture& log) {
    int n = 0;
    for (const auto& line : log.Lines())
        n += line.level == LogLevel::Error;
    return n;
}

class SettingsStoreTest : public store_test::TempDirTest {};

TEST_F(SettingsStoreTest, ValuesSurviveARestartWithoutAnExplicitSave) {
    // None of these three levels exists, so the first set has to create the whole chain of
    // folders.
    const std::string dataDir = Dir() + "/not/yet/there";
    // The two ends of the range catch a detour through a double, which would round the largest
    // value up to 9223372036854775808, one more than fits.
    const std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
    const std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    // Mixes characters that JSON has to escape (quote, backslash, control characters) with
    // multi-byte UTF-8.
    const std::string kTricky = "quote \" backslash \\ newline \n tab \t nul-free \x01 \xc3\xa9\xe2\x82\xac";
    {
        SettingsStore store(dataDir);
        EXPECT_TRUE(store.SetString("uc", "q3Jx+/w=="));
        EXPECT_TRUE(store.SetInt("tac", 1));
        EXPECT_TRUE(store.SetInt("min", kMin));
        EXPECT_TRUE(store.SetInt("max", kMax));
        EXPECT_TRUE(store.SetString("empty", ""));
        EXPECT_TRUE(store.SetString("tricky", kTricky));
        EXPECT_TRUE(store.SetString("", "empty key"));
        EXPECT_TRUE(store.SetString("kind", "text first"));
        EXPECT_TRUE(store.SetInt("kind", 7)); // a key holds one kind: the last set wins
        EXPECT_TRUE(store.SetInt("gone", 5));
        EXPECT_TRUE(store.DeleteKey("gone"));
    }
    LogCapture log;
    SettingsStore store(dataDir);
    EXPECT_EQ(store.GetLoadState(), LoadState::Loaded);
    EXPECT_EQ(store.GetString("uc"), "q3Jx+/w==");
    // The default differs from the stored value, so falling back to it cannot pass for a
    // successful read.
    EXPECT_EQ(store.GetInt("tac", 2), 1);
    EXPECT_EQ(store.GetInt("min"), kMin);
    EXPECT_EQ(store.GetInt("max"), kMax);
    EXPECT_TRUE(store.HasKey("empty"));
    // An empty string is a stored value, not a missing one, so the default must not replace it.
    EXPECT_EQ(store.GetString("empty", "default"), "");
    EXPECT_EQ(store.GetString("tricky"), kTricky);
    EXPECT_EQ(store.GetString(""), "empty key");
    EXPECT_EQ(store.GetInt("kind"), 7);
    // Asking for text under a key that holds an integer gives the default, not the number as text.
    EXPECT_EQ(store.GetString("kind", "not text"), "not text");
    EXPECT_FALSE(store.HasKey("gone"));
    EXPECT_EQ(ErrorCount(log), 0);

    // The file is a plain JSON object of strings and integers.
    auto doc = nlohmann::json::parse(ReadRaw(dataDir + "/settings.json"));
    EXPECT_EQ(doc["uc"], "q3Jx+/w==");
    EXPECT_EQ(doc["tac"], 1);
    // Ten sets leave eight keys: "kind" was set twice and "gone" was deleted.
    EXPECT_EQ(doc.size(), 8u);
}

TEST_F(SettingsStoreTest, FirstStartIsEmptyQuietAndWritesNothingUntilASet) {
    // Made before the store, so that anything logged while opening is caught too.
    LogCapture log;
    const std::string dataDir = Dir() + "/fresh";
    SettingsStore store(dataDir);
    EXPECT_EQ(store.GetLoadState(), LoadState::Missing);
    EXPECT_FALSE(store.HasKey("uc"));
    EXPECT_EQ(store.GetString("uc", "none"), "none");
    EXPECT_EQ(store.GetInt("tac", 2), 2);
    EXPECT_TRUE(store.DeleteKey("uc")); // nothing to delete: no write either
    EXPECT_TRUE(log.Lines().empty());
    // Even the folder is not created by opening, reading or deleting an absent key.
    EXPECT_FALSE(engine::FileSystem::Exists(dataDir));
}

// Each case: what sits at the settings path; the store must start empty, log one error, keep the
// original byte for byte at settings.json.damaged and write a good file in its place.
struct DamagedCase {
    const char* name;
    std::string bytes;
    // When set, a folder is made at the settings path and bytes is not used.
    bool asFolder = false;
};

void PrintTo(const DamagedCase& c, std::ostream* os) {
    *os << c.name;
}

class DamagedFileTest : public store_test::TempDirTest, public ::testing::WithParamInterface<DamagedCase> {};

// Three stores in turn: the first only reads, the second writes and thereby moves the damaged
// entry aside, the third must find a good file. Each is gone before the next one opens.
TEST_P(DamagedFileTest, ReadsAsEmptyIsReportedAndIsKeptAside) {
    const DamagedCase& c = GetParam();
    if (c.asFolder)
        std::filesystem::create_directory(SettingsPath());
    else
        WriteRaw(SettingsPath(), c.bytes);
    {
        LogCapture log;
        SettingsStore store(Dir());
        EXPECT_EQ(store.GetLoadState(), LoadState::Damaged);
        EXPECT_FALSE(store.HasKey("uc"));
        EXPECT_FALSE(store.HasKey("tac"));
        EXPECT_EQ(store.GetInt("tac", 2), 2);
        // Counted after the lookups: the damage is reported once, not again for each key asked
        // for.
        ASSERT_EQ(ErrorCount(log), 1);
        EXPECT_TRUE(log.Contains(SettingsPath()));
    }
    // Only reading never moves it: the next start sees and reports it again.
    if (!c.asFolder) {
        EXPECT_EQ(ReadRaw(SettingsPath()), c.bytes);
    }

    {
        LogCapture quiet;
        SettingsStore store(Dir());
        EXPECT_TRUE(store.SetInt("tac", 1));
    }
    const std::string aside = SettingsPath() + ".damaged";
    if (c.asFolder) {
        EXPECT_TRUE(std::filesystem::is_directory(aside));
    } else {
        EXPECT_EQ(ReadRaw(aside), c.bytes);
    }
    LogCapture log;
    SettingsStore reread(Dir());
    EXPECT_EQ(reread.GetLoadState(), LoadState::Loaded);
    EXPECT_EQ(reread.GetInt("tac", 2), 1);
    EXPECT_EQ(ErrorCount(log), 0);
}

// Garbage passes its length (3 bytes and 9 characters make 12) because its leading zero byte would
// end a C string at once. FloatValue also holds a valid "uc", which must not be served: one bad
// value rejects the whole file. IntegerAboveInt64 is the largest 64-bit signed value plus one.
// Oversized adds 9 characters before the padding and 2 after it, so MAX_FILE_BYTES - 10 + 11 is
// one over the limit.
INSTANTIATE_TEST_SUITE_P(
    Kinds, DamagedFileTest,
    ::testing::Values(
        DamagedCase{"Garbage", std::string("\x00\xff\x13 not json", 12)}, DamagedCase{"Empty", ""},
        DamagedCase{"Truncated", R"({"uc": "q3Jx+/w==", "tac": 1)"},
        DamagedCase{"TrailingBytes", R"({"tac": 1} x)"}, DamagedCase{"Array", R"([{"tac": 1}])"},
        DamagedCase{"TopLevelString", R"("tac")"}, DamagedCase{"FloatValue", R"({"uc": "ok", "tac": 1.5})"},
        DamagedCase{"BoolValue", R"({"tac": true})"}, DamagedCase{"NullValue", R"({"uc": null})"},
        DamagedCase{"ObjectValue", R"({"uc": {"v": "x"}})"},
        DamagedCase{"IntegerAboveInt64", R"({"tac": 9223372036854775808})"},
        DamagedCase{"InvalidUtf8", "{\"uc\": \"\xff\xfe\"}"}, DamagedCase{"FolderInPlaceOfFile", "", true},
        // Valid JSON, one byte over the limit: never read (nor rewritten at every save).
        DamagedCase{"Oversized",
                    "{\"pad\": \"" + std::string(SettingsStore::MAX_FILE_BYTES - 10, 'x') + "\"}"}),
    [](const auto& info) { return std::string(info.param.name); });

// Each round overwrites the good file the last store left, so there is new damage to set aside.
// The first keeps the plain name, later ones count up from .1, and no earlier copy is overwritten.
TEST_F(SettingsStoreTest, RepeatedDamageIsKeptUnderNumberedNames) {
    for (const std::string bytes : {"first damage", "second damage", "third damage"}) {
        WriteRaw(SettingsPath(), bytes);
        LogCapture log;
        SettingsStore store(Dir());
        EXPECT_TRUE(store.SetInt("tac", 1));
    }
    EXPECT_EQ(ReadRaw(SettingsPath() + ".damaged"), "first damage");
    EXPECT_EQ(ReadRaw(SettingsPath() + ".damaged.1"), "second damage");
    EXPECT_EQ(ReadRaw(SettingsPath() + ".damaged.2"), "third damage");
}

TEST_F(SettingsStoreTest, LeftoverTemporaryFilesAreIgnoredAndRemoved) {
    WriteRaw(SettingsPath(), R"({"tac": 1})");
    // The 99 would show up below if a temporary file were ever taken for the settings.
    WriteRaw(SettingsPath() + ".tmp-4242-0", R"({"tac": 99, "torn)");
    WriteRaw(SettingsPath() + ".tmp-1-7", "");
    // Another file's temporary has the same suffix but not the settings.json prefix, so it has to
    // survive.
    WriteRaw(Dir() + "/other.json.tmp-1-0", "not ours");
    LogCapture log;
    SettingsStore store(Dir());
    EXPECT_EQ(store.GetInt("tac"), 1);
    EXPECT_EQ(ErrorCount(log), 0);
    // Opening the store is enough to clear the leftovers; nothing has been set here.
    EXPECT_EQ(Entries(), (std::vector<std::string>{"other.json.tmp-1-0", "settings.json"}));
}

// A refused value must not stay in memory, unlike one whose write failed: each save writes all the
// keys, so one that cannot be put into JSON would make the later saves fail too.
TEST_F(SettingsStoreTest, TextThatIsNotUtf8IsRefusedAndDoesNotBlockLaterWrites) {
    SettingsStore store(Dir());
    LogCapture log;
    EXPECT_FALSE(store.SetString("uc", "\xff\xfe"));
    // Keys are held to the same rule as values.
    EXPECT_FALSE(store.SetInt("\xc3", 1));
    EXPECT_EQ(ErrorCount(log), 2);
    EXPECT_FALSE(store.HasKey("uc"));
    EXPECT_TRUE(store.SetString("uc", "fine"));
    EXPECT_EQ(SettingsStore(Dir()).GetString("uc"), "fine");
}

// A write that cannot happen is logged and answered false; memory keeps the change, the old file stays
// whole, no temporary file is left, and once the cause is gone a later write saves everything.
struct WriteFailureCase {
    const char* name;
    // A function, because the test folder does not exist yet when the table of cases is built.
    std::function<std::string(const std::string& testDir)> dataDir;
    bool firstWriteWorks; // a good file exists before the failure
    // Runs once the store is open, so the failure strikes a store that started normally.
    std::function<void(const std::string& testDir)> arm;
    std::function<void(const std::string& testDir)> disarm;
};

void PrintTo(const WriteFailureCase& c, std::ostream* os) {
    *os << c.name;
}

class WriteFailureTest : public store_test::TempDirTest,
                         public ::testing::WithParamInterface<WriteFailureCase> {};

// The store stays alive from before the failure until after it, since what could not be written is
// held only in its memory. The last store reads the file to show that nothing was lost.
TEST_P(WriteFailureTest, IsReportedAndLosesNothing) {
    const WriteFailureCase& c = GetParam();
    const std::string dataDir = c.dataDir(Dir());
    SettingsStore store(dataDir);
    if (c.firstWriteWorks) {
        ASSERT_TRUE(store.SetString("keep", "old"));
    }
    c.arm(Dir());
    if (!c.firstWriteWorks) {
        // With the folder blocked, "keep" gets into memory through a failed set, and the Save at
        // the end has to bring it along.
        EXPECT_FALSE(store.SetString("keep", "old"));
    }
    // Empty when no file could be written yet; it is compared only in the case that had a good
    // file.
    const std::string before = ReadRaw(store.GetPath());
    // Must be larger than the 1024-byte limit of DiskFullMidWrite, while the first small save fits
    // under it.
    const std::string big(8192, 'x');

    bool written;
    {
        LogCapture log;
        written = store.SetString("uc", big);
        // The file-size limit holds for the whole process, so test output redirected to a file
        // could run into it as well.
        c.disarm(Dir()); // before any assertion prints
        EXPECT_GE(ErrorCount(log), 1);
        EXPECT_TRUE(log.Contains("cannot save"));
    }
    EXPECT_FALSE(written);
    EXPECT_EQ(store.GetString("uc"), big);
    if (c.firstWriteWorks) {
        EXPECT_EQ(ReadRaw(store.GetPath()), before);
    }
    for (const auto& name : Entries())
        EXPECT_EQ(name.find(".tmp-"), std::string::npos) << name;

    // No new value is set: Save has to write out what the failed sets left in memory.
    EXPECT_TRUE(store.Save());
    SettingsStore reread(dataDir);
    EXPECT_EQ(reread.GetString("uc"), big);
    EXPECT_EQ(reread.GetString("keep"), "old");
}

// Changes the soft limit and passes the hard one back as it was read, because a process without
// privileges cannot raise a lowered hard limit again.
void SetFileSizeLimit(rlim_t limit) {
    rlimit r{};
    getrlimit(RLIMIT_FSIZE, &r);
    r.rlim_cur = limit;
    setrlimit(RLIMIT_FSIZE, &r);
}

INSTANTIATE_TEST_SUITE_P(
    Causes, WriteFailureTest,
    ::testing::Values(
        // The folder cannot be created: a file stands where it should go (works as root, unlike chmod).
        WriteFailureCase{"FolderBlockedByAFile", [](const std::string& dir) { return dir + "/blocker/data"; },
                         false, [](const std::string& dir) { store_test::WriteRaw(dir + "/blocker", ""); },
                         [](const std::string& dir) { std::filesystem::remove(dir + "/blocker"); }},
        // The disk fills in the middle of the write: the file-size limit makes write(2) fail with EFBIG.
        WriteFailureCase{"DiskFullMidWrite", [](const std::string& dir) { return dir; }, true,
                         [](const std::string&) {
                             // By default this signal ends the process when a write passes the
                             // limit; ignored, it lets write(2) return the error instead.
                             std::signal(SIGXFSZ, SIG_IGN);
                             SetFileSizeLimit(1024);
                         },
                         [](const std::string&) {
                             // The limit goes first: a write between the two calls must not meet
                             // both the limit and the deadly default action.
                             SetFileSizeLimit(RLIM_INFINITY);
                             std::signal(SIGXFSZ, SIG_DFL);
                         }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsStoreTest, CurrentIsClearedWhenItsStoreGoes) {
    {
        SettingsStore store(Dir());
        SettingsStore::SetCurrent(&store);
        EXPECT_EQ(SettingsStore::Current(), &store);
    }
    // The destructor has to clear the pointer, or Current() would hand out a store that no longer
    // exists.
    EXPECT_EQ(SettingsStore::Current(), nullptr);
}

TEST_F(SettingsStoreTest, FileSystemTellsAMissingFileFromAnUnreadableOne) {
    using engine::FileSystem;
    std::error_code ec;
    EXPECT_FALSE(FileSystem::ReadFile(Dir() + "/absent", &ec));
    EXPECT_EQ(ec, std::errc::no_such_file_or_directory);
    EXPECT_FALSE(FileSystem::FileLength(Dir() + "/absent"));

    EXPECT_FALSE(FileSystem::ReadFile(Dir(), &ec));
    EXPECT_TRUE(ec);
    // A folder exists but cannot be read as a file, and a caller that took this for "missing"
    // would start empty without reporting anything.
    EXPECT_NE(ec, std::errc::no_such_file_or_directory);
    EXPECT_FALSE(FileSystem::FileLength(Dir())); // a folder has no file length

    // The explicit length keeps the zero byte and the two bytes after it.
    const std::string bytes("a\0b\xff", 4);
    ASSERT_TRUE(FileSystem::WriteFileAtomic(Dir() + "/f", bytes));
    EXPECT_EQ(FileSystem::FileLength(Dir() + "/f"), 4);
    auto read = FileSystem::ReadFile(Dir() + "/f", &ec);
    ASSERT_TRUE(read);
    EXPECT_EQ(std::string(read->begin(), read->end()), bytes);
    // ec still held the error from reading the folder, so a successful read has to clear it.
    EXPECT_FALSE(ec);
}

} // namespace
