#include "G_UTIL/CCryptoLibrary.h"

#ifndef __EMSCRIPTEN__

#include <mutex>
#include <vector>

#include "engine/core/SharedLibrary.h"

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
} // namespace

bool CCryptoLibrary::Open(const std::string& name, Functions& out, std::string& why) {
    // In the order of Functions' members.
    static const std::vector<const char*> kSymbols = {"EVP_aes_128_cbc",    "EVP_aes_128_ecb",
                                                      "EVP_aes_192_cbc",    "EVP_aes_192_ecb",
                                                      "EVP_aes_256_cbc",    "EVP_aes_256_ecb",
                                                      "EVP_CIPHER_CTX_new", "EVP_CIPHER_CTX_free",
                                                      "EVP_CipherInit_ex",  "EVP_CIPHER_CTX_set_padding",
                                                      "EVP_CipherUpdate",   "EVP_CipherFinal_ex",
                                                      "EVP_EncodeBlock",    "EVP_DecodeBlock",
                                                      "OPENSSL_cleanse"};
    return engine::OpenFunctionTable(name, kSymbols, out, why);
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
