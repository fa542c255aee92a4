/*
 * Ties the type names found in scene files to the C++ classes that implement them. The strings are
 * part of the file format, so renaming one here breaks the scenes that use it.
 */
#include "engine/ui/BuiltinComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Anchor.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollBar.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace engine {

void RegisterBuiltinComponents() {
    auto& r = ComponentRegistry::Get();
    r.Register<Image>("Image");
    r.Register<SpriteRenderer>("SpriteRenderer");
    r.Register<Text>("Text");
    r.Register<Button>("Button");
    r.Register<Toggle>("Toggle");
    r.Register<InputField>("InputField");
    r.Register<ScrollBar>("ScrollBar");
    // Slider has no include of its own; its declaration arrives through another header.
    r.Register<Slider>("Slider");
    r.Register<CanvasScaler>("CanvasScaler");
    r.Register<Anchor>("Anchor");
    r.Register<AudioSource>("AudioSource");
}

} // namespace engine
