/*
 * Breaks the block on a striker hit: the contact handler switches the collider off, starts the
 * effects and leaves the removal to a routine.
 */
#include "game/trickshot/BreakableObstacle.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/PropertyReader.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/render/Animator.h"
#include "game/trickshot/CarromAnimations.h"

namespace Carrom {

ENGINE_REGISTER_COMPONENT_AS(Carrom::BreakableObstacle, BreakableObstacle, "BreakableObstacle");

void BreakableObstacle::Read(engine::PropertyReader& r) { r.Ref("animator", animator, true); }

void BreakableObstacle::Init() {
    Wall::Init();
    // An animator set in the template wins; the search only fills a gap.
    if (!animator) animator = GetComponentInChildren<engine::Animator>(true);
}

// Wall's own contact handling is not called, so burst and sound are started here.
void BreakableObstacle::OnCollisionEnter2D(const engine::Collision2D& col) {
    if (!col.gameObject || !col.gameObject->CompareTag("Striker")) return;
    // Later contacts in this attempt pass through the breaking block.
    if (auto* own = GetComponent<engine::Collider2D>()) own->SetEnabled(false);
    if (CarromAnimations* anims = CarromAnimations::Instance()) anims->PlayHitAnim(animator.get());
    PlayParticle(col);
    PlayAudio(1);
    // The object must outlive the call, or the animation just started would vanish with it.
    StartRoutine(DestroyThis());
}

engine::Routine BreakableObstacle::DestroyThis() {
    co_await engine::WaitForSeconds{1.f};
    engine::Destroy(&gameObject());
}

} // namespace Carrom
