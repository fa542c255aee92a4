#include "engine/assets/ComponentFields.h"

#include "engine/assets/ResourceLoader.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"

namespace engine {

ComponentFields::ComponentFields(const nlohmann::json& fields, Node& self, ResourceLoader* resources)
    : mFields(fields), mSelf(self), mResources(resources) {}

bool ComponentFields::Has(const std::string& key) const {
    return mFields.is_object() && mFields.contains(key);
}

float ComponentFields::Float(const std::string& key, float def) const {
    return Has(key) && mFields[key].is_number() ? mFields[key].get<float>() : def;
}
int ComponentFields::Int(const std::string& key, int def) const {
    return Has(key) && mFields[key].is_number() ? mFields[key].get<int>() : def;
}
bool ComponentFields::Bool(const std::string& key, bool def) const {
    return Has(key) && mFields[key].is_boolean() ? mFields[key].get<bool>() : def;
}
std::string ComponentFields::String(const std::string& key, const std::string& def) const {
    return Has(key) && mFields[key].is_string() ? mFields[key].get<std::string>() : def;
}
Color ComponentFields::ColorValue(const std::string& key, Color def) const {
    Color c = def;
    if (Has(key))
        ParseColor(mFields[key], c);
    return c;
}
Vec2 ComponentFields::Vec2Value(const std::string& key, Vec2 def) const {
    if (!Has(key))
        return def;
    const auto& v = mFields[key];
    if (v.is_array() && v.size() == 2 && v[0].is_number() && v[1].is_number())
        return {v[0].get<float>(), v[1].get<float>()};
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
    const std::string s = String(key);
    for (const auto& [name, a] : names)
        if (s == name)
            return a;
    return def;
}

Node* ComponentFields::NodeRef(const std::string& key) const {
    const std::string path = String(key);
    if (path.empty())
        return nullptr;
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
    if (!s)
        Log::Error("sprite not found: " + path);
    return s;
}

AudioClipPtr ComponentFields::ClipRef(const std::string& key) const {
    const std::string path = String(key);
    if (path.empty() || !mResources)
        return nullptr;
    return mResources->LoadAudioClip(path);
}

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
        if (s.size() == 7)
            bits = (bits << 8) | 0xFF;
        out = {((bits >> 24) & 0xFF) / 255.0f, ((bits >> 16) & 0xFF) / 255.0f, ((bits >> 8) & 0xFF) / 255.0f,
               (bits & 0xFF) / 255.0f};
        return true;
    }
    return false;
}

} // namespace engine
