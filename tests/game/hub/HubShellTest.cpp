// The hub's shell through the real scenes: which overlay controls each scene shows, the victory
// canvases, the back key from the board with its event and ad, the overlay after a result popup,
// and where the level arrows sit on each screen shape.
#include <fstream>

#include <gtest/gtest.h>

#include "engine/core/SceneManager.h"
#include "engine/data/Json.h"
#include "engine/platform/Services.h"
#include "engine/storage/Prefs.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/hub/BoardFit.h"
#include "game/hub/HomeSceneScript.h"
#include "game/trickshot/CarromAnimations.h"
#include "game/trickshot/Coin.h"
#include "game/trickshot/GameManager.h"
#include "tools/level-solver/LevelPlay.h"

using namespace engine;
using engine::testing::Harness;
using engine::testing::HarnessOptions;
using Carrom::GameManager;
using Carrom::HomeSceneScript;

namespace {

HarnessOptions Home(int w = 1080, int h = 1920) {
    HarnessOptions o;
    o.width = w;
    o.height = h;
    o.scene = "HomeScene";
    return o;
}

levelplay::Shot StoredShot(int level) {
    std::ifstream in(std::filesystem::path(CARROM_SOURCE_DIR) / "tools/level-solver/solutions.json");
    Json all = Json::parse(in, nullptr, false);
    const std::string key = "Level" + std::to_string(level);
    levelplay::Shot shot;
    if (!all.is_object() || !all.contains(key)) return shot;
    shot.drag = {all[key]["drag"][0].get<float>(), all[key]["drag"][1].get<float>()};
    shot.releaseFrame = all[key].value("releaseFrame", levelplay::kFirstReleaseFrame);
    return shot;
}

bool Shown(GameObject* g) { return g && g->activeInHierarchy(); }

class HubShell : public ::testing::Test {
protected:
    void SetUp() override { Services::ClearCalls(); }
};

TEST_F(HubShell, BackFromAnOpenResultPopupLeavesTheOverlayWhole) {
    Harness h(Home());
    ASSERT_TRUE(levelplay::EnterTrickShot(h));
    HomeSceneScript* hub = HomeSceneScript::Instance();
    levelplay::Outcome out = levelplay::Play(h, 1, StoredShot(1));
    ASSERT_TRUE(out.judged);
    Carrom::Coin* coin = levelplay::FindCoin();
    ASSERT_TRUE(h.StepUntil([&] { return coin->PopUp && coin->PopUp->activeInHierarchy(); }, 400));

    // The celebration hides the board's canvases, never the hub's overlay.
    Carrom::CarromAnimations* anims = Carrom::CarromAnimations::Instance();
    ASSERT_NE(anims, nullptr);
    ASSERT_TRUE(anims->UICanvas && anims->LevelCanvas);
    EXPECT_EQ(anims->UICanvas->name(), "InputCanvas");
    EXPECT_FALSE(anims->UICanvas->activeSelf());
    EXPECT_FALSE(anims->LevelCanvas->activeSelf());
    EXPECT_TRUE(Shown(anims->victoryAnimationsParent.get()));
    EXPECT_TRUE(Shown(&hub->backButton->gameObject()));

    h.PressBack();
    h.Step(3);
    ASSERT_EQ(SceneManager::GetActiveScene()->buildIndex(), 1);
    EXPECT_TRUE(Shown(&hub->backButton->gameObject())) << "level selection lost its back button";
    EXPECT_TRUE(Shown(hub->TotalStarsPanel.get())) << "level selection lost its star panel";
    ASSERT_NE(hub->totalStarsCountText.get(), nullptr);
    EXPECT_EQ(hub->totalStarsCountText->text(), "3");
}

TEST_F(HubShell, EachSceneShowsItsOwnOverlayControls) {
    Harness h(Home());
    h.Step();
    HomeSceneScript* hub = HomeSceneScript::Instance();
    GameManager::levelNumber = 1;
    struct Case {
        int scene;
        bool back, stars, previous, next, homeShop, levelShop;
    };
    // Home, level selection, board, shop, level ranges, editor.
    for (const Case& c : {Case{0, false, false, false, false, true, false}, Case{1, true, true, false, false, false, true},
                          Case{2, true, true, true, true, false, false}, Case{3, true, true, false, false, false, false},
                          Case{4, false, false, false, false, false, false}, Case{5, false, false, false, false, false, false}}) {
        hub->sceneNumber = c.scene;
        hub->CheckActiveScene();
        const std::string where = "scene " + std::to_string(c.scene);
        EXPECT_EQ(hub->backButton->gameObject().activeSelf(), c.back) << where;
        EXPECT_EQ(hub->TotalStarsPanel->activeSelf(), c.stars) << where;
        EXPECT_EQ(hub->PreviousLevelButton->activeSelf(), c.previous) << where;
        EXPECT_EQ(hub->NextLevelButton->activeSelf(), c.next) << where;
        EXPECT_EQ(hub->HomeShopButton->activeSelf(), c.homeShop) << where;
        EXPECT_EQ(hub->LevelShopButton->activeSelf(), c.levelShop) << where;
    }
}

TEST_F(HubShell, BackFromTheBoardLogsTheLevelShowsAnInterstitialAndOpensLevelSelection) {
    Harness h(Home());
    ASSERT_TRUE(levelplay::EnterTrickShot(h));
    levelplay::LoadBoard(h, 7);
    h.Step(2);
    Services::ClearCalls();
    h.PressBack();
    h.Step(2);
    EXPECT_EQ(SceneManager::GetActiveScene()->buildIndex(), 1);
    ASSERT_EQ(Services::Count("analytics", "Back Pressed from level"), 1);
    for (const auto& c : Services::Calls()) {
        if (c.name == "Back Pressed from level") {
            EXPECT_EQ(c.params, (std::map<std::string, std::string>{{"Action", "Level7"}}));
        }
    }
    EXPECT_EQ(Services::Count("ads", "ShowInterstitialAd"), 1);

    // From level selection back goes home, without an event or an ad.
    Services::ClearCalls();
    h.PressBack();
    h.Step(2);
    EXPECT_EQ(SceneManager::GetActiveScene()->buildIndex(), 0);
    EXPECT_EQ(Services::Count("analytics", "Back Pressed from level"), 0);
    EXPECT_EQ(Services::Count("ads", "ShowInterstitialAd"), 0);
}

TEST_F(HubShell, OnEveryShapeTheArrowsSitInTheBoardsControlsRow) {
    struct Shape {
        int w, h;
    };
    for (Shape s : {Shape{1080, 1920}, Shape{1080, 2340}, Shape{1536, 2048}, Shape{1000, 1400}}) {
        const std::string where = std::to_string(s.w) + "x" + std::to_string(s.h);
        Harness h(Home(s.w, s.h));
        ASSERT_TRUE(levelplay::EnterTrickShot(h));
        levelplay::LoadBoard(h, 1);
        h.Step(2);
        HomeSceneScript* hub = HomeSceneScript::Instance();
        const float row = Carrom::BoardFit::ControlsRowY(s.w, s.h) * s.w / 1080.f;
        for (GameObject* arrow : {hub->PreviousLevelButton.get(), hub->NextLevelButton.get()}) {
            Rect r = arrow->GetComponent<RectTransform>()->GetScreenRect();
            EXPECT_NEAR(r.center().y, row, 1.f) << where << " " << arrow->name();
        }
        Rect prev = hub->PreviousLevelButton->GetComponent<RectTransform>()->GetScreenRect();
        Rect next = hub->NextLevelButton->GetComponent<RectTransform>()->GetScreenRect();
        EXPECT_LT(prev.center().x, s.w / 2.f) << where;
        EXPECT_GT(next.center().x, s.w / 2.f) << where;
        EXPECT_GE(prev.x, 0) << where;
        EXPECT_LE(next.xMax(), s.w) << where;
    }
}

} // namespace
