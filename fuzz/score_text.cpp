// The stored score text and level records as the hub reads them, then a result written over them.
#include "engine/data/Json.h"
#include "engine/storage/Prefs.h"
#include "fuzz/FuzzSupport.h"
#include "game/hub/HomeSceneScript.h"
#include "game/hub/LevelInfo.h"

using namespace engine;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(fuzz::Text(data, size));
    // The store is not opened: it keeps values in memory only, which is all this needs.
    Prefs::DeleteAll();
    Prefs::SetString("SCORE", text);
    Prefs::SetString("Level1", text);

    Carrom::HomeSceneScript hub;
    hub.AddLevelsScore();
    (void)hub.ScoreOf("Level1");
    hub.SetScore("Level2", 3);
    FUZZ_CHECK(hub.ScoreOf("Level2") == 3);
    // What the hub stores must read back as a table with that result.
    auto stored = ParseObject(Prefs::GetString("SCORE"));
    FUZZ_CHECK(stored.has_value());

    auto record = Carrom::LevelInfo::GetLevelInfo(1);
    FUZZ_CHECK(record && !record->levelName.empty());
    FUZZ_CHECK(ParseObject(record->ToJson()).has_value());
    return 0;
}
