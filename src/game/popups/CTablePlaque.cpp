#include "game/popups/CTablePlaque.h"

#include "BLACK_JACK/CTableMenu.h"
#include "engine/core/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "frame/CUIUtil.h"
#include "game/table/CBlackJack.h"
#include "services/UIMANAGER/CUIManager.h"

void CTablePlaque::Start() {
    CUIUtil::AddButtonListener(GetNode()->GetComponent<engine::Button>(),
                               [] { UIMANAGER::CUIManager::GetInstance().OpenTables(); });
}

void CTablePlaque::Update() {
    const CBlackJack* table = CBlackJack::GetInstance();
    if (!table)
        return;
    if (mShown == table->GetTableRules())
        return;
    mShown = table->GetTableRules();
    if (engine::Text* text = CUIUtil::FindText(GetNode(), "label"))
        text->SetText(LabelFor(BLACK_JACK::CTableMenu::NameOf(*mShown)));
}
