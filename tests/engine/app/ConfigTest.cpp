/*
 * Checks how configuration is layered and read: an assets file, a data file merged over it, then
 * "a.b=value" settings on top, all reached through dotted paths. The fixture writes the assets
 * file into its own temporary folder, and a test adds a data file when it needs one. Config is
 * shared by the whole process, so a test has to call Load before it reads, and the fixture empties
 * it afterwards. Messages are checked through a log capture that must exist before the Load it
 * watches.
 */
#include "engine/app/Config.h"

#include <cstdlib>
#include <fstream>

#include <gtest/gtest.h>

#include "engine/data/LogCapture.h"

namespace engine {
namespace {
namespace fs = std::filesystem;

class ConfigTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name together keep test programs that run at the same time
        // out of each other's folder.
        dir_ = fs::temp_directory_path() /
               ("config_test_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
        Write("assets.json", R"({
            "levelServer": {"url": "http://127.0.0.1:8080", "timeoutSeconds": 10},
            "ads": {"bannerUnitId": "house-banner", "enabled": true, "units": ["a", "b"]},
            "analytics": {"appKey": "$ENV:CONFIG_TEST_KEY"},
            "pages": {"terms": "https://example.com/terms"}
        })");
    }
    void TearDown() override {
        // Empty paths and no settings leave an empty configuration, so no value leaks into the
        // next test.
        Config::Load({}, {}, {});
        fs::remove_all(dir_);
        ::unsetenv("CONFIG_TEST_KEY");
    }
    fs::path Write(const std::string& name, const std::string& text) {
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // Load reads it.
        std::ofstream(dir_ / name) << text;
        return dir_ / name;
    }
    fs::path dir_;
};

TEST_F(ConfigTest, DataFileMergesMemberByMemberAndSetsWin) {
    Write("data.json", R"({"levelServer": {"url": "http://10.0.0.2:9000"}, "extra": {"n": 3}})");
    // Setting values keep a type where they have one: 30 reads back as a number and false as a
    // boolean, text that is not JSON stays a string, and a quoted string loses its quotes. Parents
    // absent from both files, as in "new.deep.value", are created.
    Config::Load(dir_ / "assets.json", dir_ / "data.json",
                 {"levelServer.timeoutSeconds=30", "extra.name=hello world", "ads.enabled=false",
                  "new.deep.value=1.5", "pages.terms=\"quoted\""});
    EXPECT_EQ(Config::GetString("levelServer.url"), "http://10.0.0.2:9000");
    EXPECT_EQ(Config::GetInt("levelServer.timeoutSeconds"), 30);
    EXPECT_EQ(Config::GetString("ads.bannerUnitId"), "house-banner") << "siblings survive the merge";
    EXPECT_FALSE(Config::GetBool("ads.enabled", true));
    EXPECT_EQ(Config::GetInt("extra.n"), 3);
    EXPECT_EQ(Config::GetString("extra.name"), "hello world");
    EXPECT_DOUBLE_EQ(Config::GetDouble("new.deep.value"), 1.5);
    EXPECT_EQ(Config::GetString("pages.terms"), "quoted");
    // A number in a path indexes an array from 0, so "units.1" is the second entry.
    EXPECT_EQ(Config::GetString("ads.units.1"), "b");
}

TEST_F(ConfigTest, GettersConvertOrFallBack) {
    Write("data.json", R"({"v": {"numText": "42", "word": "abc", "one": "1", "obj": {}, "f": 2.5}})");
    Config::Load(dir_ / "assets.json", dir_ / "data.json", {});
    // Text that holds a number converts, "abc" gives the fallback, and 2.5 read as an int drops
    // its fraction.
    EXPECT_EQ(Config::GetInt("v.numText"), 42);
    EXPECT_EQ(Config::GetInt("v.word", -1), -1);
    EXPECT_EQ(Config::GetInt("v.f"), 2);
    EXPECT_TRUE(Config::GetBool("v.one"));
    EXPECT_TRUE(Config::GetBool("v.word", true));
    EXPECT_EQ(Config::GetString("levelServer.timeoutSeconds"), "10");
    EXPECT_EQ(Config::GetString("v.obj", "def"), "def");
    EXPECT_EQ(Config::GetString("no.such.key", "def"), "def");
    // A path that tries to go on below a plain string gives the fallback, like a missing key.
    EXPECT_EQ(Config::GetString("levelServer.url.deeper", "def"), "def");
    EXPECT_DOUBLE_EQ(Config::GetDouble("v.word", 7.5), 7.5);
    EXPECT_TRUE(Config::Root().contains("pages"));
}

TEST_F(ConfigTest, EnvironmentValues) {
    Config::Load(dir_ / "assets.json", {}, {});
    // The variable is still unset, so the fallback is given. Setting it after Load is enough to
    // change the answer, which means it is looked up on reading; Root() keeps the marker text.
    EXPECT_EQ(Config::GetString("analytics.appKey", "none"), "none");
    ::setenv("CONFIG_TEST_KEY", "k-123", 1);
    EXPECT_EQ(Config::GetString("analytics.appKey", "none"), "k-123");
    EXPECT_EQ(Config::Root()["analytics"]["appKey"], "$ENV:CONFIG_TEST_KEY");
}

TEST_F(ConfigTest, MalformedFileIsReportedAndSkipped) {
    // The url stands before the syntax error, yet it must not be taken over: a malformed file is
    // dropped as a whole.
    Write("data.json", R"({"levelServer": {"url": "http://bad"}, )");
    test::LogCapture log;
    // These settings lack an "=", a name, and a path segment between two dots. They are skipped
    // without stopping the load.
    Config::Load(dir_ / "assets.json", dir_ / "data.json", {"noequals", "=x", "a..b=1"});
    EXPECT_EQ(Config::GetString("levelServer.url"), "http://127.0.0.1:8080");
    EXPECT_TRUE(log.Contains((dir_ / "data.json").string())) << log.Text();
    EXPECT_TRUE(log.Contains("parse error")) << log.Text();
    EXPECT_TRUE(log.Contains("ignoring --set \"noequals\"")) << log.Text();
    EXPECT_TRUE(log.Contains("ignoring --set \"a..b=1\"")) << log.Text();

    // A missing data file is normal; a missing assets file is worth a warning, not a failure.
    test::LogCapture quiet;
    Config::Load(dir_ / "none.json", dir_ / "alsonone.json", {});
    EXPECT_TRUE(Config::Root().empty());
    EXPECT_FALSE(quiet.Contains("alsonone")) << quiet.Text();
}

TEST_F(ConfigTest, SecretValuesNeverReachTheLog) {
    test::LogCapture log;
    // The secret values share the stem "SECRET", so one search covers them. The visible id must
    // appear, which proves that settings are logged and that the search is not passing on an empty
    // log.
    Config::Load(dir_ / "assets.json", {},
                 {"analytics.appKey=SECRET-A", "level.authToken=SECRET-B", "x.clientSecret=SECRET-C",
                  "ads.bannerUnitId=visible-id", "bad.apiKey"});
    EXPECT_EQ(Config::GetString("analytics.appKey"), "SECRET-A");
    EXPECT_EQ(log.Text().find("SECRET"), std::string::npos) << log.Text();
    EXPECT_TRUE(log.Contains("visible-id")) << log.Text();
    // The name check ignores case.
    EXPECT_TRUE(Config::IsSecretName("analytics.APPKEY"));
    EXPECT_FALSE(Config::IsSecretName("levelServer.url"));
}

TEST_F(ConfigTest, ShippedConfigParses) {
    test::LogCapture log;
    Config::Load(fs::path(CARROM_SOURCE_DIR) / "assets/config.json", {}, {});
    // Load reports problems through the log rather than by failing, so the captured text is where
    // a bad shipped file would show.
    EXPECT_EQ(log.Text().find("error"), std::string::npos) << log.Text();
    EXPECT_FALSE(Config::GetString("levelServer.url").empty());
    EXPECT_EQ(Config::GetString("network.reachability"), "auto");
}

} // namespace
} // namespace engine
