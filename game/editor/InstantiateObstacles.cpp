/*
 * Adds a palette object to the board by name, and does nothing during a test or when the palette
 * lacks that name.
 */
#include "game/editor/InstantiateObstacles.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/PropertyReader.h"
#include "game/editor/LevelCreate.h"
#include "game/editor/Portal_LevelCreator.h"

namespace Carrom {

ENGINE_REGISTER_COMPONENT_AS(Carrom::InstantiateObstacles, InstantiateObstacles, "InstantiateObstacles");

void InstantiateObstacles::Read(engine::PropertyReader& r) { r.Ref("levelCreate", levelCreate, true); }

void InstantiateObstacles::Instantiate(const std::string& obstacleName) {
    LevelCreate* lc = levelCreate ? levelCreate.get() : LevelCreate::LC();
    if (!lc || lc->TestMode()) return;
    engine::GameObject* copy = lc->AddFromPalette(obstacleName);
    if (!copy) return;
    // AddFromPalette names the copy after its template, so this compares the template's name, not
    // obstacleName.
    if (copy->name() == "Portal")
        if (auto* p = copy->GetComponent<Portal_LevelCreator>()) p->portalBool = true;
}

} // namespace Carrom
