#pragma once
// Text codecs of the library, on glibc iconv. Text at G_UTIL's interfaces is UTF-8 in std::string; this
// class turns it into code page bytes and back, and into the 16-bit characters that CStringParser counts.
// Code page numbers: 949 "CP949" (the Korean double-byte code page, from CCp949's table made with
// iconv), 65001 UTF-8, 20127 ASCII, 1200 UTF-16LE, any other n is tried as iconv's "CP<n>".
// Replacement rules, so that every output is well formed: a character the code page cannot hold
// encodes as '?'; bytes that are not valid in the code page decode as U+FFFD.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace G_UTIL {

class CCodePage {
public:
    static constexpr int CP_KOREAN = 949;
    static constexpr int CP_UTF8 = 65001;
    static constexpr int CP_ASCII = 20127;

    // nullopt when the code page is not available.
    static std::optional<std::vector<uint8_t>> Encode(std::string_view utf8, int codePage);
    static std::optional<std::string> Decode(std::span<const uint8_t> bytes, int codePage);

    // UTF-8 with every invalid sequence replaced by U+FFFD.
    static std::string SanitiseUtf8(std::span<const uint8_t> bytes);
    static std::u16string Utf8ToUtf16(std::string_view utf8);
    // Lone surrogates become U+FFFD.
    static std::string Utf16ToUtf8(std::u16string_view utf16);
};

} // namespace G_UTIL
