/*
 * Feeds short texts to a CStringParser and checks the tokens that come back. Getters, end-mark
 * checks and header skips all move one read position, so the expectations inside a test hold only
 * in the order written. The text comes from memory, from a file in the fixture folder or from a
 * resource, and resources pass through a static reader in CTextResource that a scope object swaps
 * in and puts back.
 */
#include "G_UTIL/CStringParser.h"

#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>

#include "Fixture.h"
#include "G_UTIL/CTextResource.h"

using namespace G_UTIL;

namespace {

// Stops at the first nullopt, which an empty pair of quotes also gives, so a text with "" in the
// middle would lose its remaining tokens here.
std::vector<std::string> Tokens(std::string_view text) {
    CStringParser p;
    p.ParseFromMemory(text);
    std::vector<std::string> out;
    while (std::optional<std::string> t = p.GetString()) {
        out.push_back(*t);
    }
    return out;
}

using V = std::vector<std::string>;

// Installs a reader over a fixed map of resources for one test.
class ResourceScope {
public:
    // The lambda holds its own copy of the map, so the reader stays valid after the constructor's
    // argument is gone. SetReader hands back the reader it replaces.
    explicit ResourceScope(std::map<std::string, std::vector<uint8_t>> files)
        : mPrevious(CTextResource::SetReader([files](const std::string& path) {
              auto it = files.find(path);
              return it == files.end() ? std::nullopt : std::optional(it->second);
          })) {}
    // A reader left installed would leak into later tests, and one of them counts on "kinfo"
    // having no reader to answer it.
    ~ResourceScope() { CTextResource::SetReader(mPrevious); }

private:
    CTextResource::Reader mPrevious;
};

} // namespace

TEST(CStringParser, TokenRule) {
    EXPECT_EQ(Tokens("  12\t-7\r\nabc"), (V{"12", "-7", "abc"}));
    EXPECT_EQ(Tokens("say \"hello world\" now"), (V{"say", "hello world", "now"}));
    // An opening quote inside a token continues it, while the closing quote ends it, so the e
    // starts a token of its own.
    EXPECT_EQ(Tokens("ab\"c d\"e"), (V{"abc d", "e"}));
    EXPECT_EQ(Tokens("x \"open end"), (V{"x", "open end"}));
    EXPECT_EQ(Tokens("블랙 잭"), (V{"블랙", "잭"}));
    EXPECT_EQ(Tokens(" \t\r\n "), V{});
}

TEST(CStringParser, EmptyQuotesReadAsNoTokenButMoveOn) {
    CStringParser p;
    ASSERT_TRUE(p.ParseFromMemory("\"\" next"));
    // Here nullopt does not mean the end of the text: the quotes are consumed and the next call
    // goes on behind them.
    EXPECT_EQ(p.GetString(), std::nullopt);
    EXPECT_EQ(p.GetString(), "next");
}

TEST(CStringParser, NumberGetters) {
    CStringParser p;
    // A token that fails to convert gives 0 but is still consumed, which keeps the getters below
    // in step with this list.
    p.ParseFromMemory("300 -1 12x -32768 65535 4294967295 \" 42 \" 1.5e2 1,000.5 +7 2147483648");
    EXPECT_EQ(p.GetByte(), 0);       // 300 does not fit
    EXPECT_EQ(p.GetUInt(), 0u);      // negative
    EXPECT_EQ(p.GetInt(), 0);        // not a number
    EXPECT_EQ(p.GetShort(), -32768); // the minimum itself
    EXPECT_EQ(p.GetUShort(), 65535);
    EXPECT_EQ(p.GetUInt(), 4294967295u);
    EXPECT_EQ(p.GetInt(), 42); // white space inside quotes
    EXPECT_FLOAT_EQ(p.GetFloat(), 150.0f);
    // The comma in 1,000.5 is passed over as a thousands separator.
    EXPECT_FLOAT_EQ(p.GetFloat(), 1000.5f);
    EXPECT_EQ(p.GetInt(), 7);
    EXPECT_EQ(p.GetInt(), 0); // out of range
    EXPECT_EQ(p.GetInt(), 0); // no token left
}

TEST(CStringParser, EndMarks) {
    for (const char* mark : {"END", "End", "end"}) {
        CStringParser p;
        p.ParseFromMemory(mark);
        EXPECT_TRUE(p.CheckDefaultEndMark());
        EXPECT_EQ(p.GetLastEndMark(), mark);
    }
    CStringParser p;
    p.ParseFromMemory("eNd");
    EXPECT_FALSE(p.CheckDefaultEndMark());
    EXPECT_EQ(p.GetLastEndMark(), "eNd");
    // The text is used up, so this check fails and also clears the mark remembered from the call
    // before.
    EXPECT_FALSE(p.CheckDefaultEndMark());
    EXPECT_EQ(p.GetLastEndMark(), std::nullopt);

    p.ParseFromMemory("a b");
    EXPECT_TRUE(p.CheckEndMark(std::nullopt, "x", "a"));
    EXPECT_FALSE(p.CheckEndMark(std::nullopt, std::nullopt, std::nullopt));
}

TEST(CStringParser, SkipDefaultHeader) {
    CStringParser p;
    p.ParseFromMemory("version 3 END 1 2");
    EXPECT_TRUE(p.SkipDefaultHeader());
    EXPECT_EQ(p.GetInt(), 1);
    p.ParseFromMemory("version 3 1 2");
    // With no end mark to find, the skip runs through the whole text and leaves nothing to read.
    EXPECT_FALSE(p.SkipDefaultHeader());
    EXPECT_EQ(p.GetString(), std::nullopt);
    p.ParseFromMemory("a \"\" b stop c");
    EXPECT_TRUE(p.SkipFirstLine("stop")); // an empty passage on the way does not end the skip
    EXPECT_EQ(p.GetString(), "c");
}

TEST(CStringParser, FailedLoadsKeepOrDropTheText) {
    CStringParser p;
    ASSERT_TRUE(p.ParseFromMemory("keep me"));
    // A refused load leaves both the old text and the read position alone, so reading goes on with
    // "keep" and, after the next refusal, with "me".
    EXPECT_FALSE(p.ParseFromMemory(""));
    EXPECT_EQ(p.GetString(), "keep");
    EXPECT_FALSE(p.LoadResourceUTF8("missing", false));
    EXPECT_EQ(p.GetString(), "me");

    CStringParser fresh;
    EXPECT_FALSE(fresh.LoadResourceUTF8("kinfo", false)); // no reader installed
    EXPECT_EQ(fresh.GetString(), std::nullopt);
}

TEST(CStringParser, LoadsResourcesThroughTheHook) {
    const std::vector<uint8_t> cp949 = gutil_test::ReadBytes(gutil_test::DataPath("cp949_text.bin"));
    ResourceScope scope({{"kinfo", {'"', 'k', ' ', '1', '"', ' ', 'x'}}, {"korean", cp949}, {"empty", {}}});
    CStringParser p;
    ASSERT_TRUE(p.LoadResourceUTF8("kinfo", false));
    EXPECT_EQ(p.GetString(), "k 1");
    ASSERT_TRUE(p.LoadResource("korean", true));
    EXPECT_EQ(p.GetString(), "블랙잭");
    // The reader does find this name, but a resource of zero bytes still counts as a failed load.
    EXPECT_FALSE(p.LoadResourceUTF8("empty", false));
}

TEST(CStringParser, LoadFile) {
    CStringParser p;
    testing::internal::CaptureStdout();
    EXPECT_FALSE(p.LoadFile("/nonexistent/tablora.txt", true));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "/nonexistent/tablora.txt file not found. : \n");
    EXPECT_EQ(p.GetSize(), 0);

    ASSERT_TRUE(p.LoadFile(gutil_test::DataPath("cp949_text.bin"), false));
    EXPECT_EQ(p.GetString(), "블랙잭");
    ASSERT_TRUE(p.LoadFile(gutil_test::DataPath("cp949_text.txt"), true));
    EXPECT_EQ(p.GetString(), "블랙잭");
    EXPECT_EQ(p.GetString(), "딜러");

    testing::internal::CaptureStdout();
    EXPECT_FALSE(p.LoadFile(TABLORA_TEST_DATA, true)); // a folder cannot be read
    EXPECT_NE(testing::internal::GetCapturedStdout().find("could not"), std::string::npos);
    EXPECT_EQ(p.GetString(), std::nullopt);
}

TEST(CStringParser, CallerBufferAndLongTokens) {
    CStringParser p;
    p.ParseFromMemory("abcdef gh");
    std::array<char16_t, 4> buf{};
    // Four units hold three characters and the zero. The cut-off "def" is dropped, not kept for
    // the next call, which reads "gh".
    EXPECT_EQ(p.GetOne(buf), 3); // cut to the room left for the zero
    EXPECT_EQ(std::u16string(buf.data()), u"abc");
    EXPECT_EQ(p.GetString(buf), "gh");

    p.ParseFromMemory(std::string(5000, 'z') + " next");
    // The same cut applies without a caller's buffer: 4095 characters are returned and the other
    // 905 are discarded.
    EXPECT_EQ(p.GetString()->size(), 4095u);
    EXPECT_EQ(p.GetString(), "next");
}

TEST(CStringParser, CompareEncodesWithCp949) {
    CStringParser p;
    // The two CP949 bytes of 한, then the closing zero.
    const std::vector<uint8_t> han{0xC7, 0xD1, 0};
    EXPECT_TRUE(p.Compare(han, "한"));
    EXPECT_FALSE(p.Compare(han, "하"));
    EXPECT_FALSE(p.Compare(han, ""));
}
