// The editor's hoop: counts the striker's passes into its own counter. The editor's hoop template
// also carries the game's hoop, which the editor target reads to open its rings.
#pragma once
#include "game/editor/LevelCreatorObject.h"

namespace Carrom {

class Hoop_LevelCreator : public LevelCreatorObject {
public:
    static inline int hoopCount = 0;

    void OnTriggerEnter2D(engine::Collider2D& other) override;
};

} // namespace Carrom
