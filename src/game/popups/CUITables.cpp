#include "game/popups/CUITables.h"

#include "BLACK_JACK/CTableMenu.h"
#include "BLACK_JACK/CTableReturns.h"
#include "engine/core/Bind.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "frame/CUIUtil.h"
#include "game/table/CBlackJack.h"
#include "services/CRoundStats.h"
#include "services/CTableChoice.h"
#include "services/CUserData.h"
#include "services/UIMANAGER/CUIManager.h"

using BLACK_JACK::CTableMenu;

namespace {
// The table picked stands out by its face; its name shows above its rules too.
const engine::Color PICKED{0.20f, 0.52f, 0.37f, 1.0f};
const engine::Color UNPICKED{0.12f, 0.29f, 0.21f, 1.0f};

void SetText(engine::Node* root, const std::string& path, const std::string& text) {
    if (engine::Text* t = CUIUtil::FindText(root, path))
        t->SetText(text);
}

std::string TableNode(size_t i) {
    return "table" + std::to_string(i);
}
} // namespace

void CUITables::Awake() {
    UIMANAGER::CUIManager::GetInstance().SetTables(this);
    Show(false);
}

void CUITables::OnDestroy() {
    auto& ui = UIMANAGER::CUIManager::GetInstance();
    if (ui.GetTables() == this)
        ui.SetTables(nullptr);
}

void CUITables::Init() {
    engine::Node* self = GetNode();
    const auto& tables = CTableMenu::Tables();
    for (size_t i = 0; i < tables.size(); ++i) {
        SetText(self, TableNode(i) + "/label", tables[i].name);
        const auto index = static_cast<int32_t>(i);
        CUIUtil::AddButtonListener(self, TableNode(i),
                                   engine::Guard(this, [this, index] { OnClickTable(index); }));
    }
    for (int32_t k = 0; k < CTableMenu::RULE_COUNT; ++k)
        CUIUtil::AddButtonListener(self, "rule" + std::to_string(k),
                                   engine::Guard(this, [this, k] { OnClickRule(k); }));
    CUIUtil::AddButtonListener(self, "sit", engine::Bind(this, &CUITables::OnClickSit));
    CUIUtil::AddButtonListener(self, "closebtn", engine::Bind(this, &CUITables::OnClickClose));
}

void CUITables::Open() {
    const CBlackJack* table = CBlackJack::GetInstance();
    if (table && !table->CanChangeTable()) {
        UIMANAGER::CUIManager::GetInstance().OpenMsgBox("Tablora", BETWEEN_ROUNDS);
        return;
    }
    if (!mInit) {
        mInit = true;
        Init();
    }
    mPicked = table ? table->GetTableRules() : CTableChoice::Stored(engine::SettingsStore::Current());
    Refresh();
    Show(true);
    GetNode()->SetAsLastSibling();
}

void CUITables::Close() {
    Show(false);
}

void CUITables::Show(bool visible) {
    CUIUtil::Show(GetNode(), visible);
}

bool CUITables::IsShown() const {
    return GetNode()->IsActiveInHierarchy();
}

void CUITables::OnClickClose() {
    if (GetNode()->IsActiveSelf())
        Close();
}

void CUITables::OnClickTable(int32_t index) {
    const auto& tables = CTableMenu::Tables();
    if (index < 0 || static_cast<size_t>(index) >= tables.size())
        return;
    mPicked = tables[static_cast<size_t>(index)].rules;
    Refresh();
}

void CUITables::OnClickRule(int32_t rule) {
    mPicked = CTableMenu::Next(mPicked, rule);
    Refresh();
}

std::string CUITables::ReturnText() const {
    const auto r = BLACK_JACK::CTableReturns::Of(mPicked);
    return r ? CTableMenu::ReturnWords(*r) : "";
}

void CUITables::OnClickSit() {
    CBlackJack* table = CBlackJack::GetInstance();
    auto& ui = UIMANAGER::CUIManager::GetInstance();
    if (!table || !table->CanChangeTable()) {
        Close();
        ui.OpenMsgBox("Tablora", BETWEEN_ROUNDS);
        return;
    }
    engine::SettingsStore* store = engine::SettingsStore::Current();
    CRoundStats& stats = CRoundStats::GetInstance();
    if (!(mPicked == table->GetTableRules())) {
        // Kept first: a table played but not kept would come back as another after a restart.
        if (!CTableChoice::Store(store, mPicked)) {
            ui.OpenMsgBox("Tablora", NOT_SAVED + CUserData::GetInstance().GetLastFailure());
            return;
        }
        table->SetTableRules(mPicked);
        stats.Save(store); // the last table's, should its last round not be written yet
        stats.SetTable(mPicked);
        stats.Load(store);
        engine::Log::Info("table: now " + mPicked.ToText());
    }
    Close();
}

void CUITables::Refresh() {
    engine::Node* self = GetNode();
    const auto& tables = CTableMenu::Tables();
    for (size_t i = 0; i < tables.size(); ++i)
        if (engine::Image* face = CUIUtil::FindImage(self, TableNode(i)))
            face->SetColor(tables[i].rules == mPicked ? PICKED : UNPICKED);
    SetText(self, "name", CTableMenu::NameOf(mPicked));
    for (int32_t k = 0; k < CTableMenu::RULE_COUNT; ++k)
        SetText(self, "rule" + std::to_string(k) + "/label", CTableMenu::RuleWords(mPicked, k));
    SetText(self, "split", CTableMenu::SplitWords(mPicked));
    SetText(self, "return", ReturnText());
    const CBlackJack* table = CBlackJack::GetInstance();
    const bool current = table && table->GetTableRules() == mPicked;
    SetText(self, "sit/label", current ? "Stay here" : "Sit down");
}
