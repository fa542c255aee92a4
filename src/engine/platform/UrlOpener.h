#pragma once
// Opens a web address in the player's browser. False when the platform has no way to open it, so the
// game can tell the player the address instead. The second form also hears of an opener that exists but
// fails (a desktop's xdg-open that exits with an error), later, on a frame tick: `done` gets whether the
// page was opened. By default it is the first form's answer, at once.
#include <functional>
#include <string>

namespace engine {

class Component;

class UrlOpener {
public:
    using Done = std::function<void(bool opened)>;

    // The button target opens url when tapped. A browser lets a page open a tab only inside the tap's own
    // event, frames before the game hears of the click: there the page asks which armed button the tap
    // reaches and opens its address at once, and the click's OpenURL then opens nothing twice. Elsewhere
    // the click's OpenURL is all it takes, and this does nothing. A button that goes is dropped.
    virtual void ArmLink(Component& target, const std::string& url) {
        (void)target;
        (void)url;
    }

    virtual ~UrlOpener() = default;
    virtual bool OpenURL(const std::string& url) = 0;
    virtual void OpenURL(const std::string& url, Done done) {
        const bool opened = OpenURL(url);
        if (done)
            done(opened);
    }
};

} // namespace engine
