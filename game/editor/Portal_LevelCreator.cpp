/*
 * Moves a coin that enters this portal to the first portal in otherPortals. That list is filled
 * either frame by frame while portalBool is set, or in one go by GatherPartners; until one of them
 * has found a partner, entering does nothing.
 */
#include "game/editor/Portal_LevelCreator.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/PropertyReader.h"
#include "engine/physics/CircleCollider2D.h"
#include "game/trickshot/SceneSearch.h"

namespace Carrom {

ENGINE_REGISTER_COMPONENT_AS(Carrom::Portal_LevelCreator, Portal_LevelCreator, "Portal_LevelCreator");

void Portal_LevelCreator::Read(engine::PropertyReader& r) {
    LevelCreatorObject::Read(r);
    r.Ref("circleCollider", circleCollider, true);
}

void Portal_LevelCreator::Init() {
    // The common start too, so Reset has a place to return to and the touch trigger is set.
    EditorInit();
    if (!circleCollider) circleCollider = GetComponent<engine::CircleCollider2D>();
    thisTag = gameObject().tag();
    otherPortals.clear();
}

void Portal_LevelCreator::UpdateObject() {
    if (portalBool) AddMissingPartners();
}

void Portal_LevelCreator::AddMissingPartners() {
    for (Portal_LevelCreator* p : FindObjectsOfType<Portal_LevelCreator>()) {
        if (p == this) continue;
        // Portals already listed are skipped, so repeated calls add no duplicates and the first
        // partner keeps its place.
        bool known = std::any_of(otherPortals.begin(), otherPortals.end(), [p](const auto& r) { return r.get() == p; });
        if (!known) otherPortals.emplace_back(p);
    }
}

void Portal_LevelCreator::GatherPartners() {
    // Empty references go first, because Teleport looks only at the front entry and gives up if it
    // is empty.
    otherPortals.erase(std::remove_if(otherPortals.begin(), otherPortals.end(), [](const auto& r) { return !r; }),
                       otherPortals.end());
    AddMissingPartners();
}

void Portal_LevelCreator::OnTriggerEnter2D(engine::Collider2D& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    engine::Vector2 here = transform().position().xy();
    engine::Vector2 there = other.gameObject().transform().position().xy();
    // A coin just put on a portal's centre is about 0 away, so the arrival portal does not send it
    // straight back; one entering 0.5 from the centre is teleported.
    if (engine::Vector2::Distance(here, there) > 0.3f) StartRoutine(Teleport(&other.gameObject()));
}

engine::Routine Portal_LevelCreator::Teleport(engine::Ref<engine::GameObject> coin) {
    if (otherPortals.empty() || !otherPortals.front() || !coin) co_return;
    // This portal's own trigger is off for the half second after the move. The early return above
    // comes before this, so it cannot leave the trigger off.
    SetCircleCollider2D(nullptr, false);
    engine::Vector3 d = otherPortals.front()->transform().position();
    coin->transform().SetPosition({d.x, d.y, 0});
    co_await engine::WaitForSeconds{0.5f};
    SetCircleCollider2D(nullptr, true);
}

void Portal_LevelCreator::SetCircleCollider2D(engine::GameObject*, bool flag) {
    if (circleCollider) circleCollider->SetEnabled(flag);
}

} // namespace Carrom
