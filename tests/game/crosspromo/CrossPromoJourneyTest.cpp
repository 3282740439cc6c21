// A player's runs of the game against the real level server's cross-promotion folder.
#include "CrossPromoFixture.h"

#include <chrono>

#include "engine/core/SceneManager.h"
#include "engine/platform/Application.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Button.h"
#include "game/crosspromo/TavroPluginConfig.h"

using namespace crosspromo_test;
using TavroPlugin::TavroPluginConfig;

namespace {

TEST_F(CrossPromoTest, FirstRunCachesAllSecondRunAsksOnlyTheVersionAndANewVersionRefetches) {
    ServeList("7", ThreeApps());
    RunGame();
    EXPECT_EQ(engine::Prefs::GetString("version", "0.0"), "0.0");
    ASSERT_TRUE(WaitForRow(3));
    Settle(30);
    EXPECT_EQ(engine::Prefs::GetString("version", "0.0"), "7");
    EXPECT_EQ(ReadFile(Cache("XmlForThumbs/moreApps.xml")), ReadFile(Served("xmlForThumbs/Brackwin_Android.xml")));
    for (const char* name : {"trickshot.png", "classic.png", "editor.png"})
        EXPECT_TRUE(fs::exists(Cache(std::string("SaveImages/") + name))) << name;
    EXPECT_EQ(RequestsFor("/crosspromo/versionInfo/"), 1);
    EXPECT_EQ(RequestsFor("/crosspromo/xmlForThumbs/"), 1);
    EXPECT_EQ(RequestsFor("/crosspromo/images/"), 3);

    // A tap opens that app's store link with the referrer suffix.
    engine::Application::ClearOpenedUrls();
    ASSERT_TRUE(harness_->TapObject("/MoreAppsCanvas/MoreApp/MoreApps"));
    ASSERT_EQ(engine::Application::OpenedUrls().size(), 1u);
    EXPECT_EQ(engine::Application::OpenedUrls()[0],
              std::string("https://example.com/app?id=0") + TavroPluginConfig::REF_LINK_EXTRA_HOMESCREEN_MOREAPPS);

    // Back to the home screen in the same run: the row again, from memory and cache.
    harness_->LoadScene("1");
    harness_->Step(3);
    ClearRequests();
    harness_->LoadScene("0");
    ASSERT_TRUE(WaitForRow(3));
    Settle(30);
    EXPECT_TRUE(Requests().empty());

    // Second run, same version: only the version file is asked for.
    RunGame();
    ASSERT_TRUE(WaitForRow(3));
    Settle(60);
    EXPECT_EQ(Requests().size(), 1u);
    EXPECT_EQ(RequestsFor("/crosspromo/versionInfo/"), 1);

    // A new version (a new trailing line break counts): everything is fetched again, old files go.
    Serve("images/classic.png", PngOf(32, 32, 0xff00ff00u));
    Serve("versionInfo/Brackwin_Android.txt", "7\n");
    WriteFile(Cache("Thumbs/stale.png"), "old");
    RunGame();
    Settle(120);
    ASSERT_TRUE(WaitForRow(3));
    EXPECT_EQ(engine::Prefs::GetString("version", "0.0"), "7\n");
    EXPECT_EQ(RequestsFor("/crosspromo/xmlForThumbs/"), 1);
    EXPECT_EQ(RequestsFor("/crosspromo/images/"), 3);
    EXPECT_FALSE(fs::exists(Cache("Thumbs/stale.png")));

    // The server gone: the cached row.
    StopServer();
    RunGame();
    ASSERT_TRUE(WaitForRow(3));
}

TEST_F(CrossPromoTest, NoCacheAndNoServerShowsNothingAndDoesNotSlowTheStart) {
    StopServer();
    const auto start = std::chrono::steady_clock::now();
    RunGame();
    harness_->Step(120);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_TRUE(RowButtons(false).empty());
    for (const auto& line : harness_->Logs()) EXPECT_EQ(line.find("[error]"), std::string::npos) << line;
    // Nothing waits on the network: the home screen runs its frames at once.
    EXPECT_LT(elapsed, std::chrono::seconds(20));
    EXPECT_FALSE(fs::exists(Cache("XmlForThumbs/moreApps.xml")));
    EXPECT_EQ(engine::Prefs::GetString("version", "0.0"), "0.0");
}

TEST_F(CrossPromoTest, ASceneChangeDuringTheLoadLeavesNothingBehindAndTheNextVisitShowsTheRow) {
    ServeList("3", ThreeApps());
    RunGame();
    harness_->Step(1);
    harness_->LoadScene("1");  // the load is still on its way
    Settle(200);
    EXPECT_EQ(harness_->Find("/MoreAppsCanvas"), nullptr);
    EXPECT_EQ(engine::Prefs::GetString("version", "0.0"), "3");
    harness_->LoadScene("0");
    ASSERT_TRUE(WaitForRow(3));
}

}  // namespace
