// The support form: its checks, the e-mail pattern, and sending to a real local HTTPS server (Python's
// http.server with ssl) with certificates made by the openssl command at test time.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/net/CurlHttpClient.h"
#include "game/popups/CUISupport.h"
#include "support/RunCommand.h"
#include "support/TestHttps.h"
#include "unit/popups/PopupFixture.h"

namespace {
namespace fs = std::filesystem;
using popups_test::PopupTest;

// A browser's type=email rule, after trimming, with letters of any script; the dots of the name as in
// RFC 5322 (the one place stricter than a browser).
TEST(SupportEmail, AddressesAsABrowserTakesThem) {
    const std::pair<const char*, bool> cases[] = {
        {"ana@tablora.com", true},
        {"a@b.info", true}, // any length of the last part
        {"a@sub.domain.com", true},
        {"user+tag@gmail.com", true},
        {"ana@tablora.com ", true}, // the space a phone keyboard adds
        {"  ana@tablora.com\t", true},
        {"ana.kim-2@tablora.co.kr", true},
        {"a_b@x-y.io", true},
        {"o'brien@tablora.ie", true},
        {"ana@tablora", true},    // a browser takes a single label
        {"민수@예시.한국", true}, // letters of any script
        {"jürgen.groß@straße.de", true},
        {"иван@почта.рф", true},
        {".a@b.com", false},
        {"a.@b.com", false},
        {"a..b@c.com", false},
        {"a@-b.com", false},
        {"a@b-.com", false},
        {"a@b..com", false},
        {"a@.com", false},
        {"a@b.com.", false},
        {"@tablora.com", false},
        {"ana@", false},
        {"ana tablora@x.com", false},
        {"ana@@tablora.com", false},
        {"ana@tab_lora.com", false},
        {"ana(x)@tablora.com", false},
        {"ana@tablora.com\nx", false},
        {"", false},
        {"   ", false},
        {"\t\n", false},
        {"an\xff@tablora.com", false},          // not UTF-8
        {"an\xc3@tablora.com", false},          // cut short
        {"an\xc0\xa0@tablora.com", false},      // overlong
        {"ana@\xe2\x80\x8btablora.com", false}, // a zero-width space is no letter
    };
    for (const auto& [address, valid] : cases)
        EXPECT_EQ(CUISupport::IsValidEmail(address), valid) << address;
    // A label of 63 characters is the longest.
    EXPECT_TRUE(CUISupport::IsValidEmail("a@" + std::string(63, 'b') + ".com"));
    EXPECT_FALSE(CUISupport::IsValidEmail("a@" + std::string(64, 'b') + ".com"));
}

using testing_support::ClosedPort;

class SupportTest : public PopupTest {
protected:
    void SetUp() override {
        PopupTest::SetUp();
        certs = std::make_unique<testing_support::TestDir>("popups-certs");
        std::string out;
        ASSERT_TRUE(testing_support::MakeTestCertificates(Dir(), out)) << out;
        port = StartServer("server");
        StartTable();
        support = UIMANAGER::CUIManager::GetInstance().GetSupport();
        ASSERT_NE(support, nullptr);
    }
    void TearDown() override {
        StopTable();
        servers.clear();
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

    // Starts a server presenting the named certificate, answering what SetReply says; returns its port.
    int StartServer(const std::string& cert) {
        servers.push_back(std::make_unique<testing_support::TestHttpsServer>(Dir(), cert, true));
        return servers.back()->Port();
    }
    void SetReply(int status, const std::string& body) const {
        testing_support::WriteTestReply(Dir(), status, body);
    }
    std::vector<nlohmann::json> Received() const { return testing_support::ReadTestRequests(Dir()); }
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
        // The reply may already be handled within the tap's own frame (a local server on a connection
        // kept from the last request); otherwise the form waits for it.
        ASSERT_TRUE(support->IsWaitingSend() || MsgBox()->IsShown());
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
    std::vector<std::unique_ptr<testing_support::TestHttpsServer>> servers;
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
        {"a..b@tablora.com", "Hello", "Please enter a valid email format."},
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

// The address goes out as checked: without the space a phone keyboard leaves after it.
TEST_F(SupportTest, TheAddressIsSentTrimmed) {
    Send(" ana@tablora.com ", "Hello");
    EXPECT_TRUE(MsgBoxShows("Support", "We received your inquiry."));
    const auto got = Received();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0]["fields"][0][1], "ana@tablora.com");
}

// A server that takes its time: the spinner turns meanwhile, a second send is ignored, and the form's X
// cancels the request: nothing is told, no reply arrives later, and the texts stay.
TEST_F(SupportTest, TheSpinnerTurnsWhileWaitingAndClosingTheFormCancels) {
    platform->Settings().supportUrl = "https://127.0.0.1:" + std::to_string(port) + "/slow";
    support->Open();
    Type("popups/support/InputFieldEmail", "ana@tablora.com");
    Type("popups/support/InputFieldMsg", "Once");
    ASSERT_TRUE(Tap("popups/support/send_btn"));
    support->OnClickSend();
    ASSERT_TRUE(support->IsWaitingSend());
    engine::Node* spinner = Find("popups/loading/spinner");
    std::set<float> angles;
    for (int frame = 0; frame < 45; ++frame) { // 0.75 s of frames, each paced on the real clock
        angles.insert(spinner->GetLocalEuler().z);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        t->Step();
    }
    EXPECT_GE(angles.size(), 8u) << "the spinner stood still";
    ASSERT_TRUE(support->IsWaitingSend());
    ASSERT_TRUE(Tap("popups/support/closebtn")) << "the form's X takes taps while it waits";
    EXPECT_FALSE(support->IsWaitingSend());
    EXPECT_FALSE(LoadingShown());
    EXPECT_FALSE(Shown("popups/support"));
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(3500);
    while (std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        t->Step();
    }
    EXPECT_FALSE(MsgBox()->IsShown()) << "a cancelled request tells nothing";
    EXPECT_EQ(Field("InputFieldEmail"), "ana@tablora.com");
    EXPECT_EQ(Received().size(), 1u) << "one request, not two";
}

} // namespace
