// The way into a level and back, through the real scenes with a fresh data folder: the home
// screen with its music, the home striker flicked into the play button, level selection, the
// board, and back again.
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/SceneManager.h"
#include "engine/data/Assets.h"
#include "engine/data/Json.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/platform/Services.h"
#include "engine/render/Animator.h"
#include "engine/storage/Prefs.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/audio/SFXManager.h"
#include "game/home/LevelButtonScript.h"
#include "game/home/LevelSelect.h"
#include "game/home/StrikerHomeScene.h"
#include "game/hub/HomeSceneScript.h"
#include "game/trickshot/GameManager.h"

using namespace engine;
using engine::testing::Harness;
using engine::testing::HarnessOptions;
using namespace Carrom;

namespace {

constexpr const char* kContent = "/LevelCanvas/ScrollView/Content";

int ShippedLevelCount() {
    auto text = Assets::LoadText("JSONText/carrom_json");
    auto j = ParseObject(text ? *text : "", nullptr);
    return j ? static_cast<int>(MemberCount(*j)) : 0;
}

int ActiveBuildIndex() { return SceneManager::GetActiveScene()->buildIndex(); }

std::vector<GameObject*> LevelButtons() {
    std::vector<GameObject*> out;
    if (GameObject* content = GameObject::Find(kContent))
        for (Transform* t : content->transform().children()) out.push_back(&t->gameObject());
    return out;
}

int StarsShown(GameObject& button) {
    int shown = 0;
    if (auto* s = button.GetComponent<LevelButtonScript>())
        for (auto& star : s->starImages)
            if (star && star->color().a > 0.5f) ++shown;
    return shown;
}

float ContentY() { return GameObject::Find(kContent)->GetComponent<RectTransform>()->anchoredPosition().y; }

/// Flicks the home striker: the pointer goes down on it and is pulled by `pull` world units.
void Flick(Harness& h, Vector3 pull) {
    GameObject* s = h.Find("/StrikerHomeScene");
    ASSERT_NE(s, nullptr);
    Vector3 from = s->transform().position();
    h.DragWorld(from, from + pull, 8);
}

class HomeJourney : public ::testing::Test {
protected:
    void SetUp() override { Services::ClearCalls(); }
};

TEST_F(HomeJourney, FlickIntoPlayThenLevelOneAndBackHome) {
    Harness h;
    ASSERT_TRUE(h.ok());
    h.Step();
    ASSERT_EQ(SceneManager::GetActiveScene()->name(), "HomeScene");
    ASSERT_NE(HomeSceneScript::Instance(), nullptr);

    // The music is on from the first frame, looping on the AudioManager's first source.
    ASSERT_NE(SFXManager::Instance(), nullptr);
    AudioSource* music = SFXManager::Instance()->MusicSource();
    ASSERT_NE(music, nullptr);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_FALSE(music->mute());
    bool logged = false;
    for (const PlayRecord& r : Audio::Log())
        if (r.clip == "PellmarClip" && r.loop && !r.oneShot && r.source == "AudioManager") logged = true;
    EXPECT_TRUE(logged);

    // A real hit: the striker flies up into the button's polygon.
    Flick(h, {0, -3, 0});
    ASSERT_TRUE(h.StepUntil([] { return Services::Count("analytics", "Play Button Pressed") > 0; }, 120));
    EXPECT_EQ(Services::Count("analytics", "Miode"), 0);
    EXPECT_TRUE(StrikerHomeScene::checkPlayCollider);
    GameObject* loading = h.Find("/Loading");
    ASSERT_NE(loading, nullptr);
    EXPECT_TRUE(loading->activeSelf());
    auto* anim = h.Find("/PlayButton")->GetComponent<Animator>();
    EXPECT_EQ(anim->currentState(), "Play_button_onclick");

    // Level selection 0.3 s (18 frames) after the animation started.
    int frames = 0;
    while (ActiveBuildIndex() != 1 && frames < 60) {
        h.Step();
        ++frames;
    }
    EXPECT_GE(frames, 17);
    EXPECT_LE(frames, 19);
    ASSERT_EQ(ActiveBuildIndex(), 1);
    h.Step();

    const int n = ShippedLevelCount();
    ASSERT_GT(n, 0);
    EXPECT_EQ(LevelSelect::num, n);
    auto buttons = LevelButtons();
    ASSERT_EQ(static_cast<int>(buttons.size()), n);
    for (int i = 0; i < n; ++i) {
        auto* b = buttons[static_cast<size_t>(i)]->GetComponent<Button>();
        auto* img = buttons[static_cast<size_t>(i)]->GetComponent<Image>();
        SCOPED_TRACE("level " + std::to_string(i + 1));
        EXPECT_EQ(b->enabled(), i == 0);
        EXPECT_FLOAT_EQ(img->color().a, i == 0 ? 1.f : 0.3f);
        EXPECT_EQ(StarsShown(*buttons[static_cast<size_t>(i)]), 0);
    }
    h.StepSeconds(0.6f);
    EXPECT_EQ(Services::Count("ads", "ShowBannerAd"), 1);

    // Scroll a little, let the list settle, then choose level 1.
    auto view = h.ScreenPointOf("/LevelCanvas/ScrollView");
    ASSERT_TRUE(view);
    // Held still before letting go, so the list does not coast on.
    h.Drag(*view, *view + Vector2{0, 60}, 12, false);
    h.Step(10);
    h.Release();
    h.Step();
    h.StepUntil([] { return GameObject::Find("/LevelCanvas/ScrollView")->GetComponent<ScrollRect>()->velocity().sqrMagnitude() < 1; });
    h.Step(2);
    float scrolled = ContentY();
    EXPECT_GT(scrolled, 20.f);
    EXPECT_LT(scrolled, 100.f) << "level 1 must stay in view";
    auto first = h.ScreenPointOf(std::string(kContent) + "/LevelButton(Clone)");
    ASSERT_TRUE(first);
    h.Tap(*first);
    EXPECT_TRUE(LevelSelect::flag);
    EXPECT_EQ(GameManager::levelNumber, 1);
    EXPECT_EQ(ActiveBuildIndex(), 2);
    h.Step(5);

    // The back key returns to the list where it was, then goes home.
    h.PressBack();
    h.Step();
    ASSERT_EQ(ActiveBuildIndex(), 1);
    h.Step(2);
    EXPECT_FLOAT_EQ(ContentY(), scrolled);
    h.PressBack();
    h.Step();
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "HomeScene");
    EXPECT_TRUE(SFXManager::Instance()->MusicSource()->isPlaying());
}

TEST_F(HomeJourney, StoredSolutionEarnsThreeStarsAndOpensLevelTwo) {
    std::filesystem::path file = std::filesystem::path(CARROM_SOURCE_DIR) / "tools/level-solver/solutions.json";
    std::ifstream in(file);
    nlohmann::json solutions = nlohmann::json::parse(in, nullptr, false);
    if (!solutions.is_object() || !solutions.contains("Level1"))
        GTEST_SKIP() << "no stored solution of Level1 in " << file << " (made by tools/level-solver)";
    const auto& s = solutions["Level1"];
    Vector2 drag{s["drag"][0].get<float>(), s["drag"][1].get<float>()};
    int releaseFrame = s["releaseFrame"].get<int>();

    Harness h;
    ASSERT_TRUE(h.ok());
    h.Step();
    ASSERT_TRUE(h.TapObject("/PlayButton"));
    ASSERT_TRUE(h.StepUntil([] { return ActiveBuildIndex() == 1; }, 60));
    h.Step();
    ASSERT_TRUE(h.TapObject(std::string(kContent) + "/LevelButton(Clone)"));
    ASSERT_EQ(ActiveBuildIndex(), 2);

    // The solver's timing: four frames of drag, released in the board's frame releaseFrame.
    h.Step(std::max(0, releaseFrame - 4 - 2));
    h.DragWorld({-drag.x / 2, -drag.y / 2, 0}, {drag.x / 2, drag.y / 2, 0}, 4);
    ASSERT_TRUE(h.StepUntil([] { return HomeSceneScript::Instance()->ScoreOf("Level1") > 0; }, 1500));
    EXPECT_EQ(HomeSceneScript::Instance()->ScoreOf("Level1"), 3);

    h.Step(30);
    h.PressBack();
    h.Step();
    ASSERT_EQ(ActiveBuildIndex(), 1);
    h.Step();
    auto buttons = LevelButtons();
    ASSERT_GE(buttons.size(), 3u);
    EXPECT_EQ(StarsShown(*buttons[0]), 3);
    EXPECT_TRUE(buttons[1]->GetComponent<Button>()->enabled());
    EXPECT_FALSE(buttons[2]->GetComponent<Button>()->enabled());
    h.PressBack();
    h.Step();
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "HomeScene");
}

TEST_F(HomeJourney, TappingPlayLogsTheTapAndLoadsLevelSelection) {
    Harness h;
    ASSERT_TRUE(h.ok());
    h.Step();
    ASSERT_TRUE(h.TapObject("/PlayButton"));
    EXPECT_EQ(Services::Count("analytics", "Miode"), 1);
    bool dunvelle = false;
    for (const ServiceCall& c : Services::Calls())
        if (c.name == "Miode" && c.params.count("Action") && c.params.at("Action") == "Dunvelle") dunvelle = true;
    EXPECT_TRUE(dunvelle);
    EXPECT_EQ(Services::Count("analytics", "Play Button Pressed"), 0);
    EXPECT_TRUE(h.StepUntil([] { return ActiveBuildIndex() == 1; }, 30));
}

// A flick that misses the button: back to the start once it slows down, or once it has flown
// past the screen corner's distance.
struct MissCase {
    const char* name;
    Vector3 pull;
};

class HomeStrikerMiss : public ::testing::TestWithParam<MissCase> {};

TEST_P(HomeStrikerMiss, StrikerReturnsToItsPlace) {
    Harness h;
    ASSERT_TRUE(h.ok());
    h.Step();
    GameObject* s = h.Find("/StrikerHomeScene");
    Vector3 start = s->transform().position();
    Flick(h, GetParam().pull);
    auto* striker = s->GetComponent<StrikerHomeScene>();
    // It moved off its place first.
    EXPECT_TRUE(h.StepUntil([&] { return (s->transform().position() - start).magnitude() > 0.5f; }, 30));
    ASSERT_TRUE(h.StepUntil([&] { return !striker->onUp && (s->transform().position() - start).magnitude() < 1e-4f; }, 900));
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "HomeScene");
    EXPECT_EQ(Services::Count("analytics", "Play Button Pressed"), 0);
    EXPECT_LT(s->GetComponent<Rigidbody2D>()->velocity().magnitude(), 1e-4f);

    // A plain tap on the drag surface afterwards is no flick.
    h.Tap(h.WorldToScreen(start + Vector3{0, -1, 0}));
    h.Step(10);
    EXPECT_LT((s->transform().position() - start).magnitude(), 1e-4f) << "a tap fired the previous flick again";
    EXPECT_FALSE(striker->onUp);
}

INSTANTIATE_TEST_SUITE_P(Home, HomeStrikerMiss,
                         ::testing::Values(MissCase{"SlowsDown", {0.4f, 1.0f, 0}}, MissCase{"LeavesTheScreen", {6, 0.3f, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
