// `carrom --scene LevelSelect`, or `--scene TrickShot --level N`, opens a game scene directly: the
// home scene runs one frame so the hub exists (it lives across scenes and knows the levels), then
// the asked scene loads, on that level if one is given. The engine's demo scene needs no hub.
#include <spdlog/spdlog.h>

#include "engine/app/App.h"
#include "engine/core/SceneManager.h"
#include "game/hub/HomeSceneScript.h"
#include "game/trickshot/GameManager.h"

namespace Carrom {
namespace {
const bool registered = [] {
    engine::App::SetStartHook([](const engine::AppOptions& o) {
        if (o.scene.empty() || o.scene == "HomeScene" || o.scene == "0") return false;
        if (o.scene == "Demo" && o.level <= 0) return false;
        if (!engine::SceneManager::LoadSceneNow("HomeScene")) return false;
        engine::App::Frame(1.0 / 60.0);
        if (auto* hub = HomeSceneScript::Instance()) hub->AddLevelsScore();
        if (o.level > 0) {
            GameManager::levelNumber = o.level;
            spdlog::info("starting on level {} in scene {}", o.level, o.scene);
        }
        return engine::SceneManager::LoadSceneNow(o.scene);
    });
    return true;
}();
} // namespace
} // namespace Carrom
