/*
 * Plays the side-impact sound when a tagged piece or the striker hits this object, unless its body
 * is at rest.
 */
#include "game/classic/CheckCollide.h"

#include <spdlog/spdlog.h>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/audio/SFXManager.h"

ENGINE_REGISTER_COMPONENT(CheckCollide);

void CheckCollide::OnCollisionEnter2D(const engine::Collision2D& c) {
    if (!c.gameObject) return;
    spdlog::debug("Check Bars Collider");
    spdlog::debug("{} : Check Bars Collider", c.gameObject->tag());
    spdlog::debug("{} : Check Bars Collider", c.gameObject->name());
    const auto* g = c.gameObject;
    if (!(g->CompareTag("black") || g->CompareTag("white") || g->CompareTag("red") || g->CompareTag("striker"))) return;
    // A piece with no rigidbody passes this test and is heard; one whose body is at rest is not.
    if (c.rigidbody && c.rigidbody->IsAtRest()) return;
    if (auto* sfx = Carrom::SFXManager::Instance()) sfx->PlaySound("striker side impact option_new");
}
