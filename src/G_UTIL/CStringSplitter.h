#pragma once
// Splits a UTF-8 text at commas and keeps empty pieces: n commas give n + 1 pieces, the empty text one
// empty piece, no text (nullopt) none. Getters answer "" / 0 for an index out of range or a piece that
// is not a number of the type. Nothing throws.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace G_UTIL {

class CStringSplitter {
public:
    void Split(std::optional<std::string_view> strIn);

    int GetNumArgs() const;
    std::string GetArg(int i) const;
    int16_t GetShort(int i) const;
    int32_t GetInt(int i) const;
    int64_t GetLong(int i) const;
    float GetFloat(int i) const;

private:
    std::optional<std::vector<std::string>> mSplitStringArray;
};

} // namespace G_UTIL
