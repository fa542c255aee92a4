#pragma once
// Relays the pointer going down (true) and up (false) on its node to one callback. An error thrown by the
// callback is caught and dropped here.
#include "engine/core/Component.h"
#include "engine/core/Input.h"
#include "game/table/presentation/MYBUTTON_EVENT/CButtonOverHandler.h"

namespace MYBUTTON_EVENT {

class CButtonDownHandler : public engine::Component, public engine::PointerTarget {
public:
    CButtonDownHandler* SetCallback(OnButtonEvent downCallback);
    void OnPointerDown() override;
    void OnPointerUp() override;

private:
    void Call(bool status);
    OnButtonEvent mCallback;
};

} // namespace MYBUTTON_EVENT
