#include "services/UIMANAGER/CUIManager.h"

namespace UIMANAGER {

CUIManager* CUIManager::mInstance = nullptr;

CUIManager& CUIManager::GetInstance() {
    if (!mInstance)
        mInstance = new CUIManager(); // no owner: kept for the life of the process
    return *mInstance;
}

CUIManager::Owner::Owner() : mPrevious(mInstance), mManager(new CUIManager()) {
    mInstance = mManager;
}

CUIManager::Owner::~Owner() {
    mInstance = mPrevious;
    delete mManager;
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
    mTables.Close();
    mMsgBox.Close();
}

bool CUIManager::CloseTopPopup() {
    for (const CPopupEntry* e : {&mMsgBox, &mSupport, &mStats, &mTables, &mShop, &mSetting, &mInsurance})
        if (e->IsShown()) {
            e->CloseTop();
            return true;
        }
    return false;
}

void CUIManager::CloseToTable() {
    bool closed = false;
    for (const CPopupEntry* e : {&mMsgBox, &mSupport, &mStats, &mTables, &mShop, &mSetting})
        if (e->IsShown()) {
            e->Close();
            closed = true;
        }
    if (!closed)
        ClosePopup();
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
void CUIManager::OpenTables() {
    mTables.Open();
}

bool CUIManager::OpenTerm() {
    if (!mTerm.IsRegistered())
        return false;
    mTerm.Open();
    return true;
}

} // namespace UIMANAGER
