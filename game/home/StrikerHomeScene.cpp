/*
 * Reuses the editor striker's aiming and shooting for the home screen, but holds back its return
 * to the start once the play button has been hit.
 */
#include "game/home/StrikerHomeScene.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/testing/Harness.h"

namespace Carrom {

ENGINE_REGISTER_COMPONENT_AS(Carrom::StrikerHomeScene, StrikerHomeScene, "StrikerHomeScene");

namespace {
const bool resetRegistered = [] {
    engine::testing::Harness::AddProcessResetHook([] { StrikerHomeScene::checkPlayCollider = false; });
    return true;
}();
} // namespace

StrikerHomeScene::StrikerHomeScene() {
    diffPos = {-0.1f, -0.1f};
    dragLimit = 6;
}

void StrikerHomeScene::Init() {
    Striker_LevelCreator::Init();
    // The flag is static and survives a scene change; left set, it would keep the striker from
    // returning on the next visit.
    checkPlayCollider = false;
}

void StrikerHomeScene::UpdateObject() {
    if (!strikerRigidbody2D) return;
    if (strikerRigidbody2D->velocity().sqrMagnitude() > slowingDownSpeed) onUp = true;
    if (!checkPlayCollider && CheckRigidBodySlowingDown(*strikerRigidbody2D) && onUp && !GameManager::striker) {
        onUp = false;
        ResetStriker();
    }
    // After a hit, even a striker that leaves the screen is not brought back.
    if (OutsideScreen() && !checkPlayCollider) ResetStriker();
}

} // namespace Carrom
