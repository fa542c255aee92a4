#pragma once
// Scripted input: one command a line, run in order between frames.
//   wait SECONDS | wait screen WIDTHxHEIGHT | tick N | click PATH | key back | screenshot FILE.png
//   type PATH TEXT
//   expect active PATH true|false | expect text PATH TEXT | expect interactable PATH true|false
//   expect quit (the game has been asked to quit; as a last line, the run then ends passed)
//   # comment
// type focuses an input field and puts TEXT in it as typed (replacing what it held): TEXT is the rest of
// the line after the one space that follows PATH, kept exactly, spaces included.
// PATH is from the UI root the game names ("gameButton/hit") or from the scene root with a leading '/'.
// The game adds its own commands with AddCommand.
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace engine {

class Scene;
class Backend;
class Node;

class ScriptRunner {
public:
    enum class Status { Running, Passed, Failed };

    struct Line {
        int number = 0;
        std::string command;           // first word, or the two-word form that was registered
        std::vector<std::string> args; // words after the command
        std::string rest;              // everything after the command, as written
        std::string raw;               // the whole line as written (without a final carriage return)
    };
    // A game command: returns false and sets error when the line does not hold.
    using Handler = std::function<bool(const Line& line, std::string& error)>;

    // The node that paths without a leading '/' start from; the game says which one (its UI root).
    using RootFinder = std::function<Node*(Scene& scene)>;
    void SetUIRoot(RootFinder finder) { mUIRoot = std::move(finder); }
    // The node a script path names; null if none (also for a relative path while no UI root is set).
    Node* Resolve(Scene& scene, const std::string& path) const;

    bool LoadFile(const std::string& path, std::string& error);
    void LoadText(const std::string& text);
    void AddCommand(const std::string& name, Handler handler);

    // Runs commands until one has to let a frame pass. Call once before every frame step.
    Status Tick(Scene& scene, Backend* backend);
    Status GetStatus() const { return mStatus; }
    // Seconds the frame loop may sleep for input without holding up a line: what is left of a `wait` or a
    // `wait screen` (0 while a `tick` counts frames or a line is due).
    double GetIdleAllowance() const;
    // Time the loop slept beyond the frame time it then reported: counts toward the wait under way, as
    // the frames it replaced would have.
    void PassTime(double seconds);
    const std::string& GetFailure() const { return mFailure; }

private:
    bool Fail(const Line& line, const std::string& why);
    // Returns true when the frame must run before the next command.
    bool Run(const Line& line, Scene& scene, Backend* backend);
    bool Click(const Line& line, Scene& scene);
    bool Type(const Line& line, Scene& scene);

    std::vector<std::string> mRawLines;
    std::vector<Line> mLines;
    std::map<std::string, Handler> mCommands;
    RootFinder mUIRoot;
    size_t mNext = 0;
    Status mStatus = Status::Running;
    std::string mFailure;
    double mWaitLeft = 0; // seconds of game time
    long mTicksLeft = 0;
    // wait screen WxH: the size awaited, the game time left, and the line that asked.
    float mScreenW = 0, mScreenH = 0;
    double mScreenWaitLeft = 0;
    Line mScreenLine;
    bool mParsed = false;
};

} // namespace engine
