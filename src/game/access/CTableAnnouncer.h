#pragma once
// Tells the table in sentences, for a screen reader: one polite sentence per change of the round (the
// opening deal, each card the player draws, the dealer's whole turn, the result with the net and the
// credit), and an assertive alert when the insurance question, the message box (a failed save, the quit
// question, the shop's answers) or the out-of-chips panel comes up, or a chip is refused. It only
// listens: the round is the table's, the sentences go to the platform's screen reader (none: nothing is
// said, the sentences are still kept for tests in GetSpoken).
#include <cstdint>
#include <string>
#include <vector>

#include "BLACK_JACK/CBlackJackRules.h"
#include "engine/core/Bind.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Event.h"
#include "game/table/CTableListeners.h"

namespace engine {
class Node;
}

class CTableAnnouncer : public engine::Component {
public:
    static CTableAnnouncer* GetInstance() { return mInstance; }
    void SetUIRoot(engine::Node* uiRoot);

    struct Spoken {
        std::string text;
        bool assertive = false;
    };
    // Everything said so far (the last 50).
    const std::vector<Spoken>& GetSpoken() const { return mSpoken; }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnRoundEvent(int32_t event);
    void OnSettled(const BLACK_JACK::CBlackJackRules::Settlement& settled);
    void Say(const std::string& text, bool assertive);
    std::string OpeningSentence() const;
    std::string PlayerCardSentence() const;
    std::string DealerSentence() const;
    std::string ResultSentence() const;
    // An alert for each watched panel that came up since the last frame.
    void WatchPanels();

    static CTableAnnouncer* mInstance;
    CTableListeners mTable{{.round = engine::Bind(this, &CTableAnnouncer::OnRoundEvent),
                            .settled = engine::Bind(this, &CTableAnnouncer::OnSettled)}};
    engine::Handle<engine::Node> mUIRoot;
    std::vector<Spoken> mSpoken;
    // The settlement waits a frame for the credit it paid.
    bool mSettledPending = false;
    BLACK_JACK::CBlackJackRules::Settlement mSettled;
    int64_t mSettledStake = 0;
    struct Panel {
        const char* path;
        bool shown = false;
    };
    std::vector<Panel> mPanels;
};
