#pragma once
// Decimal number texts as the library's getters read them (culture-invariant): optional white space
// around the number and an optional leading sign; integers take digits only, floats also a decimal
// point, an exponent and comma group separators in the integer part. Out of range fails.
#include <charconv>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace G_UTIL {

class CNumberText {
public:
    template <typename T> static std::optional<T> ParseInt(std::string_view text) {
        static_assert(std::is_integral_v<T>);
        text = Trim(text);
        bool negative = false;
        if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
            negative = text.front() == '-';
            text.remove_prefix(1);
        }
        if (text.empty() || text.front() < '0' || text.front() > '9') {
            return std::nullopt;
        }
        // Parse the magnitude unsigned so that the minimum of a signed type is reachable.
        uint64_t magnitude = 0;
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), magnitude);
        if (ec != std::errc() || end != text.data() + text.size()) {
            return std::nullopt;
        }
        if (negative) {
            if (magnitude == 0) {
                return T(0);
            }
            if constexpr (std::is_unsigned_v<T>) {
                return std::nullopt;
            } else {
                const uint64_t limit = uint64_t(-(std::numeric_limits<T>::min() + 1)) + 1;
                if (magnitude > limit) {
                    return std::nullopt;
                }
                return T(-int64_t(magnitude - 1) - 1);
            }
        }
        if (magnitude > uint64_t(std::numeric_limits<T>::max())) {
            return std::nullopt;
        }
        return T(magnitude);
    }

    static std::optional<float> ParseFloat(std::string_view text);
    static std::optional<double> ParseDouble(std::string_view text);
    // An exact base-10 number of at most 28 significant digits (no exponent), returned as its canonical
    // text: sign, integer digits without leading zeros, and the fraction digits as written ("-0012.50" ->
    // "-12.50"). C++ has no decimal type, so the text is the value.
    static std::optional<std::string> ParseDecimal(std::string_view text);

    static std::string_view Trim(std::string_view text);

    // The shortest text that reads back as the same float, laid out as std::to_chars lays it out (fixed
    // or scientific, whichever is shorter; fixed on a tie): "0.1", "1e+10", "123456790". The desktop
    // uses to_chars; the browser's libc++ has no floating-point to_chars, so it uses FormatFloatPortable,
    // which the desktop tests compare with to_chars.
    static std::string FormatFloat(float value);
    static std::string FormatFloatPortable(float value);
    // The float or double a normalised decimal text (digits, '.', exponent) denotes, correctly rounded;
    // nullopt when it overflows or underflows to zero. std::from_chars on the desktop, strtof/strtod on
    // the browser.
    template <typename T> static std::optional<T> ReadReal(const std::string& normalised);
};

} // namespace G_UTIL
