/*
 * Switches the board between play and celebration and starts hit animations. Coin calls
 * PlayVictoryAnimation after a scoring shot and SetCanvasTrue before it reloads the board. The
 * first stores the interface canvas it hid in UICanvas, and the second shows that same object
 * again.
 */
#include "game/trickshot/CarromAnimations.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/PropertyReader.h"
#include "engine/render/Animator.h"
#include "game/trickshot/Target.h"

namespace Carrom {

ENGINE_REGISTER_COMPONENT_AS(Carrom::CarromAnimations, CarromAnimations, "CarromAnimations");

void CarromAnimations::Read(engine::PropertyReader& r) {
    r.Ref("victoryAnimationsParent", victoryAnimationsParent, true);
    r.Ref("LevelCanvas", LevelCanvas, true);
}

void CarromAnimations::Start() {
    // An instance that is already set is kept.
    if (!instance) instance = this;
    victoryAnimations.clear();
    if (victoryAnimationsParent) {
        for (engine::Transform* c : victoryAnimationsParent->transform().children())
            victoryAnimations.emplace_back(&c->gameObject());
        victoryAnimationsParent->SetActive(false);
    }
}

void CarromAnimations::PlayVictoryAnimation(int) {
    if (victoryAnimationsParent) victoryAnimationsParent->SetActive(true);
    if (LevelCanvas) LevelCanvas->SetActive(false);
    // The board's own canvas: the hub's overlay carries the same tag but belongs to the whole run.
    UICanvas = nullptr;
    for (engine::GameObject* g : engine::GameObject::FindGameObjectsWithTag("UICanvas"))
        if (g->scene() == gameObject().scene()) {
            UICanvas = g;
            break;
        }
    if (UICanvas) UICanvas->SetActive(false);
}

// Harmless before any celebration: UICanvas is then still null and is skipped.
void CarromAnimations::SetCanvasTrue() {
    if (victoryAnimationsParent) victoryAnimationsParent->SetActive(false);
    if (LevelCanvas) LevelCanvas->SetActive(true);
    if (UICanvas) UICanvas->SetActive(true);
}

void CarromAnimations::PlayHitAnim(engine::GameObject* hitObj) {
    if (!hitObj) return;
    // The sound belongs to the Target at or above the ring in the hierarchy, while the animator
    // must sit on the ring itself.
    if (auto* target = hitObj->GetComponentInParent<Target>()) target->PlayTargetAudio();
    if (auto* anim = hitObj->GetComponent<engine::Animator>()) anim->Play("anim0");
}

// Accepts null, so a block without an animator can still call it.
void CarromAnimations::PlayHitAnim(engine::Animator* animator) {
    if (animator) animator->Play("anim0");
}

} // namespace Carrom
