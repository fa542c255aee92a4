// The real binary, headless: options, scripted input through the real hit-testing, exit codes.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {
namespace fs = std::filesystem;

struct RunResult {
    int status;
    std::string output; // stdout and stderr
};

class App : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("tablora-app-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    RunResult Tablora(const std::string& args) {
        const std::string cmd = std::string(TABLORA_BINARY_DIR) + "/tablora --data-dir " + (dir / "data").string() +
                                " " + args + " 2>&1";
        RunResult r{-1, {}};
        FILE* p = ::popen(cmd.c_str(), "r");
        if (!p)
            return r;
        std::array<char, 4096> buf{};
        size_t n;
        while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0)
            r.output.append(buf.data(), n);
        const int raw = ::pclose(p);
        r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        return r;
    }
    std::string Script(const std::string& text) {
        const fs::path f = dir / "script.txt";
        std::ofstream(f) << text;
        return f.string();
    }
    std::string ClickScene() const { return std::string(TABLORA_TEST_DATA) + "/click_scene.json"; }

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
