#include "engine/platform/Application.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/Platform.h"

namespace engine {

void Application::Quit() {
    if (Scene* s = Scene::Current())
        s->RequestQuit();
}
void Application::SetTargetFrameRate(int fps) {
    if (Scene* s = Scene::Current())
        s->SetTargetFrameRate(fps);
}
int Application::GetTargetFrameRate() {
    return Scene::Current() ? Scene::Current()->GetTargetFrameRate() : 60;
}
int Application::GetScreenWidth() {
    return Scene::Current() ? static_cast<int>(Scene::Current()->GetScreenSize().x) : 0;
}
int Application::GetScreenHeight() {
    return Scene::Current() ? static_cast<int>(Scene::Current()->GetScreenSize().y) : 0;
}
bool Application::IsMobilePlatform() {
#if defined(__ANDROID__) || defined(TABLORA_MOBILE)
    return true;
#else
    return false;
#endif
}
bool Application::OpenURL(const std::string& url) {
    UrlOpener* opener = Platform::Urls();
    if (!opener) {
        Log::Error("no URL opener: " + url);
        return false;
    }
    return opener->OpenURL(url);
}

} // namespace engine
