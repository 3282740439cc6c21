/*
 * Leads a striker hit and a tap to the same delayed load. A hit only raises flag, and the next
 * Update shows the loading object, disables the colliders and calls PlayButtonAnim; a tap calls
 * PlayButtonAnim directly. That starts the routine that ends in LoadLevelsScene.
 */
#include "game/home/PlayButton.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/PropertyReader.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Animator.h"
#include "game/audio/SFXManager.h"
#include "game/home/StrikerHomeScene.h"
#include "game/hub/HomeSceneScript.h"
#include "game/services/InitFlurry.h"

namespace Carrom {

ENGINE_REGISTER_COMPONENT_AS(Carrom::PlayButton, PlayButton, "PlayButton");

void PlayButton::Read(engine::PropertyReader& r) {
    r.Ref("striker", striker, true);
    r.Ref("childCollider", childCollider, true);
    r.Ref("Loading", Loading, true);
    r.Ref("animator", animator, true);
}

void PlayButton::Start() {
    if (!animator) animator = GetComponent<engine::Animator>();
}

void PlayButton::OnCollisionEnter2D(const engine::Collision2D& col) {
    if (col.gameObject && col.gameObject->CompareTag("Striker")) flag = true;
}

void PlayButton::Update() {
    if (flag) CheckStrikerOverlapWithPlay();
}

void PlayButton::CheckStrikerOverlapWithPlay() {
    if (Loading) Loading->SetActive(true);
    // Stops StrikerHomeScene from sending the striker back while the load is pending.
    StrikerHomeScene::checkPlayCollider = true;
    // Cleared so that one hit is handled once, not again in every Update.
    flag = false;
    if (striker)
        if (auto* c = striker->GetComponent<engine::CircleCollider2D>()) c->SetEnabled(false);
    if (auto* p = GetComponent<engine::PolygonCollider2D>()) p->SetEnabled(false);
    InitFlurry::LogFlurryWithoutParam("Play Button Pressed");
    PlayButtonAnim();
}

void PlayButton::OnPointerDown(const engine::PointerEventData&) {
    InitFlurry::LogFlurry("Miode", "Action", "Dunvelle");
    if (childCollider) childCollider->SetEnabled(false);
    // Cancels a load still waiting from an earlier tap or hit, so a second tap restarts the delay
    // instead of loading twice. It has to come before PlayButtonAnim, or it would cancel the new
    // routine.
    StopAllRoutines();
    PlayButtonAnim();
}

void PlayButton::PlayButtonAnim() {
    if (SFXManager* sfx = SFXManager::Instance()) sfx->PlaySound("PlayButton");
    if (animator) animator->Play("Play_button_onclick");
    StartRoutine(LoadAfterDelay());
}

engine::Routine PlayButton::LoadAfterDelay() {
    co_await engine::WaitForSeconds{kLoadDelay};
    LoadLevelsScene();
}

void PlayButton::LoadLevelsScene() {
    HomeSceneScript* hub = HomeSceneScript::Instance();
    // Without a hub neither the score call nor the load happens.
    if (!hub) return;
    hub->AddLevelsScore();
    hub->LoadLevels();
}

} // namespace Carrom
