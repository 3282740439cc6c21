// A star picture of the classic board, tinted soft cream and half see-through when it starts.
#pragma once
#include "engine/core/Component.h"

class starVisible : public engine::Component {
public:
    void Start() override;
};
