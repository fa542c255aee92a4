#include "game/GameComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/ui/BuiltinComponents.h"
#include "game/CGameManager.h"
#include "game/popups/PopupComponents.h"
#include "game/table/CBlackJack.h"
#include "game/table/CFeltRules.h"
#include "services/SOUND_MANAGER/CSoundManager.h"
#include "services/UIMANAGER/CUILoading.h"
#include "services/UIMANAGER/CUITop.h"

void RegisterGameComponents() {
    engine::RegisterBuiltinComponents();
    auto& r = engine::ComponentRegistry::Get();
    r.Register<CGameManager>("CGameManager");
    r.Register<CBlackJack>("CBlackJack");
    r.Register<CFeltRules>("CFeltRules");
    r.Register<SOUND_MANAGER::CSoundManager>("CSoundManager");
    r.Register<UIMANAGER::CUITop>("CUITop");
    r.Register<UIMANAGER::CUILoading>("CUILoading");
    RegisterPopupComponents(r);
}
