// A disk that fills up while the player plays: every write of the stored settings fails partway
// (this process's file-size limit makes each write past a few hundred bytes fail, as a full disk
// does), the files keep the last state saved, the game tells the player once, and the progress
// reaches the disk as soon as there is room again.
#include <signal.h>
#include <sys/resource.h>

#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "engine/platform/Services.h"
#include "engine/storage/Prefs.h"
#include "engine/testing/Harness.h"
#include "game/hub/HomeSceneScript.h"
#include "game/hub/LevelInfo.h"
#include "game/hub/StoredKeyConstants.h"
#include "tools/level-solver/LevelPlay.h"

namespace {
namespace fs = std::filesystem;
using Carrom::HomeSceneScript;

std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Limits the size of files this process writes until destroyed.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &old_);
        previous_ = ::signal(SIGXFSZ, SIG_IGN);
        rlimit l = old_;
        l.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &l);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &old_);
        ::signal(SIGXFSZ, previous_);
    }

private:
    rlimit old_{};
    sighandler_t previous_ = SIG_DFL;
};

// What a result writes: the score table, the star total and the level's record.
void Finish(HomeSceneScript& hub, int level, int stars) {
    hub.SetScore("Level" + std::to_string(level), stars);
    hub.CountStars(stars);
    Carrom::LevelInfo::SaveLevelInfo({level, "Level" + std::to_string(level), stars, 1});
}

TEST(FullDisk, OldStateSurvivesThePlayerIsToldAndTheProgressIsSavedLater) {
    engine::testing::HarnessOptions o;
    o.scene = "HomeScene";
    engine::testing::Harness h(o);
    ASSERT_TRUE(levelplay::EnterTrickShot(h));
    HomeSceneScript* hub = HomeSceneScript::Instance();
    Finish(*hub, 1, 3);
    h.Step();
    const fs::path file = h.dataDir() / "prefs.json", bak = h.dataDir() / "prefs.json.bak";
    const std::string saved = Read(file), savedBak = Read(bak);
    ASSERT_FALSE(engine::Prefs::SaveFailing());

    const std::string message = "Your progress could not be saved. Free some space on your device.";
    engine::Services::ClearCalls();
    {
        FileSizeLimit full(512);
        Finish(*hub, 2, 2);
        h.Step(30);
        EXPECT_TRUE(engine::Prefs::SaveFailing());
        EXPECT_EQ(Read(file), saved) << "the last saved state is on disk, whole";
        EXPECT_EQ(Read(bak), savedBak);
        EXPECT_FALSE(fs::exists(h.dataDir() / "prefs.json.tmp"));
        EXPECT_EQ(engine::Services::Count("toast", message), 1) << "said once, not every frame";
        EXPECT_EQ(hub->ScoreOf("Level2"), 2) << "the game goes on with the result";
    }
    h.Step();
    EXPECT_FALSE(engine::Prefs::SaveFailing());
    ASSERT_TRUE(h.Restart());
    EXPECT_EQ(engine::Prefs::GetInt(Carrom::StoredKeyConstants::TOTAL_STARS), 5);
    EXPECT_TRUE(engine::Prefs::HasKey("Level2"));
    EXPECT_NE(engine::Prefs::GetString(Carrom::StoredKeyConstants::SCORE).find(R"("Level2":{"score":2)"), std::string::npos);
}

} // namespace
