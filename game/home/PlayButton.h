// The home screen's physical play button: the home striker can be shot into it, or it can be
// tapped. Either way it plays its press animation and loads level selection 0.3 s later.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/input/EventSystem.h"

namespace engine {
class Animator;
class Collider2D;
class Rigidbody2D;
} // namespace engine

namespace Carrom {

class PlayButton : public engine::Component, public engine::IPointerDownHandler {
public:
    engine::Ref<engine::Rigidbody2D> striker;
    engine::Ref<engine::Collider2D> childCollider;
    engine::Ref<engine::GameObject> Loading;
    /// The striker hit the button; handled in the next Update, outside the contact callback.
    bool flag = false;
    engine::Ref<engine::Animator> animator;

    /// Seconds from the press animation's start to the level selection load.
    static constexpr float kLoadDelay = 0.3f;

    void Read(engine::PropertyReader& r) override;
    void Start() override;
    void Update() override;
    void OnCollisionEnter2D(const engine::Collision2D& col) override;
    void OnPointerDown(const engine::PointerEventData& eventData) override;

    void PlayButtonAnim();
    void CheckStrikerOverlapWithPlay();
    void LoadLevelsScene();

private:
    engine::Routine LoadAfterDelay();
};

} // namespace Carrom
