/*
 * Runs a text script against a live scene, a few lines between frames. LoadText only stores the
 * lines; the first Tick splits them, and each Tick works off the wait under way before it hands
 * further lines to Run. Run answers true when a frame must pass, which ends the Tick, and false
 * when the next line may follow at once. Clicks and keys are queued on the scene, while typed text
 * goes straight into the field. Fail stores the message and sets the status that stops all further
 * lines.
 */
#include "engine/script/ScriptRunner.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "engine/core/Clock.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/platform/Backend.h"
#include "engine/platform/FileSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {
std::vector<std::string> Words(const std::string& s) {
    std::istringstream in(s);
    std::vector<std::string> out;
    for (std::string w; in >> w;)
        out.push_back(w);
    return out;
}

std::string Trim(const std::string& s) {
    // The carriage return counts as blank, so a line ending in CRLF gives the same words as one
    // ending in LF.
    const size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos)
        return "";
    const size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

// The text after the first n words of s.
std::string After(const std::string& s, size_t n) {
    // Each round skips blanks and then one word, leaving i on the separator behind it. For "type
    // a/b  hi" and n = 2, i ends at 8, the first of two spaces; one is dropped and " hi" is
    // returned. A string with nothing after word n gives an empty result.
    size_t i = 0;
    for (size_t w = 0; w < n; ++w) {
        i = s.find_first_not_of(" \t", i);
        if (i == std::string::npos)
            return "";
        i = s.find_first_of(" \t", i);
        if (i == std::string::npos)
            return "";
    }
    if (i < s.size())
        ++i; // exactly one separator, so leading spaces of TEXT are kept
    return i < s.size() ? s.substr(i) : "";
}

// A script's own text in a message: cut, so a huge line does not flood the terminal.
std::string Clip(const std::string& s, size_t max = 60) {
    if (s.size() <= max)
        return s;
    // If a two-byte character fills bytes 59 and 60, byte 60 is a continuation byte, so the cut
    // moves back from 60 to 59 and the whole character is left out.
    size_t cut = max;
    while (cut > 0 && (static_cast<unsigned char>(s[cut]) & 0xC0) == 0x80)
        --cut; // not inside a UTF-8 sequence
    return s.substr(0, cut) + "... (" + std::to_string(s.size()) + " bytes)";
}

// SECONDS of wait: a finite decimal number, 0 or more (no nan, inf or trailing characters).
bool ParseSeconds(const std::string& s, double& out) {
    char* end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    // The empty string needs its own test: strtod stops at its start, which is also its end, so
    // the comparison of the pointers would accept it as 0.
    if (s.empty() || end != s.c_str() + s.size() || !std::isfinite(v) || v < 0)
        return false;
    out = v;
    return true;
}

// N of tick: a whole number of frames, 0 or more, at most a billion.
bool ParseFrames(const std::string& s, long& out) {
    long v = 0;
    // from_chars reports overflow through ec and stops at the first foreign character, so "12x"
    // fails the end test. It takes no leading blank or plus sign.
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || ec != std::errc() || end != s.data() + s.size() || v < 0 || v > 1'000'000'000L)
        return false;
    out = v;
    return true;
}

bool ParseBool(const std::string& s, bool& out) {
    if (s == "true")
        out = true;
    else if (s == "false")
        out = false;
    else
        return false;
    return true;
}
} // namespace

Node* ScriptRunner::Resolve(Scene& scene, const std::string& path) const {
    if (path.empty())
        return nullptr;
    if (path.front() == '/')
        return scene.Find(path);
    // The finder is asked on each lookup and its node is not cached, so a root that was replaced
    // between two lines is picked up.
    Node* root = mUIRoot ? mUIRoot(scene) : nullptr;
    return root ? root->Find(path) : nullptr;
}

bool ScriptRunner::LoadFile(const std::string& path, std::string& error) {
    std::error_code ec;
    const auto bytes = FileSystem::ReadFile(path, &ec);
    // A failed read returns before LoadText, so the script loaded earlier and its position stay as
    // they were.
    if (!bytes) {
        error = "cannot read script " + Clip(path, 200) + ": " +
                (ec == std::errc::invalid_argument ? std::string("not a regular file") : ec.message());
        return false;
    }
    LoadText(std::string(bytes->begin(), bytes->end()));
    return true;
}

void ScriptRunner::LoadText(const std::string& text) {
    mRawLines.clear();
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        mRawLines.push_back(line);
    mParsed = false;
    mNext = 0;
    mStatus = Status::Running;
}

void ScriptRunner::AddCommand(const std::string& name, Handler handler) {
    // Registering a name again replaces the earlier handler.
    mCommands[name] = std::move(handler);
}

bool ScriptRunner::Fail(const Line& line, const std::string& why) {
    mStatus = Status::Failed;
    // Every piece of script text in why is cut already; this bounds what a game command adds.
    mFailure = "script line " + std::to_string(line.number) + ": " + Clip(why, 400);
    // True means "stop for this frame" to Tick, so Run and its helpers can return the result of
    // Fail directly.
    return true;
}

ScriptRunner::Status ScriptRunner::Tick(Scene& scene, Backend* backend) {
    if (!mParsed) {
        // Commands registered after LoadText still apply: split lines on first use.
        mLines.clear();
        for (size_t i = 0; i < mRawLines.size(); ++i) {
            const std::string t = Trim(mRawLines[i]);
            if (t.empty() || t[0] == '#')
                continue;
            Line l;
            // Counted over the raw lines, blank and comment lines included, so the number in a
            // failure matches the script as an editor shows it.
            l.number = static_cast<int>(i + 1);
            const auto w = Words(t);
            size_t used = 1;
            // The two-word form wins when it is registered. With "expect score" registered, the
            // line "expect score 5" gets that command and the single argument "5"; without it the
            // command is "expect" with two arguments.
            if (w.size() >= 2 && mCommands.count(w[0] + " " + w[1]))
                used = 2;
            l.command = used == 2 ? w[0] + " " + w[1] : w[0];
            l.args.assign(w.begin() + static_cast<long>(used), w.end());
            // rest comes from the trimmed line and so has no trailing blanks; raw below keeps
            // them, which Type depends on.
            l.rest = After(t, used);
            l.raw = mRawLines[i];
            if (!l.raw.empty() && l.raw.back() == '\r')
                l.raw.pop_back();
            mLines.push_back(std::move(l));
        }
        mParsed = true;
    }
    if (mStatus != Status::Running)
        return mStatus;
    // The Tick that read "tick 3" already let one frame pass and left 2 here. The next two Ticks
    // count those down, and the one after them runs the following line, three frames later.
    if (mTicksLeft > 0) {
        --mTicksLeft;
        return mStatus;
    }
    if (mScreenWaitLeft > 0) {
        // The size is compared before any time is taken off, so a window that reaches it in the
        // last frame still passes. On a match the same Tick goes on to the next line.
        if (!(scene.GetScreenSize() == Vec2{mScreenW, mScreenH})) {
            mScreenWaitLeft -= Clock::Get().FrameTime();
            if (mScreenWaitLeft <= 0) {
                Fail(mScreenLine, "the screen did not become " + mScreenLine.args[1] +
                                      " within 20 s (it is " +
                                      std::to_string(static_cast<int>(scene.GetScreenSize().x)) + "x" +
                                      std::to_string(static_cast<int>(scene.GetScreenSize().y)) + ")");
                return mStatus;
            }
            return mStatus;
        }
        mScreenWaitLeft = 0;
    }
    if (mWaitLeft > 0) {
        mWaitLeft -= Clock::Get().FrameTime();
        // The small tolerance absorbs rounding from repeated subtraction; without it a wait whose
        // frames add up to its length could cost one extra frame.
        if (mWaitLeft > 1e-6)
            return mStatus;
        mWaitLeft = 0;
    }
    // Lines that need no frame run back to back in one Tick. mNext moves on before Run, so a line
    // that asked for a frame is not run again.
    while (mNext < mLines.size() && mStatus == Status::Running) {
        const Line& line = mLines[mNext++];
        if (Run(line, scene, backend))
            return mStatus;
    }
    // A script that ends in a line needing a frame passes one Tick later, after that frame; an
    // empty script passes on its first Tick.
    if (mStatus == Status::Running && mNext >= mLines.size())
        mStatus = Status::Passed;
    return mStatus;
}

double ScriptRunner::GetIdleAllowance() const {
    // A tick counts frames, not seconds, so sleeping through it would hold it up.
    if (mStatus != Status::Running || mTicksLeft > 0)
        return 0;
    if (mScreenWaitLeft > 0)
        return mScreenWaitLeft;
    return mWaitLeft > 0 ? mWaitLeft : 0;
}

void ScriptRunner::PassTime(double seconds) {
    if (seconds <= 0 || mTicksLeft > 0)
        return;
    // Kept just above zero because zero would mean that no screen wait is under way, and Tick
    // would then skip both the size check and the timeout failure.
    if (mScreenWaitLeft > 0)
        mScreenWaitLeft = std::max(mScreenWaitLeft - seconds, 1e-9); // the size is checked on the next tick
    else if (mWaitLeft > 0)
        mWaitLeft = std::max(mWaitLeft - seconds, 0.0);
}

bool ScriptRunner::Run(const Line& line, Scene& scene, Backend* backend) {
    const auto& a = line.args;
    const std::string& c = line.command;
    if (c == "wait" && !a.empty() && a[0] == "screen") {
        // Until the window has a size (resized from outside, by a test driver or the player).
        long w = 0, h = 0;
        // For "1280x720" x is 4, and both halves must parse as whole numbers. A missing half is
        // empty and is refused by ParseFrames.
        const size_t x = a.size() == 2 ? a[1].find('x') : std::string::npos;
        if (x == std::string::npos || !ParseFrames(a[1].substr(0, x), w) ||
            !ParseFrames(a[1].substr(x + 1), h))
            return Fail(line, "wait screen needs WIDTHxHEIGHT");
        mScreenW = static_cast<float>(w);
        mScreenH = static_cast<float>(h);
        mScreenWaitLeft = 20;
        mScreenLine = line;
        return true;
    }
    if (c == "wait") {
        double v = 0;
        if (a.size() != 1 || !ParseSeconds(a[0], v))
            return Fail(line, "wait needs one number of seconds, 0 or more");
        mWaitLeft = v;
        // "wait 0" asks for no frame, so the next line runs in the same Tick.
        return v > 0;
    }
    if (c == "tick") {
        long v = 0;
        if (a.size() != 1 || !ParseFrames(a[0], v))
            return Fail(line, "tick needs one whole number of frames, 0 or more");
        // One frame is covered by returning true here, hence the minus one. For 0 the count
        // becomes -1, which Tick treats like no count.
        mTicksLeft = v - 1;
        return v > 0;
    }
    if (c == "click")
        return a.size() == 1 ? Click(line, scene) : Fail(line, "click needs a path");
    if (c == "type")
        return a.empty() ? Fail(line, "type PATH TEXT") : Type(line, scene);
    if (c == "key") {
        if (a.size() != 1)
            return Fail(line, "key needs one key name (back, h, space, enter, left, 1, ...)");
        if (a[0] == "back")
            scene.QueueBackKey();
        else
            scene.QueueKey(a[0]);
        return true;
    }
    if (c == "screenshot") {
        if (a.size() != 1)
            return Fail(line, "screenshot needs a file");
        if (!backend || !backend->Screenshot(scene, a[0]))
            return Fail(line, "screenshot failed (needs the windowed game)");
        return false;
    }
    if (c == "expect" && a.size() == 1 && a[0] == "quiet") {
        // Nothing would change before the next input: no tween, no pending step, no sound waiting to end.
        return scene.IsQuiet() ? false : Fail(line, "the scene is not quiet: something still runs");
    }
    if (c == "expect" && a.size() == 1 && a[0] == "quit") {
        // The script may end the run this way: the game stops after this frame with the script passed.
        return scene.IsQuitRequested() ? false : Fail(line, "the game was not asked to quit");
    }
    if (c == "expect" && !a.empty()) {
        const std::string& what = a[0];
        if (a.size() < 2)
            return Fail(line, "expect " + Clip(what) + " needs a path");
        Node* node = Resolve(scene, a[1]);
        if (what == "active" || what == "interactable") {
            bool want = false;
            if (a.size() != 3 || !ParseBool(a[2], want))
                return Fail(line, "expect " + Clip(what) + " PATH true|false");
            bool got = false;
            if (what == "active") {
                // A missing node counts as inactive, so "expect active PATH false" also holds for
                // a path that does not exist. The interactable check below fails for it instead.
                got = node && node->IsActiveInHierarchy();
            } else {
                auto* sel = node ? node->GetComponent<Selectable>() : nullptr;
                if (!sel)
                    return Fail(line, Clip(a[1]) + " is not a control");
                got = sel->IsInteractable();
            }
            if (got != want)
                return Fail(line, Clip(a[1]) + (what == "active" ? " active is " : " interactable is ") +
                                      (got ? "true" : "false"));
            return false;
        }
        if (what == "text") {
            if (!node)
                return Fail(line, "no node " + Clip(a[1]));
            // rest still begins with "text PATH", so two words are skipped. Spaces inside TEXT
            // count in the comparison, but those at the end of the line were trimmed.
            const std::string want = After(line.rest, 2);
            std::string got;
            if (auto* input = node->GetComponent<InputField>())
                got = input->GetText();
            else if (auto* text = node->GetComponent<Text>())
                got = text->GetText();
            else
                return Fail(line, Clip(a[1]) + " has no text");
            if (got != want)
                return Fail(line, Clip(a[1]) + " text is \"" + Clip(got, 120) + "\", expected \"" +
                                      Clip(want, 120) + "\"");
            return false;
        }
    }
    // Game commands are looked up last, so a one-word name such as "click" cannot replace a
    // built-in. A handler that succeeds lets the next line run in the same frame.
    if (auto it = mCommands.find(c); it != mCommands.end()) {
        std::string error;
        if (!it->second(line, error))
            return Fail(line, error.empty() ? c + " failed" : error);
        return false;
    }
    return Fail(line, "unknown command '" + Clip(c) + "'");
}

bool ScriptRunner::Type(const Line& line, Scene& scene) {
    const std::string& path = line.args[0];
    Node* node = Resolve(scene, path);
    auto* field = node ? node->GetComponent<InputField>() : nullptr;
    if (!field)
        return Fail(line, "no input field " + path);
    if (!node->IsActiveInHierarchy())
        return Fail(line, path + " is not active");
    if (!field->IsInteractable())
        return Fail(line, path + " is not interactable");
    scene.SetFocused(field);
    field->SetText("");
    // Taken from raw so that trailing spaces are typed too. With no TEXT after the path, the field
    // is cleared and receives an empty string.
    field->OnTextInput(After(line.raw, 2));
    return true;
}

bool ScriptRunner::Click(const Line& line, Scene& scene) {
    const std::string& path = line.args[0];
    Node* node = Resolve(scene, path);
    if (!node)
        return Fail(line, "no control " + Clip(path));
    if (!node->IsActiveInHierarchy())
        return Fail(line, Clip(path) + " is not active");
    // The node's Selectable is preferred; if it is missing or is no PointerTarget, the first other
    // component that takes pointer input is used.
    auto* target = dynamic_cast<PointerTarget*>(node->GetComponent<Selectable>());
    if (!target) {
        for (const auto& comp : node->GetComponents())
            if ((target = dynamic_cast<PointerTarget*>(comp.get())))
                break;
    }
    if (!target)
        return Fail(line, Clip(path) + " takes no taps");
    if (!target->IsInteractable())
        return Fail(line, Clip(path) + " is not interactable");
    const Vec2 screen = scene.WorldToScreen(node->GetWorldPosition());
    // The tap must land on this very node, as a player's would. A hit on another node, even a
    // child, fails the line and names what was in the way.
    const Scene::Hit hit = scene.HitTest(screen);
    if (!hit.target || hit.target->GetNode() != node) {
        const std::string by = hit.target ? hit.target->GetNode()->GetPath()
                               : hit.node ? hit.node->GetPath()
                                          : "nothing";
        return Fail(line, Clip(path) + " is covered by " + by);
    }
    // Press and release are queued at the same point, and returning true gives the scene a frame
    // to handle them before the next line looks at the result.
    scene.QueuePointerDown(screen);
    scene.QueuePointerUp(screen);
    return true;
}

} // namespace engine
