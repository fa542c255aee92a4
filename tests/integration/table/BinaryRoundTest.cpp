// The real binary, headless: a scripted round from bet to payout, and the table's script commands.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "support/RunCommand.h"
#include "support/TestDir.h"

namespace {

// Feeds script files to the headless game and checks the exit status and the messages it prints.
// Script() writes its text to a file and hands the path to Tablora(), which can also take a
// ready-made script. The folder belongs to the fixture, so runs within one test share their saved
// data while each test starts with none.
class BinaryRound : public ::testing::Test {
protected:
    testing_support::RunResult Tablora(const std::string& scriptFile) {
        return testing_support::RunCommand(std::string(TABLORA_BINARY_DIR) +
                                           "/tablora --headless --data-dir " +
                                           (dir.Path() / "data").string() + " --script " + scriptFile);
    }
    testing_support::RunResult Script(const std::string& text) {
        const auto f = dir.Path() / "script.txt";
        std::ofstream(f) << text;
        return Tablora(f.string());
    }
    testing_support::TestDir dir{"binary-round"};
};

TEST_F(BinaryRound, PlaysAScriptedRoundEndToEnd) {
    const auto r = Tablora(std::string(TABLORA_TEST_DATA) + "/round.txt");
    EXPECT_EQ(r.status, 0) << r.output;
    // The settled credit was saved: a new process reads it.
    EXPECT_EQ(Script("expect credit 1125\n").status, 0);
}

TEST_F(BinaryRound, ScriptCommandsRejectWhatTheyCannotCheck) {
    struct Case {
        const char* line;
        const char* error;
    };
    // Mixes lines that are malformed with valid expectations that do not hold; both must end with
    // status 1 and name the cause.
    for (const Case& c :
         {Case{"shoe SA SA", "SA named twice"}, Case{"shoe SA X9", "no card named 'X9'"},
          Case{"shoe", "shoe needs card names"}, Case{"expect state GS_NONE", "GS_IDLE .. GS_SPLIT"},
          Case{"expect state GS_PLAYER_STEP", "state is GS_IDLE, expected GS_PLAYER_STEP"},
          Case{"expect bet 1x", "expect bet needs one whole number"},
          Case{"expect bet 5", "bet is 0, expected 5"}}) {
        SCOPED_TRACE(c.line);
        const auto r = Script(std::string(c.line) + "\n");
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.output.find(c.error), std::string::npos) << r.output;
    }
}

} // namespace
