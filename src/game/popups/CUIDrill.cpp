#include "game/popups/CUIDrill.h"

#include <array>

#include "BLACK_JACK/CStrategyCoach.h"
#include "engine/core/Bind.h"
#include "engine/core/Node.h"
#include "engine/platform/Platform.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "frame/CUIUtil.h"
#include "game/access/CHandWords.h"
#include "game/table/CBlackJack.h"
#include "services/CDrillTally.h"

using BLACK_JACK::CDecisionDrill;
using BLACK_JACK::CStrategyCoach;

namespace {
// The button of each coach action, in the coach's order.
constexpr std::array<const char*, CStrategyCoach::ACTION_COUNT> BUTTONS = {"stand", "hit", "double", "split",
                                                                           "surrender"};

void SetText(engine::Node* root, const char* path, const std::string& text) {
    if (engine::Text* t = CUIUtil::FindText(root, path))
        t->SetText(text);
}
} // namespace

BLACK_JACK::CTableRules CUIDrill::TableRules() {
    // The drill deals by the rules of the table the player sits at.
    const CBlackJack* table = CBlackJack::GetInstance();
    return table ? table->GetTableRules() : BLACK_JACK::CTableRules::ThisTable();
}

void CUIDrill::Awake() {
    engine::Node* self = GetNode();
    for (int32_t a = 0; a < CStrategyCoach::ACTION_COUNT; ++a)
        CUIUtil::AddButtonListener(self, BUTTONS[static_cast<size_t>(a)],
                                   engine::Guard(this, [this, a] { Choose(a); }));
    CUIUtil::AddButtonListener(self, "closebtn", engine::Bind(this, &CUIDrill::Close));
    CUIUtil::Show(self, false);
}

CDecisionDrill& CUIDrill::Drill() {
    const BLACK_JACK::CTableRules rules = TableRules();
    if (!mDrill || !(mDrill->GetRules() == rules)) {
        mDrill = std::make_unique<CDecisionDrill>(rules);
        mCurrent.reset();
        mNext.reset();
    }
    return *mDrill;
}

bool CUIDrill::Open() {
    const CBlackJack* table = CBlackJack::GetInstance();
    if (table && table->GetGameStatus() != CBlackJack::GS_IDLE)
        return false;
    CDecisionDrill& drill = Drill();
    if (!mCurrent)
        mCurrent = drill.Deal();
    mVerdict = "Choose your play.";
    mLast.clear();
    CUIUtil::Show(GetNode(), true);
    Present(false);
    Say(HandSentence(*mCurrent));
    return true;
}

void CUIDrill::Close() {
    if (mSavePending) {
        mSavePending = false;
        CDrillTally::GetInstance().Save(engine::SettingsStore::Current());
    }
    CUIUtil::Show(GetNode(), false);
}

bool CUIDrill::IsShown() const {
    return GetNode() && GetNode()->IsActiveInHierarchy();
}

const CDecisionDrill::Decision* CUIDrill::GetDecision() const {
    return mCurrent ? &*mCurrent : nullptr;
}

bool CUIDrill::ShowDecision(const std::vector<int32_t>& hand, int32_t dealerUp, std::string& error) {
    CDecisionDrill::Decision d;
    if (!Drill().Make(hand, dealerUp, d, error))
        return false;
    mCurrent = std::move(d);
    Present(false);
    return true;
}

bool CUIDrill::Choose(int32_t action) {
    if (!IsShown() || !mCurrent || action < 0 || action >= CStrategyCoach::ACTION_COUNT ||
        !mCurrent->advice.legal[static_cast<size_t>(action)])
        return false;
    const CDecisionDrill::Verdict v = CDecisionDrill::Judge(*mCurrent, action);
    CDrillTally::GetInstance().Add(static_cast<int32_t>(mCurrent->kind), v.right,
                                   {mCurrent->hand, mCurrent->dealerUp, v.choice, v.best, v.cost});
    mSavePending = true;
    mVerdict = v.words;
    mLast = "Last hand: " + CHandWords::Cards(mCurrent->hand) + " against " +
            CHandWords::Card(mCurrent->dealerUp);
    // The next decision is on screen at once: the one made ready while this one was shown, or (a choice
    // faster than a frame) dealt now.
    mCurrent = mNext ? std::move(*mNext) : Drill().Deal();
    mNext.reset();
    Present(true);
    // One sentence's end: "Right: Stand." has its own.
    Say(mVerdict + (mVerdict.ends_with('.') ? " " : ". ") + HandSentence(*mCurrent));
    return true;
}

void CUIDrill::Update() {
    if (!IsShown())
        return;
    // One piece of work a frame: the tally's save (a whole settings file), else the next decision.
    if (mSavePending) {
        mSavePending = false;
        CDrillTally::GetInstance().Save(engine::SettingsStore::Current());
    } else if (!mNext && mDrill) {
        mNext = mDrill->Deal();
    }
}

bool CUIDrill::NeedsNextFrame() const {
    return IsShown() && (mSavePending || !mNext);
}

void CUIDrill::Present(bool fade) {
    engine::Node* self = GetNode();
    if (!self || !mCurrent)
        return;
    const CBlackJack* table = CBlackJack::GetInstance();
    const CBlackJack::SpriteList* sprites = table ? &table->GetCardSprites() : nullptr;
    auto face = [&](const char* path, int32_t code) {
        engine::Image* image = CUIUtil::FindImage(self, path);
        engine::Node* node = self->Find(path);
        CUIUtil::Show(node, code >= 0);
        if (!image || code < 0)
            return;
        if (sprites && static_cast<size_t>(code) < sprites->size() && (*sprites)[static_cast<size_t>(code)])
            CUIUtil::ChangeImageSprite(image, (*sprites)[static_cast<size_t>(code)]);
        if (fade) {
            image->SetAlpha(0);
            CUIUtil::FadeImage(image, 1, FADE_SECONDS, nullptr);
        }
    };
    face("dealer", mCurrent->dealerUp);
    const auto& hand = mCurrent->hand;
    for (int32_t i = 0; i < HAND_CARDS_SHOWN; ++i) {
        const std::string path = "hand/card" + std::to_string(i + 1);
        face(path.c_str(), static_cast<size_t>(i) < hand.size() ? hand[static_cast<size_t>(i)] : -1);
    }
    // Two cards sit centred, three spread from the middle.
    const float step = 132, start = -step * static_cast<float>(hand.size() - 1) / 2;
    for (size_t i = 0; i < hand.size() && i < static_cast<size_t>(HAND_CARDS_SHOWN); ++i)
        if (engine::Node* card = self->Find("hand/card" + std::to_string(i + 1)))
            CUIUtil::SetPosX(card, start + step * static_cast<float>(i));
    SetText(self, "handLabel", "Your hand: " + CHandWords::Total(CHandWords::Score(hand)));
    SetText(self, "last", mLast);
    SetText(self, "verdict", mVerdict);
    SetText(self, "tally", TallyLine());
    const engine::Platform* platform = engine::Platform::Current();
    SetText(self, "keys",
            platform && platform->Settings().touchScreen
                ? "Tap your play: the next hand comes at once."
                : "Keys: H hit, S stand, D double, P split, R surrender, Esc back");
    for (int32_t a = 0; a < CStrategyCoach::ACTION_COUNT; ++a)
        if (engine::Button* b = CUIUtil::FindButton(self, BUTTONS[static_cast<size_t>(a)]))
            b->SetInteractable(mCurrent->advice.legal[static_cast<size_t>(a)]);
}

void CUIDrill::Say(const std::string& text) {
    if (engine::ScreenReader* reader = engine::Platform::Reader())
        reader->Announce(text, false);
}

std::string CUIDrill::TallyLine() {
    const CDrillTally& t = CDrillTally::GetInstance();
    if (t.Decisions() == 0)
        return "No decisions yet";
    auto part = [&](int32_t k) {
        return std::to_string(t.right[static_cast<size_t>(k)]) + " of " +
               std::to_string(t.decisions[static_cast<size_t>(k)]);
    };
    const int64_t right = t.right[0] + t.right[1] + t.right[2];
    return "Right " + std::to_string(right) + " of " + std::to_string(t.Decisions()) + ": hard " + part(0) +
           ", soft " + part(1) + ", pairs " + part(2);
}

std::string CUIDrill::HandSentence(const CDecisionDrill::Decision& d) {
    return "You have " + CHandWords::Cards(d.hand) + ": " + CHandWords::Total(CHandWords::Score(d.hand)) +
           ". The dealer shows " + CHandWords::Card(d.dealerUp) + ".";
}
