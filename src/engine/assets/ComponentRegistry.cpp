/*
 * Creates components by type name through registered factories; the shared registry is built on
 * the first Get, so early registration finds it ready.
 */
#include "engine/assets/ComponentRegistry.h"

namespace engine {

ComponentRegistry& ComponentRegistry::Get() {
    static ComponentRegistry registry;
    return registry;
}

ComponentRegistry::ComponentRegistry() = default;

Component* ComponentRegistry::Create(const std::string& type, Node& node) const {
    auto it = mFactories.find(type);
    return it == mFactories.end() ? nullptr : it->second(node);
}

} // namespace engine
