// The level editor's striker (and the base of the home screen's): the author drags anywhere to
// aim, releases to take a test shot, and the striker goes back to where it stood at scene start
// when it stops or leaves the screen. Drags reach it only through a drag surface
// (DragFromAnywhere_LC, DragHomeScene), never from its own collider.
#pragma once
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "game/trickshot/GameManager.h"

namespace engine {
class LineRenderer;
class Rigidbody2D;
struct PointerEventData;
} // namespace engine

namespace Carrom {

class Striker_LevelCreator : public GameManager {
public:
    Striker_LevelCreator();

    /// The striker of the running editor scene; a striker of an unloaded scene counts as absent.
    static Striker_LevelCreator* Instance() { return instance.get(); }

    engine::Vector3 startPos;
    engine::Vector3 endPos;
    /// Drag vector in world units; x and y clamped to ±dragLimit, z is the camera's depth.
    engine::Vector3 diff;
    engine::Ref<engine::GameObject> dottedLine;
    engine::Ref<engine::LineRenderer> line;
    /// Set while the striker moves after a shot; drag surfaces ignore the player meanwhile.
    bool onUp = false;
    engine::Ref<engine::Rigidbody2D> strikerRigidbody2D;
    std::string strikerSpriteStr;
    engine::Sprite strikerSprite;
    /// World units per axis.
    float dragLimit = 6;
    engine::Ref<engine::GameObject> filler;
    /// x is the power, 0 (no pull) to 1.
    engine::Vector3 filler_Scale;
    engine::Vector3 initPos;
    engine::Ref<engine::GameObject> DraggingHand;
    engine::Vector2 zero;
    /// Offset kept for the home striker's layout; no behaviour reads it.
    engine::Vector2 diffPos{-0.1f, -0.1f};

    void Read(engine::PropertyReader& r) override;
    void Init() override;
    void UpdateObject() override;

    void OnPointerDown(const engine::PointerEventData& eventData);
    void OnBeginDrag(const engine::PointerEventData& eventData);
    void OnDrag(const engine::PointerEventData& eventData);
    void OnPointerUp(const engine::PointerEventData& eventData);

    float SetDiff(float f) const;
    void SetLineEnabled(bool flag);
    /// Back to initPos, unrotated and still.
    void ResetStriker();

    /// Pull at release, squared length of diff (z included), from which a shot fires.
    static constexpr float kShotThreshold = 100.1f;
    /// Force per world unit of pull.
    static constexpr float kForcePerUnit = 350.f;

protected:
    /// True once the striker has flown at least as far from the origin as the screen corner.
    bool OutsideScreen() const;
    /// The pointer's world point at depth 0 (its z is the camera's own z).
    static engine::Vector3 WorldPoint(const engine::PointerEventData& eventData);

private:
    static inline engine::Ref<Striker_LevelCreator> instance;
};

} // namespace Carrom
