// The UI theme: stored once as 0 on the first run, applied again from storage by every later
// copy (which then goes), and a stored index with no pictures only logs.
#include <gtest/gtest.h>

#include "engine/render/SpriteCache.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/storage/Prefs.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Image.h"
#include "game/shop/ThemeManager.h"

using namespace engine;
using engine::testing::Harness;
using Carrom::ThemeManager;

namespace {

TEST(UITheme, FirstRunStoresZeroAndLaterCopiesHandOver) {
    Harness h;
    ASSERT_TRUE(h.ok());
    h.Step();
    EXPECT_TRUE(Prefs::HasKey("ActiveTheme"));
    EXPECT_EQ(Prefs::GetInt("ActiveTheme"), 0);
    ThemeManager* first = ThemeManager::Instance();
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(first->Star);
    EXPECT_EQ(first->Star->sprite().assetPath, "Sprites/UI/star_icon");

    // The shop has its own copy: it themes the shop's background and goes; the first one stays.
    h.LoadScene("Shop");
    h.Step(2);
    EXPECT_EQ(ThemeManager::Instance(), first);
    EXPECT_EQ(h.Find("/MainCanvas/UIBackground")->GetComponent<Image>()->sprite().assetPath, "Sprites/UI/background_home");
    EXPECT_EQ(h.Find("/ThemeManager"), &first->gameObject()) << "one theme object after the copy went";
}

TEST(UITheme, IndexRules) {
    Harness h;
    ASSERT_TRUE(h.ok());
    h.Step();
    ThemeManager* tm = ThemeManager::Instance();
    ASSERT_NE(tm, nullptr);
    struct Case {
        const char* name;
        int index;
    } names[] = {{"Neon", 1}, {"neon", 0}, {"Classic", 0}, {"", 0}};
    for (const Case& c : names) {
        tm->activeTheme = c.name;
        EXPECT_EQ(tm->GetThemeIndex(), c.index) << c.name;
    }
    // -1 refreshes only the background.
    Image* star = tm->Star.get();
    ASSERT_NE(star, nullptr);
    star->SetSprite(SpriteCache::Load("Sprites/UI/lock"));
    h.Find("/UIBackground")->GetComponent<SpriteRenderer>()->SetSprite(SpriteCache::Load("Sprites/UI/lock"));
    tm->SetUITheme(-1);
    EXPECT_EQ(star->sprite().assetPath, "Sprites/UI/lock");
    EXPECT_EQ(h.Find("/UIBackground")->GetComponent<SpriteRenderer>()->sprite().assetPath, "Sprites/UI/background_home");
    // An index without pictures (a damaged store) leaves them as they are, with a log line.
    h.ClearLogs();
    tm->SetUITheme(7);
    EXPECT_EQ(star->sprite().assetPath, "Sprites/UI/lock");
    EXPECT_TRUE(h.LogContains("UI theme 7: StarSprites has 1 entries"));
}

TEST(UITheme, AStoredIndexOutOfRangeStartsWithoutCrashing) {
    Harness h;
    ASSERT_TRUE(h.ok());
    Prefs::SetInt("ActiveTheme", 42);
    ASSERT_TRUE(h.Restart());
    h.Step(2);
    EXPECT_TRUE(h.LogContains("UI theme 42"));
    EXPECT_EQ(Prefs::GetInt("ActiveTheme"), 42) << "the stored choice is kept for a build that has it";
    ASSERT_TRUE(h.TapObject("/HomeSceneScript/Overlay/HomeShopButton"));
    h.Step(3);
    EXPECT_EQ(h.Find("/MainCanvas/UIBackground") != nullptr, true);
}

} // namespace
