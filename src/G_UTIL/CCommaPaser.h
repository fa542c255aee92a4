#pragma once
// Splits the code page 949 bytes of a text at a delimiter byte (comma by default) and drops empty fields:
// "a,,b" gives a and b, ",a," gives a. Fields come back as UTF-8 text; the number getters answer 0 for
// an index out of range or a field that is not a number of the type. Nothing throws.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace G_UTIL {

class CCommaPaser {
public:
    static constexpr uint8_t DEFAULT_SPLITTER = 44; // ','

    void Clear();
    void Parse(std::string_view strArg);
    void Parse(std::string_view strArg, uint8_t btSplitter);
    void Parse(std::span<const uint8_t> strArgs, int iLen);
    // The first iLen bytes (clamped to the array).
    void Parse(std::span<const uint8_t> strArgs, int iLen, uint8_t btSplitter);

    int GetNumArgs() const;
    // Field i, or the empty text for an index out of range.
    std::string GetArg(int i) const;
    int32_t GetInt(int i) const;
    int16_t GetShort(int i) const;
    uint8_t GetByte(int i) const;

private:
    std::optional<std::vector<std::string>> mListSplitString;
};

} // namespace G_UTIL
