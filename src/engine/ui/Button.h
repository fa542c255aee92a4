#pragma once
#include "engine/ui/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Button : public Selectable {
public:
    ListenerId AddClickListener(std::function<void()> listener) { return mOnClick.Add(std::move(listener)); }
    bool RemoveClickListener(ListenerId id) { return mOnClick.Remove(id); }
    size_t GetListenerCount() const { return mOnClick.Count(); }
    // What a tap does: calls the listeners when interactable.
    void OnPointerClick() override;
    // Calls the listeners whatever the interactable flag (a script or test pressing it directly).
    void Click() { mOnClick.Invoke(); }

private:
    Event<> mOnClick;
};

} // namespace engine
