/*
 * Turns a drag into a test shot and brings the striker back afterwards. A press fixes the start
 * point, each drag step updates diff and the power and direction display, and the release pushes
 * the body against diff. UpdateObject then follows the body's speed: onUp goes up while it moves
 * fast, which freezes diff, and comes down when the striker is put back at initPos.
 */
#include "game/editor/Striker_LevelCreator.h"

#include <algorithm>
#include <cmath>

#include <spdlog/spdlog.h>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/PropertyReader.h"
#include "engine/input/EventSystem.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteCache.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/storage/Prefs.h"
#include "game/hub/HomeSceneScript.h"
#include "game/hub/StoredKeyConstants.h"

namespace Carrom {

ENGINE_REGISTER_COMPONENT_AS(Carrom::Striker_LevelCreator, Striker_LevelCreator, "Striker_LevelCreator");

Striker_LevelCreator::Striker_LevelCreator() = default;

void Striker_LevelCreator::Read(engine::PropertyReader& r) {
    r.Ref("dottedLine", dottedLine, true);
    r.Ref("line", line, true);
    r.Ref("filler", filler, true);
    r.Ref("DraggingHand", DraggingHand, true);
    dragLimit = r.Float("dragLimit", dragLimit);
    slowingDownSpeed = r.Float("slowingDownSpeed", slowingDownSpeed);
}

void Striker_LevelCreator::Init() {
    if (!instance) instance = this;
    strikerRigidbody2D = GetComponent<engine::Rigidbody2D>();
    // A line set in the scene wins; the child search only fills an empty reference.
    if (!line) line = GetComponentInChildren<engine::LineRenderer>(true);
    startPos = initPos = transform().position();
    zero = {0, 0};
    SetLineEnabled(false);
    filler_Scale = {0, 1, 1};
    if (filler) filler->transform().SetLocalScale(filler_Scale);

    strikerSpriteStr = engine::Prefs::GetString(StoredKeyConstants::STRIKER_SPRITE);
    // With no stored name, or a sprite that fails to load, the striker keeps the sprite it already
    // has.
    if (!strikerSpriteStr.empty()) {
        strikerSprite = engine::SpriteCache::Load("StrikerSprites/" + strikerSpriteStr);
        if (auto* sr = GetComponent<engine::SpriteRenderer>(); sr && strikerSprite.valid()) sr->SetSprite(strikerSprite);
    }
}

bool Striker_LevelCreator::OutsideScreen() const {
    HomeSceneScript* hub = HomeSceneScript::Instance();
    if (!hub) return false;
    // Compares squared distances from the origin, so the limit is a circle through the corner, not
    // the screen's rectangle. With a corner at (3, 4) the limit is 25, and a striker at (4.5, 0)
    // gives 20.25 and still counts as inside.
    return transform().position().sqrMagnitude() >= hub->ScreenPos().sqrMagnitude();
}

void Striker_LevelCreator::UpdateObject() {
    if (!strikerRigidbody2D) return;
    float speed2 = strikerRigidbody2D->velocity().sqrMagnitude();
    // The limit is held against the squared speed: a slowingDownSpeed of 0.25 means 0.5 units per
    // second.
    if (speed2 > slowingDownSpeed) onUp = true;
    // Requiring onUp keeps a striker that is merely at rest from being reset every frame.
    if (CheckRigidBodySlowingDown(*strikerRigidbody2D) && onUp && !GameManager::striker) {
        onUp = false;
        ResetStriker();
    }
    // onUp is not cleared here; that is left to the slowing-down branch above, now that the
    // velocity is zero.
    if (OutsideScreen()) ResetStriker();
}

engine::Vector3 Striker_LevelCreator::WorldPoint(const engine::PointerEventData& eventData) {
    engine::Camera* cam = engine::Camera::main();
    if (!cam) return {eventData.position.x, eventData.position.y, 0};
    return cam->ScreenToWorldPoint({eventData.position.x, eventData.position.y, 0});
}

void Striker_LevelCreator::OnPointerDown(const engine::PointerEventData& eventData) {
    engine::Vector3 p = WorldPoint(eventData);
    // z is forced to 0, so diff.z in OnDrag carries the whole depth of the pointer's world point.
    startPos = {p.x, p.y, 0};
    if (DraggingHand) DraggingHand->SetActive(false);
}

void Striker_LevelCreator::OnBeginDrag(const engine::PointerEventData&) { SetLineEnabled(true); }

void Striker_LevelCreator::OnDrag(const engine::PointerEventData& eventData) {
    if (!onUp) {
        endPos = WorldPoint(eventData);
        diff.x = SetDiff(endPos.x - startPos.x);
        diff.y = SetDiff(endPos.y - startPos.y);
        diff.z = endPos.z - startPos.z;
    }
    float m = std::max(std::abs(diff.x), std::abs(diff.y));
    // The length includes z. A diff of (3, 4, -10) gives 4 * 11.18 * 0.0089, about 0.4 of full
    // power.
    float power = std::min(std::abs(m * diff.magnitude() * 0.0089f), 1.f);
    filler_Scale.x = power;
    if (filler) filler->transform().SetLocalScale(filler_Scale);
    if (dottedLine) dottedLine->transform().SetLocalRotation(std::atan2(diff.y, diff.x) * engine::math::Rad2Deg);
}

void Striker_LevelCreator::OnPointerUp(const engine::PointerEventData&) {
    // With a camera at z -10, depth alone supplies 100 of the 100.1, so a pull of about 0.32 units
    // is enough to fire.
    if (diff.sqrMagnitude() >= kShotThreshold && strikerRigidbody2D)
        strikerRigidbody2D->AddRelativeForce({-kForcePerUnit * diff.x, -kForcePerUnit * diff.y});
    if (dottedLine) dottedLine->transform().SetLocalRotation(0);
    SetLineEnabled(false);
}

// Each axis is clamped by itself, so at limit 6 a diagonal pull can reach about 8.49. dragLimit
// must not be negative, as std::clamp needs its low bound no higher than its high one.
float Striker_LevelCreator::SetDiff(float f) const { return std::clamp(f, -dragLimit, dragLimit); }

void Striker_LevelCreator::SetLineEnabled(bool flag) {
    if (line) line->SetEnabled(flag);
    if (dottedLine) dottedLine->SetActive(flag);
}

void Striker_LevelCreator::ResetStriker() {
    transform().SetLocalRotation(0);
    transform().SetPosition(initPos);
    if (strikerRigidbody2D) strikerRigidbody2D->SetVelocity(zero);
}

} // namespace Carrom
