/*
 * Passes the panel's buttons on to the one board object held in lco. Open sets that object and
 * Close clears it; with none set, the object buttons do nothing. Scaling takes two presses: the
 * first picks the direction and reveals the axis buttons, the second applies a step to the object.
 */
#include "game/editor/ObstacleBehaviourPanel.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/PropertyReader.h"
#include "engine/ui/Text.h"
#include "game/editor/LevelCreate.h"

namespace Carrom {

ENGINE_REGISTER_COMPONENT_AS(Carrom::ObstacleBehaviourPanel, ObstacleBehaviourPanel, "ObstacleBehaviourPanel");

void ObstacleBehaviourPanel::Read(engine::PropertyReader& r) {
    r.Ref("ScaleUI", ScaleUI, true);
    r.Ref("window", window, true);
    r.Ref("title", title, true);
}

void ObstacleBehaviourPanel::Init() {
    if (ScaleUI) ScaleUI->SetActive(false);
}

void ObstacleBehaviourPanel::Open(LevelCreatorObject* target) {
    GetLCO(target);
    // A new target starts with the axis buttons hidden until a direction is picked again.
    if (ScaleUI) ScaleUI->SetActive(false);
    if (title && target)
        if (auto* t = title->GetComponent<engine::Text>()) t->SetText(target->gameObject().name());
    // With a level editor present, it decides what the bottom area shows; without one, the panel
    // switches its own window.
    if (LevelCreate* lc = LevelCreate::LC()) lc->ShowBottom(window.get());
    else if (window) window->SetActive(true);
}

void ObstacleBehaviourPanel::Close() {
    lco.reset();
    // The palette is brought back only if this window was showing.
    if (LevelCreate* lc = LevelCreate::LC(); lc && window && window->activeSelf()) lc->ShowBottom(lc->palette());
    else if (window) window->SetActive(false);
}

void ObstacleBehaviourPanel::GetBehaviour(const std::string& behaviour) {
    if (lco) lco->str = behaviour;
}

void ObstacleBehaviourPanel::StartAction() {
    // Only raises the flag; the object acts on it in its own update.
    if (lco) lco->startActionFlag = true;
}

void ObstacleBehaviourPanel::Rotate() {
    if (lco) lco->RotateObj();
}

void ObstacleBehaviourPanel::ScaleDown() {
    // Picks the direction only; nothing shrinks until an axis button is pressed.
    checkScale = true;
    if (ScaleUI) ScaleUI->SetActive(true);
}

void ObstacleBehaviourPanel::ScaleUp() {
    checkScale = false;
    if (ScaleUI) ScaleUI->SetActive(true);
}

void ObstacleBehaviourPanel::ScaleX() {
    if (lco) lco->ScaleX(checkScale);
}

void ObstacleBehaviourPanel::ScaleY() {
    if (lco) lco->ScaleY(checkScale);
}

void ObstacleBehaviourPanel::ScaleXY() {
    if (lco) lco->ScaleXY(checkScale);
}

void ObstacleBehaviourPanel::Reset() {
    if (lco) lco->Reset();
}

void ObstacleBehaviourPanel::Delete() {
    LevelCreatorObject* target = lco.get();
    if (!target) return;
    // Fixed objects are recognised by exact object name, so the check depends on names staying as
    // they were given.
    const auto& fixed = LevelCreate::FixedNames();
    if (std::find(fixed.begin(), fixed.end(), target->gameObject().name()) != fixed.end()) {
        LevelCreate::Tell("Every level needs its " + target->gameObject().name() + "; it stays", true);
        return;
    }
    // Off the board at once, so a save in the same frame no longer lists it.
    target->transform().SetParent(nullptr, true);
    engine::Destroy(&target->gameObject());
    Close();
}

void ObstacleBehaviourPanel::SetActiveGO(bool flag, const std::vector<engine::GameObject*>& objs) {
    for (engine::GameObject* g : objs)
        if (g) g->SetActive(flag);
}

} // namespace Carrom
