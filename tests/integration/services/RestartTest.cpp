// The real binary, headless: the stored credit across processes, the key resource, the top bar counter.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "support/RunCommand.h"
#include "support/TestDir.h"

namespace {
namespace fs = std::filesystem;

using testing_support::RunResult;

// Starts the headless game several times on one data folder and checks what the stored credit
// looks like to the next process. Each run gets a short script whose set and expect lines change
// or check the credit, and a failing line makes the process exit with status 1. Some tests swap
// the assets folder to change or remove the key, others put obstacles in the data folder: a plain
// file in its place, a lock held by this process, or a FIFO named settings.json. The order of runs
// matters, since each one inherits the settings file left by the one before.
class Restart : public ::testing::Test {
protected:
    void SetUp() override {
        mDir = std::make_unique<testing_support::TestDir>("restart");
        dir = mDir->Path();
    }
    void TearDown() override { mDir.reset(); }

    // Rewrites script.txt on each call but leaves the data folder as it is, so a first call also
    // covers starting without one. prefix is joined directly to the binary's path and must end in
    // a space, as "timeout 20 " does.
    RunResult Tablora(const std::string& script, const std::string& extra = "",
                      const std::string& prefix = "") {
        const fs::path f = dir / "script.txt";
        std::ofstream(f) << script;
        return testing_support::RunCommand(prefix + std::string(TABLORA_BINARY_DIR) +
                                           "/tablora --headless --data-dir " + (dir / "data").string() +
                                           " --script " + f.string() + " " + extra);
    }
    // The packaged assets with the key resource replaced (or left out): links to everything else.
    std::string AssetsWithKinfo(const std::string* kinfo) {
        const fs::path assets = dir / "assets";
        // Call this once per test: the folder is reused, and create_symlink throws when a link of
        // that name already exists.
        fs::create_directories(assets);
        for (const auto& e : fs::directory_iterator(TABLORA_ASSET_DIR))
            if (e.path().filename() != "kinfo.txt")
                fs::create_symlink(e.path(), assets / e.path().filename());
        // With a null pointer the folder has no kinfo.txt at all, which is different from an empty
        // one.
        if (kinfo)
            std::ofstream(assets / "kinfo.txt") << *kinfo;
        return "--assets " + assets.string();
    }
    std::string Settings() const {
        std::ifstream in(dir / "data" / "settings.json", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    std::unique_ptr<testing_support::TestDir> mDir;
    fs::path dir;
};

TEST_F(Restart, SavedCreditSurvivesANewProcess) {
    ASSERT_EQ(Tablora("tick 1\nexpect credit 1000\n").status, 0) << "a first start";
    // Covers the step from 15 to 16 digits and a negative value. Each pass overwrites the credit
    // of the one before, so -5 is what remains after the loop.
    for (const char* credit : {"850", "999999999999999", "1000000000000000", "-5"}) {
        SCOPED_TRACE(credit);
        auto r = Tablora(std::string("tick 1\nset credit ") + credit + "\n");
        ASSERT_EQ(r.status, 0) << r.output;
        r = Tablora(std::string("tick 1\nexpect credit ") + credit + "\n");
        EXPECT_EQ(r.status, 0) << r.output;
        EXPECT_EQ(r.output.find(credit), std::string::npos) << "no plain credit in the log:\n" << r.output;
    }
    // Shows that expect can fail, so the passes above mean something. A mismatch does print the
    // stored value, unlike a match.
    const auto r = Tablora("tick 1\nexpect credit 851\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.output.find("credit is -5, expected 851"), std::string::npos) << r.output;
}

TEST_F(Restart, TopBarCountsUpToTheStoredCredit) {
    ASSERT_EQ(Tablora("tick 1\nset credit 1234567\n").status, 0);
    // The first expect has nothing after the path and so wants an empty text; one second later the
    // counter must have reached the full amount, with thousands separators.
    const auto r =
        Tablora("tick 1\nexpect text top/coin/Text \nwait 1\nexpect text top/coin/Text 1,234,567\n");
    EXPECT_EQ(r.status, 0) << r.output;
}

TEST_F(Restart, MissingKinfoIsLoggedAndTheGameStartsWithoutTouchingTheStoredCredit) {
    ASSERT_EQ(Tablora("tick 1\nset credit 4321\n").status, 0);
    const std::string before = Settings();
    const std::string assets = AssetsWithKinfo(nullptr);
    // 1000 is the credit of a first start, so the stored 4321 was not read, yet the run still
    // succeeds.
    auto r = Tablora("tick 1\nexpect credit 1000\n", assets);
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("kinfo not found"), std::string::npos) << r.output;
    // Without a key nothing can be saved: the script line says so, the credit stays in memory.
    r = Tablora("tick 1\nset credit 77\n", assets);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.output.find("script line 2: the credit was not saved"), std::string::npos) << r.output;
    // Compares the whole file, so neither the run that read nor the one that failed to save may
    // have changed a byte.
    EXPECT_EQ(Settings(), before);
    EXPECT_EQ(Tablora("tick 1\nexpect credit 4321\n").status, 0);
}

TEST_F(Restart, AnotherKeyCannotReadTheCreditButDoesNotLoseIt) {
    ASSERT_EQ(Tablora("tick 1\nset credit 4321\n").status, 0);
    const std::string other(32, 'o');
    const std::string assets = AssetsWithKinfo(&other);
    const std::string before = Settings();
    auto r = Tablora("tick 1\nexpect credit 1000\n", assets);
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(Settings(), before) << "reading never writes";
    // Unlike the read above, this save succeeds under the new key, so the old value has to move to
    // another entry instead of being overwritten.
    r = Tablora("tick 1\nset credit 10\n", assets);
    EXPECT_NE(Settings().find("uc_unreadable"), std::string::npos) << "the old credit is kept aside";
    EXPECT_EQ(Tablora("tick 1\nexpect credit 10\n", assets).status, 0);
}

// The field report's path through the real binary: 123456 under key A, a run under key B, back to A.
TEST_F(Restart, AKeyChangeAndBackFindsTheFirstKeysCreditAgain) {
    // Leaving kinfo.txt out first matters: the next line then creates a regular file, where
    // writing through a link would change the packaged key.
    const std::string keyA = AssetsWithKinfo(nullptr), keyB = "--assets " + (dir / "assetsB").string();
    std::ofstream(dir / "assets" / "kinfo.txt") << std::string(32, 'A');
    fs::create_directories(dir / "assetsB");
    // Reads each link's target so that assetsB points straight at the packaged files. kinfo.txt is
    // skipped because it is a regular file here, on which read_symlink would throw.
    for (const auto& e : fs::directory_iterator(dir / "assets"))
        if (e.path().filename() != "kinfo.txt")
            fs::create_symlink(fs::read_symlink(e.path()), dir / "assetsB" / e.path().filename());
    std::ofstream(dir / "assetsB" / "kinfo.txt") << std::string(32, 'B');

    ASSERT_EQ(Tablora("tick 1\nset credit 123456\n", keyA).status, 0);
    auto r = Tablora("tick 1\nexpect credit 1000\nset credit 2000\n", keyB);
    ASSERT_EQ(r.status, 0) << r.output;
    // Key A must find 123456 and not B's 2000. It then saves 3000, and the last two runs check
    // that both keys still have their own latest credit.
    r = Tablora("tick 1\nexpect credit 123456\nset credit 3000\n", keyA);
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("offered back"), std::string::npos) << r.output;
    EXPECT_EQ(Tablora("tick 1\nexpect credit 2000\n", keyB).status, 0) << "key B's credit is kept too";
    EXPECT_EQ(Tablora("tick 1\nexpect credit 3000\n", keyA).status, 0);
}

// Saves that cannot reach the disk fail the script line that asked for them.
TEST_F(Restart, AFailedSaveFailsTheScriptLine) {
    // A regular file in place of the data folder means that nothing can be created beneath it. The
    // command is built by hand because Tablora() always passes the data subfolder.
    std::ofstream(dir / "not-a-folder") << "a file";
    const fs::path script = dir / "save.txt";
    std::ofstream(script) << "tick 1\nset credit 2000\n";
    const auto r =
        testing_support::RunCommand(std::string(TABLORA_BINARY_DIR) + "/tablora --headless --data-dir " +
                                    (dir / "not-a-folder").string() + " --script " + script.string());
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.output.find("script line 2: the credit was not saved"), std::string::npos) << r.output;
}

TEST_F(Restart, ASecondGameOnTheSameDataFolderSaysSoAndLeavesTheFirstOnesFilesAlone) {
    ASSERT_EQ(Tablora("tick 1\nset credit 4321\n").status, 0);
    const std::string before = Settings();
    // The first game, mid-write: it holds the folder's lock and has a temporary file open.
    const int held = ::open((dir / "data").c_str(), O_RDONLY | O_DIRECTORY);
    // The lock belongs to this open descriptor and lasts until it is closed, so the game started
    // below meets a held lock. LOCK_NB makes a lock already taken fail the test instead of
    // blocking it.
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
    const fs::path inProgress = dir / "data" / "settings.json.tmp-99999-0";
    std::ofstream(inProgress) << "half written";
    const auto r = Tablora("tick 1\nset credit 5\n");
    ::close(held);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.output.find("another Tablora is running on the data folder"), std::string::npos) << r.output;
    EXPECT_TRUE(fs::exists(inProgress)) << "never removes a temporary file it did not write";
    EXPECT_EQ(Settings(), before);
    EXPECT_EQ(Tablora("tick 1\nexpect credit 4321\n").status, 0) << "the lock goes with its holder";
    EXPECT_FALSE(fs::exists(inProgress)) << "the folder's one writer clears what a dead writer left";
}

TEST_F(Restart, ASettingsFifoDoesNotHangStartUp) {
    fs::create_directories(dir / "data");
    // Opening a FIFO for reading normally blocks until a writer appears, and none ever does here.
    // The timeout prefix turns such a hang into a nonzero status after 20 seconds.
    ASSERT_EQ(::mkfifo((dir / "data" / "settings.json").c_str(), 0644), 0);
    const auto r = Tablora("tick 1\nexpect credit 1000\nset credit 9\n", "", "timeout 20 ");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("not a regular file"), std::string::npos) << r.output;
    // The FIFO was renamed, not deleted or read, which frees the name for the regular file that
    // holds the 9 checked next.
    EXPECT_EQ(fs::symlink_status(dir / "data" / "settings.json.damaged").type(), fs::file_type::fifo);
    EXPECT_EQ(Tablora("tick 1\nexpect credit 9\n").status, 0);
}

TEST_F(Restart, SetCreditNeedsOneWholeNumberAndWorksFromTheFirstLine) {
    auto r = Tablora("set credit 5\nexpect credit 5\n"); // the first line runs after the first frame
    EXPECT_EQ(r.status, 0) << r.output;
    r = Tablora("set credit 5x\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.output.find("needs one whole number"), std::string::npos) << r.output;
}

} // namespace
