// The support form: its checks, the e-mail pattern, and sending to a real local HTTPS server (Python's
// http.server with ssl) with certificates made by the openssl command at test time.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <thread>

#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "engine/net/CurlHttpClient.h"
#include "game/popups/CUISupport.h"
#include "support/RunCommand.h"
#include "unit/popups/PopupFixture.h"

namespace {
namespace fs = std::filesystem;
using popups_test::PopupTest;

TEST(SupportEmail, AddressesAgainstThePattern) {
    const std::pair<const char*, bool> cases[] = {
        {"ana@tablora.com", true},
        {"ana.kim-2@tablora.co.kr", true}, // a two-letter country part after a two- or three-letter one
        {"ana@mail.com.au", true},
        {"a_b@x-y.io", true},
        {"민수@예시.한국", true}, // letters of any script
        {"jürgen.groß@straße.de", true},
        {"иван@почта.рф", true},
        {"ana@tablora.info", false},     // a four-letter last part
        {"ana@mail.tablora.com", false}, // a middle label longer than three before further parts
        {"ana@tablora", false},
        {"ana@.com", false},
        {"@tablora.com", false},
        {"ana tablora@x.com", false},
        {"ana@@tablora.com", false},
        {"ana+chips@tablora.com", false},
        {"ana@tablora.c", false},
        {"ana@tablora.com\n", false}, // the whole text must be the address
        {" ana@tablora.com", false},
        {"", false},
        {"   ", false},
        {"\t\n", false},
        {"an\xff@tablora.com", false}, // not UTF-8
    };
    for (const auto& [address, valid] : cases)
        EXPECT_EQ(CUISupport::IsValidEmail(address), valid) << address;
}

// A CA, a server certificate it signed (SAN IP:127.0.0.1) and a self-signed one nobody trusts.
bool MakeCertificates(const fs::path& dir, std::string& output) {
    std::ofstream(dir / "server.ext") << "subjectAltName=IP:127.0.0.1\nbasicConstraints=CA:FALSE\n"
                                         "extendedKeyUsage=serverAuth\n";
    const std::string ec = " -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes";
    const std::string ca = " -addext basicConstraints=critical,CA:TRUE -addext keyUsage=critical,keyCertSign";
    const auto r = testing_support::RunCommand(
        "cd " + dir.string() + " && openssl req -x509" + ec + " -keyout ca.key -out ca.pem -days 2" +
        " -subj /CN=TabloraTestCA" + ca + " && openssl req" + ec +
        " -keyout server.key -out server.csr -subj /CN=127.0.0.1" +
        " && openssl x509 -req -in server.csr -CA ca.pem -CAkey ca.key -CAcreateserial -out server.pem" +
        " -days 2 -extfile server.ext && openssl req -x509" + ec +
        " -keyout rogue.key -out rogue.pem -days 2 -subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1");
    output = r.output;
    return r.status == 0;
}

int ClosedPort() {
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

class SupportTest : public PopupTest {
protected:
    void SetUp() override {
        PopupTest::SetUp();
        certs = std::make_unique<testing_support::TestDir>("popups-certs");
        std::string out;
        ASSERT_TRUE(MakeCertificates(Dir(), out)) << out;
        port = StartServer("server");
        StartTable();
        support = UIMANAGER::CUIManager::GetInstance().GetSupport();
        ASSERT_NE(support, nullptr);
    }
    void TearDown() override {
        StopTable();
        for (pid_t pid : servers) {
            ::kill(pid, SIGTERM);
            ::waitpid(pid, nullptr, 0);
        }
        PopupTest::TearDown();
    }
    void ConfigurePlatform(engine::Platform& p) override {
        engine::CurlHttpClient::Config http;
        http.caFile = (Dir() / "ca.pem").string();
        p.SetHttpClient(std::make_unique<engine::CurlHttpClient>(http));
        p.Settings().supportUrl = Endpoint(port);
    }
    const fs::path& Dir() const { return certs->Path(); }
    static std::string Endpoint(int p) { return "https://127.0.0.1:" + std::to_string(p) + "/sm"; }

    // Starts a server presenting the named certificate; returns its port.
    int StartServer(const std::string& cert) {
        const fs::path portFile = Dir() / ("port-" + cert);
        SetReply(200, R"({"result":"success"})");
        const pid_t pid = ::fork();
        if (pid == 0) {
            const std::string script = std::string(TABLORA_TEST_DATA) + "/support_server.py";
            const std::string c = (Dir() / (cert + ".pem")).string(), k = (Dir() / (cert + ".key")).string(),
                              log = (Dir() / "requests.jsonl").string(), reply = (Dir() / "reply").string();
            ::execlp("python3", "python3", script.c_str(), c.c_str(), k.c_str(), portFile.c_str(),
                     log.c_str(), reply.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        servers.push_back(pid);
        for (int i = 0; i < 1000 && !fs::exists(portFile); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        int p = 0;
        std::ifstream(portFile) >> p;
        EXPECT_GT(p, 0) << "the test server did not start";
        return p;
    }
    void SetReply(int status, const std::string& body) {
        std::ofstream(Dir() / "reply", std::ios::binary) << status << "\n" << body;
    }
    std::vector<nlohmann::json> Received() const {
        std::vector<nlohmann::json> out;
        std::ifstream in(Dir() / "requests.jsonl");
        for (std::string line; std::getline(in, line);)
            out.push_back(nlohmann::json::parse(line));
        return out;
    }
    bool LoadingShown() { return Shown("popups/loading"); }
    std::string Field(const std::string& name) {
        return Find("popups/support/" + name)->GetComponent<engine::InputField>()->GetText();
    }
    // Opens the form, types both texts and presses send; then frames until the reply was handled, checking
    // that the loading indicator shows exactly meanwhile.
    void Send(const std::string& from, const std::string& msg) {
        support->Open();
        Type("popups/support/InputFieldEmail", from);
        Type("popups/support/InputFieldMsg", msg);
        EXPECT_FALSE(LoadingShown());
        ASSERT_TRUE(Tap("popups/support/send_btn"));
        ASSERT_TRUE(support->IsWaitingSend());
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (support->IsWaitingSend() && std::chrono::steady_clock::now() < end) {
            EXPECT_TRUE(LoadingShown());
            EXPECT_FALSE(MsgBox()->IsShown());
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            t->Step();
        }
        ASSERT_FALSE(support->IsWaitingSend()) << "no reply within 20 s";
        EXPECT_FALSE(LoadingShown());
    }

    std::unique_ptr<testing_support::TestDir> certs;
    std::vector<pid_t> servers;
    int port = 0;
    CUISupport* support = nullptr;
};

TEST_F(SupportTest, TheServerReceivesAChunkedFormWithBothFieldsExactlyAsTyped) {
    const std::string from = "민수.kim-test@예시.co.kr";
    const std::string msg = "Chips & coins = 100% + more?\n안녕하세요 — ça va, Привет  two spaces";
    Send(from, msg);
    EXPECT_TRUE(MsgBoxShows("Support", "We received your inquiry."));
    EXPECT_FALSE(Shown("popups/support"));
    const auto got = Received();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0]["path"], "/sm");
    EXPECT_EQ(got[0]["transfer_encoding"], "chunked");
    EXPECT_EQ(got[0]["content_type"], "application/x-www-form-urlencoded; charset=utf-8");
    EXPECT_EQ(got[0]["fields"], nlohmann::json::parse(R"([["from", ")" + from + R"("], ["msg", )" +
                                                      nlohmann::json(msg).dump() + "]]"));
}

TEST_F(SupportTest, RepliesGiveTheirMessages) {
    struct Case {
        int status;
        const char* body;
        const char* message;
        bool formStays;
    };
    const Case cases[] = {
        {200, R"({"result":"success"})", "We received your inquiry.", false},
        {200, "{}", "Request failed!!", false},
        {200, R"({"result":"Success"})", "Request failed!!", false},
        {200, "<html>busy</html>", "Request failed!!", false},
        {200, "", "We received your inquiry.", false}, // no body at all counts as accepted
        {500, R"({"result":"success"})", "Network error!", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.status) + " " + c.body);
        SetReply(c.status, c.body);
        Send("ana@tablora.com", "Where are my chips?");
        EXPECT_TRUE(MsgBoxShows("Support", c.message));
        EXPECT_EQ(Shown("popups/support"), c.formStays);
        if (c.formStays) {
            EXPECT_EQ(Field("InputFieldEmail"), "ana@tablora.com");
            EXPECT_EQ(Field("InputFieldMsg"), "Where are my chips?");
        }
        MsgBox()->Close();
    }
}

TEST_F(SupportTest, AClosedPortIsANetworkErrorWithTheFormAndTextsKept) {
    platform->Settings().supportUrl = Endpoint(ClosedPort());
    Send("ana@tablora.com", "Hello?");
    EXPECT_TRUE(MsgBoxShows("Support", "Network error!"));
    EXPECT_TRUE(Shown("popups/support"));
    EXPECT_EQ(Field("InputFieldEmail"), "ana@tablora.com");
    EXPECT_EQ(Field("InputFieldMsg"), "Hello?");
}

TEST_F(SupportTest, AnUntrustedCertificateIsRefused) {
    platform->Settings().supportUrl = Endpoint(StartServer("rogue"));
    Send("ana@tablora.com", "Hello?");
    EXPECT_TRUE(MsgBoxShows("Support", "Network error!"));
    EXPECT_TRUE(Received().empty()) << "nothing was sent to it";
}

TEST_F(SupportTest, InputChecksComeBeforeSendingInOrder) {
    struct Case {
        const char* from;
        const char* msg;
        const char* message;
    };
    const Case cases[] = {
        {"", "", "Please enter a valid email format."},
        {"ana@tablora.com", "", "Please enter a question."},
        {"ana@tablora.info", "Hello", "Please enter a valid email format."},
        {"   ", "Hello", "Please enter a valid email format."},
    };
    for (const auto& c : cases) {
        support->Open();
        Type("popups/support/InputFieldEmail", c.from);
        Type("popups/support/InputFieldMsg", c.msg);
        ASSERT_TRUE(Tap("popups/support/send_btn"));
        EXPECT_TRUE(MsgBoxShows("Support", c.message)) << c.from << " / " << c.msg;
        EXPECT_FALSE(support->IsWaitingSend());
        EXPECT_FALSE(LoadingShown());
        MsgBox()->Close();
    }
    EXPECT_TRUE(Received().empty());
}

TEST_F(SupportTest, ASecondSendWhileWaitingIsIgnoredAndHomeDoesNotStopTheReply) {
    support->Open();
    Type("popups/support/InputFieldEmail", "ana@tablora.com");
    Type("popups/support/InputFieldMsg", "Once");
    support->OnClickSend();
    support->OnClickSend();
    UIMANAGER::CUIManager::GetInstance().ClosePopup();
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (support->IsWaitingSend() && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        t->Step();
    }
    EXPECT_FALSE(LoadingShown());
    EXPECT_TRUE(MsgBoxShows("Support", "We received your inquiry."));
    EXPECT_EQ(Received().size(), 1u);
}

} // namespace
