// The HTTP client against a real local HTTPS server (Python's http.server with ssl) and certificates made
// with the openssl command at test time: what arrives on the wire, replies, HTTP and transport errors.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <optional>
#include <sstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/net/CurlHttpClient.h"
#include "support/RunCommand.h"
#include "support/TestDir.h"
#include "support/TestHttps.h"

namespace {
namespace fs = std::filesystem;

using testing_support::ClosedPort;

// Gives each test its own HTTPS server with newly made certificates in a temporary directory.
// Tests build a client from Trusting, send through Post and then compare the reply with what
// Received says the server saw.
class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string out;
        // The certificates come first because the server is started from the directory that holds
        // them. A fatal failure in SetUp keeps the test body from running, so no test goes on
        // without a server.
        ASSERT_TRUE(testing_support::MakeTestCertificates(dir.Path(), out)) << out;
        mServer = std::make_unique<testing_support::TestHttpsServer>(dir.Path(), "server");
        mPort = mServer->Port();
        ASSERT_GT(mPort, 0);
    }

    std::vector<nlohmann::json> Received() const { return mServer->Received(); }
    // Port 0 stands for the fixture's own server; another value aims the request at a closed or
    // silent port.
    std::string Url(const std::string& path, int port = 0) const {
        return "https://127.0.0.1:" + std::to_string(port ? port : mPort) + path;
    }
    engine::CurlHttpClient::Config Trusting(const char* ca = "ca.pem") const {
        engine::CurlHttpClient::Config c;
        c.caFile = (dir.Path() / ca).string();
        return c;
    }
    // Posts and polls until the completion ran (at most 20 s).
    std::optional<engine::HttpResponse> Post(engine::HttpClient& client, engine::HttpFormRequest request) {
        std::optional<engine::HttpResponse> got;
        // True until PostForm has returned, so a completion that runs within the call itself is
        // caught by the check in the lambda.
        bool inside = true;
        client.PostForm(request, [&](const engine::HttpResponse& r) {
            EXPECT_FALSE(inside) << "completion called from inside PostForm";
            got = r;
        });
        inside = false;
        EXPECT_EQ(client.GetPendingCount(), 1);
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        // Completions arrive only through Poll, so the loop must keep calling it. At the deadline
        // the result stays empty, which is why callers assert on it before they read it.
        while (!got && std::chrono::steady_clock::now() < end) {
            client.Poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        EXPECT_EQ(client.GetPendingCount(), 0);
        return got;
    }
    static engine::HttpFormRequest Form(const std::string& url, const std::string& from,
                                        const std::string& msg) {
        engine::HttpFormRequest r;
        r.url = url;
        r.fields = {{"from", from}, {"msg", msg}};
        return r;
    }

    // Declared before the server, so it is destroyed after it: the server never outlives the
    // directory it works from.
    testing_support::TestDir dir{"http"};
    std::unique_ptr<testing_support::TestHttpsServer> mServer;
    int mPort = 0;
};

TEST_F(HttpClientTest, FormArrivesChunkedUrlEncodedAndExactlyAsTyped) {
    engine::CurlHttpClient client(Trusting());
    const std::string from = "ana+b&c=d@tablora.example";
    // Mixes the characters that have a meaning in form encoding with a newline, multi-byte text, a
    // literal entity and a trailing space, so wrong escaping, double decoding or trimming would
    // each change the result.
    const std::string msg = "a&b=c+d 100% sure?\n안녕하세요 Привет café ñ &amp; =+ ";
    const auto r = Post(client, Form(Url("/ok"), from, msg));
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->Ok()) << r->error;
    EXPECT_EQ(r->status, 200);
    EXPECT_EQ(r->body, "{\"result\":\"success\"}");

    const auto got = Received();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0]["transfer_encoding"], "chunked");
    EXPECT_TRUE(got[0]["content_length"].is_null());
    EXPECT_TRUE(got[0]["expect"].is_null()) << "no Expect: 100-continue";
    // rfind with position 0 can match only at the start, so this is a prefix test that allows
    // parameters after the media type.
    EXPECT_EQ(got[0]["content_type"].get<std::string>().rfind("application/x-www-form-urlencoded", 0), 0u);
    // Python's form parser reads back exactly the two fields that were sent.
    EXPECT_EQ(got[0]["fields"], nlohmann::json::array({{"from", from}, {"msg", msg}}));
    // Only one separator reached the wire as it stands: everything the player typed is escaped.
    std::string body;
    const std::string hex = got[0]["body_hex"];
    // Two hex digits make one byte: "26" becomes 0x26, which is '&'.
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        body += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    EXPECT_EQ(std::count(body.begin(), body.end(), '&'), 1);
    // A space has to go out as a percent escape, not as the '+' that form encoding also allows, so
    // no plus sign may appear at all.
    EXPECT_EQ(body.find_first_of("+ \n"), std::string::npos) << body;
    EXPECT_EQ(body, engine::CurlHttpClient::EncodeForm({{"from", from}, {"msg", msg}}));
}

TEST_F(HttpClientTest, RepliesAndHttpErrorsReachTheCompletion) {
    engine::CurlHttpClient client(Trusting());
    const auto empty = Post(client, Form(Url("/empty"), "a@b.cd", "x"));
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->Ok());
    EXPECT_EQ(empty->status, 200);
    EXPECT_EQ(empty->body, "");

    const auto failed = Post(client, Form(Url("/fail500"), "a@b.cd", "x"));
    ASSERT_TRUE(failed);
    EXPECT_FALSE(failed->Ok());
    // A 500 is still a complete reply: Ok() is false, but status and body are kept and
    // transportError stays clear. That flag is for requests that got no HTTP answer.
    EXPECT_FALSE(failed->transportError);
    EXPECT_EQ(failed->status, 500);
    EXPECT_EQ(failed->error, "HTTP 500");
    EXPECT_EQ(failed->body, "server trouble");
    EXPECT_EQ(Received().size(), 2u);
}

TEST_F(HttpClientTest, TransportErrorsClosedPortAndUntrustedCertificate) {
    {
        engine::CurlHttpClient client(Trusting());
        const auto r = Post(client, Form(Url("/ok", ClosedPort()), "a@b.cd", "x"));
        ASSERT_TRUE(r);
        EXPECT_TRUE(r->transportError);
        EXPECT_EQ(r->status, 0);
        // The first letter is left out so that both "Connect" and "connect" match.
        EXPECT_NE(r->error.find("onnect"), std::string::npos) << r->error;
    }
    // A server whose certificate no trusted CA signed: refused, with the test CA replaced by another one
    // and with the system's certificates alike.
    for (const bool system : {false, true}) {
        engine::CurlHttpClient client(system ? engine::CurlHttpClient::Config{} : Trusting("other.pem"));
        const auto r = Post(client, Form(Url("/ok"), "a@b.cd", "secret question"));
        ASSERT_TRUE(r);
        EXPECT_TRUE(r->transportError) << "system CAs: " << system;
        EXPECT_FALSE(r->Ok());
        EXPECT_NE(r->error.find("SSL"), std::string::npos) << r->error;
    }
    EXPECT_TRUE(Received().empty()) << "the form was sent to an unverified server";
}

TEST_F(HttpClientTest, OnlyHttpsAndNoAnswerTimesOut) {
    engine::CurlHttpClient client(Trusting());
    // A plain http URL is not rejected by the call itself: the request is accepted and its failure
    // comes through Poll like any other.
    const auto plain = Post(client, Form("http://127.0.0.1:" + std::to_string(mPort) + "/ok", "a@b.cd", "x"));
    ASSERT_TRUE(plain);
    EXPECT_TRUE(plain->transportError);

    // A port that accepts the connection but never answers.
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    // The port stays zero, so the system picks a free one; getsockname reads it back in network
    // byte order, hence the ntohs below.
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    // Nothing ever calls accept. The kernel completes the TCP connection from the backlog, so the
    // client connects and then waits for a TLS answer that does not come.
    ASSERT_EQ(::listen(s, 4), 0);
    socklen_t len = sizeof a;
    ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
    auto request = Form(Url("/ok", ntohs(a.sin_port)), "a@b.cd", "x");
    request.timeoutSeconds = 1;
    const auto started = std::chrono::steady_clock::now();
    const auto r = Post(client, request);
    ::close(s);
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->transportError);
    EXPECT_NE(r->error.find("imeout"), std::string::npos) << r->error;
    // Generous for a one-second timeout on a slow machine, yet well below the 20 seconds after
    // which Post gives up by itself.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
}

TEST_F(HttpClientTest, CancelledRequestNeverCompletes) {
    engine::CurlHttpClient client(Trusting());
    bool called = false;
    const auto id =
        client.PostForm(Form(Url("/ok"), "a@b.cd", "x"), [&](const engine::HttpResponse&) { called = true; });
    // One poll lets the transfer get going, so Cancel meets a request the client has already begun
    // to work on.
    client.Poll();
    client.Cancel(id);
    EXPECT_EQ(client.GetPendingCount(), 0);
    // A second request still goes through after the cancelled one.
    const auto r = Post(client, Form(Url("/ok"), "a@b.cd", "y"));
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->Ok()) << r->error;
    EXPECT_FALSE(called);
}

// libcurl is opened on the first request: when it cannot be, each request is a clear failed one.
TEST_F(HttpClientTest, WithoutLibcurlEveryRequestFailsWithTheReason) {
    auto config = Trusting();
    config.library = "libcurl-absent.so.4";
    engine::CurlHttpClient client(config);
    // The second round shows that a failed load leaves the client usable: it reports the reason
    // again, and again through Poll.
    for (const char* msg : {"first", "second"}) {
        const auto r = Post(client, Form(Url("/ok"), "a@b.cd", msg));
        ASSERT_TRUE(r);
        EXPECT_TRUE(r->transportError);
        EXPECT_FALSE(r->Ok());
        EXPECT_NE(r->error.find("cannot load libcurl-absent.so.4"), std::string::npos) << r->error;
    }
    EXPECT_TRUE(Received().empty());
}

} // namespace
