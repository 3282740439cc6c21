// The handle under the editor striker: dragging it slides the striker along its baseline. It
// stays on the board and, in edit mode, follows the striker when a level puts it elsewhere.
#pragma once
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/editor/LevelCreatorObject.h"

namespace Carrom {

class MoveStriker : public LevelCreatorObject {
public:
    static MoveStriker* MoveStrikerIns() { return moveStriker.get(); }

    /// The editor striker's object (the level root's child "Striker" when not set).
    engine::Ref<engine::GameObject> Striker;
    /// The handle's own height, kept while it slides.
    float y = 0;
    /// The striker's centre stays within ±limit in x.
    float limit = 5.6f;

    void Read(engine::PropertyReader& r) override;
    void Init() override;
    void UpdateObject() override;
    void OnDrag(const engine::PointerEventData& eventData) override;

    /// Finds the striker under the level root now (after a level or the snapshot put a new one there).
    void FindStriker();

private:
    engine::Routine FindStrikerLater();
    static inline engine::Ref<MoveStriker> moveStriker;
};

} // namespace Carrom
