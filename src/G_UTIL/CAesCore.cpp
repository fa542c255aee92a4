#include "G_UTIL/CAesCore.h"

// The desktop runs on OpenSSL; the browser build has its own file (CAesCoreWeb.cpp).
#ifndef __EMSCRIPTEN__

#include <climits>
#include <memory>

#include "G_UTIL/CCryptoLibrary.h"

namespace G_UTIL {

namespace {

constexpr size_t BLOCK = 16;

const EVP_CIPHER* CipherFor(const CCryptoLibrary::Functions& f, CAesCore::Mode mode, size_t keyLength) {
    const bool cbc = mode == CAesCore::Mode::CBC;
    switch (keyLength) {
    case 16:
        return cbc ? f.aes_128_cbc() : f.aes_128_ecb();
    case 24:
        return cbc ? f.aes_192_cbc() : f.aes_192_ecb();
    case 32:
        return cbc ? f.aes_256_cbc() : f.aes_256_ecb();
    default:
        return nullptr; // EVP does not check the key length itself
    }
}

struct CtxFree {
    const CCryptoLibrary::Functions* f;
    void operator()(EVP_CIPHER_CTX* ctx) const { f->CIPHER_CTX_free(ctx); }
};

std::optional<std::vector<uint8_t>> Run(bool encrypt, CAesCore::Mode mode, CAesCore::Padding padding,
                                        std::span<const uint8_t> key, std::span<const uint8_t> iv,
                                        std::span<const uint8_t> data) noexcept {
    try {
        const CCryptoLibrary::Functions* f = CCryptoLibrary::Get();
        if (f == nullptr) {
            return std::nullopt;
        }
        const EVP_CIPHER* cipher = CipherFor(*f, mode, key.size());
        if (cipher == nullptr || data.size() > size_t(INT_MAX) - 2 * BLOCK) {
            return std::nullopt;
        }
        if (mode == CAesCore::Mode::CBC && iv.size() != BLOCK) {
            return std::nullopt;
        }
        std::vector<uint8_t> input(data.begin(), data.end());
        const bool zeros = padding == CAesCore::Padding::ZEROS;
        if (zeros && encrypt && input.size() % BLOCK != 0) {
            input.resize(input.size() + BLOCK - input.size() % BLOCK, 0);
        }
        if (zeros && !encrypt && input.size() % BLOCK != 0) {
            CAesCore::Wipe(input);
            return std::nullopt;
        }
        std::unique_ptr<EVP_CIPHER_CTX, CtxFree> ctx(f->CIPHER_CTX_new(), CtxFree{f});
        std::vector<uint8_t> out(input.size() + BLOCK);
        int written = 0;
        int last = 0;
        const bool ok =
            ctx &&
            f->CipherInit_ex(ctx.get(), cipher, nullptr, key.data(),
                             mode == CAesCore::Mode::CBC ? iv.data() : nullptr, encrypt ? 1 : 0) == 1 &&
            f->CIPHER_CTX_set_padding(ctx.get(), zeros ? 0 : 1) == 1 &&
            f->CipherUpdate(ctx.get(), out.data(), &written, input.data(), int(input.size())) == 1 &&
            f->CipherFinal_ex(ctx.get(), out.data() + written, &last) == 1;
        CAesCore::Wipe(input);
        if (!ok) {
            CAesCore::Wipe(out);
            return std::nullopt;
        }
        out.resize(size_t(written + last));
        return out;
    } catch (...) {
        return std::nullopt;
    }
}

} // namespace

std::optional<std::vector<uint8_t>> CAesCore::Encrypt(Mode mode, Padding padding,
                                                      std::span<const uint8_t> key,
                                                      std::span<const uint8_t> iv,
                                                      std::span<const uint8_t> data) noexcept {
    return Run(true, mode, padding, key, iv, data);
}

std::optional<std::vector<uint8_t>> CAesCore::Decrypt(Mode mode, Padding padding,
                                                      std::span<const uint8_t> key,
                                                      std::span<const uint8_t> iv,
                                                      std::span<const uint8_t> data) noexcept {
    return Run(false, mode, padding, key, iv, data);
}

void CAesCore::Wipe(std::span<uint8_t> bytes) noexcept {
    if (bytes.empty()) {
        return;
    }
    if (const CCryptoLibrary::Functions* f = CCryptoLibrary::Get()) {
        f->cleanse(bytes.data(), bytes.size());
        return;
    }
    // Volatile stores are not optimised away, as OPENSSL_cleanse's are not.
    volatile uint8_t* p = bytes.data();
    for (size_t i = 0; i < bytes.size(); ++i)
        p[i] = 0;
}

} // namespace G_UTIL

#endif // __EMSCRIPTEN__
