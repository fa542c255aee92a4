#pragma once
// The byte twin of CStringParser: tokens over raw code page 949 bytes, with // line comments and /* */
// block comments skipped (not inside quotes). An unterminated comment ends the text.
// Number getters decode the token with code page 949 and throw CUtilException when it is not a number of
// the type or is out of range; with no token left they answer 0. Loading never throws or prints.
// A token longer than the buffer is cut to the buffer's size less one.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace G_UTIL {

class CParser {
public:
    void Clear();
    // No text left to read (a trailing comment may still hide the end until it is read).
    bool AtEnd() const { return mPos >= mSize; }

    // False for empty bytes (the parser is left as it was).
    bool FromMemory(std::span<const uint8_t> bytes);
    bool ParseFromMemory(std::span<const uint8_t> bytes);
    // The code page 949 bytes of inputData; false for an empty text.
    bool ParseFromMemory(std::string_view inputData);
    bool Load(const std::string& fileName);
    bool LoadFile(const std::string& fileName, bool b);
    // The file fileName + ".bytes" of the file system.
    bool LoadResource(const std::string& fileName);

    // From a "//": to the line end (true) or the end of the text (false).
    bool SkipComment();
    // From the opening "/": past the next "*/" (true) or to the end of the text (false).
    bool SkipComment2();

    int GetOne(std::span<uint8_t> buffer);
    int32_t GetInt(std::span<uint8_t> buffer);
    int64_t GetLong(std::span<uint8_t> buffer);
    uint32_t GetUInt(std::span<uint8_t> buffer);
    uint8_t GetByte(std::span<uint8_t> buffer);
    int16_t GetShort(std::span<uint8_t> buffer);
    uint16_t GetUShort(std::span<uint8_t> buffer);
    float GetFloat(std::span<uint8_t> buffer);
    std::optional<std::string> GetString(std::span<uint8_t> buffer);

    // Creates the temporary buffer (size <= 0: 1024) unless it exists.
    void InitTempBuff(int size);
    int32_t GetInt();
    int64_t GetLong();
    uint32_t GetUInt();
    uint8_t GetByte();
    int16_t GetShort();
    uint16_t GetUShort();
    float GetFloat();
    std::optional<std::string> GetString();

    bool Compare(std::span<const uint8_t> bt1, std::string_view str);
    bool CheckEndMark(std::optional<std::string_view> endMark1, std::optional<std::string_view> endMark2,
                      std::optional<std::string_view> endMark3);
    bool SkipFirstLine(std::optional<std::string_view> endMark);
    bool SkipFirstLine(std::optional<std::string_view> endMark1, std::optional<std::string_view> endMark2,
                       std::optional<std::string_view> endMark3);
    const std::optional<std::string>& GetLastEndMark() const { return mEndMarkString; }
    bool CheckDefaultEndMark();
    bool SkipDefaultHeader();

private:
    static constexpr int DEFAULT_TEMP_SIZE = 1024;

    uint8_t At(int64_t pos) const;
    bool CommentAt(char second) const;
    std::span<uint8_t> Temp();
    // The next token decoded to UTF-8; nullopt for no token.
    std::optional<std::string> NextText(std::span<uint8_t> buffer);
    template <typename T> T NextNumber(std::span<uint8_t> buffer, const char* typeName);

    // The text plus one zero byte, so a look at mSize after a comment is always in bounds.
    std::vector<uint8_t> mArray;
    int32_t mSize = 0;
    int32_t mPos = 0;
    std::vector<uint8_t> mTempArray;
    std::optional<std::string> mEndMarkString;
};

} // namespace G_UTIL
