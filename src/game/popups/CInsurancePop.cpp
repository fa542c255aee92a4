#include "game/popups/CInsurancePop.h"

#include <cstdio>

#include "engine/core/Bind.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "frame/CUIUtil.h"
#include "services/UIMANAGER/CUIManager.h"

namespace {
// "{0:0.##}": to the nearest hundredth, trailing zeros and a trailing point dropped.
std::string TwoDecimals(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    std::string s = buf;
    while (!s.empty() && s.back() == '0')
        s.pop_back();
    if (!s.empty() && s.back() == '.')
        s.pop_back();
    return s == "-0" ? "0" : s;
}
} // namespace

void CInsurancePop::Awake() {
    UIMANAGER::CUIManager::GetInstance().SetInsurance(this);
    ShowPopup(false);
}

void CInsurancePop::OnDestroy() {
    auto& ui = UIMANAGER::CUIManager::GetInstance();
    if (ui.GetInsurance() == this)
        ui.SetInsurance(nullptr);
}

void CInsurancePop::Init() {
    engine::Node* self = GetNode();
    CUIUtil::AddButtonListener(self, "yes_btn", engine::Bind(this, &CInsurancePop::OnClickYes));
    CUIUtil::AddButtonListener(self, "no_btn", engine::Bind(this, &CInsurancePop::OnClickNo));
    mInsuranceCredit = CUIUtil::FindText(self, "Text");
    mCard1 = CUIUtil::FindImage(self, "card1");
    mCard2 = CUIUtil::FindImage(self, "card2");
}

void CInsurancePop::OpenPopup(int64_t credit, int32_t cardNumber1, int32_t cardNumber2,
                              const std::vector<engine::SpritePtr>& cardList, OnInsPopupResult callback) {
    mCallback = std::move(callback);
    if (!mInit) {
        mInit = true;
        Init();
    }
    SetCredit(credit);
    SetCard(mCard1.Get(), cardNumber1, cardList);
    SetCard(mCard2.Get(), cardNumber2, cardList);
    ShowPopup(true);
}

void CInsurancePop::SetCard(engine::Image* image, int32_t code,
                            const std::vector<engine::SpritePtr>& cardList) {
    if (code < 0 || static_cast<size_t>(code) >= cardList.size()) {
        engine::Log::Error("insurance card " + std::to_string(code) + " has no sprite");
        return;
    }
    CUIUtil::ChangeImageSprite(image, cardList[static_cast<size_t>(code)]);
}

void CInsurancePop::OnClickYes() {
    ShowPopup(false);
    Deliver(true);
}

void CInsurancePop::OnClickNo() {
    ShowPopup(false);
    Deliver(false);
}

void CInsurancePop::Close() {
    ShowPopup(false);
    Deliver(false);
}

void CInsurancePop::Deliver(bool isYes) {
    // Forgotten before the call: the answer may open the next offer.
    OnInsPopupResult callback = std::move(mCallback);
    mCallback = nullptr;
    if (callback)
        callback(isYes);
}

void CInsurancePop::SetCredit(int64_t credit) {
    if (engine::Text* t = mInsuranceCredit.Get())
        t->SetText("$" + GetCreditText(credit));
}

std::string CInsurancePop::GetCreditText(int64_t credit) {
    const double c = static_cast<double>(credit);
    if (credit > 999999999)
        return TwoDecimals(c / 1000000000.0) + "B";
    if (credit >= 1000000)
        return TwoDecimals(c / 1000000.0) + "M";
    if (credit >= 10000)
        return TwoDecimals(c / 1000.0) + "K";
    return std::to_string(credit);
}

void CInsurancePop::ShowPopup(bool isVisible) {
    CUIUtil::Show(GetNode(), isVisible);
}
