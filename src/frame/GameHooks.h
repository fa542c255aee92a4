#pragma once
// The steps of the game manager that belong to parts of the game not built yet (table, terms popup, back
// key). Each part installs its step at start-up; a step that is not installed is skipped, so the frame runs
// on its own in tests and while the rest of the game is absent.
#include <functional>

class CGameManager;

class GameHooks {
public:
    static GameHooks& Get();

    // After creation, before the first frame tick, once the user data is loaded and the sound manager
    // added: add the table controller and hand it the UI root.
    std::function<void(CGameManager&)> onStart;
    // Overrides the stored terms flag (1 accepted) for tests of the frame alone; unset, the game manager
    // reads CUserData.
    std::function<int()> termAndCondition;
    // Opens the terms dialog if it is registered; true when it opened. Asked only when the popup registry
    // has no terms dialog.
    std::function<bool()> openTerms;
    // Checks the back key once per tick.
    std::function<void(CGameManager&)> checkBackKey;

    void OnGameManagerStart(CGameManager& gm) const {
        if (onStart)
            onStart(gm);
    }
    bool OpenTermsIfRegistered() const { return openTerms && openTerms(); }
    void CheckBackKey(CGameManager& gm) const {
        if (checkBackKey)
            checkBackKey(gm);
    }
    void Reset() { *this = GameHooks(); }
};
