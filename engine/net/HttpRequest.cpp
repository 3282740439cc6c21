// The parts of a request and of Http that do not depend on how bytes travel; the backends
// (Http.cpp, platform/web/HttpWeb.cpp) provide Start and Release.
#include <spdlog/spdlog.h>

#include "engine/net/Http.h"
#include "engine/net/HttpShared.h"

namespace engine {

// Cuts at the first '?' or '#', so a fragment is hidden like a query: both "a?k=1" and "a#k" are
// logged as "a?...".
std::string httpdetail::ForLog(const std::string& url) {
    size_t q = url.find_first_of("?#");
    return q == std::string::npos ? url : url.substr(0, q) + "?...";
}

HttpRequest::HttpRequest(std::string url, HttpOptions options) : url_(std::move(url)), options_(options) {}

HttpRequest::~HttpRequest() { httpdetail::Release(*this); }

bool HttpRequest::ok() const {
    if (!done_ || error_) return false;
    return isFile_ || (status_ >= 200 && status_ < 300);
}

void HttpRequest::OnDone(std::function<void(HttpRequest&)> cb) {
    if (done_) {
        // A late callback runs before OnDone returns and is not stored. An aborted request is
        // recognised by its exact error text, so that string must match wherever an abort is
        // reported.
        if (cb && !(error_ && *error_ == "aborted")) cb(*this);
        return;
    }
    onDone_ = std::move(cb);
}

void HttpRequest::Fail(std::string message) {
    // Lets go of the transfer first, then drops the status and any partial body. onDone_ is not
    // called here.
    httpdetail::Release(*this);
    status_ = 0;
    bytes_.clear();
    error_ = std::move(message);
    done_ = true;
    spdlog::warn("HTTP {} failed: {}", httpdetail::ForLog(url_), *error_);
}

std::shared_ptr<HttpRequest> Http::Get(const std::string& url, HttpOptions options) {
    return httpdetail::Start(url, options, nullptr);
}

std::shared_ptr<HttpRequest> Http::PostForm(const std::string& url,
                                            const std::vector<std::pair<std::string, std::string>>& fields,
                                            HttpOptions options) {
    std::string body;
    for (const auto& [name, value] : fields) {
        // Even an empty name and value leave "=", so from the second field on the body is never
        // empty and the separator is added.
        if (!body.empty()) body += '&';
        body += UrlEncode(name);
        body += '=';
        body += UrlEncode(value);
    }
    return httpdetail::Start(url, options, &body);
}

std::string Http::UrlEncode(std::string_view text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    // The unsigned type keeps bytes from 0x80 up positive, so c >> 4 stays within 0 to 15 as an
    // index into hex. Byte 0xC3 gives "%C3", and a literal '+' gives "%2B", distinct from a space.
    for (unsigned char c : text) {
        bool alnum = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        if (alnum || c == '-' || c == '.' || c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else if (c == ' ') {
            out += '+';
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

} // namespace engine
