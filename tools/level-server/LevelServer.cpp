/*
 * Runs an HTTP server on its own thread that stores, deletes and returns level files and serves a
 * static folder. Start opens the folders, sets the library's limits, registers the routes, binds
 * the port and only then starts the listening thread; Stop ends that thread and joins it. A form
 * request passes through ReadForm, DecodeForm and a name check before the LevelStore is touched,
 * and PlainText turns a refusal into a status and a line of text. Handlers run on several pool
 * threads and share one Impl, whose log is guarded by a mutex.
 */
#include "LevelServer.h"

#include "FormFields.h"
#include "LevelStore.h"
#include "LevelsTable.h"
#include "game/editor/UploadName.h"

#include <httplib.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <iostream>
#include <mutex>
#include <thread>

namespace levelserver {
namespace {

constexpr const char* kPrefix = "/boardgames/carrom/";
constexpr size_t kMaxDeleteBody = 4096;

void PlainText(httplib::Response& res, int status, const std::string& text) {
    res.status = status;
    res.set_content(text + "\n", "text/plain; charset=utf-8");
}

// Paths in the log are escaped: a request cannot write a line break or a terminal escape into it.
std::string ForLog(std::string_view text) {
    std::string out;
    // unsigned char makes bytes from 0x80 up compare as large values instead of negative ones. '%'
    // is escaped too, so a logged %0A stands for a real line break and not for those three
    // characters. Input beyond 200 bytes is cut and marked with dots.
    for (unsigned char c : text.substr(0, 200)) {
        if (c < 0x20 || c >= 0x7f || c == '%') {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            out += hex;
        } else {
            out += static_cast<char>(c);
        }
    }
    if (text.size() > 200) out += "...";
    return out;
}

std::string ContentType(const std::string& path) {
    const auto dot = path.rfind('.');
    const std::string ext = dot == std::string::npos ? "" : path.substr(dot + 1);
    if (ext == "xml") return "application/xml";
    if (ext == "txt") return "text/plain; charset=utf-8";
    if (ext == "json") return "application/json";
    if (ext == "png") return "image/png";
    if (ext == "jpg" || ext == "jpeg") return "image/jpeg";
    if (ext == "svg") return "image/svg+xml";
    if (ext == "html") return "text/html; charset=utf-8";
    return "application/octet-stream";
}

// The packaged library listens with a backlog of 5, so a burst of uploads would see dropped
// connection attempts and one-second retries; the listening socket is widened after binding.
class Server : public httplib::Server {
public:
    void WidenBacklog() { ::listen(svr_sock_, SOMAXCONN); }
};

}  // namespace

struct LevelServer::Impl {
    Options options;
    Server server;
    LevelStore store;
    int staticFd = -1;
    int port = 0;
    std::thread thread;
    std::mutex logMutex;

    explicit Impl(Options o) : options(std::move(o)) {}
    ~Impl() {
        if (staticFd >= 0) ::close(staticFd);
    }

    void Log(const std::string& line) {
        // Pool threads may log at the same time. options.log runs while the mutex is held, so it
        // must not call back into Log, which would block on itself.
        std::lock_guard lock(logMutex);
        if (options.log) options.log(line);
        else std::cerr << line << '\n';
    }

    // Reads a form body through the content reader: the declared length is checked before the
    // first byte is read, the actual length and a whole-body deadline while reading.
    bool ReadForm(const httplib::Request& req, httplib::Response& res, const httplib::ContentReader& reader,
                  size_t cap, std::string& body) {
        const std::string type = req.get_header_value("Content-Type");
        if (type.rfind("application/x-www-form-urlencoded", 0) != 0) {
            PlainText(res, 415, "expected an application/x-www-form-urlencoded form");
            return false;
        }
        const bool chunked = req.get_header_value("Transfer-Encoding").find("chunked") != std::string::npos;
        if (!req.has_header("Content-Length") && !chunked) {
            // Without either the body only ends when the client closes: refuse rather than wait.
            res.set_header("Connection", "close");
            PlainText(res, 411, "a Content-Length is required");
            return false;
        }
        if (req.has_header("Content-Length")) {
            const std::string declared = req.get_header_value("Content-Length");
            char* end = nullptr;
            const unsigned long long n = std::strtoull(declared.c_str(), &end, 10);
            // strtoull stops at the first character that is no digit, so "12abc" leaves end on 'a'
            // and is refused. A length equal to cap is accepted.
            if (declared.empty() || *end != '\0' || n > cap) {
                res.set_header("Connection", "close");
                PlainText(res, 413, "request body too large (limit " + std::to_string(cap) + " bytes)");
                return false;
            }
        }
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(options.bodyDeadlineSeconds);
        bool tooLarge = false, tooSlow = false;
        const bool complete = reader([&](const char* data, size_t n) {
            // The comma expression sets the flag and returns false, which makes the reader stop.
            // Testing before the append keeps body within cap even for a chunked request that
            // declares no length.
            if (body.size() + n > cap) return tooLarge = true, false;
            // Looked at only when data arrives; a client that sends nothing is ended by the read
            // timeout set in Start.
            if (std::chrono::steady_clock::now() > deadline) return tooSlow = true, false;
            body.append(data, n);
            return true;
        });
        if (tooLarge) {
            res.set_header("Connection", "close");
            PlainText(res, 413, "request body too large (limit " + std::to_string(cap) + " bytes)");
            return false;
        }
        // Part of the body may still be unread, and on a kept connection it would be taken for the
        // next request, so the connection is closed.
        if (tooSlow || !complete) {
            res.set_header("Connection", "close");
            PlainText(res, tooSlow ? 408 : 400, tooSlow ? "request body too slow" : "incomplete request body");
            return false;
        }
        return true;
    }

    // The store is reached only when the form, the name and the table have passed their checks:
    // 400 for a broken form or name, 422 for a body that is not a levels table, 500 when storing
    // fails.
    void Upload(const httplib::Request& req, httplib::Response& res, const httplib::ContentReader& reader) {
        std::string raw;
        if (!ReadForm(req, res, reader, options.maxBody, raw)) return;
        std::string error;
        const auto form = DecodeForm(raw, {"body", "user"}, error);
        if (!form) return PlainText(res, 400, error);
        const std::string& user = form->at("user");
        if (!Carrom::IsValidUploadName(user))
            return PlainText(res, 400, "bad name: use 1 to 64 letters, digits, '-' or '_'");
        const std::string& body = form->at("body");
        if (!IsLevelsTable(body, error)) return PlainText(res, 422, error);
        if (store.Store(user, body, error) != LevelStore::Result::Ok) {
            Log("store " + user + ".json failed: " + error);
            return PlainText(res, 500, "could not store the file");
        }
        PlainText(res, 200, "stored " + user + ".json");
    }

    void Delete(const httplib::Request& req, httplib::Response& res, const httplib::ContentReader& reader) {
        std::string raw;
        if (!ReadForm(req, res, reader, kMaxDeleteBody, raw)) return;
        std::string error;
        const auto form = DecodeForm(raw, {"filename"}, error);
        if (!form) return PlainText(res, 400, error);
        std::string name = form->at("filename");
        // The client may send the name with or without its ending: "abc.json" becomes "abc". The
        // answers below add the ending back.
        if (name.size() > 5 && name.compare(name.size() - 5, 5, ".json") == 0) name.resize(name.size() - 5);
        if (!Carrom::IsValidUploadName(name))
            return PlainText(res, 400, "bad name: use 1 to 64 letters, digits, '-' or '_'");
        switch (store.SoftDelete(name, error)) {
        case LevelStore::Result::Ok: return PlainText(res, 200, "deleted " + name + ".json");
        case LevelStore::Result::NotFound: return PlainText(res, 404, "no such file: " + name + ".json");
        case LevelStore::Result::Failed:
            Log("delete " + name + ".json failed: " + error);
            return PlainText(res, 500, "could not delete the file");
        }
    }

    void Fetch(const httplib::Request& req, httplib::Response& res) {
        // req.path is already percent-decoded, so "%2e%2e" and "%2f" arrive here as ".." and "/".
        std::string file = req.path.substr(std::strlen(kPrefix));
        // The route guarantees the prefix that was just cut off. "a.json" passes and gives "a"; a
        // bare ".json" has no name before the ending and gets 404.
        if (file.size() <= 5 || file.compare(file.size() - 5, 5, ".json") != 0)
            return PlainText(res, 404, "not found");
        const std::string name = file.substr(0, file.size() - 5);
        if (!Carrom::IsValidUploadName(name)) return PlainText(res, 400, "bad name");
        std::string bytes, error;
        switch (store.Read(name, bytes, error)) {
        case LevelStore::Result::Ok: res.status = 200; res.set_content(bytes, "application/json"); return;
        case LevelStore::Result::NotFound: return PlainText(res, 404, "no such file: " + name + ".json");
        case LevelStore::Result::Failed:
            Log("read " + name + ".json failed: " + error);
            return PlainText(res, 500, "could not read the file");
        }
    }

    void Static(const httplib::Request& req, httplib::Response& res) {
        // Without a static folder each path gets 404, and so does "/" itself. Dropping the leading
        // slash makes the rest relative to staticFd: "/a/b.png" is looked up as "a/b.png".
        if (staticFd < 0 || req.path.size() < 2) return PlainText(res, 404, "not found");
        std::string bytes;
        switch (ReadBelow(staticFd, req.path.substr(1), bytes)) {
        case LevelStore::Result::Ok: res.status = 200; res.set_content(bytes, ContentType(req.path)); return;
        case LevelStore::Result::NotFound: return PlainText(res, 404, "not found");
        case LevelStore::Result::Failed: return PlainText(res, 500, "could not read the file");
        }
    }

    // A request without Origin, or with one that is not listed, gets no header, and the browser
    // then keeps the response from a page of another origin. By then the handler has already run.
    void AddCors(const httplib::Request& req, httplib::Response& res) const {
        const std::string origin = req.get_header_value("Origin");
        if (origin.empty()) return;
        const auto& allowed = options.corsOrigins;
        if (std::find(allowed.begin(), allowed.end(), origin) == allowed.end()) return;
        // Named origins only and no credentials: a page elsewhere cannot act for a signed-in user.
        res.set_header("Access-Control-Allow-Origin", origin);
        // Tells caches that the answer differs by origin, so one origin's copy is not handed to
        // another.
        res.set_header("Vary", "Origin");
    }

    // The library tries patterns in the order they were registered and takes the first that
    // matches the whole path, so the narrow ones must come before prefix + ".*", and that before
    // ".*". Moving a catch-all up would hide the routes of the same method behind it.
    void Routes() {
        auto methodNotAllowed = [](const char* allow) {
            return [allow](const httplib::Request&, httplib::Response& res) {
                res.set_header("Allow", allow);
                PlainText(res, 405, "method not allowed");
            };
        };
        const std::string prefix = kPrefix;
        server.Post(prefix + "fetch\\.php",
                    [this](const httplib::Request& req, httplib::Response& res, const httplib::ContentReader& r) {
                        Upload(req, res, r);
                    });
        server.Post(prefix + "delete_file\\.php",
                    [this](const httplib::Request& req, httplib::Response& res, const httplib::ContentReader& r) {
                        Delete(req, res, r);
                    });
        // Without this line the next route would treat the two form addresses as level names and
        // answer 404 instead of 405.
        server.Get(prefix + "(fetch|delete_file)\\.php", methodNotAllowed("POST"));
        server.Get(prefix + ".*", [this](const httplib::Request& req, httplib::Response& res) { Fetch(req, res); });
        server.Get(".*", [this](const httplib::Request& req, httplib::Response& res) { Static(req, res); });
        // Takes the reader but does not use it, so the body stays unread and the connection has to
        // close. A .json path under the prefix is meant for GET, hence 405 there and 404
        // elsewhere.
        server.Post(".*", [](const httplib::Request& req, httplib::Response& res, const httplib::ContentReader&) {
            res.set_header("Connection", "close");
            if (req.path.rfind(kPrefix, 0) == 0 && req.path.size() > 5 &&
                req.path.compare(req.path.size() - 5, 5, ".json") == 0) {
                res.set_header("Allow", "GET");
                return PlainText(res, 405, "method not allowed");
            }
            PlainText(res, 404, "not found");
        });
        // Bodies of refused methods are never read; the connection is closed instead.
        auto refuseWithBody = [](const httplib::Request&, httplib::Response& res, const httplib::ContentReader&) {
            res.set_header("Allow", "GET, POST");
            res.set_header("Connection", "close");
            PlainText(res, 405, "method not allowed");
        };
        server.Put(".*", refuseWithBody);
        server.Patch(".*", refuseWithBody);
        server.Delete(".*", methodNotAllowed("GET, POST"));
        // Answers the preflight a browser sends before some cross-origin requests. The allowed
        // origin itself is added by the post-routing handler; 600 lets the browser reuse the
        // answer for ten minutes.
        server.Options(".*", [this](const httplib::Request& req, httplib::Response& res) {
            const std::string origin = req.get_header_value("Origin");
            const auto& allowed = options.corsOrigins;
            if (std::find(allowed.begin(), allowed.end(), origin) == allowed.end())
                return PlainText(res, 403, "origin not allowed");
            res.status = 204;
            res.set_header("Access-Control-Allow-Methods", "GET, POST");
            res.set_header("Access-Control-Allow-Headers", "Content-Type");
            res.set_header("Access-Control-Max-Age", "600");
        });

        server.set_post_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
            AddCors(req, res);
        });
        server.set_error_handler([](const httplib::Request&, httplib::Response& res) {
            // Replies made by PlainText already have a body and are left alone; this fills in
            // errors the library raised itself.
            if (res.body.empty()) PlainText(res, res.status, "error " + std::to_string(res.status));
        });
        server.set_exception_handler([this](const httplib::Request& req, httplib::Response& res, std::exception_ptr ep) {
            std::string what = "unknown";
            try {
                if (ep) std::rethrow_exception(ep);
            } catch (const std::exception& e) {
                what = e.what();
            } catch (...) {
            }
            Log("error in " + req.method + " " + ForLog(req.path) + ": " + what);
            PlainText(res, 500, "internal error");
        });
        server.set_logger([this](const httplib::Request& req, const httplib::Response& res) {
            const std::time_t now = std::time(nullptr);
            std::tm tm{};
            // gmtime_r writes into tm, whereas gmtime would share one static buffer between the
            // pool threads. The stamp is UTC, as its Z says.
            gmtime_r(&now, &tm);
            char stamp[32];
            std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &tm);
            Log(std::string(stamp) + " " + req.remote_addr + " " + ForLog(req.method) + " " + ForLog(req.path) + " " +
                std::to_string(res.status) + " " + std::to_string(res.body.size()));
        });
    }
};

LevelServer::LevelServer(Options options) : impl_(std::make_unique<Impl>(std::move(options))) {}

// Stop joins the thread first; destroying impl_ with a joinable std::thread inside would end the
// program.
LevelServer::~LevelServer() { Stop(); }

// Returns true at once when already running. A levels folder that cannot be opened or a port that
// cannot be bound gives false; a missing static folder is only logged.
bool LevelServer::Start() {
    Impl& s = *impl_;
    if (s.thread.joinable()) return true;
    std::string error;
    if (s.options.root.empty()) {
        s.Log("level server: no levels folder given");
        return false;
    }
    if (!s.store.Open(s.options.root, error)) {
        s.Log("level server: " + error);
        return false;
    }
    if (!s.options.staticDir.empty()) {
        s.staticFd = ::open(s.options.staticDir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (s.staticFd < 0) s.Log("level server: static folder " + s.options.staticDir.string() + " not found; serving none");
    }
    // At least 2 workers, so one slow request does not hold up all others. The library takes
    // ownership of the new pool.
    const int workers = std::max(2, s.options.workers);
    s.server.new_task_queue = [workers] { return new httplib::ThreadPool(static_cast<size_t>(workers)); };
    s.server.set_read_timeout(s.options.readTimeoutSeconds, 0);
    s.server.set_write_timeout(s.options.writeTimeoutSeconds, 0);
    s.server.set_keep_alive_timeout(s.options.keepAliveSeconds);
    s.server.set_keep_alive_max_count(100);
    s.server.set_tcp_nodelay(true);
    // The library has one limit for the whole server, so it gets the larger one; ReadForm applies
    // the cap of each form.
    s.server.set_payload_max_length(std::max(s.options.maxBody, kMaxDeleteBody));
    s.Routes();

    // Port 0 asks the system for a free port. A failed bind there comes back as a negative number
    // and is turned into 0, so one test below covers both branches.
    if (s.options.port == 0) {
        s.port = s.server.bind_to_any_port(s.options.host);
        if (s.port <= 0) s.port = 0;
    } else if (s.server.bind_to_port(s.options.host, s.options.port)) {
        s.port = s.options.port;
    }
    if (s.port == 0) {
        s.Log("level server: cannot listen on " + s.options.host + ":" + std::to_string(s.options.port));
        return false;
    }
    s.server.WidenBacklog();
    // The thread keeps a reference to Impl, which stays valid because the destructor's Stop joins
    // before impl_ is destroyed.
    s.thread = std::thread([&s] { s.server.listen_after_bind(); });
    // Serving when Start returns; and the library's stop() does nothing before the loop runs, so
    // a Stop right after Start would otherwise never end.
    for (int i = 0; i < 5000 && !s.server.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return true;
}

int LevelServer::Port() const { return impl_->port; }

void LevelServer::Stop() {
    if (!impl_) return;
    Impl& s = *impl_;
    if (!s.thread.joinable()) return;
    for (int i = 0; i < 5000 && !s.server.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // stop() makes listen_after_bind return, which is what join waits for, so the order matters.
    // After the join the thread is no longer joinable and a second Stop returns early.
    s.server.stop();
    s.thread.join();
}

}  // namespace levelserver
