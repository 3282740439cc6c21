// The plugin's service operations: the cache → network → shipped-assets lookup, the internet
// check, the single plugin object, and the bottom panel of level selection.
#include "CrossPromoFixture.h"

#include <optional>

#include "engine/core/World.h"
#include "engine/platform/Application.h"
#include "engine/ui/Button.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include <set>
#include "game/crosspromo/MoreAppsThumb.h"
#include "game/crosspromo/PluginManager.h"
#include "game/crosspromo/TavroPluginConfig.h"
#include "game/crosspromo/Utilities.h"

using namespace crosspromo_test;
using TavroPlugin::FetchedData;
using TavroPlugin::PluginManager;
using TavroPlugin::Utilities;

namespace {

// Runs a lookup to its one callback.
std::optional<std::optional<FetchedData>> Lookup(engine::testing::Harness& h, const std::string& server,
                                                 const std::string& path) {
    // The two layers tell silence from failure. An empty outer value means that no callback came
    // within the frame limit; a set outer value holding an empty inner one means that the lookup
    // finished and found nothing.
    std::optional<std::optional<FetchedData>> got;
    int calls = 0;
    Utilities::GetDataFromCacheOrInternetOrAssets(server, path, [&](std::optional<FetchedData> d) {
        got = std::move(d);
        ++calls;
    });
    h.StepUntil([&] { return got.has_value(); }, 3000);
    // The wait above ends at the first callback. These extra frames give a wrong second one time
    // to arrive and be counted.
    h.Step(5);
    EXPECT_LE(calls, 1);
    return got;
}

TEST_F(CrossPromoTest, LookupTriesTheCacheThenTheNetworkThenTheShippedCopy) {
    const std::string shipped = ReadFile(fs::path(CARROM_SOURCE_DIR) / "assets" / "config.json");
    Serve("served.txt", "from the server");
    // This file exists only in the cache folder and never on the server, so the text proves where
    // it came from and the request count must stay at zero.
    WriteFile(base_ / "data" / "cached.txt", "from the cache");
    const std::string server = Url("/crosspromo");

    RunGame();
    auto got = Lookup(*harness_, server, "cached.txt");
    ASSERT_TRUE(got && *got);
    EXPECT_EQ((*got)->text(), "from the cache");
    EXPECT_EQ(RequestsFor("cached.txt"), 0);

    got = Lookup(*harness_, server, "served.txt");
    ASSERT_TRUE(got && *got);
    EXPECT_EQ((*got)->text(), "from the server");
    EXPECT_EQ(ReadFile(base_ / "data" / "served.txt"), "from the server");  // cached for next time

    // The server answers 404 for it: the shipped copy, and the error page is not cached.
    got = Lookup(*harness_, server, "config.json");
    ASSERT_TRUE(got && *got);
    EXPECT_EQ((*got)->text(), shipped);
    EXPECT_FALSE(fs::exists(base_ / "data" / "config.json"));

    // With no copy in any of the three places the callback still comes, carrying no data, so a
    // caller is not left waiting.
    got = Lookup(*harness_, server, "nowhere.txt");
    ASSERT_TRUE(got);
    EXPECT_FALSE(*got);
    // A path that climbs out of its folder ends the same way as a missing file: one callback
    // without data.
    got = Lookup(*harness_, server, "../outside.txt");
    ASSERT_TRUE(got);
    EXPECT_FALSE(*got);

    // No network reported: not even asked.
    RunGame({"network.reachability=none"});
    // The earlier 404 left nothing in the cache, so this lookup cannot be answered from there and
    // has to reach the shipped copy without a request.
    got = Lookup(*harness_, server, "config.json");
    ASSERT_TRUE(got && *got);
    EXPECT_EQ((*got)->text(), shipped);
    EXPECT_EQ(RequestsFor("config.json"), 0);
    EXPECT_FALSE(fs::exists(base_ / "data" / "config.json"));
}

TEST_F(CrossPromoTest, InternetCheckAsksTheConfiguredSitesInTurn) {
    Serve("ping.txt", "ok");
    // Nothing normally listens on this loopback port, so the connection is refused at once and the
    // test need not sit through a timeout.
    const std::string refused = "http://127.0.0.1:1/";
    // One answering site is enough, even as the last of three after two refusals. When all refuse,
    // or the list is empty, the answer is false, but it must still be given.
    for (const auto& [sites, expected] : std::vector<std::pair<std::string, bool>>{
             {"[\"" + refused + "\",\"" + refused + "\",\"" + Url("/crosspromo/ping.txt") + "\"]", true},
             {"[\"" + refused + "\",\"" + refused + "\",\"" + refused + "\"]", false},
             {"[]", false}}) {
        RunGame({"crossPromo.internetCheck=" + sites});
        // Starts empty so that a check that never answers is not mistaken for one that answered
        // false.
        std::optional<bool> answer;
        Utilities::CheckInternetConnection([&](bool up) { answer = up; });
        ASSERT_TRUE(harness_->StepUntil([&] { return answer.has_value(); }, 3000)) << sites;
        EXPECT_EQ(*answer, expected) << sites;
    }
}

TEST_F(CrossPromoTest, OnePluginObjectForTheWholeRun) {
    ServeList("1", ThreeApps());
    RunGame();
    PluginManager* first = PluginManager::Instance();
    ASSERT_NE(first, nullptr);
    harness_->LoadScene("1");
    harness_->Step(2);
    harness_->LoadScene("0");
    harness_->Step(3);
    EXPECT_EQ(PluginManager::Instance(), first);
    int plugins = 0;
    // Instance() can only ever show one object, so the world is walked to find a second copy made
    // by loading the scenes again. Objects already marked destroyed do not count.
    for (const auto& obj : engine::World::objects())
        if (obj && !obj->destroyed() && obj->GetComponent<PluginManager>()) ++plugins;
    EXPECT_EQ(plugins, 1);
    EXPECT_NE(first->Resources, nullptr);

    // Without the plugin object, asking for the plugin's services is a log line, not a crash.
    engine::Destroy(&first->gameObject());
    harness_->Step(2);
    ASSERT_EQ(PluginManager::Instance(), nullptr);
    bool called = false;
    Utilities::CheckInternetConnection([&](bool) { called = true; });
    // Without the plugin object neither service calls back, not even to report failure. Code that
    // waits for an answer would wait for good.
    Utilities::GetDataFromCacheOrInternetOrAssets(Url("/crosspromo"), "x.txt", [&](auto) { called = true; });
    harness_->Step(5);
    EXPECT_FALSE(called);
    EXPECT_TRUE(harness_->LogContains("no plugin object"));
}

TEST_F(CrossPromoTest, BottomPanelShowsUpToThreeDifferentAppsWithTheirOwnLinks) {
    auto apps = ThreeApps();
    // With only two apps served, the panel must shrink to two slots and not repeat an app to fill
    // the third.
    for (size_t count : {size_t{3}, size_t{2}}) {
        SCOPED_TRACE(count);
        // The running game is shut down before its data folder is wiped. Without the wipe, the
        // pass with two apps could find the list and images cached by the pass with three.
        harness_.reset();
        fs::remove_all(base_ / "data");
        fs::create_directories(base_ / "data");
        ServeList(std::to_string(count), std::vector<App>(apps.begin(), apps.begin() + static_cast<long>(count)));
        RunGame();
        ASSERT_TRUE(WaitForRow(count));
        harness_->LoadScene("1");
        harness_->Step(2);
        PluginManager::Instance()->moreAppsThumb().DisplayMoreAppsThumbBottom(nullptr);
        engine::GameObject* panel = nullptr;
        // The panel may appear some frames after the request. Name, active state and layout group
        // are checked together, since an object called Background need not be this panel.
        harness_->StepUntil(
            [&] {
                for (const auto& obj : engine::World::objects())
                    if (obj && !obj->destroyed() && obj->name() == "Background" && obj->activeSelf() &&
                        obj->GetComponent<engine::HorizontalLayoutGroup>())
                        panel = obj.get();
                return panel != nullptr;
            },
            3000);
        ASSERT_NE(panel, nullptr);
        ASSERT_EQ(panel->transform().childCount(), static_cast<int>(count));
        std::set<std::string> links;
        for (int j = 0; j < panel->transform().childCount(); ++j) {
            engine::GameObject& slot = panel->transform().GetChild(j)->gameObject();
            EXPECT_EQ(slot.name(), "MoreAppsBottom_" + std::to_string(j));
            EXPECT_NE(slot.GetComponent<engine::Image>(), nullptr);
            // The log of opened links is emptied before each click, so the single entry read
            // afterwards belongs to this slot.
            engine::Application::ClearOpenedUrls();
            slot.GetComponent<engine::Button>()->onClick.Invoke();
            ASSERT_EQ(engine::Application::OpenedUrls().size(), 1u);
            links.insert(engine::Application::OpenedUrls()[0]);
        }
        // The set drops repeats: three clicks of which two opened the same link would leave 2
        // entries, not 3.
        EXPECT_EQ(links.size(), count);  // different apps
        for (const auto& l : links)
            EXPECT_NE(l.find(TavroPlugin::TavroPluginConfig::REF_LINK_EXTRA_BOTTOM), std::string::npos) << l;
        // The cached thumbnail must match the served image byte for byte.
        EXPECT_EQ(ReadFile(Cache("Thumbs/classic.png")), ReadFile(Served("images/classic.png")));
    }
}

}  // namespace

namespace {

TEST(CrossPromoConfig, TheShippedConfigurationPointsAtTheLocalLevelServer) {
    // This test builds its own harness and overrides only the network state, so the server and the
    // site list come from the shipped configuration and not from a test server.
    engine::testing::HarnessOptions o;
    o.sets = {"network.reachability=none"};  // look, do not ask
    engine::testing::Harness h(o);
    ASSERT_TRUE(h.ok());
    EXPECT_EQ(TavroPlugin::TavroPluginConfig::Server(), "http://127.0.0.1:8080/crosspromo");
    EXPECT_EQ(TavroPlugin::TavroPluginConfig::InternetCheckSites().size(), 3u);
    // The leading dot keeps the path relative. If XML_PATH begins with a slash, joining it
    // directly would make it absolute and discard the folders to its left.
    const auto xml = ReadFile(fs::path(CARROM_SOURCE_DIR) / "tools/level-server/static/crosspromo" /
                              (std::string(".") + TavroPlugin::TavroPluginConfig::XML_PATH));
    EXPECT_NE(xml.find("Imagelink=\"http://127.0.0.1:8080/crosspromo/images/"), std::string::npos);
}

}  // namespace
