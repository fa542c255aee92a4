#pragma once
// Reads the members of one JSON node (usually a reply's root object) by key as typed values with a
// default. Never throws and never fails: a missing member, JSON null, a member of the wrong kind or a text
// that does not parse gives the default. Text is UTF-8. A member's text is a string's characters or a
// number's decimal text (an integral float as an integer), a boolean's "true" / "false"; objects and
// arrays have no text (reach them with GetNode). A raw NUL byte makes a text invalid. The parser is
// nlohmann-json; nodes are shared, so a node from GetNode outlives this accessor.
#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace G_UTIL {

class CJSONMng2 {
public:
    using Node = std::shared_ptr<const nlohmann::json>;

    // nullopt for an empty text or one that is not JSON.
    static std::optional<CJSONMng2> Create(std::string_view jsonData) noexcept;

    CJSONMng2() = default;
    explicit CJSONMng2(Node node) : m_JO(std::move(node)) {}
    explicit CJSONMng2(std::string_view strJSON) { Parse(strJSON); }

    // -1 for an empty text, 1 when parsed (the root becomes the node), 0 when rejected (node unchanged).
    int Parse(std::string_view strJSON) noexcept;
    void Clear() { m_JO.reset(); }
    void SetNode(Node node) { m_JO = std::move(node); }

    // nullopt / defvalue when there is no text or it is empty.
    std::optional<std::string> GetString(std::string_view key) const noexcept;
    std::string GetString(std::string_view key, std::string_view defvalue) const noexcept;
    // True when the member's text exists, is not empty and equals value.
    bool TestString(std::string_view key, std::string_view value) const noexcept;

    int32_t GetInt(std::string_view key, int32_t defvalue) const noexcept;
    int16_t GetShort(std::string_view key, int16_t defvalue) const noexcept;
    uint8_t GetByte(std::string_view key, uint8_t defvalue) const noexcept;
    int64_t GetLong(std::string_view key, int64_t defvalue) const noexcept;
    float GetFloat(std::string_view key, float defvalue) const noexcept;
    double GetDouble(std::string_view key, double defvalue) const noexcept;
    // An exact decimal of at most 28 significant digits, as canonical text (see CNumberText::ParseDecimal).
    std::string GetDecimal(std::string_view key, std::string_view defvalue) const noexcept;
    // GetInt("ret", -1).
    int GetResultCode() const noexcept;

    // The member node itself, or null when it cannot be reached.
    Node GetNode(std::string_view key) const noexcept;
    // A member whose name and value are Base64 of UTF-8: looks up the member named Base64(key) and returns
    // its decoded value ("" when the value is not Base64); nullopt when there is no such non-empty member.
    std::optional<std::string> DecodeString(std::string_view key) const noexcept;

private:
    std::optional<std::string> MemberText(std::string_view key) const noexcept;

    Node m_JO;
};

} // namespace G_UTIL
