#pragma once
// AES helpers (static). Keys are the UTF-8 bytes of the key text as they stand, no derivation: 32 bytes
// run AES-256, 16 or 24 bytes AES-128 / AES-192, any other length fails. Text is UTF-8; Base64 is the
// standard alphabet with '=' padding and no line breaks.
//
// The stored-value pair used by the user data store:
//   AES_encrypt(plain, key)  -> Base64 of AES-CBC(PKCS#7, IV = 16 zero bytes) of the UTF-8 bytes
//   AES_decrypt(base64, key) -> the plain text back
// Both answer std::nullopt on every failure (no or empty text, no key, key of a wrong length, not
// Base64, not whole blocks, bad padding); they never throw and never log. Pass std::nullopt (or "") for
// a missing text or key. The IV is fixed because the stored format must give the same text for the same
// value under the same key; that also means equal values are recognisable in storage.
//
// The ECB helpers (zero padding, not removed on deciphering: the text keeps trailing U+0000 characters)
// answer std::nullopt on failure. AES_encryptBin throws CUtilException on failure.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace G_UTIL {

class AES256Cipher {
public:
    static std::optional<std::string> AES_encrypt(std::optional<std::string_view> inputString,
                                                  std::optional<std::string_view> keyString) noexcept;
    static std::optional<std::string> AES_decrypt(std::optional<std::string_view> inputString,
                                                  std::optional<std::string_view> keyString) noexcept;

    // CBC, PKCS#7, zero IV; the raw cipher bytes. Throws CUtilException (e.g. for a key of a wrong length).
    static std::vector<uint8_t> AES_encryptBin(std::string_view inputString, std::string_view keyString);

    static std::optional<std::string> AES_encryptECB(std::string_view inputString,
                                                     std::string_view keyString) noexcept;
    static std::optional<std::string> AES_decryptECB(std::string_view inputString,
                                                     std::string_view keyString) noexcept;
    // As the ECB pair, but text and key go through ASCII: other characters become '?'.
    static std::optional<std::string> AES_encryptECBASC(std::string_view inputString,
                                                        std::string_view keyString) noexcept;
    static std::optional<std::string> AES_decryptECBASC(std::string_view inputString,
                                                        std::string_view keyString) noexcept;
};

} // namespace G_UTIL
