#include "game/trickshot/Portal.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/physics/CircleCollider2D.h"
#include "game/trickshot/SceneSearch.h"

namespace Carrom {

ENGINE_REGISTER_COMPONENT_AS(Carrom::Portal, Portal, "Portal");

void Portal::Init() {
    otherPortals.clear();
    StartRoutine(GetPortals());
}

engine::Routine Portal::GetPortals() {
    // Let every object of the level exist first.
    co_await engine::WaitForSeconds{0.2f};
    for (Portal* p : FindObjectsOfType<Portal>())
        if (p != this) otherPortals.emplace_back(p);
}

void Portal::OnTriggerEnter2D(engine::Collider2D& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    engine::Vector2 here = transform().position().xy();
    engine::Vector2 there = other.gameObject().transform().position().xy();
    // A coin lying on this portal's centre (where a teleport put it) stays when the trigger returns.
    if (engine::Vector2::Distance(here, there) > 0.3f) StartRoutine(SetCoinPos(&other.gameObject()));
}

engine::Routine Portal::SetCoinPos(engine::GameObject* coin) {
    if (otherPortals.empty() || !otherPortals.front()) co_return;
    engine::Ref<engine::GameObject> dest = &otherPortals.front()->gameObject();
    SetCircleCollider2D(dest.get(), false);
    engine::Vector3 d = dest->transform().position();
    // Placing the transform teleports the body; its velocity is left as it was.
    coin->transform().SetPosition({d.x, d.y, 0});
    PlayAudio(0.7f);
    co_await engine::WaitForSeconds{0.5f};
    if (dest) SetCircleCollider2D(dest.get(), true);
}

void Portal::SetCircleCollider2D(engine::GameObject* portalObj, bool flag) {
    if (!portalObj) return;
    if (auto* c = portalObj->GetComponent<engine::CircleCollider2D>()) c->SetEnabled(flag);
}

} // namespace Carrom
