/*
 * Gives game code short calls on nodes and controls that may be missing. Finders return null when
 * the lookup fails, and the setters, getters and fades accept that null, so a lookup can be passed
 * straight on without a check. Adding a listener to a missing control is the case that gets
 * logged. The helpers keep no state of their own; changes go straight to the node or control, and
 * fades are run by the tween manager of the graphic's scene.
 */
#include "frame/CUIUtil.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollBar.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace {
// Null can mean no parent, no child of that name, or a child without a T; callers cannot tell
// these apart.
template <class T> T* FindOn(engine::Node* parent, const std::string& name) {
    if (!parent)
        return nullptr;
    engine::Node* child = parent->Find(name);
    return child ? child->GetComponent<T>() : nullptr;
}

// Shared by the three public fades. A null graphic, or one that is in no scene, starts no tween,
// and then the callback is never called: steps that must happen regardless cannot hang on it.
void Fade(engine::Graphic* g, float target, float duration, CUIUtil::Done callback) {
    if (!g || !g->GetScene())
        return;
    auto tween = engine::TweenManager::Of(*g->GetScene()).FadeAlpha(g, target, duration);
    if (callback)
        tween.OnComplete(std::move(callback));
}
} // namespace

engine::Button* CUIUtil::FindButton(engine::Node* p, const std::string& n) {
    return FindOn<engine::Button>(p, n);
}
engine::Text* CUIUtil::FindText(engine::Node* p, const std::string& n) {
    return FindOn<engine::Text>(p, n);
}
engine::InputField* CUIUtil::FindInput(engine::Node* p, const std::string& n) {
    return FindOn<engine::InputField>(p, n);
}
engine::ScrollBar* CUIUtil::FindScrollBar(engine::Node* p, const std::string& n) {
    return FindOn<engine::ScrollBar>(p, n);
}
engine::Slider* CUIUtil::FindSlider(engine::Node* p, const std::string& n) {
    return FindOn<engine::Slider>(p, n);
}
engine::Toggle* CUIUtil::FindToggle(engine::Node* p, const std::string& n) {
    return FindOn<engine::Toggle>(p, n);
}
engine::Image* CUIUtil::FindImage(engine::Node* t, const std::string& n) {
    return FindOn<engine::Image>(t, n);
}

// A node without an Image yields null here, which the overload below ignores.
void CUIUtil::ChangeImageSprite(engine::Node* target, engine::SpritePtr sprite) {
    if (target)
        ChangeImageSprite(target->GetComponent<engine::Image>(), std::move(sprite));
}

// A null sprite is passed on to the image; only a null image is ignored.
void CUIUtil::ChangeImageSprite(engine::Image* image, engine::SpritePtr sprite) {
    if (image)
        image->SetSprite(std::move(sprite));
}

// A missing node measures 0, the same as a node of zero width.
float CUIUtil::GetUIWidth(engine::Node* t) {
    return t ? t->GetSize().x : 0.0f;
}
float CUIUtil::GetUIHeight(engine::Node* t) {
    return t ? t->GetSize().y : 0.0f;
}
void CUIUtil::SetUISize(engine::Node* t, float w, float h) {
    if (t)
        t->SetSize({w, h});
}
// Sizes are set as a pair, so the height is read back to keep it: 100 by 40 with a width of 250
// becomes 250 by 40.
void CUIUtil::SetUIWidth(engine::Node* t, float w) {
    if (t)
        t->SetSize({w, t->GetSize().y});
}
void CUIUtil::SetUIHeight(engine::Node* t, float h) {
    if (t)
        t->SetSize({t->GetSize().x, h});
}

// The returned id is what RemoveButtonListener needs later, so a caller that wants to unhook the
// listener must keep it.
engine::ListenerId CUIUtil::AddButtonListener(engine::Button* button, Listener listener) {
    if (!button) {
        engine::Log::Error("button not found");
        return 0;
    }
    return button->AddClickListener(std::move(listener));
}

engine::ListenerId CUIUtil::AddButtonListener(engine::Node* parent, const std::string& buttonName,
                                              Listener listener) {
    // An empty name skips the lookup and ends in the same log line and 0 as a button that is not
    // found.
    if (!buttonName.empty())
        if (engine::Button* b = FindButton(parent, buttonName))
            return b->AddClickListener(std::move(listener));
    engine::Log::Error("button not found");
    return 0;
}

// The listener receives a bool, unlike a button's. A missing toggle is logged and gives 0.
engine::ListenerId CUIUtil::AddToggleListener(engine::Toggle* toggle, ToggleListener listener) {
    if (!toggle) {
        engine::Log::Error("toggle not found");
        return 0;
    }
    return toggle->AddValueChangedListener(std::move(listener));
}

// A missing button is ignored without a log line, unlike when adding, so cleanup may run after a
// failed lookup.
void CUIUtil::RemoveButtonListener(engine::Button* button, engine::ListenerId listener) {
    if (button)
        button->RemoveClickListener(listener);
}

// Positions have three parts; z is read back so that placing a node in the plane leaves its depth
// alone.
void CUIUtil::SetPos(engine::Node* t, float x, float y) {
    if (t)
        t->SetLocalPosition({x, y, t->GetLocalPosition().z});
}
// Sets position and scale together, keeping the z of both.
void CUIUtil::SetPosWithScale(engine::Node* t, float x, float y, float sx, float sy) {
    if (!t)
        return;
    t->SetLocalPosition({x, y, t->GetLocalPosition().z});
    t->SetLocalScale({sx, sy, t->GetLocalScale().z});
}
void CUIUtil::SetPosX(engine::Node* t, float x) {
    if (!t)
        return;
    auto p = t->GetLocalPosition();
    p.x = x;
    t->SetLocalPosition(p);
}
void CUIUtil::SetPosY(engine::Node* t, float y) {
    if (!t)
        return;
    auto p = t->GetLocalPosition();
    p.y = y;
    t->SetLocalPosition(p);
}
// Scales x and y alike and keeps z: a scale of 1, 1, 1 set to 0.5 becomes 0.5, 0.5, 1.
void CUIUtil::SetScale(engine::Node* t, float scale) {
    if (t)
        t->SetLocalScale({scale, scale, t->GetLocalScale().z});
}
// Compares with the node's own active flag and leaves SetActive uncalled when it already matches,
// so calling this every frame with the same value changes nothing.
void CUIUtil::Show(engine::Node* t, bool visible) {
    if (t && t->IsActiveSelf() != visible)
        t->SetActive(visible);
}

// A null text stays null when converted to the base graphic, so the check in Fade covers it; the
// same holds for the two fades below.
void CUIUtil::FadeText(engine::Text* text, float target, float duration, Done cb) {
    Fade(text, target, duration, std::move(cb));
}
void CUIUtil::FadeImage(engine::Image* image, float target, float duration, Done cb) {
    Fade(image, target, duration, std::move(cb));
}
void CUIUtil::FadeSprite(engine::SpriteRenderer* s, float target, float duration, Done cb) {
    Fade(s, target, duration, std::move(cb));
}
