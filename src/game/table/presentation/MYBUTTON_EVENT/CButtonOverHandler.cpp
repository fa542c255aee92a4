#include "game/table/presentation/MYBUTTON_EVENT/CButtonOverHandler.h"

#include <exception>

#include "engine/core/Log.h"

namespace MYBUTTON_EVENT {

CButtonOverHandler* CButtonOverHandler::SetCallback(OnButtonEvent downCallback) {
    mCallback = std::move(downCallback);
    return this;
}

void CButtonOverHandler::OnPointerEnter() {
    Call(true);
}
void CButtonOverHandler::OnPointerExit() {
    Call(false);
}

void CButtonOverHandler::Call(bool status) {
    if (!mCallback)
        return;
    try {
        mCallback(status);
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("pointer over handler: ") + e.what());
    } catch (...) {
        engine::Log::Error("pointer over handler failed");
    }
}

} // namespace MYBUTTON_EVENT
