#pragma once
// The fields of one component in a scene or template file, with typed getters. Node references are paths:
// "/A/B" from the scene root, "a/b" from the component's own node. A field that is present but of the
// wrong type (a text where a number belongs, an unknown alignment) is logged with the node's path and
// the field, and the getter answers its default.
#include <string>

#include <nlohmann/json.hpp>

#include "engine/assets/Sprite.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/DrawList.h"
#include "engine/core/Math.h"

namespace engine {

class Node;
class ResourceLoader;

class ComponentFields {
public:
    ComponentFields(const nlohmann::json& fields, Node& self, ResourceLoader* resources);

    bool Has(const std::string& key) const;
    float Float(const std::string& key, float def = 0) const;
    int Int(const std::string& key, int def = 0) const;
    bool Bool(const std::string& key, bool def = false) const;
    std::string String(const std::string& key, const std::string& def = "") const;
    Color ColorValue(const std::string& key, Color def = {}) const;
    Vec2 Vec2Value(const std::string& key, Vec2 def = {}) const;
    TextAlign Align(const std::string& key, TextAlign def = TextAlign::MiddleCenter) const;
    // Null (and an error in the log) when the path names no node.
    Node* NodeRef(const std::string& key) const;
    template <class T> T* ComponentRef(const std::string& key) const;
    SpritePtr SpriteRef(const std::string& key) const;
    AudioClipPtr ClipRef(const std::string& key) const;
    const nlohmann::json& Raw() const { return mFields; }
    Node& Self() const { return mSelf; }

private:
    void Wrong(const std::string& key, const char* wants) const;

    const nlohmann::json& mFields;
    Node& mSelf;
    ResourceLoader* mResources;
};

// The error line for a scene field of the wrong type: "scene: /UICanvas/top: pos wants ..., got ...";
// the value shown is cut when long.
std::string SceneFieldError(const Node& node, const std::string& field, const char* wants,
                            const nlohmann::json& got);

// Parses "#RRGGBB", "#RRGGBBAA" or [r, g, b, a] (0..1).
bool ParseColor(const nlohmann::json& value, Color& out);

} // namespace engine

#include "engine/core/Node.h"

template <class T> T* engine::ComponentFields::ComponentRef(const std::string& key) const {
    Node* n = NodeRef(key);
    return n ? n->GetComponent<T>() : nullptr;
}
