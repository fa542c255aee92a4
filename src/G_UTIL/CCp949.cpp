#include "G_UTIL/CCp949.h"

#include <algorithm>
#include <utility>

namespace G_UTIL {

namespace {

struct Cp949Pair {
    uint16_t bytes;
    char32_t codePoint;
};

#include "Cp949Table.inc"

struct ByCodePoint {
    std::vector<Cp949Pair> pairs;
    ByCodePoint() : pairs(std::begin(kCp949Pairs), std::end(kCp949Pairs)) {
        std::sort(pairs.begin(), pairs.end(),
                  [](const Cp949Pair& a, const Cp949Pair& b) { return a.codePoint < b.codePoint; });
    }
};

const std::vector<Cp949Pair>& EncodeTable() {
    static const ByCodePoint table;
    return table.pairs;
}

void AppendUtf8(std::string& out, char32_t cp) {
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

// The UTF-8 sequence at the start of s: its length and code point when well formed; 0 when it is not;
// and whether it is the start of a well-formed sequence that the end of the text cuts short.
size_t Utf8Sequence(std::string_view s, char32_t& cp, bool& cutShort) {
    cutShort = false;
    const auto b0 = uint8_t(s[0]);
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
            cutShort = true;
            return 0;
        }
        const auto b = uint8_t(s[i]);
        // The second byte's range also rules out overlong forms, surrogates and code points past U+10FFFF.
        const uint8_t lo = i > 1 ? 0x80 : b0 == 0xE0 ? 0xA0 : b0 == 0xF0 ? 0x90 : 0x80;
        const uint8_t hi = i > 1 ? 0xBF : b0 == 0xED ? 0x9F : b0 == 0xF4 ? 0x8F : 0xBF;
        if (b < lo || b > hi)
            return 0;
        cp = (cp << 6) | (b & 0x3F);
    }
    return len;
}

} // namespace

std::vector<uint8_t> CCp949::Encode(std::string_view utf8) {
    const auto& table = EncodeTable();
    std::vector<uint8_t> out;
    out.reserve(utf8.size());
    size_t i = 0;
    while (i < utf8.size()) {
        char32_t cp = 0;
        bool cutShort = false;
        const size_t len = Utf8Sequence(utf8.substr(i), cp, cutShort);
        if (len == 0) {
            out.push_back('?');
            if (cutShort)
                break;
            ++i;
            continue;
        }
        i += len;
        if (cp < 0x80) {
            out.push_back(uint8_t(cp));
            continue;
        }
        if (std::binary_search(std::begin(kCp949Dropped), std::end(kCp949Dropped), cp))
            continue;
        const auto it = std::lower_bound(table.begin(), table.end(), cp,
                                         [](const Cp949Pair& p, char32_t c) { return p.codePoint < c; });
        if (it == table.end() || it->codePoint != cp) {
            out.push_back('?');
        } else {
            out.push_back(uint8_t(it->bytes >> 8));
            out.push_back(uint8_t(it->bytes & 0xFF));
        }
    }
    return out;
}

std::string CCp949::Decode(std::span<const uint8_t> bytes) {
    static constexpr char REPLACEMENT[] = "\xEF\xBF\xBD";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (size_t i = 0; i < bytes.size();) {
        const uint8_t b = bytes[i];
        if (b < 0x80) {
            out += char(b);
            ++i;
            continue;
        }
        if (i + 1 < bytes.size()) {
            const uint16_t code = uint16_t(b << 8 | bytes[i + 1]);
            const auto it = std::lower_bound(std::begin(kCp949Pairs), std::end(kCp949Pairs), code,
                                             [](const Cp949Pair& p, uint16_t c) { return p.bytes < c; });
            if (it != std::end(kCp949Pairs) && it->bytes == code) {
                AppendUtf8(out, it->codePoint);
                i += 2;
                continue;
            }
        }
        out += REPLACEMENT; // one per byte that starts no character; the trail byte is read again
        ++i;
    }
    return out;
}

} // namespace G_UTIL
