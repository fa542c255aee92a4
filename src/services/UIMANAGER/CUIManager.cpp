#include "services/UIMANAGER/CUIManager.h"

#include "services/UIMANAGER/CUILoading.h"
#include "services/UIMANAGER/CUITop.h"

namespace UIMANAGER {

CUIManager* CUIManager::mInstance = nullptr;

CUIManager& CUIManager::GetInstance() {
    if (!mInstance)
        mInstance = new CUIManager(); // kept for the life of the process
    return *mInstance;
}

void CUIManager::SetTop(CUITop* popUp) {
    mTop = CPopupEntry::Of(popUp);
}
void CUIManager::SetLoading(CUILoading* loading) {
    mLoading = CPopupEntry::Of(loading);
}
CUITop* CUIManager::GetTop() const {
    return mTop.Get<CUITop>();
}

void CUIManager::OpenMsgBox(const std::string& title, const std::string& msg) {
    mMsgBox.OpenMsg(title, msg);
}

void CUIManager::OpenSelectMsgBox(const std::string& title, const std::string& msg, OnSelectResult callback) {
    mMsgBox.OpenSelect(title, msg, std::move(callback));
}

void CUIManager::ClosePopup() {
    mInsurance.Close();
    mSetting.Close();
    mShop.Close();
    mSupport.Close();
    mStats.Close();
    mMsgBox.Close();
}

void CUIManager::OnTermClosed() {
    mTermClosed.Invoke();
}

void CUIManager::ShowLoading(bool visible) {
    mLoading.Show(visible);
}
void CUIManager::OpenSetting() {
    mSetting.Open();
}
void CUIManager::OpenShop() {
    mShop.Open();
}

bool CUIManager::OpenTerm() {
    if (!mTerm.IsRegistered())
        return false;
    mTerm.Open();
    return true;
}

} // namespace UIMANAGER
