#pragma once
// The one message box: a title, a message and either an OK button (a notice) or yes and no buttons (a
// question whose answer goes to a callback). Other parts reach it through the popup registry. Open and
// close are immediate. A second Open or OpenSelect while shown replaces the texts, the buttons and the
// callback; the earlier question is then never answered. Close answers nothing.
//
// The box draws above every other popup: shown, it moves to the end of its parent's children and, while a
// canvas drawn after its own is active (the terms dialog), under that canvas until it hides again.
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Event.h"

namespace engine {
class Text;
class Button;
class Node;
} // namespace engine

class CUIMsgBox : public engine::Component {
public:
    using OnResult = std::function<void(bool yes)>;

    void Open(const std::string& title, const std::string& msg);
    void OpenSelect(const std::string& title, const std::string& msg, OnResult callback);
    void Close();
    void OnClickOk();
    void OnClickYes();
    void OnClickNo();
    void Show(bool visible);
    void ShowOk(bool visible);
    void ShowYes(bool visible);
    void ShowNo(bool visible);

    void Awake() override;
    void OnDestroy() override;

    bool IsShown() const;
    std::string GetTitle() const;
    std::string GetMessage() const;

private:
    void SetTexts(const std::string& title, const std::string& msg);
    void Answer(bool yes);
    // The canvas after the box's own one that is active, if any (it would draw over the box).
    engine::Node* CanvasAbove() const;

    engine::Handle<engine::Text> mTitle;
    engine::Handle<engine::Text> mMsg;
    engine::Handle<engine::Button> mButtonOk;
    engine::Handle<engine::Button> mButtonYes;
    engine::Handle<engine::Button> mButtonNo;
    OnResult mCallback;
    // Where the box lives while hidden, and the canvas of the scene root it belongs to.
    engine::Handle<engine::Node> mHome;
    engine::Handle<engine::Node> mHomeCanvas;
    // The terms canvas goes at the end of the frame it closes in: the box moves home before that.
    engine::ListenerId mTermClosedListener = 0;
};
