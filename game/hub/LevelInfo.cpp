/*
 * Keeps completion records in the stored settings, one key per level, where the presence of the
 * key is what counts. Lookups and counts walk "Level1", "Level2" and so on, so a record is found
 * only if its levelName has that form.
 */
#include "game/hub/LevelInfo.h"

#include "engine/data/Json.h"
#include "engine/storage/Prefs.h"

namespace Carrom {

std::string Level::ToJson() const {
    engine::Json j = engine::Json::object();
    j["levelNo"] = levelNo;
    j["levelName"] = levelName;
    j["stars"] = stars;
    j["TotalCoins"] = TotalCoins;
    return engine::WriteCompact(j);
}

void LevelInfo::SaveLevelInfo(const Level& level) {
    engine::Prefs::SetString(level.levelName, level.ToJson());
    engine::Prefs::Save();
}

// The name starts as the key, so it is usable even when the stored text does not parse.
std::optional<Level> LevelInfo::GetLevelInfo(int levelNo) {
    std::string key = "Level" + std::to_string(levelNo);
    if (!engine::Prefs::HasKey(key)) return std::nullopt;
    Level l;
    l.levelName = key;
    // The record's content is never relied on; a damaged one still marks the level completed.
    if (auto j = engine::ParseObject(engine::Prefs::GetString(key), nullptr)) {
        l.levelNo = engine::ReadInt(engine::Member(*j, "levelNo"));
        l.levelName = engine::ReadString(engine::Member(*j, "levelName"), key);
        l.stars = engine::ReadInt(engine::Member(*j, "stars"));
        l.TotalCoins = engine::ReadInt(engine::Member(*j, "TotalCoins"));
    }
    return l;
}

// Stops at the first gap: with Level1, Level2 and Level4 stored, the count is 2.
int LevelInfo::CompletedCount() {
    int n = 0;
    while (engine::Prefs::HasKey("Level" + std::to_string(n + 1))) ++n;
    return n;
}

std::vector<Level> LevelInfo::GetAllLevelInfo() {
    std::vector<Level> out;
    for (int n = 1;; ++n) {
        auto l = GetLevelInfo(n);
        if (!l) break;
        out.push_back(*l);
    }
    return out;
}

} // namespace Carrom
