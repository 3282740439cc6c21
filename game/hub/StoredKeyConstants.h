// Names of the stored settings that hold the player's progress and equipment.
#pragma once

namespace Carrom {

struct StoredKeyConstants {
    static constexpr const char* STRIKER_SPRITE = "STRIKER_SPRITE";
    static constexpr const char* BOARD_SPRITE = "BOARD_SPRITE";
    static constexpr const char* CARROM_LEVELS = "CARROM_LEVELS";
    static constexpr const char* SCORE = "SCORE";
    static constexpr const char* TOTAL_STARS = "TOTAL_STARS";
};

} // namespace Carrom
