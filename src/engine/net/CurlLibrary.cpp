#include "engine/net/CurlLibrary.h"

#include <dlfcn.h>

#include <map>
#include <memory>
#include <type_traits>

namespace engine {

const CurlLibrary* CurlLibrary::Load(const std::string& name, std::string& error) {
    static std::map<std::string, std::unique_ptr<CurlLibrary>> loaded;
    if (auto it = loaded.find(name); it != loaded.end())
        return it->second.get();
    void* handle = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = dlerror();
        error = "cannot load " + name + ": " + (why ? why : "unknown error");
        return nullptr;
    }
    std::unique_ptr<CurlLibrary> lib(new CurlLibrary);
    std::string missing;
    auto find = [&](auto& fn, const char* symbol) {
        fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(handle, symbol));
        if (!fn)
            missing += (missing.empty() ? "" : ", ") + std::string(symbol);
    };
    find(lib->global_init, "curl_global_init");
    find(lib->multi_init, "curl_multi_init");
    find(lib->multi_cleanup, "curl_multi_cleanup");
    find(lib->multi_add_handle, "curl_multi_add_handle");
    find(lib->multi_remove_handle, "curl_multi_remove_handle");
    find(lib->multi_perform, "curl_multi_perform");
    find(lib->multi_info_read, "curl_multi_info_read");
    find(lib->easy_init, "curl_easy_init");
    find(lib->easy_cleanup, "curl_easy_cleanup");
    find(lib->easy_setopt, "curl_easy_setopt");
    find(lib->easy_getinfo, "curl_easy_getinfo");
    find(lib->easy_strerror, "curl_easy_strerror");
    find(lib->slist_append, "curl_slist_append");
    find(lib->slist_free_all, "curl_slist_free_all");
    if (!missing.empty()) {
        error = "cannot load " + name + ": it lacks " + missing;
        dlclose(handle);
        return nullptr;
    }
    if (lib->global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        error = "cannot load " + name + ": global initialisation failed";
        return nullptr; // stays open: a half-initialised libcurl must not be unmapped
    }
    return (loaded[name] = std::move(lib)).get();
}

} // namespace engine
