#include "engine/assets/SceneLoader.h"

#include <fstream>
#include <utility>
#include <vector>

#include "engine/assets/ComponentFields.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/ResourceLoader.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"

namespace engine {
namespace {
using Pending = std::vector<std::pair<Handle<Component>, const nlohmann::json*>>;

bool IsVec(const nlohmann::json& v, size_t minSize, size_t maxSize) {
    if (!v.is_array() || v.size() < minSize || v.size() > maxSize)
        return false;
    for (const auto& x : v)
        if (!x.is_number())
            return false;
    return true;
}

// The node's "pos", "rot" or "scale"; a value of the wrong shape is logged with the node's path.
Vec3 ReadVec3(const nlohmann::json& j, const char* key, Vec3 def, const Node& node) {
    if (!j.contains(key))
        return def;
    const auto& v = j[key];
    if (!IsVec(v, 2, 3)) {
        Log::Error(
            SceneFieldError(node, std::string("\"") + key + "\"", "[x, y] or [x, y, z] of numbers", v));
        return def;
    }
    return {v[0].get<float>(), v[1].get<float>(), v.size() == 3 ? v[2].get<float>() : def.z};
}

struct Builder {
    ResourceLoader* resources;
    Pending pending;
    std::vector<NodeTemplatePtr> keepAlive; // templates whose fields are still to be read

    Node* Build(const nlohmann::json& j, Node& parent) {
        if (!j.is_object())
            return nullptr;
        const nlohmann::json* body = &j;
        if (j.contains("template") && j["template"].is_string() && resources) {
            auto t = resources->LoadTemplate(j["template"].get<std::string>());
            if (!t) {
                Log::Error("template not found: " + j["template"].get<std::string>());
            } else {
                keepAlive.push_back(t);
                body = t.get();
            }
        }
        auto pick = [&](const char* key) -> const nlohmann::json* {
            if (j.contains(key))
                return &j[key];
            if (body->contains(key))
                return &(*body)[key];
            return nullptr;
        };
        const auto* name = pick("name");
        Node* node = parent.CreateChild(name && name->is_string() ? name->get<std::string>() : "Node");
        if (name && !name->is_string())
            Log::Error(SceneFieldError(*node, "\"name\"", "a text", *name));
        const nlohmann::json& src = j.contains("pos") || j.contains("rot") || j.contains("scale") ? j : *body;
        const bool own = &src != body;
        node->SetLocalPosition(ReadVec3(src, "pos", own ? ReadVec3(*body, "pos", {}, *node) : Vec3{}, *node));
        node->SetLocalEuler(ReadVec3(src, "rot", own ? ReadVec3(*body, "rot", {}, *node) : Vec3{}, *node));
        node->SetLocalScale(
            ReadVec3(src, "scale", own ? ReadVec3(*body, "scale", {1, 1, 1}, *node) : Vec3{1, 1, 1}, *node));
        if (const auto* size = pick("size")) {
            if (IsVec(*size, 2, 2))
                node->SetSize({(*size)[0].get<float>(), (*size)[1].get<float>()});
            else
                Log::Error(SceneFieldError(*node, "\"size\"", "[width, height] of numbers", *size));
        }
        if (const auto* active = pick("active")) {
            if (!active->is_boolean())
                Log::Error(SceneFieldError(*node, "\"active\"", "true or false", *active));
            else if (!active->get<bool>())
                node->SetActive(false);
        }
        AddComponents(*body, *node);
        if (body != &j)
            AddComponents(j, *node);
        for (const auto* owner : {body, &j}) {
            if (owner->contains("children") && (*owner)["children"].is_array())
                for (const auto& child : (*owner)["children"])
                    Build(child, *node);
            if (body == &j)
                break;
        }
        return node;
    }

    void AddComponents(const nlohmann::json& j, Node& node) {
        if (!j.contains("components") || !j["components"].is_array())
            return;
        for (const auto& c : j["components"]) {
            if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
                Log::Error("scene: " + node.GetPath() + ": a component without a type; ignored");
                continue;
            }
            const std::string type = c["type"].get<std::string>();
            Component* comp = ComponentRegistry::Get().Create(type, node);
            if (!comp) {
                Log::Error("scene: " + node.GetPath() + ": unknown component type: " + type + " (ignored)");
                continue;
            }
            pending.emplace_back(comp, &c);
        }
    }

    void Configure() {
        for (auto& [handle, fields] : pending)
            if (Component* c = handle.Get())
                c->Configure(ComponentFields(*fields, *c->GetNode(), resources));
    }
};
} // namespace

Node* SceneLoader::Instantiate(const nlohmann::json& j, Node& parent, ResourceLoader* resources) {
    Scene* scene = parent.GetScene();
    if (scene)
        scene->BeginLoading();
    Builder b{resources, {}, {}};
    Node* node = b.Build(j, parent);
    b.Configure();
    if (scene)
        scene->EndLoading();
    return node;
}

Node* SceneLoader::Instantiate(const std::string& templatePath, Node& parent, ResourceLoader& resources) {
    auto t = resources.LoadTemplate(templatePath);
    if (!t)
        return nullptr;
    return Instantiate(*t, parent, &resources);
}

bool SceneLoader::LoadScene(const std::string& path, Scene& scene, ResourceLoader& resources) {
    auto file = resources.LoadTemplate(path);
    if (!file) {
        Log::Error("scene not found: " + path);
        return false;
    }
    return LoadScene(*file, scene, resources);
}

bool SceneLoader::LoadSceneFile(const std::string& file, Scene& scene, ResourceLoader& resources) {
    std::ifstream in(file, std::ios::binary);
    auto json = nlohmann::json::parse(in, nullptr, false);
    if (!in || json.is_discarded()) {
        Log::Error("scene file missing or damaged: " + file);
        return false;
    }
    return LoadScene(json, scene, resources);
}

bool SceneLoader::LoadScene(const nlohmann::json& file, Scene& scene, ResourceLoader& resources) {
    if (!file.is_object() || !file.contains("nodes") || !file["nodes"].is_array()) {
        Log::Error("scene has no nodes");
        return false;
    }
    scene.BeginLoading();
    Builder b{&resources, {}, {}};
    for (const auto& n : file["nodes"])
        b.Build(n, *scene.GetRoot());
    b.Configure();
    scene.EndLoading();
    return true;
}

} // namespace engine
