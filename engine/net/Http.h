// HTTP client on one libcurl multi handle, polled once per frame from the main thread.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

/// Limits of one transfer. A transfer that runs past either timeout or whose body grows past
/// maxBodyBytes ends with an error.
struct HttpOptions {
    long connectTimeoutMs = 10000;
    long totalTimeoutMs = 30000;
    size_t maxBodyBytes = 8u << 20;
};

/// One transfer (http, https or file). Owned through shared_ptr; the transfer itself starts and
/// runs inside Http::Poll and completes there, on the main thread.
///
/// error() is set only when no HTTP answer arrived (refused, timeout, TLS failure, body too large,
/// unreadable file, disallowed scheme, aborted). An answer with any status, 404 or 500 included,
/// is not an error: look at status(), or at ok() for "a usable body arrived".
class HttpRequest {
public:
    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;
    ~HttpRequest();

    bool done() const { return done_; }
    /// The HTTP status code; 0 when no HTTP answer arrived (and for file:// reads).
    long status() const { return status_; }
    const std::optional<std::string>& error() const { return error_; }
    /// Done without error, and either a 2xx answer or a file that was read.
    bool ok() const;
    const std::vector<uint8_t>& bytes() const { return bytes_; }
    std::string text() const { return std::string(bytes_.begin(), bytes_.end()); }
    const std::string& url() const { return url_; }

    /// Called once, when the transfer completes (from Http::Poll, on the main thread). When the
    /// request is already done the callback runs at once. Not called for an aborted request.
    void OnDone(std::function<void(HttpRequest&)> cb);
    /// Stops the transfer; the request becomes done with the error "aborted".
    void Abort();

private:
    friend class Http;
    friend struct HttpTransfer;
    HttpRequest(std::string url, HttpOptions options);
    void Fail(std::string message);

    std::string url_;
    HttpOptions options_;
    bool isFile_ = false;
    bool post_ = false;
    bool done_ = false;
    bool tooLarge_ = false;
    long status_ = 0;
    std::optional<std::string> error_;
    std::vector<uint8_t> bytes_;
    std::function<void(HttpRequest&)> onDone_;
    // libcurl state, kept opaque here: the easy handle, its header list and the form body it sends.
    void* easy_ = nullptr;
    void* headers_ = nullptr;
    std::string postBody_;
    std::vector<char> errorBuffer_;
};

class Http {
public:
    static std::shared_ptr<HttpRequest> Get(const std::string& url, HttpOptions options = {});
    /// application/x-www-form-urlencoded body, fields in the given order, sent with a
    /// Content-Length (never chunked).
    static std::shared_ptr<HttpRequest> PostForm(const std::string& url,
                                                 const std::vector<std::pair<std::string, std::string>>& fields,
                                                 HttpOptions options = {});
    /// Starts the transfers asked for since the last call (libcurl is opened by the first one),
    /// advances every transfer and runs the callbacks of those that completed. The app calls it
    /// once per frame, after the frame is drawn; it never blocks.
    static void Poll();
    /// Polls until the request is done. Blocks: for tools and tests only, never in a frame.
    static std::shared_ptr<HttpRequest> Wait(std::shared_ptr<HttpRequest> request);
    /// Aborts every transfer and releases the multi handle (app exit, test teardown).
    static void Shutdown();
    /// Form encoding: letters, digits and -._~ stay, space becomes '+', every other byte %XX.
    static std::string UrlEncode(std::string_view text);
    /// Transfers started and not yet done.
    static size_t ActiveCount();
};

} // namespace engine
