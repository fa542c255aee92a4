#pragma once
// Small helpers over the scene tree and the UI controls: find a control under a node by child path, hook
// button and toggle listeners (logging when the control is missing), place, scale, show and fade nodes.
// The engine's node is also its transform, so each finder takes a node.
#include <functional>
#include <string>

#include "engine/assets/Sprite.h"
#include "engine/ui/Event.h"

namespace engine {
class Node;
class Button;
class Text;
class InputField;
class ScrollBar;
class Slider;
class Toggle;
class Image;
class SpriteRenderer;
} // namespace engine

class CUIUtil {
public:
    CUIUtil() = delete;
    using Listener = std::function<void()>;
    using ToggleListener = std::function<void(bool)>;
    using Done = std::function<void()>;

    static engine::Button* FindButton(engine::Node* parent, const std::string& name);
    static engine::Text* FindText(engine::Node* parent, const std::string& name);
    static engine::InputField* FindInput(engine::Node* parent, const std::string& name);
    static engine::ScrollBar* FindScrollBar(engine::Node* parent, const std::string& name);
    static engine::Slider* FindSlider(engine::Node* parent, const std::string& name);
    static engine::Toggle* FindToggle(engine::Node* parent, const std::string& name);
    static engine::Image* FindImage(engine::Node* target, const std::string& name);

    static void ChangeImageSprite(engine::Node* target, engine::SpritePtr sprite);
    static void ChangeImageSprite(engine::Image* image, engine::SpritePtr sprite);

    static float GetUIWidth(engine::Node* target);
    static float GetUIHeight(engine::Node* target);
    static void SetUISize(engine::Node* target, float w, float h);
    static void SetUIWidth(engine::Node* target, float w);
    static void SetUIHeight(engine::Node* target, float h);

    // Return the listener's id for RemoveButtonListener; 0 when nothing was added.
    static engine::ListenerId AddButtonListener(engine::Button* button, Listener listener);
    static engine::ListenerId AddButtonListener(engine::Node* parent, const std::string& buttonName,
                                                Listener listener);
    static engine::ListenerId AddToggleListener(engine::Toggle* toggle, ToggleListener listener);
    static void RemoveButtonListener(engine::Button* button, engine::ListenerId listener);

    static void SetPos(engine::Node* target, float x, float y);
    static void SetPosWithScale(engine::Node* target, float x, float y, float sx, float sy);
    static void SetPosX(engine::Node* target, float x);
    static void SetPosY(engine::Node* target, float y);
    static void SetScale(engine::Node* target, float scale);
    static void Show(engine::Node* target, bool visible);

    static void FadeText(engine::Text* text, float target, float duration, Done callback);
    static void FadeImage(engine::Image* image, float target, float duration, Done callback);
    static void FadeSprite(engine::SpriteRenderer* sprite, float target, float duration, Done callback);
};
