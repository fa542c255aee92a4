#pragma once
// The support form: the player's e-mail address and question, checked and posted to the support endpoint
// (the platform's HTTP client: a chunked URL-encoded form over HTTPS, 30 s time-out); the outcome is told
// in the message box under "Support". The loading indicator shows exactly while the request runs. A
// transport or HTTP failure keeps the form open with both texts; any answer from the server closes it.
// Closing the form (its X, home, the back key) or destroying it cancels a request under way and hides the
// indicator; nothing is told then, and the texts stay for another try.
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/platform/HttpClient.h"

namespace engine {
class InputField;
}

class CUISupport : public engine::Component {
public:
    void Open();
    void Close();
    void OnClickSend();
    // Whether the text, less surrounding white space, is an address as a browser's type=email field
    // takes it, with letters and digits of any script where it allows ASCII ones, and no dot first, last
    // or doubled before the at sign. Text that is not UTF-8 is not an address. Plain C++ (no regular
    // expression library), so every build has the same rule.
    static bool IsValidEmail(std::string_view thisEmail);
    // The text without leading and trailing ASCII white space.
    static std::string_view TrimEmail(std::string_view text);
    // Starts the sending routine for the two texts.
    void SendEMail(const std::string& from, const std::string& msg);
    void Show(bool visible);

    void Awake() override;
    void OnDestroy() override;

    bool IsWaitingSend() const { return mWaitSend; }

private:
    void OnSendDone(const engine::HttpResponse& response);
    void CancelSend();
    void Tell(const std::string& msg);

    engine::Handle<engine::InputField> mEmail;
    engine::Handle<engine::InputField> mMsg;
    bool mWaitSend = false;
    engine::HttpClient::RequestId mRequest = 0;
};
