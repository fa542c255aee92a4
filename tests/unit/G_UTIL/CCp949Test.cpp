// The browser build's table-driven CP949 (generated from iconv by the build) against glibc's iconv as
// CCodePage uses it on the desktop: every code point, every two-byte sequence, and random broken input.
#include <gtest/gtest.h>

#include <random>

#include "G_UTIL/CCodePage.h"
#include "G_UTIL/CCp949.h"

namespace G_UTIL {
namespace {

std::string Hex(std::string_view text) {
    std::string out;
    for (unsigned char c : text) {
        static constexpr char digits[] = "0123456789ABCDEF";
        out += digits[c >> 4];
        out += digits[c & 15];
        out += ' ';
    }
    return out;
}

std::string Utf8(char32_t cp) {
    return CCodePage::Utf16ToUtf8(cp < 0x10000 ? std::u16string(1, char16_t(cp))
                                               : std::u16string{char16_t(0xD800 + ((cp - 0x10000) >> 10)),
                                                                char16_t(0xDC00 + ((cp - 0x10000) & 0x3FF))});
}

TEST(CCp949, EncodesEveryCodePointAsIconv) {
    // Characters are independent, so runs of 512 compare as well as one by one, and much faster.
    std::string run;
    char32_t first = 0;
    auto compare = [&] {
        ASSERT_EQ(CCp949::Encode(run), CCodePage::Encode(run, CCodePage::CP_KOREAN).value())
            << "code points from U+" << std::hex << uint32_t(first);
        run.clear();
    };
    for (char32_t cp = 0; cp < 0x110000; ++cp) {
        if (cp >= 0xD800 && cp <= 0xDFFF)
            continue;
        if (run.empty())
            first = cp;
        run += Utf8(cp);
        if ((cp & 511) == 511)
            compare();
    }
    compare();
}

// Every valid sequence decodes as iconv decodes it; an invalid one gives replacements only. (Broken input
// is not compared byte for byte: glibc sometimes consumes an invalid pair, or takes a stray 0xFC-0xFD
// lead of UTF-8 for a sequence cut short, which CCodePage's wrapper then reads differently.)
TEST(CCp949, DecodesEveryTwoByteSequenceAsIconv) {
    const std::string replacement = "\xEF\xBF\xBD";
    int valid = 0;
    for (int lead = 0x80; lead <= 0xFF; ++lead)
        for (int trail = 0; trail <= 0xFF; ++trail) {
            const std::vector<uint8_t> bytes = {uint8_t(lead), uint8_t(trail)};
            const std::string ours = CCp949::Decode(bytes);
            const std::string iconv = CCodePage::Decode(bytes, CCodePage::CP_KOREAN).value();
            if (iconv.rfind(replacement, 0) != 0) {
                ASSERT_EQ(ours, iconv) << std::hex << lead << " " << trail;
                ++valid;
            } else {
                ASSERT_EQ(ours.rfind(replacement, 0), 0u) << std::hex << lead << " " << trail;
            }
        }
    EXPECT_EQ(valid, 17048);
}

TEST(CCp949, RandomTextsAsIconv) {
    std::mt19937 rng(949);
    const std::string samples[] = {"똠방각하 ", "가나다", "abc", "€", "\xF3\xA0\x80\x81", "ㄱ", "漢字", "Ω"};
    for (int round = 0; round < 3000; ++round) {
        std::string text;
        const int parts = 1 + int(rng() % 6);
        for (int p = 0; p < parts; ++p)
            text += samples[rng() % std::size(samples)];
        const auto iconv = CCodePage::Encode(text, CCodePage::CP_KOREAN).value();
        ASSERT_EQ(CCp949::Encode(text), iconv) << Hex(text);
        ASSERT_EQ(CCp949::Decode(iconv), CCodePage::Decode(iconv, CCodePage::CP_KOREAN).value()) << Hex(text);
    }
    // Broken UTF-8 that iconv and the table both read as '?' per bad byte.
    for (const std::string bad : {"\xC3",
                                  "a\xFF"
                                  "b",
                                  "\xED\xA0\x80"
                                  "x",
                                  "\xE0\x80\xAF"})
        EXPECT_EQ(CCp949::Encode(bad), CCodePage::Encode(bad, CCodePage::CP_KOREAN).value()) << Hex(bad);
}

} // namespace
} // namespace G_UTIL
