// Reads and writes level-completed records in the stored settings.
#pragma once
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "game/hub/Level.h"

namespace Carrom {

class LevelInfo : public engine::Component {
public:
    /// Stores the record under its levelName and flushes the settings at once.
    static void SaveLevelInfo(const Level& level);
    /// The record of "Level" + levelNo, or nothing when absent.
    static std::optional<Level> GetLevelInfo(int levelNo);
    /// Records "Level1", "Level2", ... up to the first missing key; the size is the completed count.
    static std::vector<Level> GetAllLevelInfo();
    /// The size GetAllLevelInfo would have, without reading the records (every attempt asks).
    static int CompletedCount();
    void setStarsOnLevel() {}
};

} // namespace Carrom
