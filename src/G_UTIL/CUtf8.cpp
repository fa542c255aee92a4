#include "G_UTIL/CUtf8.h"

namespace G_UTIL {

size_t CUtf8::Decode(std::span<const uint8_t> s, char32_t& cp, bool* cutShort) {
    if (cutShort)
        *cutShort = false;
    if (s.empty())
        return 0;
    const uint8_t b0 = s[0];
    size_t len;
    if (b0 < 0x80) {
        cp = b0;
        return 1;
    } else if (b0 >= 0xC2 && b0 <= 0xDF) {
        len = 2;
        cp = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        len = 3;
        cp = b0 & 0x0F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        len = 4;
        cp = b0 & 0x07;
    } else {
        return 0;
    }
    for (size_t i = 1; i < len; ++i) {
        if (i == s.size()) {
            if (cutShort)
                *cutShort = true;
            return 0;
        }
        const uint8_t b = s[i];
        // The second byte's range also rules out overlong forms, surrogates and code points past U+10FFFF.
        const uint8_t lo = i > 1 ? 0x80 : b0 == 0xE0 ? 0xA0 : b0 == 0xF0 ? 0x90 : 0x80;
        const uint8_t hi = i > 1 ? 0xBF : b0 == 0xED ? 0x9F : b0 == 0xF4 ? 0x8F : 0xBF;
        if (b < lo || b > hi)
            return 0;
        cp = (cp << 6) | (b & 0x3F);
    }
    return len;
}

void CUtf8::Append(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

} // namespace G_UTIL
