// The sounds a first session makes, played through the real scenes: the consent popup's box
// and accept button, the settings button, the play button, a level button, and a winning shot
// with its ring, its celebration and its star reveals.
#include <algorithm>
#include <fstream>

#include <gtest/gtest.h>

#include "engine/audio/Audio.h"
#include "engine/core/SceneManager.h"
#include "engine/data/Json.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Button.h"
#include "game/trickshot/Coin.h"
#include "tools/level-solver/LevelPlay.h"

using namespace engine;

namespace {

// Plays one harness from a first launch to a won Level 1 and judges each step by the shared Audio
// log, which Clips copies as names in playing order and CountOf tallies. The log is cleared just
// before each tap, so a count covers that tap alone. The steps build on each other: the popup is
// accepted before the home buttons are tapped, and the play button must bring up scene 1 before a
// level button is tapped.
std::vector<std::string> Clips() {
    std::vector<std::string> out;
    for (const auto& p : Audio::Log()) out.push_back(p.clip);
    return out;
}

int CountOf(const std::vector<std::string>& clips, const std::string& clip) {
    return static_cast<int>(std::count(clips.begin(), clips.end(), clip));
}

TEST(SoundJourney, EveryStepOfAFirstSessionIsHeard) {
    engine::testing::HarnessOptions o;
    o.firstLaunch = true;
    engine::testing::Harness h(o);
    ASSERT_TRUE(h.ok());
    h.Step(2);
    struct Step {
        const char* what;
        const char* tap;
        const char* clip;
    };
    // The second settings tap closes the panel again, so play is tapped with it shut.
    for (const Step& s : {Step{"agree box", "/PrivacyPolicyPopup/Panel/Agree/AgreeToggle", "HomeButton"},
                          Step{"accept", "/PrivacyPolicyPopup/Panel/AcceptButton", "HomeButton"},
                          Step{"settings", "/HomeCanvas/SettingsButton", "Settings"},
                          Step{"settings again", "/HomeCanvas/SettingsButton", "Settings"},
                          Step{"play", "/PlayButton", "PlayButton"}}) {
        // The wait comes before the clear, so sounds still to come from the last step stay out of
        // this step's count.
        h.StepSeconds(0.5f);
        Audio::ClearLog();
        ASSERT_TRUE(h.TapObject(s.tap)) << s.what;
        EXPECT_EQ(CountOf(Clips(), s.clip), 1) << s.what;
    }
    ASSERT_TRUE(h.StepUntil([] { return SceneManager::GetActiveScene()->buildIndex() == 1; }, 60));
    h.StepSeconds(0.5f);
    Audio::ClearLog();
    ASSERT_TRUE(h.TapObject("/LevelCanvas/ScrollView/Content/LevelButton(Clone)"));
    EXPECT_EQ(CountOf(Clips(), "ShopButton"), 1) << "level button";

    // Level 1's stored three-star shot.
    std::ifstream in(std::filesystem::path(CARROM_SOURCE_DIR) / "tools/level-solver/solutions.json");
    // With exceptions off, a missing or malformed file gives a discarded value, so the check below
    // fails the test instead of a throw ending it.
    Json all = Json::parse(in, nullptr, false);
    ASSERT_TRUE(all.is_object() && all.contains("Level1"));
    levelplay::Shot shot{{all["Level1"]["drag"][0].get<float>(), all["Level1"]["drag"][1].get<float>()},
                         all["Level1"].value("releaseFrame", levelplay::kFirstReleaseFrame)};
    Audio::ClearLog();
    levelplay::Outcome out = levelplay::Play(h, 1, shot);
    ASSERT_EQ(out.stars, 3);
    Carrom::Coin* coin = levelplay::FindCoin();
    // The log is read only once the next button can be pressed, so that the star reveals have been
    // played by then.
    ASSERT_TRUE(h.StepUntil([&] { return coin->nextButton && coin->nextButton->interactable(); }, 900));
    std::vector<std::string> clips = Clips();
    EXPECT_EQ(CountOf(clips, "target_ring"), 1);
    EXPECT_EQ(CountOf(clips, "Victory"), 1) << "the celebration is silent";
    EXPECT_EQ(CountOf(clips, "star_reveal"), 3);
    // Position of a clip's first play, so ring, Victory and three stars give 0, 1 and 2. A clip
    // that was not played gives the log's size.
    auto at = [&](const char* c) { return std::find(clips.begin(), clips.end(), c) - clips.begin(); };
    EXPECT_LT(at("target_ring"), at("Victory"));
    EXPECT_LT(at("Victory"), at("star_reveal"));
}

} // namespace
