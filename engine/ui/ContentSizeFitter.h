// Sizes its element to what the layout group on the same object needs (scroll content that grows
// with its children). Each axis is either left alone or set to the preferred size.
#pragma once
#include "engine/core/Component.h"

namespace engine {

class ContentSizeFitter : public Component {
public:
    enum class Fit { Unconstrained, PreferredSize };
    Fit horizontalFit = Fit::Unconstrained;
    Fit verticalFit = Fit::Unconstrained;

    void Read(PropertyReader& r) override;
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace engine
