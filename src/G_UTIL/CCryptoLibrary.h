#pragma once
// OpenSSL's libcrypto (AES and Base64 through EVP), opened with dlopen instead of linked. Linked, mapping
// and relocating it took about a millisecond of every start before main, yet the first frame needs none
// of it: the game opens it on a helper thread while the window opens, and the first call that needs it
// waits for that (or opens it itself when nothing started to). Desktop only: the browser build has no
// OpenSSL (CAesCoreWeb.cpp).
#ifndef __EMSCRIPTEN__
#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <string>
#include <thread>

namespace G_UTIL {

class CCryptoLibrary {
public:
    static constexpr const char* kDefaultName = "libcrypto.so.3";

    // The functions the game calls, by their OpenSSL names, in the order Open looks them up.
    struct Functions {
        decltype(&::EVP_aes_128_cbc) aes_128_cbc;
        decltype(&::EVP_aes_128_ecb) aes_128_ecb;
        decltype(&::EVP_aes_192_cbc) aes_192_cbc;
        decltype(&::EVP_aes_192_ecb) aes_192_ecb;
        decltype(&::EVP_aes_256_cbc) aes_256_cbc;
        decltype(&::EVP_aes_256_ecb) aes_256_ecb;
        decltype(&::EVP_CIPHER_CTX_new) CIPHER_CTX_new;
        decltype(&::EVP_CIPHER_CTX_free) CIPHER_CTX_free;
        decltype(&::EVP_CipherInit_ex) CipherInit_ex;
        decltype(&::EVP_CIPHER_CTX_set_padding) CIPHER_CTX_set_padding;
        decltype(&::EVP_CipherUpdate) CipherUpdate;
        decltype(&::EVP_CipherFinal_ex) CipherFinal_ex;
        decltype(&::EVP_EncodeBlock) EncodeBlock;
        decltype(&::EVP_DecodeBlock) DecodeBlock;
        decltype(&::OPENSSL_cleanse) cleanse;
    };

    // Opens `name` (kept open for the life of the process) and finds every function; false with why.
    static bool Open(const std::string& name, Functions& out, std::string& why);

    // The process's library, opened once (waiting for the helper thread if it is opening it); null when it
    // cannot be opened, with the reason in Error().
    static const Functions* Get();
    static const std::string& Error();

    // Starts opening the library on a helper thread; the object waits for that thread when it goes.
    class Opening {
    public:
        Opening();
        ~Opening();
        Opening(const Opening&) = delete;
        Opening& operator=(const Opening&) = delete;

    private:
        std::thread mThread;
    };
};

} // namespace G_UTIL

#endif // __EMSCRIPTEN__
