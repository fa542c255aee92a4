#pragma once
// A check box: its value shows as the `graphic` node (a check mark) being active.
#include "engine/core/Object.h"
#include "engine/ui/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Node;

class Toggle : public Selectable {
public:
    bool IsOn() const { return mIsOn; }
    // Changes the value and tells the listeners when it changed.
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);
    ListenerId AddValueChangedListener(std::function<void(bool)> listener) {
        return mOnValueChanged.Add(std::move(listener));
    }
    bool RemoveValueChangedListener(ListenerId id) { return mOnValueChanged.Remove(id); }
    void SetGraphic(Node* checkmark);

    void Awake() override;
    void OnPointerClick() override;
    void Configure(const ComponentFields& f) override;

private:
    void ShowGraphic();
    bool mIsOn = false;
    Handle<Node> mGraphic;
    Event<bool> mOnValueChanged;
};

} // namespace engine
