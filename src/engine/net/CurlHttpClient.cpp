/*
 * Sends form posts through libcurl's multi interface without blocking the caller. PostForm encodes
 * the fields, sets up a Transfer and adds it to the multi handle; the network work and the
 * completions then happen in Poll, so the owner must keep calling it. mTransfers owns the running
 * requests by id, while mFailedAtStart holds responses for requests that never got that far. The
 * library and the multi handle are created by the first request that needs them.
 */
#include "engine/net/CurlHttpClient.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/net/CurlLibrary.h"

namespace engine {

// Holds what one request needs until it ends. libcurl keeps plain pointers to the body, the
// headers, the error buffer and the Transfer itself, so it must stay at one address while its
// handle is in use.
struct CurlHttpClient::Transfer {
    const CurlLibrary* curl = nullptr;
    RequestId id = 0;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::string body;
    std::string reply;
    bool tooLarge = false;
    size_t maxReply = 0;
    char errorText[CURL_ERROR_SIZE] = {};
    Completion done;

    ~Transfer() {
        // The handle goes first because it still refers to the header list. Freeing a null list is
        // allowed.
        if (easy)
            curl->easy_cleanup(easy);
        curl->slist_free_all(headers);
    }
};

CurlHttpClient::CurlHttpClient() : CurlHttpClient(Config{}) {}

CurlHttpClient::CurlHttpClient(Config config) : mConfig(std::move(config)) {}

CurlHttpClient::~CurlHttpClient() {
    // libcurl wants each easy handle taken out of the multi handle before it is cleaned up, and
    // the multi handle closed last. Completions of requests still running are not called.
    for (auto& [id, t] : mTransfers)
        mCurl->multi_remove_handle(static_cast<CURLM*>(mMulti), t->easy);
    mTransfers.clear();
    if (mMulti)
        mCurl->multi_cleanup(static_cast<CURLM*>(mMulti));
}

// Returns at once when the multi handle exists. After a failure nothing is remembered here, so the
// next request tries again.
bool CurlHttpClient::Ready(std::string& error) {
    if (mMulti)
        return true;
    if (!mCurl) {
        mCurl = CurlLibrary::Load(mConfig.library, error);
        if (!mCurl) {
            Log::Error("HTTP client: " + error);
            return false;
        }
    }
    mMulti = mCurl->multi_init();
    if (!mMulti)
        error = "libcurl: cannot create a multi handle";
    return mMulti != nullptr;
}

std::string CurlHttpClient::EncodeForm(const std::vector<std::pair<std::string, std::string>>& fields) {
    std::string out;
    auto escape = [&](const std::string& s) {
        static const char hex[] = "0123456789ABCDEF";
        // The unsigned type matters: as a negative char, a byte above 127 would index outside hex.
        for (const unsigned char c : s) {
            if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                c == '.' || c == '_' || c == '~') {
                out += static_cast<char>(c);
            } else {
                // Other bytes become a percent sign and two hex digits, a space included: "a b&c"
                // gives "a%20b%26c", and a UTF-8 letter of two bytes gives two such groups.
                out += '%';
                out += hex[c >> 4];
                out += hex[c & 0xF];
            }
        }
    };
    for (const auto& [name, value] : fields) {
        // An earlier field has left at least its "=" in out, so the separator is right even after
        // an empty name and value.
        if (!out.empty())
            out += '&';
        escape(name);
        out += '=';
        escape(value);
    }
    return out;
}

HttpClient::RequestId CurlHttpClient::PostForm(const HttpFormRequest& request, Completion done) {
    const RequestId id = mNextId++;
    auto fail = [&](const std::string& why) {
        HttpResponse r;
        r.transportError = true;
        r.error = why;
        mFailedAtStart.emplace_back(id, std::move(r));
        mFailedCompletions[id] = std::move(done);
        return id;
    };
    std::string why;
    // The request still gets an id, and its completion gets the error from the next Poll, not from
    // inside this call.
    if (!Ready(why))
        return fail("HTTP client not available: " + why);
    auto t = std::make_unique<Transfer>();
    t->curl = mCurl;
    t->id = id;
    t->easy = mCurl->easy_init();
    if (!t->easy)
        return fail("cannot create a request");
    t->body = EncodeForm(request.fields);
    t->maxReply = mConfig.maxReplyBytes;
    t->done = std::move(done);

    // libcurl takes a plain function, so the lambda captures nothing and finds its transfer
    // through the user pointer.
    curl_write_callback write = [](char* data, size_t size, size_t count, void* user) -> size_t {
        auto* tr = static_cast<Transfer*>(user);
        const size_t n = size * count;
        // A reply of exactly maxReply bytes is accepted. With a limit of 1000 and 900 bytes held,
        // a block of 100 fits and one of 101 stops the transfer.
        if (tr->reply.size() + n > tr->maxReply) {
            tr->tooLarge = true;
            return 0; // aborts the transfer (CURLE_WRITE_ERROR)
        }
        tr->reply.append(data, n);
        return n;
    };
    if (request.chunked)
        t->headers = mCurl->slist_append(t->headers, "Transfer-Encoding: chunked");
    // No "Expect: 100-continue": servers that ignore it would stall the post for a second.
    t->headers = mCurl->slist_append(t->headers, "Expect:");
    // Replaces the content type libcurl would send for a post, which names no charset.
    t->headers =
        mCurl->slist_append(t->headers, "Content-Type: application/x-www-form-urlencoded; charset=utf-8");

    CURL* e = t->easy;
    // One refused option stops the request, so it cannot go out without, say, the https limit or
    // the certificate checks. A libcurl that does not know one of these options therefore refuses
    // each request.
    bool ok = true;
    auto set = [&](CURLcode c) { ok = ok && c == CURLE_OK; };
    set(mCurl->easy_setopt(e, CURLOPT_URL, request.url.c_str()));
    set(mCurl->easy_setopt(e, CURLOPT_PROTOCOLS_STR, "https"));
    set(mCurl->easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L));
    set(mCurl->easy_setopt(e, CURLOPT_NOSIGNAL, 1L));
    set(mCurl->easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L));
    set(mCurl->easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L));
    if (!mConfig.caFile.empty()) {
        set(mCurl->easy_setopt(e, CURLOPT_CAINFO, mConfig.caFile.c_str()));
        // Debian's libcurl also trusts /etc/ssl/certs through CAPATH: only the given CA may count.
        set(mCurl->easy_setopt(e, CURLOPT_CAPATH, nullptr));
    }
    set(mCurl->easy_setopt(e, CURLOPT_POST, 1L));
    set(mCurl->easy_setopt(e, CURLOPT_POSTFIELDS, t->body.c_str()));
    set(mCurl->easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t->body.size())));
    set(mCurl->easy_setopt(e, CURLOPT_HTTPHEADER, t->headers));
    set(mCurl->easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(request.timeoutSeconds) * 1000L));
    set(mCurl->easy_setopt(e, CURLOPT_WRITEFUNCTION, write));
    set(mCurl->easy_setopt(e, CURLOPT_WRITEDATA, t.get()));
    set(mCurl->easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorText));
    set(mCurl->easy_setopt(e, CURLOPT_PRIVATE, t.get()));
    if (!ok)
        return fail("cannot set up the request");
    if (mCurl->multi_add_handle(static_cast<CURLM*>(mMulti), e) != CURLM_OK)
        return fail("cannot start the request");
    // Moving the pointer leaves the Transfer where it is, so the addresses given to libcurl stay
    // valid. Nothing is sent until Poll runs multi_perform.
    mTransfers.emplace(id, std::move(t));
    return id;
}

// Drops the request without calling its completion; an unknown id does nothing. The handle leaves
// the multi handle before erasing the Transfer cleans it up.
void CurlHttpClient::Cancel(RequestId id) {
    if (auto it = mTransfers.find(id); it != mTransfers.end()) {
        mCurl->multi_remove_handle(static_cast<CURLM*>(mMulti), it->second->easy);
        mTransfers.erase(it);
    }
    mFailedCompletions.erase(id);
    std::erase_if(mFailedAtStart, [id](const auto& f) { return f.first == id; });
}

int CurlHttpClient::GetPendingCount() const {
    // A failed start counts until Poll hands over its response, so a caller that polls while this
    // is above zero does not miss it.
    return static_cast<int>(mTransfers.size() + mFailedAtStart.size());
}

void CurlHttpClient::Finish(Transfer& t, int code, std::vector<std::pair<Completion, HttpResponse>>& done) {
    HttpResponse r;
    if (code != CURLE_OK) {
        r.transportError = true;
        // libcurl itself would report only a write error when the callback stops the transfer, so
        // the flag supplies the real reason.
        r.error = t.tooLarge ? std::string("reply too large")
                             : std::string(mCurl->easy_strerror(static_cast<CURLcode>(code))) +
                                   (t.errorText[0] ? std::string(": ") + t.errorText : std::string());
    } else {
        mCurl->easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &r.status);
        r.body = std::move(t.reply);
        // A reply such as 404 sets error but not transportError, and its body is kept. Redirects
        // are not followed, so a 302 arrives here as a plain status with no error.
        if (r.status >= 400 || r.status <= 0)
            r.error = "HTTP " + std::to_string(r.status);
    }
    done.emplace_back(std::move(t.done), std::move(r));
}

void CurlHttpClient::Poll() {
    // Completions are collected first and called last, so one may start or cancel requests freely.
    std::vector<std::pair<Completion, HttpResponse>> done;
    for (auto& [id, response] : mFailedAtStart) {
        auto it = mFailedCompletions.find(id);
        if (it != mFailedCompletions.end()) {
            done.emplace_back(std::move(it->second), std::move(response));
            mFailedCompletions.erase(it);
        }
    }
    mFailedAtStart.clear();
    if (mMulti && !mTransfers.empty()) {
        auto* multi = static_cast<CURLM*>(mMulti);
        int running = 0;
        mCurl->multi_perform(multi, &running);
        int left = 0;
        while (CURLMsg* msg = mCurl->multi_info_read(multi, &left)) {
            if (msg->msg != CURLMSG_DONE)
                continue;
            Transfer* t = nullptr;
            mCurl->easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&t));
            // The code is copied first because removing the handle makes msg invalid.
            const int code = msg->data.result;
            mCurl->multi_remove_handle(multi, msg->easy_handle);
            if (!t)
                continue;
            // The id is copied because erase destroys the Transfer it is stored in. Finish must
            // run before that, as it still reads the handle and the reply.
            const RequestId id = t->id;
            Finish(*t, code, done);
            mTransfers.erase(id);
        }
    }
    for (auto& [completion, response] : done) {
        if (!completion)
            continue;
        // Each completion has its own guard, so an exception in one does not keep the others from
        // being called.
        try {
            completion(response);
        } catch (const std::exception& e) {
            Log::Error(std::string("HTTP completion: ") + e.what());
        } catch (...) {
            Log::Error("HTTP completion: unknown exception");
        }
    }
}

} // namespace engine
