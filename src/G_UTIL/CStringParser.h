#pragma once
// Reads a text one token at a time. Tokens are separated by space, tab, CR and LF; a double-quoted passage
// is part of a token and may hold separators (the quotes are not copied, a closing quote ends the token).
// The text is held as 16-bit characters (std::u16string); strings at the interface are UTF-8.
// Typed getters answer 0 (GetString: nullopt) for no token or a token that is not a number of the type.
// A token longer than the buffer is cut to the buffer's size less one (room for the closing zero).
// Text resources come through CTextResource; nothing here throws.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace G_UTIL {

class CStringParser {
public:
    int GetSize() const { return mSize; }
    // Drops the text and the temporary buffer; the last end mark stays.
    void Clear();

    // Packaged text resource decoded with code page 949 / as UTF-8. False when missing or empty.
    // bFromResource is accepted for compatibility and ignored.
    bool LoadResource(const std::string& strName, bool bFromResource);
    bool LoadResourceUTF8(const std::string& strName, bool bFromResource);
    // False for an empty text (the parser is left as it was).
    bool ParseFromMemory(std::string_view strIn);
    // Whole file, UTF-8 or code page 949. Failures print one line to stdout and leave the parser empty.
    bool LoadFile(const std::string& strName, bool bUTF8);

    // The next token into buf (zero after it); its length, 0 for no token.
    int GetOne(std::span<char16_t> buf);
    int32_t GetInt(std::span<char16_t> buf);
    uint32_t GetUInt(std::span<char16_t> buf);
    uint8_t GetByte(std::span<char16_t> buf);
    int16_t GetShort(std::span<char16_t> buf);
    uint16_t GetUShort(std::span<char16_t> buf);
    float GetFloat(std::span<char16_t> buf);
    std::optional<std::string> GetString(std::span<char16_t> buf);

    // Creates the temporary buffer (size <= 0: 4096) unless it exists.
    void InitTempBuff(int size);
    int32_t GetInt();
    uint32_t GetUInt();
    uint8_t GetByte();
    int16_t GetShort();
    uint16_t GetUShort();
    float GetFloat();
    std::optional<std::string> GetString();

    // CByteUtil::Compare of bt1 with the code page 949 bytes of str; false for an empty str.
    bool Compare(std::span<const uint8_t> bt1, std::string_view str);
    bool CheckEndMark(std::optional<std::string_view> strEndMark1,
                      std::optional<std::string_view> strEndMark2,
                      std::optional<std::string_view> strEndMark3);
    bool SkipFirstLine(std::optional<std::string_view> strEndMark);
    bool SkipFirstLine(std::optional<std::string_view> strEndMark1,
                       std::optional<std::string_view> strEndMark2,
                       std::optional<std::string_view> strEndMark3);
    const std::optional<std::string>& GetLastEndMark() const { return mEndMark; }
    // Reads a token into the last end mark; true for "end", "End" or "END".
    bool CheckDefaultEndMark();
    bool SkipDefaultHeader();

private:
    static constexpr int DEFAULT_TEMP_SIZE = 4096;

    std::span<char16_t> Temp();
    std::string TokenText(std::span<char16_t> buf);

    std::u16string mArray;
    int32_t mSize = 0;
    int32_t mPos = 0;
    std::vector<char16_t> mtemp;
    std::optional<std::string> mEndMark;
};

} // namespace G_UTIL
