// A level author's whole session against the real level server on loopback: build a board from
// the palette, shape it, test-shoot it, save it beside an older Level10, come back to it after a
// restart, replace it, upload it, fetch it back byte for byte, delete it, and play it in the
// trick-shot board to three stars without touching the player's progress.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "tests/game/editor/EditorFixture.h"

#include "LevelServer.h"
#include "engine/data/Json.h"
#include "engine/net/Http.h"
#include "engine/storage/Files.h"
#include "game/hub/HomeSceneScript.h"
#include "game/trickshot/GameManager.h"
#include "tools/level-solver/LevelPlay.h"

using namespace editortest;
using engine::Vector3;

namespace {

namespace fs = std::filesystem;

const std::string kLevel10 =
    "{\"Object0\":{\"Name\":\"Common\",\"pos\":[0,-1,0],\"scale\":[1,1,1],\"rot\":0},"
    "\"Object1\":{\"Name\":\"Striker\",\"pos\":[2,-6,0],\"scale\":[1,1,1],\"rot\":0},"
    "\"Object2\":{\"Name\":\"Coin\",\"pos\":[1,-3,0],\"scale\":[1,1,1],\"rot\":0},"
    "\"Object3\":{\"Name\":\"Target\",\"pos\":[0,3,0],\"scale\":[1,1,1],\"rot\":0},"
    "\"Object4\":{\"Name\":\"Wall\",\"pos\":[0,0,0],\"scale\":[3,1,1],\"rot\":0}}";

class Journey : public Editor {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("editor-journey-" + std::to_string(::getpid()));
        fs::remove_all(root);
        levelserver::Options o;
        o.port = 0;
        o.root = root;
        o.log = [](std::string_view) {};
        server = std::make_unique<levelserver::LevelServer>(o);
        ASSERT_TRUE(server->Start());
        url = "levelServer.url=http://127.0.0.1:" + std::to_string(server->Port());
    }
    void TearDown() override {
        harness.reset();
        server->Stop();
        fs::remove_all(root);
    }
    void Settle() {
        for (int i = 0; i < 2000 && engine::Http::ActiveCount() > 0; ++i) {
            h().Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ASSERT_EQ(engine::Http::ActiveCount(), 0u);
        h().Step();
    }
    std::shared_ptr<engine::HttpRequest> Fetch(const std::string& name) {
        return engine::Http::Wait(engine::Http::Get(Carrom::LevelCreate::BaseUri() + name + ".json"));
    }
    void Tap(const std::string& path) { ASSERT_TRUE(h().TapObject(path)) << path; }

    fs::path root;
    std::string url;
    std::unique_ptr<levelserver::LevelServer> server;
};

TEST_F(Journey, BuildTestSaveReplaceUploadFetchDeleteAndPlay) {
    Open({url});
    engine::Prefs::SetString("JSON_STRING", "{\"Level10\":" + kLevel10 + "}");
    engine::Prefs::SetInt("LEVEL_NO", 1);
    Reload();

    // Build: a wall in the top-left corner, widened and turned; a block in the top-right one.
    engine::GameObject* wall = Add("Wall");
    ASSERT_NE(wall, nullptr);
    DragTo(*wall, {-4.5f, 5, 0});
    engine::GameObject* block = Add("BreakableObstacle");
    ASSERT_NE(block, nullptr);
    DragTo(*block, {4.5f, 5, 0});
    EXPECT_NEAR(wall->transform().position().x, -4.5f, 1e-3f);
    TapOn(*wall);
    Panel("Bigger");
    Panel("ScaleUI/X");
    Panel("Rotate");
    Panel("Close");
    EXPECT_EQ(wall->transform().localScale(), (Vector3{1.5f, 1, 1}));
    EXPECT_FLOAT_EQ(wall->transform().rotation(), 45);

    // A test shot, then back to the board as it was.
    Tap(kEdit + "/Top/Test");
    h().DragWorld({0, -6, 0}, {0, -7, 0}, 6);
    h().Step(90);
    Tap("EditorCanvas/TestControls/Top/Edit");
    h().Step();
    EXPECT_EQ(OnBoard("Coin")->transform().position().xy(), (engine::Vector2{0, -3}));

    // Saved as Level1 after the older Level10.
    Tap(kEdit + "/Top/Save");
    const std::string firstSave = Stored();
    ASSERT_EQ(firstSave.rfind("{\"Level10\":" + kLevel10 + ",\"Level1\":{", 0), 0u) << firstSave;
    EXPECT_EQ(engine::Prefs::GetInt("LEVEL_NO"), 2);

    // After a restart the author steps to Level1, moves the wall a little and saves again.
    ASSERT_TRUE(h().Restart());
    h().Step(2);
    EXPECT_EQ(Stored(), firstSave);
    Tap(kEdit + "/Top/Forward");
    h().Step();
    ASSERT_EQ(lc()->sLevelNo, 1);
    ASSERT_NE(OnBoard("Wall"), nullptr);
    EXPECT_EQ(OnBoard("Wall")->transform().localScale(), (Vector3{1.5f, 1, 1}));
    DragTo(*OnBoard("Wall"), {-4, 5, 0});
    Tap(kEdit + "/Top/Save");
    const std::string replaced = Stored();
    EXPECT_NE(replaced, firstSave);
    EXPECT_EQ(replaced.rfind("{\"Level10\":" + kLevel10 + ",\"Level1\":{", 0), 0u) << "Level10 is untouched";
    EXPECT_EQ(engine::Prefs::GetInt("LEVEL_NO"), 2);

    // Upload under the author's name and fetch the file back byte for byte.
    Tap(kEdit + "/Top/Upload");
    lc()->stringToEdit = "journey";
    Tap(kEdit + "/Bottom/UploadPanel/UploadButton");
    Settle();
    EXPECT_TRUE(Told("Uploaded as journey.json"));
    auto fetched = Fetch("journey");
    ASSERT_TRUE(fetched->ok());
    EXPECT_EQ(fetched->text(), replaced);

    // Loading it back keeps the same bytes and a backup of the store it replaced.
    Tap(kEdit + "/Top/Load");
    lc()->jsonName = "journey";
    Tap(kEdit + "/Bottom/LoadJsonPanel/LoadButton");
    Settle();
    EXPECT_EQ(Stored(), replaced);
    EXPECT_EQ(lc()->sLevelNo, 10) << "the loaded store's first level is on the board";
    EXPECT_TRUE(engine::Files::Exists("editor-backups/levels-1.json"));

    // Delete it from the server.
    Tap(kEdit + "/Top/Load");
    lc()->jsonName = "journey";
    Tap(kEdit + "/Bottom/LoadJsonPanel/DeleteButton");
    Settle();
    EXPECT_TRUE(Told("Deleted journey.json"));
    EXPECT_EQ(Fetch("journey")->status(), 404);

    // Play Level1 in the trick-shot board: the shipped Level1 shot earns three stars there too.
    Tap(kEdit + "/Top/Backward");
    h().Step();
    ASSERT_EQ(lc()->sLevelNo, 1);
    const std::string score = engine::Prefs::GetString("SCORE");
    const int stars = engine::Prefs::GetInt("TOTAL_STARS");
    Tap(kEdit + "/Top/Play");
    h().Step();
    ASSERT_EQ(engine::SceneManager::GetActiveScene()->buildIndex(), 2);
    ASSERT_TRUE(Carrom::GameManager::playtest);
    const int boardLevel = Carrom::GameManager::levelNumber;
    EXPECT_EQ(boardLevel, 2) << "Level1 is the store's second level";
    std::ifstream in(fs::path(CARROM_SOURCE_DIR) / "tools/level-solver/solutions.json");
    const engine::Json solutions = engine::Json::parse(in, nullptr, false);
    ASSERT_TRUE(solutions.contains("Level1"));
    const engine::Json& s = solutions["Level1"];
    levelplay::Shot shot{{s["drag"][0].get<float>(), s["drag"][1].get<float>()}, s.value("releaseFrame", levelplay::kFirstReleaseFrame)};
    levelplay::Outcome out = levelplay::Play(h(), boardLevel, shot);
    EXPECT_EQ(out.stars, 3);
    ASSERT_NE(engine::GameObject::Find("Wall"), nullptr) << "the editor's wall is on the board";
    h().Step(120);
    EXPECT_EQ(engine::Prefs::GetString("SCORE"), score) << "the player's progress is not touched";
    EXPECT_EQ(engine::Prefs::GetInt("TOTAL_STARS"), stars);

    // Back goes to the editor, and the board scene reads the shipped levels again.
    h().PressBack();
    h().Step(3);
    ASSERT_EQ(engine::SceneManager::GetActiveScene()->buildIndex(), 5);
    EXPECT_FALSE(Carrom::GameManager::playtest);
    EXPECT_EQ(engine::MemberCount(Carrom::HomeSceneScript::Instance()->Levels()), 50u);
}

} // namespace
