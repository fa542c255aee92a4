/*
 * Sends form posts through the browser's fetch and hands the answers back later, from Poll.
 * PostForm encodes the fields, starts the fetch and files a Transfer under a new id; the browser's
 * callback, Finished, fills in that Transfer and marks it finished, without calling the
 * completion. Poll then takes finished transfers out of the map and runs their completions, so the
 * owner must keep calling Poll to get any answer. Outside the browser build a request is stored as
 * already failed and takes the same way out.
 */
#include "engine/web/FetchHttpClient.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <emscripten/fetch.h>
#endif

#include <cstring>

namespace engine {

// Held by unique_ptr because the fetch keeps raw pointers to this object and to the characters of
// body: moving the pointer into the map leaves both addresses unchanged.
struct FetchHttpClient::Transfer {
    std::string body; // stays alive while the browser sends it
    Completion done;
    bool finished = false;
    HttpResponse response;
#ifdef __EMSCRIPTEN__
    emscripten_fetch_t* fetch = nullptr;
#endif
};

namespace {
#ifdef __EMSCRIPTEN__
// Handles both onsuccess and onerror and tells the cases apart by status. A 404 keeps the server's
// body and also gets the error "HTTP 404"; status 0 has no body to keep and counts as a transport
// error.
void Finished(emscripten_fetch_t* fetch) {
    auto* t = static_cast<FetchHttpClient::Transfer*>(fetch->userData);
    t->finished = true;
    t->response.status = fetch->status;
    if (fetch->status == 0) {
        // The browser tells nothing more: no connection, a refused certificate or a missing CORS answer.
        t->response.transportError = true;
        t->response.error = "the request failed (no answer, or the server does not allow this page: CORS)";
    } else {
        // Copied now, because closing the fetch below frees its data.
        t->response.body.assign(fetch->data, size_t(fetch->numBytes));
        if (fetch->status >= 400)
            t->response.error = "HTTP " + std::to_string(fetch->status);
    }
    emscripten_fetch_close(fetch);
    // Null tells Cancel and the destructor that nothing is left to close.
    t->fetch = nullptr;
    emscripten_resume_main_loop(); // the browser loop may be paused on a quiet table
}
#endif
} // namespace

FetchHttpClient::FetchHttpClient() = default;

FetchHttpClient::~FetchHttpClient() {
    for (auto& [id, t] : mTransfers) {
        (void)id;
#ifdef __EMSCRIPTEN__
        if (t->fetch)
            emscripten_fetch_close(t->fetch);
#endif
    }
}

std::string FetchHttpClient::EncodeForm(const std::vector<std::pair<std::string, std::string>>& fields) {
    static constexpr char HEX[] = "0123456789ABCDEF";
    auto escape = [](std::string& out, const std::string& text) {
        // Unsigned, so that bytes from 0x80 up shift to an index of 0..15: 0xC3 gives HEX[12] and
        // HEX[3], "%C3".
        for (unsigned char c : text) {
            if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                c == '.' || c == '_' || c == '~') {
                out += char(c);
            } else {
                out += '%';
                out += HEX[c >> 4];
                out += HEX[c & 15];
            }
        }
    };
    std::string out;
    for (const auto& [name, value] : fields) {
        // Any field already written left at least its '=' in out, so this holds back the separator
        // for the first field alone, even when names or values are empty.
        if (!out.empty())
            out += '&';
        escape(out, name);
        out += '=';
        escape(out, value);
    }
    return out;
}

HttpClient::RequestId FetchHttpClient::PostForm(const HttpFormRequest& request, Completion done) {
    const RequestId id = mNextId++;
    auto t = std::make_unique<Transfer>();
    t->done = std::move(done);
    t->body = EncodeForm(request.fields);
#ifdef __EMSCRIPTEN__
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, "POST");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.requestData = t->body.data();
    attr.requestDataSize = t->body.size();
    static const char* headers[] = {"Content-Type", "application/x-www-form-urlencoded", nullptr};
    attr.requestHeaders = headers;
    // Seconds to milliseconds; zero or a negative value falls back to 30 seconds, so 0 becomes
    // 30000.
    attr.timeoutMSecs = unsigned(request.timeoutSeconds > 0 ? request.timeoutSeconds : 30) * 1000u;
    attr.userData = t.get();
    attr.onsuccess = Finished;
    attr.onerror = Finished;
    t->fetch = emscripten_fetch(&attr, request.url.c_str());
#else
    (void)request;
    // Stored as finished rather than reported here, so the caller has the id before the completion
    // runs.
    t->finished = true;
    t->response.transportError = true;
    t->response.error = "the browser's fetch exists only in the browser build";
#endif
    mTransfers.emplace(id, std::move(t));
    return id;
}

// An id that is unknown or already taken out by Poll is ignored. Erasing a finished transfer drops
// its answer undelivered.
void FetchHttpClient::Cancel(RequestId id) {
    auto it = mTransfers.find(id);
    if (it == mTransfers.end())
        return;
#ifdef __EMSCRIPTEN__
    if (it->second->fetch)
        emscripten_fetch_close(it->second->fetch); // aborts it; no callback follows
#endif
    mTransfers.erase(it);
}

// Collects in id order, then delivers. An empty completion is skipped and its answer discarded.
void FetchHttpClient::Poll() {
    std::vector<std::pair<Completion, HttpResponse>> ready;
    for (auto it = mTransfers.begin(); it != mTransfers.end();) {
        if (it->second->finished) {
            ready.emplace_back(std::move(it->second->done), std::move(it->second->response));
            it = mTransfers.erase(it);
        } else {
            ++it;
        }
    }
    // Completions may start new requests: they run after the map is settled.
    for (auto& [done, response] : ready)
        if (done)
            done(response);
}

// Counts finished transfers too, until Poll takes them out.
int FetchHttpClient::GetPendingCount() const {
    return int(mTransfers.size());
}

} // namespace engine
