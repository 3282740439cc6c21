// The home screen's striker: the editor striker's flick, except that once it has hit the play
// button it is left where it is while level selection loads.
#pragma once
#include "game/editor/Striker_LevelCreator.h"

namespace Carrom {

class StrikerHomeScene : public Striker_LevelCreator {
public:
    StrikerHomeScene();

    /// Set when the striker hit the play button; the striker is then no longer reset. Cleared
    /// when a home striker starts.
    static inline bool checkPlayCollider = false;
    static bool CheckPlayCollider() { return checkPlayCollider; }
    static void SetCheckPlayCollider(bool v) { checkPlayCollider = v; }

    void Init() override;
    void UpdateObject() override;
};

} // namespace Carrom
