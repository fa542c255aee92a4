/*
 * Turns number texts into floats, doubles or canonical decimal texts, and floats back into text.
 * Parsing has two stages: Normalise checks the shape and strips separators, then ReadReal converts
 * the result to binary, or ParseDecimal trims and counts its digits as text. A failure at either
 * stage comes back as nullopt. Nothing is kept between calls, and the preprocessor branches pick
 * different library routines for the browser build.
 */
#include "G_UTIL/CNumberText.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace G_UTIL {

namespace {

bool IsWhite(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Sign, then digits with commas, an optional fraction and (when allowed) an exponent. Returns the
// number without group separators and leading '+', or nullopt when the shape is wrong.
std::optional<std::string> Normalise(std::string_view text, bool allowExponent) {
    // Checking the shape here keeps out words such as "inf" and "nan", which from_chars and strtod
    // would otherwise accept.
    text = CNumberText::Trim(text);
    std::string out;
    size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        // A leading '+' is dropped because from_chars does not take one.
        if (text[i] == '-') {
            out += '-';
        }
        ++i;
    }
    size_t digits = 0;
    // Commas are dropped wherever a digit came before them, and group lengths are not checked:
    // "1,234.5" gives "1234.5" and "12,3" gives "123".
    for (; i < text.size() && (IsDigit(text[i]) || text[i] == ','); ++i) {
        if (text[i] != ',') {
            out += text[i];
            ++digits;
        } else if (digits == 0) {
            return std::nullopt; // a group separator needs a digit in front
        }
    }
    if (i < text.size() && text[i] == '.') {
        out += text[i++];
        for (; i < text.size() && IsDigit(text[i]); ++i) {
            out += text[i];
            ++digits;
        }
    }
    // Digits on both sides of the point count together, so ".5" and "5." pass while "." fails.
    if (digits == 0) {
        return std::nullopt;
    }
    // Without allowExponent the 'e' stays unread, and the length check at the end rejects the
    // text.
    if (allowExponent && i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        out += text[i++];
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
            out += text[i++];
        }
        size_t expDigits = 0;
        for (; i < text.size() && IsDigit(text[i]); ++i, ++expDigits) {
            out += text[i];
        }
        if (expDigits == 0) {
            return std::nullopt;
        }
    }
    if (i != text.size()) {
        return std::nullopt;
    }
    return out;
}

template <typename T> std::optional<T> ParseReal(std::string_view text) {
    std::optional<std::string> norm = Normalise(text, true);
    if (!norm) {
        return std::nullopt;
    }
    return CNumberText::ReadReal<T>(*norm);
}

} // namespace

std::string_view CNumberText::Trim(std::string_view text) {
    while (!text.empty() && IsWhite(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsWhite(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

std::optional<float> CNumberText::ParseFloat(std::string_view text) {
    return ParseReal<float>(text);
}

std::optional<double> CNumberText::ParseDouble(std::string_view text) {
    return ParseReal<double>(text);
}

// Works on the digits as text, so no binary rounding can change them.
std::optional<std::string> CNumberText::ParseDecimal(std::string_view text) {
    std::optional<std::string> norm = Normalise(text, false);
    if (!norm) {
        return std::nullopt;
    }
    std::string_view body = *norm;
    const bool negative = !body.empty() && body.front() == '-';
    if (negative) {
        body.remove_prefix(1);
    }
    const size_t dot = body.find('.');
    std::string_view whole = body.substr(0, dot);
    std::string_view fraction = dot == std::string_view::npos ? std::string_view() : body.substr(dot + 1);
    // Keeps the last digit even when it is zero, so "000" becomes "0" and not an empty text.
    while (whole.size() > 1 && whole.front() == '0') {
        whole.remove_prefix(1);
    }
    if (whole.empty()) {
        whole = "0";
    }
    // Significant digits run from the first non-zero digit to the last digit written.
    std::string all = std::string(whole) + std::string(fraction);
    // For "0.0010" the joined digits are "00010"; the first non-zero one is at index 3, so 5 - 3 =
    // 2 digits are significant.
    const size_t firstNonZero = all.find_first_not_of('0');
    const size_t significant = firstNonZero == std::string::npos ? 0 : all.size() - firstNonZero;
    if (significant > 28) {
        return std::nullopt;
    }
    // Zero loses its sign: "-0.00" becomes "0.00".
    std::string out = (negative && significant > 0) ? "-" : "";
    out += whole;
    if (!fraction.empty()) {
        out += '.';
        out += fraction;
    }
    return out;
}

template <typename T> std::optional<T> CNumberText::ReadReal(const std::string& normalised) {
    T value{};
#ifdef __EMSCRIPTEN__
    char* end = nullptr;
    errno = 0;
    if constexpr (std::is_same_v<T, float>) {
        value = std::strtof(normalised.c_str(), &end);
    } else {
        value = std::strtod(normalised.c_str(), &end);
    }
    // strtof and strtod give infinity on overflow, so the finite check is what turns "1e999" into
    // a failure.
    if (end != normalised.c_str() + normalised.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    // from_chars calls a non-zero number that rounds to zero out of range.
    if (value == 0 && normalised.find_first_of("123456789") < normalised.find_first_of("eE")) {
        return std::nullopt;
    }
#else
    const char* first = normalised.data();
    const char* last = first + normalised.size();
    auto [end, ec] = std::from_chars(first, last, value, std::chars_format::general);
    if (ec != std::errc() || end != last || !std::isfinite(value)) {
        return std::nullopt;
    }
#endif
    return value;
}

// The template body lives in this file, so other files can link only against the types
// instantiated here.
template std::optional<float> CNumberText::ReadReal<float>(const std::string&);
template std::optional<double> CNumberText::ReadReal<double>(const std::string&);

std::string CNumberText::FormatFloat(float value) {
#ifdef __EMSCRIPTEN__
    return FormatFloatPortable(value);
#else
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    return ec == std::errc() ? std::string(buf, end) : std::string();
#endif
}

std::string CNumberText::FormatFloatPortable(float value) {
    if (std::isnan(value)) {
        return std::signbit(value) ? "-nan" : "nan";
    }
    if (std::isinf(value)) {
        return value < 0 ? "-inf" : "inf";
    }
    const std::string sign = std::signbit(value) ? "-" : "";
    if (value == 0) {
        return sign + "0";
    }
    // The fewest significant digits that read back as the same float: printf's correctly rounded digits
    // at that precision are the closest such number, as to_chars picks.
    char buf[48];
    // Nine significant digits identify every float, so the loop tests 1 to 8 and otherwise leaves
    // precision at 9. For 0.1 it stops at once, since "1e-01" reads back the same.
    int precision = 1;
    for (; precision < 9; ++precision) {
        std::snprintf(buf, sizeof buf, "%.*e", precision - 1, double(std::fabs(value)));
        if (std::strtof(buf, nullptr) == std::fabs(value)) {
            break;
        }
    }
    std::snprintf(buf, sizeof buf, "%.*e", precision - 1, double(std::fabs(value)));
    // Copied because buf is used again for whole numbers below.
    const std::string sci = buf;
    const size_t e = sci.find('e');
    std::string digits = sci.substr(0, e);
    digits.erase(std::remove(digits.begin(), digits.end(), '.'), digits.end());
    while (digits.size() > 1 && digits.back() == '0') {
        digits.pop_back();
    }
    const int exponent = std::atoi(sci.c_str() + e + 1);
    std::string fixed;
    if (exponent >= 0) {
        fixed = digits;
        if (int(fixed.size()) <= exponent + 1) {
            // A whole number is written out exactly, as printf's %f does ("123456792", not "123456790").
            std::snprintf(buf, sizeof buf, "%.0f", double(std::fabs(value)));
            fixed = buf;
        } else {
            // For 1234.5 the digits are "12345" and the exponent is 3, so the point goes in at
            // index 4.
            fixed.insert(size_t(exponent + 1), ".");
        }
    } else {
        // 0.001 has exponent -3, so two zeros go between the point and its digit.
        fixed = "0." + std::string(size_t(-exponent - 1), '0') + digits;
    }
    std::string scientific = digits.substr(0, 1);
    if (digits.size() > 1) {
        scientific += "." + digits.substr(1);
    }
    char exp[16];
    std::snprintf(exp, sizeof exp, "e%c%02d", exponent < 0 ? '-' : '+', exponent < 0 ? -exponent : exponent);
    scientific += exp;
    // The sign adds the same length to both layouts, so it is left out of the comparison. 0.001
    // takes five characters either way and stays fixed, while 0.0001 becomes "1e-04" (5 against
    // 6).
    return sign + (scientific.size() < fixed.size() ? scientific : fixed);
}

} // namespace G_UTIL
