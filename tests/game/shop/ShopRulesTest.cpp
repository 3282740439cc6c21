// The shop's rules where they can go wrong: price texts, not enough stars, a second tap or a
// second confirm, stars or ownership changing under an open dialog, damaged stored keys, the
// faded star counter, the button sound and the level-range screen.
#include <climits>

#include <gtest/gtest.h>

#include "engine/audio/Audio.h"
#include "engine/core/Prefab.h"
#include "engine/data/LogCapture.h"
#include "engine/input/Input.h"
#include "engine/platform/Services.h"
#include "engine/render/SpriteCache.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/storage/Prefs.h"
#include "game/home/LevelSelect.h"
#include "game/hub/HomeSceneScript.h"
#include "game/shop/MainMenu.h"
#include "game/shop/ShopDialog.h"
#include "game/shop/ShopPrice.h"
#include "game/shop/StrikerButton.h"
#include "ShopFixture.h"

using namespace engine;
using engine::testing::Harness;
using namespace shoptest;
using Carrom::MainMenu;
using Carrom::ShopOffer;

namespace {

// One row for DecideOffer. The textNo is the message that DialogCase reports, count is the change
// to the star total and so is the price negated, and buy tells whether confirming does something,
// which includes equipping an item that is free or already owned.
struct OfferCase {
    const char* what;
    bool owned;
    const char* price;
    int stars;
    int textNo, count;
    bool buy;
};

TEST(ShopPrice, WhatEachPriceTextOffers) {
    // A price that cannot be read as a whole number from 0 up is treated like one the player
    // cannot afford: message 1, no change, no purchase, however many stars there are. "0" is still
    // a purchase, with message 0 and count 0, while "Free" and anything owned give message 2.
    const OfferCase cases[] = {
        {"stars equal to the price", false, "6", 6, 0, -6, true},
        {"one star short", false, "7", 6, 1, 0, false},
        {"spaces around the number", false, " 25 ", 25, 0, -25, true},
        {"a leading plus", false, "+7", 10, 0, -7, true},
        {"zero", false, "0", 0, 0, 0, true},
        {"not for sale", false, "?", 1000, 1, 0, false},
        {"free", false, "Free", 0, 2, 0, true},
        {"a negative price", false, "-5", 1000, 1, 0, false},
        {"words", false, "cheap", 1000, 1, 0, false},
        {"a fraction", false, "2.5", 1000, 1, 0, false},
        {"empty", false, "", 1000, 1, 0, false},
        {"past 32 bits", false, "99999999999", INT_MAX, 1, 0, false},
        {"owned, whatever the label", true, "?", 0, 2, 0, true},
    };
    for (const OfferCase& c : cases) {
        SCOPED_TRACE(c.what);
        ShopOffer o = Carrom::DecideOffer(c.owned, c.price, c.stars);
        EXPECT_EQ(o.textNo, c.textNo);
        EXPECT_EQ(o.count, c.count);
        EXPECT_EQ(o.buy, c.buy);
    }
}

TEST(ShopPrice, APriceTextIsLoggedAsItStands) {
    engine::test::LogCapture log;
    // The text is full of format marks. Used as a format string it would come out changed or fail,
    // so it has to be passed as an argument.
    Carrom::DecideOffer(false, "{}%s%n{0}", 100);
    EXPECT_TRUE(log.Contains("str  {}%s%n{0}")) << log.Text();
}

class ShopRules : public ::testing::Test {
protected:
    // The recorded service calls are static and outlive a test, while the tests here expect exact
    // counts.
    void SetUp() override { Services::ClearCalls(); }
    /// Opens the shop scene with this many stars (and the score table built).
    void OpenShop(int stars) {
        ASSERT_TRUE(h.ok());
        ASSERT_TRUE(levelplay::EnterTrickShot(h));
        Prefs::SetInt("TOTAL_STARS", stars);
        // Adding 0 leaves the stored total as it is but brings the hub's own starsCount in line
        // with the value just written.
        Carrom::HomeSceneScript::Instance()->CountStars(0);
        Carrom::HomeSceneScript::Instance()->LoadScene(3);
        h.Step(2);
        ASSERT_EQ(ActiveScene(), 3);
    }
    // Takes the number in the item's name, which starts at 1, and turns it into an index from 0.
    // There is no range check, and the shop scene has to be loaded.
    Carrom::StrikerButton* Item(int n) {
        return MainMenu::Instance()->strikerItems()[static_cast<size_t>(n - 1)].get();
    }
    // Counts only active dialogs directly under the canvas, so one that is closed but not yet
    // destroyed does not count.
    int OpenDialogs() {
        int n = 0;
        for (Transform* t : GameObject::Find("/MainCanvas")->transform().children())
            if (t->gameObject().name() == "StrikerShopDialog(Clone)" && t->gameObject().activeSelf()) ++n;
        return n;
    }
    Harness h;
};

TEST_F(ShopRules, TwoTapsInOneFrameOpenOneDialogAndTwoConfirmsSpendOnce) {
    OpenShop(10);
    // Calling the method directly leaves no frame between the taps. The third is for another item,
    // so the limit of one dialog has to hold across items and not per item.
    Item(2)->SelectStriker();
    Item(2)->SelectStriker();
    Item(3)->SelectStriker();
    EXPECT_EQ(OpenDialogs(), 1);
    Carrom::ShopDialog* d = Carrom::ShopItemButton::OpenDialog();
    ASSERT_NE(d, nullptr);
    // The first Ok takes 6 from 10 and leaves 4. The second Ok and the Cancel reach a dialog that
    // has already been answered, so the purchase is reported once.
    d->Ok();
    d->Ok();
    d->Cancel();
    h.Step();
    EXPECT_EQ(Prefs::GetInt("TOTAL_STARS"), 4);
    EXPECT_EQ(Services::Count("analytics", "Striker Bought"), 1);
    EXPECT_EQ(OpenDialogs(), 0);
    // The next tap opens a new one.
    Item(3)->SelectStriker();
    EXPECT_EQ(OpenDialogs(), 1);
}

TEST_F(ShopRules, ConfirmChecksStarsAndOwnershipAgain) {
    OpenShop(10);
    // The stars went down while the question was open: nothing is spent or given.
    Item(3)->SelectStriker();
    Prefs::SetInt("TOTAL_STARS", 5);
    Carrom::ShopItemButton::OpenDialog()->Ok();
    h.Step();
    EXPECT_EQ(Prefs::GetInt("TOTAL_STARS"), 5);
    EXPECT_FALSE(Prefs::HasKey("STRIKER_SPRITE3"));
    EXPECT_EQ(Prefs::GetString("STRIKER_SPRITE"), "1");

    // Owned meanwhile: confirming equips it for nothing.
    Prefs::SetInt("TOTAL_STARS", 10);
    Item(4)->SelectStriker();
    // Storing the key is what makes the item owned. The dialog still shows the question to buy,
    // but Ok has to decide afresh and leave the 10 stars alone.
    Prefs::SetString("STRIKER_SPRITE4", "4");
    Carrom::ShopItemButton::OpenDialog()->Ok();
    h.Step();
    EXPECT_EQ(Prefs::GetInt("TOTAL_STARS"), 10);
    EXPECT_EQ(Prefs::GetString("STRIKER_SPRITE"), "4");
}

TEST_F(ShopRules, CancelAndNotForSaleChangeNothing) {
    OpenShop(100);
    Item(2)->SelectStriker();
    ASSERT_TRUE(h.TapObject(std::string(kStrikerDialog) + "/Popup/CancelButton"));
    h.Step();
    EXPECT_EQ(Prefs::GetInt("TOTAL_STARS"), 100);
    EXPECT_FALSE(Prefs::HasKey("STRIKER_SPRITE2"));
    // A label that is no price is not a free equip either.
    for (const char* label : {"?", "soon", "-3"}) {
        SCOPED_TRACE(label);
        // The label is changed after the item was built, so this also shows that the price is read
        // from the label at the tap.
        GameObject::Find(StrikerItem(5) + "/Panel/StarsText")->GetComponent<Text>()->SetText(label);
        Item(5)->SelectStriker();
        EXPECT_EQ(DialogCase(kStrikerDialog), 1);
        // Ok on this notice only closes it. It has to be closed before the next pass, because a
        // tap is ignored while a dialog is open.
        Carrom::ShopItemButton::OpenDialog()->Ok();
        h.Step();
        EXPECT_FALSE(Prefs::HasKey("STRIKER_SPRITE5"));
        EXPECT_EQ(Prefs::GetInt("TOTAL_STARS"), 100);
    }
}

// One kind of damage and what is then expected: the pictures on the board, and how many of the ten
// strikers are marked as equipped.
struct DamagedCase {
    const char* what;
    std::function<void()> store;
    const char* boardStriker;
    const char* board;
    int markedStrikers;
};

TEST(ShopStoredKeys, DamagedKeysGiveTheTemplatePicturesAndNoCrash) {
    const DamagedCase cases[] = {
        {"a striker and a board that do not ship",
         [] { Prefs::SetString("STRIKER_SPRITE", "77"); Prefs::SetString("BOARD_SPRITE", "77"); },
         "StrikerSprites/1", "BoardSprites/1", 0},
        {"names that climb out of the folder",
         [] { Prefs::SetString("STRIKER_SPRITE", "../../x"); Prefs::SetString("BOARD_SPRITE", "../1"); },
         "StrikerSprites/1", "BoardSprites/1", 0},
        {"keys of the wrong type",
         [] { Prefs::SetInt("STRIKER_SPRITE", 3); Prefs::SetInt("BOARD_SPRITE", 2); Prefs::SetString("TOTAL_STARS", "lots"); },
         "StrikerSprites/1", "BoardSprites/1", 1},
    };
    // Each case has its own harness. The keys are damaged after EnterTrickShot and before the
    // board loads, so the board is the first to read them and the shop follows.
    for (const DamagedCase& c : cases) {
        SCOPED_TRACE(c.what);
        Harness h;
        ASSERT_TRUE(levelplay::EnterTrickShot(h));
        c.store();
        levelplay::LoadBoard(h, 1);
        h.Step();
        GameObject* striker = GameObject::FindWithTag("Striker");
        ASSERT_NE(striker, nullptr);
        EXPECT_EQ(striker->GetComponent<SpriteRenderer>()->sprite().assetPath, c.boardStriker);
        GameObject* board = GameObject::Find("Common/carromboard");
        ASSERT_NE(board, nullptr);
        EXPECT_TRUE(board->GetComponent<SpriteRenderer>()->sprite().valid()) << "the board is never invisible";
        EXPECT_EQ(board->GetComponent<SpriteRenderer>()->sprite().assetPath, c.board);

        Carrom::HomeSceneScript::Instance()->LoadScene(3);
        h.Step(2);
        int marked = 0, clickable = 0;
        // Looks at all ten strikers, since damage to the equipped key may affect any of the
        // markers.
        for (int i = 1; i <= 10; ++i) {
            if (MarkerShown(StrikerItem(i))) ++marked;
            if (Clickable(StrikerItem(i))) ++clickable;
        }
        EXPECT_EQ(marked, c.markedStrikers);
        // Only an equipped striker cannot be clicked. With no marker all ten can be, so the player
        // can still choose one; with one marker it is nine.
        EXPECT_EQ(clickable, 10 - c.markedStrikers);
        // Nothing can be bought on a damaged total.
        MainMenu::Instance()->strikerItems()[1]->SelectStriker();
        // Index 1 is striker 2, which costs 6. The expected message is worked out from the total
        // as Prefs reads it, so the same line serves the case whose total is stored as text.
        EXPECT_EQ(DialogCase(kStrikerDialog), Prefs::GetInt("TOTAL_STARS") >= 6 ? 0 : 1);
    }
}

TEST(ShopStars, CountStarsSaturates) {
    Harness h;
    ASSERT_TRUE(levelplay::EnterTrickShot(h));
    Carrom::HomeSceneScript* hub = Carrom::HomeSceneScript::Instance();
    // INT_MAX - 1 + 5 does not fit in an int, and signed overflow is undefined, so the sum has to
    // be clamped rather than wrapped. The lower end is tried the same way with INT_MIN + 1 - 5.
    Prefs::SetInt("TOTAL_STARS", INT_MAX - 1);
    hub->CountStars(5);
    EXPECT_EQ(Prefs::GetInt("TOTAL_STARS"), INT_MAX);
    EXPECT_EQ(hub->starsCount, INT_MAX);
    Prefs::SetInt("TOTAL_STARS", INT_MIN + 1);
    hub->CountStars(-5);
    EXPECT_EQ(Prefs::GetInt("TOTAL_STARS"), INT_MIN);
}

TEST(ShopStars, StarCounterFadesInTheShopOnlyOnceAllStrikersAreOwned) {
    Harness h;
    ASSERT_TRUE(levelplay::EnterTrickShot(h));
    // Reads the star picture and the number separately, as the two have to fade together.
    auto alphas = [] {
        float star = GameObject::Find("/HomeSceneScript/Overlay/TotalStarsPanel/Star")->GetComponent<Image>()->color().a;
        float text = GameObject::Find("/HomeSceneScript/Overlay/TotalStarsPanel/TotalStars")->GetComponent<Text>()->color().a;
        return std::pair{star, text};
    };
    // Striker 1 is free and needs no key here, so after this loop only number 10 is left to buy.
    for (int n = 2; n <= 9; ++n) Prefs::SetString("STRIKER_SPRITE" + std::to_string(n), std::to_string(n));
    Carrom::HomeSceneScript::Instance()->LoadScene(3);
    h.Step(2);
    EXPECT_EQ(alphas(), (std::pair{1.f, 1.f})) << "one striker is still for sale";
    Prefs::SetString("STRIKER_SPRITE10", "10");
    // The scene is loaded again so that the newly stored key is taken into account.
    Carrom::HomeSceneScript::Instance()->LoadScene(3);
    h.Step(2);
    EXPECT_FLOAT_EQ(alphas().first, 0.3f);
    EXPECT_FLOAT_EQ(alphas().second, 0.3f);
    Carrom::HomeSceneScript::Instance()->LoadScene(1);
    h.Step(2);
    EXPECT_EQ(alphas(), (std::pair{1.f, 1.f})) << "level selection shows the counter plainly";
}

TEST(ShopSound, ButtonSoundFollowsTheStoredChoice) {
    // Only the exact text "Off" mutes the button. An absent key, given here as a null pointer,
    // plays the sound, and so does "off" in lower case.
    struct Case {
        const char* stored;
        bool plays;
    } cases[] = {{nullptr, true}, {"Off", false}, {"On", true}, {"off", true}};
    Harness h;
    ASSERT_TRUE(levelplay::EnterTrickShot(h));
    Carrom::HomeSceneScript::Instance()->LoadScene(3);
    h.Step(2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "absent");
        if (c.stored) Prefs::SetString("SfxPref", c.stored);
        else Prefs::DeleteKey("SfxPref");
        // The log keeps earlier sounds, so without this a case that should be silent would find
        // the one before it.
        Audio::ClearLog();
        MainMenu::Instance()->PlayButtonAudio();
        bool played = false;
        // Looks only for records whose source is MainMenu, so other sounds do not count as the
        // button's.
        for (const PlayRecord& r : Audio::Log())
            if (r.source == "MainMenu") played = true;
        EXPECT_EQ(played, c.plays);
    }
}

TEST(ShopLists, APriceListLongerThanItsPicturesIsCutWithALogLine) {
    Harness h;
    ASSERT_TRUE(levelplay::EnterTrickShot(h));
    GameObject* content = GameObject::Create("List");
    GameObject* g = GameObject::Create("Menu");
    // A menu built by hand outside the shop scene. Its fields are filled in before the next frame,
    // when it builds its list from them.
    auto* m = g->AddComponent<MainMenu>();
    m->shopScene = true;
    m->shopTemplate = Prefab::Load("Prefabs/ShopItem");
    m->content = content;
    m->noOfStars = {"Free", "5", "9"};
    m->strikerSprites = {SpriteCache::Load("StrikerSprites/1"), SpriteCache::Load("StrikerSprites/2")};
    h.ClearLogs();
    h.Step(2);
    // Three prices but two pictures make two items; the price "9" is left out.
    EXPECT_EQ(content->transform().childCount(), 2);
    EXPECT_TRUE(h.LogContains("3 striker prices but 2 pictures"));
    // Marking walks only the items that exist.
    m->CheckSetStriker();
    m->RefreshStrikers();
}

TEST(LevelRange, ReachedFromLevelSelectionAndBackThere) {
    Harness h;
    ASSERT_TRUE(levelplay::EnterTrickShot(h));
    Carrom::HomeSceneScript::Instance()->LoadScene(1);
    h.Step(2);
    // Set before the range screen loads, because its first entry takes the upper end of "1 - 57"
    // from this number.
    Carrom::LevelSelect::num = 57;
    ASSERT_TRUE(h.TapObject("/LevelCanvas/RangeButton"));
    ASSERT_TRUE(h.StepUntil([] { return ActiveScene() == 4; }, 10));
    h.Step();
    GameObject* content = GameObject::Find("/MainCanvas/Ranges/Content");
    ASSERT_NE(content, nullptr);
    ASSERT_EQ(content->transform().childCount(), 2);
    // The true also collects texts on inactive objects, so the indexes do not depend on what is
    // showing. In the first entry, text 0 is the range's number and text 1 its levels.
    auto texts = [&](int i) { return content->transform().GetChild(i)->gameObject().GetComponentsInChildren<Text>(true); };
    EXPECT_EQ(texts(0)[0]->text(), "1");
    EXPECT_EQ(texts(0)[1]->text(), "1 - 57");
    EXPECT_EQ(texts(1)[1]->text(), "Coming\nSoon");
    // The entry for levels still to come is listed but its button is off, so only the first range
    // can be opened.
    EXPECT_FALSE(content->transform().GetChild(1)->gameObject().GetComponent<Button>()->enabled());
    EXPECT_TRUE(content->transform().GetChild(0)->gameObject().GetComponent<Button>()->enabled());
    // Nothing of the hub's overlay on this screen; its own back button is there.
    EXPECT_FALSE(GameObject::Find("/HomeSceneScript/Overlay/BackButton"));
    // The back key returns to level selection (not home), in one load.
    h.PressBack();
    h.Step(2);
    EXPECT_EQ(ActiveScene(), 1);
    // The first range opens the levels.
    Carrom::HomeSceneScript::Instance()->LoadScene(4);
    h.Step(2);
    ASSERT_TRUE(h.TapObject("/MainCanvas/Ranges/Content/RangeButton(Clone)"));
    ASSERT_TRUE(h.StepUntil([] { return ActiveScene() == 1; }, 10));
}

} // namespace
