#include "game/popups/CUISupport.h"

#include <clocale>
#include <cstdint>
#include <cwctype>
#include <locale.h>
#include <memory>
#include <optional>
#include <string_view>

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

bool IsAsciiWhiteSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

// The next code point of UTF-8 text; none for a malformed, overlong or surrogate sequence.
std::optional<char32_t> NextCodePoint(std::string_view s, size_t& i) {
    const auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = b(i);
    if (c < 0x80) {
        ++i;
        return c;
    }
    int n = 0;
    char32_t cp = 0, min = 0;
    if ((c & 0xE0) == 0xC0)
        n = 1, cp = c & 0x1F, min = 0x80;
    else if ((c & 0xF0) == 0xE0)
        n = 2, cp = c & 0x0F, min = 0x800;
    else if ((c & 0xF8) == 0xF0)
        n = 3, cp = c & 0x07, min = 0x10000;
    else
        return std::nullopt;
    for (size_t k = 1; k <= static_cast<size_t>(n); ++k) {
        if (i + k >= s.size() || (b(i + k) & 0xC0) != 0x80)
            return std::nullopt;
        cp = (cp << 6) | (b(i + k) & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return std::nullopt;
    i += static_cast<size_t>(n) + 1;
    return cp;
}

// A letter or digit of a script other than ASCII's (the Unicode classes of the C.UTF-8 locale), so that
// "jürgen@straße.de" and "민수@예시.한국" stay addresses as they were under the old pattern's Unicode \w.
bool IsUnicodeLetterOrDigit(char32_t cp) {
    static const locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    if (cp < 0x80)
        return false;
    if (!utf8)
        return true; // no Unicode tables here: any well-formed non-ASCII code point, as the old \w nearly did
    return iswalnum_l(static_cast<wint_t>(cp), utf8) != 0;
}

bool IsAsciiAlnum(char32_t c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// The characters a browser allows before the at sign (atext of RFC 5322), and the dot.
bool IsLocalChar(char32_t c) {
    constexpr std::string_view specials = "!#$%&'*+/=?^_`{|}~-";
    return IsAsciiAlnum(c) || (c < 0x80 && specials.find(static_cast<char>(c)) != std::string_view::npos) ||
           IsUnicodeLetterOrDigit(c);
}

bool IsLabelChar(char32_t c) {
    return IsAsciiAlnum(c) || IsUnicodeLetterOrDigit(c);
}
} // namespace

std::string_view CUISupport::TrimEmail(std::string_view text) {
    while (!text.empty() && IsAsciiWhiteSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsAsciiWhiteSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

// A browser's type=email rule (the HTML standard's valid e-mail address): a local part of atext and dots,
// an at sign, and one or more domain labels of letters, digits and inner hyphens, 63 at most each, joined by
// dots. Beyond it, the dots of the local part are RFC 5322's dot-atom: none first, last or doubled.
bool CUISupport::IsValidEmail(std::string_view thisEmail) {
    const std::string_view s = TrimEmail(thisEmail);
    if (s.empty())
        return false;
    const size_t at = s.find('@');
    if (at == std::string_view::npos || at == 0 || at + 1 == s.size())
        return false;
    const std::string_view local = s.substr(0, at), domain = s.substr(at + 1);

    char32_t previous = '.'; // a dot first is a dot after a dot
    for (size_t i = 0; i < local.size();) {
        const auto c = NextCodePoint(local, i);
        if (!c || !(IsLocalChar(*c) || *c == '.') || (*c == '.' && previous == '.'))
            return false;
        previous = *c;
    }
    if (previous == '.')
        return false;

    size_t label = 0; // code points in the current label
    previous = '.';
    for (size_t i = 0; i < domain.size();) {
        const auto c = NextCodePoint(domain, i);
        if (!c)
            return false;
        if (*c == '.') {
            if (label == 0 || previous == '-')
                return false;
            label = 0;
        } else if (*c == '-') {
            if (label == 0)
                return false;
            ++label;
        } else if (IsLabelChar(*c)) {
            ++label;
        } else {
            return false;
        }
        if (label > 63)
            return false;
        previous = *c;
    }
    return label > 0 && previous != '-';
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
    CancelSend();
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
    CancelSend();
    Show(false);
}

void CUISupport::CancelSend() {
    if (!mWaitSend)
        return;
    if (engine::HttpClient* http = engine::Platform::Http())
        http->Cancel(mRequest);
    engine::Log::Info("support request cancelled: the form was closed");
    mRequest = 0;
    mWaitSend = false;
    UIMANAGER::CUIManager::GetInstance().ShowLoading(false);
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
    // A phone keyboard adds a space after a word it completed: the address is sent as checked, trimmed.
    const std::string from(TrimEmail(mEmail.Get() ? mEmail->GetText() : std::string()));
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
