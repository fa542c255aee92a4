#include "engine/core/Log.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>

namespace engine {
namespace {
struct LogState {
    Log::Sink sink;
    std::unique_ptr<std::ofstream> file;
};
LogState& State() {
    static LogState state;
    return state;
}
const char* Prefix(LogLevel level) {
    return level == LogLevel::Error ? "[error] " : "[info] ";
}
} // namespace

void Log::Info(std::string_view line) {
    Write(LogLevel::Info, line);
}
void Log::Error(std::string_view line) {
    Write(LogLevel::Error, line);
}

void Log::Write(LogLevel level, std::string_view line) {
    auto& s = State();
    if (s.sink) {
        s.sink(level, line);
    } else {
        std::cerr << Prefix(level) << line << '\n';
    }
    if (s.file && *s.file) {
        *s.file << Prefix(level) << line << '\n';
        s.file->flush();
    }
}

bool Log::SetFile(const std::string& path) {
    auto& s = State();
    s.file.reset();
    if (path.empty())
        return true;
    s.file = std::make_unique<std::ofstream>(path, std::ios::app);
    return static_cast<bool>(*s.file);
}

Log::Sink Log::SetSink(Sink sink) {
    auto& s = State();
    Sink previous = std::move(s.sink);
    s.sink = std::move(sink);
    return previous;
}

LogCapture::LogCapture() {
    mPrevious = Log::SetSink([this](LogLevel level, std::string_view text) {
        mLines.push_back({level, std::string(text)});
    });
}
LogCapture::~LogCapture() {
    Log::SetSink(std::move(mPrevious));
}

int LogCapture::Count(std::string_view text) const {
    int n = 0;
    for (const auto& l : mLines)
        if (l.text == text)
            ++n;
    return n;
}
bool LogCapture::Contains(std::string_view fragment) const {
    for (const auto& l : mLines)
        if (l.text.find(fragment) != std::string::npos)
            return true;
    return false;
}

} // namespace engine
