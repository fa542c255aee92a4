// The table-driven CP949 (generated from iconv by the build) against glibc's iconv itself: every code
// point, every two-byte sequence, random texts; and broken input, where iconv is no guide.
#include <gtest/gtest.h>
#include <iconv.h>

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

// glibc's iconv from one encoding to another, for text it can convert whole (nullopt otherwise).
std::optional<std::string> Iconv(const char* to, const char* from, std::string_view in) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return std::nullopt;
    std::string out(4 * in.size() + 16, '\0');
    char* inPtr = const_cast<char*>(in.data());
    size_t inLeft = in.size();
    char* outPtr = out.data();
    size_t outLeft = out.size();
    const size_t rc = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    iconv_close(cd);
    if (rc == size_t(-1) || inLeft != 0)
        return std::nullopt;
    out.resize(out.size() - outLeft);
    return out;
}

std::vector<uint8_t> IconvEncode(std::string_view utf8) {
    const auto out = Iconv("CP949", "UTF-8", utf8);
    return out ? std::vector<uint8_t>(out->begin(), out->end()) : std::vector<uint8_t>{};
}

std::string Utf8(char32_t cp) {
    return CCodePage::Utf16ToUtf8(cp < 0x10000 ? std::u16string(1, char16_t(cp))
                                               : std::u16string{char16_t(0xD800 + ((cp - 0x10000) >> 10)),
                                                                char16_t(0xDC00 + ((cp - 0x10000) & 0x3FF))});
}

TEST(CCp949, EncodesEveryCodePointAsIconv) {
    int encodable = 0;
    for (char32_t cp = 0; cp < 0x110000; ++cp) {
        if (cp >= 0xD800 && cp <= 0xDFFF)
            continue;
        const std::string text = Utf8(cp);
        const auto iconv = Iconv("CP949", "UTF-8", text);
        const auto ours = CCp949::Encode(text);
        if (iconv && !iconv->empty()) {
            ASSERT_EQ(ours, std::vector<uint8_t>(iconv->begin(), iconv->end()))
                << "U+" << std::hex << uint32_t(cp);
            ++encodable;
        } else if (!iconv) {
            ASSERT_EQ(ours, std::vector<uint8_t>{'?'}) << "U+" << std::hex << uint32_t(cp);
        } else {
            ASSERT_TRUE(ours.empty()) << "U+" << std::hex << uint32_t(cp); // iconv drops it silently
        }
    }
    EXPECT_GT(encodable, 17000);
}

// Every valid sequence decodes as iconv decodes it; an invalid one gives replacements only. (Broken input
// is not compared with iconv: glibc sometimes swallows the byte after an invalid pair.)
TEST(CCp949, DecodesEveryTwoByteSequenceAsIconv) {
    const std::string replacement = "\xEF\xBF\xBD";
    int valid = 0;
    for (int lead = 0x80; lead <= 0xFF; ++lead)
        for (int trail = 0; trail <= 0xFF; ++trail) {
            const std::vector<uint8_t> bytes = {uint8_t(lead), uint8_t(trail)};
            const std::string ours = CCp949::Decode(bytes);
            const auto iconv =
                Iconv("UTF-8", "CP949", std::string_view(reinterpret_cast<const char*>(bytes.data()), 2));
            if (iconv) {
                ASSERT_EQ(ours, *iconv) << std::hex << lead << " " << trail;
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
        const auto iconv = IconvEncode(text);
        ASSERT_EQ(CCp949::Encode(text), iconv) << Hex(text);
        const std::string_view bytes(reinterpret_cast<const char*>(iconv.data()), iconv.size());
        ASSERT_EQ(CCp949::Decode(iconv), Iconv("UTF-8", "CP949", bytes).value()) << Hex(text);
    }
}

// Broken input loses nothing around it, through CCodePage as the game calls it: one '?' per bad byte of
// UTF-8 (a sequence cut short at the end: one), one U+FFFD per byte that starts no CP949 character.
TEST(CCp949, BrokenInputKeepsTheTextAroundIt) {
    const struct {
        std::string utf8;
        std::string cp949;
    } encodes[] = {
        {"\xC3", "?"},
        {"a\xFF"
         "b",
         "a?b"},
        {"a\xFC"
         "bc",
         "a?bc"}, // glibc's iconv stops here and loses "bc"
        {"a\xFD\x80"
         "b",
         "a??b"},
        {"\xED\xA0\x80"
         "x",
         "???x"},
        {"\xE0\x80\xAF", "???"},
        {"가\xE0\xA0", "\xB0\xA1?"},
    };
    for (const auto& c : encodes) {
        const auto out = CCodePage::Encode(c.utf8, CCodePage::CP_KOREAN).value();
        EXPECT_EQ(std::string(out.begin(), out.end()), c.cp949) << Hex(c.utf8);
    }
    const std::string r = "\xEF\xBF\xBD";
    const struct {
        std::vector<uint8_t> cp949;
        std::string utf8;
    } decodes[] = {
        {{0xB0, 0xA1, 0x41}, "가A"},    {{0xFF, 0x41}, r + "A"},
        {{0xC9, 0x41, 0x42}, r + "AB"}, // an invalid pair: its second byte is read again
        {{0x41, 0xB0}, "A" + r},        {{0x80}, r},
    };
    for (const auto& c : decodes)
        EXPECT_EQ(CCodePage::Decode(c.cp949, CCodePage::CP_KOREAN).value(), c.utf8);
}

} // namespace
} // namespace G_UTIL
