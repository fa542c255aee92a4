#pragma once
// The steps of the game manager that belong to other parts of the game (user data, sound, table, popups).
// Each part installs its step at start-up; a step that is not installed is skipped, so the frame runs on
// its own in tests and while the rest of the game is absent.
#include <functional>

class CGameManager;

class GameHooks {
public:
    static GameHooks& Get();

    // After creation, before the first frame tick: load the user data, add the sound manager and the table.
    std::function<void(CGameManager&)> onStart;
    // The stored terms flag (1 accepted); 2 when nothing answers.
    std::function<int()> termAndCondition;
    // Opens the terms dialog if it is registered; true when it opened.
    std::function<bool()> openTerms;
    // Checks the back key once per tick.
    std::function<void(CGameManager&)> checkBackKey;

    void OnGameManagerStart(CGameManager& gm) const {
        if (onStart)
            onStart(gm);
    }
    int GetTermAndCondition() const { return termAndCondition ? termAndCondition() : 2; }
    bool OpenTermsIfRegistered() const { return openTerms && openTerms(); }
    void CheckBackKey(CGameManager& gm) const {
        if (checkBackKey)
            checkBackKey(gm);
    }
    void Reset() { *this = GameHooks(); }
};
