#pragma once
// The support form: the player's e-mail address and question, checked and posted to the support endpoint
// (the platform's HTTP client: a chunked URL-encoded form over HTTPS, 30 s time-out); the outcome is told
// in the message box under "Support". The loading indicator shows exactly while the request runs. A
// transport or HTTP failure keeps the form open with both texts; any answer from the server closes it.
// A request still under way when the form is closed by the registry completes as usual; one under way
// when the form is destroyed is cancelled and the indicator hidden.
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
    // False for an empty or white-space-only text; otherwise whether the whole text matches
    // ^([\w\.\-]+)@([\w\-]+)((\.(\w){2,3})+)$ with \w a letter or digit of any script or '_'.
    // Text that is not UTF-8 is not an address.
    static bool IsValidEmail(std::string_view thisEmail);
    // Starts the sending routine for the two texts.
    void SendEMail(const std::string& from, const std::string& msg);
    void Show(bool visible);

    void Awake() override;
    void OnDestroy() override;

    bool IsWaitingSend() const { return mWaitSend; }

private:
    void OnSendDone(const engine::HttpResponse& response);
    void Tell(const std::string& msg);

    engine::Handle<engine::InputField> mEmail;
    engine::Handle<engine::InputField> mMsg;
    bool mWaitSend = false;
    engine::HttpClient::RequestId mRequest = 0;
};
