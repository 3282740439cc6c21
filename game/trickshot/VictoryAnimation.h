// Sits on the victory animation's object: the clip's end event hands control back to the coin,
// which then reveals the stars.
#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Animator.h"

namespace Carrom {

class Coin;

class VictoryAnimation : public engine::Component, public engine::AnimationEventReceiver {
public:
    /// The level's coin; the coin is built with the level, so when not set it is looked up.
    engine::Ref<Coin> coin;

    void Read(engine::PropertyReader& r) override;
    bool OnAnimationEvent(const std::string& function) override;
    /// Called by the event at the end of the victory clip.
    void AnimComplete();
};

} // namespace Carrom
