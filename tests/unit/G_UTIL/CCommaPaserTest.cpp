#include "G_UTIL/CCommaPaser.h"

#include <gtest/gtest.h>

#include "G_UTIL/CStringSplitter.h"

using namespace G_UTIL;

namespace {
std::vector<std::string> Fields(const CCommaPaser& p) {
    std::vector<std::string> out;
    for (int i = 0; i < p.GetNumArgs(); ++i) {
        out.push_back(p.GetArg(i));
    }
    return out;
}
using V = std::vector<std::string>;
} // namespace

TEST(CCommaPaser, DropsEmptyFields) {
    struct {
        const char* text;
        V fields;
    } cases[] = {{"a,,b", {"a", "b"}}, {",a,", {"a"}},          {"", {}},
                 {",,,", {}},          {"한,글", {"한", "글"}}, {"a b", {"a b"}}};
    for (const auto& c : cases) {
        CCommaPaser p;
        p.Parse(c.text);
        EXPECT_EQ(Fields(p), c.fields) << c.text;
    }
    CCommaPaser at;
    at.Parse("no at sign here", uint8_t('@'));
    EXPECT_EQ(Fields(at), V{"no at sign here"});
    CCommaPaser bytes;
    const std::vector<uint8_t> raw{'x', ',', 'y', ',', 'z'};
    bytes.Parse(raw, 3);
    EXPECT_EQ(Fields(bytes), (V{"x", "y"}));
    bytes.Parse(raw, 0);
    EXPECT_EQ(bytes.GetNumArgs(), 0);
}

TEST(CCommaPaser, NumberGetters) {
    CCommaPaser p;
    p.Parse("12x,-7,300, 5 ,40000");
    EXPECT_EQ(p.GetInt(0), 0);
    EXPECT_EQ(p.GetInt(1), -7);
    EXPECT_EQ(p.GetByte(2), 0);
    EXPECT_EQ(p.GetShort(2), 300);
    EXPECT_EQ(p.GetInt(3), 5);
    EXPECT_EQ(p.GetShort(4), 0);
    EXPECT_EQ(p.GetInt(5), 0);
    EXPECT_EQ(p.GetInt(-1), 0);
    EXPECT_EQ(p.GetArg(9), "");
}

TEST(CStringSplitter, KeepsEmptyPieces) {
    CStringSplitter s;
    EXPECT_EQ(s.GetNumArgs(), 0);
    s.Split("a,,b");
    ASSERT_EQ(s.GetNumArgs(), 3);
    EXPECT_EQ(s.GetArg(1), "");
    EXPECT_EQ(s.GetArg(2), "b");
    EXPECT_EQ(s.GetArg(5), "");
    EXPECT_EQ(s.GetInt(5), 0);
    s.Split("");
    EXPECT_EQ(s.GetNumArgs(), 1);
    s.Split(",");
    EXPECT_EQ(s.GetNumArgs(), 2);
    s.Split(std::nullopt);
    EXPECT_EQ(s.GetNumArgs(), 0);
    s.Split("-32768,9223372036854775807,1.25,x");
    EXPECT_EQ(s.GetShort(0), -32768);
    EXPECT_EQ(s.GetLong(1), INT64_MAX);
    EXPECT_EQ(s.GetInt(1), 0);
    EXPECT_FLOAT_EQ(s.GetFloat(2), 1.25f);
    EXPECT_FLOAT_EQ(s.GetFloat(3), 0.0f);
}
