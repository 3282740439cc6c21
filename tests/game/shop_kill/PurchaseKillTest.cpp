// A player killed at any moment of buying leaves either the state before a purchase or the one
// after it: never stars spent without the item, nor an item without its stars. A child process
// buys every striker and board over and over (starting again from 1000 stars each round) and is
// killed at random moments; the stored settings are then read back and checked.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>

#include <gtest/gtest.h>
#include <spdlog/spdlog.h>

#include "engine/data/Json.h"
#include "engine/storage/Prefs.h"
#include "engine/testing/Harness.h"
#include "game/hub/HomeSceneScript.h"
#include "game/shop/MainMenu.h"
#include "game/shop/ShopDialog.h"
#include "game/shop/ShopItemButton.h"
#include "game/shop/StrikerButton.h"
#include "game/shop/ThemeButton.h"

namespace fs = std::filesystem;
using namespace engine;

namespace {

// Each round starts from this many stars, so at every kill the stars left plus the prices of the
// items owned must add up to it again.
constexpr int kStart = 1000;

// Prices as the scene file writes them, as text. The lists count from 0 and the stored keys from
// 1, so the price for STRIKER_SPRITE2 is strikers[1].
struct Prices {
    std::vector<std::string> strikers, themes;
};

// Takes the prices from the scene's data, so the parent can do its sums without starting the game.
// If no MainMenu component is found both lists stay empty, which the size checks in the test
// catch.
Prices ShippedPrices() {
    std::ifstream in(fs::path(CARROM_SOURCE_DIR) / "assets/Scenes/Shop.json");
    Json scene = Json::parse(in, nullptr, false);
    Prices p;
    for (const Json& o : scene["objects"])
        if (o.value("name", "") == "MainMenu")
            for (const Json& c : o["components"])
                if (c.value("type", "") == "MainMenu") {
                    p.strikers = c["noOfStars"].get<std::vector<std::string>>();
                    p.themes = c["themeStars"].get<std::vector<std::string>>();
                }
    return p;
}

int Price(const std::string& text) { return text == "Free" ? 0 : std::stoi(text); }

// Puts the store back to the start of a round. The loops begin at 2 because item 1 has no numbered
// key, and the key without a number holds the item in use. The deletes and the new star count
// belong together: with 200 stars left, a store written between them would show 200 stars and no
// items instead of 1000.
void ResetRound() {
    for (int i = 2; i <= 10; ++i) Prefs::DeleteKey("STRIKER_SPRITE" + std::to_string(i));
    for (int i = 2; i <= 6; ++i) Prefs::DeleteKey("BOARD_SPRITE" + std::to_string(i));
    Prefs::SetString("STRIKER_SPRITE", "1");
    Prefs::SetString("BOARD_SPRITE", "1");
    Prefs::SetInt("TOTAL_STARS", kStart);
}

// The child's whole life. It never returns, so the forked process cannot run on into the parent's
// checks or the test runner; only the kill ends it.
[[noreturn]] void BuyForever(const fs::path& dir, int readyFd) {
    spdlog::set_level(spdlog::level::off);
    engine::testing::HarnessOptions o;
    o.dataDir = dir;
    o.scene = "HomeScene";
    engine::testing::Harness h(o);
    h.Step();
    Carrom::HomeSceneScript::Instance()->CountStars(0);
    Carrom::HomeSceneScript::Instance()->LoadScene(3);
    // The menu and its items are read only after these frames, which let the scene load finish.
    h.Step(2);
    Carrom::MainMenu* menu = Carrom::MainMenu::Instance();
    std::vector<Carrom::ShopItemButton*> items;
    // Item 0 of each list is skipped, as in the parent's sums, because every round starts with it.
    for (size_t i = 1; i < menu->strikerItems().size(); ++i) items.push_back(menu->strikerItems()[i].get());
    for (size_t i = 1; i < menu->themeItems().size(); ++i) items.push_back(menu->themeItems()[i].get());
    for (;;) {
        for (Carrom::ShopItemButton* item : items) {
            item->SelectItem();
            if (Carrom::ShopDialog* d = Carrom::ShopItemButton::OpenDialog()) d->Ok();
            h.Step();
            // Tells the parent, once, that the first item has been tried, so no kill lands during
            // start-up. Setting the descriptor to -1 stops later rounds from writing to it after
            // it is closed.
            if (readyFd >= 0 && ::write(readyFd, "s", 1) == 1) {
                ::close(readyFd);
                readyFd = -1;
            }
        }
        ResetRound();
        h.Step();
    }
}

TEST(PurchaseKill, StarsAndItemsStayTogether) {
    const Prices prices = ShippedPrices();
    // These counts match the key ranges in ResetRound, 2 to 10 and 2 to 6; a new item needs both
    // changed.
    ASSERT_EQ(prices.strikers.size(), 10u);
    ASSERT_EQ(prices.themes.size(), 6u);
    const fs::path dir = fs::temp_directory_path() / ("shop_kill_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    // A player who has accepted the terms and has 1000 stars.
    Prefs::Open(dir / "prefs.json");
    Prefs::SetString("AdvetisementStatus", "personalized");
    ResetRound();
    ASSERT_TRUE(Prefs::Save());
    // Closed before the first fork, so each child opens the store itself. The store is not reset
    // between kills: the next child carries on from what the last one left.
    Prefs::Close();

    // The fixed seed repeats the same delays, up to 40 ms, though where a kill lands still depends
    // on the machine.
    std::mt19937 rng(1312);
    std::uniform_int_distribution<int> delayUs(0, 40000);
    int purchasesSeen = 0;
    for (int kill = 0; kill < 8; ++kill) {
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(ready[0]);
            BuyForever(dir, ready[1]);
        }
        ::close(ready[1]);
        char c = 0;
        // Waits for the child's first item. The parent has closed its own write end, so if the
        // child dies early read returns 0 and the test fails instead of hanging.
        ASSERT_EQ(::read(ready[0], &c, 1), 1);
        ::close(ready[0]);
        ::usleep(static_cast<useconds_t>(delayUs(rng)));
        ::kill(pid, SIGKILL);
        // The child must be gone before the store is read, or it could still be writing.
        int status = 0;
        ::waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));

        ASSERT_TRUE(Prefs::Open(dir / "prefs.json"));
        for (const auto& e : fs::directory_iterator(dir))
            ASSERT_EQ(e.path().filename().string().find(".damaged-"), std::string::npos) << e.path();
        int spent = 0, owned = 0;
        for (size_t i = 1; i < prices.strikers.size(); ++i)
            if (Prefs::HasKey("STRIKER_SPRITE" + std::to_string(i + 1))) {
                spent += Price(prices.strikers[i]);
                ++owned;
            }
        for (size_t i = 1; i < prices.themes.size(); ++i)
            if (Prefs::HasKey("BOARD_SPRITE" + std::to_string(i + 1))) {
                spent += Price(prices.themes[i]);
                ++owned;
            }
        const int stars = Prefs::GetInt("TOTAL_STARS");
        // Catches both kinds of split: stars taken without the item make the sum fall below 1000,
        // an item without payment lifts it above.
        EXPECT_EQ(stars + spent, kStart) << "after kill " << kill << " with " << owned << " items owned";
        EXPECT_GE(stars, 0);
        const std::string striker = Prefs::GetString("STRIKER_SPRITE");
        // The item in use must also be owned; "1" passes without a key because item 1 never has
        // one.
        EXPECT_TRUE(striker == "1" || Prefs::HasKey("STRIKER_SPRITE" + striker)) << "equipped " << striker;
        const std::string board = Prefs::GetString("BOARD_SPRITE");
        EXPECT_TRUE(board == "1" || Prefs::HasKey("BOARD_SPRITE" + board)) << "equipped " << board;
        // Printed at the end but not checked, since how much is owned at a kill depends on timing.
        purchasesSeen += owned;
        Prefs::Close();
    }
    std::printf("items owned at the kills, summed: %d\n", purchasesSeen);
    fs::remove_all(dir);
}

} // namespace
