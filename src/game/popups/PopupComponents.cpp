#include "game/popups/PopupComponents.h"

#include <string>

#include "BLACK_JACK/CCardNames.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Node.h"
#include "engine/script/ScriptRunner.h"
#include "game/popups/CFreeChips.h"
#include "game/popups/CInsurancePop.h"
#include "game/popups/CTablePlaque.h"
#include "game/popups/CUIAccess.h"
#include "game/popups/CUIDrill.h"
#include "game/popups/CUIMsgBox.h"
#include "game/popups/CUISetting.h"
#include "game/popups/CUIStats.h"
#include "game/popups/CUISupport.h"
#include "game/popups/CUITables.h"
#include "game/popups/CUITerm.h"
#include "game/popups/INAPPPURCHASE/CMobileInappManager.h"
#include "game/popups/INAPPPURCHASE/CUIShop.h"
#include "services/UIMANAGER/CUIManager.h"

namespace {
// "\n" (backslash, n) in a script text stands for the line break.
std::string Unescape(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 1 < s.size() && s[i + 1] == 'n') {
            out += '\n';
            ++i;
        } else {
            out += s[i];
        }
    }
    return out;
}

std::string Escape(const std::string& s) {
    std::string out;
    for (char c : s)
        out += c == '\n' ? std::string("\\n") : std::string(1, c);
    return out;
}
} // namespace

void RegisterPopupComponents(engine::ComponentRegistry& r) {
    r.Register<CUIMsgBox>("CUIMsgBox");
    r.Register<CFreeChips>("CFreeChips");
    r.Register<CInsurancePop>("CInsurancePop");
    r.Register<CUISetting>("CUISetting");
    r.Register<CUIAccess>("CUIAccess");
    r.Register<CUIDrill>("CUIDrill");
    r.Register<CUIStats>("CUIStats");
    r.Register<CUIShop>("CUIShop");
    r.Register<CUISupport>("CUISupport");
    r.Register<CUITerm>("CUITerm");
    r.Register<CUITables>("CUITables");
    r.Register<CTablePlaque>("CTablePlaque");
    r.Register<INAPPPURCHASE::CMobileInappManager>("CMobileInappManager");
}

void AddPopupScriptCommands(engine::ScriptRunner& script) {
    script.AddCommand("expect msgbox", [](const engine::ScriptRunner::Line& line, std::string& error) {
        const size_t bar = line.rest.find(" | ");
        if (bar == std::string::npos) {
            error = "expect msgbox TITLE | TEXT";
            return false;
        }
        const std::string title = line.rest.substr(0, bar);
        const std::string text = Unescape(line.rest.substr(bar + 3));
        CUIMsgBox* box = UIMANAGER::CUIManager::GetInstance().GetMsgBox();
        if (!box) {
            error = "no message box";
            return false;
        }
        if (!box->IsShown()) {
            error = "the message box is not shown";
            return false;
        }
        if (box->GetTitle() != title || box->GetMessage() != text) {
            error = "the message box shows \"" + box->GetTitle() + " | " + Escape(box->GetMessage()) + "\"";
            return false;
        }
        return true;
    });
#ifdef TABLORA_TESTING
    // drill CARD... UP: the open drill shows this decision (the player's cards, then the dealer's up card).
    script.AddCommand("drill", [](const engine::ScriptRunner::Line& line, std::string& error) {
        std::vector<int32_t> cards;
        for (const std::string& name : line.args) {
            const int32_t code = BLACK_JACK::CCardNames::CodeOf(name);
            if (code < 0) {
                error = "drill: no card named '" + name + "'";
                return false;
            }
            cards.push_back(code);
        }
        if (cards.size() < 3) {
            error = "drill needs the hand's cards and the dealer's up card (drill S10 H6 DK)";
            return false;
        }
        const CUISetting* setting = UIMANAGER::CUIManager::GetInstance().GetSetting();
        engine::Node* node = setting ? setting->GetNode()->Find("drill") : nullptr;
        CUIDrill* drill = node ? node->GetComponent<CUIDrill>() : nullptr;
        if (!drill || !drill->IsShown()) {
            error = "the drill is not shown";
            return false;
        }
        const int32_t up = cards.back();
        cards.pop_back();
        return drill->ShowDecision(cards, up, error);
    });
#endif
}
