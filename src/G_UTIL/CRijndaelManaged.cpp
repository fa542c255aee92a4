/*
 * Encrypts and decrypts in two layers. The text methods derive the key and IV, convert between
 * Base64 and bytes, and hand the work to the byte methods, which call CAesCore and turn a missing
 * result into an exception. The object holds no state, so both sides must pass the same key text
 * on every call.
 */
#include "G_UTIL/CRijndaelManaged.h"

#include <algorithm>

#include "G_UTIL/CAesCore.h"
#include "G_UTIL/CBase64.h"
#include "G_UTIL/CCodePage.h"
#include "G_UTIL/CUtilException.h"

namespace G_UTIL {

using Mode = CAesCore::Mode;
using Padding = CAesCore::Padding;

CRijndaelManaged::RijndaelManaged CRijndaelManaged::GetRijndaelManaged(std::string_view keyString) const {
    RijndaelManaged cipher;
    // Counts bytes, not characters: a 20-byte key text loses its last 4 bytes, and a 3-byte one
    // leaves 13 bytes at the zero they were initialised to.
    std::copy_n(keyString.begin(), std::min<size_t>(keyString.size(), cipher.Key.size()), cipher.Key.begin());
    cipher.IV = cipher.Key;
    return cipher;
}

std::vector<uint8_t> CRijndaelManaged::Encrypt(std::span<const uint8_t> plainBytes,
                                               const RijndaelManaged& rijndaelManaged) const {
    std::optional<std::vector<uint8_t>> out =
        CAesCore::Encrypt(Mode::CBC, Padding::PKCS7, rijndaelManaged.Key, rijndaelManaged.IV, plainBytes);
    if (!out) {
        throw CUtilException("CRijndaelManaged: encryption failed");
    }
    return *out;
}

std::vector<uint8_t> CRijndaelManaged::Decrypt(std::span<const uint8_t> encryptedData,
                                               const RijndaelManaged& rijndaelManaged) const {
    std::optional<std::vector<uint8_t>> out =
        CAesCore::Decrypt(Mode::CBC, Padding::PKCS7, rijndaelManaged.Key, rijndaelManaged.IV, encryptedData);
    if (!out) {
        throw CUtilException("CRijndaelManaged: bad cipher text or padding");
    }
    return *out;
}

std::string CRijndaelManaged::Encrypt(std::string_view plainText, std::string_view keyString) const {
    // A view of the caller's characters, not a copy, so plainText must outlive the call.
    std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(plainText.data()), plainText.size());
    return CBase64::Encode(Encrypt(bytes, GetRijndaelManaged(keyString)));
}

std::string CRijndaelManaged::Decrypt(std::string_view encryptedText, std::string_view keyString) const {
    std::optional<std::vector<uint8_t>> cipher = CBase64::Decode(encryptedText);
    if (!cipher) {
        throw CUtilException("CRijndaelManaged: text is not Base64");
    }
    std::vector<uint8_t> plain = Decrypt(*cipher, GetRijndaelManaged(keyString));
    // The text has to be built before plain is wiped.
    std::string text = CCodePage::SanitiseUtf8(plain);
    CAesCore::Wipe(plain);
    return text;
}

} // namespace G_UTIL
