#include "G_UTIL/CJSONMng2.h"

#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "G_UTIL/CByteUtil.h"
#include "G_UTIL/CNumberText.h"

namespace G_UTIL {

namespace {

std::string FloatText(double value) {
    if (std::isfinite(value) && value == std::floor(value) && std::fabs(value) < 1e15) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.0f", value);
        return buf;
    }
    return nlohmann::json(value).dump();
}

template <typename T> T IntOr(std::optional<std::string> text, T defvalue) {
    return text ? CNumberText::ParseInt<T>(*text).value_or(defvalue) : defvalue;
}

} // namespace

std::optional<CJSONMng2> CJSONMng2::Create(std::string_view jsonData) noexcept {
    if (jsonData.empty()) {
        return std::nullopt;
    }
    try {
        CJSONMng2 accessor;
        if (accessor.Parse(jsonData) != 1) {
            return std::nullopt;
        }
        return accessor;
    } catch (...) {
        return std::nullopt;
    }
}

int CJSONMng2::Parse(std::string_view strJSON) noexcept {
    if (strJSON.empty()) {
        return -1;
    }
    if (strJSON.find('\0') != std::string_view::npos) {
        return 0; // JSON never holds a raw NUL, and the reader would stop at it and accept what came before
    }
    try {
        nlohmann::json root = nlohmann::json::parse(strJSON.begin(), strJSON.end(), nullptr, false);
        if (root.is_discarded()) {
            return 0;
        }
        m_JO = std::make_shared<const nlohmann::json>(std::move(root));
        return 1;
    } catch (...) {
        return 0; // out of memory while building the tree: rejected, like any text that does not parse
    }
}

CJSONMng2::Node CJSONMng2::GetNode(std::string_view key) const noexcept {
    try {
        if (!m_JO || !m_JO->is_object()) {
            return nullptr;
        }
        auto it = m_JO->find(std::string(key));
        if (it == m_JO->end()) {
            return nullptr;
        }
        return Node(m_JO, &*it); // shares ownership of the whole tree
    } catch (...) {
        return nullptr;
    }
}

std::optional<std::string> CJSONMng2::MemberText(std::string_view key) const noexcept {
    try {
        Node node = GetNode(key);
        if (!node || node->is_null()) {
            return std::nullopt;
        }
        if (node->is_string()) {
            return node->get<std::string>();
        }
        if (node->is_number_integer()) {
            return node->is_number_unsigned() ? std::to_string(node->get<uint64_t>())
                                              : std::to_string(node->get<int64_t>());
        }
        if (node->is_number_float()) {
            return FloatText(node->get<double>());
        }
        if (node->is_boolean()) {
            return node->get<bool>() ? "true" : "false";
        }
        // Objects and arrays have no text: writing one out recurses, and a reply may nest deep enough
        // to exhaust the stack.
        return std::nullopt;
    } catch (...) {
        return std::nullopt;
    }
}

std::optional<std::string> CJSONMng2::GetString(std::string_view key) const noexcept {
    std::optional<std::string> text = MemberText(key);
    if (!text || text->empty()) {
        return std::nullopt;
    }
    return text;
}

std::string CJSONMng2::GetString(std::string_view key, std::string_view defvalue) const noexcept {
    try {
        std::optional<std::string> text = GetString(key);
        return text ? *text : std::string(defvalue);
    } catch (...) {
        return {};
    }
}

bool CJSONMng2::TestString(std::string_view key, std::string_view value) const noexcept {
    std::optional<std::string> text = GetString(key);
    return text && *text == value;
}

int32_t CJSONMng2::GetInt(std::string_view key, int32_t defvalue) const noexcept {
    return IntOr<int32_t>(MemberText(key), defvalue);
}

int16_t CJSONMng2::GetShort(std::string_view key, int16_t defvalue) const noexcept {
    return IntOr<int16_t>(MemberText(key), defvalue);
}

uint8_t CJSONMng2::GetByte(std::string_view key, uint8_t defvalue) const noexcept {
    return IntOr<uint8_t>(MemberText(key), defvalue);
}

int64_t CJSONMng2::GetLong(std::string_view key, int64_t defvalue) const noexcept {
    return IntOr<int64_t>(MemberText(key), defvalue);
}

float CJSONMng2::GetFloat(std::string_view key, float defvalue) const noexcept {
    try {
        std::optional<std::string> text = MemberText(key);
        return text ? CNumberText::ParseFloat(*text).value_or(defvalue) : defvalue;
    } catch (...) {
        return defvalue;
    }
}

double CJSONMng2::GetDouble(std::string_view key, double defvalue) const noexcept {
    try {
        std::optional<std::string> text = MemberText(key);
        return text ? CNumberText::ParseDouble(*text).value_or(defvalue) : defvalue;
    } catch (...) {
        return defvalue;
    }
}

std::string CJSONMng2::GetDecimal(std::string_view key, std::string_view defvalue) const noexcept {
    try {
        std::optional<std::string> text = MemberText(key);
        std::optional<std::string> value = text ? CNumberText::ParseDecimal(*text) : std::nullopt;
        return value ? *value : std::string(defvalue);
    } catch (...) {
        return {};
    }
}

int CJSONMng2::GetResultCode() const noexcept {
    return GetInt("ret", -1);
}

std::optional<std::string> CJSONMng2::DecodeString(std::string_view key) const noexcept {
    try {
        std::optional<std::string> text = GetString(CByteUtil::ToBase64UTF8(key));
        if (!text) {
            return std::nullopt;
        }
        return CByteUtil::FromBase64UTF8(*text);
    } catch (...) {
        return std::nullopt;
    }
}

} // namespace G_UTIL
