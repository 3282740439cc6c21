// One level played to three stars with the real desktop services: tap play, choose level 1,
// shoot, then go on to level 2. The analytics file in the data folder holds the run's events in
// the order they were sent, and the house ads took part without getting in the way.
#include <fstream>
#include <memory>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/data/Json.h"
#include "engine/platform/AdsDesktop.h"
#include "engine/platform/AnalyticsFile.h"
#include "engine/platform/Services.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Button.h"
#include "game/trickshot/Coin.h"

using namespace engine;
using engine::testing::Harness;
using engine::testing::HarnessOptions;

namespace {

int ActiveBuildIndex() { return SceneManager::GetActiveScene()->buildIndex(); }

std::vector<Json> Events(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<Json> out;
    for (std::string line; std::getline(in, line);) out.push_back(Json::parse(line, nullptr, false));
    return out;
}

TEST(AnalyticsJourney, ALevelPlayedToThreeStarsLeavesItsEventsInOrder) {
    HarnessOptions o;
    o.realServices = true;
    o.sets = {"analytics.appKey=ABCDEFGHIJ0123456789"};
    Harness h(o);
    ASSERT_TRUE(h.ok());
    h.Step();
    auto* ads = dynamic_cast<HouseAdNetwork*>(&Services::Ads());
    ASSERT_NE(ads, nullptr) << "the real ad network is installed";

    ASSERT_TRUE(h.TapObject("/PlayButton"));
    ASSERT_TRUE(h.StepUntil([] { return ActiveBuildIndex() == 1; }, 60));
    h.StepSeconds(0.7f);
    EXPECT_TRUE(ads->BannerVisible()) << "level selection shows the banner loaded at start";

    auto first = h.ScreenPointOf("/LevelCanvas/ScrollView/Content/LevelButton(Clone)");
    ASSERT_TRUE(first);
    h.Tap(*first);
    ASSERT_EQ(ActiveBuildIndex(), 2);

    // Level 1 straight up the board: the pointer drags down and lets go in the board's 20th frame.
    h.Step(14);
    const Vector2 drag{-0.007f, 3.632f}; // level 1's stored three-star shot
    h.DragWorld({-drag.x / 2, -drag.y / 2, 0}, {drag.x / 2, drag.y / 2, 0}, 4);
    ASSERT_TRUE(h.StepUntil([] {
        GameObject* c = GameObject::FindWithTag("Player");
        return c && c->GetComponent<Carrom::Coin>()->goal;
    }, 1200)) << "the shot was judged";
    GameObject* next = nullptr;
    ASSERT_TRUE(h.StepUntil([&] {
        next = GameObject::Find("/Coin/PopUp/Background/NextLevel");
        return next && next->GetComponent<Button>()->interactable();
    }, 600));
    ASSERT_TRUE(h.TapObject("/Coin/PopUp/Background/NextLevel"));
    h.Step(2);

    auto events = Events(h.dataDir() / AnalyticsFile::kFileName);
    struct Expected {
        const char* name;
        const char* key;
        const char* value;
    };
    const Expected expected[] = {{"Miode", "Action", "Dunvelle"},
                                 {"Level Started", "Action", "1"},
                                 {"Level Completed", "Action", "Level1"},
                                 {"StarsCollected_Level1-10", "Level 1", "3"},
                                 {"Level Started", "Action", "2"}};
    ASSERT_EQ(events.size(), std::size(expected));
    for (size_t i = 0; i < events.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(events[i].is_object());
        EXPECT_EQ(events[i]["name"], expected[i].name);
        EXPECT_EQ(events[i]["params"], Json({{expected[i].key, expected[i].value}}));
        EXPECT_TRUE(events[i]["time"].is_string());
    }
    EXPECT_FALSE(h.LogContains("ABCDEFGHIJ0123456789")) << "the key is never logged";
}

} // namespace
