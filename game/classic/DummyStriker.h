// The placement striker: shows where the striker will stand (red where it would overlap a piece,
// and then it cannot be pressed); pressing it starts the aim, which the match runs every frame
// while it is held.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class Camera;
}

class DummyStriker : public engine::Component {
public:
    static DummyStriker* instance() { return instance_.get(); }

    bool isMouseDown = false;
    engine::Vector3 startPos, endPos;
    engine::Ref<engine::Camera> camera;
    /// Added to the pointer's world position, which carries the camera's depth.
    engine::Vector3 camOffset{0, 0, 10};

    void Awake() override;
    void Start() override;
    void OnMouseDown() override;
    void Update() override;

private:
    static inline engine::Ref<DummyStriker> instance_;
};
