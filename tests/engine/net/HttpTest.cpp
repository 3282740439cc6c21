/*
 * Runs the HTTP client against a real server on a loopback port, and against raw sockets that
 * refuse connections or never answer. The server works on a thread of its own, while the test
 * thread moves the client forward with Poll or Wait. What the server receives from a form post
 * reaches the test through fields guarded by a mutex. Http is static state shared by the tests, so
 * the fixture shuts it down after each one. Cases that need a network library not yet opened run
 * in a child process and report through its exit code.
 */
#include "engine/net/Http.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

namespace fs = std::filesystem;
using engine::Http;
using engine::HttpOptions;
using engine::HttpRequest;

namespace {

// A TCP socket on 127.0.0.1 with a free port. listening=true: connections are queued by the
// kernel and never read or answered; false: closed again, so connecting is refused.
struct RawPort {
    // -1 means there is nothing to close.
    int fd = -1;
    int port = 0;
    explicit RawPort(bool listening) {
        fd = ::socket(AF_INET, SOCK_STREAM, 0);
        // Zeroed, so the port is 0 and the kernel picks a free one at bind; getsockname then tells
        // which.
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        socklen_t len = sizeof addr;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
        // The port is stored in network byte order and has to be turned round before it goes into
        // a URL.
        port = ntohs(addr.sin_port);
        if (listening) {
            ::listen(fd, 8);
        } else {
            ::close(fd);
            // Without this the destructor would close the same number again, and by then it might
            // belong to another socket.
            fd = -1;
        }
    }
    ~RawPort() {
        if (fd >= 0) ::close(fd);
    }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }
};

class HttpTest : public ::testing::Test {
protected:
    // Handlers are registered before the server thread starts, so the thread finds the full set
    // and nothing changes it while requests are served.
    void SetUp() override {
        server_.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("hello world", "text/plain");
        });
        server_.Get("/bytes", [](const httplib::Request&, httplib::Response& res) {
            std::string body;
            // All 256 byte values, NUL included, so a body handled as a C string would come back
            // short.
            for (int i = 0; i < 256; ++i) body += static_cast<char>(i);
            res.set_content(body, "application/octet-stream");
        });
        server_.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("no such file", "text/plain");
        });
        // Read through a content reader: the plain handler answers 413 to form bodies over 8 KiB.
        server_.Post("/form", [this](const httplib::Request& req, httplib::Response& res,
                                     const httplib::ContentReader& reader) {
            std::string body;
            // Called once for each piece that arrives, so pieces are appended; returning true asks
            // for more.
            reader([&](const char* data, size_t n) {
                body.append(data, n);
                return true;
            });
            // The handler runs on a server thread while the test reads these fields from its own.
            std::lock_guard lock(mutex_);
            postBody_ = body;
            postContentType_ = req.get_header_value("Content-Type");
            postContentLength_ = req.get_header_value("Content-Length");
            postChunked_ = req.has_header("Transfer-Encoding");
            postExpect_ = req.has_header("Expect");
            res.status = 201;
            res.set_content("stored", "text/plain");
        });
        server_.Get("/big", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(5000, 'x'), "text/plain");
        });
        // No Content-Length: only counting the arriving body can stop it.
        server_.Get("/big-chunked", [](const httplib::Request&, httplib::Response& res) {
            // Sends 5 pieces of 1000 bytes, the same 5000 as /big but without announcing the size.
            res.set_chunked_content_provider("text/plain", [](size_t, httplib::DataSink& sink) {
                std::string piece(1000, 'y');
                for (int i = 0; i < 5; ++i)
                    if (!sink.write(piece.data(), piece.size())) return false;
                sink.done();
                return true;
            });
        });
        server_.Get("/trickle", [](const httplib::Request&, httplib::Response& res) {
            // 8 pieces with 25 ms after each take about 200 ms, well within the 2000 ms that Quick
            // allows, yet spread over many arrivals.
            res.set_chunked_content_provider("text/plain", [](size_t, httplib::DataSink& sink) {
                for (int i = 0; i < 8; ++i) {
                    std::string piece = std::to_string(i) + ";";
                    if (!sink.write(piece.data(), piece.size())) return false;
                    std::this_thread::sleep_for(std::chrono::milliseconds(25));
                }
                sink.done();
                return true;
            });
        });
        // Leads from HTTP to a local file; the client must fail on it, although it opens file URLs
        // that are asked for directly.
        server_.Get("/to-file", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("file:///etc/hostname");
        });
        server_.Get("/to-hello", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/hello"); });

        // Binding comes before the thread starts, so the port is known here and the URLs can be
        // built.
        port_ = server_.bind_to_any_port("127.0.0.1");
        ASSERT_GT(port_, 0);
        // listen_after_bind blocks until stop is called, hence the thread. SetUp then waits until
        // the server runs, so no test sends a request too early.
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    void TearDown() override {
        // The client lets go of its transfers first, then stop makes the listen call return, and
        // only then can join finish. A std::thread destroyed without a join would end the program.
        Http::Shutdown();
        server_.stop();
        thread_.join();
    }

    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

    // Short limits, so that a transfer that hangs fails within about two seconds instead of
    // holding up the run.
    static HttpOptions Quick() {
        HttpOptions o;
        o.connectTimeoutMs = 1000;
        o.totalTimeoutMs = 2000;
        return o;
    }

    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    std::mutex mutex_;
    // Filled by the /form handler; read them with mutex_ held.
    std::string postBody_, postContentType_, postContentLength_;
    bool postChunked_ = false, postExpect_ = false;
};

} // namespace

TEST_F(HttpTest, GetTextAndBytesCompleteInsidePoll) {
    auto req = Http::Get(Url("/hello"), Quick());
    int calls = 0;
    req->OnDone([&](HttpRequest& r) {
        ++calls;
        EXPECT_EQ(&r, req.get());
    });
    // Get only queues the request: it is not done yet but already counts as active, so a callback
    // can be set before anything completes.
    EXPECT_FALSE(req->done());
    EXPECT_EQ(Http::ActiveCount(), 1u);
    // 400 rounds of 5 ms wait at least two seconds, as long as Quick gives the transfer, so a
    // request that never ends stops the loop and fails the check below it.
    for (int i = 0; i < 400 && !req->done(); ++i) {
        Http::Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(req->done());
    // One more poll after completion would show a callback that runs twice.
    Http::Poll();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(Http::ActiveCount(), 0u);
    EXPECT_EQ(req->status(), 200);
    EXPECT_FALSE(req->error());
    EXPECT_TRUE(req->ok());
    EXPECT_EQ(req->text(), "hello world");
    EXPECT_EQ(req->url(), Url("/hello"));

    // Wait returns the request it was given, so starting, waiting and keeping the result fit in
    // one expression.
    auto bytes = Http::Wait(Http::Get(Url("/bytes"), Quick()));
    ASSERT_EQ(bytes->bytes().size(), 256u);
    for (int i = 0; i < 256; ++i) ASSERT_EQ(bytes->bytes()[i], i);

    // A callback set after completion runs at once.
    int late = 0;
    bytes->OnDone([&](HttpRequest&) { ++late; });
    EXPECT_EQ(late, 1);
}

TEST_F(HttpTest, AnHttpErrorStatusIsAnAnswerNotATransportError) {
    // The server did answer, so the status and the body are kept and no error is set; ok() is
    // false because of the status. Callers that look at error() alone would take a 404 for a
    // success.
    auto req = Http::Wait(Http::Get(Url("/missing"), Quick()));
    EXPECT_EQ(req->status(), 404);
    EXPECT_FALSE(req->error());
    EXPECT_FALSE(req->ok());
    EXPECT_EQ(req->text(), "no such file");
}

TEST_F(HttpTest, PostFormSendsFieldsInOrderWithContentLength) {
    // Over 1 MiB, where curl would otherwise send "Expect: 100-continue" and wait for the server;
    // with characters that need encoding.
    std::string body = "{\"Level1\":{\"Object0\":{\"Name\":\"Coin\",\"pos\":[0,-1.5,-9.1]}}}" + std::string(1100000, 'z');
    auto req = Http::Wait(Http::PostForm(Url("/form"), {{"body", body}, {"user", "Anna & Bo=1"}, {"a", ""}}, Quick()));
    EXPECT_EQ(req->status(), 201);
    EXPECT_EQ(req->text(), "stored");
    // The handler ran on a server thread, so its fields are read under the same lock.
    std::lock_guard lock(mutex_);
    // Spaces become "+", "&" becomes %26 and "=" becomes %3D, so the value "Anna & Bo=1" cannot be
    // mistaken for further fields. The order is that of the list and is not sorted.
    const std::string expected = "body=" + Http::UrlEncode(body) + "&user=Anna+%26+Bo%3D1&a=";
    EXPECT_EQ(postBody_, expected);
    EXPECT_EQ(postContentType_, "application/x-www-form-urlencoded");
    // The length counts the encoded text, which is longer than the fields themselves.
    EXPECT_EQ(postContentLength_, std::to_string(expected.size()));
    EXPECT_FALSE(postChunked_);
    EXPECT_FALSE(postExpect_);
}

TEST_F(HttpTest, TransportFailuresGiveErrorTextAndNoBody) {
    // Keeps no socket open, so connecting is refused at once; the other one stays open and leaves
    // the client waiting for an answer.
    RawPort closed(false);
    RawPort silent(true);
    // 300 ms instead of 2000, since this case has to run into the limit to pass.
    HttpOptions shortTotal = Quick();
    shortTotal.totalTimeoutMs = 300;
    HttpOptions small = Quick();
    // Both large bodies are 5000 bytes: /big can be refused by its announced length, /big-chunked
    // only once more than 1000 bytes have come in.
    small.maxBodyBytes = 1000;
    struct Case {
        const char* name;
        std::string url;
        HttpOptions options;
        const char* errorContains;
    };
    // "onnect" leaves out the first letter, so the match does not depend on whether the message
    // begins with a capital.
    const Case cases[] = {
        {"refused", closed.Url("/x"), Quick(), "onnect"},
        {"never answers", silent.Url("/x"), shortTotal, "timed out"},
        {"oversized with length", Url("/big"), small, "body too large"},
        {"oversized chunked", Url("/big-chunked"), small, "body too large"},
        {"redirect to a local file", Url("/to-file"), Quick(), ""},
    };
    // All at once: the transfers share the multi handle and must not disturb each other.
    std::vector<std::shared_ptr<HttpRequest>> reqs;
    // All are started before the first Wait, so they really are in progress together.
    for (const Case& c : cases) reqs.push_back(Http::Get(c.url, c.options));
    for (size_t i = 0; i < reqs.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        Http::Wait(reqs[i]);
        ASSERT_TRUE(reqs[i]->error());
        EXPECT_NE(reqs[i]->error()->find(cases[i].errorContains), std::string::npos) << *reqs[i]->error();
        // The oversized and redirect cases did get a reply from the server, yet a failed transfer
        // shows status 0 and no bytes, so nothing partial can be used by mistake.
        EXPECT_EQ(reqs[i]->status(), 0);
        EXPECT_TRUE(reqs[i]->bytes().empty());
        EXPECT_FALSE(reqs[i]->ok());
    }
    EXPECT_EQ(Http::ActiveCount(), 0u);
}

TEST_F(HttpTest, ASlowTrickleArrivesWholeAndRedirectsAreFollowed) {
    auto trickle = Http::Get(Url("/trickle"), Quick());
    auto redirected = Http::Get(Url("/to-hello"), Quick());
    Http::Wait(trickle);
    Http::Wait(redirected);
    EXPECT_FALSE(trickle->error());
    // All 8 pieces in order, so the body is joined across arrivals and none is lost.
    EXPECT_EQ(trickle->text(), "0;1;2;3;4;5;6;7;");
    EXPECT_EQ(redirected->status(), 200);
    EXPECT_EQ(redirected->text(), "hello world");
}

TEST_F(HttpTest, FileUrlsReadLocalFiles) {
    fs::path dir = fs::temp_directory_path() / ("http test " + std::to_string(::getpid()));
    fs::create_directories(dir);
    // Spaces, "#" and "%" are plain path characters in a file URL here.
    std::ofstream(dir / "more Apps #1 %41.xml", std::ios::binary) << "<LOAD/>";
    const std::string path = (dir / "more Apps #1 %41.xml").string();

    // The path starts with a slash itself, so the two forms have three and four slashes; both must
    // reach the same file. A decoder would turn %41 into "A" and miss the file.
    for (const std::string& url : {"file://" + path, "file:///" + path}) {
        SCOPED_TRACE(url);
        auto req = Http::Wait(Http::Get(url, Quick()));
        EXPECT_FALSE(req->error()) << req->error().value_or("");
        EXPECT_TRUE(req->ok());
        // A file has no HTTP status, so it stays 0 while ok() is true. Code that tests for 200
        // would reject a file that was read without trouble.
        EXPECT_EQ(req->status(), 0);
        EXPECT_EQ(req->text(), "<LOAD/>");
    }
    // Status 0 alone does not tell success from failure for files; the error does.
    auto missing = Http::Wait(Http::Get("file://" + (dir / "absent.xml").string(), Quick()));
    EXPECT_TRUE(missing->error());
    EXPECT_FALSE(missing->ok());
    fs::remove_all(dir);
}

TEST_F(HttpTest, DisallowedSchemesFailAtOnce) {
    for (const char* url : {"ftp://127.0.0.1/x", "gopher://127.0.0.1/", "dict://127.0.0.1/", "not a url", ""}) {
        SCOPED_TRACE(url);
        auto req = Http::Get(url, Quick());
        // Done without a single Poll: the scheme is checked when the request is made, and a
        // refused one never joins the active transfers.
        EXPECT_TRUE(req->done());
        ASSERT_TRUE(req->error());
        EXPECT_NE(req->error()->find("scheme"), std::string::npos);
    }
    EXPECT_EQ(Http::ActiveCount(), 0u);
}

TEST_F(HttpTest, AbortAndShutdownEndTransfersWithoutCallbacks) {
    RawPort silent(true);
    int calls = 0;
    auto aborted = Http::Get(silent.Url("/a"), Quick());
    auto pending = Http::Get(silent.Url("/b"), Quick());
    aborted->OnDone([&](HttpRequest&) { ++calls; });
    pending->OnDone([&](HttpRequest&) { ++calls; });
    // The port never answers, so neither transfer can finish by itself and both are still open for
    // what follows.
    Http::Poll();
    aborted->Abort();
    // Abort takes effect at once without another poll, and the count shows that the second
    // transfer is left alone.
    EXPECT_TRUE(aborted->done());
    EXPECT_EQ(aborted->error(), "aborted");
    EXPECT_EQ(Http::ActiveCount(), 1u);
    Http::Shutdown();
    EXPECT_TRUE(pending->done());
    EXPECT_EQ(pending->error(), "aborted");
    // A callback held back for later would run in this poll; the count must stay 0 for both ways
    // of ending a transfer.
    Http::Poll();
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(Http::ActiveCount(), 0u);
    // The client works again after a shutdown.
    EXPECT_EQ(Http::Wait(Http::Get(Url("/hello"), Quick()))->text(), "hello world");
}

// The network library is opened on the first transfer; without it every request fails with a
// clear error through its callback, and nothing else breaks. Run in a fresh process, since the
// library is opened once.
TEST(HttpWithoutLibcurl, RequestsFailThroughTheirCallbacks) {
    // In this style the child starts the test program anew and runs just this test, so no earlier
    // test can have opened the library there.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The variable is set before the first request, since the library is looked up when the first
    // transfer needs it. Values in the child do not reach the parent, so the checks are gathered
    // into one bool that becomes the exit code: 0 when all hold, 1 otherwise. The first request is
    // checked through its callback, the second through Wait.
    EXPECT_EXIT(
        {
            setenv("CARROM_LIBCURL", "libcarrom-no-such-curl.so.4", 1);
            std::string error;
            auto get = Http::Get("http://127.0.0.1:9/x");
            get->OnDone([&](HttpRequest& r) { error = r.error().value_or(""); });
            bool queued = !get->done() && Http::ActiveCount() == 1;
            Http::Poll();
            auto post = Http::Wait(Http::PostForm("http://127.0.0.1:9/y", {{"a", "b"}}));
            bool ok = queued && get->done() && error == "network library missing" && !get->ok() &&
                      post->error() == "network library missing" && Http::ActiveCount() == 0;
            Http::Shutdown();
            std::exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// The network library opens on a thread at the first poll with work to do: that poll returns
// at once with the request still queued, and a later poll makes and completes the transfer.
// Run in a fresh process, since the library is opened once.
TEST(HttpLibraryOpening, RequestsWaitQueuedWhileTheLibraryOpensAndThenComplete) {
    // Again a fresh start of the program, or an earlier test might have opened the library and the
    // queued state could not be seen.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // "queued" is taken right after the first poll, before the loop can complete the transfer. A
    // file URL needs no server, which the child does not have, as this test does not use the
    // fixture.
    EXPECT_EXIT(
        {
            const fs::path file = fs::temp_directory_path() / ("carrom-http-open-" + std::to_string(::getpid()));
            std::ofstream(file) << "opened";
            auto get = Http::Get("file://" + file.string());
            Http::Poll();
            bool queued = !get->done() && Http::ActiveCount() == 1;
            for (int i = 0; i < 2000 && !get->done(); ++i) {
                // Repeated polls both notice that the library is ready and carry the transfer on.
                // 2000 rounds of 2 ms allow at least four seconds for it.
                Http::Poll();
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
            bool ok = queued && get->done() && get->text() == "opened" && Http::ActiveCount() == 0;
            Http::Shutdown();
            fs::remove(file);
            std::exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// Letters, digits and "-._~" pass unchanged. A space becomes "+", so a real "+" has to become %2B
// to stay distinct. Other characters are encoded byte by byte with upper-case hex digits: the two
// UTF-8 bytes C3 A9 give %C3%A9.
TEST(HttpUrlEncode, FormEncoding) {
    EXPECT_EQ(Http::UrlEncode("aZ09-._~"), "aZ09-._~");
    EXPECT_EQ(Http::UrlEncode("a b&c=d+e"), "a+b%26c%3Dd%2Be");
    EXPECT_EQ(Http::UrlEncode("{\"x\":[1,2]}"), "%7B%22x%22%3A%5B1%2C2%5D%7D");
    EXPECT_EQ(Http::UrlEncode("\xc3\xa9\n"), "%C3%A9%0A");
    EXPECT_EQ(Http::UrlEncode(""), "");
}
