#include "G_UTIL/CJSONMng2.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Fixture.h"

using namespace G_UTIL;

// The y_ / n_ cases of JSONTestSuite (data/JSONTestSuite/README.md says where they come from).
TEST(CJSONMng2, ConformanceSuite) {
    int accepted = 0, rejected = 0;
    for (const auto& entry : std::filesystem::directory_iterator(gutil_test::DataPath("JSONTestSuite"))) {
        const std::string name = entry.path().filename().string();
        const bool mustAccept = name.rfind("y_", 0) == 0;
        if (!mustAccept && name.rfind("n_", 0) != 0) {
            continue;
        }
        const std::string text = gutil_test::ReadText(entry.path().string());
        std::optional<CJSONMng2> json = CJSONMng2::Create(text);
        EXPECT_EQ(json.has_value(), mustAccept) << name;
        if (json) {
            (void)json->GetString("a"); // reading any accepted document is safe
            (void)json->GetInt("", 0);
            ++accepted;
        } else {
            ++rejected;
        }
    }
    EXPECT_EQ(accepted, 95);
    EXPECT_EQ(rejected, 188);
}

TEST(CJSONMng2, CreateAndParse) {
    EXPECT_FALSE(CJSONMng2::Create(""));
    EXPECT_FALSE(CJSONMng2::Create("not json"));
    EXPECT_FALSE(CJSONMng2::Create("{\"a\":1} trailing"));
    EXPECT_FALSE(CJSONMng2::Create(std::string("{\"a\":1}\0{", 9))); // nothing may hide behind a NUL
    CJSONMng2 j;
    EXPECT_EQ(j.Parse(""), -1);
    EXPECT_EQ(j.Parse("{\"a\":1}"), 1);
    EXPECT_EQ(j.Parse("{"), 0);
    EXPECT_EQ(j.GetInt("a", 0), 1); // a rejected text leaves the node as it was
    j.Clear();
    EXPECT_EQ(j.GetInt("a", 9), 9);
}

TEST(CJSONMng2, ReplyMembers) {
    auto reply = CJSONMng2::Create(R"({"result":"success","ret":"7","n":12,"x":"12x","e":"","z":null,
        "f":2.5,"big":1e2,"u":18446744073709551615,"b":true,"o":{"k":"v"},"s":"-32769","l":"9223372036854775807",
        "d":"12345678901234567890.12345678","dd":"12345678901234567890.123456789"})");
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->GetString("result"), "success");
    EXPECT_TRUE(reply->TestString("result", "success"));
    EXPECT_FALSE(reply->TestString("result", "Success"));
    EXPECT_FALSE(reply->TestString("e", ""));
    EXPECT_EQ(reply->GetString("e"), std::nullopt);
    EXPECT_EQ(reply->GetString("z", "def"), "def");
    EXPECT_EQ(reply->GetString("missing", "def"), "def");
    EXPECT_EQ(reply->GetResultCode(), 7);
    EXPECT_EQ(reply->GetInt("n", 0), 12);
    EXPECT_EQ(reply->GetInt("x", -3), -3);
    EXPECT_EQ(reply->GetInt("f", -3), -3);
    EXPECT_DOUBLE_EQ(reply->GetDouble("f", 0), 2.5);
    EXPECT_EQ(reply->GetInt("big", 0), 100);
    EXPECT_EQ(reply->GetLong("u", -1), -1); // beyond 64-bit signed
    EXPECT_EQ(reply->GetString("b"), "true");
    EXPECT_EQ(reply->GetShort("s", 1), 1);
    EXPECT_EQ(reply->GetByte("n", 0), 12);
    EXPECT_EQ(reply->GetLong("l", 0), INT64_MAX);
    EXPECT_EQ(reply->GetDecimal("d", "none"), "12345678901234567890.12345678");
    EXPECT_EQ(reply->GetDecimal("dd", "none"), "none"); // 29 significant digits
    EXPECT_EQ(reply->GetDecimal("big", "none"), "100");

    CJSONMng2::Node inner = reply->GetNode("o");
    reply.reset(); // a node shares the tree
    ASSERT_TRUE(inner);
    EXPECT_EQ(CJSONMng2(inner).GetString("k"), "v");
}

TEST(CJSONMng2, NonObjectsAndResultCode) {
    EXPECT_EQ(CJSONMng2::Create("{}")->GetString("result"), std::nullopt);
    EXPECT_EQ(CJSONMng2::Create("[\"result\"]")->GetString("result"), std::nullopt);
    EXPECT_EQ(CJSONMng2::Create("\"text\"")->GetNode("x"), nullptr);
    EXPECT_EQ(CJSONMng2::Create("{}")->GetResultCode(), -1);
    EXPECT_EQ(CJSONMng2::Create("{\"ret\":0}")->GetResultCode(), 0);
    EXPECT_EQ(CJSONMng2().GetString("a", "d"), "d");
}

TEST(CJSONMng2, DeepNestingNeitherCrashesNorHasText) {
    const int depth = 200000;
    auto j = CJSONMng2::Create("{\"a\":" + std::string(depth, '[') + std::string(depth, ']') + "}");
    ASSERT_TRUE(j);
    EXPECT_EQ(j->GetString("a"), std::nullopt);
    EXPECT_NE(j->GetNode("a"), nullptr);
    EXPECT_FALSE(CJSONMng2::Create(std::string(depth, '[')));
}

TEST(CJSONMng2, DecodeString) {
    // Member name and value are Base64 of UTF-8: "name" -> "bmFtZQ==", "블랙잭" -> "67iU656Z7J6t".
    auto j = CJSONMng2::Create(R"({"bmFtZQ==":"67iU656Z7J6t","YmFk":"***","ZW1wdHk=":""})");
    ASSERT_TRUE(j);
    EXPECT_EQ(j->DecodeString("name"), "블랙잭");
    EXPECT_EQ(j->DecodeString("bad"), "");
    EXPECT_EQ(j->DecodeString("empty"), std::nullopt);
    EXPECT_EQ(j->DecodeString("missing"), std::nullopt);
}
