#include "CommandLineTools.h"

#include "BLACK_JACK/CCardNames.h"
#include "BLACK_JACK/CFairnessProof.h"
#include "BLACK_JACK/CStrategyCoach.h"
#include "BLACK_JACK/CTableRules.h"
#include "G_UTIL/CTextResource.h"
#include "engine/assets/ResourceLoader.h"
#include "engine/core/Log.h"
#include "engine/store/SettingsStore.h"
#include "services/CFairnessLog.h"
#include "services/CRoundStats.h"
#include "services/CSaveSeal.h"
#include "services/CUserData.h"

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string_view>
#include <vector>

using BLACK_JACK::CStrategyCoach;

namespace {
std::string Number(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.4f", v);
    std::string s = buf;
    return s == "-0.0000" ? "0.0000" : s;
}

// The rules a tool computes for: --rules, else --coach-rules (the published single-deck game is the common
// game with one deck and one split).
BLACK_JACK::CTableRules CoachRules(const Options& o) {
    BLACK_JACK::CTableRules rules = BLACK_JACK::CTableRules::ThisTable();
    std::string error; // the text was checked with the options
    if (o.rulesGiven)
        BLACK_JACK::CTableRules::Parse(o.rules, rules, error);
    else if (o.coachRules == "published")
        BLACK_JACK::CTableRules::Parse("decks=1 splits=1", rules, error);
    return rules;
}

int Advise(const std::string& text, const BLACK_JACK::CTableRules& rules) {
    std::vector<std::string_view> parts;
    std::string_view rest = text;
    for (;;) {
        const size_t slash = rest.find('/');
        parts.push_back(rest.substr(0, slash));
        if (slash == std::string_view::npos)
            break;
        rest.remove_prefix(slash + 1);
    }
    CStrategyCoach::Situation s;
    std::vector<int32_t> dealer;
    std::string error;
    if (parts.size() < 2 || parts.size() > 3) {
        std::cerr << "tablora: --advise wants \"PLAYER / DEALER [/ SEEN]\", for example \"S8 H8 / C10\"\n";
        return 2;
    }
    if (!BLACK_JACK::CCardNames::Parse(parts[0], s.hand, error) ||
        !BLACK_JACK::CCardNames::Parse(parts[1], dealer, error) ||
        (parts.size() == 3 && !BLACK_JACK::CCardNames::Parse(parts[2], s.seen, error))) {
        std::cerr << "tablora: --advise: " << error << "\n";
        return 2;
    }
    if (dealer.size() != 1) {
        std::cerr << "tablora: --advise: the dealer shows one card, not " << dealer.size() << "\n";
        return 2;
    }
    s.dealerUp = dealer[0];
    CStrategyCoach coach(rules);
    CStrategyCoach::Advice a;
    if (!coach.Advise(s, a, error)) {
        std::cerr << "tablora: --advise: " << error << "\n";
        return 2;
    }
    std::string out = "{";
    for (int32_t i = 0; i < CStrategyCoach::ACTION_COUNT; ++i) {
        if (!a.legal[static_cast<size_t>(i)])
            continue;
        out += "\"";
        out += CStrategyCoach::ActionName(i);
        out += "\": " + Number(a.ev[static_cast<size_t>(i)]) + ", ";
    }
    out += "\"best\": \"";
    out += CStrategyCoach::ActionName(a.best);
    out += "\"}";
    std::cout << out << "\n";
    return 0;
}

// With --rules the rules follow as their full text form, every key left out filled in.
int HouseEdge(const BLACK_JACK::CTableRules& rules, bool showRules) {
    CStrategyCoach coach(rules);
    const double r = coach.ExpectedReturn();
    char buf[96];
    std::snprintf(buf, sizeof buf, "{\"expected_return\": %.6f, \"percent\": %.3f", r, r * 100);
    std::cout << buf << (showRules ? ", \"rules\": \"" + rules.ToText() + "\"}" : std::string("}")) << "\n";
    return 0;
}

// The data folder's store, read only (nothing is written and nothing kept aside by a tool), with its seal
// checked as the game checks it at start (CSaveSeal::Load, in memory only): the store is left holding the
// values the game would stand on, so a value changed outside the game is never printed. Null, with a line
// saying why, when there is nothing to print (no folder; no key text, so no check). status: what the tool
// exits with, 0 when the values are the settings file's own, 1 when the seal did not hold (a line says
// so; what the game goes on from is printed: the copy's values, or none).
std::unique_ptr<engine::SettingsStore> OpenSealedStore(const std::string& dataDir,
                                                       const std::string& assetDir, int& status) {
    status = 1;
    std::error_code ec;
    if (dataDir.empty() || !std::filesystem::is_directory(dataDir, ec)) {
        std::cerr << "tablora: no data folder " << (dataDir.empty() ? "" : dataDir + " ")
                  << "(use --data-dir DIR)\n";
        return nullptr;
    }
    CSaveSeal seal;
    {
        engine::ResourceLoader resources(assetDir);
        auto previous = G_UTIL::CTextResource::SetReader(
            [&resources](const std::string& path) { return resources.LoadText(path); });
        seal.SetKeyText(CUserData::LoadKeyText());
        G_UTIL::CTextResource::SetReader(std::move(previous));
    }
    if (!seal.HasKey()) {
        std::cerr << "tablora: the saved values' seal cannot be checked: the game's key text (kinfo) is "
                     "not in "
                  << assetDir << " (use --assets DIR)\n";
        return nullptr;
    }
    auto store = std::make_unique<engine::SettingsStore>(dataDir);
    CSaveSeal::Trust trust;
    {
        engine::LogCapture quiet; // the game's own lines speak of keeping values aside: a tool keeps none
        trust = seal.Load(*store);
    }
    switch (trust) {
    case CSaveSeal::Trust::FromCopy:
        std::cerr << "tablora: the saved game was changed or damaged outside Tablora (its values do not "
                     "match their seal); shown from its second copy, which the game goes on from\n";
        break;
    case CSaveSeal::Trust::StartedOver:
        std::cerr << "tablora: the saved game was changed outside Tablora (its values do not match their "
                     "seal) and no sound copy of it was left; the game starts the statistics and the "
                     "fairness records over, so none are shown\n";
        break;
    case CSaveSeal::Trust::Fresh:
    case CSaveSeal::Trust::Sealed:
    case CSaveSeal::Trust::Unsealed: // an earlier version's file: the game believes these as they are
        status = 0;
        break;
    }
    return store;
}

int Stats(const std::string& dataDir, const std::string& assetDir) {
    int status = 1;
    const auto store = OpenSealedStore(dataDir, assetDir, status);
    if (!store)
        return status;
    CRoundStats stats;
    if (store->HasKey(CRoundStats::STORE_KEY)) {
        std::string reason = "not text";
        if (!store->HoldsString(CRoundStats::STORE_KEY) ||
            !CRoundStats::FromJson(store->GetString(CRoundStats::STORE_KEY), stats, reason)) {
            std::cerr << "tablora: the statistics record is unreadable (" << reason
                      << "); the game keeps it aside and starts empty\n";
            stats.Clear();
        }
    }
    std::cout << stats.ToJson() << "\n";
    return status;
}

int FairnessLog(const std::string& dataDir, const std::string& assetDir) {
    int status = 1;
    const auto store = OpenSealedStore(dataDir, assetDir, status);
    if (!store)
        return status;
    for (const std::string& line : CFairnessLog::Read(store.get()))
        std::cout << line << "\n";
    return status;
}

int VerifyRound(const std::string& line) {
    std::string reason;
    if (BLACK_JACK::CFairnessProof::Verify(line, reason)) {
        std::cout << "verified: the commitment matches the salt and the order, and the dealt cards are the "
                     "order read from the cut\n";
        return 0;
    }
    std::cout << "not verified: " << reason << "\n";
    return 1;
}
} // namespace

bool HasCommandLineTool(const Options& o) {
    return !o.advise.empty() || o.houseEdge || o.stats || o.fairnessLog || o.verifyRoundGiven;
}

int RunCommandLineTool(const Options& o, const std::function<std::string()>& dataDir) {
    const int tools = (!o.advise.empty() ? 1 : 0) + (o.houseEdge ? 1 : 0) + (o.stats ? 1 : 0) +
                      (o.fairnessLog ? 1 : 0) + (o.verifyRoundGiven ? 1 : 0);
    if (tools > 1) {
        std::cerr << "tablora: give one of --advise, --house-edge, --stats, --fairness-log, --verify-round\n";
        return 2;
    }
    if (!o.advise.empty())
        return Advise(o.advise, CoachRules(o));
    if (o.houseEdge)
        return HouseEdge(CoachRules(o), o.rulesGiven);
    if (o.stats)
        return Stats(dataDir(), o.assetDir);
    if (o.fairnessLog)
        return FairnessLog(dataDir(), o.assetDir);
    return VerifyRound(o.verifyRound);
}
