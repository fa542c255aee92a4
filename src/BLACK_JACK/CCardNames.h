#pragma once
// Card names as text: the print names ("S8", "HK", "D10", "CA"), separated by spaces.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace BLACK_JACK {

class CCardNames {
public:
    CCardNames() = delete;
    // The code of a print name ("S2".."HA", letter case as printed); -1 for anything else.
    static int32_t CodeOf(std::string_view name);
    // Whitespace-separated names; false with a reason at the first unknown name (nothing appended then).
    static bool Parse(std::string_view text, std::vector<int32_t>& out, std::string& error);
    // The names joined by single spaces.
    static std::string Join(const std::vector<int32_t>& cards);
};

} // namespace BLACK_JACK
