/*
 * Turns the JSON fields of one component into plain values, nodes, sprites and clips. The value
 * getters ask Has first, because indexing a const JSON object with a missing key is undefined. A
 * missing field gives the default silently, while one of the wrong kind goes through Wrong, which
 * has SceneFieldError build the log line. The reference getters take their path from String, so
 * they share its checks, and an empty path means no reference and is not logged.
 */
#include "engine/assets/ComponentFields.h"

#include "engine/assets/ResourceLoader.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"

#include <cstdint>
#include <set>

namespace engine {

// Keeps references, not copies: the JSON and the node must outlive this object. resources may be
// null; SpriteRef and ClipRef then answer null.
ComponentFields::ComponentFields(const nlohmann::json& fields, Node& self, ResourceLoader* resources)
    : mFields(fields), mSelf(self), mResources(resources) {}

bool ComponentFields::Has(const std::string& key) const {
    return mFields.is_object() && mFields.contains(key);
}

// Call only with a key that Has accepted, since mFields is indexed by it without a test.
void ComponentFields::Wrong(const std::string& key, const char* wants) const {
    std::string type = mFields.is_object() && mFields.contains("type") && mFields["type"].is_string()
                           ? mFields["type"].get<std::string>()
                           : std::string("component");
    Log::Error(SceneFieldError(mSelf, type + " field \"" + key + "\"", wants, mFields[key]));
}

float ComponentFields::Float(const std::string& key, float def) const {
    if (!Has(key))
        return def;
    if (mFields[key].is_number())
        return mFields[key].get<float>();
    Wrong(key, "a number");
    return def;
}
// The JSON library parses 3.0 as a float, so it is refused although its value is whole.
int ComponentFields::Int(const std::string& key, int def) const {
    if (!Has(key))
        return def;
    const auto& v = mFields[key];
    // A fraction or a number beyond int would be cut or undefined on conversion.
    if (v.is_number_integer() && v.get<int64_t>() >= INT32_MIN && v.get<int64_t>() <= INT32_MAX)
        return v.get<int>();
    Wrong(key, "a whole number");
    return def;
}
bool ComponentFields::Bool(const std::string& key, bool def) const {
    if (!Has(key))
        return def;
    if (mFields[key].is_boolean())
        return mFields[key].get<bool>();
    Wrong(key, "true or false");
    return def;
}
std::string ComponentFields::String(const std::string& key, const std::string& def) const {
    if (!Has(key))
        return def;
    if (mFields[key].is_string())
        return mFields[key].get<std::string>();
    Wrong(key, "a text");
    return def;
}
Color ComponentFields::ColorValue(const std::string& key, Color def) const {
    Color c = def;
    if (Has(key) && !ParseColor(mFields[key], c)) {
        Wrong(key, "a colour (\"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a] from 0 to 1)");
        return def;
    }
    return c;
}
Vec2 ComponentFields::Vec2Value(const std::string& key, Vec2 def) const {
    if (!Has(key))
        return def;
    const auto& v = mFields[key];
    if (v.is_array() && v.size() == 2 && v[0].is_number() && v[1].is_number())
        return {v[0].get<float>(), v[1].get<float>()};
    Wrong(key, "[x, y] of numbers");
    return def;
}

TextAlign ComponentFields::Align(const std::string& key, TextAlign def) const {
    static const std::pair<const char*, TextAlign> names[] = {
        {"upperleft", TextAlign::UpperLeft},     {"upper", TextAlign::UpperCenter},
        {"uppercenter", TextAlign::UpperCenter}, {"upperright", TextAlign::UpperRight},
        {"left", TextAlign::MiddleLeft},         {"middleleft", TextAlign::MiddleLeft},
        {"center", TextAlign::MiddleCenter},     {"middlecenter", TextAlign::MiddleCenter},
        {"right", TextAlign::MiddleRight},       {"middleright", TextAlign::MiddleRight},
        {"lowerleft", TextAlign::LowerLeft},     {"lower", TextAlign::LowerCenter},
        {"lowercenter", TextAlign::LowerCenter}, {"lowerright", TextAlign::LowerRight}};
    if (!Has(key))
        return def;
    // The match is case-sensitive: "Center" is an unknown name.
    const std::string s = String(key);
    for (const auto& [name, a] : names)
        if (s == name)
            return a;
    // String has already logged a value that is not a text, so only an unknown name is reported
    // here and one fault gives one line.
    if (mFields[key].is_string())
        Wrong(
            key,
            "an alignment (upperleft, upper, upperright, left, center, right, lowerleft, lower, lowerright)");
    return def;
}

Node* ComponentFields::NodeRef(const std::string& key) const {
    const std::string path = String(key);
    if (path.empty())
        return nullptr;
    // "." is the component's own node. A path from the root needs a scene, so on a node outside
    // any scene it stays null and is logged as not found.
    Node* found = nullptr;
    if (path == ".")
        found = &mSelf;
    else if (path.front() == '/')
        found = mSelf.GetScene() ? mSelf.GetScene()->Find(path) : nullptr;
    else
        found = mSelf.Find(path);
    if (!found)
        Log::Error("scene reference not found: " + key + " = " + path);
    return found;
}

SpritePtr ComponentFields::SpriteRef(const std::string& key) const {
    const std::string path = String(key);
    if (path.empty() || !mResources)
        return nullptr;
    auto s = mResources->LoadSprite(path);
    // Once per path: a sprite shared by many nodes (or templates made again and again) is one fault.
    static std::set<std::string> reported;
    // insert runs only after a failed load, so paths that load are never stored; its second is
    // false for a path already reported.
    if (!s && reported.insert(path).second)
        Log::Error("scene: " + mSelf.GetPath() + ": sprite not found: " + path + " (drawn as nothing)");
    return s;
}

AudioClipPtr ComponentFields::ClipRef(const std::string& key) const {
    const std::string path = String(key);
    if (path.empty() || !mResources)
        return nullptr;
    return mResources->LoadAudioClip(path);
}

std::string SceneFieldError(const Node& node, const std::string& field, const char* wants,
                            const nlohmann::json& got) {
    std::string shown = got.dump();
    if (shown.size() > 60) {
        // Cut at a character boundary: a scene's texts are UTF-8.
        size_t cut = 60;
        // Bytes of the form 10xxxxxx continue a character. If a two-byte character starts at 59,
        // byte 60 is its second half, so the cut moves back to 59 and the character is dropped
        // whole.
        while (cut > 0 && (static_cast<unsigned char>(shown[cut]) & 0xC0) == 0x80)
            --cut;
        // The right side is evaluated before the assignment, so the byte count is that of the full
        // text, not of the cut one.
        shown = shown.substr(0, cut) + "... (" + std::to_string(shown.size()) + " bytes)";
    }
    return "scene: " + node.GetPath() + ": " + field + " wants " + wants + ", got " + shown + "; ignored";
}

// Writes out only when it returns true. An array of three numbers gets alpha 1.
bool ParseColor(const nlohmann::json& v, Color& out) {
    if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
        for (const auto& x : v)
            if (!x.is_number())
                return false;
        out = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>(),
               v.size() == 4 ? v[3].get<float>() : 1.0f};
        return true;
    }
    if (v.is_string()) {
        const std::string s = v.get<std::string>();
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#')
            return false;
        unsigned long bits = 0;
        try {
            bits = std::stoul(s.substr(1), nullptr, 16);
        } catch (...) {
            return false;
        }
        // Six digits get an opaque alpha byte, so both forms unpack alike: "#FF8000" becomes
        // 0xFF8000FF, giving r 1, g 128/255 (about 0.5), b 0 and a 1.
        if (s.size() == 7)
            bits = (bits << 8) | 0xFF;
        out = {((bits >> 24) & 0xFF) / 255.0f, ((bits >> 16) & 0xFF) / 255.0f, ((bits >> 8) & 0xFF) / 255.0f,
               (bits & 0xFF) / 255.0f};
        return true;
    }
    return false;
}

} // namespace engine
