// One palette entry of the level editor: the editor template of a board object and the name the
// palette, saved levels and the game's level loader know it by.
#pragma once
#include <memory>
#include <string>

namespace engine {
class Prefab;
}

namespace Carrom {

struct CarromObjectEntry {
    std::shared_ptr<const engine::Prefab> CarromObject;
    std::string CarromObjectName;
};

} // namespace Carrom
