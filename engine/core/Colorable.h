// Implemented by components that draw with a colour (sprites, images, texts), so animators and
// tweens can fade or tint any of them.
#pragma once
#include "engine/core/Math.h"

namespace engine {

class Colorable {
public:
    virtual ~Colorable() = default;
    virtual Color GetColor() const = 0;
    virtual void SetColor(Color c) = 0;
};

} // namespace engine
