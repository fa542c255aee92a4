// The data folder tried as a cheater would, with a text editor and no key: the real binary, headless, is
// stopped in the player's turn of a losing round (16 against the dealer's 17, 100 staked, 5,000 left);
// then each stored value is replaced by a huge number, cut short, changed in one character or has its
// numbers forged, one at a time and all at once, in the settings file alone or in both copies; the game
// is started again and the round finished honestly (stand). It must never end above the credit the
// honest loss leaves (a refund of a hand seen to lose), nor above the best honest outcome of its bet. With
// one copy left whole the round resumes and settles exactly as unedited. No file of the folder shows the
// round's cards to come.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <tuple>
#include <vector>

#include "BLACK_JACK/CBJCardInfo.h"
#include "BLACK_JACK/CCardNames.h"
#include "support/RunCommand.h"
#include "support/TestDir.h"

namespace {
namespace fs = std::filesystem;
using nlohmann::json;

constexpr int64_t kInPlay = 5000;              // the credit with the round's 100 staked
constexpr int64_t kBefore = 5100;              // the credit the round was staked from
constexpr int64_t kBestHonest = kBefore + 300; // two split blackjacks: the most a bet of 100 can win
const char* const kShoe = "S10 D9 S6 D8 H2 C3";

// Plays to the player's turn of the losing round and stops there (the journal stays).
const char* const kToPlayerTurn =
    "tick 2\n"
    "click /TermCanvas/term/checkTerm\nclick /TermCanvas/term/checkCondition\n"
    "click /TermCanvas/term/ok_btn\ntick 2\n"
    "set credit 0\ntick 2\nclick freechips/panel/claim\ntick 2\n"
    "click top/menu_btn\nclick popups/setting/drillbtn\nkey s\ntick 3\nkey back\nkey back\ntick 2\n"
    "set credit 5000\n"
    "shoe SK D9 S9 D8\nclick betting/bet1/bet3\nclick gameButton/deal\nwait 6\n"
    "click gameButton/stand\nwait 12\nexpect state GS_IDLE\nexpect credit 5100\n"
    "shoe S10 D9 S6 D8 H2 C3\nclick betting/bet1/bet3\n"
    "click gameButton/dealregame\nwait 6\n"
    "expect state GS_PLAYER_STEP\nexpect credit 5000\n";
// Whatever the start found: the notice closed (Enter), stand where the round resumed, the end awaited;
// the last line reports the credit in its failure ("credit is N, expected -1").
const char* const kFinishHonestly = "wait 8\nkey enter\nwait 1\nkey s\nwait 14\nkey enter\nwait 1\n"
                                    "expect state GS_IDLE\nexpect credit -1\n";

std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class Tamper : public ::testing::Test {
protected:
    // The stopped game is played once for the suite (its folder named after the first test).
    void SetUp() override {
        if (sDir)
            return;
        sDir = std::make_unique<testing_support::TestDir>("tamper");
        const auto r = Run(Base(), kToPlayerTurn);
        ASSERT_EQ(r.status, 0) << r.output;
    }
    static void TearDownTestSuite() { sDir.reset(); }

    static fs::path Base() { return sDir->Path() / "base"; }
    static testing_support::RunResult Run(const fs::path& data, const std::string& script) {
        const fs::path f = data.parent_path() / (data.filename().string() + ".txt");
        std::ofstream(f, std::ios::trunc) << script;
        return testing_support::RunCommand(std::string(TABLORA_BINARY_DIR) +
                                           "/tablora --headless --data-dir " + data.string() + " --script " +
                                           f.string());
    }
    // A fresh copy of the stopped game.
    static fs::path Fresh(const std::string& name) {
        const fs::path data = sDir->Path() / name;
        fs::remove_all(data);
        fs::copy(Base(), data, fs::copy_options::recursive);
        return data;
    }
    // Finishes the round honestly; the credit it ends on (none, with the reason, when it did not settle).
    static std::optional<int64_t> Finish(const fs::path& data, std::string& output) {
        const auto r = Run(data, kFinishHonestly);
        output = r.output;
        std::smatch m;
        static const std::regex credit("credit is (-?[0-9]+), expected -1");
        if (!std::regex_search(r.output, m, credit))
            return std::nullopt;
        return std::stoll(m[1]);
    }

    inline static std::unique_ptr<testing_support::TestDir> sDir;
};

using Edit = std::function<json(const json&)>;

std::string Middle(std::string s) {
    if (s.empty())
        return "x";
    char& c = s[s.size() / 2];
    c = c == 'A' ? 'B' : 'A';
    return s;
}

std::string ForgeNumbers(const std::string& s) {
    static const std::regex digits("[0-9]+");
    return std::regex_replace(s, digits, "50000000");
}

const std::vector<std::pair<const char*, Edit>>& Edits() {
    static const std::vector<std::pair<const char*, Edit>> edits = {
        {"huge", [](const json&) { return json(1000000000); }},
        {"huge_text", [](const json&) { return json("1000000000"); }},
        {"cut_short",
         [](const json& v) {
             return v.is_string() ? json(v.get<std::string>().substr(0, v.get<std::string>().size() / 2))
                                  : json(v.get<int64_t>() / 10);
         }},
        {"one_char",
         [](const json& v) {
             return v.is_string() ? json(Middle(v.get<std::string>())) : json(v.get<int64_t>() + 1);
         }},
        {"numbers_forged",
         [](const json& v) {
             return v.is_string() ? json(ForgeNumbers(v.get<std::string>())) : json(50000000);
         }},
    };
    return edits;
}

const char* const kKeys[] = {"uc", "round", "round_staked", "refill_wait", "stats", "seal"};

void EditFile(const fs::path& file, const std::vector<std::string>& keys, const Edit& edit) {
    json doc = json::parse(Read(file));
    for (const std::string& k : keys)
        if (doc.contains(k))
            doc[k] = edit(doc[k]);
    std::ofstream(file, std::ios::trunc) << doc.dump(2);
}

TEST_F(Tamper, NoEditEverEndsTheLosingRoundAboveItsHonestLoss) {
    const json stored = json::parse(Read(Base() / "settings.json"));
    for (const char* key : kKeys)
        ASSERT_TRUE(stored.contains(key)) << key << " is stored, so editing it is a case";
    int cases = 0;
    for (const bool bothCopies : {false, true})
        for (const auto& [editName, edit] : Edits()) {
            std::vector<std::vector<std::string>> targets;
            for (const char* key : kKeys)
                targets.push_back({key});
            targets.push_back(std::vector<std::string>(std::begin(kKeys), std::end(kKeys))); // all at once
            for (const auto& keys : targets) {
                const std::string what = std::string(editName) + " " + (keys.size() > 1 ? "all" : keys[0]) +
                                         (bothCopies ? " in both copies" : " in the settings file");
                SCOPED_TRACE(what);
                const fs::path data = Fresh("case");
                EditFile(data / "settings.json", keys, edit);
                if (bothCopies)
                    EditFile(data / "settings.json.copy", keys, edit);
                std::string output;
                const auto credit = Finish(data, output);
                ASSERT_TRUE(credit) << output;
                EXPECT_LE(*credit, kInPlay) << "a hand seen to lose was refunded\n" << output;
                EXPECT_LE(*credit, kBestHonest);
                if (!bothCopies) {
                    // The copy stands: the round resumes where it stood and loses as it would have.
                    EXPECT_EQ(*credit, kInPlay) << output;
                    EXPECT_NE(output.find("resuming the round in progress"), std::string::npos) << output;
                }
                ++cases;
            }
        }
    EXPECT_EQ(cases, 2 * 5 * 7);
}

// The issue's own forgeries: an unsealed journal in clear (the seal and the copy removed, as an earlier
// version's file would be) dealing a blackjack at the table maximum, and stakes of a billion beside a
// journal cut short. Neither is resumed nor refunded.
TEST_F(Tamper, AForgedJournalInClearIsNeitherPlayedNorRefunded) {
    std::vector<int32_t> shoe;
    std::string error;
    ASSERT_TRUE(BLACK_JACK::CCardNames::Parse("SA S5 SK S6", shoe, error)) << error;
    for (int32_t c = 0; c < BLACK_JACK::CBJCardInfo::CARD_MAX; ++c)
        if (std::find(shoe.begin(), shoe.end(), c) == shoe.end())
            shoe.push_back(c);
    const json forged = {{"v", 1},
                         {"shoe", shoe},
                         {"bet", 50000000},
                         {"stakes", {50000000}},
                         {"actions", json::array()},
                         {"state", "GS_PLAYER_STEP"}};
    for (const auto& [name, round, staked] :
         {std::tuple{"blackjack", forged.dump(), "50000000"},
          std::tuple{"cut short", std::string("{\"v\": 1, \"sh"), "1000000000"}}) {
        SCOPED_TRACE(name);
        const fs::path data = Fresh("forged");
        json doc = json::parse(Read(data / "settings.json"));
        doc["round"] = round;
        doc["round_staked"] = staked;
        doc.erase("seal");
        std::ofstream(data / "settings.json", std::ios::trunc) << doc.dump();
        fs::remove(data / "settings.json.copy");
        std::string output;
        const auto credit = Finish(data, output);
        ASSERT_TRUE(credit) << output;
        EXPECT_EQ(*credit, kInPlay) << output;
        EXPECT_EQ(output.find("resuming the round in progress"), std::string::npos) << output;
    }
}

// While the round waits in the player's turn, nothing in the data folder spells the cards to come: not as
// names, not as card codes, in any separator.
TEST_F(Tamper, NoFileHoldsTheCardsToComeInClear) {
    std::vector<int32_t> codes;
    std::string error;
    ASSERT_TRUE(BLACK_JACK::CCardNames::Parse(kShoe, codes, error)) << error;
    std::vector<std::string> names;
    for (int32_t c : codes)
        names.push_back(BLACK_JACK::CBJCardInfo::GetPrintText(c));
    std::vector<std::string> needles;
    for (const char* sep : {" ", ",", ", ", "\",\"", "\", \""}) {
        std::string byName = names[0], byCode = std::to_string(codes[0]);
        for (size_t i = 1; i < codes.size(); ++i) {
            byName += sep + names[i];
            byCode += sep + std::to_string(codes[i]);
        }
        needles.push_back(byName);
        needles.push_back(byCode);
    }
    int files = 0;
    for (const auto& e : fs::recursive_directory_iterator(Base())) {
        if (!e.is_regular_file())
            continue;
        ++files;
        const std::string text = Read(e.path());
        for (const std::string& n : needles)
            EXPECT_EQ(text.find(n), std::string::npos) << e.path() << " holds \"" << n << "\"";
    }
    EXPECT_GE(files, 2) << "the settings file and its copy";
}

// The seal is what docs/saves.md says it is: recomputed from its documented form by Python's own hmac,
// under the key derived from the key text, for the settings file and for its copy (both holding a drill
// tally, the key that is sealed only while it is there).
TEST_F(Tamper, TheSealRecomputesFromItsDocumentedForm) {
    const fs::path script = sDir->Path() / "seal.py";
    std::ofstream(script)
        << "import hmac, hashlib, json, sys\n"
           "key = open(sys.argv[1]).read().split()[0].encode()\n"
           "seal_key = hmac.new(key, b'Tablora seal v1', hashlib.sha256).digest()\n"
           "for path in sys.argv[2:]:\n"
           "    d = json.load(open(path))\n"
           "    v1, gen, mac = d['seal'].split()\n"
           "    m = 'tablora seal v1\\n' + gen + '\\n'\n"
           "    assert 'drill' in d, 'a drill tally to seal'\n"
           "    for k in ['uc', 'round', 'round_staked', 'refill_wait', 'stats', 'iap_credited',"
           " 'fairness', 'drill']:\n"
           "        v = d.get(k)\n"
           "        if k == 'drill' and v is None:\n"
           "            continue\n"
           "        m += k + '=' + ('-' if v is None else 's%d:%s' % (len(v.encode()), v)"
           " if isinstance(v, str) else 'i%d' % v) + '\\n'\n"
           "    assert v1 == 'v1' and hmac.new(seal_key, m.encode(), hashlib.sha256).hexdigest() == mac"
           ", path\n"
           "print('sealed')\n";
    const auto r = testing_support::RunCommand("python3 " + script.string() + " " + TABLORA_ASSET_DIR +
                                               "/kinfo.txt " + (Base() / "settings.json").string() + " " +
                                               (Base() / "settings.json.copy").string());
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(r.output, "sealed\n");
}

} // namespace
