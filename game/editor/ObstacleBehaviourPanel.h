// The panel a tap on a board object opens: move or scale mode, scale steps on X, Y or both,
// rotate, start, reset and delete, all acting on the tapped object until another tap.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "game/editor/LevelCreatorObject.h"
#include "game/trickshot/GameManager.h"

namespace Carrom {

class ObstacleBehaviourPanel : public GameManager {
public:
    engine::Ref<LevelCreatorObject> lco;
    /// The scale buttons shrink when set.
    bool checkScale = false;
    /// The X, Y and XY scale buttons.
    engine::Ref<engine::GameObject> ScaleUI;
    /// The panel's window, shown while it has a target.
    engine::Ref<engine::GameObject> window;
    /// Shows the target's name.
    engine::Ref<engine::GameObject> title;

    void Read(engine::PropertyReader& r) override;
    void Init() override;

    /// Makes `target` the panel's object and shows the panel.
    void Open(LevelCreatorObject* target);
    void Close();

    void GetLCO(LevelCreatorObject* target) { lco = target; }
    void GetBehaviour(const std::string& behaviour);
    void StartAction();
    void Rotate();
    void ScaleDown();
    void ScaleUp();
    void ScaleX();
    void ScaleY();
    void ScaleXY();
    void Reset();
    /// Deletes the target; the board's fixed objects (striker handle, coin, target) stay.
    void Delete();
    void SetActiveGO(bool flag, const std::vector<engine::GameObject*>& objs);
};

} // namespace Carrom
