#include "G_UTIL/CAesCore.h"

// The desktop runs on OpenSSL; the browser build has its own file (CAesCoreWeb.cpp).
#ifndef __EMSCRIPTEN__

#include <climits>
#include <memory>
#include <openssl/crypto.h>
#include <openssl/evp.h>

namespace G_UTIL {

namespace {

constexpr size_t BLOCK = 16;

const EVP_CIPHER* CipherFor(CAesCore::Mode mode, size_t keyLength) {
    const bool cbc = mode == CAesCore::Mode::CBC;
    switch (keyLength) {
    case 16:
        return cbc ? EVP_aes_128_cbc() : EVP_aes_128_ecb();
    case 24:
        return cbc ? EVP_aes_192_cbc() : EVP_aes_192_ecb();
    case 32:
        return cbc ? EVP_aes_256_cbc() : EVP_aes_256_ecb();
    default:
        return nullptr; // EVP does not check the key length itself
    }
}

struct CtxFree {
    void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};

std::optional<std::vector<uint8_t>> Run(bool encrypt, CAesCore::Mode mode, CAesCore::Padding padding,
                                        std::span<const uint8_t> key, std::span<const uint8_t> iv,
                                        std::span<const uint8_t> data) noexcept {
    try {
        const EVP_CIPHER* cipher = CipherFor(mode, key.size());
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
        std::unique_ptr<EVP_CIPHER_CTX, CtxFree> ctx(EVP_CIPHER_CTX_new());
        std::vector<uint8_t> out(input.size() + BLOCK);
        int written = 0;
        int last = 0;
        const bool ok =
            ctx &&
            EVP_CipherInit_ex(ctx.get(), cipher, nullptr, key.data(),
                              mode == CAesCore::Mode::CBC ? iv.data() : nullptr, encrypt ? 1 : 0) == 1 &&
            EVP_CIPHER_CTX_set_padding(ctx.get(), zeros ? 0 : 1) == 1 &&
            EVP_CipherUpdate(ctx.get(), out.data(), &written, input.data(), int(input.size())) == 1 &&
            EVP_CipherFinal_ex(ctx.get(), out.data() + written, &last) == 1;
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
    if (!bytes.empty()) {
        OPENSSL_cleanse(bytes.data(), bytes.size());
    }
}

} // namespace G_UTIL

#endif // __EMSCRIPTEN__
