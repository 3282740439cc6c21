// The hook for the store's in-app review prompt. This platform has none: the request completes
// at once. The first object made is kept across scene loads.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace Carrom {

class InAppReview : public engine::Component {
public:
    static InAppReview* Instance() { return instance.get(); }

    void Awake() override;

    /// A routine: the prompt's flow, ending when the store answers.
    static engine::Routine RequestInAppReview();

    static void Reset() { instance.reset(); }

private:
    static inline engine::Ref<InAppReview> instance;
};

} // namespace Carrom
