// AES_decrypt of arbitrary text never fails except by answering none; whatever it enciphers it gives back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "G_UTIL/AES256Cipher.h"
#include "G_UTIL/CCodePage.h"

namespace {
// Takes the first input byte as the choice of key and the rest as text, which goes through three
// decrypting calls and then through an encrypt and decrypt round trip. A mismatch in the round
// trip aborts, which the fuzzer reports as a crash.
constexpr std::string_view KEYS[] = {"fuzz-key-of-thirty-two-bytes-000", "fuzz-key-24-bytes-000000",
                                     "fuzz-key-16-byte", "bad"};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::string_view key = KEYS[data[0] % 4];
    std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    (void)G_UTIL::AES256Cipher::AES_decrypt(text, key);
    (void)G_UTIL::AES256Cipher::AES_decryptECB(text, key);
    (void)G_UTIL::AES256Cipher::AES_decryptECBASC(text, key);

    std::optional<std::string> cipher = G_UTIL::AES256Cipher::AES_encrypt(text, key);
    if (cipher) {
        // Arbitrary bytes need not be valid UTF-8, so the result is compared with the sanitised
        // text, not the raw input.
        const std::string expected = G_UTIL::CCodePage::SanitiseUtf8(
            std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
        if (G_UTIL::AES256Cipher::AES_decrypt(*cipher, key) != expected) {
            std::abort();
        }
    }
    return 0;
}
