// Damage as a player's device has it: each file of the data folder garbled, cut or emptied, and a
// levels table that is cut or of the wrong shape. The game starts, says in its log what is wrong,
// keeps every value it can (the previous copy of the settings holds the progress), and plays.
#include <fstream>
#include <functional>
#include <random>
#include <sstream>

#include <gtest/gtest.h>

#include "engine/core/SceneManager.h"
#include "engine/storage/Prefs.h"
#include "engine/testing/Harness.h"
#include "game/home/LevelSelect.h"
#include "game/hub/HomeSceneScript.h"
#include "game/hub/LevelInfo.h"
#include "game/hub/StoredKeyConstants.h"
#include "game/services/InitFlurry.h"
#include "tools/level-solver/LevelPlay.h"

namespace {
namespace fs = std::filesystem;
using Carrom::HomeSceneScript;

const fs::path kAssets = fs::path(CARROM_SOURCE_DIR) / "assets";

// Reads in binary so the bytes come back unchanged; a file that can't be opened gives an empty
// string.
std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}
// The temporary stream closes at the end of the statement, so the new bytes are in the file before
// the caller starts a game on it. The parent folder must already exist.
void Write(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary | std::ios::trunc) << text; }

struct Damage {
    const char* name;
    std::function<std::string(const std::string&)> apply;
};
const Damage kDamages[] = {
    {"garbled", [](const std::string& s) {
         std::string t = s;
         // Seeding with the file's size makes the damage repeatable: the same content is garbled
         // the same way on each run.
         std::mt19937 rng(static_cast<unsigned>(s.size()));
         // Starts at the first byte and then jumps 1 to 64 bytes ahead, so even a short file is
         // hit at least once; empty text skips the loop.
         for (size_t i = 0; i < t.size(); i += 1 + rng() % 64) t[i] = static_cast<char>(rng());
         return t;
     }},
    {"cut", [](const std::string& s) { return s.substr(0, s.size() / 2); }},
    {"emptied", [](const std::string&) { return std::string(); }},
};

class DamagedFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side out of each other's folder. The
        // folder is only cleared here, not created, so a test that writes before the first start
        // creates it itself.
        dir_ = fs::temp_directory_path() / ("carrom-damaged-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    engine::testing::HarnessOptions Options(const fs::path& assets = {}) const {
        engine::testing::HarnessOptions o;
        o.scene = "HomeScene";
        o.dataDir = dir_;
        o.assetsDir = assets;
        o.realServices = true;
        o.quietLog = true;
        return o;
    }
    // A player who finished three levels and changed a setting since.
    void Play() {
        engine::testing::Harness h(Options());
        ASSERT_TRUE(levelplay::EnterTrickShot(h));
        HomeSceneScript* hub = HomeSceneScript::Instance();
        // Level n earns n stars, so the total is 1 + 2 + 3 = 6 with three completed levels, the
        // numbers ExpectProgress checks.
        for (int n = 1; n <= 3; ++n) {
            hub->SetScore("Level" + std::to_string(n), n);
            hub->CountStars(n);
            Carrom::LevelInfo::SaveLevelInfo({n, "Level" + std::to_string(n), n, 1});
            Carrom::InitFlurry::LogFlurry("Level Completed", "Action", "Level" + std::to_string(n));
        }
        h.Step();
        // Changed a step after the progress. ExpectProgress leaves this setting out, so a start
        // that falls back to a copy without it still passes.
        engine::Prefs::SetString("SfxPref", "Off");
        h.Step();
    }
    static void ExpectProgress() {
        EXPECT_EQ(engine::Prefs::GetInt(Carrom::StoredKeyConstants::TOTAL_STARS), 6);
        EXPECT_EQ(Carrom::LevelInfo::CompletedCount(), 3);
        EXPECT_EQ(HomeSceneScript::Instance()->ScoreOf("Level3"), 3);
    }
    // The levels table folder replaced, everything else the shipped assets.
    fs::path AssetsWithLevels(const std::string& table) const {
        // A sibling of dir_, not a child: clearing dir_ between cases leaves it alone, and the
        // test has to remove it itself.
        const fs::path root = dir_.string() + "-assets";
        fs::remove_all(root);
        fs::create_directories(root / "JSONText");
        // JSONText is a real folder and the rest are links, so writing the damaged table never
        // reaches the shipped one.
        for (const auto& e : fs::directory_iterator(kAssets))
            if (e.path().filename() != "JSONText") fs::create_directory_symlink(e.path(), root / e.path().filename());
        Write(root / "JSONText/carrom_json.json", table);
        return root;
    }
    fs::path dir_;
};

TEST_F(DamagedFiles, EveryDataFileDamagedStillStartsWithTheProgress) {
    fs::create_directories(dir_);
    // Written before the session so that config.json is part of the played folder and can be
    // damaged like the others.
    Write(dir_ / "config.json", R"({"crossPromotion":{"server":"http://127.0.0.1:9"}})");
    Play();
    // Each case starts from the folder as the player left it.
    const fs::path played = dir_.string() + "-played";
    fs::remove_all(played);
    fs::copy(dir_, played, fs::copy_options::recursive);
    const char* files[] = {"prefs.json", "prefs.json.bak", "config.json", "analytics.jsonl", "carrom.log"};
    for (const char* file : files) {
        for (const auto& damage : kDamages) {
            SCOPED_TRACE(std::string(file) + " " + damage.name);
            // fs::copy without an overwrite option fails on files that exist, and the previous
            // case's start may have left files of its own.
            fs::remove_all(dir_);
            fs::copy(played, dir_, fs::copy_options::recursive);
            // Without this check a missing file would read as empty and be created by Write, and
            // the case would damage nothing.
            ASSERT_TRUE(fs::exists(dir_ / file)) << "the game did not write " << file;
            Write(dir_ / file, damage.apply(Read(dir_ / file)));

            engine::testing::Harness h(Options());
            ASSERT_TRUE(h.ok());
            ASSERT_TRUE(levelplay::EnterTrickShot(h));
            ExpectProgress();
            // The rfind at position 0 is a prefix test, so it takes in prefs.json.bak too. The
            // analytics and log files need no mention in the log.
            if (std::string(file).rfind("prefs.json", 0) == 0 || std::string(file) == "config.json") {
                EXPECT_TRUE(h.LogContains(file)) << "the log names the damaged file";
            }
            levelplay::LoadBoard(h, 4);
            h.Step(2);
            EXPECT_NE(levelplay::FindCoin(), nullptr) << "the next level plays";
        }
    }
    fs::remove_all(played);
}

TEST_F(DamagedFiles, ADamagedLevelsTableKeepsTheLevelsItCanRead) {
    const std::string table = Read(kAssets / "JSONText/carrom_json.json");
    const size_t level21 = table.find("\"Level21\"");
    ASSERT_NE(level21, std::string::npos);
    std::string huge = table;
    // The 7 skips the characters of "pos":[ so the number becomes an extra first element of the
    // first position in the table. 1e999 is valid JSON text but exceeds the largest double, about
    // 1.8e308.
    huge.insert(huge.find("\"pos\":[") + 7, "1e999,");
    struct Case {
        const char* name;
        std::string text;
        int levels; // playable levels; -1: all of them
    };
    // The first cut keeps 40 characters from the start of the Level21 key, leaving that entry
    // begun but unfinished and 20 levels before it. The array is well-formed JSON whose top is not
    // an object, so it yields no levels.
    const Case cases[] = {
        {"cut inside level 21", table.substr(0, level21 + 40), 20},
        {"a number beyond a double", huge, -1},
        {"an array at the top", "[" + table + "]", 0},
        {"emptied", "", 0},
    };
    const int all = static_cast<int>(engine::ParseObject(table)->size());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Also drops any table kept by the previous case's start, which would otherwise stand in
        // for the damaged one and change the counts.
        fs::remove_all(dir_);
        engine::testing::Harness h(Options(AssetsWithLevels(c.text)));
        ASSERT_TRUE(h.ok());
        ASSERT_TRUE(levelplay::EnterTrickShot(h));
        const int expected = c.levels < 0 ? all : c.levels;
        EXPECT_EQ(engine::MemberCount(HomeSceneScript::Instance()->Levels()), static_cast<size_t>(expected));
        EXPECT_EQ(Carrom::LevelSelect::num, expected);
        EXPECT_TRUE(h.LogContains("JSONText/carrom_json"));
        if (expected > 0) {
            levelplay::LoadBoard(h, 1);
            h.Step(2);
            EXPECT_NE(levelplay::FindCoin(), nullptr);
        }
    }

    // A table kept from an earlier start is whole and is used instead of a damaged one.
    fs::remove_all(dir_);
    { engine::testing::Harness first(Options()); ASSERT_TRUE(levelplay::EnterTrickShot(first)); }
    // dir_ is not cleared after the first start here. This table ends just before Level21, so
    // finding all levels shows that the kept copy was used.
    engine::testing::Harness h(Options(AssetsWithLevels(table.substr(0, level21))));
    ASSERT_TRUE(levelplay::EnterTrickShot(h));
    EXPECT_EQ(engine::MemberCount(HomeSceneScript::Instance()->Levels()), static_cast<size_t>(all));
    EXPECT_TRUE(h.LogContains("copy kept from an earlier start"));
    fs::remove_all(dir_.string() + "-assets");
}

} // namespace
