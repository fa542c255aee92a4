#pragma once
// The HTTP client the game posts forms with. Requests run inside the client and are advanced by Poll,
// which the platform calls once per frame on the main thread; the completion callback is called from
// Poll only (also for a request that fails at once), exactly once per request unless it was cancelled.
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

struct HttpFormRequest {
    std::string url; // https only
    // Sent as application/x-www-form-urlencoded UTF-8, each name and value percent-escaped.
    std::vector<std::pair<std::string, std::string>> fields;
    bool chunked = true;     // Transfer-Encoding: chunked
    int timeoutSeconds = 30; // whole request
};

struct HttpResponse {
    // No answer at all: no connection, time-out, refused certificate, ... (error says which).
    bool transportError = false;
    long status = 0;   // HTTP status of the answer (0 on a transport error)
    std::string body;  // the answer's body as received (bytes)
    std::string error; // empty on success; the transport error or "HTTP <status>"

    // An answer with a 2xx/3xx status.
    bool Ok() const { return !transportError && status > 0 && status < 400; }
};

class HttpClient {
public:
    using RequestId = int;
    using Completion = std::function<void(const HttpResponse&)>;

    virtual ~HttpClient() = default;
    // Starts a POST of the form; done is called from a later Poll. Returns the request's id (> 0).
    virtual RequestId PostForm(const HttpFormRequest& request, Completion done) = 0;
    // Drops the request; its completion is never called.
    virtual void Cancel(RequestId id) = 0;
    // Advances the transfers and delivers completions.
    virtual void Poll() = 0;
    // Number of requests under way.
    virtual int GetPendingCount() const = 0;
};

} // namespace engine
