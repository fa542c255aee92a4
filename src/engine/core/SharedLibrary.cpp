#include "engine/core/SharedLibrary.h"

#ifndef __EMSCRIPTEN__ // the browser build links its libraries
#include <dlfcn.h>

namespace engine {

bool OpenLibrary(const std::string& name, const std::vector<const char*>& symbols, std::vector<void*>& found,
                 std::string& error) {
    void* handle = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = dlerror();
        error = "cannot load " + name + ": " + (why ? why : "unknown error");
        return false;
    }
    std::string missing;
    found.clear();
    for (const char* symbol : symbols) {
        found.push_back(dlsym(handle, symbol));
        if (!found.back())
            missing += (missing.empty() ? "" : ", ") + std::string(symbol);
    }
    if (missing.empty())
        return true;
    found.clear();
    error = name + " lacks " + missing;
    dlclose(handle);
    return false;
}

} // namespace engine

#endif // __EMSCRIPTEN__
