#include "Options.h"

#include "BLACK_JACK/CTableRules.h"

#include <charconv>
#include <string_view>

namespace {
// An option's value in a message: cut, so a huge argument does not flood the terminal.
std::string Shown(std::string_view v) {
    // Built by appending: GCC 12's -O2 -Wrestrict misreads "literal" + std::string (a false positive that
    // breaks the release build under -Werror).
    constexpr size_t kMax = 40;
    std::string shown = "\"";
    if (v.size() <= kMax) {
        shown.append(v);
        shown += '"';
        return shown;
    }
    size_t cut = kMax;
    while (cut > 0 && (static_cast<unsigned char>(v[cut]) & 0xC0) == 0x80)
        --cut; // not inside a UTF-8 sequence
    shown.append(v.substr(0, cut));
    shown += "...\" (";
    shown += std::to_string(v.size());
    shown += " bytes)";
    return shown;
}

// The whole of text as a decimal number in [lo, hi]; none for anything else (empty, signs, spaces,
// trailing characters, out of range).
template <typename T> bool WholeNumber(std::string_view text, T lo, T hi, T& out) {
    if (text.empty() || text[0] < '0' || text[0] > '9')
        return false;
    T v{};
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || v < lo || v > hi)
        return false;
    out = v;
    return true;
}
} // namespace

namespace {
// HOST:PORT with a host of letters, digits, dots and hyphens and a port 1..65535: it becomes part of a URL.
[[maybe_unused]] bool ValidEndpoint(const std::string& v) {
    const size_t colon = v.rfind(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 >= v.size() || v.size() - colon > 6)
        return false;
    for (size_t i = 0; i < colon; ++i) {
        const char c = v[i];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
              c == '-'))
            return false;
    }
    long port = 0;
    for (size_t i = colon + 1; i < v.size(); ++i) {
        if (v[i] < '0' || v[i] > '9')
            return false;
        port = port * 10 + (v[i] - '0');
    }
    return port >= 1 && port <= 65535;
}
} // namespace

const char* UsageText() {
    return "usage: tablora [options]\n"
           "  --window WIDTHxHEIGHT  window size, each 64..16384 (default 1366x768)\n"
           "  --headless             no window and no sound, on a manual clock (tests, automation)\n"
           "  --calm-motion          reduced motion\n"
           "  --frames N             exit after N frames (0..2000000000)\n"
           "  --script FILE          run scripted input; exit 0 when every line held\n"
           "  --data-dir DIR         where the settings file lives (default: the user's data folder)\n"
           "  --assets DIR           packaged assets (default: assets/ next to the binary, else the\n"
           "                         installed ../share/tablora/assets)\n"
           "  --scene PATH           scene to run: a resource path or a .json file (default scenes/table)\n"
           "  --log FILE             also write the log to FILE\n"
           "  --help                 this text\n"
           "tools (print and exit):\n"
           "  --advise \"PLAYER / DEALER [/ SEEN]\"  the coach's expected values, e.g. \"S8 H8 / C10\"\n"
           "  --house-edge           the whole-deck expected return of the coach's play\n"
           "  --coach-rules table|published  the rules of --advise and --house-edge: this table's (the\n"
           "                         default) or the published single-deck game's\n"
           "  --rules \"KEY=VALUE ...\"  or any table's rules, e.g. \"decks=6 dealer=h17 surrender=late\"\n"
           "  --stats                the kept statistics as JSON (of --data-dir)\n"
           "  --fairness-log         the kept fairness records, oldest first (of --data-dir)\n"
           "                         (both check the seal: exit 1 when it fails, see docs/saves.md)\n"
           "  --verify-round LINE    check one fairness record: exit 0 when it holds, 1 with the reason\n"
#ifdef TABLORA_TESTING
           "test builds:\n"
           "  --support-endpoint HOST:PORT  post the support form there instead of the built-in host\n"
           "  --ca-file FILE         trust only this CA certificate (PEM) for HTTPS\n"
           "  --store desktop|scripted  purchase store (scripted: answers set by 'purchase ...' lines)\n"
           "  --trace-saves          log 'credit save N written' after each credit save\n"
           "  --store-file FILE      the desktop store's record of unconsumed purchases\n"
           "                         (default: purchases.json in the data folder)\n"
#endif
        ;
}

bool ParseOptions(int argc, char** argv, Options& o, std::string& error) {
    bool coachRulesGiven = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= argc || argv[i + 1][0] == '\0') {
                error = a + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--calm-motion") {
            o.calmMotion = true;
        } else if (a == "--window") {
            if (!value(v))
                return false;
            int w = 0, h = 0;
            const size_t x = v.find_first_of("xX");
            if (x == std::string::npos || !WholeNumber<int>(std::string_view(v).substr(0, x), 64, 16384, w) ||
                !WholeNumber<int>(std::string_view(v).substr(x + 1), 64, 16384, h)) {
                error = "--window wants WIDTHxHEIGHT, each 64 to 16384, for example 800x600; got " + Shown(v);
                return false;
            }
            o.width = w;
            o.height = h;
        } else if (a == "--frames") {
            if (!value(v))
                return false;
            // Up to about 1.1 years at 60 frames a second: anything larger is a typing slip, not a plan.
            if (!WholeNumber<long>(v, 0, 2'000'000'000L, o.frames)) {
                error = "--frames wants a whole number from 0 to 2000000000; got " + Shown(v);
                return false;
            }
        } else if (a == "--script") {
            if (!value(o.script))
                return false;
        } else if (a == "--data-dir") {
            if (!value(o.dataDir))
                return false;
        } else if (a == "--assets") {
            if (!value(o.assetDir))
                return false;
        } else if (a == "--scene") {
            if (!value(o.scene))
                return false;
        } else if (a == "--log") {
            if (!value(o.logFile))
                return false;
        } else if (a == "--advise") {
            if (!value(o.advise))
                return false;
        } else if (a == "--house-edge") {
            o.houseEdge = true;
        } else if (a == "--coach-rules") {
            if (!value(o.coachRules))
                return false;
            if (o.coachRules != "table" && o.coachRules != "published") {
                error = "--coach-rules wants table or published; got " + Shown(o.coachRules);
                return false;
            }
            coachRulesGiven = true;
        } else if (a == "--rules") {
            if (!value(o.rules))
                return false;
            BLACK_JACK::CTableRules parsed;
            std::string why;
            if (!BLACK_JACK::CTableRules::Parse(o.rules, parsed, why)) {
                error = "--rules: " + why;
                return false;
            }
            o.rulesGiven = true;
        } else if (a == "--stats") {
            o.stats = true;
        } else if (a == "--fairness-log") {
            o.fairnessLog = true;
        } else if (a == "--verify-round") {
            if (!value(o.verifyRound))
                return false;
            o.verifyRoundGiven = true;
#ifdef TABLORA_TESTING
        } else if (a == "--support-endpoint") {
            if (!value(o.supportEndpoint))
                return false;
            if (!ValidEndpoint(o.supportEndpoint)) {
                error = "--support-endpoint wants HOST:PORT, for example 127.0.0.1:3000";
                return false;
            }
        } else if (a == "--ca-file") {
            if (!value(o.caFile))
                return false;
        } else if (a == "--store") {
            if (!value(o.store))
                return false;
            if (o.store != "desktop" && o.store != "scripted") {
                error = "--store wants desktop or scripted";
                return false;
            }
        } else if (a == "--trace-saves") {
            o.traceSaves = true;
        } else if (a == "--store-file") {
            if (!value(o.storeFile))
                return false;
#endif
        } else {
            error = "unknown option " + Shown(a);
            return false;
        }
    }
    if ((coachRulesGiven || o.rulesGiven) && o.advise.empty() && !o.houseEdge) {
        error = std::string(coachRulesGiven ? "--coach-rules" : "--rules") +
                " goes with --advise or --house-edge";
        return false;
    }
    if (coachRulesGiven && o.rulesGiven) {
        error = "give one of --coach-rules and --rules";
        return false;
    }
    return true;
}
