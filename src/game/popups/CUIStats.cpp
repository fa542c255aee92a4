/*
 * Fills the statistics popup: round summary, control hints, fairness records, a chart of the
 * running net result and a separate page for the drill tally. Open runs Refresh before showing, so
 * the popup holds a snapshot taken at that moment. The text builders read the shared statistics
 * singletons or the records passed to them and return strings, which SetText puts into the nodes.
 * The drill page is the exception to Refresh, as its text is built when its button is tapped.
 * DrawChart keeps its bar nodes between openings and lays them out again.
 */
#include "game/popups/CUIStats.h"

#include "BLACK_JACK/CBJCardInfo.h"
#include "BLACK_JACK/CCardNames.h"
#include "BLACK_JACK/CDecisionDrill.h"
#include "BLACK_JACK/CFairnessProof.h"
#include "BLACK_JACK/CTableMenu.h"
#include "engine/core/Bind.h"
#include "engine/core/Node.h"
#include "engine/platform/Platform.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "frame/CUIUtil.h"
#include "services/CDrillTally.h"
#include "services/CFairnessLog.h"
#include "services/CRoundStats.h"
#include "services/UIMANAGER/CUIManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {
constexpr float PI = 3.14159265358979f;

// A missing text node is passed over, so a layout without one of the fields still gets the others.
void SetText(engine::Node* root, const std::string& path, const std::string& text) {
    if (engine::Text* t = CUIUtil::FindText(root, path))
        t->SetText(text);
}
} // namespace

void CUIStats::Awake() {
    UIMANAGER::CUIManager::GetInstance().SetStats(this);
    Show(false);
}

void CUIStats::OnDestroy() {
    auto& ui = UIMANAGER::CUIManager::GetInstance();
    // Unregisters only itself, so a popup that has registered since then stays known to the
    // manager.
    if (ui.GetStats() == this)
        ui.SetStats(nullptr);
}

void CUIStats::Init() {
    engine::Node* self = GetNode();
    mChart = self->Find("chart");
    CUIUtil::AddButtonListener(self, "closebtn", engine::Bind(this, &CUIStats::OnClickClose));
    CUIUtil::AddButtonListener(self, "drillbtn", engine::Bind(this, &CUIStats::OnClickDrill));
    CUIUtil::AddButtonListener(self, "drillPage/closebtn", engine::Guard(this, [this] {
                                   CUIUtil::Show(GetNode()->Find("drillPage"), false);
                               }));
}

// Init has to run before Refresh, because DrawChart returns at once while mChart is empty. The
// texts are filled before the node is shown, so old numbers do not appear.
void CUIStats::Open() {
    if (!mInit) {
        mInit = true;
        Init();
    }
    Refresh();
    Show(true);
    // The end of the parent's children is drawn last, which puts the popup over its siblings.
    GetNode()->SetAsLastSibling();
}

void CUIStats::Close() {
    CUIUtil::Show(GetNode()->Find("drillPage"), false);
    Show(false);
}

// The drill page goes first, and a second call closes the popup.
void CUIStats::CloseTop() {
    engine::Node* page = GetNode()->Find("drillPage");
    if (page && page->IsActiveSelf())
        CUIUtil::Show(page, false);
    else
        Close();
}

void CUIStats::OnClickDrill() {
    SetText(GetNode(), "drillPage/text", DrillText());
    CUIUtil::Show(GetNode()->Find("drillPage"), true);
}

std::string CUIStats::DrillText() {
    const CDrillTally& t = CDrillTally::GetInstance();
    // Leaves before any percentage is asked for, as there is no ratio of zero decisions.
    if (t.Decisions() == 0)
        return "No drill decisions yet. Settings, DRILL: one hand after another, each judged by the coach.";
    // Kind -1 asks for the accuracy over all kinds, 0 and up for a single one. The fraction is
    // rounded to whole percent: 0.7778 gives "78 %".
    auto percent = [&](int32_t kind) { return std::to_string(std::lround(t.Accuracy(kind) * 100)) + " %"; };
    std::string s = "Right " + percent(-1) + " of " + std::to_string(t.Decisions()) + " decisions\n";
    // The order must match the tally's kind indexes, since the same k picks the name, the counts
    // and the accuracy. If KINDS grows, add a name here: entries without one are null pointers,
    // and building a std::string from null is undefined.
    const char* kinds[CDrillTally::KINDS] = {"Hard hands", "Soft hands", "Pairs"};
    for (int32_t k = 0; k < CDrillTally::KINDS; ++k) {
        const auto n = t.decisions[static_cast<size_t>(k)];
        s += std::string(kinds[k]) + ": " +
             (n == 0 ? std::string("none yet")
                     : percent(k) + " (" + std::to_string(t.right[static_cast<size_t>(k)]) + " of " +
                           std::to_string(n) + ")") +
             "\n";
    }
    s += t.costliest.empty() ? "No mistakes yet.\n" : "The costliest mistakes:\n";
    for (const CDrillTally::Mistake& m : t.costliest) {
        // Costs are fractions of the bet with two decimals, so 0.054 prints as "0.05". snprintf
        // cuts longer text to the 15 characters that fit before the terminator.
        char cost[16];
        std::snprintf(cost, sizeof cost, "%.2f", m.cost);
        // Join takes a list of cards, so the dealer's single card is wrapped in one to be named
        // the same way.
        s += BLACK_JACK::CCardNames::Join(m.hand) + " against " + BLACK_JACK::CCardNames::Join({m.dealerUp}) +
             ": " + BLACK_JACK::CDecisionDrill::ActionWord(m.choice) + ", " +
             BLACK_JACK::CDecisionDrill::ActionWord(m.best) + " better by " + cost + " of the bet\n";
    }
    return s;
}

void CUIStats::Show(bool visible) {
    CUIUtil::Show(GetNode(), visible);
}

void CUIStats::OnClickClose() {
    if (GetNode()->IsActiveSelf())
        Show(false);
}

std::string CUIStats::ControlsText(bool touchScreen) {
    if (touchScreen)
        return "Tap the win counter to skip to its end. The back gesture closes the popup on top.";
    return "Keys: H hit, S stand, D double, P split, Space deal or rebet, arrows chip groups, 1-4 chips, C "
           "clear, "
           "Y/N insurance, T tables, Esc back";
}

std::string CUIStats::SummaryText() {
    const CRoundStats& s = CRoundStats::GetInstance();
    auto n = [](int64_t v) { return std::to_string(v); };
    std::string t = "Rounds " + n(s.rounds) + ": " + n(s.won) + " won, " + n(s.lost) + " lost, " +
                    n(s.pushed) + " pushed\n";
    t += "Blackjacks " + n(s.blackjacks) + ", largest win " + n(s.largestWin) + "\n";
    t += "Won: " + n(s.doublesWon) + " doubles, " + n(s.splitsWon) + " split hands\n";
    t += "Insurance: " + n(s.insuranceBought) + " bought, " + n(s.insurancePaid) + " paid\n";
    const double accuracy = s.CoachAccuracy();
    // A negative accuracy means that no choice has been judged. Zero is a real result, every
    // choice against the coach, and prints as "0 %".
    if (accuracy < 0)
        t += "Coach: no choices yet";
    else
        t += "Coach agreement " + n(std::lround(accuracy * 100)) + " % (" + n(s.coachAgreed) + " of " +
             n(s.coachDecisions) + ")";
    return t;
}

// Describes the last records of the list, starting from its end. Each gets a verdict, the start of
// its salt and deck, and the cards dealt.
std::string CUIStats::FairnessText(const std::vector<std::string>& records) {
    if (records.empty())
        return "No rounds recorded yet: each deck is sealed before the bet and revealed after the round.";
    constexpr size_t DEALT_SHOWN = 9;
    std::string t;
    size_t shown = 0;
    // The counter also advances on continue, so an unreadable record uses up one of the
    // FAIRNESS_SHOWN places.
    for (auto it = records.rbegin(); it != records.rend() && shown < FAIRNESS_SHOWN; ++it, ++shown) {
        BLACK_JACK::CFairnessProof::Record r;
        std::string reason;
        if (!BLACK_JACK::CFairnessProof::Parse(*it, r, reason)) {
            t += "Unreadable record: " + reason + "\n";
            continue;
        }
        // Parse only splits the record into fields; the verdict comes from Verify, which is given
        // the raw text again. Its reason is printed only when the check fails.
        const bool holds = BLACK_JACK::CFairnessProof::Verify(*it, reason);
        t += BLACK_JACK::CFairnessProof::Fingerprint(r.commit) + ", cut " + std::to_string(r.cut) + ": " +
             (holds ? "fair" : "CHECK FAILED, " + reason) + "\n";
        // The search starts at index 3, so an earlier space is skipped and the salt begins after
        // the next one. In "ab cdef 0123" the space at 2 is passed over, the one at 7 is found and
        // the salt starts at 8. A change to the record's layout must be followed here.
        const size_t salt = it->find(' ', 3) + 1;
        // Relies on a parsed record having at least four cards in its order.
        const std::vector<int32_t> head(r.order.begin(), r.order.begin() + 4);
        t += "salt " + it->substr(salt, 8) + "... deck " + BLACK_JACK::CCardNames::Join(head) + "...\n";
        // The minimum keeps the range inside the list. Twelve dealt cards show as nine and "...",
        // while exactly nine show in full without the dots.
        const std::vector<int32_t> dealt(
            r.dealt.begin(),
            r.dealt.begin() + static_cast<std::ptrdiff_t>(std::min(r.dealt.size(), DEALT_SHOWN)));
        t += "dealt " + BLACK_JACK::CCardNames::Join(dealt) + (r.dealt.size() > DEALT_SHOWN ? "..." : "") +
             "\n";
    }
    return t;
}

std::string CUIStats::TitleText() {
    return BLACK_JACK::CTableMenu::NameOf(CRoundStats::GetInstance().GetTable()) +
           ": statistics, fairness and keys";
}

void CUIStats::Refresh() {
    engine::Node* self = GetNode();
    SetText(self, "title", TitleText());
    SetText(self, "summary", SummaryText());
    const engine::Platform* platform = engine::Platform::Current();
    // With no platform the keyboard text is shown.
    SetText(self, "keys", ControlsText(platform && platform->Settings().touchScreen));
    SetText(self, "fairList", FairnessText(CFairnessLog::Read(engine::SettingsStore::Current())));
    DrawChart();
}

// Net results of 10, -5 and 20 become the totals 0, 10, 5 and 25: four points joined by three
// bars.
void CUIStats::DrawChart() {
    engine::Node* chart = mChart.Get();
    if (!chart)
        return;
    const auto& net = CRoundStats::GetInstance().net;
    // The running total of the rounds shown, starting from 0 before the first.
    std::vector<double> total{0};
    for (int64_t v : net)
        total.push_back(total.back() + static_cast<double>(v));
    // The list holds at least the starting 0, so both searches find an element, and lo <= 0 <= hi
    // keeps the zero line inside the chart.
    const double lo = *std::min_element(total.begin(), total.end());
    const double hi = *std::max_element(total.begin(), total.end());
    // With no rounds, or nothing but zero results, hi equals lo. A span of 1 then avoids dividing
    // by zero and puts the line at the bottom.
    const double span = hi > lo ? hi - lo : 1;
    const engine::Vec2 size = chart->GetSize();
    // The margins are split between opposite sides, as positions count from the chart's centre. A
    // 416 by 224 chart leaves 400 by 200; with totals from 0 to 25, a total of 5 lies at y = -100
    // + 200 * 5 / 25 = -60.
    const float w = size.x - 16, h = size.y - 24;
    auto point = [&](size_t i) {
        // The maximum guards the single-point case, where size() - 1 would be a zero divisor.
        const float x =
            -w / 2 + w * static_cast<float>(i) / static_cast<float>(std::max<size_t>(1, total.size() - 1));
        const float y = -h / 2 + h * static_cast<float>((total[i] - lo) / span);
        return engine::Vec2{x, y};
    };
    CUIUtil::Show(chart->Find("empty"), net.empty());
    SetText(chart, "high", net.empty() ? "" : std::to_string(static_cast<int64_t>(hi)));
    SetText(chart, "low", net.empty() ? "" : std::to_string(static_cast<int64_t>(lo)));
    // Point 0 is the starting total of 0, so its height is where zero lies on the current scale.
    if (engine::Node* zero = chart->Find("zero"))
        zero->SetLocalPosition({0, point(0).y, 0});
    // One thin bar per step of the line, made once and reused.
    const size_t steps = net.size();
    while (mSegments.size() < steps) {
        engine::Node* seg = chart->CreateChild("seg" + std::to_string(mSegments.size()));
        auto* image = seg->AddComponent<engine::Image>();
        image->SetColor({1.0f, 0.835f, 0.29f, 1.0f});
        // Keeps the bars from catching taps.
        image->SetRaycastTarget(false);
        mSegments.emplace_back(seg);
    }
    // Runs over the whole pool, not just the steps in use, so bars left from a longer line get
    // hidden. With five bars and three steps, bars 3 and 4 go.
    for (size_t i = 0; i < mSegments.size(); ++i) {
        engine::Node* seg = mSegments[i].Get();
        if (!seg)
            continue;
        if (i >= steps) {
            CUIUtil::Show(seg, false);
            continue;
        }
        // There is one more point than steps, so i + 1 stays in range.
        const engine::Vec2 a = point(i), b = point(i + 1);
        const float dx = b.x - a.x, dy = b.y - a.y;
        seg->SetLocalPosition({(a.x + b.x) / 2, (a.y + b.y) / 2, 0});
        // The length is the distance between the two points plus 1.5, so neighbouring bars overlap
        // a little at the joints: a step of 30 by 40 gives 51.5.
        seg->SetSize({std::sqrt(dx * dx + dy * dy) + 1.5f, 3});
        // atan2 returns radians and the node is turned in degrees: equal dx and dy give 45.
        seg->SetLocalEuler({0, 0, std::atan2(dy, dx) * 180 / PI});
        CUIUtil::Show(seg, true);
    }
}
