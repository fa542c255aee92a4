#include "engine/assets/ComponentRegistry.h"

#include "engine/audio/AudioSource.h"
#include "engine/script/ClickCounter.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollBar.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace engine {

ComponentRegistry& ComponentRegistry::Get() {
    static ComponentRegistry registry;
    return registry;
}

ComponentRegistry::ComponentRegistry() {
    Register<Image>("Image");
    Register<SpriteRenderer>("SpriteRenderer");
    Register<Text>("Text");
    Register<Button>("Button");
    Register<Toggle>("Toggle");
    Register<InputField>("InputField");
    Register<ScrollBar>("ScrollBar");
    Register<Slider>("Slider");
    Register<CanvasScaler>("CanvasScaler");
    Register<AudioSource>("AudioSource");
#ifdef TABLORA_TESTING
    Register<ClickCounter>("ClickCounter");
#endif
}

Component* ComponentRegistry::Create(const std::string& type, Node& node) const {
    auto it = mFactories.find(type);
    return it == mFactories.end() ? nullptr : it->second(node);
}

} // namespace engine
