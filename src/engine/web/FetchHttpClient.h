#pragma once
// The HTTP client of the browser build, on the browser's fetch (emscripten_fetch). The browser cannot
// send a chunked body, so every form goes with a Content-Length; a cross-origin endpoint must answer CORS
// (Access-Control-Allow-Origin) or the browser hides its answer and the request fails as a transport
// error. Completions are delivered from Poll, as on the desktop.
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/HttpClient.h"

namespace engine {

class FetchHttpClient : public HttpClient {
public:
    FetchHttpClient();
    ~FetchHttpClient() override;
    FetchHttpClient(const FetchHttpClient&) = delete;
    FetchHttpClient& operator=(const FetchHttpClient&) = delete;

    RequestId PostForm(const HttpFormRequest& request, Completion done) override;
    void Cancel(RequestId id) override;
    void Poll() override;
    int GetPendingCount() const override;

    // "a=1&b=x%20y": everything but A-Z a-z 0-9 - . _ ~ percent-escaped, as the desktop client sends it.
    static std::string EncodeForm(const std::vector<std::pair<std::string, std::string>>& fields);

    struct Transfer;

private:
    RequestId mNextId = 1;
    std::map<RequestId, std::unique_ptr<Transfer>> mTransfers;
};

} // namespace engine
