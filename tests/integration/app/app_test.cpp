// The real binary, headless: options, scripted input through the real hit-testing, exit codes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "support/RunCommand.h"
#include "support/TestDir.h"

namespace {
namespace fs = std::filesystem;
using testing_support::RunResult;

class App : public ::testing::Test {
protected:
    void SetUp() override {
        mDir = std::make_unique<testing_support::TestDir>("app");
        dir = mDir->Path();
    }
    void TearDown() override { mDir.reset(); }

    RunResult Tablora(const std::string& args) {
        return testing_support::RunCommand(std::string(TABLORA_BINARY_DIR) + "/tablora --data-dir " +
                                           (dir / "data").string() + " " + args);
    }
    std::string Script(const std::string& text) {
        const fs::path f = dir / "script.txt";
        std::ofstream(f) << text;
        return f.string();
    }
    std::string ClickScene() const { return std::string(TABLORA_TEST_DATA) + "/click_scene.json"; }

    std::unique_ptr<testing_support::TestDir> mDir;
    fs::path dir;
};

TEST_F(App, ScriptedClickReachesTheButtonOnce) {
    const auto r = Tablora("--headless --scene " + ClickScene() + " --script " +
                           Script("expect text testButton/label clicks: 0\n"
                                  "click testButton\n"
                                  "expect text testButton/label clicks: 1\n"
                                  "click testButton\n"
                                  "tick 1\n"
                                  "expect text testButton/label clicks: 2\n"));
    EXPECT_EQ(r.status, 0) << r.output;
}

TEST_F(App, FailingLinesReportTheirNumberAndReason) {
    struct Case {
        const char* script;
        const char* message;
    };
    const Case cases[] = {
        {"tick 1\nclick cover/under\n", "script line 2: cover/under takes no taps"},
        {"click hidden\n", "script line 1: hidden is not active"},
        {"# comment\n\nexpect text testButton/label clicks: 9\n",
         "script line 3: testButton/label text is \"clicks: 0\", expected \"clicks: 9\""},
        {"wait soon\n", "script line 1: wait needs one number"},
        {"screenshot out.png\n", "script line 1: screenshot failed (needs the windowed game)"},
    };
    for (const auto& c : cases) {
        const auto r = Tablora("--headless --scene " + ClickScene() + " --script " + Script(c.script));
        EXPECT_EQ(r.status, 1) << c.script;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
    }
}

TEST_F(App, BadOptionsAndMissingFilesAreClearErrors) {
    EXPECT_EQ(Tablora("--window 12by7").status, 2);
    EXPECT_EQ(Tablora("--bogus").status, 2);
    EXPECT_EQ(Tablora("--headless --script " + (dir / "none.txt").string()).status, 2);
    const auto r = Tablora("--headless --frames 2 --scene " + (dir / "missing.json").string());
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.output.find("scene file missing or damaged"), std::string::npos) << r.output;
}

TEST_F(App, TableSceneRunsHeadlessForAFixedNumberOfFrames) {
    const auto r = Tablora("--headless --frames 120 --log " + (dir / "log.txt").string());
    EXPECT_EQ(r.status, 0) << r.output;
    std::ifstream log(dir / "log.txt");
    std::string first;
    std::getline(log, first);
    EXPECT_EQ(first, "[info] screen width = 1366, height = 768");
}

} // namespace
