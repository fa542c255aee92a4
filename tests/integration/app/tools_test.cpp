// The tools of the real binary that print and exit: --advise, --house-edge, --stats, --fairness-log and
// --verify-round. A round record is checked by the game and, independently, by Python's hashlib.
#include <gtest/gtest.h>

#include <algorithm>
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

class Tools : public ::testing::Test {
protected:
    void SetUp() override {
        mDir = std::make_unique<testing_support::TestDir>("tools");
        dir = mDir->Path();
        fs::create_directories(dir / "data");
    }
    RunResult Tablora(const std::string& args) {
        return testing_support::RunCommand(std::string(TABLORA_BINARY_DIR) + "/tablora --data-dir " +
                                           (dir / "data").string() + " " + args);
    }
    // Plays two rounds headless, standing on every hand; each deals a fresh random deck.
    RunResult PlayTwoRounds() {
        std::ofstream(dir / "data" / "settings.json") << "{\"tac\": 1}\n";
        // Decks are random: an ace up asks for insurance (N declines), a blackjack needs no stand, and
        // a dealer drawing five cards takes most of 20 s before the table is idle again.
        std::ofstream(dir / "script.txt")
            << "wait 1.5\nkey 3\nkey space\nwait 9\nkey n\nwait 3\nkey s\nwait 20\n"
               "key space\nkey space\nwait 9\nkey n\nwait 3\nkey s\nwait 20\n";
        return Tablora("--headless --script " + (dir / "script.txt").string());
    }
    std::string Read(const fs::path& path) {
        std::ifstream in(path);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // Replaces the first `from` in the file; false when it is not there.
    bool Edit(const fs::path& path, const std::string& from, const std::string& to) {
        std::string text = Read(path);
        const size_t at = text.find(from);
        if (at == std::string::npos)
            return false;
        std::ofstream(path, std::ios::trunc) << text.replace(at, from.size(), to);
        return true;
    }
    std::unique_ptr<testing_support::TestDir> mDir;
    fs::path dir;
};

TEST_F(Tools, AdvisePrintsEachLegalActionAndTheBest) {
    RunResult r = Tablora("--advise 'S8 H8 / C10'");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.output, "{\"stand\": -0.5183, \"hit\": -0.5118, \"split\": -0.3521, \"best\": \"split\"}\n");
    r = Tablora("--advise 'S6 H5 / CA'");
    EXPECT_EQ(r.output, "{\"stand\": -0.6340, \"hit\": 0.1729, \"double\": 0.2403, \"best\": \"double\"}\n");
    // Every legal action in the one order, the keys as written: stand, hit, double, split, then best.
    r = Tablora("--advise 'S5 H5 / C6'");
    EXPECT_EQ(r.output, "{\"stand\": -0.1117, \"hit\": 0.3618, \"double\": 0.7236, \"split\": 0.0906, "
                        "\"best\": \"double\"}\n");
    // Cards seen elsewhere leave the deck.
    EXPECT_NE(Tablora("--advise 'S8 H8 / C10 / D10 H10'").output, Tablora("--advise 'S8 H8 / C10'").output);
    for (const char* bad : {"'S8 H8'", "'S8 H8 / C10 D10'", "'S8 X8 / C10'", "'S8 S8 / C10'",
                            "'SK HQ D5 / C10'", "'S8 H8 / C10 / D10 / H2'"}) {
        r = Tablora(std::string("--advise ") + bad);
        EXPECT_EQ(r.status, 2) << bad;
        EXPECT_NE(r.output.find("--advise"), std::string::npos) << r.output;
    }
}

TEST_F(Tools, HouseEdgeIsTheCoachsWholeDeckReturn) {
    const RunResult r = Tablora("--house-edge");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.output, "{\"expected_return\": 0.003737, \"percent\": 0.374}\n");
    // The published single-deck game: +0.1541 % published for composition-dependent play.
    EXPECT_EQ(Tablora("--house-edge --coach-rules published").output,
              "{\"expected_return\": 0.001541, \"percent\": 0.154}\n");
    // Its double after a split makes splitting fours against a 5 the best play; not at this table.
    EXPECT_NE(Tablora("--coach-rules published --advise 'S4 H4 / C5'").output.find("\"best\": \"split\""),
              std::string::npos);
    EXPECT_NE(Tablora("--advise 'S4 H4 / C5'").output.find("\"best\": \"double\""), std::string::npos);
    for (const char* bad : {"--house-edge --coach-rules dealer", "--coach-rules published"}) {
        const RunResult b = Tablora(bad);
        EXPECT_EQ(b.status, 2) << bad;
        EXPECT_NE(b.output.find("--coach-rules"), std::string::npos) << b.output;
    }
}

// Any table's rules by their text form: every key left out takes the common game's value, printed back.
TEST_F(Tools, RulesForTheHouseEdgeAndTheAdvice) {
    RunResult r = Tablora("--house-edge --rules 'decks=6'");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.output,
              "{\"expected_return\": -0.004035, \"percent\": -0.403, \"rules\": \"decks=6 dealer=s17 "
              "double=any das=yes surrender=none splits=3 blackjack=3:2\"}\n");
    // The published single-deck game is the common game with one deck and one split.
    r = Tablora("--house-edge --rules 'splits=1 decks=1'");
    EXPECT_EQ(r.output.substr(0, r.output.find(", \"rules\"")),
              "{\"expected_return\": 0.001541, \"percent\": 0.154");
    // Surrender is advised where it is best, and only where the rules have it.
    r = Tablora("--advise 'S10 H6 / C10' --rules 'decks=6 surrender=late'");
    EXPECT_EQ(r.output, "{\"stand\": -0.5410, \"hit\": -0.5347, \"double\": -1.0694, \"surrender\": -0.5000, "
                        "\"best\": \"surrender\"}\n");
    EXPECT_EQ(Tablora("--advise 'S10 H6 / C10' --rules 'decks=6'").output.find("surrender"),
              std::string::npos);
    // Six decks hold six of each card.
    EXPECT_EQ(Tablora("--advise 'S8 H8 / C10 / S8 S8 S8 S8 S8' --rules 'decks=6'").status, 0);
    EXPECT_EQ(Tablora("--advise 'S8 H8 / C10 / S8 S8 S8 S8 S8 S8' --rules 'decks=6'").status, 2);

    struct Bad {
        const char* args;
        const char* message;
    };
    const Bad bad[] = {
        {"--house-edge --rules 'decks=7'", "--rules: decks is 1, 2, 6 or 8, not \"7\""},
        {"--house-edge --rules 'decks=6 dealer=h18'", "--rules: dealer is s17 or h17, not \"h18\""},
        {"--house-edge --rules 'decks=6 speed=2'", "--rules: unknown key \"speed\"; the keys are decks,"},
        {"--advise 'S8 H8 / C10' --rules 'splits=4'", "--rules: splits is 0, 1, 2 or 3, not \"4\""},
        {"--house-edge --rules 'decks=6' --coach-rules table", "give one of --coach-rules and --rules"},
        {"--rules 'decks=6'", "--rules goes with --advise or --house-edge"},
    };
    for (const Bad& b : bad) {
        r = Tablora(b.args);
        EXPECT_EQ(r.status, 2) << b.args;
        EXPECT_NE(r.output.find(b.message), std::string::npos) << b.args << ": " << r.output;
    }
}

TEST_F(Tools, StatsAndRecordsOfPlayedRounds) {
    RunResult r = Tablora("--stats");
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.output.find("\"rounds\":0"), std::string::npos) << r.output;
    EXPECT_EQ(Tablora("--fairness-log").output, "");

    r = PlayTwoRounds();
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("round: player "), std::string::npos);
    r = Tablora("--stats");
    EXPECT_NE(r.output.find("\"rounds\":2"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("\"coach_decisions\":"), std::string::npos);

    const RunResult log = Tablora("--fairness-log");
    ASSERT_EQ(log.status, 0);
    const std::string first = log.output.substr(0, log.output.find('\n'));
    ASSERT_EQ(first.substr(0, 3), "v1 ");
    EXPECT_EQ(std::count(log.output.begin(), log.output.end(), '\n'), 2);
    r = Tablora("--verify-round '" + first + "'");
    EXPECT_EQ(r.status, 0) << r.output;

    // The same check in a few lines of Python (as docs/game.md shows it).
    std::ofstream(dir / "verify.py")
        << "import hashlib, sys\n"
           "v, commit, salt, cut, *rest = sys.argv[1].split()\n"
           "bar = rest.index('|'); order, dealt = rest[:bar], rest[bar + 1:]\n"
           "assert v == 'v1' and len(order) == 52 == len(set(order))\n"
           "assert hashlib.sha256(bytes.fromhex(salt) + ' '.join(order).encode()).hexdigest() == commit\n"
           "assert dealt == [order[(int(cut) + i) % 52] for i in range(len(dealt))]\n"
           "print('fair')\n";
    // The record reads: version, commit, salt, cut, the 52 cards in order, '|', then the dealt
    // cards. A failed assert ends Python with a nonzero status.
    const RunResult py =
        testing_support::RunCommand("python3 " + (dir / "verify.py").string() + " '" + first + "'");
    EXPECT_EQ(py.status, 0) << py.output;
    EXPECT_EQ(py.output, "fair\n");

    // A changed cut fails both checks.
    std::string bad = first;
    // The cut starts at offset 101: 3 characters of "v1 ", 64 hex digits of SHA-256 and a space,
    // 32 hex digits of salt and a space.
    const size_t cutAt = 3 + 64 + 1 + 32 + 1;
    const size_t cutEnd = bad.find(' ', cutAt);
    const int cut = std::stoi(bad.substr(cutAt, cutEnd - cutAt));
    // Gives a different cut that stays within 1 to 51: 7 becomes 8, and 51 wraps to 1.
    bad.replace(cutAt, cutEnd - cutAt, std::to_string(cut % 51 + 1));
    r = Tablora("--verify-round '" + bad + "'");
    EXPECT_EQ(r.status, 1);
    // The hash covers the salt and the order but not the cut, so the commit still matches and the
    // first dealt card is where the record breaks.
    EXPECT_NE(r.output.find("not verified: dealt card 1"), std::string::npos) << r.output;
    EXPECT_NE(
        testing_support::RunCommand("python3 " + (dir / "verify.py").string() + " '" + bad + "'").status, 0);
}

TEST_F(Tools, ADamagedStatisticsRecordPrintsAsEmpty) {
    std::ofstream(dir / "data" / "settings.json") << "{\"stats\": \"{\\\"rounds\\\": 3\", \"uc\": \"abc\"}\n";
    const RunResult r = Tablora("--stats");
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.output.find("unreadable"), std::string::npos);
    EXPECT_NE(r.output.find("\"rounds\":0"), std::string::npos);
    const std::string kept = Read(dir / "data" / "settings.json");
    EXPECT_NE(kept.find("\"uc\": \"abc\""), std::string::npos) << "a tool writes nothing";
}

// The readers of the saves check the seal as the game does at start: an edited value is never printed.
// The settings file edited: the game goes on from its second copy, and so do the tools, saying so (exit
// 1); both edited: the records start over, none printed; and without the key nothing can be checked.
TEST_F(Tools, ToolsPrintOnlySealedRecords) {
    ASSERT_EQ(PlayTwoRounds().status, 0);
    const fs::path file = dir / "data" / "settings.json", copy = dir / "data" / "settings.json.copy";
    const std::string records = Tablora("--fairness-log").output;
    ASSERT_EQ(std::count(records.begin(), records.end(), '\n'), 2) << records;
    ASSERT_TRUE(Edit(file, "{\\\"rounds\\\":2", "{\\\"rounds\\\":9")) << Read(file);
    const std::string edited = Read(file), copied = Read(copy);

    RunResult r = Tablora("--stats");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.output.find("changed or damaged outside Tablora"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("\"rounds\":2"), std::string::npos) << "the copy's: " << r.output;
    r = Tablora("--fairness-log");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.output.find("second copy"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find(records), std::string::npos) << "the copy's records: " << r.output;
    EXPECT_EQ(Read(file), edited) << "a tool writes nothing, nor keeps anything aside";
    EXPECT_EQ(Read(copy), copied);

    ASSERT_TRUE(Edit(copy, "{\\\"rounds\\\":2", "{\\\"rounds\\\":9"));
    r = Tablora("--stats");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.output.find("no sound copy"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("\"rounds\":0"), std::string::npos) << "started over: " << r.output;
    r = Tablora("--fairness-log");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.output.find("v1 "), std::string::npos) << "no record: " << r.output;

    r = Tablora("--stats --assets " + (dir / "none").string());
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.output.find("cannot be checked"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("\"rounds\""), std::string::npos) << r.output;
    EXPECT_EQ(std::distance(fs::directory_iterator(dir / "data"), fs::directory_iterator()), 2)
        << "the settings file and its copy only";
}

TEST_F(Tools, ToolsAreOneAtATime) {
    EXPECT_EQ(Tablora("--stats --house-edge").status, 2);
    EXPECT_EQ(Tablora("--verify-round").status, 2);
}
} // namespace
