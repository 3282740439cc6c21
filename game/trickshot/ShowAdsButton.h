// The result popup's rewarded-video button. When the popup first opens it hides itself after a
// three-star result and moves the replay and next buttons apart to fill its place.
#pragma once
#include "engine/core/Component.h"

namespace Carrom {

class ShowAdsButton : public engine::Component {
public:
    /// The last result had three stars (set before the popup opens).
    static inline bool Is3Star = false;
    /// Stars short of three in the last result.
    static inline int starRemaining = 0;
    static bool Is3Stars() { return Is3Star; }
    static int starRemain() { return starRemaining; }

    void Start() override;
    /// Anchored x of the next and replay buttons once the video button is gone.
    static void SpreadPopupButtons();
};

} // namespace Carrom
