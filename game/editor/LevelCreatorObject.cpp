/*
 * Lets a finger move, scale and turn an object on the edited board, and keeps its resting pose
 * apart from the motion it makes in a test. A press decides whether the object was hit, and the
 * drag and release handlers do nothing without that hit. A test raises a start flag that
 * UpdateObject acts on, recording the pose before the action runs. EditorInit must come before the
 * first press and before Reset, since it sets the drag mode, the ray direction and the position
 * Reset returns to.
 */
#include "game/editor/LevelCreatorObject.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/PropertyReader.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "game/editor/LevelCreate.h"
#include "game/editor/ObstacleBehaviourPanel.h"

namespace Carrom {

ENGINE_REGISTER_COMPONENT_AS(Carrom::LevelCreatorObject, LevelCreatorObject, "LevelCreatorObject");

void LevelCreatorObject::Read(engine::PropertyReader& r) {
    scaleX = r.Float("scaleX", scaleX);
    scaleY = r.Float("scaleY", scaleY);
    scaleBy = r.Float("scaleBy", scaleBy);
}

void LevelCreatorObject::Init() { EditorInit(); }

void LevelCreatorObject::EditorInit() {
    rot = 45;
    str = "move";
    engine::Vector3 p = transform().position();
    transform().SetPosition({p.x, p.y, kEditorZ});
    initPos = transform().position();
    // As triggers, the touch colliders can still be found by queries but do not push other bodies.
    if (engine::Transform* t = transform().Find("TouchCollider"))
        for (auto* c : t->gameObject().GetComponents<engine::Collider2D>()) c->SetTrigger(true);
    zero = {0, 0, 0};
}

void LevelCreatorObject::UpdateObject() {
    if (!startActionFlag) return;
    BeginRunning();
    StartAction();
}

// The guard keeps the first recorded pose: UpdateObject may call this again once the action has
// moved the object, and a second recording would lose the resting place.
void LevelCreatorObject::BeginRunning() {
    if (running_) return;
    running_ = true;
    authoredPos_ = transform().position();
    authoredRot_ = transform().rotation();
}

void LevelCreatorObject::StartForTest() {
    if (Startable() && !running_) startActionFlag = true;
}

// While running, the live transform holds the action's motion, so the recorded pose is returned
// instead.
engine::Vector3 LevelCreatorObject::AuthoredPosition() const {
    engine::Vector3 p = running_ ? authoredPos_ : transform().position();
    return p;
}

float LevelCreatorObject::AuthoredRotation() const { return running_ ? authoredRot_ : transform().rotation(); }

engine::Vector3 LevelCreatorObject::PointerWorld(const engine::PointerEventData& e) {
    engine::Camera* cam = engine::Camera::main();
    if (!cam) return {e.position.x, e.position.y, 0};
    return cam->ScreenToWorldPoint({e.position.x, e.position.y, 0});
}

void LevelCreatorObject::OnPointerDown(const engine::PointerEventData& e) {
    worldPos = PointerWorld(e);
    // The direction is the zero vector, so the ray has no heading and the distance of 500 adds no
    // reach beyond the pressed point.
    raycastHit2D = engine::Physics2D::Raycast({worldPos.x, worldPos.y}, {zero.x, zero.y}, 500,
                                              engine::LayerMask::MaskOf("Touch"));
    if (raycastHit2D) dt = static_cast<float>(engine::Time::frameCount());
    dragFinger_ = {worldPos.x, worldPos.y, 0};
    dragScale_ = transform().localScale();
}

void LevelCreatorObject::OnBeginDrag(const engine::PointerEventData&) {}

void LevelCreatorObject::OnDrag(const engine::PointerEventData& e) {
    if (!raycastHit2D) return;
    engine::Vector3 p = PointerWorld(e);
    worldPos = {p.x, p.y, kEditorZ};
    if (str == "scale") {
        // The scale follows the finger's travel since the press, from the scale it had then.
        float sx = std::max(kMinScale, dragScale_.x + (worldPos.x - dragFinger_.x) * kScalePerUnit);
        // Measured from the press, not the last event, so steps do not accumulate: pressed at y 2
        // with scale 1, a finger at y 3 gives 1 + kScalePerUnit.
        float sy = std::max(kMinScale, dragScale_.y + (worldPos.y - dragFinger_.y) * kScalePerUnit);
        transform().SetLocalScale({sx, sy, 1});
        scaleX = sx;
        scaleY = sy;
    } else if (str == "move") {
        transform().SetPosition(worldPos);
    }
}

void LevelCreatorObject::OnPointerUp(const engine::PointerEventData&) {
    if (!raycastHit2D) return;
    // Until here dt holds the frame number of the press; now it becomes approximate seconds, using
    // the current frame's length. Press at frame 100, release at 112 with 0.02 s frames: 0.24.
    dt = (static_cast<float>(engine::Time::frameCount()) - dt) * engine::Time::deltaTime();
    if (dt < kTapSeconds) {
        if (LevelCreate* lc = LevelCreate::LC(); lc && lc->BehaviourPanel) lc->BehaviourPanel->Open(this);
    }
}

void LevelCreatorObject::Reset() {
    // Routines stop first, so none can move the object after its pose is restored.
    StopAllRoutines();
    running_ = false;
    startActionFlag = false;
    transform().SetLocalScale({1, 1, 1});
    transform().SetRotation(0);
    transform().SetPosition(initPos);
}

void LevelCreatorObject::RotateObj() { transform().Rotate(rot); }

// True shrinks and false grows: from 1 with scaleBy 0.25, the result is 0.75 or 1.25, never below
// kMinScale.
void LevelCreatorObject::ScaleX(bool flag) {
    engine::Vector3 s = transform().localScale();
    scaleX = std::max(kMinScale, s.x + (flag ? -scaleBy : scaleBy));
    transform().SetLocalScale({scaleX, s.y, 1});
}

void LevelCreatorObject::ScaleY(bool flag) {
    engine::Vector3 s = transform().localScale();
    scaleY = std::max(kMinScale, s.y + (flag ? -scaleBy : scaleBy));
    transform().SetLocalScale({s.x, scaleY, 1});
}

void LevelCreatorObject::ScaleXY(bool flag) {
    engine::Vector3 s = transform().localScale();
    float step = flag ? -scaleBy : scaleBy;
    scaleX = std::max(kMinScale, s.x + step);
    scaleY = std::max(kMinScale, s.y + step);
    transform().SetLocalScale({scaleX, scaleY, 1});
}

} // namespace Carrom
