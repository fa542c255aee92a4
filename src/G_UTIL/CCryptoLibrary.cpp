#include "G_UTIL/CCryptoLibrary.h"

#ifndef __EMSCRIPTEN__

#include <dlfcn.h>

#include <mutex>
#include <utility>

namespace G_UTIL {

namespace {
std::once_flag gOnce;
CCryptoLibrary::Functions gFunctions;
bool gOpen = false;
std::string gError;

void OpenOnce() {
    std::call_once(gOnce,
                   [] { gOpen = CCryptoLibrary::Open(CCryptoLibrary::kDefaultName, gFunctions, gError); });
}

template <class F> bool Find(void* lib, const char* symbol, F& out, std::string& missing) {
    void* p = dlsym(lib, symbol);
    if (!p) {
        missing += missing.empty() ? symbol : std::string(", ") + symbol;
        return false;
    }
    // dlsym's answers are the functions' addresses; POSIX makes them convertible to function pointers.
    out = reinterpret_cast<F>(p);
    return true;
}
} // namespace

bool CCryptoLibrary::Open(const std::string& name, Functions& out, std::string& why) {
    void* lib = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!lib) {
        const char* e = dlerror();
        why = "cannot load " + name + ": " + (e ? e : "unknown error");
        return false;
    }
    Functions f;
    std::string missing;
    Find(lib, "EVP_aes_128_cbc", f.aes_128_cbc, missing);
    Find(lib, "EVP_aes_128_ecb", f.aes_128_ecb, missing);
    Find(lib, "EVP_aes_192_cbc", f.aes_192_cbc, missing);
    Find(lib, "EVP_aes_192_ecb", f.aes_192_ecb, missing);
    Find(lib, "EVP_aes_256_cbc", f.aes_256_cbc, missing);
    Find(lib, "EVP_aes_256_ecb", f.aes_256_ecb, missing);
    Find(lib, "EVP_CIPHER_CTX_new", f.CIPHER_CTX_new, missing);
    Find(lib, "EVP_CIPHER_CTX_free", f.CIPHER_CTX_free, missing);
    Find(lib, "EVP_CipherInit_ex", f.CipherInit_ex, missing);
    Find(lib, "EVP_CIPHER_CTX_set_padding", f.CIPHER_CTX_set_padding, missing);
    Find(lib, "EVP_CipherUpdate", f.CipherUpdate, missing);
    Find(lib, "EVP_CipherFinal_ex", f.CipherFinal_ex, missing);
    Find(lib, "EVP_EncodeBlock", f.EncodeBlock, missing);
    Find(lib, "EVP_DecodeBlock", f.DecodeBlock, missing);
    Find(lib, "OPENSSL_cleanse", f.cleanse, missing);
    if (!missing.empty()) {
        why = name + " lacks " + missing;
        return false; // (left open: another caller may hold it too)
    }
    out = f;
    return true;
}

const CCryptoLibrary::Functions* CCryptoLibrary::Get() {
    OpenOnce();
    return gOpen ? &gFunctions : nullptr;
}

const std::string& CCryptoLibrary::Error() {
    OpenOnce();
    return gError;
}

CCryptoLibrary::Opening::Opening() {
    try {
        mThread = std::thread(OpenOnce);
    } catch (...) {
        // No thread: the first call that needs the library opens it.
    }
}

CCryptoLibrary::Opening::~Opening() {
    if (mThread.joinable())
        mThread.join();
}

} // namespace G_UTIL

#endif // __EMSCRIPTEN__
