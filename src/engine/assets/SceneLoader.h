#pragma once
// Builds nodes from scene and template files. A node is
//   {"name": "...", "active": true, "pos": [x, y, z], "rot": [x, y, z], "scale": [x, y, z], "size": [w, h],
//    "template": "path/of/template", "components": [{"type": "Image", ...fields}], "children": [...]}
// and a scene file is {"nodes": [...]}, the children of the scene root. Every component of a build gets its
// fields after the whole build exists (so references may point anywhere in it), then Awake in order.
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

class Node;
class Scene;
class ResourceLoader;

class SceneLoader {
public:
    // Adds the scene file's nodes under the scene root. False (logged) if the file is missing or damaged.
    static bool LoadScene(const std::string& path, Scene& scene, ResourceLoader& resources);
    // The same from a file on disk (a test scene).
    static bool LoadSceneFile(const std::string& file, Scene& scene, ResourceLoader& resources);
    static bool LoadScene(const nlohmann::json& sceneFile, Scene& scene, ResourceLoader& resources);
    // Instantiates a template under parent; null if the template is missing.
    static Node* Instantiate(const std::string& templatePath, Node& parent, ResourceLoader& resources);
    static Node* Instantiate(const nlohmann::json& node, Node& parent, ResourceLoader* resources);
};

} // namespace engine
