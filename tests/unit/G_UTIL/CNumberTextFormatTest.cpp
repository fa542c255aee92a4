// The browser build's float formatting (no floating-point to_chars there) against std::to_chars on the
// desktop: the same text for the game's number cases and for random floats of every magnitude.
#include <gtest/gtest.h>

// std::to_chars for floats is the desktop's oracle; the browser's libc++ has none.
#ifndef __EMSCRIPTEN__
#include <charconv>
#include <cstring>
#include <random>

#include "G_UTIL/CByteUtil.h"
#include "G_UTIL/CNumberText.h"

namespace G_UTIL {
namespace {

std::string ToChars(float v) {
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, end);
}

TEST(CNumberTextFormat, PortableMatchesToChars) {
    for (float v : {0.0f, -0.0f, 1.0f, 0.1f, 9999.0f, 1234.5f, -0.5f, 1e10f, 1e-10f, 123456789.0f, 1e7f,
                    100.0f, 3.4028235e38f, 1.17549435e-38f, 1e-45f, 0.3f, 2.5e-5f, 65536.0f})
        EXPECT_EQ(CNumberText::FormatFloatPortable(v), ToChars(v)) << ToChars(v);
    std::mt19937 rng(2026);
    for (int i = 0; i < 200000; ++i) {
        const uint32_t bits = uint32_t(rng());
        float v;
        std::memcpy(&v, &bits, sizeof v);
        if (!std::isfinite(v))
            continue;
        ASSERT_EQ(CNumberText::FormatFloatPortable(v), ToChars(v));
    }
    // Whole numbers and cents, as the game shows credits and bets.
    for (int i = -20000; i <= 20000; i += 7) {
        ASSERT_EQ(CNumberText::FormatFloatPortable(float(i)), ToChars(float(i)));
        ASSERT_EQ(CNumberText::FormatFloatPortable(float(i) / 100.0f), ToChars(float(i) / 100.0f));
    }
}

} // namespace
} // namespace G_UTIL

#endif // __EMSCRIPTEN__
