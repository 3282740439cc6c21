// The trick-shot striker: measures the player's drag (limited to ±7 world units per axis), turns
// the guide and shrinks the power bar while aiming, fires opposite to the drag on release, locks
// input and shows the reset button while it moves, and restarts the level when it comes to rest
// without having set the coin moving.
#pragma once
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "game/trickshot/GameManager.h"

namespace engine {
class Button;
class Rigidbody2D;
struct PointerEventData;
} // namespace engine

namespace Carrom {

class Striker : public GameManager {
public:
    /// The striker of the current level (one of an unloaded scene counts as absent).
    static Striker* Instance() { return instance.get(); }

    /// Squared drag length (the depth difference included) a release must reach to fire.
    static constexpr float kFireThreshold = 400.5f;
    /// Force per world unit of drag, applied for one physics step.
    static constexpr float kShotForce = 350.f;

    /// The aim guide; shown while dragging, turned to the drag angle.
    engine::Ref<engine::GameObject> dottedLine;
    /// The power bar's fill; its x scale shows the drag strength.
    engine::Ref<engine::GameObject> filler;
    engine::Vector3 startPos;
    engine::Vector3 endPos;
    /// x, y: the drag limited to ±dragLimit; z: the depth difference (the camera's z).
    engine::Vector3 diff;
    /// Input lock while a shot is under way.
    bool onUp = false;
    engine::Ref<engine::Rigidbody2D> strikerRigidbody2D;
    std::string strikerSpriteStr;
    engine::Sprite strikerSprite;
    float dragLimit = 7;
    engine::Ref<engine::Button> resetButton;
    engine::Vector3 filler_Scale{1, 1, 1};

    void Read(engine::PropertyReader& r) override;
    void Init() override;
    void UpdateObject() override;
    /// The at-rest verdict of the attempt (a miss reloads the level).
    void LateUpdate() override;

    void OnPointerDown(const engine::PointerEventData& eventData);
    void OnBeginDrag(const engine::PointerEventData& eventData);
    void OnDrag(const engine::PointerEventData& eventData);
    void OnPointerUp(const engine::PointerEventData& eventData);

    void ResetClicked();
    float SetDiff(float f) const;
    void SetLineEnabled(bool flag);

private:
    /// The reset button's action: needs no striker, so it still works after one was destroyed.
    static void ReloadBoard();
    void SetResetButtonShown(bool shown);
    static inline engine::Ref<Striker> instance;
};

} // namespace Carrom
