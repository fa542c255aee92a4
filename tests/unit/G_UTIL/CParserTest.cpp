#include "G_UTIL/CParser.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

#include "Fixture.h"
#include "G_UTIL/CUtilException.h"

using namespace G_UTIL;
using V = std::vector<std::string>;

namespace {
std::vector<std::string> Tokens(std::string_view text) {
    CParser p;
    p.ParseFromMemory(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
    std::vector<std::string> out;
    while (std::optional<std::string> t = p.GetString()) {
        out.push_back(*t);
    }
    return out;
}
} // namespace

TEST(CParser, SkipsComments) {
    struct {
        const char* text;
        V tokens;
    } cases[] = {
        {"abc // note\ndef", {"abc", "def"}},
        {"12/*x*/34", {"12", "34"}},
        {"1//x", {"1"}},
        {"1 /* 2 3", {"1"}}, // never closed: ends the text
        {"/*/ 7", {"7"}},    // slash, star, slash is a whole comment
        {"\"a // b /* c\" d", {"a // b /* c", "d"}},
        {"/*a*//*b*/ 5 //c\r\n//d\n6", {"5", "6"}}, // comments back to back
        {"a/b */c", {"a/b", "*/c"}},
        {"say \"x y\"z", {"say", "x y", "z"}},
        {"//only", {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Tokens(c.text), c.tokens) << c.text;
    }
}

TEST(CParser, NumberGettersReportParseFailures) {
    CParser p;
    ASSERT_TRUE(p.ParseFromMemory(std::string_view("12 9223372036854775807 255 -32768 2.5 12x 256 -1")));
    EXPECT_EQ(p.GetInt(), 12);
    EXPECT_EQ(p.GetLong(), INT64_MAX);
    EXPECT_EQ(p.GetByte(), 255);
    EXPECT_EQ(p.GetShort(), -32768);
    EXPECT_FLOAT_EQ(p.GetFloat(), 2.5f);
    EXPECT_THROW(p.GetInt(), CUtilException);
    EXPECT_THROW(p.GetByte(), CUtilException);
    EXPECT_THROW(p.GetUInt(), CUtilException);
    EXPECT_EQ(p.GetInt(), 0); // no token left
    EXPECT_EQ(p.GetString(), std::nullopt);
}

TEST(CParser, LoadsAndEncodes) {
    CParser p;
    EXPECT_FALSE(p.ParseFromMemory(std::string_view("")));
    EXPECT_FALSE(p.Load("/nonexistent/file"));
    ASSERT_TRUE(p.ParseFromMemory(std::string_view("블랙잭 \"딜러 칩\"")));
    EXPECT_EQ(p.GetString(), "블랙잭");
    EXPECT_EQ(p.GetString(), "딜러 칩");

    const std::filesystem::path base = std::filesystem::temp_directory_path() / "tablora_gutil_parser";
    std::ofstream(base.string() + ".bytes") << "from bytes";
    EXPECT_TRUE(p.LoadResource(base.string()));
    EXPECT_EQ(p.GetString(), "from");
    std::filesystem::remove(base.string() + ".bytes");
    EXPECT_FALSE(p.LoadResource(base.string()));
    ASSERT_TRUE(p.LoadFile(gutil_test::DataPath("cp949_text.bin"), false));
    EXPECT_EQ(p.GetString(), "블랙잭");
    EXPECT_TRUE(p.SkipFirstLine("END"));
    EXPECT_EQ(p.GetString(), std::nullopt);
}

TEST(CParser, EndMarksAndHeader) {
    CParser p;
    p.ParseFromMemory(std::string_view("version 3 // comment END\n End 1"));
    EXPECT_TRUE(p.SkipDefaultHeader());
    EXPECT_EQ(p.GetInt(), 1);
    p.ParseFromMemory(std::string_view("eND"));
    EXPECT_FALSE(p.CheckDefaultEndMark());
    EXPECT_EQ(p.GetLastEndMark(), "eND");
}
