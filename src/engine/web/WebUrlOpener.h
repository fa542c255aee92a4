#pragma once
// Opens a web address in a new tab of the browser. A popup blocker lets a tab open only inside the
// event of a tap, and the game hears of a click a frame later: so the page's pointer handler asks
// (tablora_link_at) which armed button the tap reaches and opens its address within the event
// (web/page.js); the click's OpenURL then finds it opened. An address opened by no armed button (a key,
// a script) opens from OpenURL, which a popup blocker may stop.
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/platform/UrlOpener.h"

namespace engine {

class WebUrlOpener : public UrlOpener {
public:
    WebUrlOpener();
    ~WebUrlOpener() override;
    WebUrlOpener(const WebUrlOpener&) = delete;
    WebUrlOpener& operator=(const WebUrlOpener&) = delete;

    bool OpenURL(const std::string& url) override;
    void ArmLink(Component& target, const std::string& url) override;

    // The address an armed, interactable button at this point of the screen (drawing pixels) opens; empty
    // when the tap reaches none (another node on top, a hidden popup, a disabled button).
    std::string LinkAt(float x, float y);

private:
    std::vector<std::pair<Handle<Component>, std::string>> mLinks;
};

} // namespace engine
