#pragma once
// One process-wide logger: info and error lines to stderr and, with --log FILE, to that file.
// Tests can install a sink to capture lines.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Error };

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Info(std::string_view line);
    static void Error(std::string_view line);
    static void Write(LogLevel level, std::string_view line);

    // Also append every line to this file (empty path: stop). Returns false if it cannot be opened.
    static bool SetFile(const std::string& path);
    // Replaces stderr output; an empty sink restores it. Returns the previous sink.
    static Sink SetSink(Sink sink);
};

// Captures log lines for the lifetime of the object (tests).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    struct Line {
        LogLevel level;
        std::string text;
    };
    const std::vector<Line>& Lines() const { return mLines; }
    int Count(std::string_view text) const;
    bool Contains(std::string_view fragment) const;
    void Clear() { mLines.clear(); }

private:
    std::vector<Line> mLines;
    Log::Sink mPrevious;
};

} // namespace engine
