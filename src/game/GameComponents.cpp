#include "game/GameComponents.h"

#include <memory>

#include "G_UTIL/CNumberText.h"
#include "G_UTIL/CTextResource.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/ResourceLoader.h"
#include "engine/core/Scene.h"
#include "engine/script/ScriptRunner.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/BuiltinComponents.h"
#include "game/CGameManager.h"
#include "game/popups/PopupComponents.h"
#ifdef TABLORA_TESTING
#include "game/table/presentation/CPresentationDemo.h"
#endif
#include "services/CUserData.h"
#include "services/SOUND_MANAGER/CSoundManager.h"
#include "services/UIMANAGER/CUILoading.h"
#include "services/UIMANAGER/CUITop.h"

namespace {
// The scene contract's name of the table's UI root.
constexpr const char* UI_ROOT_NAME = "UICanvas";

std::unique_ptr<engine::SettingsStore>& Store() {
    static std::unique_ptr<engine::SettingsStore> store;
    return store;
}

// The credit a script line names; false with an error for anything but one 64-bit whole number.
bool CreditArg(const engine::ScriptRunner::Line& line, int64_t& credit, std::string& error) {
    if (line.args.size() != 1) {
        error = line.command + " needs one whole number";
        return false;
    }
    const auto parsed = G_UTIL::CNumberText::ParseInt<int64_t>(line.args[0]);
    if (!parsed) {
        error = line.command + " needs one whole number";
        return false;
    }
    credit = *parsed;
    if (!CUserData::GetInstance().IsInitialized()) {
        error = "user data not loaded yet (start the script with 'tick 1')";
        return false;
    }
    return true;
}

void AddScriptCommands(engine::ScriptRunner& script) {
    script.AddCommand("expect credit", [](const engine::ScriptRunner::Line& line, std::string& error) {
        int64_t want = 0;
        if (!CreditArg(line, want, error))
            return false;
        const int64_t got = CUserData::GetInstance().GetTotalCredit();
        if (got != want) {
            error = "credit is " + std::to_string(got) + ", expected " + std::to_string(want);
            return false;
        }
        return true;
    });
#ifdef TABLORA_TESTING
    script.AddCommand("set credit", [](const engine::ScriptRunner::Line& line, std::string& error) {
        int64_t credit = 0;
        if (!CreditArg(line, credit, error))
            return false;
        CUserData::GetInstance().SetCredit(credit);
        if (!CUserData::GetInstance().Save()) {
            error = "the credit was not saved (see the log); it stays in memory";
            return false;
        }
        return true;
    });
    // The presentation laid out without a round (scenes with a CPresentationDemo).
    script.AddCommand("demo", [](const engine::ScriptRunner::Line& line, std::string& error) {
        CPresentationDemo* demo = CPresentationDemo::GetInstance();
        if (!demo || line.args.size() != 1 || !demo->Show(line.args[0])) {
            error = "demo needs a scene with CPresentationDemo and one of: bet, round";
            return false;
        }
        return true;
    });
#endif
}
} // namespace

void RegisterGameComponents() {
    engine::RegisterBuiltinComponents();
    auto& r = engine::ComponentRegistry::Get();
    r.Register<CGameManager>("CGameManager");
    r.Register<SOUND_MANAGER::CSoundManager>("CSoundManager");
    r.Register<UIMANAGER::CUITop>("CUITop");
    r.Register<UIMANAGER::CUILoading>("CUILoading");
    RegisterPopupComponents(r);
#ifdef TABLORA_TESTING
    r.Register<CPresentationDemo>("CPresentationDemo");
#endif
}

bool StartGame(const GameStartup& startup) {
    RegisterGameComponents();
    Store() = std::make_unique<engine::SettingsStore>(startup.dataDir);
    engine::SettingsStore::SetCurrent(Store().get());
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
        AddScriptCommands(*startup.script);
        AddPopupScriptCommands(*startup.script);
    }
    return !Store()->IsHeldElsewhere();
}

void StopGame() {
    G_UTIL::CTextResource::SetReader(nullptr);
    engine::SettingsStore::SetCurrent(nullptr);
    Store().reset();
}
