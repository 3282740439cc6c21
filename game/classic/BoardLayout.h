// Fits the classic board to the screen: the camera (at depth -10, which the pull threshold
// assumes) shows at least `minViewWidth` x `minViewHeight` world units, and the UI bars are sized
// to the screen strips around the board, so no slider, label or banner ever lies over the board
// (the event system gives UI the press first). Side sliders are stretched to span their baseline,
// so a slider's handle sits beside the striker it places. Refits when the screen size changes.
#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Camera;
class RectTransform;
} // namespace engine

class BoardLayout : public engine::Component {
public:
    float minViewWidth = 16.2f;
    float minViewHeight = 24.f;
    /// Half the board picture (world units).
    float boardHalf = 7.f;
    engine::Ref<engine::RectTransform> topBar, bottomBar, leftBar, rightBar;
    /// Sliders along the bottom and top baselines (x from minX to maxX) and the side ones (y).
    engine::Ref<engine::RectTransform> bottomSlider, topSlider, leftSlider, rightSlider;
    engine::Ref<engine::GameObject> minX, maxX, minY, maxY;

    void Read(engine::PropertyReader& r) override;
    void Start() override;
    void LateUpdate() override;
    void Fit();

private:
    int fittedW_ = 0, fittedH_ = 0;
};
