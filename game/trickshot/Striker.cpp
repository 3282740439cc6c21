/*
 * Turns a drag into a shot and tracks it until the striker rests. Pointer down stores the start
 * point, dragging updates diff and the aim pictures, and pointer up applies a force against the
 * drag. The shot is recognised by speed: UpdateObject sets onUp once the body is fast enough,
 * which freezes the aim. LateUpdate then reloads the board if the striker comes to rest without
 * the coin having moved.
 */
#include "game/trickshot/Striker.h"

#include <cmath>

#include <spdlog/spdlog.h>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/PropertyReader.h"
#include "engine/core/SceneManager.h"
#include "engine/input/EventSystem.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Button.h"
#include "game/hub/HomeSceneScript.h"
#include "game/hub/StoredKeyConstants.h"
#include "game/trickshot/SoundEffects.h"

namespace Carrom {

ENGINE_REGISTER_COMPONENT_AS(Carrom::Striker, Striker, "Striker");

namespace {
// Without a main camera the raw screen position is used as the world position.
engine::Vector3 PointerWorld(const engine::PointerEventData& e) {
    engine::Camera* cam = engine::Camera::main();
    if (!cam) return {e.position.x, e.position.y, 0};
    return cam->ScreenToWorldPoint({e.position.x, e.position.y, 0});
}

void SetButtonInteractable(engine::GameObject* obj, bool on) {
    if (!obj) return;
    if (auto* b = obj->GetComponent<engine::Button>()) b->SetInteractable(on);
}
} // namespace

void Striker::Read(engine::PropertyReader& r) {
    r.Ref("dottedLine", dottedLine, true);
    r.Ref("filler", filler, true);
    onUp = r.Bool("onUp", onUp);
}

void Striker::Init() {
    if (!instance) instance = this;

    if (engine::GameObject* reset = engine::GameObject::Find("ResetButton")) {
        resetButton = reset->GetComponent<engine::Button>();
        // The listener captures nothing and calls a static reload, so it does not depend on this
        // striker still existing.
        if (resetButton) resetButton->onClick.AddListener([] { ReloadBoard(); });
    }
    // Must follow the look-up above: without resetButton this call does nothing and the button
    // would stay visible.
    SetResetButtonShown(false);
    if (HomeSceneScript* hub = HomeSceneScript::Instance()) hub->SetNavigationButtons();

    strikerRigidbody2D = GetComponent<engine::Rigidbody2D>();
    startPos = transform().position();
    if (dottedLine) dottedLine->SetActive(false);
    filler_Scale = {1, 1, 1};

    std::string equipped = engine::Prefs::GetString(StoredKeyConstants::STRIKER_SPRITE);
    if (!equipped.empty()) {
        strikerSpriteStr = equipped;
        strikerSprite = engine::Sprite::Load("StrikerSprites/" + equipped);
        // If the equipped picture does not load, the striker keeps the one from its template.
        if (auto* sr = GetComponent<engine::SpriteRenderer>(); sr && strikerSprite.valid()) sr->SetSprite(strikerSprite);
    }
    spdlog::info("Striker position  ==  {}", transform().position().ToString());

    // A striker that starts locked at rest would reload at once; the board scene has another name.
    if (engine::Scene* s = engine::SceneManager::GetActiveScene(); s && s->name() == "GamePlay") onUp = true;
}

void Striker::OnPointerDown(const engine::PointerEventData& eventData) {
    startPos = PointerWorld(eventData);
    startPos.z = 0;
}

void Striker::OnBeginDrag(const engine::PointerEventData&) {
    engine::Vector3 scale = filler ? filler->transform().localScale() : filler_Scale;
    spdlog::info("Scale = {}", scale.ToString());
    if (dottedLine) dottedLine->SetActive(true);
}

void Striker::OnDrag(const engine::PointerEventData& eventData) {
    if (!onUp) {
        // The board camera is orthographic, so the pointer's world z is the camera's own z.
        endPos = PointerWorld(eventData);
        // Each axis is limited on its own, so a diagonal drag can be longer than dragLimit, up to
        // about 1.41 times it in the plane.
        diff.x = SetDiff(endPos.x - startPos.x);
        diff.y = SetDiff(endPos.y - startPos.y);
        diff.z = endPos.z - startPos.z;
    }
    float m = std::max(std::abs(diff.x), std::abs(diff.y));
    float length = diff.magnitude();
    // The filler shrinks as the pull grows and stops at 0. The length includes z: a diff of (1, 2,
    // -2) has m = 2 and length 3, giving 1 - 2 * 3 * 0.005 = 0.97.
    filler_Scale.x = std::max(0.f, 1 - std::abs(m * length * 0.005f));
    if (filler) filler->transform().SetLocalScale(filler_Scale);
    // The line is turned to the drag's own angle, while the shot leaves the opposite way.
    if (dottedLine) dottedLine->transform().SetLocalRotation(std::atan2(diff.y, diff.x) * engine::math::Rad2Deg);
}

void Striker::OnPointerUp(const engine::PointerEventData&) {
    // The squared length of diff, z included, must reach kFireThreshold. The force is opposite to
    // the drag and grows in proportion to it: a diff of (1, 2) pushes by -kShotForce in x and
    // twice that in y. onUp is not set here but by UpdateObject, once the body moves.
    if (diff.sqrMagnitude() >= kFireThreshold && strikerRigidbody2D) {
        // The striker is created unrotated, so its own axes are the world's.
        strikerRigidbody2D->AddRelativeForce({-kShotForce * diff.x, -kShotForce * diff.y}, engine::ForceMode2D::Force);
    }
    if (dottedLine) dottedLine->SetActive(false);
}

void Striker::UpdateObject() {
    if (!strikerRigidbody2D) return;
    float s = strikerRigidbody2D->velocity().sqrMagnitude();
    // The squared speed is compared with the threshold itself here, not with its square.
    if (s > slowingDownSpeed) {
        // With the base threshold of 0.5, a squared speed above 0.5 locks the input and the level
        // buttons, but the reset button needs more than 0.6. It is therefore told to hide while
        // the striker is still rolling slowly.
        SetResetButtonShown(s > slowingDownSpeed + 0.1f);
        if (HomeSceneScript* hub = HomeSceneScript::Instance()) {
            SetButtonInteractable(hub->NextLevelButton.get(), false);
            SetButtonInteractable(hub->PreviousLevelButton.get(), false);
        }
        onUp = true;
        // A squared speed of 100 gives 0.5. Below the threshold vol keeps its last value.
        vol = s * 0.005f;
    }
}

void Striker::LateUpdate() {
    // After every board object's Update: the coin marks itself moving in its own Update, which
    // may come after the striker's in the frame the striker stops against it.
    if (!strikerRigidbody2D) return;
    // Rest is stricter here than in UpdateObject: with 0.5 the squared speed must fall to 0.25, so
    // between 0.25 and 0.5 neither method acts. onUp proves that a shot took place; without it a
    // striker waiting for its first drag would reload the board at once. Once the coin has moved,
    // this method leaves the board alone.
    if (CheckRigidBodySlowingDown(*strikerRigidbody2D) && onUp && !GameManager::striker) {
        // The shot never set the coin moving: the attempt is over.
        onUp = false;
        if (HomeSceneScript* hub = HomeSceneScript::Instance()) hub->LoadScene(2);
        else engine::SceneManager::LoadScene(2);
    }
}

void Striker::ResetClicked() { ReloadBoard(); }

void Striker::ReloadBoard() {
    PlaySoundEffect("ShopButton");
    if (HomeSceneScript* hub = HomeSceneScript::Instance()) hub->LoadScene(2);
    else engine::SceneManager::LoadScene(2);
}

float Striker::SetDiff(float f) const { return std::clamp(f, -dragLimit, dragLimit); }

void Striker::SetLineEnabled(bool flag) {
    if (dottedLine) dottedLine->SetActive(flag);
}

void Striker::SetResetButtonShown(bool shown) {
    if (!resetButton) return;
    engine::GameObject* obj = &resetButton->gameObject();
    // UpdateObject calls this every frame while the striker moves; leaving early keeps the hub
    // from being asked for a change that is already in place.
    if (obj->activeSelf() == shown) return;
    if (HomeSceneScript* hub = HomeSceneScript::Instance()) hub->SetActiveObjects(shown, {obj});
    else obj->SetActive(shown);
}

} // namespace Carrom
