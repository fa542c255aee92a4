#include "game/table/presentation/MYBUTTON_EVENT/CButtonDownHandler.h"

#include <exception>

#include "engine/core/Log.h"

namespace MYBUTTON_EVENT {

CButtonDownHandler* CButtonDownHandler::SetCallback(OnButtonEvent downCallback) {
    mCallback = std::move(downCallback);
    return this;
}

void CButtonDownHandler::OnPointerDown() {
    Call(true);
}
void CButtonDownHandler::OnPointerUp() {
    Call(false);
}

void CButtonDownHandler::Call(bool status) {
    if (!mCallback)
        return;
    try {
        mCallback(status);
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("pointer down handler: ") + e.what());
    } catch (...) {
        engine::Log::Error("pointer down handler failed");
    }
}

} // namespace MYBUTTON_EVENT
