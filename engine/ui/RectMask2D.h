// Clips the drawing and the pointer hits of everything below its element to the element's rect.
// A ScrollRect's viewport clips this way without one.
#pragma once
#include "engine/core/Component.h"

namespace engine {

class RectMask2D : public Component {
public:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace engine
