#include "frame/GameComponents.h"

#include <memory>

#include "engine/assets/ComponentRegistry.h"
#include "engine/store/SettingsStore.h"
#include "frame/CGameManager.h"

namespace {
std::unique_ptr<engine::SettingsStore>& Store() {
    static std::unique_ptr<engine::SettingsStore> store;
    return store;
}
} // namespace

void RegisterGameComponents() {
    auto& r = engine::ComponentRegistry::Get();
    r.Register<CGameManager>("CGameManager");
}

void StartGame(const GameStartup& startup) {
    RegisterGameComponents();
    Store() = std::make_unique<engine::SettingsStore>(startup.dataDir);
    engine::SettingsStore::SetCurrent(Store().get());
}

void StopGame() {
    engine::SettingsStore::SetCurrent(nullptr);
    Store().reset();
}
