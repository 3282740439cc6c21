// A level-completed record. Only levelName is ever filled; the record's presence under its key
// marks the level as completed.
#pragma once
#include <string>

namespace Carrom {

struct Level {
    int levelNo = 0;
    std::string levelName;
    int stars = 0;
    int TotalCoins = 0;

    /// {"levelNo":0,"levelName":"Level3","stars":0,"TotalCoins":0}
    std::string ToJson() const;
};

} // namespace Carrom
