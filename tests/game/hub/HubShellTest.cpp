// The hub's shell through the real scenes: which overlay controls each scene shows, the victory
// canvases, the back key from the board, and the overlay after a result popup.
#include <fstream>

#include <gtest/gtest.h>

#include "engine/core/SceneManager.h"
#include "engine/data/Json.h"
#include "engine/platform/Services.h"
#include "engine/storage/Prefs.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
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

// A missing or unreadable file, or one without this level, gives a default shot instead of an
// error. When the level is present its drag must hold two numbers, but releaseFrame may be absent
// and then takes the first release frame.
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

// Null counts as not shown. An object that is active itself still counts as hidden when one of its
// parents is inactive.
bool Shown(GameObject* g) { return g && g->activeInHierarchy(); }

class HubShell : public ::testing::Test {
protected:
    // Recorded service calls are shared by the whole process, so those of an earlier test are
    // dropped first.
    void SetUp() override { Services::ClearCalls(); }
};

TEST_F(HubShell, BackFromAnOpenResultPopupLeavesTheOverlayWhole) {
    Harness h(Home());
    ASSERT_TRUE(levelplay::EnterTrickShot(h));
    // This pointer is taken on the board and used again in level selection, so the hub has to
    // survive the scene change.
    HomeSceneScript* hub = HomeSceneScript::Instance();
    levelplay::Outcome out = levelplay::Play(h, 1, StoredShot(1));
    ASSERT_TRUE(out.judged);
    Carrom::Coin* coin = levelplay::FindCoin();
    // The popup opens some time after the shot has been judged, so the test waits for it before
    // pressing back.
    ASSERT_TRUE(h.StepUntil([&] { return coin->PopUp && coin->PopUp->activeInHierarchy(); }, 400));

    // The celebration hides the board's canvases, never the hub's overlay.
    Carrom::CarromAnimations* anims = Carrom::CarromAnimations::Instance();
    ASSERT_NE(anims, nullptr);
    ASSERT_TRUE(anims->UICanvas && anims->LevelCanvas);
    EXPECT_EQ(anims->UICanvas->name(), "InputCanvas");
    // Both canvases must be off at this point; otherwise the checks after the back key would not
    // show that the overlay survives the celebration's hiding.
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
    // The stored shot earns three stars on level 1, the only level played, so the total is 3.
    EXPECT_EQ(hub->totalStarsCountText->text(), "3");
}

} // namespace
