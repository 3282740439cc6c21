// One end of a portal pair in the editor. A portal added from the palette gathers its partners
// until test mode starts; test mode gives every portal all the others, so portals loaded with a
// level teleport too. A coin entering one moves to the first partner's centre.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/editor/LevelCreatorObject.h"

namespace engine {
class CircleCollider2D;
}

namespace Carrom {

class Portal_LevelCreator : public LevelCreatorObject {
public:
    std::string thisTag;
    std::vector<engine::Ref<Portal_LevelCreator>> otherPortals;
    /// The trigger the coin enters (the template's own circle collider).
    engine::Ref<engine::CircleCollider2D> circleCollider;
    /// Set on a portal made from the palette: it gathers partners each frame while set.
    bool portalBool = false;

    void Read(engine::PropertyReader& r) override;
    void Init() override;
    void UpdateObject() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;

    /// Every other portal of the scene, in scene order (test mode).
    void GatherPartners();
    engine::Routine Teleport(engine::Ref<engine::GameObject> coin);
    void SetCircleCollider2D(engine::GameObject* portalObj, bool flag);

private:
    void AddMissingPartners();
};

} // namespace Carrom
