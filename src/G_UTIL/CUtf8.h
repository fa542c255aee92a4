#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace G_UTIL {

// The UTF-8 primitives both code-page converters build on, so they agree on what is well formed.
struct CUtf8 {
    // The sequence at the start of s: its length with its code point in cp when well formed (no
    // overlong forms, surrogates or code points past U+10FFFF), else 0. cutShort, when given, tells
    // whether s ends inside a sequence that was well formed so far.
    static size_t Decode(std::span<const uint8_t> s, char32_t& cp, bool* cutShort = nullptr);
    static void Append(std::string& out, char32_t cp);
};

} // namespace G_UTIL
