// Asks the store for its review prompt.
#pragma once
#include "engine/core/Routine.h"

namespace Carrom {

class InAppReview {
public:
    /// A routine: the prompt's flow, ending when the store answers.
    static engine::Routine RequestInAppReview();
};

} // namespace Carrom
