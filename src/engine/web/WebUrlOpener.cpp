#include "engine/web/WebUrlOpener.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine {

namespace {
WebUrlOpener* gOpener = nullptr;

bool IsWebAddress(const std::string& url) {
    return url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0;
}
} // namespace

#ifdef __EMSCRIPTEN__
// clang-format off
EM_JS(int, tablora_open_url, (const char* url), {
    var address = UTF8ToString(url);
    window.tabloraOpened = window.tabloraOpened || [];
    // The page opened it inside the tap already (web/page.js).
    if (Module.tabloraTapOpened === address) {
        Module.tabloraTapOpened = null;
        return 1;
    }
    window.tabloraOpened.push({ url: address, onTap: false });
    window.open(address, "_blank", "noopener");
    return 1;
});
// clang-format on
#endif

WebUrlOpener::WebUrlOpener() {
    gOpener = this;
}

WebUrlOpener::~WebUrlOpener() {
    if (gOpener == this)
        gOpener = nullptr;
}

bool WebUrlOpener::OpenURL(const std::string& url) {
    if (!IsWebAddress(url)) {
        Log::Error("not a web address: " + url);
        return false;
    }
#ifdef __EMSCRIPTEN__
    tablora_open_url(url.c_str());
    return true;
#else
    return false;
#endif
}

void WebUrlOpener::ArmLink(Component& target, const std::string& url) {
    if (!IsWebAddress(url))
        return; // OpenURL refuses it on the click
    mLinks.erase(
        std::remove_if(mLinks.begin(), mLinks.end(),
                       [&target](const auto& link) { return !link.first || link.first.Get() == &target; }),
        mLinks.end());
    mLinks.emplace_back(&target, url);
}

std::string WebUrlOpener::LinkAt(float x, float y) {
    const Scene* scene = Scene::Current();
    if (!scene)
        return {};
    const Scene::Hit hit = scene->HitTest({x, y});
    if (!hit.target)
        return {};
    const auto* pointer = dynamic_cast<const PointerTarget*>(hit.target);
    if (pointer && !pointer->IsInteractable())
        return {};
    for (const auto& [target, url] : mLinks)
        if (target.Get() == hit.target)
            return url;
    return {};
}

} // namespace engine

#ifdef __EMSCRIPTEN__
extern "C" {
// The address the armed button under a tap opens (drawing pixels of the canvas); "" for none.
EMSCRIPTEN_KEEPALIVE const char* tablora_link_at(float x, float y) {
    static std::string out;
    out = engine::gOpener ? engine::gOpener->LinkAt(x, y) : std::string();
    return out.c_str();
}
}
#endif
