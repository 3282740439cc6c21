// The cross-promotion plugin's persistent object: owns the one thumbnail model and hosts every
// plugin routine, so downloads carry on across scene loads. The object ("TavroPlugin" prefab)
// must be in the first scene that shows the plugin; later copies remove themselves.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Canvas;
}

namespace TavroPlugin {

namespace MoreApps {
class MoreAppsThumb;
}
class PluginResources;

class PluginManager : public engine::Component {
public:
    static constexpr float version = 1.1f;
    static inline bool IsDebugBuild = false;

    PluginManager();
    ~PluginManager() override;

    static PluginManager* Instance() { return _instance.get(); }
    static bool IsReady() { return Instance() != nullptr; }

    PluginResources* Resources = nullptr;
    MoreApps::MoreAppsThumb& moreAppsThumb() { return *_moreAppsThumb; }
    /// Raised with true in the frame after the thumbnail model's moreAppsClose was set.
    std::function<void(bool status)> webViewClosed;

    /// The plugin's diagnostics: debug-level lines of the developer log (hidden by default).
    static void Log(const std::string& logMessage);
    /// Calls `action` at once from a routine on this object that then waits one frame and ends.
    void RunAsRoutine(std::function<void()> action);
    /// Any one active canvas of the loaded scenes, or none.
    static engine::Canvas* FetchCanvas();

    void Awake() override;
    void Update() override;

private:
    static inline engine::Ref<PluginManager> _instance;
    std::unique_ptr<MoreApps::MoreAppsThumb> _moreAppsThumb;
};

/// Lookup of the plugin object's children.
class PluginResources : public engine::Component {
public:
    /// The child under that name ("a/b" reaches deeper), or none.
    engine::GameObject* GetChildObject(const std::string& childName) const;
    template <class T>
    T* GetComponent(const std::string& childName) const {
        engine::GameObject* child = GetChildObject(childName);
        return child ? child->GetComponent<T>() : nullptr;
    }
};

}  // namespace TavroPlugin
