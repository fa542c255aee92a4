#include "G_UTIL/CCp949.h"

#include "G_UTIL/CUtf8.h"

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

} // namespace

std::vector<uint8_t> CCp949::Encode(std::string_view utf8) {
    const auto& table = EncodeTable();
    std::vector<uint8_t> out;
    out.reserve(utf8.size());
    size_t i = 0;
    while (i < utf8.size()) {
        char32_t cp = 0;
        bool cutShort = false;
        const auto rest = std::span(reinterpret_cast<const uint8_t*>(utf8.data()) + i, utf8.size() - i);
        const size_t len = CUtf8::Decode(rest, cp, &cutShort);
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
                CUtf8::Append(out, it->codePoint);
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
