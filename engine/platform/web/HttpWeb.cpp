// The browser's side of Http: transfers go through the page's fetch() (web/carrom_web.js), which
// hands each answer back between frames; Poll completes them on the main thread, as the desktop
// side does. file:// URLs read the in-memory file system (assets and the data folder).
#include "engine/net/Http.h"
#include "engine/net/HttpShared.h"

#include <emscripten.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>

extern "C" {
// Defined in carrom_web.js.
void carrom_fetch_start(int id, const char* url, const char* body, int bodyLen, int isPost, int timeoutMs,
                        int maxBytes);
void carrom_fetch_abort(int id);
}

namespace engine {

namespace {

struct Answer {
    long status = 0;
    std::vector<uint8_t> bytes;
    std::optional<std::string> error;
};

struct FetchState {
    std::vector<std::shared_ptr<HttpRequest>> active;
    std::map<int, Answer> arrived; // by transfer id, waiting for the next Poll
    int nextId = 1;
};

FetchState& State() {
    static FetchState s;
    return s;
}

std::string SchemeOf(const std::string& url) {
    size_t colon = url.find("://");
    std::string s = colon == std::string::npos ? std::string() : url.substr(0, colon);
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

int IdOf(void* easy) { return static_cast<int>(reinterpret_cast<intptr_t>(easy)); }

} // namespace

struct HttpTransfer {
    static int Id(const HttpRequest& r) { return IdOf(r.easy_); }

    static void Release(HttpRequest& req) {
        if (req.easy_ && !req.done_) carrom_fetch_abort(Id(req));
        req.easy_ = nullptr;
    }

    static void Complete(HttpRequest& req, Answer a) {
        req.easy_ = nullptr;
        req.status_ = req.isFile_ ? 0 : a.status;
        req.bytes_ = std::move(a.bytes);
        req.error_ = std::move(a.error);
        if (!req.error_ && req.bytes_.size() > req.options_.maxBodyBytes) req.error_ = "body too large";
        if (req.error_) {
            req.status_ = 0;
            req.bytes_.clear();
        }
        req.done_ = true;
        if (req.error_)
            spdlog::warn("HTTP {} failed: {}", httpdetail::ForLog(req.url_), *req.error_);
        else
            spdlog::debug("HTTP {} -> {} ({} bytes)", httpdetail::ForLog(req.url_), req.status_, req.bytes_.size());
    }

    static std::shared_ptr<HttpRequest> Start(const std::string& url, HttpOptions options, const std::string* postBody) {
        std::shared_ptr<HttpRequest> req(new HttpRequest(url, options));
        std::string scheme = SchemeOf(url);
        if (scheme != "http" && scheme != "https" && scheme != "file") {
            req->Fail("unsupported URL scheme" + (scheme.empty() ? std::string() : " '" + scheme + "'"));
            return req;
        }
        FetchState& s = State();
        const int id = s.nextId++;
        req->isFile_ = scheme == "file";
        req->easy_ = reinterpret_cast<void*>(static_cast<intptr_t>(id));
        s.active.push_back(req);
        if (req->isFile_) {
            // Read now, delivered at the next Poll like any other answer.
            Answer a;
            std::ifstream in(url.substr(std::string_view("file://").size()), std::ios::binary);
            if (in)
                a.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            else
                a.error = "cannot read the file";
            s.arrived[id] = std::move(a);
            return req;
        }
        if (postBody) req->postBody_ = *postBody;
        carrom_fetch_start(id, url.c_str(), req->postBody_.data(), static_cast<int>(req->postBody_.size()),
                           postBody ? 1 : 0, static_cast<int>(options.totalTimeoutMs),
                           static_cast<int>(std::min<size_t>(options.maxBodyBytes, 1u << 30)));
        spdlog::debug("HTTP {} {}", postBody ? "POST" : "GET", httpdetail::ForLog(url));
        return req;
    }
};

std::shared_ptr<HttpRequest> httpdetail::Start(const std::string& url, HttpOptions options, const std::string* postBody) {
    return HttpTransfer::Start(url, options, postBody);
}

void httpdetail::Release(HttpRequest& req) { HttpTransfer::Release(req); }

void HttpRequest::Abort() {
    if (done_) return;
    onDone_ = nullptr;
    const int id = HttpTransfer::Id(*this);
    HttpTransfer::Release(*this);
    State().arrived.erase(id);
    status_ = 0;
    bytes_.clear();
    error_ = "aborted";
    done_ = true;
    auto& active = State().active;
    active.erase(std::remove_if(active.begin(), active.end(), [this](const auto& r) { return r.get() == this; }),
                 active.end());
}

void Http::Poll() {
    FetchState& s = State();
    if (s.arrived.empty()) return;
    // Complete first, call back afterwards: a callback may start or abort other requests.
    std::vector<std::shared_ptr<HttpRequest>> finished;
    for (auto it = s.active.begin(); it != s.active.end();) {
        auto a = s.arrived.find(HttpTransfer::Id(**it));
        if (a == s.arrived.end()) {
            ++it;
            continue;
        }
        std::shared_ptr<HttpRequest> req = *it;
        HttpTransfer::Complete(*req, std::move(a->second));
        s.arrived.erase(a);
        it = s.active.erase(it);
        finished.push_back(std::move(req));
    }
    for (auto& req : finished) {
        auto cb = std::move(req->onDone_);
        req->onDone_ = nullptr;
        if (cb) cb(*req);
    }
}

std::shared_ptr<HttpRequest> Http::Wait(std::shared_ptr<HttpRequest> request) {
    // The browser answers only between frames; a blocking wait cannot exist here.
    if (request && !request->done()) spdlog::error("Http::Wait is not available in the browser");
    Poll();
    return request;
}

void Http::Shutdown() {
    FetchState& s = State();
    auto active = std::move(s.active);
    s.active.clear();
    for (auto& req : active) req->Abort();
    s.arrived.clear();
}

size_t Http::ActiveCount() { return State().active.size(); }

} // namespace engine

// Called by carrom_web.js when a transfer ends: status 0 with an error text when no HTTP answer
// arrived. Takes ownership of `data` (malloc'd by the script).
extern "C" EMSCRIPTEN_KEEPALIVE void carrom_fetch_done(int id, int status, uint8_t* data, int length, const char* error) {
    engine::Answer a;
    a.status = status;
    if (data && length > 0) a.bytes.assign(data, data + length);
    std::free(data);
    if (error && *error) a.error = std::string(error);
    engine::State().arrived[id] = std::move(a);
}
