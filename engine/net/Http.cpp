#include "engine/net/Http.h"
#include "engine/net/HttpShared.h"

// Only libcurl's types and constants come from its header: the library itself is opened on the
// first transfer (on a thread, see CurlLoad), so a start that never touches the network does not
// map it and its TLS stack.
#define CURL_DISABLE_TYPECHECK
#include <curl/curl.h>
#include <dlfcn.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <type_traits>
#include <vector>

#include "engine/platform/Threads.h"

namespace engine {

namespace {

// The libcurl entry points this client uses, resolved from the shared library.
struct CurlApi {
    CURLcode (*global_init)(long);
    CURLM* (*multi_init)();
    CURLMcode (*multi_cleanup)(CURLM*);
    CURLMcode (*multi_add_handle)(CURLM*, CURL*);
    CURLMcode (*multi_remove_handle)(CURLM*, CURL*);
    CURLMcode (*multi_perform)(CURLM*, int*);
    CURLMsg* (*multi_info_read)(CURLM*, int*);
    CURLMcode (*multi_poll)(CURLM*, curl_waitfd*, unsigned int, int, int*);
    CURL* (*easy_init)();
    void (*easy_cleanup)(CURL*);
    CURLcode (*easy_setopt)(CURL*, CURLoption, ...);
    CURLcode (*easy_getinfo)(CURL*, CURLINFO, ...);
    const char* (*easy_strerror)(CURLcode);
    curl_slist* (*slist_append)(curl_slist*, const char*);
    void (*slist_free_all)(curl_slist*);
};

// Opens libcurl. Null when it is missing: every request then fails with a clear error and the
// rest of the game runs offline. CARROM_LIBCURL names another file to open (a build that ships
// its own copy, or a check of the missing-library path). What went wrong is said in `errors`.
const CurlApi* OpenCurl(std::vector<std::string>& errors) {
    const char* override = std::getenv("CARROM_LIBCURL");
    const char* name = override && *override ? override : "libcurl.so.4";
    void* lib = dlopen(name, RTLD_NOW | RTLD_LOCAL);
    if (!lib) {
        const char* why = dlerror();
        errors.push_back(fmt::format("HTTP: cannot load {} ({}); online features are off", name, why ? why : "not found"));
        return nullptr;
    }
    static CurlApi table{};
    bool complete = true;
    auto bind = [&](auto& fn, const char* symbol) {
        void* p = dlsym(lib, symbol);
        if (!p) {
            errors.push_back(fmt::format("HTTP: {} has no {}; online features are off", name, symbol));
            complete = false;
        }
        fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(p);
    };
    bind(table.global_init, "curl_global_init");
    bind(table.multi_init, "curl_multi_init");
    bind(table.multi_cleanup, "curl_multi_cleanup");
    bind(table.multi_add_handle, "curl_multi_add_handle");
    bind(table.multi_remove_handle, "curl_multi_remove_handle");
    bind(table.multi_perform, "curl_multi_perform");
    bind(table.multi_info_read, "curl_multi_info_read");
    bind(table.multi_poll, "curl_multi_poll");
    bind(table.easy_init, "curl_easy_init");
    bind(table.easy_cleanup, "curl_easy_cleanup");
    bind(table.easy_setopt, "curl_easy_setopt");
    bind(table.easy_getinfo, "curl_easy_getinfo");
    bind(table.easy_strerror, "curl_easy_strerror");
    bind(table.slist_append, "curl_slist_append");
    bind(table.slist_free_all, "curl_slist_free_all");
    if (!complete) {
        dlclose(lib);
        return nullptr;
    }
    if (table.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        errors.push_back(fmt::format("HTTP: {} failed to initialise; online features are off", name));
        return nullptr;
    }
    return &table;
}

// Opening libcurl and its TLS stack takes several ms: done on a thread the first time a transfer
// is due, so the frames after the first are not held up. The thread's messages are logged by
// the main thread.
struct CurlLoad {
    std::thread thread;
    std::atomic<bool> done{false};
    bool finished = false;  // done and taken in by the main thread
    const CurlApi* api = nullptr;
    std::vector<std::string> errors;
};

CurlLoad& Load() {
    static CurlLoad* load = new CurlLoad;  // never destroyed: Shutdown joins its thread
    return *load;
}

void TakeIn(CurlLoad& l) {
    if (l.thread.joinable()) l.thread.join();
    l.finished = true;
    for (const auto& e : l.errors) spdlog::error("{}", e);
    l.errors.clear();
    if (l.api) spdlog::debug("HTTP: libcurl loaded");
}

// The library, waiting for its opening (begun now when it was not).
const CurlApi* Curl() {
    CurlLoad& l = Load();
    if (!l.finished) {
        if (!l.thread.joinable()) l.api = OpenCurl(l.errors);
        TakeIn(l);
    }
    return l.api;
}

// Whether the library's opening is over (loaded or not), starting it on a thread if need be;
// never waits.
bool CurlSettled() {
    CurlLoad& l = Load();
    if (l.finished) return true;
    if (!l.thread.joinable()) {
        if (!platform::kBackgroundThreads) {
            Curl();
            return true;
        }
        l.thread = std::thread([&l] {
            l.api = OpenCurl(l.errors);
            l.done = true;
        });
        return false;
    }
    if (!l.done) return false;
    TakeIn(l);
    return true;
}

// Every transfer in flight. The shared_ptr keeps a request alive until it completes, even when
// the caller has dropped its own reference.
struct MultiState {
    CURLM* multi = nullptr;
    std::vector<std::shared_ptr<HttpRequest>> active;
};

MultiState& State() {
    static MultiState state;
    return state;
}

CURLM* Multi() {
    const CurlApi* curl = Curl();
    if (!curl) return nullptr;
    MultiState& s = State();
    if (!s.multi) s.multi = curl->multi_init();
    return s.multi;
}

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string SchemeOf(const std::string& url) {
    size_t colon = url.find("://");
    return colon == std::string::npos ? std::string() : Lower(std::string_view(url).substr(0, colon));
}

// A file:// URL here is "file://" followed by a plain path, never percent-encoded by the caller:
// paths of the data and assets folders may hold spaces, '%' or '#'. curl wants a valid URL, so
// every byte outside the URL path characters is encoded.
std::string FileUrlForCurl(const std::string& url) {
    static const char* hex = "0123456789ABCDEF";
    const size_t start = std::string_view("file://").size();
    std::string out = "file://";
    for (size_t i = start; i < url.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(url[i]);
        bool plain = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                     std::string_view("-._~/!$&'()*+,;=:@").find(static_cast<char>(c)) != std::string_view::npos;
        if (plain) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

} // namespace

// libcurl callbacks and the completion step, with access to the request's private state.
struct HttpTransfer {
    static size_t Write(char* data, size_t size, size_t count, void* user) {
        auto* req = static_cast<HttpRequest*>(user);
        size_t n = size * count;
        if (req->bytes_.size() + n > req->options_.maxBodyBytes) {
            req->tooLarge_ = true;
            return 0; // makes curl stop with a write error
        }
        req->bytes_.insert(req->bytes_.end(), data, data + n);
        return n;
    }

    static void Release(HttpRequest& req) {
        if (req.easy_) {
            if (State().multi) Curl()->multi_remove_handle(State().multi, static_cast<CURL*>(req.easy_));
            Curl()->easy_cleanup(static_cast<CURL*>(req.easy_));
            req.easy_ = nullptr;
        }
        if (req.headers_) {
            Curl()->slist_free_all(static_cast<curl_slist*>(req.headers_));
            req.headers_ = nullptr;
        }
    }

    static void Complete(HttpRequest& req, CURLcode result) {
        auto* easy = static_cast<CURL*>(req.easy_);
        long code = 0;
        Curl()->easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &code);
        req.status_ = req.isFile_ ? 0 : code;
        if (req.tooLarge_ || result == CURLE_FILESIZE_EXCEEDED) {
            req.bytes_.clear();
            req.status_ = 0;
            req.error_ = "body too large";
        } else if (result != CURLE_OK) {
            req.status_ = 0;
            req.bytes_.clear();
            const char* detail = req.errorBuffer_.data();
            req.error_ = detail[0] ? std::string(detail) : std::string(Curl()->easy_strerror(result));
        }
        Release(req);
        req.done_ = true;
        if (req.error_)
            spdlog::warn("HTTP {} failed: {}", httpdetail::ForLog(req.url_), *req.error_);
        else
            spdlog::debug("HTTP {} -> {} ({} bytes)", httpdetail::ForLog(req.url_), req.status_, req.bytes_.size());
    }

    // Checks the URL and queues the request; the transfer itself is made by the next Poll, so a
    // request asked for while the first frame is built does not load libcurl before it is drawn.
    static std::shared_ptr<HttpRequest> Start(const std::string& url, HttpOptions options,
                                              const std::string* postBody) {
        std::shared_ptr<HttpRequest> req(new HttpRequest(url, options));
        std::string scheme = SchemeOf(url);
        if (scheme != "http" && scheme != "https" && scheme != "file") {
            req->Fail("unsupported URL scheme" + (scheme.empty() ? std::string() : " '" + scheme + "'"));
            return req;
        }
        req->isFile_ = scheme == "file";
        if (postBody) {
            req->post_ = true;
            req->postBody_ = *postBody;
        }
        State().active.push_back(req);
        spdlog::debug("HTTP {} {}", postBody ? "POST" : "GET", httpdetail::ForLog(url));
        return req;
    }

    // Makes the libcurl transfer of a queued request; false (and the request failed) when it
    // cannot be made.
    static bool Begin(HttpRequest& r) {
        HttpRequest* req = &r;
        CURLM* multi = Multi();
        if (!multi) {
            req->Fail(Curl() ? "could not create a transfer" : "network library missing");
            return false;
        }
        const CurlApi& curl = *Curl();
        CURL* easy = curl.easy_init();
        if (!easy) {
            req->Fail("could not create a transfer");
            return false;
        }
        req->easy_ = easy;
        req->errorBuffer_.assign(CURL_ERROR_SIZE, '\0');
        const HttpOptions& options = req->options_;

        // curl copies the string.
        const std::string curlUrl = req->isFile_ ? FileUrlForCurl(req->url_) : req->url_;
        curl.easy_setopt(easy, CURLOPT_URL, curlUrl.c_str());
        curl.easy_setopt(easy, CURLOPT_PRIVATE, req);
        curl.easy_setopt(easy, CURLOPT_ERRORBUFFER, req->errorBuffer_.data());
        curl.easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl.easy_setopt(easy, CURLOPT_WRITEFUNCTION, &HttpTransfer::Write);
        curl.easy_setopt(easy, CURLOPT_WRITEDATA, req);
        curl.easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https,file");
        // A server may redirect to another web address, never to a local file.
        curl.easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
        curl.easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
        curl.easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl.easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
        curl.easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
        curl.easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, options.connectTimeoutMs);
        curl.easy_setopt(easy, CURLOPT_TIMEOUT_MS, options.totalTimeoutMs);
        curl.easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.maxBodyBytes));
        curl.easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, ""); // the size limit counts decoded bytes
        curl.easy_setopt(easy, CURLOPT_USERAGENT, "carrom/" CARROM_VERSION);

        if (req->post_) {
            curl.easy_setopt(easy, CURLOPT_POST, 1L);
            curl.easy_setopt(easy, CURLOPT_POSTFIELDS, req->postBody_.c_str());
            curl.easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(req->postBody_.size()));
            // No "Expect: 100-continue" round trip for larger forms.
            curl_slist* headers = curl.slist_append(nullptr, "Content-Type: application/x-www-form-urlencoded");
            headers = curl.slist_append(headers, "Expect:");
            req->headers_ = headers;
            curl.easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
        }

        if (curl.multi_add_handle(multi, easy) != CURLM_OK) {
            req->Fail("could not start the transfer");
            return false;
        }
        return true;
    }
};

std::shared_ptr<HttpRequest> httpdetail::Start(const std::string& url, HttpOptions options, const std::string* postBody) {
    return HttpTransfer::Start(url, options, postBody);
}

void httpdetail::Release(HttpRequest& req) { HttpTransfer::Release(req); }

void HttpRequest::Abort() {
    if (done_) return;
    onDone_ = nullptr;
    HttpTransfer::Release(*this);
    status_ = 0;
    bytes_.clear();
    error_ = "aborted";
    done_ = true;
    auto& active = State().active;
    active.erase(std::remove_if(active.begin(), active.end(), [this](const auto& r) { return r.get() == this; }),
                 active.end());
}

void Http::Poll() {
    MultiState& s = State();
    if (s.active.empty()) return;
    // Requests wait, queued, while the library opens.
    if (!CurlSettled()) return;

    // Complete first, call back afterwards: a callback may start or abort other requests.
    std::vector<std::shared_ptr<HttpRequest>> finished;
    for (size_t i = 0; i < s.active.size();) {
        HttpRequest& req = *s.active[i];
        if (req.easy_ || HttpTransfer::Begin(req)) {
            ++i;
            continue;
        }
        finished.push_back(std::move(s.active[i]));
        s.active.erase(s.active.begin() + static_cast<std::ptrdiff_t>(i));
    }

    if (s.multi && !s.active.empty()) {
        const CurlApi& curl = *Curl();
        int running = 0;
        curl.multi_perform(s.multi, &running);
        int queued = 0;
        while (CURLMsg* msg = curl.multi_info_read(s.multi, &queued)) {
            if (msg->msg != CURLMSG_DONE) continue;
            HttpRequest* raw = nullptr;
            curl.easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &raw);
            auto it = std::find_if(s.active.begin(), s.active.end(), [raw](const auto& r) { return r.get() == raw; });
            if (it == s.active.end()) continue;
            std::shared_ptr<HttpRequest> req = *it;
            s.active.erase(it);
            HttpTransfer::Complete(*req, msg->data.result);
            finished.push_back(std::move(req));
        }
    }
    for (auto& req : finished) {
        auto cb = std::move(req->onDone_);
        req->onDone_ = nullptr;
        if (cb) cb(*req);
    }
}

std::shared_ptr<HttpRequest> Http::Wait(std::shared_ptr<HttpRequest> request) {
    if (request && !request->done()) Curl();  // the library opened before the first poll
    while (request && !request->done()) {
        Poll();
        if (request->done()) break;
        if (State().multi) Curl()->multi_poll(State().multi, nullptr, 0, 20, nullptr);
    }
    return request;
}

void Http::Shutdown() {
    if (Load().thread.joinable()) Curl();
    MultiState& s = State();
    auto active = std::move(s.active);
    s.active.clear();
    for (auto& req : active) req->Abort();
    if (s.multi) {
        Curl()->multi_cleanup(s.multi);
        s.multi = nullptr;
    }
}

size_t Http::ActiveCount() { return State().active.size(); }

} // namespace engine
