#pragma once
// Component types that scene and template files may name. Each layer registers its own types: the engine's
// UI and audio through RegisterBuiltinComponents(), test-only ones from test builds, the game's at start-up.
#include <functional>
#include <map>
#include <string>

#include "engine/core/Node.h"

namespace engine {

class ComponentRegistry {
public:
    using Factory = std::function<Component*(Node&)>;

    static ComponentRegistry& Get();

    template <class T> void Register(const std::string& type) {
        mFactories[type] = [](Node& n) -> Component* { return n.AddComponent<T>(); };
    }
    void Register(const std::string& type, Factory factory) { mFactories[type] = std::move(factory); }
    bool Has(const std::string& type) const { return mFactories.count(type) != 0; }
    // Adds a component of the named type to the node; null for an unknown type.
    Component* Create(const std::string& type, Node& node) const;

private:
    ComponentRegistry();
    std::map<std::string, Factory> mFactories;
};

} // namespace engine
