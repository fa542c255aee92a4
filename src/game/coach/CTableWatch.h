#pragma once
// Watches the table's rounds without ever changing one: the strategy coach (a marker on the best button
// or on the better insurance answer, a note after the round naming a costly choice), the statistics, and
// the fairness proof (the shuffled shoe committed to when betting opens, its fingerprint and a Cut button
// on the table, the record kept after the round). What shows on the table is off by default and switched
// in the settings panel; the choices are kept in the settings store (COACH_KEY, FAIRNESS_KEY). The
// statistics and the fairness records are kept whatever is shown.
//
// Its nodes are the table template "coach" under the UI root: "coach/marker", "coach/note",
// "coach/fingerprint" and "coach/cut".
#include <cstdint>
#include <string>

#include "BLACK_JACK/CBlackJackRules.h"
#include "BLACK_JACK/CFairnessProof.h"
#include "BLACK_JACK/CStrategyCoach.h"
#include "engine/core/Bind.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Event.h"
#include "game/table/CTableListeners.h"

namespace engine {
class Node;
class Text;
} // namespace engine
class CBlackJack;

class CTableWatch : public engine::Component {
public:
    static constexpr const char* COACH_KEY = "coach";       // settings store: 1 the coach shows
    static constexpr const char* FAIRNESS_KEY = "fairshow"; // 1 the fingerprint and Cut show

    static CTableWatch* GetInstance() { return mInstance; }
    static bool IsCoachShown();
    static bool IsFairnessShown();
    // Stores the choice and applies it to the table at once; false when the store did not take it.
    bool ShowCoach(bool on);
    bool ShowFairness(bool on);

    void SetUIRoot(engine::Node* uiRoot);

    // What the marker lights for the insurance question (GetMarkedAction's values beside the coach's
    // actions).
    static constexpr int32_t MARK_INSURE = 10;
    static constexpr int32_t MARK_DECLINE = 11;

    // For scripts and tests.
    int32_t GetMarkedAction() const { return mMarked; } // the coach's best, -1 when none is marked
    const std::string& GetNote() const { return mNote; }
    const std::string& GetFingerprint() const { return mFingerprint; }
    // How many decisions the coach has valued (each once, in idle time or at the choice).
    int32_t GetAdviceCount() const { return mAdviceCount; }

    void Awake() override;
    void Update() override;
    bool NeedsNextFrame() const override;
    void OnDestroy() override;

private:
    struct Decision {
        bool valid = false;
        std::string key; // the situation it was computed for
        BLACK_JACK::CStrategyCoach::Advice advice;
    };

    // The scene's idle work: the coach's values ahead of the player's choice.
    bool WorkAhead();
    int mIdleWork = 0;
    std::string mAheadKey; // the situation the idle work last advised
    int32_t mAdviceCount = 0;
    void OnRoundEvent(int32_t event);
    void OnActionChosen(int32_t action);
    void OnInsuranceAnswered(bool insured);
    // The insurance question open now as text ("" for none), and the situation behind it.
    std::string InsuranceKey(BLACK_JACK::CStrategyCoach::Situation* situation) const;
    // What the marker would light now: the insurance question's key, else the decision's.
    std::string MarkerKey() const;
    // The better insurance answer now (MARK_INSURE or MARK_DECLINE) and the worse one's cost; -1 for none.
    int32_t InsuranceAdvice(double* cost) const;
    // Notes a choice against the coach that cost this much, keeping the round's costliest.
    void Missed(int32_t better, double cost);
    void OnSettled(const BLACK_JACK::CBlackJackRules::Settlement& settled);
    void OnClickCut();
    // The decision the table waits for now as text ("" for none), and the situation behind it.
    std::string SituationKey(BLACK_JACK::CStrategyCoach::Situation* situation) const;
    // The coach's advice for the decision the table waits for now (masked to the buttons it lights);
    // null when it waits for none.
    const Decision* CurrentAdvice();
    void UpdateMarker();
    void ShowNote(const std::string& text);
    void ShowFingerprint();
    void RecordRound(const BLACK_JACK::CBlackJackRules::Settlement& settled);
    void RecordFairness();
    void TakeResumedSeal(const CBlackJack& table);

    static CTableWatch* mInstance;

    CTableListeners mTable{{.round = engine::Bind(this, &CTableWatch::OnRoundEvent),
                            .settled = engine::Bind(this, &CTableWatch::OnSettled),
                            .action = engine::Bind(this, &CTableWatch::OnActionChosen),
                            .insurance = engine::Bind(this, &CTableWatch::OnInsuranceAnswered)}};
    engine::Handle<engine::Node> mUIRoot;
    engine::Handle<engine::Node> mMarker;
    engine::Handle<engine::Node> mNoteNode;
    engine::Handle<engine::Text> mNoteText;
    engine::Handle<engine::Node> mFingerprintNode;
    engine::Handle<engine::Text> mFingerprintText;
    engine::Handle<engine::Node> mCutButton;

    BLACK_JACK::CStrategyCoach mCoach;
    bool mCoachPrepared = false;
    Decision mDecision;
    int32_t mMarked = -1;
    // The round's costliest choice against the coach: what was better and by how much.
    int32_t mMissedBest = -1;
    double mMissedCost = 0;
    std::string mNote;
    std::string mMarkedKey; // the situation the marker was last placed for

    BLACK_JACK::CFairnessProof::Record mProof;
    bool mCommitted = false;
    std::string mFingerprint;

    // A settled round's records are written on the frames after it, one a frame: each write is the whole
    // settings file, and the settlement's frame already writes the credit (a phone's frame budget).
    void SavePending(bool all);
    bool mStatsToSave = false;
    std::string mFairnessToSave;
};
