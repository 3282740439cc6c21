/*
 * Keeps one plugin object alive across scene loads and lets the rest of the plugin reach it
 * through a static instance. Awake claims that instance and builds the thumbnail model; a copy
 * that finds it taken destroys its own game object instead. Update then polls the model each frame
 * and passes a close on to webViewClosed.
 */
#include "game/crosspromo/PluginManager.h"

#include <spdlog/spdlog.h>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/World.h"
#include "engine/platform/Application.h"
#include "engine/ui/Canvas.h"
#include "game/crosspromo/MoreAppsThumb.h"

namespace TavroPlugin {

ENGINE_REGISTER_COMPONENT_AS(TavroPlugin::PluginManager, TavroPlugin_PluginManager, "PluginManager");
ENGINE_REGISTER_COMPONENT_AS(TavroPlugin::PluginResources, TavroPlugin_PluginResources, "PluginResources");

PluginManager::PluginManager() = default;
PluginManager::~PluginManager() = default;

void PluginManager::Log(const std::string& logMessage) { spdlog::debug("TavroPlugin: {}", logMessage); }

void PluginManager::Awake() {
    IsDebugBuild = engine::Application::IsDebugBuild();
    // A second copy leaves here with Resources and the thumbnail model still null, so
    // moreAppsThumb() may only be called on the object that Instance() returns.
    if (Instance() && Instance() != this) {
        engine::Destroy(&gameObject());
        return;
    }
    _instance = this;
    engine::DontDestroyOnLoad(&gameObject());
    Resources = gameObject().GetComponent<PluginResources>();
    _moreAppsThumb = std::make_unique<MoreApps::MoreAppsThumb>();
}

void PluginManager::Update() {
    if (_moreAppsThumb && _moreAppsThumb->moreAppsClose) {
        // Cleared before the callback runs, so one close is reported once and a handler that sets
        // the flag again is heard next frame.
        _moreAppsThumb->moreAppsClose = false;
        if (webViewClosed) webViewClosed(true);
    }
}

namespace {
engine::Routine RunThenWait(std::function<void()> action) {
    action();
    co_await engine::NextFrame{};
}
}  // namespace

void PluginManager::RunAsRoutine(std::function<void()> action) { StartRoutine(RunThenWait(std::move(action))); }

engine::Canvas* PluginManager::FetchCanvas() {
    for (const auto& obj : engine::World::objects()) {
        if (!obj || obj->destroyed() || !obj->activeInHierarchy()) continue;
        if (auto* canvas = obj->GetComponent<engine::Canvas>(); canvas && canvas->isActiveAndEnabled()) return canvas;
    }
    return nullptr;
}

engine::GameObject* PluginResources::GetChildObject(const std::string& childName) const {
    engine::Transform* t = gameObject().transform().Find(childName);
    return t ? &t->gameObject() : nullptr;
}

}  // namespace TavroPlugin
