#pragma once
// Relays the pointer entering (true) and leaving (false) its node to one callback. An error thrown by the
// callback is caught and dropped here, so a faulty handler cannot break the frame's input delivery.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Input.h"

namespace MYBUTTON_EVENT {

using OnButtonEvent = std::function<void(bool status)>;

class CButtonOverHandler : public engine::Component, public engine::PointerTarget {
public:
    CButtonOverHandler* SetCallback(OnButtonEvent downCallback);
    void OnPointerEnter() override;
    void OnPointerExit() override;

private:
    void Call(bool status);
    OnButtonEvent mCallback;
};

} // namespace MYBUTTON_EVENT
