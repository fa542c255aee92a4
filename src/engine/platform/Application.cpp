#include "engine/platform/Application.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine {
namespace {
std::function<void(const std::string&)>& Opener() {
    static std::function<void(const std::string&)> opener;
    return opener;
}
} // namespace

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
void Application::OpenURL(const std::string& url) {
    if (Opener())
        Opener()(url);
    else
        Log::Error("no URL opener");
}
bool Application::IsMobilePlatform() {
#if defined(__ANDROID__) || defined(TABLORA_MOBILE)
    return true;
#else
    return false;
#endif
}
void Application::SetUrlOpener(std::function<void(const std::string&)> opener) {
    Opener() = std::move(opener);
}

} // namespace engine
