#pragma once
// HTTPS peers for tests: certificates made with the openssl command at test time, the local server
// (https_server.py next to this file, Python's http.server with ssl) as a child process, and a port that
// nothing listens on.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "support/RunCommand.h"

namespace testing_support {

// In dir, the certificates of make_test_certs.sh (ca, server, other, rogue). False with openssl's output
// on failure.
inline bool MakeTestCertificates(const std::filesystem::path& dir, std::string& output) {
    const auto r =
        RunCommand(std::string(TABLORA_SOURCE_DIR) + "/tests/support/make_test_certs.sh " + dir.string());
    output = r.output;
    return r.status == 0;
}

// A local TCP port that nothing listens on.
inline int ClosedPort() {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
    ::close(s);
    return ntohs(a.sin_port);
}

// What a server started with a reply file in dir answers next: this status and body.
inline void WriteTestReply(const std::filesystem::path& dir, int status, const std::string& body) {
    std::ofstream(dir / "reply", std::ios::binary) << status << "\n" << body;
}

// Every request a server logged in dir, oldest first.
inline std::vector<nlohmann::json> ReadTestRequests(const std::filesystem::path& dir) {
    std::vector<nlohmann::json> out;
    std::ifstream in(dir / "requests.jsonl");
    for (std::string line; std::getline(in, line);)
        out.push_back(nlohmann::json::parse(line));
    return out;
}

// The local HTTPS server presenting dir/<cert>.pem, logging every request to dir/requests.jsonl; with a
// reply file it answers what that file says (see SetReply), else by path. Stopped when destroyed.
class TestHttpsServer {
public:
    TestHttpsServer(std::filesystem::path dir, const std::string& cert, bool replyFromFile = false)
        : mDir(std::move(dir)) {
        const std::filesystem::path portFile = mDir / ("port-" + cert);
        if (replyFromFile)
            SetReply(200, R"({"result":"success"})");
        mPid = ::fork();
        if (mPid == 0) {
            const std::string script = std::string(TABLORA_SOURCE_DIR) + "/tests/support/https_server.py";
            const std::string c = (mDir / (cert + ".pem")).string(), k = (mDir / (cert + ".key")).string(),
                              log = LogFile().string(), reply = (mDir / "reply").string(),
                              port = portFile.string();
            if (replyFromFile)
                ::execlp("python3", "python3", script.c_str(), c.c_str(), k.c_str(), port.c_str(),
                         log.c_str(), reply.c_str(), static_cast<char*>(nullptr));
            else
                ::execlp("python3", "python3", script.c_str(), c.c_str(), k.c_str(), port.c_str(),
                         log.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        for (int i = 0; i < 1000 && !std::filesystem::exists(portFile); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream(portFile) >> mPort;
        EXPECT_GT(mPort, 0) << "the test server did not start";
    }
    ~TestHttpsServer() {
        if (mPid > 0) {
            ::kill(mPid, SIGTERM);
            ::waitpid(mPid, nullptr, 0);
        }
    }
    TestHttpsServer(const TestHttpsServer&) = delete;
    TestHttpsServer& operator=(const TestHttpsServer&) = delete;

    int Port() const { return mPort; }
    std::filesystem::path LogFile() const { return mDir / "requests.jsonl"; }
    void SetReply(int status, const std::string& body) const { WriteTestReply(mDir, status, body); }
    std::vector<nlohmann::json> Received() const { return ReadTestRequests(mDir); }

private:
    std::filesystem::path mDir;
    pid_t mPid = -1;
    int mPort = 0;
};

} // namespace testing_support
