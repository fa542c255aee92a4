#include "G_UTIL/AES256Cipher.h"

#include <array>

#include "G_UTIL/CAesCore.h"
#include "G_UTIL/CBase64.h"
#include "G_UTIL/CCodePage.h"
#include "G_UTIL/CUtilException.h"

namespace G_UTIL {

namespace {

using Mode = CAesCore::Mode;
using Padding = CAesCore::Padding;

constexpr std::array<uint8_t, 16> ZERO_IV{};

std::span<const uint8_t> Bytes(std::string_view text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

std::vector<uint8_t> AsciiBytes(std::string_view text) {
    std::vector<uint8_t> out;
    for (char16_t c : CCodePage::Utf8ToUtf16(text)) {
        if (c >= 0xDC00 && c <= 0xDFFF) {
            continue; // the low half of a pair: its character already gave one '?'
        }
        out.push_back(c < 0x80 ? uint8_t(c) : uint8_t('?'));
    }
    return out;
}

std::string AsciiText(std::span<const uint8_t> bytes) {
    std::string out;
    for (uint8_t b : bytes) {
        out += b < 0x80 ? char(b) : '?';
    }
    return out;
}

std::optional<std::string> EncryptEcb(std::span<const uint8_t> plain, std::span<const uint8_t> key) {
    std::optional<std::vector<uint8_t>> cipher = CAesCore::Encrypt(Mode::ECB, Padding::ZEROS, key, {}, plain);
    if (!cipher) {
        return std::nullopt;
    }
    return CBase64::Encode(*cipher);
}

std::optional<std::vector<uint8_t>> DecryptEcb(std::string_view base64, std::span<const uint8_t> key) {
    std::optional<std::vector<uint8_t>> cipher = CBase64::Decode(base64);
    if (!cipher) {
        return std::nullopt;
    }
    return CAesCore::Decrypt(Mode::ECB, Padding::ZEROS, key, {}, *cipher);
}

} // namespace

std::optional<std::string> AES256Cipher::AES_encrypt(std::optional<std::string_view> inputString,
                                                     std::optional<std::string_view> keyString) noexcept {
    if (!inputString || inputString->empty() || !keyString) {
        return std::nullopt;
    }
    try {
        std::optional<std::vector<uint8_t>> cipher =
            CAesCore::Encrypt(Mode::CBC, Padding::PKCS7, Bytes(*keyString), ZERO_IV, Bytes(*inputString));
        if (!cipher) {
            return std::nullopt;
        }
        return CBase64::Encode(*cipher);
    } catch (...) {
        return std::nullopt;
    }
}

std::optional<std::string> AES256Cipher::AES_decrypt(std::optional<std::string_view> inputString,
                                                     std::optional<std::string_view> keyString) noexcept {
    if (!inputString || inputString->empty() || !keyString) {
        return std::nullopt;
    }
    try {
        std::optional<std::vector<uint8_t>> cipher = CBase64::Decode(*inputString);
        if (!cipher) {
            return std::nullopt;
        }
        std::optional<std::vector<uint8_t>> plain =
            CAesCore::Decrypt(Mode::CBC, Padding::PKCS7, Bytes(*keyString), ZERO_IV, *cipher);
        if (!plain) {
            return std::nullopt;
        }
        std::string text = CCodePage::SanitiseUtf8(*plain);
        CAesCore::Wipe(*plain);
        return text;
    } catch (...) {
        return std::nullopt;
    }
}

std::vector<uint8_t> AES256Cipher::AES_encryptBin(std::string_view inputString, std::string_view keyString) {
    std::optional<std::vector<uint8_t>> cipher =
        CAesCore::Encrypt(Mode::CBC, Padding::PKCS7, Bytes(keyString), ZERO_IV, Bytes(inputString));
    if (!cipher) {
        throw CUtilException("AES_encryptBin: the key must be 16, 24 or 32 bytes");
    }
    return *cipher;
}

std::optional<std::string> AES256Cipher::AES_encryptECB(std::string_view inputString,
                                                        std::string_view keyString) noexcept {
    try {
        return EncryptEcb(Bytes(inputString), Bytes(keyString));
    } catch (...) {
        return std::nullopt;
    }
}

std::optional<std::string> AES256Cipher::AES_decryptECB(std::string_view inputString,
                                                        std::string_view keyString) noexcept {
    try {
        std::optional<std::vector<uint8_t>> plain = DecryptEcb(inputString, Bytes(keyString));
        if (!plain) {
            return std::nullopt;
        }
        return CCodePage::SanitiseUtf8(*plain);
    } catch (...) {
        return std::nullopt;
    }
}

std::optional<std::string> AES256Cipher::AES_encryptECBASC(std::string_view inputString,
                                                           std::string_view keyString) noexcept {
    try {
        return EncryptEcb(AsciiBytes(inputString), AsciiBytes(keyString));
    } catch (...) {
        return std::nullopt;
    }
}

std::optional<std::string> AES256Cipher::AES_decryptECBASC(std::string_view inputString,
                                                           std::string_view keyString) noexcept {
    try {
        std::optional<std::vector<uint8_t>> plain = DecryptEcb(inputString, AsciiBytes(keyString));
        if (!plain) {
            return std::nullopt;
        }
        return AsciiText(*plain);
    } catch (...) {
        return std::nullopt;
    }
}

} // namespace G_UTIL
