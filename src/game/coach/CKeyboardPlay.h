#pragma once
// Keyboard play on the desktop: H hit, S stand, D double down, P split, R surrender (at a table that offers
// it, and in the decision drill), Space or Enter deal or rebet, the arrow keys the chip groups, 1 to 4 the
// four chip buttons shown, C clear, Y and N the insurance answer, T the table screen (there 1 to 7 step its
// rules and Space or Enter sits down; Escape is the back key, handled where the back key is). A key taps
// its button through the same path as
// a pointer, and only where that tap would land on the button: shown, interactable and not covered (by a
// popup, say). So a key can never do what a tap could not.
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Node;
}

class CKeyboardPlay : public engine::Component {
public:
    void SetUIRoot(engine::Node* uiRoot) { mUIRoot = uiRoot; }
    // The buttons a key may tap, in the order tried (paths under the UI root); empty for other keys.
    static std::vector<std::string> ButtonsFor(const std::string& key);
    // Taps the first button of the key that a tap would reach; false when none.
    bool Press(const std::string& key);

    void Update() override;

private:
    engine::Handle<engine::Node> mUIRoot;
};
