#pragma once
// The HTTP client on libcurl's multi interface: no threads, Poll (once per frame) moves the transfers on
// and calls the completions. Only HTTPS, the peer's certificate and host name are always verified, no
// redirects are followed, and each form name and value is percent-escaped (everything but A-Z a-z 0-9
// - . _ ~), so text the player typed never reaches a URL or a header as it stands. libcurl is loaded on
// the first request (CurlLibrary); if it cannot be, that request and every later one fail with the reason
// as a transport error.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/HttpClient.h"

namespace engine {

class CurlLibrary;

class CurlHttpClient : public HttpClient {
public:
    struct Config {
        // Trust only this CA file (PEM) instead of the system's certificates (tests).
        std::string caFile;
        // Replies longer than this fail (a misbehaving server cannot fill the memory).
        size_t maxReplyBytes = 1 << 20;
        // The libcurl to load on the first request.
        std::string library = "libcurl.so.4";
    };
    CurlHttpClient();
    explicit CurlHttpClient(Config config);
    ~CurlHttpClient() override;
    CurlHttpClient(const CurlHttpClient&) = delete;
    CurlHttpClient& operator=(const CurlHttpClient&) = delete;

    RequestId PostForm(const HttpFormRequest& request, Completion done) override;
    void Cancel(RequestId id) override;
    void Poll() override;
    int GetPendingCount() const override;

    // "a=1&b=x%20y": the body PostForm sends.
    static std::string EncodeForm(const std::vector<std::pair<std::string, std::string>>& fields);

private:
    struct Transfer;
    void Finish(Transfer& t, int curlCode, std::vector<std::pair<Completion, HttpResponse>>& done);
    // Loads libcurl and makes the multi handle on first use; false with why otherwise.
    bool Ready(std::string& error);

    Config mConfig;
    const CurlLibrary* mCurl = nullptr;
    void* mMulti = nullptr; // CURLM*
    RequestId mNextId = 1;
    std::map<RequestId, std::unique_ptr<Transfer>> mTransfers;
    // Requests that failed before they started, answered on the next Poll.
    std::vector<std::pair<RequestId, HttpResponse>> mFailedAtStart;
    std::map<RequestId, Completion> mFailedCompletions;
};

} // namespace engine
