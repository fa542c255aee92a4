// The real binary, headless: the stored credit across processes, the key resource, the top bar counter.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "support/RunCommand.h"
#include "support/TestDir.h"

namespace {
namespace fs = std::filesystem;

using testing_support::RunResult;

class Restart : public ::testing::Test {
protected:
    void SetUp() override {
        mDir = std::make_unique<testing_support::TestDir>("restart");
        dir = mDir->Path();
    }
    void TearDown() override { mDir.reset(); }

    RunResult Tablora(const std::string& script, const std::string& extra = "") {
        const fs::path f = dir / "script.txt";
        std::ofstream(f) << script;
        return testing_support::RunCommand(std::string(TABLORA_BINARY_DIR) +
                                           "/tablora --headless --data-dir " + (dir / "data").string() +
                                           " --script " + f.string() + " " + extra);
    }
    // The packaged assets with the key resource replaced (or left out): links to everything else.
    std::string AssetsWithKinfo(const std::string* kinfo) {
        const fs::path assets = dir / "assets";
        fs::create_directories(assets);
        for (const auto& e : fs::directory_iterator(TABLORA_ASSET_DIR))
            if (e.path().filename() != "kinfo.txt")
                fs::create_symlink(e.path(), assets / e.path().filename());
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
    for (const char* credit : {"850", "999999999999999", "1000000000000000", "-5"}) {
        SCOPED_TRACE(credit);
        auto r = Tablora(std::string("tick 1\nset credit ") + credit + "\n");
        ASSERT_EQ(r.status, 0) << r.output;
        r = Tablora(std::string("tick 1\nexpect credit ") + credit + "\n");
        EXPECT_EQ(r.status, 0) << r.output;
        EXPECT_EQ(r.output.find(credit), std::string::npos) << "no plain credit in the log:\n" << r.output;
    }
    const auto r = Tablora("tick 1\nexpect credit 851\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.output.find("credit is -5, expected 851"), std::string::npos) << r.output;
}

TEST_F(Restart, TopBarCountsUpToTheStoredCredit) {
    ASSERT_EQ(Tablora("tick 1\nset credit 1234567\n").status, 0);
    const auto r =
        Tablora("tick 1\nexpect text top/coin/Text \nwait 1\nexpect text top/coin/Text 1,234,567\n");
    EXPECT_EQ(r.status, 0) << r.output;
}

TEST_F(Restart, MissingKinfoIsLoggedAndTheGameStartsWithoutTouchingTheStoredCredit) {
    ASSERT_EQ(Tablora("tick 1\nset credit 4321\n").status, 0);
    const std::string before = Settings();
    const std::string assets = AssetsWithKinfo(nullptr);
    auto r = Tablora("tick 1\nexpect credit 1000\n", assets);
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("kinfo not found"), std::string::npos) << r.output;
    // Without a key nothing can be saved: the script line says so, the credit stays in memory.
    r = Tablora("tick 1\nset credit 77\n", assets);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.output.find("script line 2: the credit was not saved"), std::string::npos) << r.output;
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
    r = Tablora("tick 1\nset credit 10\n", assets);
    EXPECT_NE(Settings().find("uc_unreadable"), std::string::npos) << "the old credit is kept aside";
    EXPECT_EQ(Tablora("tick 1\nexpect credit 10\n", assets).status, 0);
}

TEST_F(Restart, SetCreditNeedsOneWholeNumberAndWorksFromTheFirstLine) {
    auto r = Tablora("set credit 5\nexpect credit 5\n"); // the first line runs after the first frame
    EXPECT_EQ(r.status, 0) << r.output;
    r = Tablora("set credit 5x\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.output.find("needs one whole number"), std::string::npos) << r.output;
}

} // namespace
