// A player earns stars on the first levels, opens the shop from the home screen, buys a striker
// with exactly the stars it costs, sees it on the board, and finds everything kept after a
// restart; then the same for a board theme, which shows from the next level load.
#include <gtest/gtest.h>

#include "engine/render/SpriteRenderer.h"
#include "engine/storage/Prefs.h"
#include "engine/platform/Services.h"
#include "game/hub/HomeSceneScript.h"
#include "game/shop/MainMenu.h"
#include "game/shop/ShopItemButton.h"
#include "ShopFixture.h"

using namespace engine;
using engine::testing::Harness;
using namespace shoptest;

namespace {

int Stars() { return Prefs::GetInt("TOTAL_STARS"); }

void Earn(Harness& h, int level) {
    const int before = Stars();
    levelplay::Outcome out = levelplay::Play(h, level, StoredShot(level));
    ASSERT_TRUE(out.judged) << "level " << level;
    ASSERT_EQ(out.stars, 3) << "level " << level;
    ASSERT_TRUE(h.StepUntil([&] { return Stars() == before + 3; }, 400));
}

void OpenShopFromHome(Harness& h) {
    Carrom::HomeSceneScript::Instance()->LoadScene(0);
    h.Step(2);
    ASSERT_EQ(ActiveScene(), 0);
    ASSERT_TRUE(h.TapObject("/HomeSceneScript/Overlay/HomeShopButton"));
    ASSERT_TRUE(h.StepUntil([] { return ActiveScene() == 3; }, 10));
    h.Step(2);
}

std::string Picture(const char* path) {
    GameObject* g = GameObject::Find(path);
    auto* sr = g ? g->GetComponent<SpriteRenderer>() : nullptr;
    return sr ? sr->sprite().assetPath : "";
}

std::string BoardStriker() {
    GameObject* g = GameObject::FindWithTag("Striker");
    auto* sr = g ? g->GetComponent<SpriteRenderer>() : nullptr;
    return sr ? sr->sprite().assetPath : "";
}

TEST(ShopJourney, BuyEquipPlayAndKeepAStrikerAndABoard) {
    Services::ClearCalls();
    Harness h;
    ASSERT_TRUE(h.ok());
    ASSERT_TRUE(levelplay::EnterTrickShot(h));
    Earn(h, 1);
    Earn(h, 2);
    ASSERT_EQ(Stars(), 6);

    OpenShopFromHome(h);
    // First visit: the free striker and board are equipped; the 6-star striker is offered.
    EXPECT_EQ(Prefs::GetString("STRIKER_SPRITE"), "1");
    EXPECT_EQ(Prefs::GetString("BOARD_SPRITE"), "1");
    EXPECT_EQ(ActionLabel(StrikerItem(1)), "EQUIPPED");
    EXPECT_TRUE(MarkerShown(StrikerItem(1)));
    EXPECT_FALSE(Clickable(StrikerItem(1)));
    EXPECT_TRUE(PriceShown(StrikerItem(2)));
    EXPECT_EQ(ActionLabel(StrikerItem(2)), "");
    EXPECT_EQ(GameObject::Find(StrikerItem(2) + "/Panel/StarsText")->GetComponent<Text>()->text(), "6");
    EXPECT_EQ(GameObject::Find("/HomeSceneScript/Overlay/TotalStarsPanel/TotalStars")->GetComponent<Text>()->text(), "6");

    // The 7-star one is out of reach: one button closes the notice and nothing changes.
    ASSERT_TRUE(h.TapObject(StrikerItem(3) + "/Panel"));
    h.Step();
    EXPECT_EQ(DialogCase(kStrikerDialog), 1);
    ASSERT_TRUE(h.TapObject(std::string(kStrikerDialog) + "/Popup/OkButton"));
    h.Step();
    EXPECT_EQ(DialogCase(kStrikerDialog), -1);
    EXPECT_EQ(Stars(), 6);
    EXPECT_FALSE(Prefs::HasKey("STRIKER_SPRITE3"));

    // Exactly enough for striker 2.
    ASSERT_TRUE(h.TapObject(StrikerItem(2) + "/Panel"));
    h.Step();
    ASSERT_EQ(DialogCase(kStrikerDialog), 0);
    EXPECT_EQ(GameObject::Find(std::string(kStrikerDialog) + "/Popup/Question")->GetComponent<Text>()->text(),
              "Do you want to buy this Striker for 6");
    ASSERT_TRUE(h.TapObject(std::string(kStrikerDialog) + "/Popup/OkButton"));
    h.Step();
    EXPECT_EQ(Stars(), 0);
    EXPECT_EQ(Prefs::GetString("STRIKER_SPRITE"), "2");
    EXPECT_EQ(Prefs::GetString("STRIKER_SPRITE2"), "2");
    EXPECT_EQ(ActionLabel(StrikerItem(2)), "EQUIPPED");
    EXPECT_FALSE(Clickable(StrikerItem(2)));
    EXPECT_EQ(ActionLabel(StrikerItem(1)), "EQUIP") << "the free striker stays owned";
    EXPECT_TRUE(Clickable(StrikerItem(1)));
    EXPECT_EQ(GameObject::Find("/HomeSceneScript/Overlay/TotalStarsPanel/TotalStars")->GetComponent<Text>()->text(), "0");
    EXPECT_EQ(Services::Count("analytics", "Striker Bought"), 1);

    // On the board, on the home screen.
    levelplay::LoadBoard(h, 3);
    h.Step();
    EXPECT_EQ(BoardStriker(), "StrikerSprites/2");
    Carrom::HomeSceneScript::Instance()->LoadScene(0);
    h.Step(2);
    EXPECT_EQ(Picture("/StrikerHomeScene"), "StrikerSprites/2");

    // Two more levels pay for the 6-star board, which shows from the next level load.
    Earn(h, 3);
    Earn(h, 4);
    OpenShopFromHome(h);
    ASSERT_TRUE(h.TapObject("/MainCanvas/ThemeTab"));
    h.Step();
    Carrom::MainMenu* menu = Carrom::MainMenu::Instance();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->themeScroll->activeSelf());
    EXPECT_FALSE(menu->strikerScroll->activeSelf());
    EXPECT_EQ(ActionLabel(ThemeItem(2)), "Buy");
    ASSERT_TRUE(h.TapObject(ThemeItem(2) + "/Panel"));
    h.Step();
    ASSERT_EQ(DialogCase(kThemeDialog), 0);
    EXPECT_EQ(GameObject::Find(std::string(kThemeDialog) + "/Popup/Question")->GetComponent<Text>()->text(),
              "Do you want to buy this Theme for 6");
    ASSERT_TRUE(h.TapObject(std::string(kThemeDialog) + "/Popup/OkButton"));
    h.Step();
    EXPECT_EQ(Stars(), 0);
    EXPECT_EQ(Prefs::GetString("BOARD_SPRITE"), "2");
    EXPECT_EQ(ActionLabel(ThemeItem(2)), "EQUIPPED");
    EXPECT_EQ(ActionLabel(ThemeItem(1)), "EQUIP");
    EXPECT_EQ(Services::Count("analytics", "theme Bought"), 1);
    EXPECT_FALSE(Prefs::HasKey("ActiveTheme") && Prefs::GetInt("ActiveTheme") != 0) << "the UI theme is not the shop's";
    levelplay::LoadBoard(h, 5);
    h.Step();
    EXPECT_EQ(Picture("Common/carromboard"), "BoardSprites/2");

    // A restart keeps it all.
    ASSERT_TRUE(h.Restart());
    ASSERT_TRUE(levelplay::EnterTrickShot(h));
    EXPECT_EQ(Stars(), 0);
    levelplay::LoadBoard(h, 1);
    h.Step();
    EXPECT_EQ(BoardStriker(), "StrikerSprites/2");
    EXPECT_EQ(Picture("Common/carromboard"), "BoardSprites/2");
    OpenShopFromHome(h);
    EXPECT_EQ(ActionLabel(StrikerItem(2)), "EQUIPPED");
    EXPECT_EQ(ActionLabel(ThemeItem(2)), "EQUIPPED");

    // Equipping the free striker again costs nothing and keeps the bought one owned.
    ASSERT_TRUE(h.TapObject(StrikerItem(1) + "/Panel"));
    h.Step();
    ASSERT_EQ(DialogCase(kStrikerDialog), 2);
    ASSERT_TRUE(h.TapObject(std::string(kStrikerDialog) + "/Popup/OkButton"));
    h.Step();
    EXPECT_EQ(Prefs::GetString("STRIKER_SPRITE"), "1");
    EXPECT_EQ(ActionLabel(StrikerItem(2)), "EQUIP");
    EXPECT_EQ(Stars(), 0);

    // Back: the overlay's back button goes home.
    h.PressBack();
    h.Step(2);
    EXPECT_EQ(ActiveScene(), 0);
}

} // namespace
