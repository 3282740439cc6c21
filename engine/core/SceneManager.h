// Scenes by build index or name. A load asked for during a frame happens at the end of it:
// the old scene's objects are destroyed (kept-alive objects stay), then the new one is built.
#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Scene.h"

namespace engine {

class SceneManager {
public:
    struct Entry {
        std::string name;
        std::string asset; // "Scenes/HomeScene"
        int buildIndex = -1;
    };

    /// Reads the table in assets/Scenes/build.json. Returns false (and logs) on a bad table.
    static bool LoadBuildTable(std::string* error = nullptr);
    static void SetBuildTable(std::vector<Entry> entries);
    static const std::vector<Entry>& buildTable() { return table_; }
    static int sceneCountInBuildSettings();

    /// Asks for a load at the end of the current frame. An unknown scene is logged and ignored.
    static void LoadScene(int buildIndex);
    static void LoadScene(const std::string& name);
    static bool HasPendingLoad() { return pending_.has_value(); }
    /// Carries out a pending load (end of frame). Returns true when a scene was loaded.
    static bool ApplyPendingLoad();
    /// Loads at once (start-up, tests). Returns false when the scene is unknown or broken.
    static bool LoadSceneNow(const std::string& nameOrIndex);
    static bool LoadSceneNow(int buildIndex);

    static Scene* GetActiveScene();
    /// The scene kept-alive objects move to.
    static Scene* KeepAliveScene();
    /// Drops every scene (test set-up); objects must already be gone.
    static void Reset();

    /// Called after every completed load with the new scene.
    static void AddSceneLoadedListener(std::function<void(Scene&)> fn) { loaded_.push_back(std::move(fn)); }

private:
    static bool Build(const Entry& e);
    static const Entry* Lookup(const std::string& name);
    static const Entry* Lookup(int index);

    static inline std::vector<Entry> table_;
    static inline std::optional<Entry> pending_;
    static inline std::unique_ptr<Scene> active_;
    static inline std::unique_ptr<Scene> keepAlive_;
    static inline std::vector<std::unique_ptr<Scene>> retired_;
    static inline std::vector<std::function<void(Scene&)>> loaded_;
};

} // namespace engine
