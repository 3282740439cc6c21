// On every bar of the classic board: a moving piece hitting the bar plays the side-impact sound.
#pragma once
#include "engine/core/Component.h"

class CheckCollide : public engine::Component {
public:
    void OnCollisionEnter2D(const engine::Collision2D& c) override;
};
