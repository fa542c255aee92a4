#pragma once
// Code page 949 from a table that the build generates with glibc's iconv (tools/codepage), for the
// browser build, whose libc cannot encode CP949. The same bytes and the same replacements as
// CCodePage on iconv: an unencodable character gives '?', a stray or invalid byte of UTF-8 one '?' per
// byte and a sequence cut short at the end one '?' and the end; bytes that are no CP949 character decode
// as U+FFFD each, a lead byte cut short as one U+FFFD. Built on every platform, so the desktop tests
// compare it with iconv.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace G_UTIL {

class CCp949 {
public:
    static std::vector<uint8_t> Encode(std::string_view utf8);
    static std::string Decode(std::span<const uint8_t> bytes);
};

} // namespace G_UTIL
