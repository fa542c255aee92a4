#include "game/popups/CUISupport.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <memory>

#include "G_UTIL/CJSONMng2.h"
#include "engine/core/Bind.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/platform/Platform.h"
#include "engine/ui/InputField.h"
#include "frame/CUIUtil.h"
#include "services/UIMANAGER/CUIManager.h"

namespace {
constexpr const char* TITLE = "Support";
constexpr const char* EMAIL_PATTERN = R"(^([\w\.\-]+)@([\w\-]+)((\.(\w){2,3})+)$)";

struct CodeDeleter {
    void operator()(pcre2_code* c) const { pcre2_code_free(c); }
};

// Compiled once. UCP makes \w Unicode-aware; DOLLAR_ENDONLY keeps '$' from accepting a final newline,
// so the whole text must be the address.
const pcre2_code* EmailPattern() {
    static const std::unique_ptr<pcre2_code, CodeDeleter> code = [] {
        int error = 0;
        PCRE2_SIZE offset = 0;
        pcre2_code* c = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(EMAIL_PATTERN), PCRE2_ZERO_TERMINATED,
                                      PCRE2_UTF | PCRE2_UCP | PCRE2_DOLLAR_ENDONLY, &error, &offset, nullptr);
        if (!c)
            engine::Log::Error("e-mail pattern does not compile (" + std::to_string(error) + ")");
        return std::unique_ptr<pcre2_code, CodeDeleter>(c);
    }();
    return code.get();
}

bool IsWhiteSpaceOnly(std::string_view s) {
    for (char c : s)
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r' && c != '\v' && c != '\f')
            return false;
    return true;
}
} // namespace

bool CUISupport::IsValidEmail(std::string_view thisEmail) {
    if (thisEmail.empty() || IsWhiteSpaceOnly(thisEmail))
        return false;
    const pcre2_code* code = EmailPattern();
    if (!code)
        return false;
    pcre2_match_data* md = pcre2_match_data_create_from_pattern(code, nullptr);
    if (!md)
        return false;
    // Invalid UTF-8 is an error result (below 0), so it is refused like any other mismatch.
    const int rc = pcre2_match(code, reinterpret_cast<PCRE2_SPTR>(thisEmail.data()), thisEmail.size(), 0, 0,
                               md, nullptr);
    pcre2_match_data_free(md);
    return rc > 0;
}

void CUISupport::Awake() {
    UIMANAGER::CUIManager::GetInstance().SetSupport(this);
    Show(false);
    engine::Node* self = GetNode();
    mEmail = CUIUtil::FindInput(self, "InputFieldEmail");
    mMsg = CUIUtil::FindInput(self, "InputFieldMsg");
    if (engine::InputField* f = mEmail.Get())
        f->SetText("");
    if (engine::InputField* f = mMsg.Get())
        f->SetText("");
    CUIUtil::AddButtonListener(self, "send_btn", engine::Bind(this, &CUISupport::OnClickSend));
    // Not named by the form's contract: a way out without sending besides the top bar's home button.
    if (self->Find("closebtn"))
        CUIUtil::AddButtonListener(self, "closebtn", engine::Bind(this, &CUISupport::Close));
}

void CUISupport::OnDestroy() {
    if (mWaitSend) {
        if (engine::HttpClient* http = engine::Platform::Http())
            http->Cancel(mRequest);
        mWaitSend = false;
        UIMANAGER::CUIManager::GetInstance().ShowLoading(false);
    }
    auto& ui = UIMANAGER::CUIManager::GetInstance();
    if (ui.GetSupport() == this)
        ui.SetSupport(nullptr);
}

void CUISupport::Open() {
    if (engine::InputField* f = mEmail.Get())
        f->SetText("");
    if (engine::InputField* f = mMsg.Get())
        f->SetText("");
    Show(true);
}

void CUISupport::Close() {
    Show(false);
}

void CUISupport::Show(bool visible) {
    CUIUtil::Show(GetNode(), visible);
}

void CUISupport::Tell(const std::string& msg) {
    UIMANAGER::CUIManager::GetInstance().OpenMsgBox(TITLE, msg);
}

void CUISupport::OnClickSend() {
    if (mWaitSend)
        return;
    const std::string from = mEmail.Get() ? mEmail->GetText() : std::string();
    const std::string msg = mMsg.Get() ? mMsg->GetText() : std::string();
    if (from.empty()) {
        Tell("Please enter a valid email format.");
        return;
    }
    if (msg.empty()) {
        Tell("Please enter a question.");
        return;
    }
    if (!IsValidEmail(from)) {
        Tell("Please enter a valid email format.");
        return;
    }
    SendEMail(from, msg);
}

void CUISupport::SendEMail(const std::string& from, const std::string& msg) {
    mWaitSend = true;
    UIMANAGER::CUIManager::GetInstance().ShowLoading(true);
    engine::Platform* platform = engine::Platform::Current();
    engine::HttpClient* http = platform ? platform->GetHttpClient() : nullptr;
    if (!http || platform->Settings().supportUrl.empty()) {
        engine::HttpResponse none;
        none.transportError = true;
        none.error = "no HTTP client for the support form";
        OnSendDone(none);
        return;
    }
    engine::HttpFormRequest request;
    request.url = platform->Settings().supportUrl;
    request.fields = {{"from", from}, {"msg", msg}};
    request.chunked = true;
    request.timeoutSeconds = 30;
    mRequest = http->PostForm(request, engine::Bind(this, &CUISupport::OnSendDone));
}

void CUISupport::OnSendDone(const engine::HttpResponse& response) {
    mRequest = 0;
    UIMANAGER::CUIManager::GetInstance().ShowLoading(false);
    mWaitSend = false;
    if (!response.Ok()) {
        engine::Log::Error("support request failed: " + response.error);
        Tell("Network error!");
        return;
    }
    engine::Log::Info("Form upload complete!");
    bool accepted = true;
    if (!response.body.empty()) {
        const auto reply = G_UTIL::CJSONMng2::Create(response.body);
        accepted = reply && reply->GetString("result") == std::optional<std::string>("success");
    }
    Show(false);
    Tell(accepted ? "We received your inquiry." : "Request failed!!");
}
