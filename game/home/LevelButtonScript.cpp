/*
 * Takes the level number from the button's own label, asks the hub for that level's score and
 * shows it as stars. The label must therefore hold its number before Start runs.
 */
#include "game/home/LevelButtonScript.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/PropertyReader.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/hub/HomeSceneScript.h"

namespace Carrom {

ENGINE_REGISTER_COMPONENT_AS(Carrom::LevelButtonScript, LevelButtonScript, "LevelButtonScript");

void LevelButtonScript::Read(engine::PropertyReader& r) { r.RefList("starImages", starImages); }

void LevelButtonScript::Start() {
    if (auto* label = GetComponentInChildren<engine::Text>(true)) levelNumber = label->text();
    int s = -1;
    // A score of 3 becomes 2 and shows stars 0, 1 and 2; a score of 0, like a missing hub, gives
    // -1 and shows none.
    if (HomeSceneScript* hub = HomeSceneScript::Instance()) s = hub->ScoreOf("Level" + levelNumber) - 1;
    SetStars(s);
}

void LevelButtonScript::SetStars(int count) {
    for (size_t i = 0; i < starImages.size(); ++i)
        if (engine::Image* star = starImages[i].get())
            star->SetColor({1, 1, 1, static_cast<int>(i) <= count ? 1.f : 0.f});
}

void LevelButtonScript::SetStarSetting(int count) { engine::Prefs::SetInt(StarCount + levelNumber, count); }

} // namespace Carrom
