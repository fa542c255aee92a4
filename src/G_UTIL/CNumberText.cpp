#include "G_UTIL/CNumberText.h"

#include <cmath>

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
    text = CNumberText::Trim(text);
    std::string out;
    size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        if (text[i] == '-') {
            out += '-';
        }
        ++i;
    }
    size_t digits = 0;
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
    if (digits == 0) {
        return std::nullopt;
    }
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
    T value{};
    const char* first = norm->data();
    const char* last = first + norm->size();
    auto [end, ec] = std::from_chars(first, last, value, std::chars_format::general);
    if (ec != std::errc() || end != last || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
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
    while (whole.size() > 1 && whole.front() == '0') {
        whole.remove_prefix(1);
    }
    if (whole.empty()) {
        whole = "0";
    }
    // Significant digits run from the first non-zero digit to the last digit written.
    std::string all = std::string(whole) + std::string(fraction);
    const size_t firstNonZero = all.find_first_not_of('0');
    const size_t significant = firstNonZero == std::string::npos ? 0 : all.size() - firstNonZero;
    if (significant > 28) {
        return std::nullopt;
    }
    std::string out = (negative && significant > 0) ? "-" : "";
    out += whole;
    if (!fraction.empty()) {
        out += '.';
        out += fraction;
    }
    return out;
}

} // namespace G_UTIL
