#pragma once
// The registry through which the game reaches its popups: each popup registers itself when it is created
// (SetShop(this), ...) and unregisters when destroyed (SetShop(nullptr)); callers ask the registry for it,
// so no part holds a scene reference to another. A registered popup counts only while its component still
// exists in the scene. Also the cross-cutting popup actions: message box, yes/no question, close all,
// terms closed, loading indicator.
//
// The setters are templates over the popup's own type so that the registry needs none of the popups'
// headers; each checks at compile time that the popup offers what the registry asks of it (Popup,
// OpenablePopup, MessageBox). The getters default to the popup classes, are instantiated where the caller
// includes them, and answer null when the registered popup is not of the asked type.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/ui/Event.h"
#include "services/UIMANAGER/CPopupEntry.h"

class CInsurancePop;
class CUISetting;
class CUITerm;
class CUIShop;
class CUISupport;
class CUIStats;
class CUITables;
class CUIMsgBox;

namespace UIMANAGER {

class CUITop;
class CUILoading;

class CUIManager {
public:
    using OnSelectResult = CPopupEntry::OnSelectResult;

    static CUIManager& GetInstance();

    // The registry belongs to one owner at a time (main's, a test's), made fresh with it; outside any
    // owner GetInstance makes one that lives as long as the process.
    class Owner {
    public:
        Owner();
        ~Owner();
        Owner(const Owner&) = delete;
        Owner& operator=(const Owner&) = delete;

    private:
        CUIManager* mPrevious;
        CUIManager* mManager;
    };

    template <Popup T> void SetInsurance(T* popUp) { mInsurance = CPopupEntry::Of(popUp); }
    template <OpenablePopup T> void SetSetting(T* popUp) { mSetting = CPopupEntry::Of(popUp); }
    template <OpenablePopup T> void SetTerm(T* popUp) { mTerm = CPopupEntry::Of(popUp); }
    template <OpenablePopup T> void SetShop(T* popUp) { mShop = CPopupEntry::Of(popUp); }
    template <Popup T> void SetSupport(T* popUp) { mSupport = CPopupEntry::Of(popUp); }
    template <OpenablePopup T> void SetStats(T* popUp) { mStats = CPopupEntry::Of(popUp); }
    template <OpenablePopup T> void SetTables(T* popUp) { mTables = CPopupEntry::Of(popUp); }
    template <MessageBox T> void SetMsgBox(T* msgBox) { mMsgBox = CPopupEntry::Of(msgBox); }
    void SetInsurance(std::nullptr_t) { mInsurance = {}; }
    void SetSetting(std::nullptr_t) { mSetting = {}; }
    void SetTerm(std::nullptr_t) { mTerm = {}; }
    void SetShop(std::nullptr_t) { mShop = {}; }
    void SetSupport(std::nullptr_t) { mSupport = {}; }
    void SetStats(std::nullptr_t) { mStats = {}; }
    void SetTables(std::nullptr_t) { mTables = {}; }
    void SetMsgBox(std::nullptr_t) { mMsgBox = {}; }
    template <class T> void SetTop(T* popUp) { mTop = CPopupEntry::Of(popUp); }
    template <class T> void SetLoading(T* loading) { mLoading = CPopupEntry::Of(loading); }
    void SetTop(std::nullptr_t) { mTop = {}; }
    void SetLoading(std::nullptr_t) { mLoading = {}; }

    template <class T = CInsurancePop> T* GetInsurance() const { return mInsurance.Get<T>(); }
    template <class T = CUISetting> T* GetSetting() const { return mSetting.Get<T>(); }
    template <class T = CUITerm> T* GetTerm() const { return mTerm.Get<T>(); }
    template <class T = CUIShop> T* GetShop() const { return mShop.Get<T>(); }
    template <class T = CUISupport> T* GetSupport() const { return mSupport.Get<T>(); }
    template <class T = CUIStats> T* GetStats() const { return mStats.Get<T>(); }
    template <class T = CUITables> T* GetTables() const { return mTables.Get<T>(); }
    template <class T = CUIMsgBox> T* GetMsgBox() const { return mMsgBox.Get<T>(); }
    template <class T = CUITop> T* GetTop() const { return mTop.Get<T>(); }
    bool HasTerm() const { return mTerm.IsRegistered(); }

    // Each does nothing when its target is not registered (a question's callback is then never called).
    void OpenMsgBox(const std::string& title, const std::string& msg);
    void OpenSelectMsgBox(const std::string& title, const std::string& msg, OnSelectResult callback);
    // Closes the insurance popup, the settings panel, the shop, the support form, the statistics, the
    // table screen, then the message box.
    void ClosePopup();
    // Closes the one popup on top, and nothing under it, so closing one never answers another (the
    // shop opened over an insurance offer closes, the offer stays). From the top: the message box, the
    // support form, the statistics, the table screen, the shop, the settings panel (its rules first), the
    // insurance offer (declined). False when none is shown: the back key then asks to quit.
    bool CloseTopPopup();
    // The home button: closes every popup the player opened (message box, support form, statistics, table
    // screen, shop, settings) and leaves an insurance offer under them waiting; with none of those up,
    // ClosePopup (which declines a bare offer).
    void CloseToTable();
    // The terms were accepted and the dialog closed: raises TermClosed (the game manager then drops the
    // terms canvas).
    void OnTermClosed();
    engine::Event<>& TermClosed() { return mTermClosed; }
    void ShowLoading(bool visible);
    // OpenPopup of the insurance popup; false when none is registered (the answer then never comes).
    bool OpenInsurance(int64_t credit, int32_t cardNumber1, int32_t cardNumber2, const CardSprites& cardList,
                       OnInsuranceAnswer callback) const {
        return mInsurance.OpenInsurance(credit, cardNumber1, cardNumber2, cardList, std::move(callback));
    }
    // The insurance popup answered as by its Yes or No button; false when none is registered.
    bool AnswerInsurance(bool isYes) const { return mInsurance.Answer(isYes); }
    // The top bar's buttons: Open() of the settings panel / the shop.
    void OpenSetting();
    void OpenShop();
    // The table plaque's: Open() of the table screen.
    void OpenTables();
    // The terms dialog's Open(), for the game manager; false when none is registered.
    bool OpenTerm();

private:
    CUIManager() = default;

    static CUIManager* mInstance;

    CPopupEntry mInsurance;
    CPopupEntry mSetting;
    CPopupEntry mTerm;
    CPopupEntry mShop;
    CPopupEntry mSupport;
    CPopupEntry mStats;
    CPopupEntry mTables;
    CPopupEntry mTop;
    CPopupEntry mMsgBox;
    CPopupEntry mLoading;
    engine::Event<> mTermClosed;
};

} // namespace UIMANAGER
