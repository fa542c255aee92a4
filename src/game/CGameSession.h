#pragma once
// One run of the game around the engine, as a scoped owner: while it lives, the process-wide pieces the
// game reaches by GetInstance or Current are its own (the settings store in the data folder, the user
// data, the popup registry, the random source's state, the reader of packaged texts) and the game's
// script commands are installed; when it goes they are all gone, whatever path left the scope. main owns
// one; so does every test that starts the game.
#include <memory>
#include <optional>
#include <string>

#include "engine/core/ScopedCurrent.h"
#include "engine/store/SettingsStore.h"
#include "frame/CRandomUtil.h"
#include "services/CUserData.h"
#include "services/UIMANAGER/CUIManager.h"

namespace engine {
class ScriptRunner;
}

struct GameStartup {
    std::string dataDir;
    engine::ScriptRunner* script = nullptr; // may be null
    bool traceSaves = false;                // test builds: log each credit save that reached the file
};

class CGameSession {
public:
    explicit CGameSession(const GameStartup& startup);
    ~CGameSession();
    CGameSession(const CGameSession&) = delete;
    CGameSession& operator=(const CGameSession&) = delete;

    // Another running game holds the data folder (logged): this one must not start.
    bool IsHeldElsewhere() const;

private:
    CRandomUtil::Owner mRandom;
    CUserData::Owner mUserData;
    UIMANAGER::CUIManager::Owner mUIManager;
    std::unique_ptr<engine::SettingsStore> mStore;
    std::optional<engine::ScopedCurrent<engine::SettingsStore>> mCurrentStore;
};
