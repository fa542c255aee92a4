#pragma once
// Runs a shell command and collects its exit status and its output (stdout and stderr).
#include <array>
#include <cstdio>
#include <string>

#include <sys/wait.h>

namespace testing_support {

struct RunResult {
    int status = -1; // exit status, -1 if it did not exit normally
    std::string output;
};

inline RunResult RunCommand(const std::string& command) {
    RunResult r;
    FILE* p = ::popen((command + " 2>&1").c_str(), "r");
    if (!p)
        return r;
    std::array<char, 4096> buf{};
    size_t n;
    while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0)
        r.output.append(buf.data(), n);
    const int raw = ::pclose(p);
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return r;
}

} // namespace testing_support
