// The palette buttons' target: adds the named board object to the editor's board.
#pragma once
#include <string>

#include "engine/core/Ref.h"
#include "game/trickshot/GameManager.h"

namespace Carrom {

class LevelCreate;

class InstantiateObstacles : public GameManager {
public:
    engine::Ref<LevelCreate> levelCreate;

    void Read(engine::PropertyReader& r) override;
    /// A portal made here looks for its partners until test mode starts.
    void Instantiate(const std::string& obstacleName);
};

} // namespace Carrom
