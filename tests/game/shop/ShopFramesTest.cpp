// Frames of the shop's two tabs, a purchase dialog, the "How to play" guide and the level-range
// screen at the three phone shapes, for review. They are written to $CARROM_FRAMES_DIR when set,
// else to the harness's data folder. On every shape the lists and dialogs stay clear of the
// overlay's buttons.
#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

#include "engine/storage/Prefs.h"
#include "engine/ui/RectTransform.h"
#include "game/hub/HomeSceneScript.h"
#include "game/shop/HowToPlay.h"
#include "game/shop/MainMenu.h"
#include "game/shop/ShopDialog.h"
#include "game/shop/TabbedScroll.h"
#include "game/shop/StrikerButton.h"
#include "ShopFixture.h"

using namespace engine;
using engine::testing::Harness;
using engine::testing::HarnessOptions;
using namespace shoptest;

namespace {

Rect ScreenRect(const std::string& path) {
    GameObject* g = Under(path);
    auto* rt = g ? g->GetComponent<RectTransform>() : nullptr;
    return rt ? rt->GetScreenRect() : Rect{};
}

bool Overlap(Rect a, Rect b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

class ShopFrames : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(ShopFrames, TabsDialogGuideAndLevelRange) {
    auto [w, hgt] = GetParam();
    HarnessOptions o;
    o.width = w;
    o.height = hgt;
    Harness h(o);
    ASSERT_TRUE(h.ok());
    const char* env = std::getenv("CARROM_FRAMES_DIR");
    std::filesystem::path dir = env && *env ? std::filesystem::path(env) : h.dataDir();
    std::filesystem::create_directories(dir);
    const std::string size = std::to_string(w) + "x" + std::to_string(hgt);
    auto save = [&](const std::string& what) {
        std::filesystem::path f = dir / ("shop_" + what + "_" + size + ".png");
        EXPECT_TRUE(h.SaveFrame(f)) << f;
    };

    ASSERT_TRUE(levelplay::EnterTrickShot(h));
    // A player with some stars who has bought the third striker.
    Prefs::SetInt("TOTAL_STARS", 9);
    Prefs::SetString("STRIKER_SPRITE3", "3");
    Prefs::SetString("STRIKER_SPRITE", "3");
    Carrom::HomeSceneScript::Instance()->CountStars(0);
    Carrom::HomeSceneScript::Instance()->LoadScene(3);
    h.Step(3);
    save("strikers");
    // The list and tabs sit below the back button and the star counter.
    for (const char* overlay : {"/HomeSceneScript/Overlay/BackButton", "/HomeSceneScript/Overlay/TotalStarsPanel"}) {
        SCOPED_TRACE(overlay);
        EXPECT_FALSE(Overlap(ScreenRect(overlay), ScreenRect("/MainCanvas/StrikerScroll")));
        EXPECT_FALSE(Overlap(ScreenRect(overlay), ScreenRect("/MainCanvas/StrikerTab")));
        EXPECT_FALSE(Overlap(ScreenRect(overlay), ScreenRect("/MainCanvas/Header")));
    }

    ASSERT_TRUE(h.TapObject(StrikerItem(2) + "/Panel"));
    h.Step(2);
    ASSERT_EQ(DialogCase(kStrikerDialog), 0);
    save("dialog_buy");
    Carrom::ShopItemButton::OpenDialog()->Cancel();
    h.Step();

    ASSERT_TRUE(h.TapObject("/MainCanvas/ThemeTab"));
    h.Step(3);
    save("boards");
    Prefs::SetInt("TOTAL_STARS", 5);
    Carrom::HomeSceneScript::Instance()->CountStars(0);
    ASSERT_TRUE(h.TapObject(ThemeItem(2) + "/Panel"));
    h.Step(2);
    ASSERT_EQ(DialogCase(kThemeDialog), 1);
    // The second dialog and page are looked at on one shape; the others show the layout.
    const bool all = w == 1080 && hgt == 1920;
    if (all) save("dialog_not_enough");
    Carrom::ShopItemButton::OpenDialog()->Ok();
    h.Step();

    Carrom::HomeSceneScript::Instance()->LoadScene(4);
    h.Step(3);
    save("level_range");

    Carrom::HomeSceneScript::Instance()->LoadScene(0);
    h.Step(2);
    auto* guide = h.Find("/HowToPlay")->GetComponent<Carrom::HowToPlay>();
    guide->Open();
    h.Step(3);
    save("guide_1");
    guide->pages->SetPage(3);
    guide->pages->SetPageSelection(3);
    h.Step(3);
    if (all) save("guide_4");
}

INSTANTIATE_TEST_SUITE_P(Phones, ShopFrames,
                         ::testing::Values(std::pair{1080, 1920}, std::pair{1080, 2340}, std::pair{1536, 2048}),
                         [](const auto& info) { return std::to_string(info.param.first) + "x" + std::to_string(info.param.second); });

} // namespace
