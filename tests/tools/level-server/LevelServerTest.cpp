/*
 * Runs a real LevelServer on a loopback port over a throwaway folder, and checks both what it
 * answers and what it leaves on disk. Ordinary traffic goes mostly through the httplib client;
 * requests that are malformed, cut short or sent in parallel are built as text and pushed through
 * a plain socket. The fixture lays out the folders, but each test starts the server itself,
 * because Port() dereferences a pointer that is null until then. The log and the leftovers of
 * abandoned uploads are looked at only after the server has been stopped.
 */
#include "LevelServer.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;

namespace {

// A table the server accepts, used wherever the body must not be the reason for a refusal. The
// long decimals matter: parsing and rewriting the numbers could change their digits, and the byte
// comparisons would then fail.
const std::string kLevel1 =
    R"({"Level1":{"Object0":{"Name":"Common","pos":[0,-1,-9.10000038146973],"scale":[1,1,1],"rot":0},)"
    R"("Object1":{"Name":"Striker","pos":[0,-6,-9.10000038146973],"scale":[1,1,1],"rot":0}}})";

// Binary mode keeps the bytes as stored. A file that cannot be opened reads as an empty string, so
// a missing file shows up as a content mismatch rather than an error.
std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Replaces any earlier content. The temporary stream is closed at the end of the statement, so the
// text is in the file before the next request can ask for it. The folder must already exist.
void WriteFile(const fs::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
}

// Percent-encodes all but the unreserved characters, so that `&`, `=` and `%` inside a value
// cannot be taken for form syntax. For example `{` becomes %7B and a space becomes %20.
std::string FormEncode(const std::string& text) {
    std::string out;
    // The unsigned type matters twice: std::isalnum is undefined for negative values, and a byte
    // above 0x7F would otherwise be sign-extended and print more than two hex digits.
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            // Room for the percent sign, two digits and the terminating NUL.
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            out += hex;
        }
    }
    return out;
}

// Both values are encoded once here. A user given as "%2e%2e" therefore travels as "%252e%252e"
// and decodes to the literal text, not to two dots; a case that needs a raw escape in the form
// builds the form by hand.
std::string UploadForm(const std::string& body, const std::string& user) {
    return "body=" + FormEncode(body) + "&user=" + FormEncode(user);
}

// Every file below `root` with its content: "no file changed" compares two of these.
std::map<std::string, std::string> Snapshot(const fs::path& root) {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        const auto rel = fs::relative(e.path(), root).string();
        // Links are tested first because is_regular_file() follows them: a link to a file would
        // otherwise be recorded by its target's content, and replacing the link with a copy would
        // go unnoticed.
        if (e.is_symlink()) files[rel] = "-> " + fs::read_symlink(e.path()).string();
        else if (e.is_regular_file()) files[rel] = ReadFile(e.path());
        else files[rel + "/"] = "";
    }
    return files;
}

// Opens a loopback connection and returns its descriptor, which the caller must close, or -1 when
// connecting fails.
int Connect(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(fd);
        return -1;
    }
    // Ten seconds for each receive, so a server that never answers fails the test instead of
    // hanging it.
    timeval tv{10, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    return fd;
}

// Loops because send() may take only part of the bytes. MSG_NOSIGNAL turns a write to a closed
// connection into an error return; without it SIGPIPE would end the whole test process.
void SendAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (n <= 0) return;  // the server may close early on a refused body
        done += static_cast<size_t>(n);
    }
}

// Sends raw request bytes and reads the answer until the server closes; returns the status.
int RawRequest(int port, const std::string& request, std::string* answer = nullptr) {
    const int fd = Connect(port);
    if (fd < 0) return -1;
    SendAll(fd, request);
    // The loop ends when the server closes, or when a receive fails or times out. Requests
    // therefore carry "Connection: close"; on a connection kept alive this would wait for one of
    // those instead.
    std::string text;
    char buf[4096];
    ssize_t n;
    while ((n = ::recv(fd, buf, sizeof buf, 0)) > 0) text.append(buf, static_cast<size_t>(n));
    ::close(fd);
    if (answer) *answer = text;
    // Stays -1 when no status line came back, which matches no expected status. The minor HTTP
    // version is read and discarded.
    int status = -1;
    std::sscanf(text.c_str(), "HTTP/1.%*d %d", &status);
    return status;
}

// The length is counted from the body as passed in, so header and body always agree here. Requests
// with a false or absent length are written out by hand.
std::string Post(const std::string& path, const std::string& body,
                 const std::string& type = "application/x-www-form-urlencoded") {
    return "POST " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\nContent-Type: " + type +
           "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

// The path goes out exactly as given, with no normalising of dot segments or escapes, so
// "/../secret.json" reaches the server in that form.
std::string Get(const std::string& path) {
    return "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
}

// Gives each test its own folder tree: the level store in `levels`, the static files in `static`,
// and secret.json beside them, outside both.
class LevelServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id plus test name keeps parallel runs apart. The tree is still removed first,
        // since an earlier run that was killed may have left one under a reused id.
        base_ = fs::temp_directory_path() /
                ("level-server-test-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(base_);
        root_ = base_ / "levels";
        fs::create_directories(root_);
        fs::create_directories(base_ / "static" / "crosspromo");
        WriteFile(base_ / "secret.json", kLevel1);
        WriteFile(base_ / "static" / "crosspromo" / "list.xml", "<LOAD/>");
        // Both links point to an existing file with a valid table, so a 404 for them cannot be
        // blamed on a dangling target.
        fs::create_symlink(base_ / "secret.json", root_ / "link.json");
        fs::create_symlink(base_ / "secret.json", base_ / "static" / "crosspromo" / "link.xml");
    }
    void TearDown() override {
        // The server goes before its folders do, and while log_ still exists: log_ is declared
        // after server_, so it would be destroyed first if this were left to the destructors.
        server_.reset();
        fs::remove_all(base_);
    }

    // Takes the options by value and overwrites port, folders and log, so a test sets only what it
    // cares about, such as the CORS origins.
    void StartServer(levelserver::Options options = {}) {
        // Port 0 lets the system pick a free port; Port() then reports the real one.
        options.port = 0;
        options.root = root_;
        options.staticDir = base_ / "static";
        // An untouched body limit is lowered to 64 KiB, which keeps the oversize cases small. A
        // test that passes the default value explicitly gets the lowered limit as well.
        if (options.maxBody == levelserver::Options{}.maxBody) options.maxBody = 64 * 1024;
        // The line arrives as a view, so a string of its own is stored for reading later.
        options.log = [this](std::string_view line) { log_.emplace_back(line); };
        server_ = std::make_unique<levelserver::LevelServer>(options);
        ASSERT_TRUE(server_->Start());
        ASSERT_GT(server_->Port(), 0);
    }

    int Port() const { return server_->Port(); }

    fs::path base_, root_;
    std::unique_ptr<levelserver::LevelServer> server_;
    std::vector<std::string> log_;  // written under the server's log lock; read after requests end
};

TEST_F(LevelServerTest, UploadFetchReplaceAndSoftDeleteKeepEveryVersion) {
    StartServer();
    httplib::Client client("127.0.0.1", Port());
    // Differs from the first version and also shows that a level may be an empty array or an empty
    // object.
    const std::string second = R"({"Level1":[],"Level2":{}})";

    auto res = client.Post("/boardgames/carrom/fetch.php", UploadForm(kLevel1, "alice_01"),
                           "application/x-www-form-urlencoded");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    res = client.Get("/boardgames/carrom/alice_01.json");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    EXPECT_EQ(res->body, kLevel1);  // byte for byte, numbers as the editor wrote them

    res = client.Post("/boardgames/carrom/fetch.php", UploadForm(second, "alice_01"),
                      "application/x-www-form-urlencoded");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    EXPECT_EQ(client.Get("/boardgames/carrom/alice_01.json")->body, second);

    res = client.Post("/boardgames/carrom/delete_file.php", "filename=alice_01.json",
                      "application/x-www-form-urlencoded");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    res = client.Get("/boardgames/carrom/alice_01.json");
    EXPECT_EQ(res->status, 404);
    // Searching backwards from position 0 makes this a prefix test, so a charset after the type is
    // allowed.
    EXPECT_EQ(res->get_header_value("Content-Type").rfind("text/plain", 0), 0u);
    // Deleting again finds nothing, this time with the name given without its extension.
    EXPECT_EQ(client.Post("/boardgames/carrom/delete_file.php", "filename=alice_01",
                          "application/x-www-form-urlencoded")->status, 404);

    // The replacement moved the first version into history and the deletion moved the second. A
    // multiset also catches a version stored twice, which a set would hide.
    std::multiset<std::string> kept;
    for (const auto& e : fs::directory_iterator(root_ / "history" / "alice_01")) kept.insert(ReadFile(e.path()));
    EXPECT_EQ(kept, (std::multiset<std::string>{kLevel1, second}));

    // The cross-promotion folder is served as it is.
    res = client.Get("/crosspromo/list.xml");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    EXPECT_EQ(res->body, "<LOAD/>");
}

TEST_F(LevelServerTest, RefusesHostileAndMalformedRequestsWithoutTouchingAFile) {
    StartServer();
    // Gives the refused uploads for "alice" a file they could overwrite, so a change to it would
    // show in the snapshot.
    WriteFile(root_ / "alice.json", kLevel1);
    const std::string up = "/boardgames/carrom/fetch.php";
    const std::string del = "/boardgames/carrom/delete_file.php";
    // The brackets balance, so this is well-formed JSON and only its depth of 200 arrays can be
    // the reason for refusal.
    const std::string deep = "{\"Level1\":" + std::string(200, '[') + std::string(200, ']') + "}";
    // Also valid JSON, but 70 KiB of spaces exceeds the 64 KiB limit even before encoding triples
    // them.
    const std::string huge = UploadForm("{\"Level1\":[" + std::string(70 * 1024, ' ') + "]}", "alice");

    struct Case {
        const char* what;
        std::string request;
        int status;
    };
    // Statuses follow the reason: 400 for a bad name or form, 422 for a well-formed form whose
    // table is unacceptable, 413 and 411 for size and missing length, 415 for the content type,
    // 405 for the method, 404 for what is not served.
    const std::vector<Case> cases = {
        {"upload name ..", Post(up, UploadForm(kLevel1, "..")), 400},
        {"upload name %2e%2e", Post(up, UploadForm(kLevel1, "%2e%2e")), 400},
        {"upload name with /", Post(up, UploadForm(kLevel1, "../alice")), 400},
        {"upload name with backslash", Post(up, UploadForm(kLevel1, "..\\alice")), 400},
        {"upload absolute name", Post(up, UploadForm(kLevel1, "/tmp/alice")), 400},
        {"upload empty name", Post(up, UploadForm(kLevel1, "")), 400},
        {"upload name of 65", Post(up, UploadForm(kLevel1, std::string(65, 'a'))), 400},
        {"upload name with space", Post(up, UploadForm(kLevel1, "al ice")), 400},
        {"upload name with NUL", Post(up, "body=" + FormEncode(kLevel1) + "&user=alice%00x"), 400},
        {"body not JSON", Post(up, UploadForm("{\"Level1\":", "alice")), 422},
        {"body an array", Post(up, UploadForm("[1,2]", "alice")), 422},
        {"body an empty table", Post(up, UploadForm("{}", "alice")), 422},
        {"body with a foreign key", Post(up, UploadForm(R"({"Level1":[],"rm":[]})", "alice")), 422},
        {"body key Level0", Post(up, UploadForm(R"({"Level0":[]})", "alice")), 422},
        {"body with a level twice", Post(up, UploadForm(R"({"Level1":[],"Level2":[],"Level1":[]})", "alice")), 422},
        {"body with a NUL after the table", Post(up, "user=alice&body=" + FormEncode(kLevel1) + "%00junk"), 422},
        {"body entry without pos",
         Post(up, UploadForm(R"({"Level1":[{"Name":"Coin","scale":[1,1,1],"rot":0}]})", "alice")), 422},
        {"body nested deep", Post(up, UploadForm(deep, "alice")), 422},
        {"form without user", Post(up, "body=" + FormEncode(kLevel1)), 400},
        {"form with user twice", Post(up, UploadForm(kLevel1, "alice") + "&user=bob"), 400},
        {"form with an extra field", Post(up, UploadForm(kLevel1, "alice") + "&x=1"), 400},
        {"form with a bad escape", Post(up, "body=%zz&user=alice"), 400},
        {"form with a cut escape", Post(up, "user=alice&body=%7"), 400},
        {"form pair without =", Post(up, "body&user=alice"), 400},
        {"not a form", Post(up, kLevel1, "application/json"), 415},
        {"declared oversize",
         "POST " + up + " HTTP/1.1\r\nHost: x\r\nConnection: close\r\nContent-Type: "
                        "application/x-www-form-urlencoded\r\nContent-Length: 99999999\r\n\r\nbody=",
         413},
        {"actual oversize (chunked)",
         "POST " + up + " HTTP/1.1\r\nHost: x\r\nConnection: close\r\nContent-Type: "
                        "application/x-www-form-urlencoded\r\nTransfer-Encoding: chunked\r\n\r\n" +
             [&] {
                 std::ostringstream chunks;
                 // One chunk: its size in hex, the data, then the zero-size chunk that ends the
                 // body. No length is declared, so the limit can only be enforced on the bytes
                 // received.
                 chunks << std::hex << huge.size() << "\r\n" << huge << "\r\n0\r\n\r\n";
                 return chunks.str();
             }(),
         413},
        {"no length", "POST " + up + " HTTP/1.1\r\nHost: x\r\nConnection: close\r\nContent-Type: "
                                     "application/x-www-form-urlencoded\r\n\r\n", 411},
        {"fetch ..", Get("/boardgames/carrom/../secret.json"), 400},
        {"fetch %2e%2e", Get("/boardgames/carrom/%2e%2e%2fsecret.json"), 400},
        {"fetch backslash", Get("/boardgames/carrom/..%5csecret.json"), 400},
        {"fetch absolute", Get("/boardgames/carrom/%2ftmp%2fsecret.json"), 400},
        {"fetch a symlink", Get("/boardgames/carrom/link.json"), 404},
        {"fetch missing", Get("/boardgames/carrom/nobody.json"), 404},
        {"fetch history folder", Get("/boardgames/carrom/history.json"), 404},
        {"delete ..", Post(del, "filename=..%2fsecret.json"), 400},
        {"delete a symlink", Post(del, "filename=link.json"), 404},
        {"delete missing", Post(del, "filename=nobody"), 404},
        {"delete with an extra field", Post(del, "filename=alice&x=1"), 400},
        {"static ..", Get("/../secret.json"), 404},
        {"static %2e%2e", Get("/crosspromo/%2e%2e/%2e%2e/secret.json"), 404},
        {"static symlink", Get("/crosspromo/link.xml"), 404},
        {"static folder", Get("/crosspromo"), 404},
        {"GET upload", Get(up), 405},
        {"PUT level", "PUT /boardgames/carrom/alice.json HTTP/1.1\r\nHost: x\r\nConnection: close\r\n"
                      "Content-Length: 2\r\n\r\n{}", 405},
        {"DELETE level", "DELETE /boardgames/carrom/alice.json HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n", 405},
        {"POST level", Post("/boardgames/carrom/alice.json", UploadForm(kLevel1, "alice")), 405},
    };
    // Taken over the whole tree, not just the level store, so a write that lands outside the store
    // is caught too.
    const auto before = Snapshot(base_);
    for (const auto& c : cases) {
        std::string answer;
        EXPECT_EQ(RawRequest(Port(), c.request, &answer), c.status) << c.what << "\n" << answer.substr(0, 300);
        // Compared after each request, so a change is reported against the case that caused it.
        EXPECT_EQ(Snapshot(base_), before) << c.what;
    }

    // Still serving, and the log has one line per request with no body in it.
    EXPECT_EQ(RawRequest(Port(), Post(up, UploadForm(kLevel1, "bob"))), 200);
    EXPECT_EQ(ReadFile(root_ / "bob.json"), kLevel1);
    // Stopped before log_ is read, because the server's side appends to it.
    server_->Stop();
    EXPECT_EQ(log_.size(), cases.size() + 1);
    // This word is in the uploaded table, and form encoding leaves letters alone, so it would be
    // found whether the body was logged raw or decoded.
    for (const auto& line : log_) EXPECT_EQ(line.find("Striker"), std::string::npos) << line;
}

TEST_F(LevelServerTest, FiftyConcurrentUploadsLoseNothing) {
    StartServer();
    // Puts the index into the first coordinate, so the fifty bodies are all different and each can
    // be traced to its upload.
    auto body = [](int i) {
        return R"({"Level1":{"Object0":{"Name":"Common","pos":[)" + std::to_string(i) +
               R"(,0,0],"scale":[1,1,1],"rot":0}}})";
    };
    // Runs fifty uploads at once under the names `nameOf` gives and returns how many got a 200.
    auto uploadAll = [&](auto nameOf) {
        std::atomic<int> ok{0};
        std::vector<std::thread> threads;
        for (int i = 0; i < 50; ++i) {
            // The index is captured by value because the loop goes on changing it; the rest can be
            // held by reference since the threads are joined before this function returns.
            threads.emplace_back([&, i] {
                std::string answer;
                const int status = RawRequest(Port(), Post("/boardgames/carrom/fetch.php", UploadForm(body(i), nameOf(i))), &answer);
                if (status == 200) ++ok;
                else ADD_FAILURE() << status << " " << answer;
            });
        }
        for (auto& t : threads) t.join();
        return ok.load();
    };

    EXPECT_EQ(uploadAll([](int i) { return "author" + std::to_string(i); }), 50);
    httplib::Client client("127.0.0.1", Port());
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(client.Get("/boardgames/carrom/author" + std::to_string(i) + ".json")->body, body(i));

    EXPECT_EQ(uploadAll([](int) { return std::string("shared"); }), 50);
    std::set<std::string> seen;
    const std::string served = client.Get("/boardgames/carrom/shared.json")->body;
    seen.insert(served);
    size_t historyCount = 0;
    for (const auto& e : fs::directory_iterator(root_ / "history" / "shared")) {
        seen.insert(ReadFile(e.path()));
        ++historyCount;
    }
    // Fifty uploads under one name: the last to land is served and the 49 it followed are in
    // history.
    EXPECT_EQ(historyCount, 49u);
    std::set<std::string> all;
    for (int i = 0; i < 50; ++i) all.insert(body(i));
    // Fifty files holding fifty distinct bodies leave no room for a duplicate, a lost version or a
    // mixture of two.
    EXPECT_EQ(seen, all);  // every version kept, the served one whole
    // Names starting with ".tmp" would be unfinished writes left behind.
    for (const auto& e : fs::directory_iterator(root_))
        EXPECT_NE(e.path().filename().string().rfind(".tmp", 0), 0u) << e.path();
}

TEST_F(LevelServerTest, StalledAndVanishedClientsHoldNothingUpAndLeaveNoFile) {
    StartServer();  // 5 s read timeout: a held-up upload would wait that long
    const std::string form = UploadForm(kLevel1, "slow");
    const std::string head = "POST /boardgames/carrom/fetch.php HTTP/1.1\r\nHost: x\r\nContent-Type: "
                             "application/x-www-form-urlencoded\r\nContent-Length: " +
                             std::to_string(form.size()) + "\r\n\r\n";
    // Three clients stop half-way through their body; one sends half its headers; one vanishes.
    std::vector<int> stalled;
    // The header promises the full length but only half the body follows, so the server is left
    // waiting for the rest.
    for (int i = 0; i < 3; ++i) {
        stalled.push_back(Connect(Port()));
        SendAll(stalled.back(), head + form.substr(0, form.size() / 2));
    }
    stalled.push_back(Connect(Port()));
    // Twenty bytes end inside the request line, at "POST /boardgames/car".
    SendAll(stalled.back(), head.substr(0, 20));
    const int vanished = Connect(Port());
    SendAll(vanished, head + form.substr(0, 10));
    ::close(vanished);

    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(RawRequest(Port(), Post("/boardgames/carrom/fetch.php", UploadForm(kLevel1, "quick"))), 200);
    // Half the read timeout: had this upload waited for a stalled client to time out, it would
    // have taken about five seconds.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(2500));

    // The stalled clients give up too; none of them leaves a file, whole or partial.
    for (int fd : stalled) ::close(fd);
    // Stopping first means the folder is listed after the server has dealt with the closed
    // connections.
    server_->Stop();
    for (const auto& e : fs::directory_iterator(root_)) {
        const auto name = e.path().filename().string();
        // link.json comes from the fixture and quick.json from the upload above. A slow.json or a
        // temporary file would fail here.
        EXPECT_TRUE(name == "quick.json" || name == "history" || name == "link.json") << name;
    }
}

// A plain GET from an unlisted origin merely lacks the allow header, which leaves the browser to
// withhold the answer, while a preflight from such an origin is refused with 403.
TEST_F(LevelServerTest, AnswersCorsOnlyForConfiguredOrigins) {
    levelserver::Options options;
    options.corsOrigins = {"http://localhost:8000"};
    StartServer(options);
    httplib::Client client("127.0.0.1", Port());
    WriteFile(root_ / "alice.json", kLevel1);

    auto res = client.Get("/boardgames/carrom/alice.json", {{"Origin", "http://localhost:8000"}});
    ASSERT_TRUE(res);
    EXPECT_EQ(res->get_header_value("Access-Control-Allow-Origin"), "http://localhost:8000");
    // Cookies and other credentials are not opened to the listed origin either.
    EXPECT_FALSE(res->has_header("Access-Control-Allow-Credentials"));
    res = client.Get("/boardgames/carrom/alice.json", {{"Origin", "http://evil.example"}});
    ASSERT_TRUE(res);
    EXPECT_FALSE(res->has_header("Access-Control-Allow-Origin"));

    res = client.Options("/boardgames/carrom/fetch.php", {{"Origin", "http://localhost:8000"}});
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 204);
    EXPECT_EQ(res->get_header_value("Access-Control-Allow-Origin"), "http://localhost:8000");
    res = client.Options("/boardgames/carrom/fetch.php", {{"Origin", "http://evil.example"}});
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 403);
}

}  // namespace
