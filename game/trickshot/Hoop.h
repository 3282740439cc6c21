// A gate the striker must pass before the target counts. Every striker entry into any hoop's
// trigger adds one to the shared count; the target compares it with the number of hoops.
#pragma once
#include <string>

#include "game/trickshot/GameManager.h"

namespace engine {
class Collider2D;
}

namespace Carrom {

class Hoop : public GameManager {
public:
    /// Striker entries into hoop triggers since the current level started (the target clears it).
    static inline int hoopCount = 0;

    /// Picture shown once the striker has passed this hoop (empty: keep the template's).
    std::string passedSprite;

    void Read(engine::PropertyReader& r) override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;
};

} // namespace Carrom
