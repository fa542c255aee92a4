// The real binary, headless, plays scripted rounds on a fixed shoe and is killed with SIGKILL at random
// moments, at least 200 times, each time restarted on the same data folder. The game logs each credit save
// that reached the file (test builds, --trace-saves: its number, never its value); the rounds fix every
// save's value, so after each kill the stored credit must be the last logged save's value or the next one's
// (its rename may land just before the kill). Anything else is a torn write (the default 1,000, a damaged
// file set aside), a double payout or a settled bet lost. The stored credit is read with the openssl CLI,
// not the game's own cipher; each restart's script then starts with "expect credit" of that value.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/RunCommand.h"
#include "support/TestDir.h"

namespace {
namespace fs = std::filesystem;

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer build starts the game about ten times slower: there the test looks for memory errors on
// the restart paths, with fewer kills; the plain build makes the 220.
constexpr int kKills = 60;
#else
constexpr int kKills = 220;
#endif
constexpr auto kTimeBudget = std::chrono::seconds(100);
constexpr int64_t kStartCredit = 100000;

// One round on a fixed shoe: the script lines from the bet on, and the credit change of each save it
// makes in order (the stake at the deal, a double, a split or an insurance when taken, the payout when
// there is one). The deal line is filled in: "deal" for a life's first round, "dealregame" after.
struct Round {
    const char* name;
    const char* lines;
    std::vector<int64_t> saves;
};
const std::vector<Round>& Rounds() {
    static const std::vector<Round> rounds = {
        {"win 19 v 17",
         "shoe SK D9 S9 D8\nclick betting/bet1/bet3\nclick betting/bet1/bet2\n@DEAL\nwait 6\n"
         "click gameButton/stand\nwait 12\n",
         {-125, +250}},
        {"loss 17 v 19",
         "shoe SK D9 S7 DK\nclick betting/bet1/bet3\n@DEAL\nwait 6\nclick gameButton/stand\n"
         "wait 12\n",
         {-100}},
        {"double won",
         "shoe S6 D9 S5 D7 S8 DK\nclick betting/bet1/bet3\n@DEAL\nwait 6\n"
         "click gameButton/doubledown\nwait 14\n",
         {-100, -100, +400}},
        {"blackjack 3:2",
         "shoe SA D9 SK D7\nclick betting/bet1/bet3\nclick betting/bet1/bet2\n@DEAL\nwait 14\n",
         {-125, +312}},
        {"push",
         "shoe SK D9 S9 HK\nclick betting/bet1/bet3\n@DEAL\nwait 6\nclick gameButton/stand\nwait 12\n",
         {-100, +100}},
        {"split both won",
         "shoe S8 D9 H8 D7 SK C10 D10\nclick betting/bet1/bet3\n@DEAL\nwait 6\n"
         "click gameButton/split\nwait 3\nclick gameButton/stand\nwait 3\n"
         "click gameButton/stand\nwait 14\n",
         {-100, -100, +400}},
        {"insurance bought, dealer blackjack",
         "shoe SK DA S9 DK\nclick betting/bet1/bet3\n@DEAL\nwait 7\n"
         "expect state GS_INSURANCE\nclick popups/insurance/yes_btn\n"
         "wait 14\n",
         {-100, -50, +150}},
    };
    return rounds;
}

// The credit each save of a life writes, in order, and whether it is the last save of its round.
struct Save {
    int64_t credit;
    bool endsRound;
};

// A life: every round once, starting at round `first`, from the stored credit `start`. Fills `saves`;
// every round must end idle on its settled credit.
std::string LifeScript(size_t first, int64_t start, std::vector<Save>& saves) {
    std::ostringstream s;
    s << "expect credit " << start << "\n";
    int64_t credit = start;
    saves.clear();
    const auto& rounds = Rounds();
    for (size_t i = 0; i < rounds.size(); ++i) {
        const Round& r = rounds[(first + i) % rounds.size()];
        std::string lines = r.lines;
        lines.replace(lines.find("@DEAL"), 5,
                      i == 0 ? "click gameButton/deal" : "click gameButton/dealregame");
        for (size_t k = 0; k < r.saves.size(); ++k)
            saves.push_back({credit += r.saves[k], k + 1 == r.saves.size()});
        s << "# " << r.name << "\n" << lines << "expect state GS_IDLE\nexpect credit " << credit << "\n";
    }
    return s.str();
}

std::string Binary() {
    return std::string(TABLORA_BINARY_DIR) + "/tablora";
}

// The key text: the first token of the packaged kinfo resource.
std::string KeyHex() {
    std::ifstream in(std::string(TABLORA_ASSET_DIR) + "/kinfo.txt");
    std::string key;
    in >> key;
    std::ostringstream hex;
    for (unsigned char c : key)
        hex << "0123456789abcdef"[c >> 4] << "0123456789abcdef"[c & 15];
    return hex.str();
}

// The stored credit as openssl deciphers it (AES-256-CBC, zero IV, Base64), or nullopt with a reason.
std::optional<int64_t> StoredCredit(const fs::path& dir, std::string& why) {
    std::ifstream in(dir / "settings.json");
    std::stringstream text;
    text << in.rdbuf();
    const auto json = nlohmann::json::parse(text.str(), nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        why = "settings.json does not parse: " + text.str().substr(0, 200);
        return std::nullopt;
    }
    if (json.value("tac", 0) != 1) {
        why = "the terms flag was lost";
        return std::nullopt;
    }
    if (!json.contains("uc") || !json["uc"].is_string()) {
        why = "no uc";
        return std::nullopt;
    }
    const std::string b64 = json["uc"];
    const auto r =
        testing_support::RunCommand("printf %s '" + b64 + "' | openssl enc -d -aes-256-cbc -a -A -K " +
                                    KeyHex() + " -iv 00000000000000000000000000000000");
    try {
        size_t used = 0;
        const int64_t v = std::stoll(r.output, &used);
        if (r.status == 0 && used == r.output.size())
            return v;
    } catch (const std::exception&) {
    }
    why = "uc does not decipher to a number: " + r.output;
    return std::nullopt;
}

struct Life {
    pid_t pid = -1;
    int fd = -1; // the game's stderr
    std::string pending;
    int savesLogged = 0;
    std::string failure; // a script line that did not hold

    // Reads what the game wrote; waits up to timeoutMs for something. False at end of output.
    bool Read(int timeoutMs) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, timeoutMs) <= 0)
            return true;
        char buf[4096];
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n <= 0)
            return false;
        pending.append(buf, static_cast<size_t>(n));
        for (size_t nl; (nl = pending.find('\n')) != std::string::npos; pending.erase(0, nl + 1)) {
            const std::string line = pending.substr(0, nl);
            if (line.rfind("[info] credit save ", 0) == 0)
                ++savesLogged;
            else if (line.rfind("script line", 0) == 0)
                failure = line;
        }
        return true;
    }
};

Life Start(const fs::path& data, const fs::path& script) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return {};
    const std::string bin = Binary(), dataDir = data.string(), scriptFile = script.string();
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(fds[1], 2);
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 1);
        ::execl(bin.c_str(), bin.c_str(), "--headless", "--trace-saves", "--data-dir", dataDir.c_str(),
                "--script", scriptFile.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(fds[1]);
    Life life;
    life.pid = pid;
    life.fd = fds[0];
    return life;
}

TEST(KillRounds, SigkillAtRandomMomentsKeepsTheLastSavedCredit) {
    testing_support::TestDir dir("kill-rounds");
    const fs::path data = dir.Path() / "data", script = dir.Path() / "life.txt";
    {
        // The terms accepted once, and a credit far from the default so a torn write cannot pass for it.
        std::ofstream(script) << "tick 2\nclick /TermCanvas/term/checkTerm\n"
                                 "click /TermCanvas/term/checkCondition\nclick /TermCanvas/term/ok_btn\n"
                                 "tick 2\nexpect active /TermCanvas false\nset credit "
                              << kStartCredit << "\n";
        const auto r = testing_support::RunCommand(Binary() + " --headless --data-dir " + data.string() +
                                                   " --script " + script.string());
        ASSERT_EQ(r.status, 0) << r.output;
    }
    const unsigned seed = std::random_device{}();
    RecordProperty("seed", std::to_string(seed));
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);

    int64_t stored = kStartCredit;
    std::vector<Save> saves;
    // One whole life first: the rounds hold as modelled, and it times a save for spreading the kills.
    std::chrono::microseconds perSave{};
    {
        std::ofstream(script) << LifeScript(0, stored, saves);
        const auto t0 = std::chrono::steady_clock::now();
        const auto r = testing_support::RunCommand(Binary() + " --headless --trace-saves --data-dir " +
                                                   data.string() + " --script " + script.string());
        ASSERT_EQ(r.status, 0) << r.output;
        perSave =
            std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - t0) /
            (saves.size() + 2);
        stored = saves.back().credit;
    }

    int kills = 0, lives = 0, whole = 0, midRound = 0, renameUnlogged = 0, leftovers = 0;
    const auto start = std::chrono::steady_clock::now();
    while (kills < kKills && std::chrono::steady_clock::now() - start < kTimeBudget) {
        const size_t first = static_cast<size_t>(lives) % Rounds().size();
        std::ofstream(script) << LifeScript(first, stored, saves);
        const int totalSaves = static_cast<int>(saves.size());
        // Wait for 0..all-but-one saves, then kill within about two saves' time: every phase of every
        // round gets hit, a save in progress included.
        const int waitFor = std::uniform_int_distribution<int>(0, totalSaves - 1)(rng);
        const auto jitter =
            std::chrono::microseconds(std::uniform_int_distribution<int64_t>(0, 2 * perSave.count())(rng));

        Life life = Start(data, script);
        ASSERT_GT(life.pid, 0);
        bool open = true;
        while (open && life.savesLogged < waitFor && life.failure.empty())
            open = life.Read(5000);
        const auto killAt = std::chrono::steady_clock::now() + jitter;
        while (open && std::chrono::steady_clock::now() < killAt)
            open = life.Read(0);
        ::kill(life.pid, SIGKILL);
        while (open)
            open = life.Read(5000);
        ::close(life.fd);
        int status = 0;
        ASSERT_EQ(::waitpid(life.pid, &status, 0), life.pid);
        ++lives;
        ASSERT_TRUE(life.failure.empty()) << "life " << lives << ": " << life.failure;
        if (WIFEXITED(status)) {
            // Finished before the kill: every round held its expected credit.
            ASSERT_EQ(WEXITSTATUS(status), 0) << "life " << lives;
            ASSERT_EQ(life.savesLogged, totalSaves);
            ++whole;
        } else {
            ASSERT_EQ(WTERMSIG(status), SIGKILL);
            ++kills;
        }

        for (const auto& e : fs::directory_iterator(data)) {
            const std::string name = e.path().filename().string();
            leftovers += name != "settings.json";
            ASSERT_EQ(name.find("damaged"), std::string::npos)
                << "a damaged settings file after life " << lives;
        }
        std::string why;
        const auto credit = StoredCredit(data, why);
        ASSERT_TRUE(credit) << "after life " << lives << ": " << why;
        const int n = life.savesLogged;
        const int64_t last = n == 0 ? stored : saves[n - 1].credit;
        const bool nextLanded = n < totalSaves && *credit == saves[n].credit && *credit != last;
        ASSERT_TRUE(*credit == last || nextLanded)
            << "after life " << lives << " (" << n << " of " << totalSaves << " saves logged, rounds from "
            << Rounds()[first].name << "): stored " << *credit << ", last save wrote " << last
            << (n < totalSaves ? ", the next would write " + std::to_string(saves[n].credit) : std::string());
        renameUnlogged += nextLanded;
        const int landed = n + (nextLanded ? 1 : 0);
        midRound += landed > 0 && landed < totalSaves && !saves[landed - 1].endsRound;
        stored = *credit;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf(
        "[ kill rounds ] %d kills, %d whole lives, %d with a stake or a double out, %d after a rename "
        "not yet logged, %d with a temporary file left, final credit %lld, %.1f s\n",
        kills, whole, midRound, renameUnlogged, leftovers, static_cast<long long>(stored), seconds);
    EXPECT_GE(kills, kKills) << "the time budget ran out";
    EXPECT_GE(midRound, kills / 4) << "too few kills landed inside a round";
}

} // namespace
