// The editor's requests to the level server: names checked before anything is sent, success
// only on a 2xx answer, a load that takes only a levels table and keeps a backup of what it
// replaces, and one request of each kind at a time.
#include <atomic>
#include <filesystem>
#include <mutex>
#include <thread>

#include <httplib.h>

#include "tests/game/editor/EditorFixture.h"

#include "LevelServer.h"
#include "engine/data/Json.h"
#include "engine/net/Http.h"
#include "engine/storage/Files.h"

using namespace editortest;

namespace {

// The smallest full level, the four fixed objects, already in compact form, so tests can compare
// the store and its backup with it byte for byte.
const std::string kStored =
    "{\"Level1\":{\"Object0\":{\"Name\":\"Common\",\"pos\":[0,-1,0],\"scale\":[1,1,1],\"rot\":0},"
    "\"Object1\":{\"Name\":\"Striker\",\"pos\":[0,-6,0],\"scale\":[1,1,1],\"rot\":0},"
    "\"Object2\":{\"Name\":\"Coin\",\"pos\":[0,-3,0],\"scale\":[1,1,1],\"rot\":0},"
    "\"Object3\":{\"Name\":\"Target\",\"pos\":[0,2,0],\"scale\":[1,1,1],\"rot\":0}}}";

// A server that answers every request with what the test sets, and counts what arrives.
class FakeServer {
public:
    // The port is bound before the thread starts, so its number is known to Url() at once. The
    // constructor then waits until the server is running; otherwise a very short test could call
    // stop before the listening loop has begun, and the join would wait on it.
    FakeServer() {
        // Runs on the server's own threads while the test thread sets answers and reads counts, so
        // what they share is touched under the mutex.
        auto answer = [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(mutex_);
            ++requests_;
            // The question mark is a separator put in here, followed by the body. The path that
            // httplib gives has no query string in it, so a request without a body is recorded
            // with a bare question mark at the end.
            last_ = req.path + "?" + req.body;
            res.status = status_;
            res.set_content(body_, "application/json");
        };
        // One request a connection, so stopping never waits on a kept-alive client.
        server_.set_keep_alive_max_count(1);
        server_.Get(".*", answer);
        server_.Post(".*", answer);
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The stop makes listen_after_bind return, and only then can the join finish. The thread has
    // to be gone before the members it uses are destroyed.
    ~FakeServer() {
        server_.stop();
        thread_.join();
    }
    void Answer(int status, std::string body) {
        // Status and body change under one lock, so no request is answered with the new status and
        // the old body.
        std::lock_guard lock(mutex_);
        status_ = status;
        body_ = std::move(body);
    }
    int requests() {
        std::lock_guard lock(mutex_);
        return requests_;
    }
    std::string last() {
        std::lock_guard lock(mutex_);
        return last_;
    }
    // This is a whole settings line as Open takes it, not a bare address.
    std::string Url() const { return "levelServer.url=http://127.0.0.1:" + std::to_string(port_); }

private:
    httplib::Server server_;
    std::thread thread_;
    std::mutex mutex_;
    // Written once in the constructor before the thread exists, so Url() reads it without the
    // lock.
    int port_ = 0;
    int status_ = 200;
    std::string body_;
    int requests_ = 0;
    std::string last_;
};

class EditorServer : public Editor {
protected:
    /// Frames run until every request is answered (the server works in real time, frames do not).
    void Settle() {
        // The bound is 2000 rounds of at least 2 ms, about four seconds or more, so a request that
        // never ends fails the test instead of hanging it.
        for (int i = 0; i < 2000 && engine::Http::ActiveCount() > 0; ++i) {
            h().Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // An ASSERT in a helper leaves only the helper: the test goes on, but is marked as failed.
        ASSERT_EQ(engine::Http::ActiveCount(), 0u);
        // One more frame after the last answer, so that whatever it set off can show before the
        // test looks.
        h().Step();
    }
};

TEST_F(EditorServer, NamesOutsideTheRuleAreRefusedBeforeAnythingIsSent) {
    FakeServer server;
    Open({server.Url()});
    engine::Prefs::SetString("JSON_STRING", kStored);
    for (const char* name : {"", "../x", "a b", "a/b", "..", "%2e%2e", "C:\\x", "/etc/passwd", "Hello.json"}) {
        // Upload takes its name from stringToEdit, load and delete from jsonName, so both are set
        // to reach all three checks.
        lc()->stringToEdit = name;
        lc()->jsonName = name;
        lc()->UploadJson();
        lc()->LoadJSONParse();
        lc()->DeleteFile();
        // No frame has run since the calls, so a request that had been started would still be
        // counted here. The server's own count of zero at the end confirms it.
        EXPECT_EQ(engine::Http::ActiveCount(), 0u) << name;
        EXPECT_TRUE(Told("letters, digits")) << name;
    }
    EXPECT_EQ(server.requests(), 0);
    EXPECT_EQ(lc()->stringToEdit, "Hello.json") << "no silent fallback to another name";
}

TEST_F(EditorServer, UploadAndDeleteSucceedOnlyOnA2xxAnswer) {
    FakeServer server;
    Open({server.Url()});
    engine::Prefs::SetString("JSON_STRING", kStored);
    lc()->FinalUpload();
    lc()->stringToEdit = "alice";
    lc()->jsonName = "alice";
    struct Case {
        int status;
        bool ok;
    };
    // The failures come first, so no success message from an earlier pass can be on screen when
    // none is expected.
    for (const Case& c : {Case{500, false}, Case{422, false}, Case{404, false}, Case{200, true}, Case{201, true}}) {
        server.Answer(c.status, "stored");
        lc()->FinalUpload();
        lc()->UploadJson();
        Settle();
        EXPECT_EQ(Told("Uploaded as alice.json"), c.ok) << c.status;
        EXPECT_EQ(h().LogContains("Status Code: " + std::to_string(c.status)), true);
        // The flag is true while the name field is open, hence the opposite of success: a 2xx
        // answer closes the field.
        EXPECT_EQ(lc()->uploaded, !c.ok) << "the name field stays open to try again after " << c.status;
        lc()->DeleteFile();
        // The upload was settled before the delete was sent, so the status logged and the message
        // shown belong to one request at a time.
        Settle();
        EXPECT_EQ(Told("Deleted alice.json"), c.ok) << c.status;
    }
    // The part after the question mark is the request's body: the name goes to the delete script
    // as a form field, without the .json ending.
    EXPECT_EQ(server.last(), "/boardgames/carrom/delete_file.php?filename=alice");

    // Nobody listening: said on screen too.
    server.Answer(200, "");
    Open({"levelServer.url=http://127.0.0.1:9"});
    engine::Prefs::SetString("JSON_STRING", kStored);
    lc()->stringToEdit = "alice";
    lc()->UploadJson();
    Settle();
    // There is no status code to report when the connection itself fails, so the log names the
    // network error instead.
    EXPECT_TRUE(h().LogContains("network error"));
    EXPECT_TRUE(Told("Upload failed"));
}

TEST_F(EditorServer, OneRequestOfEachKindAtATime) {
    FakeServer server;
    Open({server.Url()});
    engine::Prefs::SetString("JSON_STRING", kStored);
    lc()->stringToEdit = "alice";
    lc()->UploadJson();
    // No frame runs between the two calls, so the first upload is still under way and the second
    // is turned away, not queued: the server sees one request.
    lc()->UploadJson();
    EXPECT_TRUE(Told("already"));
    Settle();
    EXPECT_EQ(server.requests(), 1);
    lc()->UploadJson();
    Settle();
    EXPECT_EQ(server.requests(), 2) << "the next one goes once the first is done";
}

TEST_F(EditorServer, ALoadTakesOnlyALevelsTableFromA2xxAnswer) {
    FakeServer server;
    Open({server.Url()});
    engine::Prefs::SetString("JSON_STRING", kStored);
    lc()->jsonName = "bob";
    struct Case {
        int status;
        std::string body;
    };
    // Sent with status 500 below: its keys look like levels, so a load that looked at the body
    // alone could let it through.
    const std::string table = "{\"Level3\":{},\"Level4\":[]}";
    // The bodies sent with 200 each miss being a levels table in another way: not JSON, a key that
    // is no level, an array at the top, a level that is a number, and nothing at all.
    for (const Case& c : {Case{404, "no such file"}, Case{500, table}, Case{200, "<html>oops</html>"},
                          Case{200, "{\"a\":1}"}, Case{200, "[1,2]"}, Case{200, "{\"Level1\":7}"}, Case{200, ""}}) {
        server.Answer(c.status, c.body);
        lc()->LoadJSONParse();
        Settle();
        EXPECT_EQ(Stored(), kStored) << c.status << " " << c.body;
        EXPECT_FALSE(Toasts().empty()) << "the author is told, for " << c.status << " " << c.body;
    }
    EXPECT_FALSE(engine::Files::Exists("editor-backups/levels-1.json")) << "nothing was replaced";
    // The load is a plain GET, so nothing follows the question mark.
    EXPECT_EQ(server.last(), "/boardgames/carrom/bob.json?");
}

TEST_F(EditorServer, ALoadedStoreOwnsTheBoardItsNumbersAndSave) {
    FakeServer server;
    Open({server.Url()});
    engine::Prefs::SetString("JSON_STRING", kStored);
    Reload();
    lc()->levelNo = "1";
    // Puts the old Level1 on the board first, so the end of the test can tell whether Save still
    // writes that one.
    lc()->GO();
    // Seven levels from Level4 on, written with spaces: stored compactly, Level4 on the board.
    std::string table = "{ ";
    for (int n = 4; n <= 10; ++n) {
        auto level = engine::ParseObject(kStored);
        ASSERT_TRUE(level);
        engine::Json l = (*level)["Level1"];
        // Each coin's x is a quarter of the level number, so Level4 has its coin at exactly 1,
        // while the old board has it at 0.
        l["Object2"]["pos"] = engine::Json::array({n * 0.25, -3, 0});
        // Dumping with an indent spreads the level over many lines, so the text received differs
        // from the compact text that should be stored.
        table += (n > 4 ? ", \"Level" : "\"Level") + std::to_string(n) + "\" : " + l.dump(1);
    }
    table += " }";
    server.Answer(200, table);
    lc()->SelectJSON();
    lc()->jsonName = "bob";
    lc()->LoadJSONParse();
    Settle();
    auto parsed = engine::ParseObject(table);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(Stored(), engine::WriteCompact(*parsed));
    // One more than the seven levels loaded; it does not follow from the highest number, 10.
    EXPECT_EQ(engine::Prefs::GetInt("LEVEL_NO"), 8);
    // As text, Level10 would sort before Level4, so ending up on 4 shows that the first level is
    // not picked by text order.
    EXPECT_EQ(lc()->sLevelNo, 4);
    EXPECT_EQ(OnBoard("Coin")->transform().position().x, 1.f);
    ASSERT_TRUE(engine::Files::Exists("editor-backups/levels-1.json"));
    // The backup holds the store as it was before the load, byte for byte.
    EXPECT_EQ(*engine::Files::ReadText("editor-backups/levels-1.json"), kStored);
    EXPECT_TRUE(Told("editor-backups/levels-1.json"));
    EXPECT_FALSE(lc()->selectJSON) << "the file-name field closes";

    // Save writes the board shown (the loaded Level4), never the old Level1 board over it.
    lc()->Save();
    auto after = engine::ParseObject(Stored());
    ASSERT_TRUE(after);
    // Still seven: Save replaced the loaded Level4 and added nothing.
    EXPECT_EQ(engine::MemberCount(*after), 7u);
    EXPECT_FLOAT_EQ(engine::ReadVector3(&(*after)["Level4"]["Object2"]["pos"]).x, 1.f);
    EXPECT_FALSE(after->contains("Level1"));
}

} // namespace
