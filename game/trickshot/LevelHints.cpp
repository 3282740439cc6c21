/*
 * Decides once per board which hint applies, shows it, and takes it down when the shot starts.
 * Start hides everything; Update then waits until a striker exists, asks HintFor for the line and
 * places the drag picture. After that set_ keeps the decision from being repeated, and Update just
 * watches the striker's onUp flag. The stored first-shot key affects level 1 alone, so the hoop
 * and portal lines come back on each visit to their levels.
 */
#include "game/trickshot/LevelHints.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/PropertyReader.h"
#include "engine/data/Json.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Text.h"
#include "game/hub/HomeSceneScript.h"
#include "game/trickshot/GameManager.h"
#include "game/trickshot/Striker.h"

namespace Carrom {

ENGINE_REGISTER_COMPONENT_AS(Carrom::LevelHints, LevelHints, "LevelHints");

namespace {
constexpr const char* kDragLine = "Drag back from the striker, then let go";
constexpr const char* kPortalLine = "A portal sends the coin out of its partner";
constexpr const char* kHoopLine = "Pass the striker through every hoop first";

bool LevelHas(const engine::Json& level, std::initializer_list<const char*> names) {
    for (size_t k = 0; k < engine::MemberCount(level); ++k) {
        const engine::Json* e = engine::MemberAt(level, k);
        std::string name = engine::ReadString(e ? engine::Member(*e, "Name") : nullptr);
        for (const char* n : names)
            if (name == n) return true;
    }
    return false;
}

/// The first level number holding one of `names`, 0 when none does.
int FirstLevelWith(const engine::Json& levels, std::initializer_list<const char*> names) {
    // Walks Level1, Level2 and so on until a key is missing, so the numbering must have no gaps:
    // with Level1, Level2 and Level4 in the table, Level4 is never looked at.
    for (int n = 1;; ++n) {
        const engine::Json* level = engine::Member(levels, "Level" + std::to_string(n));
        if (!level) return 0;
        if (LevelHas(*level, names)) return n;
    }
}
} // namespace

void LevelHints::Read(engine::PropertyReader& r) {
    r.Ref("dragHint", dragHint, true);
    r.Ref("hintText", hintText, true);
}

std::string LevelHints::HintFor(const engine::Json& levels, int levelNumber) {
    if (levelNumber == 1) return kDragLine;
    // Hoops are tested before portals, so a level that introduces both shows the hoop line.
    // Element names are compared whole, which is why the portal test lists both of its names.
    if (levelNumber == FirstLevelWith(levels, {"Hoop"})) return kHoopLine;
    if (levelNumber == FirstLevelWith(levels, {"Portal", "Portal2"})) return kPortalLine;
    return "";
}

void LevelHints::Start() { Show(false, ""); }

void LevelHints::Update() {
    Striker* striker = Striker::Instance();
    if (!set_) {
        // The level's objects are built by the loader's start; the striker marks them there.
        if (!striker) return;
        // Set before the hub is checked, so a board started without a hub gives up on hints
        // instead of retrying every frame.
        set_ = true;
        HomeSceneScript* hub = HomeSceneScript::Instance();
        if (!hub) return;
        const int n = GameManager::levelNumber;
        bool drag = n == 1 && !engine::Prefs::HasKey(kFirstShotKey);
        std::string line = HintFor(hub->Levels(), n);
        // HintFor knows nothing of the stored key and returns the drag line for level 1 every
        // time; it is dropped here once the first shot has been recorded.
        if (n == 1 && !drag) line.clear();
        if (drag && dragHint) {
            engine::Vector3 at = striker->transform().position();
            // Only x and y follow the striker; the picture keeps its own z.
            dragHint->transform().SetPosition({at.x, at.y, dragHint->transform().position().z});
        }
        Show(drag, line);
        return;
    }
    // The shot is under way: the hint has done its work.
    if (shown_ && striker && striker->onUp) {
        if (GameManager::levelNumber == 1) engine::Prefs::SetInt(kFirstShotKey, 1);
        Show(false, "");
    }
}

void LevelHints::Show(bool drag, const std::string& line) {
    if (dragHint) dragHint->SetActive(drag);
    if (hintText) {
        hintText->SetText(line);
        hintText->gameObject().SetActive(!line.empty());
    }
    // Stays false when nothing was shown, so the shot on such a level neither writes the key nor
    // calls Show again.
    shown_ = drag || !line.empty();
}

} // namespace Carrom
