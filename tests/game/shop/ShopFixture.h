// Shared steps of the shop tests: stored three-star shots, the shop's objects by path.
#pragma once
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/data/Json.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tools/level-solver/LevelPlay.h"

namespace shoptest {

// The result is a default Shot when the file cannot be read or has no entry for the level; callers
// notice only through the outcome of the play.
inline levelplay::Shot StoredShot(int level) {
    std::ifstream in(std::filesystem::path(CARROM_SOURCE_DIR) / "tools/level-solver/solutions.json");
    // Parsing with exceptions off gives a discarded value on bad input, and that fails the
    // is_object check below.
    engine::Json all = engine::Json::parse(in, nullptr, false);
    const std::string key = "Level" + std::to_string(level);
    levelplay::Shot shot;
    if (!all.is_object() || !all.contains(key)) return shot;
    const engine::Json& s = all[key];
    // An entry that is present needs a drag of two numbers; only releaseFrame may be left out.
    shot.drag = {s["drag"][0].get<float>(), s["drag"][1].get<float>()};
    shot.releaseFrame = s.value("releaseFrame", levelplay::kFirstReleaseFrame);
    return shot;
}

inline std::string StrikerItem(int n) { return "/MainCanvas/StrikerScroll/Content/Striker" + std::to_string(n); }
inline std::string ThemeItem(int n) { return "/MainCanvas/ThemeScroll/ThemeContent/Theme" + std::to_string(n); }
// Dialogs are prefab instances, so their names end in "(Clone)".
inline const char* kStrikerDialog = "/MainCanvas/StrikerShopDialog(Clone)";
inline const char* kThemeDialog = "/MainCanvas/ThemeShopDialog(Clone)";

/// An object under MainCanvas by path, also inside a hidden list.
inline engine::GameObject* Under(const std::string& path) {
    // A path outside this root goes to the global Find. Inside it the root is cut off, so
    // "/MainCanvas/StrikerScroll" is looked up as "StrikerScroll" from the canvas's transform.
    const std::string root = "/MainCanvas/";
    engine::GameObject* canvas = engine::GameObject::Find("/MainCanvas");
    if (!canvas || path.rfind(root, 0) != 0) return engine::GameObject::Find(path);
    engine::Transform* t = canvas->transform().Find(path.substr(root.size()));
    return t ? &t->gameObject() : nullptr;
}

inline int ActiveScene() { return engine::SceneManager::GetActiveScene()->buildIndex(); }

/// The text of the item's action label, or "" when it is hidden.
inline std::string ActionLabel(const std::string& item) {
    engine::GameObject* g = Under(item + "/Panel/Label");
    // Asks for activeSelf and not activeInHierarchy, so an item in the tab that is not showing
    // still reports its own state.
    if (!g || !g->activeSelf()) return "";
    return g->GetComponent<engine::Text>()->text();
}

inline bool PriceShown(const std::string& item) {
    engine::GameObject* g = Under(item + "/Panel/StarsText");
    return g && g->activeSelf();
}

inline bool Clickable(const std::string& item) {
    engine::GameObject* g = Under(item + "/Panel");
    auto* b = g ? g->GetComponent<engine::Button>() : nullptr;
    // A button may be switched off in either of two ways, and both count as not clickable.
    return b && b->enabled() && b->interactable();
}

inline bool MarkerShown(const std::string& item) {
    engine::GameObject* g = Under(item + "/Equipped");
    return g && g->activeSelf();
}

/// The message of the open dialog (0 to 2), or -1 when none is open.
inline int DialogCase(const char* dialog) {
    engine::GameObject* d = engine::GameObject::Find(dialog);
    if (!d || !d->activeInHierarchy()) return -1;
    // The order matches ShopOffer's textNo: 0 asks to buy, 1 refuses, 2 offers to equip.
    const char* names[] = {"Question", "NotEnough", "Equip"};
    for (int i = 0; i < 3; ++i) {
        engine::GameObject* m = engine::GameObject::Find(std::string(dialog) + "/Popup/" + names[i]);
        if (m && m->activeInHierarchy()) return i;
    }
    // An open dialog that shows none of the three messages also gives -1.
    return -1;
}

} // namespace shoptest
