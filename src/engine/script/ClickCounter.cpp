/*
 * Hooks a click listener onto the node's button that counts taps and shows the total in a text.
 */
#include "engine/script/ClickCounter.h"

#ifdef TABLORA_TESTING
#include <string>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Bind.h"
#include "engine/core/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace engine {

void ClickCounter::Awake() {
    if (auto* b = GetNode()->GetComponent<Button>())
        b->AddClickListener(Guard(this, [this] {
            ++mCount;
            // The count rises even where no Text is found; only the display is skipped.
            if (auto* t = GetNode()->GetComponentInChildren<Text>())
                t->SetText("clicks: " + std::to_string(mCount));
        }));
}

void RegisterTestComponents() {
    ComponentRegistry::Get().Register<ClickCounter>("ClickCounter");
}

} // namespace engine
#endif
