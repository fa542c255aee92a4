#pragma once
// The table screen: the tables to sit at (CTableMenu: this game's own first, then a few common ones),
// each rule of the one picked as a button that steps through its values ("rule0".."rule6"), its split
// rules in words, its exact return ("Return to player 99.60 %", from CTableReturns, so nothing is worked
// out in a frame) and "sit". It opens between rounds only: asked during a round it says why in the
// message box and stays shut. Sitting down applies the table (CBlackJack::SetTableRules), keeps the choice
// (CTableChoice) and turns the statistics to that table's (CRoundStats::SetTable). Registered with the
// popup registry (GetTables); the back key closes it.
#include <cstdint>
#include <string>

#include "BLACK_JACK/CTableRules.h"
#include "engine/core/Component.h"

class CUITables : public engine::Component {
public:
    static constexpr const char* BETWEEN_ROUNDS =
        "The table can be changed between rounds only. Finish this round, then choose your table.";
    static constexpr const char* NOT_SAVED = "Your table cannot be saved now, so it stays as it was: ";

    void Open();
    void Close();
    void Show(bool visible);
    bool IsShown() const;

    // The screen's buttons.
    void OnClickTable(int32_t index); // one of CTableMenu::Tables()
    void OnClickRule(int32_t rule);   // the rule's next value
    void OnClickSit();
    void OnClickClose();

    // The table picked on the screen (not yet sat at until "sit").
    const BLACK_JACK::CTableRules& GetPicked() const { return mPicked; }
    // The return line shown for the picked table.
    std::string ReturnText() const;

    void Awake() override;
    void OnDestroy() override;

private:
    void Init();
    void Refresh();

    bool mInit = false;
    BLACK_JACK::CTableRules mPicked = BLACK_JACK::CTableRules::ThisTable();
};
