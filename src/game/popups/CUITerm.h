#pragma once
// The terms dialog a new player accepts once: two passages with a tick box and a button to the full page
// each, and OK, usable only while both boxes are ticked. OK stores the acceptance and reports the close,
// which drops the terms canvas. There is no way to decline. Where the platform cannot open a web page,
// the dialog shows the page's address instead ("notice" text), so the button is never dead.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Toggle;
class Button;
class Text;
} // namespace engine

class CUITerm : public engine::Component {
public:
    static constexpr const char* TERMS_PATH = "/quenlo/terms";
    static constexpr const char* PRIVACY_PATH = "/quenlo/privacy";

    void Open();
    void Close();
    void OnCheckTerm(bool isChecked);
    void OnCheckCondition(bool isChecked);
    void OnClickViewFullTerm();
    void OnClickViewFullCondition();
    void OnClickOk();
    void Show(bool visible);
    void Init();

    void Awake() override;
    void OnDestroy() override;

private:
    void UpdateOkButton();
    void OpenPage(const char* path);
    void OnPageOpened(const std::string& url, bool opened);

    bool mInit = false;
    engine::Handle<engine::Toggle> mTermToggle;
    engine::Handle<engine::Toggle> mConditionToggle;
    engine::Handle<engine::Button> mOkButton;
    bool mCheckTerm = false;
    bool mCheckCondition = false;
};
