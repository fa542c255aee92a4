// The SDL URL opener: SDL answers success even without xdg-open, so the opener checks PATH itself; with a
// fake xdg-open first on PATH the address arrives as its one argument.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/Scene.h"
#include "engine/sdl/SdlUrlOpener.h"

namespace {
namespace fs = std::filesystem;

// Runs the opener against a private folder that the tests put on PATH, so that they decide which
// xdg-open is found, if any. SetUp makes the folder and saves PATH, each fixture test rewrites
// PATH before it calls OpenURL, and TearDown puts PATH back and deletes the folder. The script
// runs in a process of its own, so its effect is seen through the file it leaves or, in the form
// with a callback, by stepping the current Scene.
class SdlUrlOpenerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        dir = fs::temp_directory_path() / ("url_opener_test_" + std::to_string(getpid()));
        fs::create_directories(dir / "bin");
        const char* path = std::getenv("PATH");
        savedPath = path ? path : "";
    }
    void TearDown() override {
        setenv("PATH", savedPath.c_str(), 1);
        fs::remove_all(dir);
    }
    void FakeOpener() {
        const fs::path script = dir / "bin" / "xdg-open";
        // The stream is a temporary, closed at the end of this statement: Linux refuses to execute
        // a file that is still open for writing.
        std::ofstream(script) << "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > " << (dir / "opened").string()
                              << ".tmp && mv " << (dir / "opened").string() << ".tmp "
                              << (dir / "opened").string() << "\n";
        ::chmod(script.c_str(), 0755);
    }
    // Waits at most 500 x 10 ms, about 5 seconds. If the file never comes the result is empty, so
    // the caller's comparison fails instead of hanging.
    std::string Opened() {
        for (int i = 0; i < 500 && !fs::exists(dir / "opened"); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream in(dir / "opened");
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }

    fs::path dir;
    std::string savedPath;
};

TEST_F(SdlUrlOpenerTest, NoOpenerOnPathIsReportedAsFailure) {
    setenv("PATH", (dir / "bin").c_str(), 1); // an empty folder: no xdg-open anywhere
    engine::SdlUrlOpener opener;
    EXPECT_FALSE(opener.OpenURL("https://www.tablora.example/quenlo/terms"));
}

TEST_F(SdlUrlOpenerTest, OpensTheAddressWithXdgOpenAsOneArgument) {
    FakeOpener();
    // The old PATH stays behind the fake folder because the script itself needs mv from it.
    setenv("PATH", ((dir / "bin").string() + ":" + savedPath).c_str(), 1);
    engine::SdlUrlOpener opener;
    const std::string url = "https://www.tablora.example/quenlo/privacy";
    EXPECT_TRUE(opener.OpenURL(url));
    EXPECT_EQ(Opened(), "1|" + url);
}

TEST_F(SdlUrlOpenerTest, OnlyWebAddressesAreOpened) {
    FakeOpener();
    setenv("PATH", ((dir / "bin").string() + ":" + savedPath).c_str(), 1);
    engine::SdlUrlOpener opener;
    for (const char* bad : {"--help", "file:///etc/passwd", "javascript:alert(1)", ""})
        EXPECT_FALSE(opener.OpenURL(bad)) << bad;
    EXPECT_FALSE(fs::exists(dir / "opened"));
}

// The form with an answer runs xdg-open and hears its exit status on the frames that follow: an opener
// that exists but fails is a failure, as a missing one is.
TEST_F(SdlUrlOpenerTest, AnOpenerThatFailsIsAnsweredAsNotOpened) {
    engine::Scene scene;
    engine::Scene* previous = engine::Scene::Current();
    engine::Scene::SetCurrent(&scene);
    setenv("PATH", ((dir / "bin").string() + ":" + savedPath).c_str(), 1);
    for (const int status : {1, 0}) {
        SCOPED_TRACE(status);
        const fs::path script = dir / "bin" / "xdg-open";
        std::ofstream(script) << "#!/bin/sh\nexit " << status << "\n";
        ::chmod(script.c_str(), 0755);
        engine::SdlUrlOpener opener;
        int answers = 0;
        bool opened = false;
        opener.OpenURL("https://www.tablora.example/quenlo/terms", [&](bool ok) { ++answers, opened = ok; });
        // The answer comes during a Step, so the loop sleeps and steps for up to 2.5 seconds and
        // stops at the first one.
        for (int i = 0; i < 500 && answers == 0; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            scene.Step();
        }
        EXPECT_EQ(answers, 1);
        EXPECT_EQ(opened, status == 0);
    }
    // This folder was never made, so the lookup finds nothing. No Step follows: the answer must
    // come inside the call, and opened starts true so that only the callback can make it false.
    setenv("PATH", (dir / "nothing").c_str(), 1);
    bool answered = false, opened = true;
    engine::SdlUrlOpener().OpenURL("https://www.tablora.example/",
                                   [&](bool ok) { answered = true, opened = ok; });
    EXPECT_TRUE(answered) << "no opener at all is answered at once";
    EXPECT_FALSE(opened);
    engine::Scene::SetCurrent(previous);
}

TEST(SdlUrlOpenerPath, FindsExecutablesInPathFolders) {
    // The missing first folder must be passed over, not end the search.
    EXPECT_TRUE(engine::SdlUrlOpener::IsOnPath("sh", "/nonexistent:/bin"));
    EXPECT_FALSE(engine::SdlUrlOpener::IsOnPath("sh", "/nonexistent"));
    EXPECT_FALSE(engine::SdlUrlOpener::IsOnPath("no-such-program-xyz", "/bin:/usr/bin"));
}

} // namespace
