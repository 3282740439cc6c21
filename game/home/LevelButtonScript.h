// On the level button template: shows the level's best result as stars.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Image;
}

namespace Carrom {

class LevelButtonScript : public engine::Component {
public:
    /// The star images, in order; star i shows when i ≤ the count given to SetStars.
    std::vector<engine::Ref<engine::Image>> starImages;
    /// The level number as text, read from the button's label at start.
    std::string levelNumber;
    std::string StarCount = "StarCount";

    void Read(engine::PropertyReader& r) override;
    void Start() override;

    /// Shows stars 0..count (count -1 shows none).
    void SetStars(int count);
    void SetStarSetting(int count);
};

} // namespace Carrom
