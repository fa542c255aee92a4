#include "game/coach/CKeyboardPlay.h"

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "game/access/CNodeTap.h"

namespace {
const std::string DRILL = "popups/setting/drill/";
}

std::vector<std::string> CKeyboardPlay::ButtonsFor(const std::string& key) {
    // The table's buttons, else the drill's (only one of them can be reached at a time).
    if (key == "h")
        return {"gameButton/hit", DRILL + "hit"};
    if (key == "s")
        return {"gameButton/stand", DRILL + "stand"};
    if (key == "d")
        return {"gameButton/doubledown", DRILL + "double"};
    if (key == "p")
        return {"gameButton/split", DRILL + "split"};
    if (key == "r")
        return {"gameButton/surrender", DRILL + "surrender"};
    if (key == "space" || key == "enter")
        return {"popups/msgbox/okbtn", "popups/tables/sit", "gameButton/deal", "gameButton/dealregame",
                "gameButton/rebet"};
    if (key == "t")
        return {"tableplaque"};
    if (key == "c")
        return {"gameButton/clear", "gameButton/clearregame"};
    if (key == "left" || key == "down")
        return {"betting/betdown"};
    if (key == "right" || key == "up")
        return {"betting/betup"};
    if (key == "y")
        return {"popups/insurance/yes_btn"};
    if (key == "n")
        return {"popups/insurance/no_btn"};
    // The table screen covers the chips: there 1 to 7 step its rules.
    const std::string rule = "popups/tables/rule" + std::to_string(key.empty() ? 0 : key[0] - '1');
    if (key.size() == 1 && key[0] >= '1' && key[0] <= '4') {
        const std::string chip = "bet" + key;
        return {"betting/bet1/" + chip, "betting/bet2/" + chip, "betting/bet3/" + chip, rule};
    }
    if (key.size() == 1 && key[0] >= '5' && key[0] <= '7')
        return {rule};
    return {};
}

bool CKeyboardPlay::Press(const std::string& key) {
    engine::Node* root = mUIRoot.Get();
    engine::Scene* scene = GetScene();
    if (!root || !scene)
        return false;
    for (const std::string& path : ButtonsFor(key))
        if (CNodeTap::Tap(*scene, root->Find(path)))
            return true;
    return false;
}

void CKeyboardPlay::Update() {
    engine::Scene* scene = GetScene();
    if (!scene)
        return;
    for (const std::string& key : scene->GetKeysDown())
        Press(key);
}
