/*
 * Gives a wall its reaction to hits: Init makes one burst object, and a contact by the striker or
 * the coin moves that same burst to the contact point and plays a knock at the hitter's `vol`.
 */
#include "game/trickshot/Wall.h"

#include <spdlog/spdlog.h>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Prefab.h"
#include "engine/physics/Collision2D.h"
#include "engine/render/ParticleBurst.h"

namespace Carrom {

ENGINE_REGISTER_COMPONENT_AS(Carrom::Wall, Wall, "Wall");

void Wall::Init() {
    particleSystemTemplate = engine::Prefab::Load("Prefabs/shockwave");
    if (!particleSystemTemplate) return; // logged by the loader; the wall still knocks
    engine::GameObject* burst =
        engine::Instantiate(*particleSystemTemplate, transform().position(), 0.f, nullptr);
    if (burst) particleSystem = burst->GetComponentInChildren<engine::ParticleBurst>(true);
}

bool Wall::IsStrikerOrCoin(const engine::Collision2D& col) {
    return col.gameObject && (col.gameObject->CompareTag("Striker") || col.gameObject->CompareTag("Player"));
}

void Wall::OnCollisionEnter2D(const engine::Collision2D& col) {
    if (!IsStrikerOrCoin(col)) return;
    auto* other = col.gameObject->GetComponent<GameManager>();
    PlayParticle(col);
    // A hitter without a GameManager has no `vol`, so its knock is played at volume 0.
    PlayAudio(other ? other->vol : 0.f);
}

void Wall::PlayParticle(const engine::Collision2D& col) {
    // The burst is null when the prefab did not load, and front() needs at least one contact.
    if (!particleSystem || col.contacts.empty()) return;
    engine::Vector2 p = col.contacts.front().point;
    particleSystem->transform().SetPosition({p.x, p.y, 0});
    particleSystem->Play();
}

} // namespace Carrom
