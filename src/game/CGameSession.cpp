#include "game/CGameSession.h"

#include <cstdint>
#include <vector>

#include "BLACK_JACK/CBlackJackGame.h"
#include "G_UTIL/CTextResource.h"
#include "engine/assets/ResourceLoader.h"
#include "engine/core/Scene.h"
#include "engine/script/ScriptRunner.h"
#include "game/CGameManager.h"
#include "game/GameComponents.h"
#include "game/GameScriptCommands.h"
#include "game/popups/PopupComponents.h"

namespace {
// The scene contract's name of the table's UI root.
constexpr const char* UI_ROOT_NAME = "UICanvas";
} // namespace

CGameSession::CGameSession(const GameStartup& startup)
    : mStore(std::make_unique<engine::SettingsStore>(startup.dataDir)) {
    RegisterGameComponents();
    mCurrentStore.emplace(mStore.get());
    // The utility library reads packaged texts (the key resource) through the current resource loader.
    G_UTIL::CTextResource::SetReader([](const std::string& path) -> std::optional<std::vector<uint8_t>> {
        engine::ResourceLoader* loader = engine::ResourceLoader::Current();
        return loader ? loader->LoadText(path) : std::nullopt;
    });
    if (startup.script) {
        // Script paths start at the table's UI root; scenes without a game manager (test scenes) name
        // theirs by the same node name.
        startup.script->SetUIRoot([](engine::Scene& scene) -> engine::Node* {
            if (CGameManager* gm = CGameManager::GetInstance())
                if (engine::Node* canvas = gm->GetUICanvas())
                    return canvas;
            return scene.Find(UI_ROOT_NAME);
        });
        AddGameScriptCommands(*startup.script);
        AddPopupScriptCommands(*startup.script);
    }
#ifdef TABLORA_TESTING
    BLACK_JACK::CBlackJackGame::ClearNextShoes();
    CUserData::Testing::TraceSaves(startup.traceSaves);
#endif
}

CGameSession::~CGameSession() {
    G_UTIL::CTextResource::SetReader(nullptr);
#ifdef TABLORA_TESTING
    BLACK_JACK::CBlackJackGame::ClearNextShoes();
    CUserData::Testing::TraceSaves(false);
#endif
}

bool CGameSession::IsHeldElsewhere() const {
    return mStore->IsHeldElsewhere();
}
