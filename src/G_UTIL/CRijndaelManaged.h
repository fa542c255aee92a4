#pragma once
// AES-128-CBC with PKCS#7 whose key and IV are both the first 16 UTF-8 bytes of a key text (cut, or filled
// with zero bytes). Key = IV is part of this format and kept for compatibility; it is weak (equal texts
// give equal cipher texts), so nothing new should store secrets with it. Every failure (bad padding,
// text that is not Base64) throws CUtilException.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace G_UTIL {

class CRijndaelManaged {
public:
    struct RijndaelManaged {
        std::array<uint8_t, 16> Key{};
        std::array<uint8_t, 16> IV{};
    };

    RijndaelManaged GetRijndaelManaged(std::string_view keyString) const;
    std::vector<uint8_t> Encrypt(std::span<const uint8_t> plainBytes,
                                 const RijndaelManaged& rijndaelManaged) const;
    std::vector<uint8_t> Decrypt(std::span<const uint8_t> encryptedData,
                                 const RijndaelManaged& rijndaelManaged) const;
    // Base64 of the cipher text of the UTF-8 bytes of plainText, and back.
    std::string Encrypt(std::string_view plainText, std::string_view keyString) const;
    std::string Decrypt(std::string_view encryptedText, std::string_view keyString) const;
};

} // namespace G_UTIL
