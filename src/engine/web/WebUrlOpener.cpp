#include "engine/web/WebUrlOpener.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "engine/core/Log.h"

namespace engine {

#ifdef __EMSCRIPTEN__
// clang-format off
EM_JS(int, tablora_open_url, (const char* url), {
    var address = UTF8ToString(url);
    window.tabloraOpened = window.tabloraOpened || [];
    window.tabloraOpened.push(address);
    window.open(address, "_blank", "noopener");
    return 1;
});
// clang-format on
#endif

bool WebUrlOpener::OpenURL(const std::string& url) {
    if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0) {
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

} // namespace engine
